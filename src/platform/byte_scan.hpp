#pragma once

#include <cstddef>
#include <cstdint>

// The byte scan of the reader and of the fast path: sixty-four bytes a step,
// as four steps of sixteen with SSE2, which every x86-64 processor has, and
// one byte a step elsewhere (DOS among them).
#if defined(__SSE2__)
// TARVOLD_SSE2_SCAN: this build scans with SSE2.
#define TARVOLD_SSE2_SCAN 1
#include <emmintrin.h>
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
// byte before the end (what lies past the end is ignored); the fast path
// copies the bytes before a place in two steps' worth at once.
constexpr std::size_t SCAN_PADDING = SCAN_STEP == 64 ? 2 * SCAN_STEP + 16 : 80;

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
// the byte at + i.
template <std::size_t N>
inline std::uint64_t
stops_in_step(const ByteSet<N>& set, const char* at)
{
#if defined(TARVOLD_SSE2_SCAN)
    return stops_in_sixteen(set, at) | stops_in_sixteen(set, at + 16) << 16U |
           stops_in_sixteen(set, at + 32) << 32U | stops_in_sixteen(set, at + 48) << 48U;
#else
    return set.member[static_cast<unsigned char>(*at)] ? 1U : 0U;
#endif
}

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
