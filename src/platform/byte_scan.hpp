#pragma once

#include <cstddef>
#include <cstdint>

// One scan per build: sixty-four bytes a step, as four steps of sixteen with
// SSE2, which every x86-64 processor has, and one byte a step elsewhere (or when
// TARVOLD_BYTEWISE_SCAN asks for it, so that the tests and benchmarks can run that scan too).
#if defined(__SSE2__) && !defined(TARVOLD_BYTEWISE_SCAN)
// TARVOLD_SSE2_SCAN: this build scans with SSE2.
#define TARVOLD_SSE2_SCAN 1
#include <emmintrin.h>
// TARVOLD_AVX2_SCAN: the fast path also has a step of AVX2, 32 bytes an
// instruction, taken when the processor and the system have it (most
// x86-64 processors since 2013); TARVOLD_SSE2_SCAN_ONLY leaves it out, so
// that the tests can run the SSE2 step on any processor.
#if (defined(__GNUC__) || defined(__clang__)) && !defined(TARVOLD_SSE2_SCAN_ONLY)
#define TARVOLD_AVX2_SCAN 1
#include <immintrin.h>
#endif
#endif

namespace tarvold::platform {

// Bytes that one step of a scan examines.
#if defined(TARVOLD_SSE2_SCAN)
constexpr std::size_t SCAN_STEP = 64;
#else
constexpr std::size_t SCAN_STEP = 1;
#endif

// Readable bytes that a buffer must hold past the bytes it is asked about:
// a step reads SCAN_STEP bytes whole, and the byte after them, from any
// byte before the end (what lies past the end is ignored).
constexpr std::size_t SCAN_PADDING = 80;

// A set of N byte values that a step finds.
template <std::size_t N> struct ByteSet {
#if defined(TARVOLD_SSE2_SCAN)
    __m128i wanted[N];
#else
    bool member[256];
#endif
};

template <std::size_t N>
inline ByteSet<N>
make_byte_set(const char (&bytes)[N])
{
    ByteSet<N> set{};
    for (std::size_t i = 0; i < N; ++i) {
#if defined(TARVOLD_SSE2_SCAN)
        set.wanted[i] = _mm_set1_epi8(bytes[i]);
#else
        set.member[static_cast<unsigned char>(bytes[i])] = true;
#endif
    }
    return set;
}

// Whether a step passes over each CR that an LF follows: in text mode CR LF
// is one line end, and its LF alone needs handling.
enum class CrLf { FOUND, PASSED };

#if defined(TARVOLD_SSE2_SCAN)
// The bytes of `set` among the sixteen at `at`, as stops_in_step tells them.
template <std::size_t N>
inline std::uint64_t
stops_in_sixteen(const ByteSet<N>& set, const char* at)
{
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    __m128i hits = _mm_cmpeq_epi8(chunk, set.wanted[0]);
    // Unrolled: a set is a handful of bytes, and the step runs per chunk.
#pragma GCC unroll 8
    for (std::size_t i = 1; i < N; ++i) {
        hits = _mm_or_si128(hits, _mm_cmpeq_epi8(chunk, set.wanted[i]));
    }
    return static_cast<std::uint32_t>(_mm_movemask_epi8(hits));
}
#endif

// The bytes of `set` among the SCAN_STEP bytes at `at`: bit i stands for
// the byte at + i. With CrLf::PASSED, a CR right before an LF is no hit (the
// byte after it is read for that): the one-byte scan of the fast path asks
// for it, which the wider scans do with step_masks instead. Every other
// scan of the program goes through here.
template <CrLf CR_LF = CrLf::FOUND, std::size_t N>
inline std::uint64_t
stops_in_step(const ByteSet<N>& set, const char* at)
{
#if defined(TARVOLD_SSE2_SCAN)
    static_assert(CR_LF == CrLf::FOUND, "the wide scans pair CR and LF with step_masks");
    return stops_in_sixteen(set, at) | stops_in_sixteen(set, at + 16) << 16U |
           stops_in_sixteen(set, at + 32) << 32U | stops_in_sixteen(set, at + 48) << 48U;
#else
    if (CR_LF == CrLf::PASSED && at[0] == '\r' && at[1] == '\n') {
        return 0;
    }
    return set.member[static_cast<unsigned char>(*at)] ? 1U : 0U;
#endif
}

#if defined(TARVOLD_SSE2_SCAN)
// What one step of SCAN_STEP bytes tells of a text: bit i of each mask
// stands for the byte at + i.
struct StepMasks {
    std::uint64_t line_feeds;        // LF
    std::uint64_t carriage_returns;  // CR
    std::uint64_t others;            // a byte of the set given
};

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
        __m128i others = _mm_cmpeq_epi8(chunk, set.wanted[0]);
#pragma GCC unroll 8
        for (std::size_t i = 1; i < N; ++i) {
            others = _mm_or_si128(others, _mm_cmpeq_epi8(chunk, set.wanted[i]));
        }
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

// What counting a step of plain CR LF lines needs of the SCAN_STEP bytes
// at `at`, whose byte before must be readable: their LFs, their bytes of
// the set given, and whether an LF among them follows no CR or a CR among
// the byte before them and all but their last precedes no LF (each LF is
// paired with the byte before it, read a byte early, not by shifting).
struct PairedStep {
    std::uint64_t line_feeds;
    std::uint64_t others;
    bool unpaired;
};

template <std::size_t N>
inline PairedStep
paired_step(const ByteSet<N>& set, const char* at)
{
    const __m128i line_feed = _mm_set1_epi8('\n');
    const __m128i carriage_return = _mm_set1_epi8('\r');
    PairedStep step{0, 0, false};
    __m128i unpaired = _mm_setzero_si128();
    for (unsigned part = 0; part < 4; ++part) {
        const char* const part_at = at + 16 * part;
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(part_at));
        const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(part_at - 1));
        const __m128i line_feeds = _mm_cmpeq_epi8(chunk, line_feed);
        unpaired = _mm_or_si128(unpaired,
                                _mm_xor_si128(line_feeds, _mm_cmpeq_epi8(before, carriage_return)));
        __m128i others = _mm_cmpeq_epi8(chunk, set.wanted[0]);
#pragma GCC unroll 8
        for (std::size_t i = 1; i < N; ++i) {
            others = _mm_or_si128(others, _mm_cmpeq_epi8(chunk, set.wanted[i]));
        }
        const unsigned shift = 16 * part;
        step.line_feeds |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(line_feeds))}
                           << shift;
        step.others |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(others))}
                       << shift;
    }
    step.unpaired = _mm_movemask_epi8(unpaired) != 0;
    return step;
}
#endif

#if defined(TARVOLD_AVX2_SCAN)
// Whether this processor and its system run AVX2 instructions.
inline bool
has_avx2()
{
    static const bool answer = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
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

// paired_step with AVX2, for the bytes of `set`: each byte is looked up in
// the table by its low four bits and is in the set when it finds itself.
__attribute__((target("avx2"))) inline PairedStep
paired_step_avx2(const LowNibbleSet& set, const char* at)
{
    const __m256i line_feed = _mm256_set1_epi8('\n');
    const __m256i carriage_return = _mm256_set1_epi8('\r');
    const __m256i table =
        _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(set.entry)));
    PairedStep step{0, 0, false};
    __m256i unpaired = _mm256_setzero_si256();
    for (unsigned part = 0; part < 2; ++part) {
        const char* const part_at = at + 32 * part;
        const __m256i chunk = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(part_at));
        const __m256i before = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(part_at - 1));
        const __m256i line_feeds = _mm256_cmpeq_epi8(chunk, line_feed);
        unpaired = _mm256_or_si256(
            unpaired, _mm256_xor_si256(line_feeds, _mm256_cmpeq_epi8(before, carriage_return)));
        const __m256i others = _mm256_cmpeq_epi8(_mm256_shuffle_epi8(table, chunk), chunk);
        const unsigned shift = 32 * part;
        step.line_feeds |=
            std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(line_feeds))} << shift;
        step.others |= std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(others))}
                       << shift;
    }
    step.unpaired = _mm256_testz_si256(unpaired, unpaired) == 0;
    return step;
}
#endif

// The bits of a step at `chunk` that stand for bytes before `end`.
inline std::uint64_t
bits_before(std::uint64_t hits, std::size_t chunk, std::size_t end)
{
    return end - chunk < SCAN_STEP ? hits & ((std::uint64_t{1} << (end - chunk)) - 1U) : hits;
}

// Gives the offset of the first of the `length` bytes at `start` that is in
// `set`, or `length` when none is.
template <std::size_t N>
inline std::size_t
find_any_of(const char* start, std::size_t length, const ByteSet<N>& set)
{
    for (std::size_t chunk = 0; chunk < length; chunk += SCAN_STEP) {
        const std::uint64_t hits = bits_before(stops_in_step(set, start + chunk), chunk, length);
        if (hits != 0) {
            return chunk + static_cast<std::size_t>(__builtin_ctzll(hits));
        }
    }
    return length;
}

}  // namespace tarvold::platform
