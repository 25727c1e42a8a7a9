#include "platform/text_writer.hpp"

#include <cstring>

#include "platform/disk.hpp"
#include "platform/host.hpp"
#include "platform/native_name.hpp"

namespace tarvold::platform {
namespace {

// Texts up to this length are translated byte by byte, without a call.
constexpr std::size_t SHORT_TEXT = 32;

// The writing of text: each LF is stored as CR LF, every other byte as it
// is. Hands each run of bytes without an LF to `run`, and calls
// `line_end` for each LF.
template <typename Run, typename LineEnd>
void
store_line_ends(const char* text, std::size_t length, Run&& run, LineEnd&& line_end)
{
    for (const char* const end = text + length; text < end;) {
        const void* found = std::memchr(text, '\n', static_cast<std::size_t>(end - text));
        const char* stop = found != nullptr ? static_cast<const char*>(found) : end;
        run(text, static_cast<std::size_t>(stop - text));
        if (stop == end) {
            break;
        }
        line_end();
        text = stop + 1;
    }
}

void
append(TextWriter& writer, const char* bytes, std::size_t length)
{
    while (length > 0) {
        if (writer.used >= WRITE_BLOCK_SIZE) {
            hand_over_text(writer);
        }
        // Up to a whole block, which then goes alone.
        const std::size_t room = WRITE_BLOCK_SIZE - writer.used;
        const std::size_t part = length < room ? length : room;
        std::memcpy(writer.block + writer.used, bytes, part);
        writer.used += part;
        bytes += part;
        length -= part;
    }
}

// Writes `length` bytes to the writer's file, shown first to what sees them.
bool
write_to_file(const TextWriter& writer, const char* bytes, std::size_t length)
{
    if constexpr (!ON_DOS) {
        if (writer.see != nullptr) {
            writer.see(writer.see_context, bytes, length);
        }
    }
    return writer.door->write(writer.file, bytes, length);
}

// Hands the writer's gathered bytes on: to a Windows console as UTF-16,
// so that every name shows as typed; elsewhere as they are.
bool
write_block(const TextWriter& writer)
{
    if constexpr (ON_WINDOWS) {
        if (writer.wide_console) {
            return host_write_console_wide(writer.block, writer.used);
        }
    }
    return write_to_file(writer, writer.block, writer.used);
}

// Writes every gathered byte to the file, a whole block first where the
// block holds more.
void
hand_over_all(TextWriter& writer)
{
    hand_over_text(writer);
    hand_over_text(writer);
}

}  // namespace

void
write_stored_text_through(TextWriter& writer, const char* bytes, std::size_t length)
{
    if (length < WRITE_BLOCK_SIZE / 4 || writer.wide_console) {
        append(writer, bytes, length);
        return;
    }
    // A long run goes to the file at once, without a copy into the block.
    hand_over_all(writer);
    if (!write_to_file(writer, bytes, length)) {
        writer.write_failed = true;
    }
}

void
hand_over_text(TextWriter& writer)
{
    if (writer.used == 0) {
        return;
    }
    if (WRITE_SPILL != 0 && writer.used > WRITE_BLOCK_SIZE && !writer.wide_console) {
        if (!write_to_file(writer, writer.block, WRITE_BLOCK_SIZE)) {
            writer.write_failed = true;
        }
        writer.used -= WRITE_BLOCK_SIZE;
        std::memmove(writer.block, writer.block + WRITE_BLOCK_SIZE, writer.used);
        return;
    }
    if (!write_block(writer)) {
        writer.write_failed = true;
    }
    writer.used = 0;
}

bool
open_text_output_unemptied(TextWriter& writer, const char* name, OutputOpening& opening)
{
    opening = OutputOpening{};
    writer.file = NO_FILE;
    writer.write_failed = false;
    writer.used = 0;
    writer.see = nullptr;
    writer.see_context = nullptr;
    Disk& door = disk();
    writer.door = &door;
    writer.file = with_native_name(
        name, NO_FILE, [&](const char* native) { return door.open_output(native, opening); });
    return writer.file != NO_FILE;
}

bool
empty_text_output(TextWriter& writer)
{
    if (writer.door->empty(writer.file)) {
        return true;
    }
    writer.door->close(writer.file);
    writer.file = NO_FILE;
    return false;
}

TextWriter&
console()
{
    static TextWriter standard_output;
    if (standard_output.file == NO_FILE) {
        host_prepare_console();
        standard_output.file = host_standard_output();
        standard_output.door = &host_disk();
        // On a Windows console each message goes out as UTF-16, so that
        // every name shows as typed; to a file or a pipe, as bytes.
        if constexpr (ON_WINDOWS) {
            standard_output.wide_console = host_console_is_wide();
        }
        standard_output.terminal = standard_output.wide_console || host_console_is_terminal();
    }
    return standard_output;
}

void
write_text(TextWriter& writer, const char* text, std::size_t length)
{
    static const char CR_LF[2] = {'\r', '\n'};
    const char* const end = text + length;
    static_assert(2 * SHORT_TEXT <= WRITE_SPILL || WRITE_SPILL == 0, "a short text fits the room");
    if (length <= SHORT_TEXT && !block_full(writer.used, 2 * length)) {
        // A short text (a base path in place of a marker) is translated
        // byte by byte straight into the block, which has room for it even
        // if every byte were an LF.
        char* out = writer.block + writer.used;
        for (; text < end; ++text) {
            if (*text == '\n') {
                *out++ = '\r';
            }
            *out++ = *text;
        }
        writer.used = static_cast<std::size_t>(out - writer.block);
        return;
    }
    store_line_ends(
        text,
        length,
        [&writer](const char* run, std::size_t run_length) {
            write_stored_text(writer, run, run_length);
        },
        [&writer] { append(writer, CR_LF, 2); });
}

#if !defined(TARVOLD_DOS)
void
append_stored_text(std::string& stored, const char* text, std::size_t length)
{
    store_line_ends(
        text,
        length,
        [&stored](const char* run, std::size_t run_length) { stored.append(run, run_length); },
        [&stored] { stored += "\r\n"; });
}
#endif

bool
flush_text_output(TextWriter& writer)
{
    hand_over_all(writer);
    return !writer.write_failed;
}

bool
close_text_output(TextWriter& writer)
{
    if (writer.file == NO_FILE) {
        return true;
    }
    // What is gathered goes first; a failed close (a file system that
    // writes at the close) fails the file too.
    flush_text_output(writer);
    if (!writer.door->close(writer.file)) {
        writer.write_failed = true;
    }
    writer.file = NO_FILE;
    return !writer.write_failed;
}

bool
is_open(const TextWriter& writer)
{
    return writer.file != NO_FILE;
}

}  // namespace tarvold::platform
