#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "run_state/limits.hpp"
#include "scratch_file.hpp"
#include "template/line_output.hpp"
#include "template/plain_lines.hpp"

namespace tarvold {
namespace {

struct Reading {
    std::string written;
    std::uint64_t lines = 0;
    std::vector<std::string> looked_at;  // the lines read line by line after a scan
};

// The replacements a run may give: one with an LF in it, which must go
// out as CR LF, a short one as most base paths are, and one longer than
// the scan copies at once.
const std::string REPLACEMENTS[] = {"my\nApp", "myapp", "projects/" + std::string(70, 'p')};

// Reads `bytes` as the run reads a segment and writes every line out with
// its markers replaced: line by line through read_text_line,
// substitute_marker and write_output_line, the product's own simple path;
// with `scan`, the lines that need no closer look go through the fast path
// first, as the run's loop does.
Reading
read_through(const std::string& bytes, bool scan, const std::string& replacement = REPLACEMENTS[0])
{
    static platform::TextReader reader;
    static platform::TextWriter writer;
    platform::close_text_input(reader);
    platform::open_text_input_file(reader, ScratchFile(bytes).file());
    writer = platform::TextWriter{};
    const ScratchFile written;
    writer.file = written.file();
    writer.door = &platform::host_disk();
    Reading reading;
    char line[LINE_LIMIT + 1];
    std::vector<char> output(output_line_size(replacement.size()));
    for (;;) {
        if (scan) {
            reading.lines +=
                take_plain_lines(reader, &writer, replacement.c_str(), replacement.size());
        }
        const std::size_t read = platform::read_text_line(reader, line, LINE_LIMIT);
        if (read == 0) {
            break;
        }
        if (scan) {
            reading.looked_at.emplace_back(line, read);
        }
        const std::size_t length = substitute_marker(output.data(), line, replacement.c_str());
        write_output_line(output.data(), length, writer);
        ++reading.lines;
    }
    platform::close_text_output(writer);
    reading.written = written.contents();
    platform::close_text_input(reader);
    return reading;
}

std::uint32_t random_state = 12345;

std::uint32_t
next_random()
{
    random_state ^= random_state << 13;
    random_state ^= random_state >> 17;
    random_state ^= random_state << 5;
    return random_state;
}

// Random bytes made mostly of ordinary lines, so that the scan has runs to
// take, and of every piece that it must handle_stop: line ends of both kinds, lone
// CRs, NULs, Ctrl-Z, dollar signs, markers whole, cut and overlapping,
// lines about the limit and far past it.
std::string
random_template(std::size_t size, bool all_dos)
{
    const std::string pieces[] = {"%%APP",
                                  "%%%APP",
                                  "%%AP",
                                  "a",
                                  "\r\n",
                                  "\n",
                                  "\r",
                                  std::string(1, '\0'),
                                  "$",
                                  "$END",
                                  "$begin c",
                                  "$BEGIN ",
                                  "$EN",
                                  "$1",
                                  "%",
                                  "\x1a",
                                  "\t",
                                  std::string(15, 'x'),
                                  std::string(254, 'z'),
                                  std::string(255, 'w'),
                                  std::string(256, 'v'),
                                  std::string(600, 'u') + "%%APP" + std::string(1000, 'u'),
                                  std::string(2000, 't')};
    std::string bytes;
    while (bytes.size() < size) {
        const std::uint32_t pick = next_random() % 40;
        if (pick < 25) {
            const bool dos = all_dos || pick % 2 == 0;
            bytes += std::string(next_random() % 90, 'q') + (dos ? "\r\n" : "\n");
        } else {
            bytes += pieces[pick % (sizeof pieces / sizeof pieces[0])];
        }
    }
    return bytes;
}

// The same bytes and line count, with each replacement.
void
expect_same_as_line_by_line(const std::string& bytes)
{
    for (const std::string& replacement : REPLACEMENTS) {
        SCOPED_TRACE("replacement " + replacement.substr(0, 12));
        const Reading slow = read_through(bytes, false, replacement);
        const Reading fast = read_through(bytes, true, replacement);
        EXPECT_EQ(fast.lines, slow.lines);
        EXPECT_EQ(fast.written, slow.written);
    }
}

// Every test of the scan runs with each step the processor has: the widest
// (AVX2 on most), and SSE2 alone, which the widest would hide.
class PlainLines : public ::testing::TestWithParam<ScanStep> {
  protected:
    void
    SetUp() override
    {
        choose_scan_step(GetParam());
    }
    void
    TearDown() override
    {
        choose_scan_step(ScanStep::WIDEST);
    }
};

INSTANTIATE_TEST_SUITE_P(Steps,
                         PlainLines,
                         ::testing::Values(ScanStep::WIDEST, ScanStep::SSE2),
                         [](const ::testing::TestParamInfo<ScanStep>& step) {
                             return step.param == ScanStep::WIDEST ? "widest" : "sse2";
                         });

// The scan must give the very bytes and line count of the line-by-line
// path, whatever the input, up to and across the read block's edge.
TEST_P(PlainLines, SameResultAsReadingLineByLine)
{
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::size_t size =
            round % 10 == 0 ? platform::READ_BLOCK_SIZE + 700 : next_random() % 3000;
        expect_same_as_line_by_line(random_template(size, round % 2 == 1));
    }
}

// A line that holds a dollar sign or a NUL is left to the rules of a line,
// wherever it lies in a step: a directive must never be written as text.
// (The bytes written would not show it: the line-by-line path of
// read_through writes such a line as text too. A Ctrl-Z ends the text, as
// SameResultAsReadingLineByLine shows.)
TEST_P(PlainLines, LeavesEveryLineWithAStopToTheLineRules)
{
    const std::string stops[] = {
        "$END", "$begin c", "$Begin", "$MARKERS", "$end", std::string(1, '\0')};
    for (const std::string& stop : stops) {
        std::string bytes = std::string(100, 'p') + "\r\n";
        std::size_t with_stop = 0;
        for (std::size_t offset = 0; offset < 130; ++offset) {
            bytes += std::string(offset % 70, 'a') + stop + std::string(offset / 2, 'b') + "\r\n" +
                     std::string(offset, 'c') + "\r\n";
            ++with_stop;
        }
        const Reading reading = read_through(bytes, true);
        std::size_t looked_at = 0;
        for (const std::string& line : reading.looked_at) {
            if (line.find(stop) != std::string::npos) {
                ++looked_at;
            }
        }
        SCOPED_TRACE("stop " + stop.substr(0, 8));
        EXPECT_EQ(looked_at, with_stop);
    }
}

// A dollar sign that begins no directive text (a shell's $1, $(CC), Perl's
// $x, $EN) leaves its line to the scan: the line rules would only copy it.
TEST_P(PlainLines, TakesTheLinesOfOtherDollarSigns)
{
    for (const std::string dollar : {"$1", "$(CC)", "$x", "$EN", "$BEGI", "$MARK", "$"}) {
        std::string bytes = std::string(100, 'p') + "\r\n";
        for (std::size_t offset = 0; offset < 130; ++offset) {
            bytes += std::string(offset % 70, 'a') + dollar + " " + std::string(offset / 2, 'b') +
                     "%%APP\r\n" + std::string(offset, 'c') + "\r\n";
        }
        const Reading reading = read_through(bytes, true);
        SCOPED_TRACE(dollar);
        // At most the line that the block's edge cuts after a dollar sign
        // is looked at, for each block.
        EXPECT_LE(reading.looked_at.size(), bytes.size() / platform::READ_BLOCK_SIZE + 1);
        expect_same_as_line_by_line(bytes);
    }
}

// Shapes that random bytes seldom make: a read block of nothing but CR LF
// lines, whose last CR LF may be cut by the block's edge; long lines cut
// into pieces, with markers whole inside a piece and cut by its edge, and a
// CR LF right at a piece's edge.
TEST_P(PlainLines, SameResultForLongLinesAndWholeBlocks)
{
    std::string dos_block;
    while (dos_block.size() < 3 * platform::READ_BLOCK_SIZE) {
        dos_block += std::string(next_random() % 90, 'd') + "%%APP\r\n";
    }
    // Plain CR LF lines about the length of one piece and of two, each
    // begun at every offset of a scan step, so that its line end is counted
    // in a later one, and its CR may be the last byte of a step.
    std::string lines_about_a_piece;
    for (std::size_t offset = 0; offset < 64; ++offset) {
        for (const std::size_t pieces : {1U, 2U}) {
            for (std::size_t length = pieces * LINE_LIMIT - 2; length <= pieces * LINE_LIMIT + 2;
                 ++length) {
                lines_about_a_piece +=
                    std::string(offset, 'o') + "\r\n" + std::string(length, 'l') + "\r\n";
            }
        }
    }
    // CR LF lines whose markers begin at every offset of a scan step, so
    // that a marker is met in one step and its line ends in the next, or two
    // steps on; some are cut by a step's edge, some follow a lone '%'.
    std::string markers_across_steps;
    for (std::size_t offset = 0; offset < 64; ++offset) {
        markers_across_steps += std::string(offset, 'a') + "%%APP" + std::string(offset % 7, 'b') +
                                "\r\n" + std::string(offset, 'c') + "%%%APP%" +
                                std::string(70 + offset, 'd') + "%%APP\r\n" + "%%APP\r\n" +
                                std::string(130, 'e') + "%%APP" + std::string(offset, 'f') + "\r\n";
    }
    // Every byte value once in a CR LF line, at offsets that vary, so that
    // no byte is taken for a stop, or a stop for a plain byte, by the scan.
    std::string every_byte;
    for (unsigned value = 0; value < 256; ++value) {
        every_byte += std::string(value % 61, 'y') + static_cast<char>(value) + "\r\n";
    }
    // Short LF lines, then LF lines about a piece's length and longer, with
    // no stop: the lines of LF taken at once reach lines that need pieces.
    std::string lf_lines_then_long_ones;
    for (std::size_t length = LINE_LIMIT - 8; length <= LINE_LIMIT + 50; length += 3) {
        for (int i = 0; i < 6; ++i) {
            lf_lines_then_long_ones += std::string(20 + static_cast<std::size_t>(i), 'a') + "\n";
        }
        lf_lines_then_long_ones += std::string(length, 'b') + "\n";
    }
    std::string marker_at_every_offset;
    for (std::size_t offset = 0; offset < 2 * LINE_LIMIT; ++offset) {
        marker_at_every_offset += std::string(offset, 'm') + "%%APP" + std::string(300, 'n') + "\n";
    }
    // Long CR LF lines, each with markers every few dozen bytes (two or
    // more in a piece, and in one step; some cut by a piece's edge), the
    // first at every offset: the pieces taken as they become whole.
    std::string markers_in_long_lines;
    for (std::size_t offset = 0; offset < 300; offset += 7) {
        std::string line(offset, 'g');
        for (std::size_t gap = 3; line.size() < 600 + 9 * offset; gap = gap * 5 % 97 + 1) {
            line += "%%APP" + std::string(gap, 'h');
        }
        markers_in_long_lines += line + (offset % 3 == 0 ? "\n" : "\r\n");
    }
    // Lines with a marker each, so that the markers are noted where the
    // common steps meet them, then a CR LF line with a marker about its
    // first piece's edge, the lines begun at every offset of a step.
    std::string marked_lines_then_a_cut;
    for (std::size_t offset = 240; offset < 262; ++offset) {
        for (std::size_t i = 0; i < 20 + offset % 64; ++i) {
            marked_lines_then_a_cut += "%%APP" + std::string(i % 30, 'm') + "\r\n";
        }
        marked_lines_then_a_cut +=
            std::string(offset, 'e') + "%%APP" + std::string(30, 'f') + "\r\n";
    }
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"lines of markers, then a marker about a piece's edge", marked_lines_then_a_cut},
        {"a block of CR LF lines and more", dos_block},
        {"long lines with many markers", markers_in_long_lines},
        {"CR LF lines about one piece's length and two at every offset", lines_about_a_piece},
        {"one line of 200 000 characters", std::string(200000, 'L') + "\r\n"},
        {"lines of 60 000 characters with markers",
         std::string(30000, 'k') + "%%APP" + std::string(29995, 'k') + "\n" +
             std::string(60000, 'j') + "\r\n"},
        {"CR LF lines with markers across the scan's steps", markers_across_steps},
        {"every byte value in a CR LF line", every_byte},
        {"a marker at every offset about a piece's edge", marker_at_every_offset},
        {"a CR LF right after a whole piece", std::string(255, 'c') + "\r\n" + "next\r\n"},
        {"short LF lines, then long ones", lf_lines_then_long_ones},
        {"a marker in a line that ends in the last bytes",
         "first\r\n" + std::string(100, 'x') + "%%APP" + std::string(30, 'y') + "\r\n"},
        // The marker's line ends in a step of plain lines, and no stop
        // follows: the marker must be written as its replacement.
        {"a marker whose line ends among the plain lines that close the text",
         "first\r\n" + std::string(100, 'x') + "%%APP" + std::string(70, 'y') + "\r\n" +
             [] {
                 std::string plain;
                 for (int i = 0; i < 20; ++i) {
                     plain += std::string(50, 'p') + "\r\n";
                 }
                 return plain;
             }()},
        // The first line is read by the line rules before the scan sees
        // the rest: the line of 254 begins at the second step's second
        // byte, and its CR is the last of the sixth step.
        {"a line of 254 with a marker, whose CR ends a step",
         std::string(100, 'a') + "\r\n" + std::string(63, 'b') + "\r\n" + std::string(240, 'c') +
             "%%APP" + std::string(9, 'c') + "\r\n" + "next\r\n"},
        {"a CR LF that ends a line of 255", std::string(254, 'c') + "\r\n" + "next\r\n"},
        {"a dollar sign in a later piece", std::string(700, 'p') + "$END" + "\r\n" + "x\n"},
        {"a long last line without a line end", std::string(1000, 'e')},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        expect_same_as_line_by_line(test.bytes);
    }
}

}  // namespace
}  // namespace tarvold
