#include <gtest/gtest.h>

#include <string>

#include "text/quoted_text.hpp"

namespace tarvold::text {
namespace {

// A quoted text is one line, cut to its first QUOTED_TEXT_LIMIT bytes, and
// never passes the room it is given, "..." included.
TEST(QuotedText, OneLineCutToItsLimitWithinItsRoom)
{
    const std::string limit(QUOTED_TEXT_LIMIT, 'a');
    const struct {
        std::string typed;
        std::size_t size;
        std::string quoted;
    } cases[] = {
        {"AUTHOR=Ada", 64, "AUTHOR=Ada"},
        {"A=Ada\rByron\nII", 64, "A=Ada\\rByron\\nII"},
        {"C:\\Users\\n", 64, "C:\\Users\\n"},
        {"", 64, ""},
        {limit, 512, limit},
        {limit + "b", 512, limit + "..."},
        {"abcdefghij", 8, "abcd..."},
        {"abc\n", 7, "abc..."},
        {"abc", 1, ""},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.typed.substr(0, 20));
        char quoted[512];
        quote_typed_text(test.typed.c_str(), quoted, test.size);
        EXPECT_EQ(quoted, test.quoted);
    }
}

}  // namespace
}  // namespace tarvold::text
