#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/text_reader.hpp"
#include "scratch_file.hpp"

namespace tarvold::platform {
namespace {

constexpr std::size_t LIMIT = 255;

// Reads every line of `bytes` as the template reader does, NULs kept.
std::vector<std::string>
read_all(const std::string& bytes, bool* read_failed = nullptr)
{
    static TextReader reader;
    close_text_input(reader);
    open_text_input_file(reader, ScratchFile(bytes).file());
    std::vector<std::string> lines;
    char line[LIMIT + 1];
    for (std::size_t n; (n = read_text_line(reader, line, LIMIT)) != 0;) {
        EXPECT_EQ(line[n], '\0');
        lines.emplace_back(line, n);
    }
    if (read_failed != nullptr) {
        *read_failed = reader.read_failed;
    }
    close_text_input(reader);
    return lines;
}

std::string
join(const std::vector<std::string>& lines)
{
    std::string all;
    for (const std::string& line : lines) {
        all += line;
    }
    return all;
}

struct TextModeCase {
    const char* what;
    std::string bytes;
    std::vector<std::string> lines;
};

TEST(TextReading, FollowsTheDosTextModeRules)
{
    using namespace std::string_literals;
    const std::string x254(254, 'x');
    const std::string x255(255, 'x');
    const TextModeCase cases[] = {
        {"empty file", "", {}},
        {"CR LF and LF read alike", "a\r\nb\n", {"a\n", "b\n"}},
        {"a lone CR stays in the line", "a\rb\r\n", {"a\rb\n"}},
        {"CR CR LF keeps the first CR", "a\r\r\n", {"a\r\n"}},
        {"a CR at the end of the file stays", "a\r", {"a\r"}},
        {"Ctrl-Z ends the text mid-line",
         "ab\x1a"
         "cd\n",
         {"ab"}},
        {"Ctrl-Z at the start: no line at all",
         "\x1a"
         "abc\n",
         {}},
        {"Ctrl-Z after a CR keeps the CR", "a\r\x1a\n", {"a\r"}},
        {"a NUL is stored with the rest", "a\0b\n"s, {"a\0b\n"s}},
        {"a last line without a line end", "a\nlast", {"a\n", "last"}},
        {"254 characters and LF: one line", x254 + "\n", {x254 + "\n"}},
        {"254 characters and CR LF: one line, counted after translation",
         x254 + "\r\n",
         {x254 + "\n"}},
        {"255 characters and LF: the LF alone comes second", x255 + "\n", {x255, "\n"}},
        {"600 characters: 255, 255, then 90 with the LF",
         std::string(600, 'y') + "\n",
         {std::string(255, 'y'), std::string(255, 'y'), std::string(90, 'y') + "\n"}},
        {"a long last line without a line end",
         std::string(300, 'z'),
         {std::string(255, 'z'), std::string(45, 'z')}},
        // The first line fills the block; those after it are taken from
        // the block, a line or a piece at once.
        {"after a line, 254 characters and CR LF", "a\n" + x254 + "\r\n", {"a\n", x254 + "\n"}},
        {"after a line, 255 characters and CR LF: the line end alone comes second",
         "a\n" + x255 + "\r\n",
         {"a\n", x255, "\n"}},
        {"after a line, a lone CR as the 255th character stays in the first piece",
         "a\n" + x254 + "\ryy\n",
         {"a\n", x254 + "\r", "yy\n"}},
        {"after a line, Ctrl-Z right after 255 characters",
         "a\n" + x255 + "\x1a" + "tail\n",
         {"a\n", x255}},
    };
    for (const TextModeCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(read_all(c.bytes), c.lines);
    }
}

TEST(TextReading, CrLfSplitAcrossTheBlockEdgeIsOneLineEnd)
{
    // The CR is the last byte of the first block; the x's fill whole pieces
    // of 255 and a last piece, which the line end ends.
    const std::string filler(READ_BLOCK_SIZE - 1, 'x');
    const std::vector<std::string> lines = read_all(filler + "\r\ny\r\n");
    ASSERT_EQ(lines.size(), (READ_BLOCK_SIZE - 1) / LIMIT + 2);
    EXPECT_EQ(lines[lines.size() - 2], std::string((READ_BLOCK_SIZE - 1) % LIMIT, 'x') + "\n");
    EXPECT_EQ(lines.back(), "y\n");
    EXPECT_EQ(join(lines), filler + "\ny\n");
}

// A read that ends in a CR (a pipe or a socket gives what was written, one
// write at a time) is no line end of its own: the LF that the next read
// brings joins it.
TEST(TextReading, CrLfSplitAcrossTwoReadsIsOneLineEnd)
{
    int ends[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET, 0, ends), 0);
    for (const char* part : {"a\r", "\nb\r", "\n", "c\r", "d\n"}) {
        ASSERT_EQ(write(ends[1], part, std::strlen(part)), static_cast<ssize_t>(std::strlen(part)));
    }
    close(ends[1]);
    static TextReader reader;
    close_text_input(reader);
    open_text_input_file(reader, ends[0]);
    std::vector<std::string> lines;
    char line[LIMIT + 1];
    for (std::size_t n; (n = read_text_line(reader, line, LIMIT)) != 0;) {
        lines.emplace_back(line, n);
    }
    close_text_input(reader);
    EXPECT_EQ(lines, (std::vector<std::string>{"a\n", "b\n", "c\rd\n"}));
}

TEST(TextReading, LoneCrAtTheBlockEdgeStays)
{
    const std::string filler(READ_BLOCK_SIZE - 1, 'x');
    EXPECT_EQ(join(read_all(filler + "\rz\n")), filler + "\rz\n");
}

TEST(TextReading, CountsTheBytesThatACtrlZLeavesUnread)
{
    // The bytes after the Ctrl-Z, in the read block and beyond it, counted
    // up to the limit and a number past it beyond that.
    const struct {
        std::string bytes;
        unsigned long long limit;
        unsigned long long unread;
    } cases[] = {
        {"a\r\nb", 100, 0},
        {"a\r\n\x1a", 100, 0},
        {"a\r\n\x1a"
         "12345",
         100,
         5},
        {"\x1a" + std::string(READ_BLOCK_SIZE + 10, 'x'),
         READ_BLOCK_SIZE * 4,
         READ_BLOCK_SIZE + 10},
        {"\x1a" + std::string(READ_BLOCK_SIZE * 3, 'x'), 10, READ_BLOCK_SIZE * 3},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.bytes.substr(0, 8));
        TextReader reader;
        open_text_input_file(reader, ScratchFile(test.bytes).file());
        char line[LIMIT + 1];
        while (read_text_line(reader, line, LIMIT) != 0) {
        }
        const unsigned long long unread = count_unread_bytes(reader, test.limit);
        if (test.unread > test.limit) {
            // Past the limit, and read no further than one more block.
            EXPECT_GT(unread, test.limit);
            EXPECT_LE(unread, test.limit + READ_BLOCK_SIZE);
        } else {
            EXPECT_EQ(unread, test.unread);
        }
        close_text_input(reader);
    }
}

TEST(TextReading, LeavesTheLineAsItWasAtTheEnd)
{
    TextReader reader;
    open_text_input_file(reader, ScratchFile().file());
    char line[LIMIT + 1] = "kept";
    EXPECT_EQ(read_text_line(reader, line, LIMIT), 0U);
    EXPECT_STREQ(line, "kept");
    EXPECT_FALSE(reader.read_failed);
    close_text_input(reader);
}

#if !defined(_WIN32)
TEST(TextReading, ReadErrorIsToldApartFromTheEnd)
{
    // Reading a directory fails on POSIX with an error, not an end of file.
    TextReader reader;
    open_text_input_file(reader, open("/", O_RDONLY));
    ASSERT_NE(reader.file, NO_FILE);
    char line[LIMIT + 1];
    EXPECT_EQ(read_text_line(reader, line, LIMIT), 0U);
    EXPECT_TRUE(reader.read_failed);
    close_text_input(reader);
}
#endif

TEST(TextReading, DirectoryCannotBeOpened)
{
    TextReader reader;
    EXPECT_FALSE(open_text_input(reader, "."));
    EXPECT_EQ(reader.file, NO_FILE);
}

}  // namespace
}  // namespace tarvold::platform
