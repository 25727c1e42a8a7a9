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

// A word's parts meet where the kind of letter changes, but a capital
// before small letters begins one part (Window).
TEST(LetterCase, WordPartsMeetWhereTheKindOfLetterChanges)
{
    const struct {
        char before;
        char after;
        bool meet;
    } cases[] = {
        {'p', 'W', true},
        {'P', '2', true},
        {'2', 'a', true},
        {'p', '\xC3', true},
        {'p', 'l', false},
        {'P', 'P', false},
        {'W', 'i', false},
        {'\xC3', '\xA9', false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parts_meet(c.before, c.after), c.meet) << c.before << c.after;
    }
}

}  // namespace
}  // namespace tarvold
