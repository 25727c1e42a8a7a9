#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "template/plain_scan.hpp"

#if defined(TARVOLD_SSE2_SCAN)
namespace tarvold {
namespace {

constexpr char STOPS[] = {'$', '%'};

// What a paired step and its marks must tell of the SCAN_STEP bytes at
// `at`, the plain way: each LF's bit and whether the step is odd (a stop,
// an LF that follows no CR, or a CR before the step's last byte that no LF
// follows); each stop's bit, the bit of each byte that follows a CR (the
// byte before the step among those followed), and the bit of each '%'.
struct Told {
    PairedStep step;
    StepMarks marks;
};

Told
plain_step(const char* at)
{
    Told told{{0, false}, {0, 0, 0}};
    for (std::size_t i = 0; i < SCAN_STEP; ++i) {
        const bool line_feed = at[i] == '\n';
        const bool after_cr = at[static_cast<long>(i) - 1] == '\r';
        const bool stop = at[i] == '$' || at[i] == '%';
        told.step.line_feeds |= std::uint64_t{line_feed} << i;
        told.step.odd = told.step.odd || stop || line_feed != after_cr;
        told.marks.others |= std::uint64_t{stop} << i;
        told.marks.after_cr |= std::uint64_t{after_cr} << i;
        told.marks.firsts |= std::uint64_t{at[i] == '%'} << i;
    }
    return told;
}

void
expect_told(const Told& expected, const PairedStep& step, const StepMarks& marks)
{
    EXPECT_EQ(step.line_feeds, expected.step.line_feeds);
    EXPECT_EQ(step.odd, expected.step.odd);
    EXPECT_EQ(marks.others, expected.marks.others);
    EXPECT_EQ(marks.after_cr, expected.marks.after_cr);
    EXPECT_EQ(marks.firsts, expected.marks.firsts);
}

// The paired step and the step of LF lines of each build (SSE2, and AVX2
// where the build and the processor have it) against the plain way, over
// random steps of few kinds of bytes, and steps where a CR LF pair stands
// across each edge: of the step (its CR the byte before), and of each 16
// and 32 bytes within.
TEST(PlainScan, PairedStepsTellWhatThePlainWayTells)
{
    std::mt19937 engine(20270102);
    static const char KINDS[] = {'a', '\r', '\n', '$', '%'};
    char block[SCAN_STEP + 16];
    const auto check = [&block](const char* what) {
        SCOPED_TRACE(what);
        const char* at = block + 1;
        const Told expected = plain_step(at);
        const auto set = platform::make_byte_set(STOPS);
        expect_told(expected, paired_step(set, at), step_marks(set, '%', at));
        // A step of LF lines is odd at any CR or stop, whatever follows it.
        const bool lf_odd = (expected.marks.after_cr | expected.marks.others) != 0;
        EXPECT_EQ(lf_step(set, at).line_feeds, expected.step.line_feeds);
        EXPECT_EQ(lf_step(set, at).odd, lf_odd);
#if defined(TARVOLD_AVX2_SCAN)
        if (has_avx2()) {
            const LowNibbleSet nibbles = make_low_nibble_set(STOPS);
            expect_told(expected, paired_step_avx2(nibbles, at), step_marks_avx2(nibbles, '%', at));
            EXPECT_EQ(lf_step_avx2(nibbles, at).line_feeds, expected.step.line_feeds);
            EXPECT_EQ(lf_step_avx2(nibbles, at).odd, lf_odd);
        }
#endif
    };
    for (int trial = 0; trial < 20000; ++trial) {
        for (char& byte : block) {
            byte = KINDS[engine() % (trial % 2 == 0 ? 5 : 3)];
        }
        check("random");
    }
    // Plain CR LF lines but for one pair across an edge: paired.
    for (const std::size_t edge : {0U, 16U, 32U, 48U}) {
        for (char& byte : block) {
            byte = 'a';
        }
        for (std::size_t i = 4; i + 1 < SCAN_STEP; i += 8) {
            block[1 + i] = '\r';
            block[2 + i] = '\n';
        }
        block[edge] = '\r';
        block[edge + 1] = '\n';
        check("a CR LF across an edge");
        block[edge] = 'a';
        check("the same LF, its CR gone");
    }
}

}  // namespace
}  // namespace tarvold
#endif
