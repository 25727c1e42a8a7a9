#include <gtest/gtest.h>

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

// Over random pairs of short sequences of few values (so that lines repeat),
// the lines the diff keeps are the same in both, in order, and as many as a
// longest common subsequence has: the edit script is a shortest one.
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
        diff_lines(a, b, deleted, inserted);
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
    std::vector<std::uint32_t> na;
    std::vector<std::uint32_t> nb;
    number_lines(a, split_lines(a), b, split_lines(b), na, nb);
    ASSERT_EQ(na.size(), 3U);
    ASSERT_EQ(nb.size(), 3U);
    EXPECT_EQ(na[0], nb[0]);
    EXPECT_EQ(na[1], nb[1]);
    EXPECT_NE(na[2], nb[2]);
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

}  // namespace
}  // namespace tarvold
