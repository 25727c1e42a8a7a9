#include <gtest/gtest.h>

#include "names/letter_case.hpp"

namespace tarvold {
namespace {

// Only a to z and A to Z have a case; a word must be matched whole.
TEST(LetterCase, SameLettersTakesOnlyAsciiLettersInAnyCase)
{
    const struct {
        const char* text;
        std::size_t length;
        const char* word;
        bool same;
    } cases[] = {
        {"%%app", 5, "%%APP", true},
        {"Con.txt", 3, "CON", true},
        {"COM", 3, "COMX", false},                 // the word is longer
        {"COMX", 4, "COM", false},                 // the text is longer
        {"caf\xC3\xA9", 5, "CAF\xC3\x89", false},  // é and É are no letters here
        {"a_b", 3, "A_B", true},
        {"a[b", 3, "A{B", false},  // [ and { are no case pair
    };
    for (const auto& c : cases) {
        EXPECT_EQ(same_letters(c.text, c.length, c.word), c.same) << c.text << " " << c.word;
    }
    EXPECT_TRUE(same_letters("Gui", "gUI"));
    EXPECT_FALSE(same_letters("gui", "guis"));
}

TEST(LetterCase, NamesJoinAtLettersDigitsAndOtherScripts)
{
    for (const char c : {'a', 'Z', '7', '\xC3', '\xA9'}) {
        EXPECT_TRUE(joins_name(c)) << c;
    }
    for (const char c : {'_', '-', '.', ' ', '%', '\0'}) {
        EXPECT_FALSE(joins_name(c)) << static_cast<int>(c);
    }
}

}  // namespace
}  // namespace tarvold
