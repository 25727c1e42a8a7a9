#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "template/plain_scan.hpp"

#if defined(TARVOLD_SSE2_SCAN)
namespace tarvold {
namespace {

constexpr char STOPS[] = {'$', '%'};

// What a paired step must tell of the SCAN_STEP bytes at `at`, the plain
// way: each LF's bit, each stop's bit, and whether some byte is an LF that
// follows no CR, or follows a CR and is no LF (the byte before the step
// among those followed).
PairedStep
plain_paired_step(const char* at)
{
    PairedStep step{0, 0, false};
    for (std::size_t i = 0; i < SCAN_STEP; ++i) {
        const bool line_feed = at[i] == '\n';
        step.line_feeds |= std::uint64_t{line_feed} << i;
        step.others |= std::uint64_t{at[i] == '$' || at[i] == '%'} << i;
        step.unpaired = step.unpaired || line_feed != (at[static_cast<long>(i) - 1] == '\r');
    }
    return step;
}

// The paired step of each build (SSE2, and AVX2 where the build and the
// processor have it) against the plain way, over random steps of few
// kinds of bytes, and steps where a CR LF pair stands across each edge: of
// the step (its CR the byte before), and of each 16 and 32 bytes within.
TEST(PlainScan, PairedStepsTellWhatThePlainWayTells)
{
    std::mt19937 engine(20270102);
    static const char KINDS[] = {'a', '\r', '\n', '$', '%'};
    char block[SCAN_STEP + 16];
    const auto check = [&block](const char* what) {
        SCOPED_TRACE(what);
        const char* at = block + 1;
        const PairedStep expected = plain_paired_step(at);
        const PairedStep sse2 = paired_step(platform::make_byte_set(STOPS), at);
        EXPECT_EQ(sse2.line_feeds, expected.line_feeds);
        EXPECT_EQ(sse2.others, expected.others);
        EXPECT_EQ(sse2.unpaired, expected.unpaired);
#if defined(TARVOLD_AVX2_SCAN)
        if (has_avx2()) {
            const PairedStep avx2 = paired_step_avx2(make_low_nibble_set(STOPS), at);
            EXPECT_EQ(avx2.line_feeds, expected.line_feeds);
            EXPECT_EQ(avx2.others, expected.others);
            EXPECT_EQ(avx2.unpaired, expected.unpaired);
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
