#pragma once

#include <cstddef>
#include <cstdint>

// One look per build: sixteen bytes a step with SSE2, which every x86-64
// processor has, and one byte a step elsewhere (or when TARVOLD_BYTEWISE_LOOK
// asks for it, so that the tests and benchmarks can run that look too).
#if defined(__SSE2__) && !defined(TARVOLD_BYTEWISE_LOOK)
#define TARVOLD_SIXTEEN_BYTE_LOOK 1
#include <emmintrin.h>
#endif

namespace tarvold::platform {

// Bytes that one look judges.
#if defined(TARVOLD_SIXTEEN_BYTE_LOOK)
constexpr std::size_t LOOK_WIDTH = 16;
#else
constexpr std::size_t LOOK_WIDTH = 1;
#endif

// Readable bytes that a buffer must hold past the bytes it is asked about:
// a look reads LOOK_WIDTH bytes whole from any byte before the end (what
// lies past the end is ignored).
constexpr std::size_t SCAN_PADDING = 16;

// A set of N byte values that a look finds.
template <std::size_t N> struct ByteSet {
#if defined(TARVOLD_SIXTEEN_BYTE_LOOK)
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
#if defined(TARVOLD_SIXTEEN_BYTE_LOOK)
        set.wanted[i] = _mm_set1_epi8(bytes[i]);
#else
        set.member[static_cast<unsigned char>(bytes[i])] = true;
#endif
    }
    return set;
}

// The bytes of `set` among the LOOK_WIDTH bytes at `at`: bit i stands for
// the byte at + i. Every look of the program goes through here.
template <std::size_t N>
inline std::uint32_t
look_at(const ByteSet<N>& set, const char* at)
{
#if defined(TARVOLD_SIXTEEN_BYTE_LOOK)
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    __m128i hits = _mm_cmpeq_epi8(chunk, set.wanted[0]);
    for (std::size_t i = 1; i < N; ++i) {
        hits = _mm_or_si128(hits, _mm_cmpeq_epi8(chunk, set.wanted[i]));
    }
    return static_cast<std::uint32_t>(_mm_movemask_epi8(hits));
#else
    return set.member[static_cast<unsigned char>(*at)] ? 1U : 0U;
#endif
}

// The bits of a look at `chunk` that stand for bytes before `end`.
inline std::uint32_t
bits_before(std::uint32_t hits, std::size_t chunk, std::size_t end)
{
    return end - chunk < LOOK_WIDTH ? hits & ((1U << (end - chunk)) - 1U) : hits;
}

// Gives the offset of the first of the `length` bytes at `start` that is in
// `set`, or `length` when none is.
template <std::size_t N>
inline std::size_t
find_any_of(const char* start, std::size_t length, const ByteSet<N>& set)
{
    for (std::size_t chunk = 0; chunk < length; chunk += LOOK_WIDTH) {
        const std::uint32_t hits = bits_before(look_at(set, start + chunk), chunk, length);
        if (hits != 0) {
            return chunk + static_cast<std::size_t>(__builtin_ctz(hits));
        }
    }
    return length;
}

}  // namespace tarvold::platform
