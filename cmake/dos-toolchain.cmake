# The DOS program: Debian's g++ makes 16-bit code for the 386 and later
# (32-bit instructions in real mode), freestanding, with no C or C++
# library; GNU ld links it into a .COM program with src/platform/dos/com.ld.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR i386)
set(CMAKE_CXX_COMPILER g++)
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
set(TARVOLD_DOS ON)

# No exceptions, no run-time types, no guarded statics and no unwind tables:
# each would need a runtime that DOS does not have. The loops of our C
# library must stay loops, not become calls of themselves.
set(CMAKE_CXX_FLAGS_INIT
  "-m16 -march=i386 -ffreestanding -fno-exceptions -fno-rtti -fno-threadsafe-statics \
-fno-pic -fno-asynchronous-unwind-tables -fno-unwind-tables -fno-stack-protector \
-fno-tree-loop-distribute-patterns -ffunction-sections -fdata-sections -nostdinc -nostdinc++")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-m16 -nostdlib -static -Wl,--gc-sections -Wl,--build-id=none")
