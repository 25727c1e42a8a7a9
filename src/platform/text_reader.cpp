#include "platform/text_reader.hpp"

#include <cstring>

#include "platform/byte_scan.hpp"
#include "platform/host.hpp"
#include "platform/native_name.hpp"

namespace tarvold::platform {
namespace {

// Moves the bytes not yet taken to the front of the block and reads more
// behind them. Gives false when nothing more could be read.
bool
refill(TextReader& reader)
{
    if (reader.at_end || reader.read_failed) {
        return false;
    }
    const std::size_t kept = reader.end - reader.next;
    for (std::size_t i = 0; i < kept; ++i) {
        reader.block[i] = reader.block[reader.next + i];
    }
    reader.next = 0;
    reader.end = kept;
    const std::size_t got =
        std::fread(reader.block + kept, 1, READ_BLOCK_SIZE - kept, reader.stream);
    reader.end += got;
    if (got == 0) {
        if (std::ferror(reader.stream) != 0) {
            reader.read_failed = true;
        } else {
            reader.at_end = true;
        }
        return false;
    }
    return true;
}

// Takes the common line at once: one that ends in LF or CR LF within the
// block, whose text after the translation fits `limit`, and which holds no
// lone CR and no Ctrl-Z. Gives 0, taking nothing, for any other line.
std::size_t
take_plain_line(TextReader& reader, char* line, std::size_t limit)
{
    const unsigned char* start = reader.block + reader.next;
    const std::size_t available = reader.end - reader.next;
    // A line of `limit` characters has its CR at most `limit` bytes on.
    static const auto TEXT_MODE_BYTES = make_byte_set({'\n', '\r', static_cast<char>(CTRL_Z)});
    const std::size_t body = find_any_of(reinterpret_cast<const char*>(start),
                                         available < limit ? available : limit,
                                         TEXT_MODE_BYTES);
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
    close_text_input(reader);
    char native[NAME_LIMIT + 1];
    if (!to_native_name(name, native)) {
        return false;
    }
    reader.stream = host_open_for_reading(native);
    if (reader.stream == nullptr) {
        return false;
    }
    // The reader keeps its own block: no second buffer in between.
    std::setvbuf(reader.stream, nullptr, _IONBF, 0);
    return true;
}

void
open_text_input_stream(TextReader& reader, std::FILE* stream)
{
    close_text_input(reader);
    reader.stream = stream;
    std::setvbuf(reader.stream, nullptr, _IONBF, 0);
}

std::size_t
read_text_line(TextReader& reader, char* line, std::size_t limit)
{
    if (const std::size_t taken = take_plain_line(reader, line, limit)) {
        return taken;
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
    if (!reader.ctrl_z_met || reader.stream == nullptr) {
        return 0;
    }
    unsigned long long count = reader.unread;
    // A device or a FIFO may never end: the count stops past the limit.
    for (std::size_t got;
         count <= limit &&
         (got = std::fread(reader.block, 1, READ_BLOCK_SIZE, reader.stream)) != 0;) {
        count += got;
    }
    reader.next = 0;
    reader.end = 0;
    return count;
}

void
close_text_input(TextReader& reader)
{
    if (reader.stream != nullptr) {
        std::fclose(reader.stream);
    }
    reader.stream = nullptr;
    reader.next = 0;
    reader.end = 0;
    reader.at_end = false;
    reader.read_failed = false;
    reader.ctrl_z_met = false;
    reader.unread = 0;
}

}  // namespace tarvold::platform
