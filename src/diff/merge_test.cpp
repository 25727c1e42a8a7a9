#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "diff/merge.hpp"

namespace tarvold {
namespace {

const MergeLabels LABELS{"app.C", "OLD.DAT", "NEW.DAT"};

std::string
merge(const std::string& base, const std::string& mine, const std::string& theirs, std::size_t& n)
{
    std::string merged;
    n = merge_texts(base, mine, theirs, LABELS, merged);
    return merged;
}

std::string
joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\r\n";
    }
    return text;
}

// The merge of a side that changed nothing is the other side, whatever the
// texts hold; the same change on both sides is taken once.
TEST(Merge, ASideThatChangedNothingGivesTheOther)
{
    std::mt19937 engine(7);
    const char* pieces[] = {"a\n", "b\r\n", "\n", "a", "c\r\n", "b\n"};
    for (int trial = 0; trial < 500; ++trial) {
        std::string texts[3];
        for (std::string& text : texts) {
            for (unsigned k = static_cast<unsigned>(engine() % 8); k > 0; --k) {
                text += pieces[engine() % 6];
            }
        }
        std::size_t n = 0;
        EXPECT_EQ(merge(texts[0], texts[1], texts[0], n), texts[1]);
        EXPECT_EQ(merge(texts[0], texts[0], texts[2], n), texts[2]);
        EXPECT_EQ(merge(texts[0], texts[2], texts[2], n), texts[2]);
        EXPECT_EQ(n, 0U);
    }
}

// Changes of the two sides with an unchanged line between them always
// merge clean, to the base with both changes.
TEST(Merge, ChangesApartMergeClean)
{
    std::mt19937 engine(11);
    for (int trial = 0; trial < 1000; ++trial) {
        std::vector<std::string> base;
        const unsigned size = 3 + static_cast<unsigned>(engine() % 20);
        for (unsigned k = 0; k < size; ++k) {
            base.push_back("line " + std::to_string(k));
        }
        // Mine changes lines [a, a + la), theirs [b, b + lb), b > a + la.
        const unsigned a = static_cast<unsigned>(engine() % (size - 2));
        const unsigned la = static_cast<unsigned>(engine() % 2);
        const unsigned b = a + la + 1 + static_cast<unsigned>(engine() % (size - a - la - 1));
        const unsigned lb = std::min(static_cast<unsigned>(engine() % 3), size - b);
        std::vector<std::string> mine = base;
        std::vector<std::string> theirs = base;
        std::vector<std::string> both = base;
        const std::vector<std::string> mine_new = {"mine " + std::to_string(trial)};
        const std::vector<std::string> theirs_new = {"theirs 1", "theirs 2"};
        theirs.erase(theirs.begin() + b, theirs.begin() + b + lb);
        theirs.insert(theirs.begin() + b, theirs_new.begin(), theirs_new.end());
        both.erase(both.begin() + b, both.begin() + b + lb);
        both.insert(both.begin() + b, theirs_new.begin(), theirs_new.end());
        mine.erase(mine.begin() + a, mine.begin() + a + la);
        mine.insert(mine.begin() + a, mine_new.begin(), mine_new.end());
        both.erase(both.begin() + a, both.begin() + a + la);
        both.insert(both.begin() + a, mine_new.begin(), mine_new.end());
        std::size_t n = 0;
        EXPECT_EQ(merge(joined(base), joined(mine), joined(theirs), n), joined(both))
            << "trial " << trial;
        EXPECT_EQ(n, 0U);
    }
}

// Both sides changing one line is a conflict, marked as git marks it in
// its diff3 style; lines taken from the others get mine's line ends.
TEST(Merge, ConflictIsMarkedAsGitMarksIt)
{
    std::size_t n = 0;
    EXPECT_EQ(merge("a\r\nb\r\nc\r\n", "a\nB\nc\n", "a\r\nbb\r\nc\r\nd\r\n", n),
              "a\n<<<<<<< app.C\nB\n||||||| OLD.DAT\nb\n=======\nbb\n>>>>>>> NEW.DAT\nc\nd\n");
    EXPECT_EQ(n, 1U);
}

// A merge keeps long runs of its texts where they stand: a conflict over
// thousands of lines holds only its marks as bytes of its own.
TEST(Merge, KeepsLongRunsOfItsTextsInPlace)
{
    std::string base;
    std::string mine = "mine\r\n";
    std::string theirs;
    for (int k = 0; k < 2000; ++k) {
        base += "the same line\r\n";
        mine += k > 0 ? "the same line\r\n" : "";
        theirs += "another line\r\n";
    }
    const MergeSources texts{base, mine, theirs};
    MergedText merged;
    EXPECT_EQ(merge_texts(texts, LABELS, merged), 1U);
    EXPECT_LT(merged.own.size(), 100U);
    EXPECT_LT(merged.runs.size(), 10U);
    const std::string bytes = merged_bytes(merged, texts);
    EXPECT_EQ(bytes.size(), merged.size);
    EXPECT_EQ(bytes.size(), mine.size() + base.size() + theirs.size() + 58);
    EXPECT_TRUE(merge_is(merged, texts, bytes));
    std::string other = bytes;
    other[other.size() / 2] ^= 1;
    EXPECT_FALSE(merge_is(merged, texts, other));
}

// Where theirs changed the base all through in lines of a few kinds, the
// lines that both keep lengthen theirs' runs: the merge holds few runs and
// few bytes of its own, not a copy of each line (a text of braces and
// blank lines would hold its merge twice).
TEST(Merge, LinesBothKeepLengthenTheirRuns)
{
    std::mt19937 engine(3);
    std::string base;
    std::string theirs;
    for (int k = 0; k < 4000; ++k) {
        base += engine() % 2 == 0 ? "}\r\n" : "\r\n";
        theirs += engine() % 2 == 0 ? "}\r\n" : "\r\n";
    }
    const std::string mine = "mine\r\n" + base;
    const MergeSources texts{base, mine, theirs};
    MergedText merged;
    EXPECT_EQ(merge_texts(texts, LABELS, merged), 0U);
    EXPECT_EQ(merged_bytes(merged, texts), "mine\r\n" + theirs);
    EXPECT_LT(merged.own.size(), 100U);
    EXPECT_LT(merged.runs.size(), 10U);
}

// Lines of another side get mine's line end, however long they are: the
// short ones copied, the long ones kept in place between the line ends.
TEST(Merge, LinesGivenMineLineEndAtEveryLength)
{
    const std::size_t lengths[] = {0, 1, 254, 255, 256, 257, 600, 10};
    std::string base = "first\r\nkept\r\n";
    std::string mine = "changed first\r\nkept\r\n";
    std::string theirs = "first\nkept\n";
    std::string merged = mine;
    for (const std::size_t length : lengths) {
        base += "old line\r\n";
        mine += "old line\r\n";
        const std::string line(length, static_cast<char>('a' + length % 26));
        theirs += line + "\n";
        merged += line + "\r\n";
    }
    std::size_t n = 1;
    EXPECT_EQ(merge(base, mine, theirs, n), merged);
    EXPECT_EQ(n, 0U);
}

// Where repeated lines let the two diffs line up either way, they line up
// as git's do, and the merges that git makes clean are clean here: the
// kept lines of a move are the repeated ones, a deletion among equal lines
// stands where git puts it.
TEST(Merge, RepeatedLinesLineUpAsGitsDo)
{
    const struct {
        std::vector<std::string> base, mine, theirs, merged;
    } cases[] = {
        // Two lines moved below two of three equal lines; the last line
        // changed on the other side.
        {{"line 790", "line 264", "y", "y", "y", "z"},
         {"// note", "y", "y", "line 790", "line 264", "y", "z"},
         {"line 790", "line 264", "y", "y", "y", "z 2"},
         {"// note", "y", "y", "line 790", "line 264", "y", "z 2"}},
        // A line inserted before a blank, another after the next line.
        {{"z", "int a;", "", "", ""},
         {"z", "", "end", "int a;", "", ""},
         {"z", "", "", "int a;", "line 546", "", ""},
         {"z", "", "end", "int a;", "", "int a;", "line 546", "", ""}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(joined(test.mine));
        std::size_t n = 1;
        EXPECT_EQ(merge(joined(test.base), joined(test.mine), joined(test.theirs), n),
                  joined(test.merged));
        EXPECT_EQ(n, 0U);
    }
}

}  // namespace
}  // namespace tarvold
