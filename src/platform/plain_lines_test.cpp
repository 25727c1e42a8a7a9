#include "platform/plain_lines.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace tarvold::platform {
namespace {

constexpr std::size_t LIMIT = 255;

struct Reading {
    std::string written;
    std::size_t lines = 0;
};

std::string
contents(std::FILE* file)
{
    std::string bytes;
    std::rewind(file);
    char block[4096];
    for (std::size_t got; (got = std::fread(block, 1, sizeof block, file)) != 0;) {
        bytes.append(block, got);
    }
    return bytes;
}

// Reads `bytes` line by line, as the run does, and writes every line out;
// with `fast`, the lines that need no look go through take_plain_lines.
Reading
read_through(const std::string& bytes, bool fast)
{
    static TextReader reader;
    static TextWriter writer;
    close_text_input(reader);
    reader.stream = std::tmpfile();
    std::fwrite(bytes.data(), 1, bytes.size(), reader.stream);
    std::rewind(reader.stream);
    writer = TextWriter{};
    writer.stream = std::tmpfile();
    Reading reading;
    char line[LIMIT + 1 + SCAN_PADDING];
    for (;;) {
        if (fast) {
            reading.lines += take_plain_lines(reader, &writer, LIMIT, '$', '%');
        }
        const std::size_t length = read_text_line(reader, line, LIMIT);
        if (length == 0) {
            break;
        }
        write_text(writer, line, length);
        ++reading.lines;
    }
    flush_text_output(writer);
    reading.written = contents(writer.stream);
    std::fclose(writer.stream);
    close_text_input(reader);
    return reading;
}

// The fast lane must give the very bytes and line count of the line-by-line
// reading, whatever the input: line ends of both kinds, lone CRs, NULs,
// Ctrl-Z, stop bytes, lines about the limit, CRs at the edge of a 16-byte
// chunk and of the read block.
TEST(PlainLines, SameResultAsReadingLineByLine)
{
    const std::string pieces[] = {"a",  "bc", "\r\n", "\n", "\r",   std::string(1, '\0'),
                                  "$",  "%",  "\x1a", " ",  "\t", std::string(15, 'x'),
                                  std::string(240, 'y'), std::string(254, 'z'),
                                  std::string(255, 'w')};
    std::uint32_t state = 12345;
    auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    };
    for (int round = 0; round < 300; ++round) {
        std::string bytes;
        const std::size_t target = round % 10 == 0 ? READ_BLOCK_SIZE + 700 : next() % 3000;
        while (bytes.size() < target) {
            // Mostly ordinary lines, so that the fast lane has runs to take.
            const std::uint32_t pick = next() % 40;
            if (pick < 25) {
                bytes += std::string(next() % 90, 'q') + (pick % 2 == 0 ? "\r\n" : "\n");
            } else {
                bytes += pieces[pick % (sizeof pieces / sizeof pieces[0])];
            }
        }
        SCOPED_TRACE("round " + std::to_string(round));
        const Reading slow = read_through(bytes, false);
        const Reading fast = read_through(bytes, true);
        EXPECT_EQ(fast.lines, slow.lines);
        EXPECT_EQ(fast.written, slow.written);
    }
}

}  // namespace
}  // namespace tarvold::platform
