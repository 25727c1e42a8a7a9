#pragma once

#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tarvold::platform {

// Readable bytes that a buffer scanned by find_any_of or take_plain_lines
// must hold past the bytes it is asked about: the widest look reads a step
// of sixty-four bytes and the byte after it, from any byte before the end.
constexpr std::size_t SCAN_PADDING = 64;

// Gives the offset of the first of the `length` bytes at `start` that is one
// of `wanted`, or `length` when none is: one pass that finds where a line
// ends or needs more than copying. Sixteen bytes at a time where the
// processor allows; the last sixteen are read whole, so SCAN_PADDING bytes
// past `start + length` must be readable (what they hold is ignored).
template <std::size_t N>
inline std::size_t
find_any_of(const char* start, std::size_t length, const char (&wanted)[N])
{
#if defined(__SSE2__)
    __m128i wanted_bytes[N];
    for (std::size_t i = 0; i < N; ++i) {
        wanted_bytes[i] = _mm_set1_epi8(wanted[i]);
    }
    for (std::size_t at = 0; at < length; at += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(start + at));
        __m128i hits = _mm_cmpeq_epi8(chunk, wanted_bytes[0]);
        for (std::size_t i = 1; i < N; ++i) {
            hits = _mm_or_si128(hits, _mm_cmpeq_epi8(chunk, wanted_bytes[i]));
        }
        auto mask = static_cast<unsigned>(_mm_movemask_epi8(hits));
        if (length - at < 16) {
            mask &= (1U << (length - at)) - 1U;
        }
        if (mask != 0) {
            return at + static_cast<std::size_t>(__builtin_ctz(mask));
        }
    }
    return length;
#else
    for (std::size_t at = 0; at < length; ++at) {
        for (const char byte : wanted) {
            if (start[at] == byte) {
                return at;
            }
        }
    }
    return length;
#endif
}

}  // namespace tarvold::platform
