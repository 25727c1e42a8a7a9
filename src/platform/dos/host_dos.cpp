// The host layer on DOS, through int 21h alone. Names go to DOS as typed:
// DOS takes drives, backslashes and slashes, matches without regard to case
// and shortens long names to 8.3 itself.
#include <cstdio>
#include <cstring>

#include "platform/dos/dos_calls.hpp"
#include "platform/host.hpp"

namespace tarvold::platform {
namespace {

using dos::call_dos;
using dos::offset_of;
using dos::Registers;

// Error codes of DOS that the layer tells apart.
constexpr std::uint16_t FILE_NOT_FOUND = 2;

// The attribute bits of a directory entry.
constexpr std::uint16_t READ_ONLY = 0x01;
constexpr std::uint16_t DIRECTORY = 0x10;

// The device information bits of a handle: a device, and the console's
// standard output.
constexpr std::uint16_t IS_DEVICE = 0x80;
constexpr std::uint16_t IS_CONSOLE_OUTPUT = 0x02;

constexpr HostFile STANDARD_OUTPUT = 1;

// A handle (or NO_FILE) from an open or create call that takes `native` in
// dx; `code` is set to the error code when it fails.
HostFile
open_call(std::uint16_t function, std::uint16_t cx, const char* native, std::uint16_t& code)
{
    Registers in;
    in.ax = function;
    in.cx = cx;
    in.dx = offset_of(native);
    const Registers out = call_dos(in);
    code = out.carry ? out.ax : 0;
    return out.carry ? NO_FILE : static_cast<HostFile>(out.ax);
}

HostFile
open_call(std::uint16_t function, std::uint16_t cx, const char* native)
{
    std::uint16_t code = 0;
    return open_call(function, cx, native, code);
}

// The attributes of whatever has the name `native`, or false.
bool
attributes_of(const char* native, std::uint16_t& attributes)
{
    Registers in;
    in.ax = 0x4300;
    in.dx = offset_of(native);
    const Registers out = call_dos(in);
    attributes = out.cx;
    return !out.carry;
}

std::uint16_t
device_information(HostFile file)
{
    Registers in;
    in.ax = 0x4400;
    in.bx = static_cast<std::uint16_t>(file);
    const Registers out = call_dos(in);
    return out.carry ? 0 : out.dx;
}

// Stores the full name that DOS gives `native` (drive, folders and the 8.3
// name, in capitals) in `full`: the name DOS itself opens. Gives false
// when DOS takes no such name.
bool
true_name(const char* native, char (&full)[128])
{
    std::uint16_t ax = 0x6000;
    bool carry = false;
    asm volatile("int $0x21\n\tsetc %b[carry]"
                 : "+a"(ax), [carry] "=qm"(carry)
                 : "S"(offset_of(native)), "D"(offset_of(full))
                 : "cc", "memory");
    return !carry;
}

bool
create_new(const char* native)
{
    const HostFile file = open_call(0x5B00, 0, native);
    return file != NO_FILE && host_close(file);
}

}  // namespace

// DOS opens the three standard handles for every program.
void
host_fill_closed_standard_streams()
{
}

// The console keeps the mode DOS gave it: a device's mode outlives the
// program, and the messages hold no byte that its cooked mode changes on
// the screen (it expands tabs as the screen would, and reads Ctrl-C).
void
host_prepare_console()
{
}

bool
host_console_is_terminal()
{
    const std::uint16_t information = device_information(STANDARD_OUTPUT);
    return (information & IS_DEVICE) != 0 && (information & IS_CONSOLE_OUTPUT) != 0;
}

// DOS reads and writes at most 65535 bytes a call, fewer than a block.
long
host_read(HostFile file, void* bytes, std::size_t size)
{
    Registers in;
    in.ax = 0x3F00;
    in.bx = static_cast<std::uint16_t>(file);
    in.cx = static_cast<std::uint16_t>(size < 0xFFFFU ? size : 0xFFFFU);
    in.dx = offset_of(bytes);
    const Registers out = call_dos(in);
    return out.carry ? -1 : static_cast<long>(out.ax);
}

// A write that takes fewer bytes than it was given found the disk full: it
// failed.
long
host_write_some(HostFile file, const void* bytes, std::size_t length)
{
    Registers in;
    in.ax = 0x4000;
    in.bx = static_cast<std::uint16_t>(file);
    in.cx = static_cast<std::uint16_t>(length < 0x8000U ? length : 0x8000U);
    in.dx = offset_of(bytes);
    const Registers out = call_dos(in);
    return out.carry || out.ax != in.cx ? -1 : static_cast<long>(out.ax);
}

bool
host_close(HostFile file)
{
    Registers in;
    in.ax = 0x3E00;
    in.bx = static_cast<std::uint16_t>(file);
    return !call_dos(in).carry;
}

// There are no streams on DOS.
bool
host_command_line_whole()
{
    return !dos::command_tail_cut();
}

HostFile
host_standard_output()
{
    return STANDARD_OUTPUT;
}

// DOS opens no directory as a file.
HostFile
host_open_for_reading(const char* native)
{
    return open_call(0x3D00, 0, native);
}

OpenOutcome
host_open_existing(const char* native)
{
    std::uint16_t code = 0;
    const HostFile file = open_call(0x3D01, 0, native, code);
    if (file == NO_FILE) {
        return code == FILE_NOT_FOUND ? OpenOutcome::MISSING : OpenOutcome::FAILED;
    }
    host_close(file);
    return OpenOutcome::OPENED;
}

// DOS runs one program at a time: no other can put a file in the place of
// the one made here before it is deleted.
bool
host_probe_new_file(const char* native)
{
    if (!create_new(native)) {
        return false;
    }
    Registers in;
    in.ax = 0x4100;
    in.dx = offset_of(native);
    call_dos(in);
    return true;
}

HostFile
host_open_regular_for_reading(const char* native, bool& not_regular)
{
    not_regular = false;
    const HostFile file = open_call(0x3D00, 0, native);
    if (file != NO_FILE && (device_information(file) & IS_DEVICE) != 0) {
        not_regular = true;
        host_close(file);
        return NO_FILE;
    }
    return file;
}

// An existing file is opened for writing as it is, a missing one made; DOS
// runs one program at a time, so nothing comes between the two.
HostFile
host_open_output(const char* native, bool exclusive, OutputOpening& opening)
{
    opening.outcome = WriteOutcome::FAIL;
    std::uint16_t code = 0;
    HostFile file = NO_FILE;
    if (exclusive) {
        file = open_call(0x5B00, 0, native, code);
        if (file == NO_FILE && host_exists(native)) {
            opening.outcome = WriteOutcome::EXISTS;
        }
    } else {
        file = open_call(0x3D01, 0, native, code);
        if (file == NO_FILE && code == FILE_NOT_FOUND) {
            file = open_call(0x3C00, 0, native, code);
        }
    }
    if (file == NO_FILE) {
        return NO_FILE;
    }
    // CON, NUL, PRN and the other devices open by any name that holds them.
    if ((device_information(file) & IS_DEVICE) != 0) {
        host_close(file);
        opening.outcome = WriteOutcome::NOT_A_FILE;
        return NO_FILE;
    }
    if (!host_identify(file, native, opening.identity)) {
        host_close(file);
        return NO_FILE;
    }
    opening.outcome = exclusive ? WriteOutcome::CREATE : WriteOutcome::EMPTY;
    return file;
}

// A write of no bytes cuts the file where it stands: at its start, just
// after the open.
bool
host_empty(HostFile file)
{
    Registers in;
    in.ax = 0x4000;
    in.bx = static_cast<std::uint16_t>(file);
    in.cx = 0;
    return !call_dos(in).carry;
}

bool
host_identify(HostFile, const char* native, FileIdentity& identity)
{
    char full[128];
    if (!true_name(native, full)) {
        return false;
    }
    // DOS opens APP. as APP (and an extension's padding blanks are no part
    // of it), but gives back either name as typed: each part of the name
    // loses its trailing dots and blanks, so that both are one file. The
    // true name holds no part that is only dots.
    std::size_t kept = 0;
    for (std::size_t at = 0;; ++at) {
        const char c = full[at];
        if (c == '\\' || c == '\0') {
            while (kept > 0 && (full[kept - 1] == '.' || full[kept - 1] == ' ')) {
                --kept;
            }
        }
        full[kept++] = c;
        if (c == '\0') {
            break;
        }
    }
    --kept;
    identity = FileIdentity{};
    identity.index = name_hash(full, kept, false);
    return true;
}

bool
host_create_directory(const char* native)
{
    Registers in;
    in.ax = 0x3900;
    in.dx = offset_of(native);
    return !call_dos(in).carry;
}

// The DOS build looks for no skeleton beside the program.
bool
host_program_path(char*, std::size_t)
{
    return false;
}

bool
host_exists(const char* native)
{
    std::uint16_t attributes = 0;
    return attributes_of(native, attributes);
}

// The predictions of a dry run, which the DOS build leaves out, read from
// the attributes: a directory or a read-only file opens for no writing.
OpenOutcome
host_predict_open_existing(const char* native)
{
    std::uint16_t attributes = 0;
    if (!attributes_of(native, attributes)) {
        return OpenOutcome::MISSING;
    }
    return (attributes & (DIRECTORY | READ_ONLY)) != 0 ? OpenOutcome::FAILED : OpenOutcome::OPENED;
}

bool
host_predict_create_new(const char* native)
{
    return !host_exists(native);
}

void
host_predict_output(const char* native, OutputOpening& opening)
{
    switch (host_predict_open_existing(native)) {
    case OpenOutcome::OPENED:
        opening.outcome = WriteOutcome::EMPTY;
        break;
    case OpenOutcome::MISSING:
        opening.outcome = WriteOutcome::CREATE;
        break;
    default:
        opening.outcome = WriteOutcome::FAIL;
        break;
    }
    host_identify(NO_FILE, native, opening.identity);
}

bool
host_new_folder_takes_files()
{
    return true;
}

bool
host_name_fits(const char*)
{
    return true;
}

void
host_each_file(const char*, void (*)(const char*, void*), void*)
{
}

bool
host_is_folder(const char* native)
{
    std::uint16_t attributes = 0;
    return attributes_of(native, attributes) && (attributes & DIRECTORY) != 0;
}

void
host_each_folder(const char*, void (*)(const char*, void*), void*)
{
}

}  // namespace tarvold::platform
