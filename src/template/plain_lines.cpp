#include "template/plain_lines.hpp"

#include "platform/byte_scan.hpp"
#include "run_state/run_state.hpp"
#include "template/line_output.hpp"
#include "template/segment_table.hpp"

namespace tarvold {
namespace {

#if defined(TARVOLD_SSE2_SCAN)
// The bytes that the lane must judge besides the line ends (which the look
// gives apart, so that a CR LF needs no judging): the bytes that end a text
// or a line early, the first byte of every directive text, and the first
// byte of the marker.
constexpr char STOPS[4] = {static_cast<char>(platform::CTRL_Z), '\0', DIRECTIVE_START, marker[0]};
const auto STOP_BYTES = platform::make_byte_set(STOPS);
#else
// The bytes that the lane must judge: a line end, a CR (the look passes
// over one right before its LF), the bytes that end a text or a line early,
// the first byte of every directive text, and the first byte of the marker.
const auto LANE_BYTES = platform::make_byte_set(
    {'\n', '\r', static_cast<char>(platform::CTRL_Z), '\0', DIRECTIVE_START, marker[0]});
#endif

// Where the lane stands in the reader's untaken bytes.
struct Lane {
    const char* bytes;               // the untaken bytes of the reader's block
    std::size_t length;              // their number
    platform::TextWriter* writer;    // the open segment's file, or null
    const char* replacement;         // put in place of each marker
    std::size_t replacement_length;  // its length
    std::size_t line_start = 0;      // first byte of the line or piece being looked at
    std::size_t unwritten = 0;       // first byte not yet written
    std::size_t marker_after = 0;    // one past the last marker's first byte judged, or 0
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
// has one, included). Its markers, and a lone LF at its end, are written in
// their place; every other byte stays in the stored run, to be written with
// the lines after it.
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
    const bool may_hold_marker = lane.marker_after > start;
    const bool has_line_feed = lane.bytes[end - 1] == '\n';
    const bool lone_line_feed = has_line_feed && (end - 1 == start || lane.bytes[end - 2] != '\r');
    if (!may_hold_marker && !lone_line_feed) {
        return;
    }
    const std::size_t text_end = has_line_feed ? end - (lone_line_feed ? 1 : 2) : end;
    std::size_t stretch_end = start;
    walk_markers(
        lane.bytes + start,
        text_end - start,
        marker,
        MARKER_LENGTH,
        [&lane, &stretch_end](const char* text, std::size_t length) {
            stretch_end = static_cast<std::size_t>(text - lane.bytes) + length;
        },
        [&lane, &stretch_end] {
            write_stored_run(lane, stretch_end);
            // The replacement is the base path as typed: an LF in it is
            // stored as CR LF like any other.
            platform::write_text(*lane.writer, lane.replacement, lane.replacement_length);
            lane.unwritten = stretch_end + MARKER_LENGTH;
        });
    if (lone_line_feed) {
        write_stored_run(lane, text_end);
        platform::write_stored_text(*lane.writer, "\r\n", 2);
        lane.unwritten = end;
    }
}

// Takes the pieces of LINE_LIMIT characters that end before `at`: the bytes
// from lane.line_start up to `at` have all been judged plain.
inline void
take_full_pieces(Lane& lane, std::size_t at)
{
    while (at - lane.line_start >= LINE_LIMIT) {
        take(lane, lane.line_start + LINE_LIMIT);
    }
}

// Judges the byte at `at`, a stop of the look, after all before it. Gives
// false when the lane ends before the line or piece that holds it.
inline bool
judge(Lane& lane, std::size_t at)
{
    const char byte = lane.bytes[at];
    if (byte == '\n') {
        // The CR of a CR LF is part of the line end: a whole piece may end
        // before it, never with it.
        const bool after_cr = at > lane.line_start && lane.bytes[at - 1] == '\r';
        take_full_pieces(lane, after_cr ? at - 1 : at);
        if (after_cr && lane.marker_after <= lane.line_start) {
            // The common line, in CR LF and without a marker: it stays in
            // the stored run as it is.
            lane.line_start = at + 1;
            ++lane.lines;
            return true;
        }
        take(lane, at + 1);
        return true;
    }
    take_full_pieces(lane, at);
    if (byte == marker[0]) {
        lane.marker_after = at + 1;
        return true;
    }
    // A lone CR, a dollar sign, a Ctrl-Z or a NUL.
    return false;
}

#if defined(TARVOLD_SSE2_SCAN)
// Judges the bytes LOOK_WIDTH at a time, each byte once, with `look` (a
// LineMasks of the LOOK_WIDTH bytes at a pointer). A look whose only stops
// are the LFs of CR LF line ends, all of lines shorter than a piece and none
// after a marker, takes its lines by counting them; any other look has its
// stops judged one by one, in order.
template <typename Look>
inline __attribute__((always_inline)) void
run_lane_with(Lane& lane, Look look)
{
    // The last byte is looked at with the stale byte after it: a CR there
    // may be the first half of a CR LF, and is left to read_text_line.
    const bool ends_in_cr = lane.length != 0 && lane.bytes[lane.length - 1] == '\r';
    const std::size_t end = ends_in_cr ? lane.length - 1 : lane.length;
    // Whether the byte before the look is a CR of the lane's bytes.
    std::uint64_t cr_before = 0;
    for (std::size_t chunk = 0; chunk < end; chunk += platform::LOOK_WIDTH) {
        const platform::LineMasks masks = look(lane.bytes + chunk);
        const std::uint64_t cr = masks.carriage_returns;
        const std::uint64_t lf = masks.line_feeds;
        const std::uint64_t lf_after_cr = lf & (cr << 1U | cr_before);
        cr_before = cr >> 63U;
        // A CR that no LF follows (the byte after the look, for the last).
        const std::uint64_t lf_next = lf >> 1U | std::uint64_t{lane.bytes[chunk + 64] == '\n'}
                                                     << 63U;
        const std::uint64_t lone_cr = cr & ~lf_next;
        const std::uint64_t odd =
            platform::bits_before(masks.others | lone_cr | (lf & ~lf_after_cr), chunk, end);
        const std::uint64_t line_ends = platform::bits_before(lf_after_cr, chunk, end);
        if (odd == 0 && lane.marker_after <= lane.line_start) {
            if (line_ends == 0) {
                continue;
            }
            // The first line may have begun in an earlier look; it must be
            // shorter than a piece (its CR not counted), as the rest are.
            const std::size_t first = chunk + static_cast<std::size_t>(__builtin_ctzll(line_ends));
            if (first - 1 - lane.line_start < LINE_LIMIT) {
                // A look holds a line or two: counted bit by bit, which
                // needs no popcount instruction.
                for (std::uint64_t left = line_ends; left != 0; left &= left - 1) {
                    ++lane.lines;
                }
                lane.line_start = chunk + 64 - static_cast<std::size_t>(__builtin_clzll(line_ends));
                continue;
            }
        }
        for (std::uint64_t hits = odd | line_ends; hits != 0; hits &= hits - 1) {
            if (!judge(lane, chunk + static_cast<std::size_t>(__builtin_ctzll(hits)))) {
                return;
            }
        }
    }
    // The rest is plain up to `end`: its whole pieces are lines.
    take_full_pieces(lane, end);
}

void
run_lane_sse2(Lane& lane)
{
    // A copy of its own, which no call in the loop can change: the compiler
    // keeps it in registers.
    const auto stop_bytes = STOP_BYTES;
    run_lane_with(
        lane, [&stop_bytes](const char* at) { return platform::look_at_lines(stop_bytes, at); });
}

#if defined(TARVOLD_AVX2_SCAN)
// The look of AVX2, as a type whose call is built for AVX2 too, so that it
// is inlined into run_lane_avx2 (a lambda would be built without it).
struct Avx2Look {
    __attribute__((target("avx2"))) platform::LineMasks
    operator()(const char* at) const
    {
        return platform::look_at_lines_avx2(STOPS, at);
    }
};

__attribute__((target("avx2"))) void
run_lane_avx2(Lane& lane)
{
    run_lane_with(lane, Avx2Look{});
}
#endif

void
run_lane(Lane& lane)
{
#if defined(TARVOLD_AVX2_SCAN)
    if (platform::has_avx2()) {
        run_lane_avx2(lane);
        return;
    }
#endif
    run_lane_sse2(lane);
}
#else
// Judges the bytes one at a time.
void
run_lane(Lane& lane)
{
    const bool ends_in_cr = lane.length != 0 && lane.bytes[lane.length - 1] == '\r';
    const std::size_t end = ends_in_cr ? lane.length - 1 : lane.length;
    const auto lane_bytes = LANE_BYTES;
    for (std::size_t at = 0; at < end; ++at) {
        if (platform::look_at<platform::CrLf::PASSED>(lane_bytes, lane.bytes + at) != 0 &&
            !judge(lane, at)) {
            return;
        }
    }
    take_full_pieces(lane, end);
}
#endif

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
