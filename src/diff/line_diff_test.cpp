#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "diff/line_diff.hpp"
#include "diff/unified.hpp"

namespace tarvold {
namespace {

// The length of a longest common subsequence, the plain way.
std::size_t
lcs_length(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b)
{
    std::vector<std::vector<std::size_t>> table(a.size() + 1,
                                                std::vector<std::size_t>(b.size() + 1, 0));
    for (std::size_t i = a.size(); i-- > 0;) {
        for (std::size_t j = b.size(); j-- > 0;) {
            table[i][j] =
                a[i] == b[j] ? table[i + 1][j + 1] + 1 : std::max(table[i + 1][j], table[i][j + 1]);
        }
    }
    return table[0][0];
}

// Over random pairs of short sequences of few values (so that lines repeat,
// and some stand in one text alone), the lines the diff keeps are the same
// in both, in order, and as many as a longest common subsequence has: the
// edit script is a shortest one.
TEST(LineDiff, KeepsALongestCommonSubsequence)
{
    std::mt19937 engine(20261226);
    const auto random = [&engine] { return static_cast<std::uint32_t>(engine()); };
    for (int trial = 0; trial < 3000; ++trial) {
        std::vector<std::uint32_t> a(random() % 14);
        std::vector<std::uint32_t> b(random() % 14);
        const std::uint32_t values = 1 + random() % 4;
        for (auto& v : a) {
            v = random() % values;
        }
        for (auto& v : b) {
            v = random() % values;
        }
        std::vector<bool> deleted;
        std::vector<bool> inserted;
        const std::vector<std::uint32_t> a_before = a;
        const std::vector<std::uint32_t> b_before = b;
        diff_lines(a, b, deleted, inserted);
        // The lines compared are gathered in the texts' own numbers, and
        // put back.
        ASSERT_EQ(a, a_before) << "trial " << trial;
        ASSERT_EQ(b, b_before) << "trial " << trial;
        std::vector<std::uint32_t> kept_a;
        std::vector<std::uint32_t> kept_b;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (!deleted[i]) {
                kept_a.push_back(a[i]);
            }
        }
        for (std::size_t j = 0; j < b.size(); ++j) {
            if (!inserted[j]) {
                kept_b.push_back(b[j]);
            }
        }
        ASSERT_EQ(kept_a, kept_b) << "trial " << trial;
        ASSERT_EQ(kept_a.size(), lcs_length(a, b)) << "trial " << trial;
    }
}

// Lines are compared without their line end's kind, but a last line
// without one is another line.
TEST(LineDiff, LineEndsOfEitherKindAreOneLineEnd)
{
    const std::string a = "one\r\ntwo\nthree";
    const std::string b = "one\ntwo\r\nthree\n";
    LineNumbers na;
    LineNumbers nb;
    number_lines(a, b, na, nb);
    ASSERT_EQ(na.size(), 3U);
    ASSERT_EQ(nb.size(), 3U);
    EXPECT_EQ(na[0], nb[0]);
    EXPECT_EQ(na[1], nb[1]);
    EXPECT_NE(na[2], nb[2]);
}

// Whether the diff of `a` and `b`, at their width, is that of the same
// numbers in four bytes; and the numbers stay as they were.
::testing::AssertionResult
diffs_as_wide_numbers(LineNumbers& a, LineNumbers& b)
{
    std::vector<std::uint32_t> wide_a(a.size());
    std::vector<std::uint32_t> wide_b(b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        wide_a[i] = a[i];
    }
    for (std::size_t j = 0; j < b.size(); ++j) {
        wide_b[j] = b[j];
    }
    const LineNumbers a_before = a;
    std::vector<bool> deleted;
    std::vector<bool> inserted;
    diff_lines(a, b, deleted, inserted);
    std::vector<bool> wide_deleted;
    std::vector<bool> wide_inserted;
    diff_lines(wide_a, wide_b, wide_deleted, wide_inserted);
    if (deleted != wide_deleted || inserted != wide_inserted) {
        return ::testing::AssertionFailure() << "another diff at width " << a.width;
    }
    if (!(a == a_before)) {
        return ::testing::AssertionFailure() << "the numbers changed";
    }
    return ::testing::AssertionSuccess();
}

// A number takes one byte while there are at most 256 kinds of line, two
// up to 65 536, four past: around each bound, a text numbered narrow and
// one numbered after it, wider, are given one width, and each line keeps
// its own number, one of each kind; and their diff is that of four bytes.
TEST(LineDiff, NumbersWidenWithTheKindsOfLine)
{
    for (const std::size_t kinds : {200U, 256U, 257U, 300U, 65536U, 65537U, 70000U}) {
        // a: the first half of the kinds; b: all of them, the last first.
        std::string a;
        std::string b;
        for (std::size_t i = 0; i < kinds / 2; ++i) {
            a += "line " + std::to_string(i) + "\n";
        }
        for (std::size_t i = kinds; i-- > 0;) {
            b += "line " + std::to_string(i) + "\n";
        }
        LineNumbers na;
        LineNumbers nb;
        number_lines(a, b, na, nb);
        ASSERT_EQ(na.width, nb.width) << kinds;
        ASSERT_EQ(na.size(), kinds / 2);
        ASSERT_EQ(nb.size(), kinds);
        std::vector<bool> taken(kinds, false);
        for (std::size_t j = 0; j < kinds; ++j) {
            ASSERT_LT(nb[j], kinds) << kinds;
            ASSERT_FALSE(taken[nb[j]]) << kinds << " line " << j;
            taken[nb[j]] = true;
        }
        for (std::size_t i = 0; i < kinds / 2; ++i) {
            ASSERT_EQ(na[i], nb[kinds - 1 - i]) << kinds << " line " << i;
        }
        EXPECT_TRUE(diffs_as_wide_numbers(na, nb)) << kinds;
    }
}

// The diff of numbers of one byte is the diff of the same numbers in four,
// on random texts of few kinds of line.
TEST(LineDiff, NarrowNumbersDiffAsWideOnes)
{
    std::mt19937 engine(20270103);
    for (int trial = 0; trial < 500; ++trial) {
        std::string texts[2];
        for (std::string& text : texts) {
            const std::size_t lines = engine() % 40;
            for (std::size_t i = 0; i < lines; ++i) {
                text += std::string(engine() % 3, '}') + "\r\n";
            }
        }
        LineNumbers na;
        LineNumbers nb;
        number_lines(texts[0], texts[1], na, nb);
        ASSERT_EQ(na.width, 1U);
        ASSERT_TRUE(diffs_as_wide_numbers(na, nb)) << "trial " << trial;
    }
}

// A text's lines are counted eight bytes at a time: texts of nothing but
// line ends, and of line ends at every spacing, up to past the counts'
// bound of 255 words.
TEST(LineDiff, LinesAreCountedAtAnyDensity)
{
    for (const std::size_t spacing : {1U, 2U, 3U, 7U, 8U, 9U, 64U}) {
        for (const std::size_t size : {0U, 7U, 8U, 2039U, 2040U, 2041U, 20000U}) {
            std::string text(size, 'x');
            for (std::size_t at = 0; at < size; at += spacing) {
                text[at] = '\n';
            }
            const auto feeds = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
            const std::size_t open = !text.empty() && text.back() != '\n' ? 1 : 0;
            EXPECT_EQ(line_count(text), feeds + open) << "spacing " << spacing << ", size " << size;
        }
    }
}

// A text's lines are found wherever the lines asked for before stand:
// asked for in order, one after another or some left out, the same one
// again, or one before it; each is the line as a plain cut at every LF
// gives it.
TEST(LineDiff, LinesAreTheSameInWhateverOrderAsked)
{
    for (const std::string text : {"", "one", "\r\n\n", "one\r\ntwo\n\nthree\r", "a\nb\r\nc"}) {
        std::vector<Line> cut;
        for (std::size_t start = 0; start < text.size();) {
            const std::size_t feed = text.find('\n', start);
            const std::size_t end = feed == std::string::npos ? text.size() : feed + 1;
            std::size_t length = end - start;
            if (feed != std::string::npos) {
                length -= end - start >= 2 && text[end - 2] == '\r' ? 2U : 1U;
            }
            cut.push_back({start, length, end});
            start = end;
        }
        ASSERT_EQ(line_count(text), cut.size()) << text;
        const std::vector<std::size_t> orders[] = {
            {0, 1, 2, 3}, {0, 0, 1, 1, 3}, {2, 3}, {3, 1, 2, 0}};
        for (const std::vector<std::size_t>& order : orders) {
            Lines lines(text);
            for (const std::size_t index : order) {
                if (index >= cut.size()) {
                    continue;
                }
                const Line line = lines[index];
                EXPECT_EQ(line.start, cut[index].start) << text << " line " << index;
                EXPECT_EQ(line.length, cut[index].length) << text << " line " << index;
                EXPECT_EQ(line.end, cut[index].end) << text << " line " << index;
            }
        }
    }
}

// The lines of `words` (separated by blanks; "." is an empty line), each
// with a line end.
std::string
text_of(const char* words)
{
    std::string text;
    for (const char* at = words; *at != '\0';) {
        const std::size_t length = std::strcspn(at, " ");
        if (!(length == 1 && at[0] == '.')) {
            text.append(at, length);
        }
        text += '\n';
        at += length + (at[length] == ' ' ? 1 : 0);
    }
    return text;
}

// Empty lines that the other text has many times, among lines it lacks, are
// set aside as git sets them aside: here a run of one such line and three
// lacked on each side is kept, where it is exactly one line in four. git
// diff --numstat counts 50 lines changed; setting it aside changes 52.
TEST(LineDiff, SetsAsideRepeatedLinesAsGitDoes)
{
    const std::string a = text_of(
        ". . . a3 a4 . a6 . a8 a9 . a11 c2 a13 a14 . . a17 c0 a19 . a21 . a23 a24 . a26 . a28 c0 "
        "a30 a31 a32 . a34 a35 . a37 c1 . a40");
    const std::string b = text_of(
        "b0 b1 . . . . b6 b7 . b9 . . b12 b13 . . . c3 . b19 b20 b21 . b23 b24 b25 . . b28 b29 "
        "b30 b31 b32 c1 b34 . b36 b37 b38 b39 b40");
    LineNumbers na;
    LineNumbers nb;
    number_lines(a, b, na, nb);
    std::vector<bool> deleted;
    std::vector<bool> inserted;
    diff_lines(na, nb, deleted, inserted);
    std::size_t changed = 0;
    for (const bool line : deleted) {
        changed += line ? 1 : 0;
    }
    for (const bool line : inserted) {
        changed += line ? 1 : 0;
    }
    EXPECT_EQ(changed, 50U);
}

TEST(UnifiedDiff, TellsWhatAPatchCannot)
{
    std::string patch;
    EXPECT_EQ(unified_diff("a\r\nb\r\n", true, "a\r\nb\r\n", "x.C", patch), Difference::SAME);
    EXPECT_EQ(unified_diff("a\nb\n", true, "a\r\nb\r\n", "x.C", patch), Difference::LINE_ENDS);
    EXPECT_TRUE(patch.empty());
    EXPECT_EQ(unified_diff("a\nb", true, "a\nb\n", "x.C", patch), Difference::LINES);
    EXPECT_EQ(patch,
              "--- x.C\n+++ x.C\n@@ -1,2 +1,2 @@\n a\n-b\n\\ No newline at end of file\n+b\n");
}

// Two changes with six unchanged lines between them are one hunk, as diff
// -u makes them (their contexts of three touch); with seven, two.
TEST(UnifiedDiff, HunksJoinWhereTheirContextsTouch)
{
    std::string old_text;
    for (int line = 1; line <= 20; ++line) {
        old_text += "line " + std::to_string(line) + "\n";
    }
    const struct {
        int second;  // the other line changed besides line 2
        std::size_t hunks;
    } cases[] = {{9, 1}, {10, 2}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.second);
        std::string new_text = old_text;
        for (const int line : {2, test.second}) {
            const std::string was = "line " + std::to_string(line) + "\n";
            new_text.replace(new_text.find(was), was.size(), "new " + std::to_string(line) + "\n");
        }
        std::string patch;
        ASSERT_EQ(unified_diff(old_text, true, new_text, "x.C", patch), Difference::LINES);
        std::size_t hunks = 0;
        for (std::size_t at = patch.find("@@ -"); at != std::string::npos;
             at = patch.find("@@ -", at + 1)) {
            ++hunks;
        }
        EXPECT_EQ(hunks, test.hunks);
    }
}

// A patch larger than a block reaches its sink in blocks, each of a block
// or more, which with what is left make the patch made whole.
TEST(UnifiedDiff, ALargePatchGoesOutInBlocksThatMakeItWhole)
{
    std::string old_text;
    std::string new_text;
    for (int line = 0; line < 20000; ++line) {
        old_text += "old line " + std::to_string(line) + "\n";
        new_text += "new line " + std::to_string(line) + "\n";
    }
    std::string whole;
    ASSERT_EQ(unified_diff(old_text, true, new_text, "x.C", whole), Difference::LINES);
    struct Blocks {
        std::string joined;
        std::size_t count = 0;
        bool each_full = true;
    } blocks;
    std::string rest;
    const PatchSink sink{[](const std::string& patch, void* context) {
                             auto& got = *static_cast<Blocks*>(context);
                             got.each_full = got.each_full && patch.size() >= PATCH_BLOCK;
                             got.joined += patch;
                             ++got.count;
                         },
                         &blocks};
    ASSERT_EQ(unified_diff(old_text, true, new_text, "x.C", rest, sink), Difference::LINES);
    EXPECT_GT(blocks.count, 3U);
    EXPECT_TRUE(blocks.each_full);
    EXPECT_LT(rest.size(), PATCH_BLOCK);
    EXPECT_EQ(blocks.joined + rest, whole);
}

}  // namespace
}  // namespace tarvold
