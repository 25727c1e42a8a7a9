#include <gtest/gtest.h>

#include "platform/processor.hpp"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace tarvold::platform {
namespace {

#if defined(__x86_64__) || defined(__i386__)
// What the library found at start-up is what the processor says when
// asked: the steps for newer processors run where, and only where, they can.
TEST(Processor, AnswersAsTheProcessorDoes)
{
    __builtin_cpu_init();
    EXPECT_EQ(processor_has_avx2(), __builtin_cpu_supports("avx2") != 0);
    unsigned a = 0, b = 0, c = 0, d = 0;
    ASSERT_NE(__get_cpuid(1, &a, &b, &c, &d), 0);
    const bool sse = (c & bit_SSE4_1) != 0 && (c & bit_SSSE3) != 0;
    const bool sha = __get_cpuid_count(7, 0, &a, &b, &c, &d) != 0 && (b & bit_SHA) != 0;
    EXPECT_EQ(processor_has_sha(), sse && sha);
}
#endif

}  // namespace
}  // namespace tarvold::platform
