#include <gtest/gtest.h>

#include <string>

#include "skeletons/template_store.hpp"

namespace tarvold {
namespace {

const std::string NOW = "one\ntwo\nthree\nfour\n";

// A history gives the earlier text from the skeleton as it is now, LF or
// CR LF; one that does not fit it (lines past its end, or left over)
// gives none.
TEST(TemplateHistory, GivesTheEarlierTextFromTheSkeletonNow)
{
    const struct {
        std::string current;
        std::string history;
        bool fits;
        std::string old;
    } cases[] = {
        {NOW, "# from abc\n= 1\n- 1\n+ 2\nTWO\n2b\n= 2\n", true, "one\nTWO\n2b\nthree\nfour\n"},
        {"one\r\ntwo\r\nthree\r\nfour\r\n",
         "= 1\n- 1\n+ 1\nTWO\r\n= 2\n",
         true,
         "one\nTWO\nthree\nfour\n"},
        {NOW, "- 4\n", true, ""},
        {NOW, "= 5\n", false, ""},
        {NOW, "= 3\n", false, ""},
        {NOW, "= 4\n+ 2\nlast\n", false, ""},
        {NOW, "* 4\n", false, ""},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.history);
        std::string old;
        EXPECT_EQ(apply_history(test.current, test.history, old), test.fits);
        if (test.fits) {
            EXPECT_EQ(old, test.old);
        }
    }
}

}  // namespace
}  // namespace tarvold
