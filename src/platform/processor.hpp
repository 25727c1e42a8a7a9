#pragma once

// What the processor and its system can run, for the steps that have a
// form for newer processors: asked of what the C library found at
// start-up where it tells of it (each question to the processor is costly
// under a virtual machine, and the library has asked them all already),
// else of the processor, once.
namespace tarvold::platform {

// AVX2, with the system keeping its registers.
bool processor_has_avx2();

// The SHA extensions, with SSE4.1 and SSSE3, which their steps use too.
bool processor_has_sha();

}  // namespace tarvold::platform
