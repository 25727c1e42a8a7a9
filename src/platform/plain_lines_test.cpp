#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/plain_lines.hpp"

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

const char MARKER[] = "%%APP";
// A replacement with an LF in it, which must go out as CR LF.
const char REPLACEMENT[] = "my\nApp";

// The line with every marker replaced, left to right, never overlapping.
std::string
substituted(std::string line)
{
    for (std::size_t at = line.find(MARKER); at != std::string::npos;
         at = line.find(MARKER, at + sizeof REPLACEMENT - 1)) {
        line.replace(at, sizeof MARKER - 1, REPLACEMENT);
    }
    return line;
}

// Reads `bytes` line by line, as the run does, and writes every line out
// with its markers replaced; with a `look`, the lines that need no closer
// look go through take_plain_lines with it.
Reading
read_through(const std::string& bytes, const PlainLook* look)
{
    const PlainLineRules rules{
        LIMIT, '$', MARKER, sizeof MARKER - 1, REPLACEMENT, sizeof REPLACEMENT - 1};
    static TextReader reader;
    static TextWriter writer;
    close_text_input(reader);
    reader.stream = std::tmpfile();
    std::fwrite(bytes.data(), 1, bytes.size(), reader.stream);
    std::rewind(reader.stream);
    writer = TextWriter{};
    writer.stream = std::tmpfile();
    Reading reading;
    char line[LIMIT + 1];
    for (;;) {
        if (look != nullptr) {
            reading.lines += take_plain_lines_with(*look, reader, &writer, rules);
        }
        const std::size_t length = read_text_line(reader, line, LIMIT);
        if (length == 0) {
            break;
        }
        // As the run does: the text of a line ends at its first NUL.
        const std::string text = substituted(std::string(line, std::strlen(line)));
        write_text(writer, text.data(), text.size());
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
// Ctrl-Z, stop bytes, markers whole, cut and overlapping, lines about the
// limit, CRs at the edge of a 16-byte chunk and of the read block.
TEST(PlainLines, SameResultAsReadingLineByLine)
{
    const std::string pieces[] = {"%%APP",
                                  "%%%APP",
                                  "%%AP",
                                  "a",
                                  "bc",
                                  "\r\n",
                                  "\n",
                                  "\r",
                                  std::string(1, '\0'),
                                  "$",
                                  "%",
                                  "\x1a",
                                  " ",
                                  "\t",
                                  std::string(15, 'x'),
                                  std::string(240, 'y'),
                                  std::string(254, 'z'),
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
                // Every other round ends them all in CR LF, as most templates
                // do, so that the fast lane takes long runs of them, up to
                // the read block's edge.
                const bool dos = round % 2 == 1 || pick % 2 == 0;
                bytes += std::string(next() % 90, 'q') + (dos ? "\r\n" : "\n");
            } else {
                bytes += pieces[pick % (sizeof pieces / sizeof pieces[0])];
            }
        }
        SCOPED_TRACE("round " + std::to_string(round));
        const Reading slow = read_through(bytes, nullptr);
        for (const PlainLook look : {PlainLook::BYTES, PlainLook::SIXTEEN, PlainLook::THIRTY_TWO}) {
            if (!plain_look_available(look)) {
                continue;
            }
            SCOPED_TRACE("look " + std::to_string(static_cast<int>(look)));
            const Reading fast = read_through(bytes, &look);
            EXPECT_EQ(fast.lines, slow.lines);
            EXPECT_EQ(fast.written, slow.written);
        }
    }
}

}  // namespace
}  // namespace tarvold::platform
