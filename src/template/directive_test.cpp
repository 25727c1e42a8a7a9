/*
 * Checks how a line is recognised as a directive or as text, and how the extension behind "$BEGIN
 * ." is read. The first tests go through directive_of, which upper-cases the line as
 * find_directive expects; the extension tests pass lines already in capitals.
 */
#include <gtest/gtest.h>

#include <string>

#include "names/letter_case.hpp"
#include "template/directive.hpp"

namespace tarvold {
namespace {

int
directive_of(const std::string& line)
{
    std::string upper(line.size(), '\0');
    upper_case_copy(upper.data(), line.c_str());
    return find_directive(upper.c_str());
}

// The row order decides, not the place in the line: "$END $BEGIN C" and "$BEGIN C $END" both give
// SEG_C, whose row is tried before SEG_END. A directive matches as a substring, so "$BEGIN CPP" is
// SEG_C too, but a second blank or a tab breaks the match.
TEST(DirectiveRecognition, FirstRowInIndexOrderDecides)
{
    const struct {
        const char* line;
        int row;
    } cases[] = {
        {"$BEGIN C\n", SEG_C},
        {"$begin hdr\n", SEG_HDR},
        {"; comment mark then $Begin Def", SEG_DEF},
        {"$BEGIN MAK", SEG_MAK},
        {"$BEGIN RC trailing words", SEG_RC},
        {"$BEGIN .txt", SEG_USER},
        {"$end", SEG_END},
        {"x = $ENDIF", SEG_END},
        {"$END $BEGIN C", SEG_C},
        {"$BEGIN C $END", SEG_C},
        {"$BEGIN C $BEGIN .X", SEG_USER},
        {"$BEGIN CPP", SEG_C},
        {"$BEGIN .C", SEG_USER},
        {"\xe4$end", SEG_END},
        {"$BEGIN  C", SEGMENT_COUNT},
        {"$BEGIN\tC", SEGMENT_COUNT},
        {"BEGIN C", SEGMENT_COUNT},
        {"$BEG", SEGMENT_COUNT},
        {"plain text\n", SEGMENT_COUNT},
        {"", SEGMENT_COUNT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(directive_of(c.line), c.row);
    }
}

TEST(DirectiveRecognition, TextAfterANulIsNotExamined)
{
    // The search ends at the first NUL, so the $END behind it leaves this a text line.
    const char line[] = "text\0$END\n";
    EXPECT_EQ(find_directive(line), SEGMENT_COUNT);
}

TEST(UserExtension, RunOfUpToThreeLettersOrDigitsPadded)
{
    const struct {
        const char* upper_line;
        const char* extension;  // nullptr: illegal
    } cases[] = {
        {"$BEGIN .TXT\n", ".TXT"},
        {"$BEGIN .A\n", ".A  "},
        {"$BEGIN .AB-C\n", ".AB "},
        {"$BEGIN .TXT ; A COMMENT\n", ".TXT"},
        {"$BEGIN .1A2", ".1A2"},
        {"$BEGIN .\n", ".   "},
        {"$BEGIN . X\n", ".   "},
        {"$BEGIN .", ".   "},
        {"$BEGIN .AB\xc4", ".AB "},
        {"$BEGIN .A $BEGIN .BBBB", ".A  "},
        {"$BEGIN .ABCD\n", nullptr},
        {"$BEGIN .TEXT1\n", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.upper_line);
        char extension[EXTENSION_WIDTH + 1] = "";
        const bool legal = read_user_extension(c.upper_line, extension);
        // A refused run such as .ABCD has already stored its first three characters, so the array
        // is compared only for legal lines.
        if (c.extension == nullptr) {
            EXPECT_FALSE(legal);
        } else {
            EXPECT_TRUE(legal);
            EXPECT_STREQ(extension, c.extension);
        }
    }
}

}  // namespace
}  // namespace tarvold
