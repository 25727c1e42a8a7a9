// The start of the DOS program. DOS loads a .COM program at offset 100h of
// one segment, which the program shares with its program segment prefix
// (the command line at 80h, the environment's segment at 2Ch), and starts
// it there with every segment register on that segment and the stack at
// its top. The first bytes of the program are start_program, placed there
// by the link script.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/dos/dos_calls.hpp"

extern "C" {
// Bounds that the link script sets.
extern char bss_start[];
extern char bss_end[];
extern void (*init_array_start[])();
extern void (*init_array_end[])();

[[noreturn]] void start_program() __attribute__((section(".text.start"), naked));
[[noreturn]] void run_program();
}

// The program's entry, which the driver defines as on every host.
int main(int argc, char** argv);

namespace tarvold::dos {
namespace {

// The command line as DOS gives it: a count, then the text after the
// program's name, ended by a CR.
constexpr std::uint16_t COMMAND_TAIL = 0x80;
constexpr std::uint16_t ENVIRONMENT_SEGMENT = 0x2C;

// The arguments, cut at blanks and tabs, as DOS programs cut them. DOS
// passes at most 126 characters of the command line in the tail; a longer
// line is cut there, and the shells that take one (FreeDOS, MS-DOS 7) put
// it whole in the variable CMDLINE, which is read in the tail's place. A
// tail that fills the 126 characters without CMDLINE may have been cut:
// the run refuses it (command_line_whole).
constexpr std::uint8_t TAIL_LIMIT = 126;
constexpr std::size_t LINE_SIZE = 256;
constexpr int MOST_ARGUMENTS = 64;
char argument_text[LINE_SIZE];
char* arguments[MOST_ARGUMENTS + 2];
char program_name[] = "TARVOLD";
bool tail_cut = false;

// Copies the command line after the program's name into argument_text:
// the tail, or CMDLINE less its first word where the tail is full.
void
read_command_tail()
{
    // The prefix is read through a segment register, as it lies below every
    // object of the program.
    const std::uint16_t segment = program_segment();
    const std::uint8_t count_given = far_byte(segment, COMMAND_TAIL);
    if (count_given >= TAIL_LIMIT) {
        const char* whole = std::getenv("CMDLINE");
        if (whole == nullptr) {
            tail_cut = true;
        } else {
            whole += std::strspn(whole, " \t");
            whole += std::strcspn(whole, " \t");
            const std::size_t length = std::strlen(whole);
            tail_cut = length >= LINE_SIZE;
            std::memcpy(argument_text, whole, tail_cut ? 0 : length + 1);
            return;
        }
    }
    const std::size_t length = count_given < 127 ? count_given : 127;
    for (std::size_t i = 0; i < length; ++i) {
        argument_text[i] =
            static_cast<char>(far_byte(segment, static_cast<std::uint16_t>(COMMAND_TAIL + 1 + i)));
    }
    argument_text[length] = '\0';
}

int
split_command_line()
{
    read_command_tail();
    int count = 0;
    arguments[count++] = program_name;
    char* at = argument_text;
    while (count <= MOST_ARGUMENTS) {
        while (*at == ' ' || *at == '\t') {
            *at++ = '\0';
        }
        if (*at == '\0' || *at == '\r') {
            break;
        }
        arguments[count++] = at;
        while (*at != '\0' && *at != ' ' && *at != '\t' && *at != '\r') {
            ++at;
        }
        if (*at == '\r') {
            *at = '\0';
        }
    }
    arguments[count] = nullptr;
    return count;
}

}  // namespace

bool
command_tail_cut()
{
    return tail_cut;
}

void
copy_environment(char* copy, std::size_t size)
{
    const std::uint16_t prefix = program_segment();
    const auto segment = static_cast<std::uint16_t>(
        far_byte(prefix, ENVIRONMENT_SEGMENT) | far_byte(prefix, ENVIRONMENT_SEGMENT + 1) << 8U);
    std::size_t kept = 0;
    std::uint16_t offset = 0;
    // Each text is copied whole or not at all, and room is left for the
    // empty text that ends them.
    while (far_byte(segment, offset) != 0 && offset < 0x8000U) {
        std::size_t length = 0;
        while (far_byte(segment, static_cast<std::uint16_t>(offset + length)) != 0) {
            ++length;
        }
        if (kept + length + 2 <= size) {
            for (std::size_t i = 0; i <= length; ++i) {
                copy[kept + i] =
                    static_cast<char>(far_byte(segment, static_cast<std::uint16_t>(offset + i)));
            }
            kept += length + 1;
        }
        offset = static_cast<std::uint16_t>(offset + length + 1);
    }
    copy[kept] = '\0';
}

ClockReading
read_clock()
{
    Registers date;
    date.ax = 0x2A00;
    date = call_dos(date);
    Registers time;
    time.ax = 0x2C00;
    time = call_dos(time);
    return {date.cx,
            static_cast<unsigned>(date.dx >> 8U),
            static_cast<unsigned>(date.dx & 0xFFU),
            static_cast<unsigned>(time.cx >> 8U),
            static_cast<unsigned>(time.cx & 0xFFU),
            static_cast<unsigned>(time.dx >> 8U)};
}

}  // namespace tarvold::dos

void
run_program()
{
    // DOS leaves the memory of the uninitialized data as it found it.
    std::memset(bss_start, 0, static_cast<std::size_t>(bss_end - bss_start));
    for (auto* constructor = init_array_start; constructor != init_array_end; ++constructor) {
        (*constructor)();
    }
    const int count = tarvold::dos::split_command_line();
    const int status = main(count, tarvold::dos::arguments);
    tarvold::dos::Registers end;
    end.ax = static_cast<std::uint16_t>(0x4C00U | (static_cast<unsigned>(status) & 0xFFU));
    tarvold::dos::call_dos(end);
    __builtin_unreachable();
}

// The program needs a 386 and the memory of its code, data and stack; on an
// older processor, or with less memory than they take, it says so and ends
// with status 1 before anything else. The memory is what DOS gave the
// program: from its segment up to the top of memory that the program
// segment prefix holds at offset 2 (DOS may set the stack pointer to the end
// of the segment all the same). With less than the whole segment the stack
// is moved down to that top. The test of the processor is in 8086
// instructions alone: the 8086 keeps the top four bits of the flags set,
// the 286 keeps them clear in real mode, the 386 lets them be changed.
// Then the code runs with 32-bit operands and addresses inside the 16-bit
// segment, so the upper half of the stack pointer must be zero; string
// instructions must count upwards.
void
start_program()
{
    asm volatile(".code16\n\t"
                 "cld\n\t"
                 "pushfw\n\t"
                 "popw %ax\n\t"
                 "movw %ax, %cx\n\t"
                 "andw $0x0FFF, %ax\n\t"
                 "pushw %ax\n\t"
                 "popfw\n\t"
                 "pushfw\n\t"
                 "popw %ax\n\t"
                 "andw $0xF000, %ax\n\t"
                 "cmpw $0xF000, %ax\n\t"
                 "je 1f\n\t"
                 "movw %cx, %ax\n\t"
                 "orw $0x7000, %ax\n\t"
                 "pushw %ax\n\t"
                 "popfw\n\t"
                 "pushfw\n\t"
                 "popw %ax\n\t"
                 "pushw %cx\n\t"
                 "popfw\n\t"
                 "testw $0x7000, %ax\n\t"
                 "jz 1f\n\t"
                 "movw $not_enough_memory, %dx\n\t"
                 "movw 2, %ax\n\t"
                 "movw %cs, %bx\n\t"
                 "subw %bx, %ax\n\t"
                 "jb 2f\n\t"
                 "cmpw $0x1000, %ax\n\t"
                 "jae 3f\n\t"
                 "shlw $4, %ax\n\t"
                 "cmpw $stack_limit, %ax\n\t"
                 "jb 2f\n\t"
                 "movw %ax, %sp\n"
                 "3:\n\t"
                 "cmpw $stack_limit, %sp\n\t"
                 "jb 2f\n\t"
                 ".code16gcc\n\t"
                 "movzwl %sp, %esp\n\t"
                 "jmp run_program\n\t"
                 ".code16\n"
                 "1:\n\t"
                 "movw $needs_a_386, %dx\n"
                 "2:\n\t"
                 "movb $0x09, %ah\n\t"
                 "int $0x21\n\t"
                 "movw $0x4C01, %ax\n\t"
                 "int $0x21\n\t"
                 ".pushsection .rodata\n"
                 "needs_a_386:\n\t"
                 ".ascii \"Error: TARVOLD needs a 386 or later!\\r\\n$\"\n"
                 "not_enough_memory:\n\t"
                 ".ascii \"Error: Not enough memory for TARVOLD!\\r\\n$\"\n"
                 ".popsection\n\t"
                 ".code16gcc");
}
