#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "skeletons/lookup.hpp"

namespace tarvold {
namespace {

TEST(FollowRelativePath, ClimbsToTheRootAndBackDown)
{
    const struct {
        const char* from;
        const char* relative;
        bool followed;
        const char* to;
    } cases[] = {
        {"/usr/bin", "../share/tarvold", true, "/usr/share/tarvold"},
        // An install under the root prefix, and a build folder two levels
        // below the root with its sources elsewhere: both climb to the root.
        {"/bin", "../share/tarvold", true, "/share/tarvold"},
        {"/tmp/build", "../../work/src/samples", true, "/work/src/samples"},
        {"/home/me/src/build/release", "../../samples", true, "/home/me/src/samples"},
        {"/a/b", "./../c/./d", true, "/a/c/d"},
        {"/tmp", "../../samples", false, nullptr},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(std::string(test.from) + " + " + test.relative);
        char path[ARGUMENT_LIMIT + 1];
        std::strcpy(path, test.from);
        ASSERT_EQ(follow_relative_path(path, test.relative), test.followed);
        if (test.followed) {
            EXPECT_STREQ(path, test.to);
        }
    }
}

}  // namespace
}  // namespace tarvold
