/*
 * Picks one of three sources at compile time, the C library's feature macros, the processor
 * itself, or a plain false where neither can be had, and both functions answer from the one
 * picked.
 */
#include "platform/processor.hpp"

#if defined(__x86_64__) || defined(__i386__)
// The C library's header is C (its _Bool), which g++ takes and clang++ not.
#if defined(__has_include) && !defined(__clang__)
#if __has_include(<sys/platform/x86.h>)
#include <sys/platform/x86.h>
#define TARVOLD_LIBRARY_FEATURES 1
#endif
#endif
#if !defined(TARVOLD_LIBRARY_FEATURES) && (defined(__GNUC__) || defined(__clang__))
#include <cpuid.h>
#define TARVOLD_ASK_PROCESSOR 1
#endif
#endif

namespace tarvold::platform {

bool
processor_has_avx2()
{
#if defined(TARVOLD_LIBRARY_FEATURES)
    return CPU_FEATURE_ACTIVE(AVX2);
#elif defined(TARVOLD_ASK_PROCESSOR)
    static const bool answer = [] {
        // Fills the data that the next call reads, which may not be set yet when a static
        // initializer gets here first.
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return answer;
#else
    return false;
#endif
}

bool
processor_has_sha()
{
#if defined(TARVOLD_LIBRARY_FEATURES)
    return CPU_FEATURE_ACTIVE(SHA) && CPU_FEATURE_ACTIVE(SSE4_1) && CPU_FEATURE_ACTIVE(SSSE3);
#elif defined(TARVOLD_ASK_PROCESSOR)
    static const bool answer = [] {
        unsigned a = 0, b = 0, c = 0, d = 0;
        if (__get_cpuid(1, &a, &b, &c, &d) == 0 || (c & bit_SSE4_1) == 0 || (c & bit_SSSE3) == 0) {
            return false;
        }
        // This call overwrites `c`, so the leaf 1 bits had to be tested before it; it gives 0
        // where the processor has no leaf 7, which counts as no SHA.
        return __get_cpuid_count(7, 0, &a, &b, &c, &d) != 0 && (b & bit_SHA) != 0;
    }();
    return answer;
#else
    return false;
#endif
}

}  // namespace tarvold::platform
