#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/byte_scan.hpp"
#include "platform/processor.hpp"

// The steps of the fast path (plain_lines), which only a build with the
// SSE2 scan has. The words of the fast path:
//   step       SCAN_STEP (64) bytes of the reader's block, examined at once;
//              bit i of a step's mask stands for its byte i.
//   stop       a byte the scan must look at: a line end, and the bytes that
//              end a text or a line early (Ctrl-Z, NUL), begin a directive
//              text ($) or a marker (%).
//   plain      a line that ends in LF or CR LF within the block and holds no
//              stop but its line end: the line loop would only copy it.
//   piece      LINE_LIMIT characters of a longer line, which the line loop
//              takes as a line of its own.
//   paired     a step whose every LF follows a CR (CR LF line ends), told by
//              comparing each byte with the one before it, read a byte early.
//   odd        a step that is not all paired plain lines: it has a closer
//              look (its StepMarks).
//   event      a marker or a lone LF that the counting of steps met, noted
//              by its place and written when the line or piece that holds
//              it is whole (sure).
//   stored form  the bytes as the block holds them, written as they stand: a
//              plain line in CR LF is already what the text-mode writer
//              would write for it. A lone LF, a marker and its replacement
//              are the only bytes written another way.
//   the careful way  a step that is not all plain lines has its stops
//              handled one by one, in order (handle_stop).
#if defined(TARVOLD_SSE2_SCAN)
// TARVOLD_AVX2_SCAN: the fast path also has a step of AVX2, 32 bytes an
// instruction, taken when the processor and the system have it (most
// x86-64 processors since 2013); TARVOLD_SSE2_SCAN_ONLY leaves it out, so
// that the tests can run the SSE2 step on any processor.
#if (defined(__GNUC__) || defined(__clang__)) && !defined(TARVOLD_SSE2_SCAN_ONLY)
#define TARVOLD_AVX2_SCAN 1
#include <immintrin.h>
#endif

namespace tarvold {

using platform::ByteSet;
using platform::SCAN_STEP;

// What one step of SCAN_STEP bytes tells of a text: bit i of each mask
// stands for the byte at + i.
struct StepMasks {
    std::uint64_t line_feeds;        // LF
    std::uint64_t carriage_returns;  // CR
    std::uint64_t others;            // a byte of the set given
};

// The bytes of `set` among the 16 of `chunk`.
template <std::size_t N>
inline __m128i
set_members(const ByteSet<N>& set, __m128i chunk)
{
    __m128i others = _mm_cmpeq_epi8(chunk, set.wanted[0]);
#pragma GCC unroll 8
    for (std::size_t i = 1; i < N; ++i) {
        others = _mm_or_si128(others, _mm_cmpeq_epi8(chunk, set.wanted[i]));
    }
    return others;
}

// The LFs, the CRs and the bytes of `set` among the SCAN_STEP bytes at
// `at`, in one pass: each byte is loaded once, and the caller pairs each CR
// with the LF after it by shifting the masks.
template <std::size_t N>
inline StepMasks
step_masks(const ByteSet<N>& set, const char* at)
{
    const __m128i line_feed = _mm_set1_epi8('\n');
    const __m128i carriage_return = _mm_set1_epi8('\r');
    StepMasks masks{0, 0, 0};
    for (unsigned part = 0; part < 4; ++part) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 16 * part));
        const __m128i others = set_members(set, chunk);
        const unsigned shift = 16 * part;
        masks.line_feeds |= std::uint64_t{static_cast<std::uint16_t>(
                                _mm_movemask_epi8(_mm_cmpeq_epi8(chunk, line_feed)))}
                            << shift;
        masks.carriage_returns |= std::uint64_t{static_cast<std::uint16_t>(
                                      _mm_movemask_epi8(_mm_cmpeq_epi8(chunk, carriage_return)))}
                                  << shift;
        masks.others |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(others))}
                        << shift;
    }
    return masks;
}

// What counting a step of plain lines needs first of the SCAN_STEP bytes
// at `at`, whose byte before must be readable: their LFs, and whether any
// of them needs a closer look (odd): a byte of the set given, an LF that
// follows no CR, or a CR among the byte before them and all but their last
// that precedes no LF (each LF is paired with the byte before it, read a
// byte early, not by shifting).
struct PairedStep {
    std::uint64_t line_feeds;
    bool odd;
    std::uint64_t firsts = 0;  // the byte `first`, where the step tells it apart (marked_step)
};

// Two paired steps at once, the SCAN_STEP bytes at `at` and those after
// them: the LFs of each, and whether either is odd (one test for both).
struct PairedSteps {
    std::uint64_t line_feeds[2];
    bool odd;
    bool first_odd;  // the first of them is
};

// What a closer look at an odd step tells: bit i of each mask stands for
// byte i of the step.
struct StepMarks {
    std::uint64_t others;    // a byte of the set
    std::uint64_t after_cr;  // the byte before it (the step's for bit 0) is a CR
    std::uint64_t firsts;    // the byte `first` (one of the set)
};

// The line ends a step of plain lines may hold: CR LF, each LF after a CR
// (paired_step), or LF alone, no CR among them at all (lf_step).
enum class LineEnds { CR_LF, LF };

template <LineEnds ENDS, bool FIRSTS = false, std::size_t N>
inline PairedStep
plain_step(const ByteSet<N>& set, const char* at, char first = 0)
{
    const __m128i line_feed = _mm_set1_epi8('\n');
    const __m128i carriage_return = _mm_set1_epi8('\r');
    const __m128i wanted_first = _mm_set1_epi8(first);
    PairedStep step{0, false};
    __m128i odd = _mm_setzero_si128();
    for (unsigned part = 0; part < 4; ++part) {
        const char* const part_at = at + 16 * part;
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(part_at));
        const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(part_at - 1));
        const __m128i line_feeds = _mm_cmpeq_epi8(chunk, line_feed);
        const __m128i after_cr = _mm_cmpeq_epi8(before, carriage_return);
        const __m128i odd_end =
            ENDS == LineEnds::CR_LF ? _mm_xor_si128(line_feeds, after_cr) : after_cr;
        odd = _mm_or_si128(odd, _mm_or_si128(odd_end, set_members(set, chunk)));
        step.line_feeds |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(line_feeds))}
                           << (16 * part);
        if (FIRSTS) {
            step.firsts |= std::uint64_t{static_cast<std::uint16_t>(
                               _mm_movemask_epi8(_mm_cmpeq_epi8(chunk, wanted_first)))}
                           << (16 * part);
        }
    }
    step.odd = _mm_movemask_epi8(odd) != 0;
    return step;
}

// paired_step for a step in which the byte `first` is no stop but is told
// apart (firsts): `set` holds the other stops.
template <std::size_t N>
inline PairedStep
marked_step(const ByteSet<N>& set, char first, const char* at)
{
    return plain_step<LineEnds::CR_LF, true>(set, at, first);
}

template <std::size_t N>
inline PairedStep
paired_step(const ByteSet<N>& set, const char* at)
{
    return plain_step<LineEnds::CR_LF>(set, at);
}

// What counting a step of LF lines needs of the SCAN_STEP bytes at `at`,
// whose byte before must be readable: their LFs, and whether any of them
// needs a closer look (odd): a byte of the set given, or a CR among the
// byte before them and all but their last.
template <std::size_t N>
inline PairedStep
lf_step(const ByteSet<N>& set, const char* at)
{
    return plain_step<LineEnds::LF>(set, at);
}

template <std::size_t N>
inline StepMarks
step_marks(const ByteSet<N>& set, char first, const char* at)
{
    const __m128i carriage_return = _mm_set1_epi8('\r');
    const __m128i wanted_first = _mm_set1_epi8(first);
    StepMarks marks{0, 0, 0};
    for (unsigned part = 0; part < 4; ++part) {
        const char* const part_at = at + 16 * part;
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(part_at));
        const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(part_at - 1));
        const unsigned shift = 16 * part;
        marks.others |=
            std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(set_members(set, chunk)))}
            << shift;
        marks.after_cr |= std::uint64_t{static_cast<std::uint16_t>(
                              _mm_movemask_epi8(_mm_cmpeq_epi8(before, carriage_return)))}
                          << shift;
        marks.firsts |= std::uint64_t{static_cast<std::uint16_t>(
                            _mm_movemask_epi8(_mm_cmpeq_epi8(chunk, wanted_first)))}
                        << shift;
    }
    return marks;
}

#if defined(TARVOLD_AVX2_SCAN)
// Whether this processor and its system run AVX2 instructions.
inline bool
has_avx2()
{
    static const bool answer = platform::processor_has_avx2();
    return answer;
}

// step_masks with AVX2, for the four bytes of `stops`: to be called only
// where has_avx2() holds, from a function built for AVX2.
__attribute__((target("avx2"))) inline StepMasks
step_masks_avx2(const char (&stops)[4], const char* at)
{
    const __m256i line_feed = _mm256_set1_epi8('\n');
    const __m256i carriage_return = _mm256_set1_epi8('\r');
    const __m256i stop_0 = _mm256_set1_epi8(stops[0]);
    const __m256i stop_1 = _mm256_set1_epi8(stops[1]);
    const __m256i stop_2 = _mm256_set1_epi8(stops[2]);
    const __m256i stop_3 = _mm256_set1_epi8(stops[3]);
    StepMasks masks{0, 0, 0};
    for (unsigned part = 0; part < 2; ++part) {
        const __m256i chunk = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 32 * part));
        const __m256i others = _mm256_or_si256(
            _mm256_or_si256(_mm256_cmpeq_epi8(chunk, stop_0), _mm256_cmpeq_epi8(chunk, stop_1)),
            _mm256_or_si256(_mm256_cmpeq_epi8(chunk, stop_2), _mm256_cmpeq_epi8(chunk, stop_3)));
        const unsigned shift = 32 * part;
        masks.line_feeds |= std::uint64_t{static_cast<std::uint32_t>(
                                _mm256_movemask_epi8(_mm256_cmpeq_epi8(chunk, line_feed)))}
                            << shift;
        masks.carriage_returns |= std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(
                                      _mm256_cmpeq_epi8(chunk, carriage_return)))}
                                  << shift;
        masks.others |= std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(others))}
                        << shift;
    }
    return masks;
}
#endif

#if defined(TARVOLD_AVX2_SCAN)
// A set of bytes told apart by their low four bits: entry n is the member
// whose low four bits are n, or, where none is, 0x80 | n, which no byte
// looked up by n matches (a byte with its high bit set looks up 0). The
// lookup is a byte shuffle, which SSE2 lacks: its step compares instead.
struct LowNibbleSet {
    char entry[16];
};

// Whether the bytes can make a LowNibbleSet: each below 0x80, and no two
// with the same low four bits.
template <std::size_t N>
constexpr bool
fits_low_nibble_set(const char (&bytes)[N])
{
    for (std::size_t i = 0; i < N; ++i) {
        if (static_cast<unsigned char>(bytes[i]) >= 0x80) {
            return false;
        }
        for (std::size_t j = 0; j < i; ++j) {
            if ((bytes[i] & 0x0F) == (bytes[j] & 0x0F)) {
                return false;
            }
        }
    }
    return true;
}

template <std::size_t N>
constexpr LowNibbleSet
make_low_nibble_set(const char (&bytes)[N])
{
    LowNibbleSet set{};
    for (unsigned n = 0; n < 16; ++n) {
        set.entry[n] = static_cast<char>(0x80U | n);
    }
    for (std::size_t i = 0; i < N; ++i) {
        set.entry[bytes[i] & 0x0F] = bytes[i];
    }
    return set;
}

// The bytes of `set` among the 32 of `chunk`: each byte is looked up in the
// table by its low four bits and is in the set when it finds itself.
__attribute__((target("avx2"))) inline __m256i
set_members_avx2(const LowNibbleSet& set, __m256i chunk)
{
    const __m256i table =
        _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(set.entry)));
    return _mm256_cmpeq_epi8(_mm256_shuffle_epi8(table, chunk), chunk);
}

// plain_step with AVX2, for the bytes of `set`.
template <LineEnds ENDS, bool FIRSTS = false>
__attribute__((target("avx2"))) inline PairedStep
plain_step_avx2(const LowNibbleSet& set, const char* at, char first = 0)
{
    const __m256i line_feed = _mm256_set1_epi8('\n');
    const __m256i carriage_return = _mm256_set1_epi8('\r');
    const __m256i wanted_first = _mm256_set1_epi8(first);
    PairedStep step{0, false};
    __m256i odd = _mm256_setzero_si256();
    for (unsigned part = 0; part < 2; ++part) {
        const char* const part_at = at + 32 * part;
        const __m256i chunk = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(part_at));
        const __m256i before = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(part_at - 1));
        const __m256i line_feeds = _mm256_cmpeq_epi8(chunk, line_feed);
        const __m256i after_cr = _mm256_cmpeq_epi8(before, carriage_return);
        const __m256i odd_end =
            ENDS == LineEnds::CR_LF ? _mm256_xor_si256(line_feeds, after_cr) : after_cr;
        odd = _mm256_or_si256(odd, _mm256_or_si256(odd_end, set_members_avx2(set, chunk)));
        step.line_feeds |=
            std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(line_feeds))}
            << (32 * part);
        if (FIRSTS) {
            step.firsts |= std::uint64_t{static_cast<std::uint32_t>(
                               _mm256_movemask_epi8(_mm256_cmpeq_epi8(chunk, wanted_first)))}
                           << (32 * part);
        }
    }
    step.odd = _mm256_testz_si256(odd, odd) == 0;
    return step;
}

__attribute__((target("avx2"))) inline PairedSteps
paired_steps_avx2(const LowNibbleSet& set, const char* at)
{
    const __m256i line_feed = _mm256_set1_epi8('\n');
    const __m256i carriage_return = _mm256_set1_epi8('\r');
    PairedSteps steps{{0, 0}, false, false};
    __m256i odd[2] = {_mm256_setzero_si256(), _mm256_setzero_si256()};
    for (unsigned part = 0; part < 4; ++part) {
        const char* const part_at = at + 32 * part;
        const __m256i chunk = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(part_at));
        const __m256i before = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(part_at - 1));
        const __m256i line_feeds = _mm256_cmpeq_epi8(chunk, line_feed);
        const __m256i after_cr = _mm256_cmpeq_epi8(before, carriage_return);
        odd[part / 2] = _mm256_or_si256(
            odd[part / 2],
            _mm256_or_si256(_mm256_xor_si256(line_feeds, after_cr), set_members_avx2(set, chunk)));
        steps.line_feeds[part / 2] |=
            std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(line_feeds))}
            << (32 * (part % 2));
    }
    const __m256i either = _mm256_or_si256(odd[0], odd[1]);
    steps.odd = _mm256_testz_si256(either, either) == 0;
    steps.first_odd = _mm256_testz_si256(odd[0], odd[0]) == 0;
    return steps;
}

// marked_step with AVX2.
__attribute__((target("avx2"))) inline PairedStep
marked_step_avx2(const LowNibbleSet& set, char first, const char* at)
{
    return plain_step_avx2<LineEnds::CR_LF, true>(set, at, first);
}

__attribute__((target("avx2"))) inline PairedStep
paired_step_avx2(const LowNibbleSet& set, const char* at)
{
    return plain_step_avx2<LineEnds::CR_LF>(set, at);
}

__attribute__((target("avx2"))) inline PairedStep
lf_step_avx2(const LowNibbleSet& set, const char* at)
{
    return plain_step_avx2<LineEnds::LF>(set, at);
}

// step_marks with AVX2.
__attribute__((target("avx2"))) inline StepMarks
step_marks_avx2(const LowNibbleSet& set, char first, const char* at)
{
    const __m256i carriage_return = _mm256_set1_epi8('\r');
    const __m256i wanted_first = _mm256_set1_epi8(first);
    StepMarks marks{0, 0, 0};
    for (unsigned part = 0; part < 2; ++part) {
        const char* const part_at = at + 32 * part;
        const __m256i chunk = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(part_at));
        const __m256i before = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(part_at - 1));
        const unsigned shift = 32 * part;
        marks.others |= std::uint64_t{static_cast<std::uint32_t>(
                            _mm256_movemask_epi8(set_members_avx2(set, chunk)))}
                        << shift;
        marks.after_cr |= std::uint64_t{static_cast<std::uint32_t>(
                              _mm256_movemask_epi8(_mm256_cmpeq_epi8(before, carriage_return)))}
                          << shift;
        marks.firsts |= std::uint64_t{static_cast<std::uint32_t>(
                            _mm256_movemask_epi8(_mm256_cmpeq_epi8(chunk, wanted_first)))}
                        << shift;
    }
    return marks;
}
#endif

}  // namespace tarvold
#endif
