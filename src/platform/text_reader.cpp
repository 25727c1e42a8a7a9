#include "platform/text_reader.hpp"

#include <cstring>

#include "platform/byte_scan.hpp"
#include "platform/disk.hpp"
#include "platform/native_name.hpp"

namespace tarvold::platform {
namespace {

long
read_bytes(TextReader& reader, unsigned char* bytes, std::size_t size)
{
    const long got = reader.door->read(reader.file, bytes, size);
    if constexpr (!ON_DOS) {
        if (got > 0 && reader.see != nullptr) {
            reader.see(reader.see_context,
                       reinterpret_cast<const char*>(bytes),
                       static_cast<std::size_t>(got));
        }
    }
    reader.read_to_end = reader.read_to_end || got == 0;
    return got;
}

// Moves the bytes not yet taken to the front of the block and reads more
// behind them. Gives false when nothing more could be read.
bool
refill(TextReader& reader)
{
    if (reader.at_end || reader.read_failed) {
        return false;
    }
    const std::size_t kept = reader.end - reader.next;
    reader.start_gone = reader.start_gone || reader.next != 0;
    for (std::size_t i = 0; i < kept; ++i) {
        reader.block[i] = reader.block[reader.next + i];
    }
    reader.next = 0;
    reader.end = kept;
    // A pipe or a terminal may give less than asked: the block is filled,
    // as a buffered stream's read would fill it, up to the end of the file.
    std::size_t got = 0;
    while (kept + got < READ_BLOCK_SIZE) {
        const long part =
            read_bytes(reader, reader.block + kept + got, READ_BLOCK_SIZE - kept - got);
        if (part < 0) {
            reader.read_failed = got == 0;
            break;
        }
        if (part == 0) {
            reader.at_end = got == 0;
            break;
        }
        got += static_cast<std::size_t>(part);
    }
    reader.end += got;
    return got != 0;
}

// Takes the common line at once: one that ends in LF or CR LF within the
// block, whose text after the translation fits `limit`, and which holds no
// lone CR and no Ctrl-Z; or the first `limit` characters of a longer line
// when none of them is a CR or a Ctrl-Z (a piece, as the byte by byte way
// takes it). Gives 0, taking nothing, for any other line.
std::size_t
take_common_line(TextReader& reader, char* line, std::size_t limit)
{
    const unsigned char* start = reader.block + reader.next;
    const std::size_t available = reader.end - reader.next;
    // A line of `limit` characters has its CR at most `limit` bytes on.
    static const auto TEXT_MODE_BYTES = make_byte_set({'\n', '\r', static_cast<char>(CTRL_Z)});
    const std::size_t body = find_any_of(reinterpret_cast<const char*>(start),
                                         available < limit ? available : limit,
                                         TEXT_MODE_BYTES);
    if (body == limit && limit != 0) {
        std::memcpy(line, start, limit);
        line[limit] = '\0';
        reader.next += limit;
        return limit;
    }
    std::size_t taken = body + 1;
    if (body == available || body + 1 > limit) {
        return 0;
    }
    if (start[body] == '\r') {
        if (body + 1 == available || start[body + 1] != '\n') {
            return 0;
        }
        ++taken;
    } else if (start[body] != '\n') {
        return 0;
    }
    std::memcpy(line, start, body);
    line[body] = '\n';
    line[body + 1] = '\0';
    reader.next += taken;
    return body + 1;
}

}  // namespace

bool
open_text_input(TextReader& reader, const char* name)
{
    return open_text_input(reader, name, disk());
}

bool
open_text_input(TextReader& reader, const char* name, Disk& door)
{
    close_text_input(reader);
    reader.door = &door;
    reader.file = with_native_name(
        name, NO_FILE, [&door](const char* native) { return door.open_for_reading(native); });
    return reader.file != NO_FILE;
}

bool
open_regular_text_input(TextReader& reader, const char* name, bool& not_regular)
{
    close_text_input(reader);
    not_regular = false;
    Disk& door = disk();
    reader.door = &door;
    reader.file = with_native_name(name, NO_FILE, [&](const char* native) {
        return door.open_regular_for_reading(native, not_regular);
    });
    return reader.file != NO_FILE;
}

bool
identify_text_input(const TextReader& reader, const char* name, FileIdentity& identity)
{
    return reader.file != NO_FILE && with_native_name(name, false, [&](const char* native) {
               return reader.door->identify(reader.file, native, identity);
           });
}

std::size_t
read_text_line(TextReader& reader, char* line, std::size_t limit)
{
    if (const std::size_t taken = take_common_line(reader, line, limit)) {
        return taken;
    }
    // A line that the block's end may cut: the block is filled behind it
    // first, and the line taken at once after all where it can be.
    if (reader.end - reader.next < limit + 2 && refill(reader)) {
        if (const std::size_t taken = take_common_line(reader, line, limit)) {
            return taken;
        }
    }
    // Every other line, byte by byte.
    std::size_t count = 0;
    while (count < limit) {
        if (reader.next == reader.end && !refill(reader)) {
            break;
        }
        const unsigned char c = reader.block[reader.next];
        if (c == CTRL_Z) {
            // Ctrl-Z ends the text wherever it stands; what follows is never read.
            reader.at_end = true;
            reader.ctrl_z_met = true;
            reader.unread = reader.end - reader.next - 1;
            reader.next = reader.end;
            break;
        }
        if (c == '\r') {
            // A CR is dropped only when an LF follows it, even across the
            // edge of a block; a lone CR is an ordinary character of the line.
            if (reader.next + 1 == reader.end) {
                refill(reader);
            }
            if (reader.next + 1 < reader.end && reader.block[reader.next + 1] == '\n') {
                ++reader.next;
                continue;
            }
        }
        ++reader.next;
        line[count++] = static_cast<char>(c);
        if (c == '\n') {
            break;
        }
    }
    if (count != 0) {
        line[count] = '\0';
    }
    return count;
}

const char*
untaken_bytes(const TextReader& reader, std::size_t& length)
{
    length = reader.end - reader.next;
    return reinterpret_cast<const char*>(reader.block + reader.next);
}

void
take_bytes(TextReader& reader, std::size_t count)
{
    const std::size_t untaken = reader.end - reader.next;
    reader.next += count < untaken ? count : untaken;
}

unsigned long long
count_unread_bytes(TextReader& reader, unsigned long long limit)
{
    if (!reader.ctrl_z_met || reader.file == NO_FILE) {
        return 0;
    }
    unsigned long long count = reader.unread;
    reader.start_gone = true;
    // A device or a FIFO may never end: the count stops past the limit.
    for (long got;
         count <= limit && (got = read_bytes(reader, reader.block, READ_BLOCK_SIZE)) > 0;) {
        count += static_cast<unsigned long long>(got);
    }
    reader.next = 0;
    reader.end = 0;
    return count;
}

bool
see_from_start(TextReader& reader, TakeBlock see, void* context)
{
    if (reader.start_gone) {
        return false;
    }
    if (reader.end > 0) {
        see(context, reinterpret_cast<const char*>(reader.block), reader.end);
    }
    reader.see = see;
    reader.see_context = context;
    return true;
}

void
close_text_input(TextReader& reader)
{
    if (reader.file != NO_FILE) {
        reader.door->close(reader.file);
    }
    reader.file = NO_FILE;
    reader.door = nullptr;
    reader.next = 0;
    reader.end = 0;
    reader.at_end = false;
    reader.read_failed = false;
    reader.ctrl_z_met = false;
    reader.unread = 0;
    reader.read_to_end = false;
    reader.start_gone = false;
    reader.see = nullptr;
    reader.see_context = nullptr;
}

}  // namespace tarvold::platform
