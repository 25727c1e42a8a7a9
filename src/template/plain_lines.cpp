#include "template/plain_lines.hpp"

#include "platform/byte_scan.hpp"
#include "run_state/run_state.hpp"
#include "template/line_output.hpp"
#include "template/segment_table.hpp"

namespace tarvold {
namespace {

constexpr char CTRL_Z = 26;
constexpr std::size_t NONE = static_cast<std::size_t>(-1);

// The bytes that the lane must judge: a line end, a CR (plain only before
// its LF), the bytes that end a text or a line early, the first byte of
// every directive text, and the first byte of the marker.
const auto LANE_BYTES =
    platform::make_byte_set({'\n', '\r', CTRL_Z, '\0', DIRECTIVE_START, marker[0]});

// Where the lane stands in the reader's untaken bytes.
struct Lane {
    const char* bytes;               // the untaken bytes of the reader's block
    std::size_t length;              // their number
    platform::TextWriter* writer;    // the open segment's file, or null
    const char* replacement;         // put in place of each marker
    std::size_t replacement_length;  // its length
    std::size_t line_start = 0;      // first byte of the line or piece being looked at
    std::size_t unwritten = 0;       // first byte not yet written
    std::size_t last_marker = NONE;  // the last marker's first byte judged, or NONE
    std::uint64_t lines = 0;         // lines and pieces taken
};

// Writes the bytes from lane.unwritten up to `end`, which are in their
// stored form: lines that ended in CR LF and pieces without a line end.
void
write_stored_run(Lane& lane, std::size_t end)
{
    if (lane.writer != nullptr && end > lane.unwritten) {
        platform::write_stored_text(
            *lane.writer, lane.bytes + lane.unwritten, end - lane.unwritten);
    }
    lane.unwritten = end;
}

// Takes the line or piece from lane.line_start up to `end` (its LF, when it
// has one, included). A line that may hold a marker, or that ends in a lone
// LF, is written on its own; any other stays in the stored run.
void
take(Lane& lane, std::size_t end)
{
    const std::size_t start = lane.line_start;
    lane.line_start = end;
    ++lane.lines;
    if (lane.writer == nullptr) {
        lane.unwritten = end;
        return;
    }
    const bool may_hold_marker = lane.last_marker != NONE && lane.last_marker >= start;
    const bool has_line_feed = lane.bytes[end - 1] == '\n';
    const bool lone_line_feed = has_line_feed && (end - 1 == start || lane.bytes[end - 2] != '\r');
    if (!may_hold_marker && !lone_line_feed) {
        return;
    }
    write_stored_run(lane, start);
    const std::size_t text_end = has_line_feed ? end - (lone_line_feed ? 1 : 2) : end;
    platform::TextWriter& writer = *lane.writer;
    walk_markers(
        lane.bytes + start,
        text_end - start,
        marker,
        MARKER_LENGTH,
        [&writer](const char* text, std::size_t length) {
            platform::write_stored_text(writer, text, length);
        },
        // The replacement is the base path as typed: an LF in it is stored
        // as CR LF like any other.
        [&lane] { platform::write_text(*lane.writer, lane.replacement, lane.replacement_length); });
    if (has_line_feed) {
        platform::write_stored_text(writer, "\r\n", 2);
    }
    lane.unwritten = end;
}

// Takes the pieces of LINE_LIMIT characters that end before `at`: the bytes
// from lane.line_start up to `at` have all been judged plain.
void
take_full_pieces(Lane& lane, std::size_t at)
{
    while (at - lane.line_start >= LINE_LIMIT) {
        take(lane, lane.line_start + LINE_LIMIT);
    }
}

// Judges the byte at `at`, one of LANE_BYTES, after all before it. Gives
// false when the lane ends before the line or piece that holds it.
bool
judge(Lane& lane, std::size_t at)
{
    const char byte = lane.bytes[at];
    if (byte == '\n') {
        // After a CR, that CR has taken the pieces before it already, and
        // the line with its CR LF fits.
        if (at == lane.line_start || lane.bytes[at - 1] != '\r') {
            take_full_pieces(lane, at);
        }
        take(lane, at + 1);
        return true;
    }
    take_full_pieces(lane, at);
    if (byte == marker[0]) {
        lane.last_marker = at;
        return true;
    }
    // A CR is plain only right before its LF; one at the end of the bytes
    // may be either, and is left to read_text_line.
    return byte == '\r' && at + 1 < lane.length && lane.bytes[at + 1] == '\n';
}

// Judges the bytes LOOK_WIDTH at a time, each byte once.
void
run_lane(Lane& lane)
{
    for (std::size_t chunk = 0; chunk < lane.length; chunk += platform::LOOK_WIDTH) {
        std::uint32_t hits = platform::bits_before(
            platform::look_at(LANE_BYTES, lane.bytes + chunk), chunk, lane.length);
        for (; hits != 0; hits &= hits - 1) {
            if (!judge(lane, chunk + static_cast<std::size_t>(__builtin_ctz(hits)))) {
                return;
            }
        }
    }
    // The rest is plain to the end of the bytes: its whole pieces are lines.
    take_full_pieces(lane, lane.length);
}

}  // namespace

std::uint64_t
take_plain_lines(platform::TextReader& reader,
                 platform::TextWriter* writer,
                 const char* replacement,
                 std::size_t replacement_length)
{
    std::size_t length = 0;
    const char* bytes = platform::untaken_bytes(reader, length);
    Lane lane{bytes, length, writer, replacement, replacement_length};
    run_lane(lane);
    write_stored_run(lane, lane.line_start);
    platform::take_bytes(reader, lane.line_start);
    return lane.lines;
}

}  // namespace tarvold
