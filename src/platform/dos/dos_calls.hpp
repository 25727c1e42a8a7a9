#pragma once

#include <cstddef>
#include <cstdint>

// The calls of DOS, through int 21h: the program runs as a .COM program,
// with code, data and stack in one segment, so every near pointer is an
// offset that DOS reads in that segment.
namespace tarvold::dos {

// The registers a call takes and gives, and its carry flag: set when the
// call failed, with the error code in ax.
struct Registers {
    std::uint16_t ax = 0;
    std::uint16_t bx = 0;
    std::uint16_t cx = 0;
    std::uint16_t dx = 0;
    bool carry = false;
};

inline Registers
call_dos(Registers in)
{
    Registers out = in;
    asm volatile("int $0x21\n\tsetc %b[carry]"
                 : "+a"(out.ax), "+b"(out.bx), "+c"(out.cx), "+d"(out.dx), [carry] "=qm"(out.carry)
                 :
                 : "cc", "memory");
    return out;
}

// The offset of a near pointer, as DOS takes it in dx.
inline std::uint16_t
offset_of(const void* pointer)
{
    return static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(pointer));
}

// The byte at `offset` in the segment `segment`, outside the program's own.
inline std::uint8_t
far_byte(std::uint16_t segment, std::uint16_t offset)
{
    std::uint8_t byte;
    asm volatile("movw %w1, %%fs\n\tmovb %%fs:(%%bx), %0" : "=q"(byte) : "r"(segment), "b"(offset));
    return byte;
}

// The program's own segment, which its program segment prefix begins.
inline std::uint16_t
program_segment()
{
    std::uint16_t segment;
    asm("movw %%ds, %0" : "=r"(segment));
    return segment;
}

// Whether the command line may have reached the program cut: its tail
// fills the 126 characters that DOS passes, and no CMDLINE gives it whole.
bool command_tail_cut();

// Copies the environment's NAME=VALUE texts into `copy`, as far as whole
// texts fit, ended by an empty text.
void copy_environment(char* copy, std::size_t size);

struct ClockReading {
    unsigned year, month, day, hour, minute, second;
};

// The date and the time of the DOS clock.
ClockReading read_clock();

}  // namespace tarvold::dos
