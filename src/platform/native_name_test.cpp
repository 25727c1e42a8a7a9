/*
 * Checks separators by host and the length limit at its edge.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/native_name.hpp"

namespace tarvold::platform {
namespace {

TEST(NativeNames, SeparatorsAndDriveAsTheHostTakesThem)
{
    char native[NAME_LIMIT + 1];
    // Mixed separators show that only the backslash may change.
    ASSERT_TRUE(to_native_name("C:work\\sub/app.C", native));
#if defined(_WIN32)
    EXPECT_STREQ(native, "C:work\\sub/app.C");
#else
    EXPECT_STREQ(native, "C:work/sub/app.C");
#endif
}

TEST(NativeNames, LongerThanTheLimitIsRefused)
{
    char native[NAME_LIMIT + 1];
    EXPECT_TRUE(to_native_name(std::string(NAME_LIMIT, 'n').c_str(), native));
    // NAME_LIMIT characters are already copied when this fails, so the empty result proves the
    // reset.
    EXPECT_FALSE(to_native_name(std::string(NAME_LIMIT + 1, 'n').c_str(), native));
    EXPECT_STREQ(native, "");
}

}  // namespace
}  // namespace tarvold::platform
