#include "template/plain_lines.hpp"

#include <cstring>

#include "platform/byte_scan.hpp"
#include "run_state/limits.hpp"
#include "template/line_output.hpp"
#include "template/plain_scan.hpp"
#include "template/segment_table.hpp"

// A build without the SSE2 scan has no fast path: the line loop takes
// every line (FAST_PATH_BUILT).
#if defined(TARVOLD_SSE2_SCAN) && !defined(TARVOLD_NO_FAST_PATH)
namespace tarvold {
namespace {

// The step the scan takes (choose_scan_step).
ScanStep chosen_step = ScanStep::WIDEST;

// The bytes that the scan must stop at besides the line ends (which the step
// gives apart, so that a CR LF needs no handling): the bytes that end a text
// or a line early, the first byte of every directive text, and the first
// byte of the marker.
constexpr char STOPS[4] = {
    static_cast<char>(platform::CTRL_Z), '\0', DIRECTIVE_START, MARKER_START};
const auto STOP_BYTES = platform::make_byte_set(STOPS);
// The stops but the marker's first byte: the common steps tell that byte
// apart, and note the markers it begins where they stand.
constexpr char OTHER_STOPS[3] = {STOPS[0], STOPS[1], STOPS[2]};
static_assert(STOPS[3] == MARKER_START, "the marker's first byte is the last stop");
const auto OTHER_STOP_BYTES = platform::make_byte_set(OTHER_STOPS);

// Where the scan stands in the reader's untaken bytes.
struct PlainScan {
    const char* bytes;               // the untaken bytes of the reader's block
    std::size_t length;              // their number
    platform::TextWriter* writer;    // the open segment's file, or null
    const char* replacement;         // put in place of each marker
    std::size_t replacement_length;  // its length
    bool replacement_stored;         // it holds no LF: it is its own stored form
    // The replacement with SHORT_LINE readable bytes, where it is stored and
    // short, for a write of fixed size; else nullptr.
    const char* short_replacement = nullptr;
    std::size_t line_start = 0;    // first byte of the line or piece being scanned
    std::size_t unwritten = 0;     // first byte not yet written
    std::size_t marker_after = 0;  // one past the last marker's first byte met, or 0
    std::uint64_t lines = 0;       // lines and pieces taken
};

// Writes the bytes from scan.unwritten up to `end`, which are in their
// stored form: lines that ended in CR LF and pieces without a line end.
void
write_stored_run(PlainScan& scan, std::size_t end)
{
    if (scan.writer != nullptr && end > scan.unwritten) {
        // The reader's block has SHORT_LINE readable bytes past any of its
        // own: a short run goes with one copy of fixed size.
        const std::size_t length = end - scan.unwritten;
        if (length <= platform::SHORT_LINE) {
            platform::write_short_stored(*scan.writer, scan.bytes + scan.unwritten, length);
        } else {
            platform::write_stored_text(*scan.writer, scan.bytes + scan.unwritten, length);
        }
    }
    scan.unwritten = end;
}

// Writes the replacement of a marker. The replacement is the base path as
// typed: an LF in it is stored as CR LF like any other.
void
write_replacement(PlainScan& scan)
{
    if (scan.short_replacement != nullptr) {
        platform::write_short_stored(*scan.writer, scan.short_replacement, scan.replacement_length);
    } else if (scan.replacement_stored) {
        platform::write_stored_text(*scan.writer, scan.replacement, scan.replacement_length);
    } else {
        platform::write_text(*scan.writer, scan.replacement, scan.replacement_length);
    }
}

// Takes the line or piece from scan.line_start up to `end` (its LF, when it
// has one, included). Its markers, and a lone LF at its end, are written in
// their place; every other byte stays in the stored run, to be written with
// the lines after it.
void
take(PlainScan& scan, std::size_t end)
{
    const std::size_t start = scan.line_start;
    scan.line_start = end;
    ++scan.lines;
    if (scan.writer == nullptr) {
        scan.unwritten = end;
        return;
    }
    const bool may_hold_marker = scan.marker_after > start;
    const bool has_line_feed = scan.bytes[end - 1] == '\n';
    const bool lone_line_feed = has_line_feed && (end - 1 == start || scan.bytes[end - 2] != '\r');
    if (!may_hold_marker) {
        // No marker to look for: only a lone LF is written another way.
        if (lone_line_feed) {
            write_stored_run(scan, end - 1);
            platform::write_stored_text(*scan.writer, "\r\n", 2);
            scan.unwritten = end;
        }
        return;
    }
    const std::size_t text_end = has_line_feed ? end - (lone_line_feed ? 1 : 2) : end;
    std::size_t stretch_end = start;
    walk_markers(
        scan.bytes + start,
        text_end - start,
        1,
        [&scan, &stretch_end](const char* text, std::size_t length) {
            stretch_end = static_cast<std::size_t>(text - scan.bytes) + length;
        },
        [&scan, &stretch_end](std::size_t) {
            write_stored_run(scan, stretch_end);
            write_replacement(scan);
            scan.unwritten = stretch_end + MARKER_LENGTH;
        });
    if (lone_line_feed) {
        write_stored_run(scan, text_end);
        platform::write_stored_text(*scan.writer, "\r\n", 2);
        scan.unwritten = end;
    }
}

// Takes the pieces of LINE_LIMIT characters that end before `at`: the bytes
// from scan.line_start up to `at` have all been found plain.
inline void
take_full_pieces(PlainScan& scan, std::size_t at)
{
    while (at - scan.line_start >= LINE_LIMIT) {
        take(scan, scan.line_start + LINE_LIMIT);
    }
}

// Whether a directive text, or the line that asks for the derived names,
// may begin at the dollar sign at `at`: the bytes after it begin BEGIN, END
// or MARKERS in any letter case, or the block ends before they tell. Any
// other dollar sign (a shell's $1, Perl's $x, $(CC)) begins none, and its
// line stays plain.
inline bool
may_begin_directive(const PlainScan& scan, std::size_t at)
{
    static const char* const WORDS[] = {"BEGIN", "END", "MARKERS"};
    for (const char* word : WORDS) {
        std::size_t i = 0;
        for (; word[i] != '\0'; ++i) {
            const std::size_t where = at + 1 + i;
            if (where >= scan.length) {
                return true;
            }
            // A small letter is its capital with 0x20 more; no other byte
            // becomes a capital so.
            if ((static_cast<unsigned char>(scan.bytes[where]) & ~0x20U) !=
                static_cast<unsigned char>(word[i])) {
                break;
            }
        }
        if (word[i] == '\0') {
            return true;
        }
    }
    return false;
}

// Handles the byte at `at`, a stop of the step, after all before it. Gives
// false when the scan ends before the line or piece that holds it.
inline bool
handle_stop(PlainScan& scan, std::size_t at)
{
    const char byte = scan.bytes[at];
    if (byte == '\n') {
        // The CR of a CR LF is part of the line end: a whole piece may end
        // before it, never with it.
        const bool after_cr = at > scan.line_start && scan.bytes[at - 1] == '\r';
        take_full_pieces(scan, after_cr ? at - 1 : at);
        if (after_cr && scan.marker_after <= scan.line_start) {
            // The common line, in CR LF and without a marker: it stays in
            // the stored run as it is.
            scan.line_start = at + 1;
            ++scan.lines;
            return true;
        }
        take(scan, at + 1);
        return true;
    }
    take_full_pieces(scan, at);
    if (byte == MARKER_START) {
        scan.marker_after = at + 1;
        return true;
    }
    if (byte == DIRECTIVE_START && !may_begin_directive(scan, at)) {
        return true;
    }
    // A lone CR, a dollar sign that may begin a directive, a Ctrl-Z or a
    // NUL.
    return false;
}

// Whether the marker begins at `at`: a scan reads on past its bytes into
// their padding.
inline bool
is_marker_at(const char* at)
{
    // Four bytes and one, compared without a call.
    static_assert(MARKER_LENGTH == 5, "the marker is compared as four bytes and one");
    std::uint32_t head = 0;
    std::uint32_t wanted = 0;
    std::memcpy(&head, at, 4);
    std::memcpy(&wanted, marker, 4);
    return head == wanted && at[4] == marker[4];
}

// What the counting of plain steps writes another way than as it stands,
// by where it is: a marker's first byte, or a lone LF (told apart by the
// byte there). It gathers them in order and writes them when it stops, or
// when it has no room for a step's more.
using Event = std::uint32_t;
// The bytes that one copy of a run takes: two steps.
constexpr std::size_t RUN_COPY = 2 * platform::SCAN_STEP;
static_assert(platform::SCAN_PADDING >= RUN_COPY, "a run is read with one copy of fixed size");
constexpr std::size_t EVENT_ROOM = 512;
static_assert(platform::READ_BLOCK_SIZE + platform::SCAN_PADDING <= Event(-1),
              "an event is a place");

// Writes the stored run up to each of the `count` events in order, then the
// event: the replacement for a marker, CR LF for a lone LF. A run shorter
// than LONG_RUN goes with copies of fixed size (those of `steps`, of the
// scan's width), the block handed over first when it may not hold them,
// and the block's state kept here rather than in memory; a longer one, and
// any to a wide console, through write_stored_run.
template <typename Steps>
inline __attribute__((always_inline)) void
write_events(const Steps& steps, PlainScan& scan, const Event* events, std::size_t count)
{
    using platform::SHORT_LINE;
    // A longer run goes to the file at once (write_stored_text).
    constexpr std::size_t LONG_RUN = platform::WRITE_BLOCK_SIZE / 4;
    static_assert(LONG_RUN + RUN_COPY + SHORT_LINE <= platform::WRITE_BLOCK_SIZE,
                  "a run that is copied fits an empty block");
    static_assert(LONG_RUN + RUN_COPY + SHORT_LINE <= platform::WRITE_SPILL ||
                      platform::WRITE_SPILL == 0,
                  "a run that is copied fits the room past a block");
    platform::TextWriter& writer = *scan.writer;
    const char* const bytes = scan.bytes;
    const char* const replacement = scan.short_replacement;
    const std::size_t replacement_length = scan.replacement_length;
    const bool by_copies = !writer.wide_console;
    std::size_t unwritten = scan.unwritten;
    std::size_t used = writer.used;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = events[i];
        const std::size_t run = at - unwritten;
        const bool line_feed = bytes[at] == '\n';
        if (by_copies && run < LONG_RUN && (line_feed || replacement != nullptr)) {
            if (platform::block_full(used, run + RUN_COPY + SHORT_LINE)) {
                writer.used = used;
                platform::hand_over_text(writer);
                used = writer.used;
            }
            // The reader's block has RUN_COPY readable bytes past any of
            // its own, and the writer's block room for the last copy.
            for (std::size_t copied = 0; copied < run; copied += RUN_COPY) {
                steps.copy_run(writer.block + used + copied, bytes + unwritten + copied);
            }
            used += run;
            if (line_feed) {
                writer.block[used] = '\r';
                writer.block[used + 1] = '\n';
                used += 2;
                unwritten = at + 1;
            } else {
                steps.copy_short(writer.block + used, replacement);
                used += replacement_length;
                unwritten = at + MARKER_LENGTH;
            }
            continue;
        }
        writer.used = used;
        scan.unwritten = unwritten;
        write_stored_run(scan, at);
        if (line_feed) {
            platform::write_stored_text(writer, "\r\n", 2);
            scan.unwritten = at + 1;
        } else {
            write_replacement(scan);
            scan.unwritten = at + MARKER_LENGTH;
        }
        unwritten = scan.unwritten;
        used = writer.used;
    }
    writer.used = used;
    scan.unwritten = unwritten;
}

// Takes the steps from `chunk` on, as long as each is a whole step before
// `end` whose only stops are LFs, none of them after a CR (lf_step), within
// lines that end no piece there; each LF is written as CR LF behind the
// stored run before it, at once, as every line it ends is whole. Counts
// their lines, and gives the first step it did not take. Every event before
// it must be written, and a writer open that is no wide console. Its loop
// calls nothing but to hand the write block over when a step may not fit
// it, so that its state stays in registers: each run it copies is of one
// line, shorter than a piece, the stored run before the line begun written
// first.
template <typename Steps>
inline __attribute__((always_inline)) std::size_t
write_lf_lines(const Steps& steps,
               PlainScan& scan,
               std::size_t chunk,
               std::size_t end,
               std::size_t& line_start,
               std::uint64_t& lines)
{
    if (scan.unwritten < line_start) {
        write_stored_run(scan, line_start);
    }
    platform::TextWriter& writer = *scan.writer;
    char* const block = writer.block;
    const char* const bytes = scan.bytes;
    std::size_t unwritten = scan.unwritten;
    std::size_t used = writer.used;
    // What a step may add to the block: its lines' runs, shorter than a
    // piece together, a CR a line, and the copy of fixed size past the last.
    constexpr std::size_t STEP_ROOM = LINE_LIMIT + 2 * platform::SCAN_STEP + 2 * RUN_COPY;
    static_assert(STEP_ROOM <= platform::WRITE_BLOCK_SIZE, "a step fits an empty block");
    static_assert(STEP_ROOM <= platform::WRITE_SPILL || platform::WRITE_SPILL == 0,
                  "a step fits the room past a block");
    for (; end - chunk >= platform::SCAN_STEP &&
           chunk + platform::SCAN_STEP - line_start <= LINE_LIMIT;
         chunk += platform::SCAN_STEP) {
        const PairedStep step = steps.lf_lines(bytes + chunk);
        if (step.odd) {
            break;
        }
        const std::uint64_t lf = step.line_feeds;
        if (lf == 0) {
            continue;
        }
        if (platform::block_full(used, STEP_ROOM)) {
            writer.used = used;
            platform::hand_over_text(writer);
            used = writer.used;
        }
        for (std::uint64_t hits = lf; hits != 0; hits &= hits - 1) {
            const std::size_t at = chunk + static_cast<std::size_t>(__builtin_ctzll(hits));
            const std::size_t run = at - unwritten;
            // The reader's block has RUN_COPY readable bytes past any of
            // its own.
            steps.copy_run(block + used, bytes + unwritten);
            if (run > RUN_COPY) {
                steps.copy_run(block + used + RUN_COPY, bytes + unwritten + RUN_COPY);
            }
            used += run;
            block[used] = '\r';
            block[used + 1] = '\n';
            used += 2;
            unwritten = at + 1;
        }
        lines += steps.count(lf);
        line_start = chunk + 64 - static_cast<std::size_t>(__builtin_clzll(lf));
    }
    writer.used = used;
    scan.unwritten = unwritten;
    return chunk;
}

// Takes the common steps from `chunk` on: whole steps before `end` of CR LF
// lines shorter than a piece, or parts of one, with no other stop, and
// steps of no stop at all within a longer line, whose pieces whole before
// the step's last byte (which may be the CR of a CR LF) are lines. Counts
// their lines, and gives the first step it did not take and whether any
// step it took ended a line or a piece. Its state is its own, so that the
// compiler keeps it in registers: the counting around it holds too much
// for that.
template <typename Steps>
inline __attribute__((always_inline)) std::size_t
take_common_steps(const Steps& steps,
                  const char* bytes,
                  std::size_t chunk,
                  std::size_t end,
                  std::size_t& line_start,
                  std::uint64_t& lines,
                  bool& ended_line)
{
    std::size_t start = line_start;
    std::uint64_t counted = lines;
    bool ended = false;
    // Two steps at a time while both are of lines shorter than a piece.
    for (; end - chunk >= 2 * platform::SCAN_STEP; chunk += 2 * platform::SCAN_STEP) {
        const PairedSteps two = steps.paired_two(bytes + chunk);
        if (two.odd || chunk + 2 * platform::SCAN_STEP - start > LINE_LIMIT) {
            // The first, when it is common, is taken here: the loop below
            // would only look at it again.
            const std::uint64_t first = two.line_feeds[0];
            if (!two.first_odd && chunk + platform::SCAN_STEP - start <= LINE_LIMIT) {
                if (first != 0) {
                    counted += steps.count(first);
                    start = chunk + 64 - static_cast<std::size_t>(__builtin_clzll(first));
                    ended = true;
                }
                chunk += platform::SCAN_STEP;
            }
            break;
        }
        const std::uint64_t first = two.line_feeds[0];
        const std::uint64_t second = two.line_feeds[1];
        counted += steps.count(first) + steps.count(second);
        const std::size_t after_first =
            chunk + 64 - static_cast<std::size_t>(__builtin_clzll(first | 1U));
        const std::size_t after_second =
            chunk + 128 - static_cast<std::size_t>(__builtin_clzll(second | 1U));
        start = second != 0 ? after_second : first != 0 ? after_first : start;
        ended = ended || (first | second) != 0;
    }
    for (; end - chunk >= platform::SCAN_STEP; chunk += platform::SCAN_STEP) {
        const PairedStep step = steps.paired(bytes + chunk);
        if (step.odd) {
            break;
        }
        const std::uint64_t lf = step.line_feeds;
        if (chunk + platform::SCAN_STEP - start > LINE_LIMIT) {
            if (lf != 0) {
                break;
            }
            for (; chunk + platform::SCAN_STEP - 1 - start >= LINE_LIMIT; start += LINE_LIMIT) {
                ++counted;
                ended = true;
            }
            continue;
        }
        if (lf != 0) {
            counted += steps.count(lf);
            start = chunk + 64 - static_cast<std::size_t>(__builtin_clzll(lf));
            ended = true;
        }
    }
    line_start = start;
    lines = counted;
    ended_line = ended;
    return chunk;
}

// take_common_steps for lines with markers, one step in a few or more
// (MARKED_STEPS): the marker's first byte is no stop of its steps, and the
// markers it begins are noted as events where they stand, while there is
// room for a step's more. A step whose marker its piece's end may cut is
// left to the caller. Leaving the loop for every marker would cost more
// than the loop; where markers are few, the steps of take_common_steps,
// which look for less, are the faster.
template <typename Steps>
inline __attribute__((always_inline)) std::size_t
take_marked_steps(const Steps& steps,
                  const char* bytes,
                  std::size_t chunk,
                  std::size_t end,
                  std::size_t& line_start,
                  std::uint64_t& lines,
                  bool& ended_line,
                  Event* events,
                  std::size_t& event_count)
{
    std::size_t start = line_start;
    std::uint64_t counted = lines;
    bool ended = false;
    for (; end - chunk >= platform::SCAN_STEP; chunk += platform::SCAN_STEP) {
        const PairedStep step = steps.marked(bytes + chunk);
        if (step.odd || chunk + platform::SCAN_STEP - start > LINE_LIMIT) {
            break;
        }
        // Every marker begins with its first byte twice.
        const std::uint64_t marker_starts =
            step.firsts &
            (step.firsts >> 1U | std::uint64_t{bytes[chunk + 64] == MARKER_START} << 63U);
        if (marker_starts != 0) {
            // No marker of the step is cut by its piece's end where the
            // line begun before it is that far from LINE_LIMIT.
            if (chunk + platform::SCAN_STEP + MARKER_LENGTH - start > LINE_LIMIT ||
                event_count > EVENT_ROOM - platform::SCAN_STEP) {
                break;
            }
            std::size_t count = event_count;
            for (std::uint64_t hits = marker_starts; hits != 0; hits &= hits - 1) {
                const std::size_t at = chunk + static_cast<std::size_t>(__builtin_ctzll(hits));
                events[count] = static_cast<Event>(at);
                count += is_marker_at(bytes + at) ? 1U : 0U;
            }
            event_count = count;
        }
        // Without a branch on whether the step ends a line: the lines'
        // lengths vary, and it would be guessed wrong.
        const std::uint64_t lf = step.line_feeds;
        counted += steps.count(lf);
        const std::size_t last_start =
            chunk + 64 - static_cast<std::size_t>(__builtin_clzll(lf | 1U));
        start = lf != 0 ? last_start : start;
        ended = ended || lf != 0;
    }
    line_start = start;
    lines = counted;
    ended_line = ended;
    return chunk;
}

// A marker noted for every MARKED_STEPS steps at least makes the counting
// take its common steps with take_marked_steps.
constexpr std::size_t MARKED_STEPS = 8;

// Counts the lines of the steps from `chunk` on, as long as each is a whole
// step before `end` whose only stops are line ends, LF or CR LF (a CR last
// in the step is looked at by the step after it, or by the caller when it
// stops there), dollar signs that begin no directive and the marker's first
// byte, with the steps of `steps` (see Sse2Steps). A line as long as a
// piece is counted a piece at a time, as the line loop takes it. Each
// marker and lone LF is noted as an event, and an event is sure once the
// line or piece that holds it is whole: the sure ones are written when it
// stops, the markers of the line or piece left unended are left to the
// careful way, which finds them again (scan.marker_after). Gives the first
// step it did not take, and `cr_before` for it. Its loop calls nothing but
// to write its events when it has no room for more, so that its constants
// and its state stay in registers.
template <typename Steps>
inline __attribute__((always_inline)) std::size_t
count_plain_steps(const Steps& steps,
                  PlainScan& scan,
                  std::size_t chunk,
                  std::size_t end,
                  std::uint64_t& cr_before)
{
    // A step is paired with the byte before it, which the first step of
    // the bytes does not have.
    if (chunk == 0) {
        return chunk;
    }
    const char* const bytes = scan.bytes;
    std::size_t line_start = scan.line_start;
    std::uint64_t lines = scan.lines;
    Event events[EVENT_ROOM];
    std::size_t event_count = 0;
    std::size_t sure = 0;  // the events of lines and pieces ended
    // The events written to make room, and the first step: how often
    // markers come tells which loop takes the common steps.
    std::size_t written = 0;
    const std::size_t first_chunk = chunk;
    if (scan.marker_after > line_start) {
        // The careful way met markers in the line or piece begun before the
        // step, and left them for its end: they are found again.
        if (chunk - line_start > LINE_LIMIT) {
            return chunk;
        }
        for (const char* at = bytes + line_start; at < bytes + chunk; ++at) {
            at = static_cast<const char*>(
                std::memchr(at, MARKER_START, static_cast<std::size_t>(bytes + chunk - at)));
            if (at == nullptr) {
                break;
            }
            const auto place = static_cast<std::size_t>(at - bytes);
            if (place - line_start <= LINE_LIMIT - MARKER_LENGTH && is_marker_at(at)) {
                events[event_count++] = static_cast<Event>(place);
                at += MARKER_LENGTH - 1;
            }
        }
    }
    // Takes the pieces of the line begun at line_start that are whole
    // before `at`, up to which its bytes are no line end: a marker's events
    // in a piece are sure when it is whole.
    const auto take_pieces = [&line_start, &lines, &sure, &event_count](std::size_t at) {
        while (at > line_start && at - line_start >= LINE_LIMIT) {
            line_start += LINE_LIMIT;
            ++lines;
            sure = event_count;
        }
    };
    for (; end - chunk >= platform::SCAN_STEP; chunk += platform::SCAN_STEP) {
        bool ended_line = false;
        const std::size_t noted = written + event_count;
        if (noted != 0 && noted * MARKED_STEPS >= (chunk - first_chunk) / platform::SCAN_STEP) {
            chunk = take_marked_steps(
                steps, bytes, chunk, end, line_start, lines, ended_line, events, event_count);
        } else {
            chunk = take_common_steps(steps, bytes, chunk, end, line_start, lines, ended_line);
        }
        if (ended_line) {
            // The events before the line begun last are in lines ended.
            std::size_t ended = event_count;
            while (ended > sure && events[ended - 1] >= line_start) {
                --ended;
            }
            sure = ended;
        }
        if (end - chunk < platform::SCAN_STEP) {
            break;
        }
        const PairedStep step = steps.paired(bytes + chunk);
        const std::uint64_t lf = step.line_feeds;
        const bool short_lines = chunk + platform::SCAN_STEP - line_start <= LINE_LIMIT;
        if (!step.odd && short_lines) {
            // The common step: CR LF lines shorter than a piece, or a part
            // of one.
            if (lf != 0) {
                lines += steps.count(lf);
                line_start = chunk + 64 - static_cast<std::size_t>(__builtin_clzll(lf));
                sure = event_count;
            }
            continue;
        }
        if (!step.odd && lf == 0) {
            // A plain part of a line as long as a piece: its pieces whole
            // before the step's last byte are taken.
            take_pieces(chunk + platform::SCAN_STEP - 1);
            continue;
        }
        const StepMarks marks = steps.marks(bytes + chunk);
        std::uint64_t lone_lf = 0;
        if (lf != marks.after_cr) {
            // A CR that no LF follows is left to the careful way.
            if ((marks.after_cr & ~lf) != 0) {
                break;
            }
            lone_lf = lf & ~marks.after_cr;
        }
        bool other_stop = false;
        for (std::uint64_t hits = marks.others & ~marks.firsts; hits != 0; hits &= hits - 1) {
            const std::size_t at = chunk + static_cast<std::size_t>(__builtin_ctzll(hits));
            if (bytes[at] != DIRECTIVE_START || may_begin_directive(scan, at)) {
                other_stop = true;
                break;
            }
        }
        if (other_stop) {
            break;
        }
        if (marks.after_cr == 0 && marks.others == 0 && lf != 0 && short_lines &&
            scan.writer != nullptr && !scan.writer->wide_console) {
            // LF lines with no stop: the events noted so far are all before
            // the first LF, and sure then; they are written, and the LF lines
            // from here on at once.
            write_events(steps, scan, events, event_count);
            written += event_count;
            event_count = 0;
            sure = 0;
            chunk = write_lf_lines(steps, scan, chunk, end, line_start, lines);
            chunk -= platform::SCAN_STEP;  // the loop steps on to it
            continue;
        }
        // Every marker begins with its first byte twice.
        const std::uint64_t marker_starts =
            marks.firsts &
            (marks.firsts >> 1U | std::uint64_t{bytes[chunk + 64] == MARKER_START} << 63U);
        if (marker_starts == 0 && lone_lf == 0 && short_lines) {
            // Dollar signs of no directive in short CR LF lines.
            if (lf != 0) {
                lines += steps.count(lf);
                line_start = chunk + 64 - static_cast<std::size_t>(__builtin_clzll(lf));
                sure = event_count;
            }
            continue;
        }
        if (event_count > EVENT_ROOM - platform::SCAN_STEP) {
            // The sure events are written first, to make room.
            if (scan.writer != nullptr) {
                write_events(steps, scan, events, sure);
            }
            std::memmove(events, events + sure, (event_count - sure) * sizeof(Event));
            event_count -= sure;
            written += sure;
            sure = 0;
        }
        if (short_lines) {
            // Lines that end no piece here, with markers or lone LFs: the
            // events up to the last line end are sure. Only the line begun
            // before the step can hold a marker that its piece's end cuts.
            const unsigned last_end =
                lf != 0 ? 63U - static_cast<unsigned>(__builtin_clzll(lf)) : 0U;
            const std::uint64_t ended = lf == 0          ? 0
                                        : last_end == 63 ? ~std::uint64_t{0}
                                                         : (std::uint64_t{2} << last_end) - 1;
            const std::uint64_t first_line = (lf & (~lf + 1)) - 1;
            // Notes the events at the bits of `hits`: each lone LF, and
            // each marker whole within its piece.
            const auto note = [&](std::uint64_t hits, std::size_t piece_start) {
                for (; hits != 0; hits &= hits - 1) {
                    const std::uint64_t bit = hits & (~hits + 1);
                    const std::size_t at = chunk + static_cast<std::size_t>(__builtin_ctzll(hits));
                    if ((lone_lf & bit) != 0) {
                        events[event_count++] = static_cast<Event>(at);
                        continue;
                    }
                    const bool cut =
                        (bit & first_line) != 0 && at - piece_start > LINE_LIMIT - MARKER_LENGTH;
                    if (!cut && is_marker_at(bytes + at)) {
                        events[event_count++] = static_cast<Event>(at);
                    }
                }
            };
            note((marker_starts | lone_lf) & ended, line_start);
            if (lf != 0) {
                sure = event_count;
                lines += steps.count(lf);
                line_start = chunk + last_end + 1;
            }
            // Markers of the line left unended; before any line end, those
            // of the line begun before the step.
            note(marker_starts & ~ended, line_start);
            continue;
        }
        // A line as long as a piece: its events in order, the pieces taken
        // between them.
        for (std::uint64_t hits = lf | marker_starts; hits != 0; hits &= hits - 1) {
            const std::uint64_t bit = hits & (~hits + 1);
            const std::size_t at = chunk + static_cast<std::size_t>(__builtin_ctzll(hits));
            if ((lf & bit) == 0) {
                // A marker whole within its piece; no two overlap, so each
                // byte that begins one is tried alone, in order.
                take_pieces(at);
                if (at - line_start <= LINE_LIMIT - MARKER_LENGTH && is_marker_at(bytes + at)) {
                    events[event_count++] = static_cast<Event>(at);
                }
                continue;
            }
            if ((lone_lf & bit) != 0) {
                take_pieces(at);
                events[event_count++] = static_cast<Event>(at);
            } else {
                // The CR of a CR LF is part of the line end: a whole piece
                // may end before it, never with it.
                take_pieces(at - 1);
            }
            ++lines;
            line_start = at + 1;
            sure = event_count;
        }
        // The byte last in the step may be the CR of a CR LF.
        take_pieces(chunk + platform::SCAN_STEP - 1);
    }
    scan.line_start = line_start;
    scan.lines = lines;
    if (event_count > sure && events[event_count - 1] >= scan.marker_after) {
        scan.marker_after = events[event_count - 1] + 1;
    }
    if (scan.writer != nullptr) {
        write_events(steps, scan, events, sure);
    }
    cr_before = bytes[chunk - 1] == '\r' ? 1 : 0;
    return chunk;
}

// Scans the bytes SCAN_STEP at a time with the steps of `steps` (see
// Sse2Steps). Runs of plain steps go through count_plain_steps. The step
// it leaves is looked at again here: one whose only stops are the LFs of
// CR LF line ends, all of lines shorter than a piece and none after a
// marker (the first step, the last, or one after a stop the counting left),
// takes its lines by counting them; one whose only stops are line ends has
// each lone LF written as CR LF; any other has its stops handled one by
// one, in order.
template <typename Steps>
inline __attribute__((always_inline)) void
scan_with(const Steps& steps, PlainScan& scan)
{
    // The last byte is scanned with the stale byte after it: a CR there
    // may be the first half of a CR LF, and is left to read_text_line.
    const bool ends_in_cr = scan.length != 0 && scan.bytes[scan.length - 1] == '\r';
    const std::size_t end = ends_in_cr ? scan.length - 1 : scan.length;
    // Whether the byte before the step is a CR of the scan's bytes.
    std::uint64_t cr_before = 0;
    for (std::size_t chunk = 0; chunk < end; chunk += platform::SCAN_STEP) {
        chunk = count_plain_steps(steps, scan, chunk, end, cr_before);
        // A CR last in the steps counted that no LF follows: a stop, which
        // each step sees of the step before only.
        if (chunk != 0 && scan.bytes[chunk - 1] == '\r' && scan.bytes[chunk] != '\n') {
            handle_stop(scan, chunk - 1);
            return;
        }
        if (chunk >= end) {
            break;
        }
        const StepMasks masks = steps.masks(scan.bytes + chunk);
        const std::uint64_t cr = masks.carriage_returns;
        const std::uint64_t lf = masks.line_feeds;
        const std::uint64_t lf_after_cr = lf & (cr << 1U | cr_before);
        cr_before = cr >> 63U;
        // A CR that no LF follows (the byte after the step, for the last).
        std::uint64_t lone_cr = cr & ~(lf >> 1U);
        if ((lone_cr >> 63U) != 0 && scan.bytes[chunk + 64] == '\n') {
            lone_cr &= ~(std::uint64_t{1} << 63U);
        }
        const std::uint64_t odd =
            platform::bits_before(masks.others | lone_cr | (lf & ~lf_after_cr), chunk, end);
        const std::uint64_t line_ends = platform::bits_before(lf_after_cr, chunk, end);
        if (odd == 0 && scan.marker_after <= scan.line_start) {
            if (line_ends == 0) {
                continue;
            }
            // The first line may have begun in an earlier step; it must be
            // shorter than a piece (its CR not counted), as the rest are.
            const std::size_t first = chunk + static_cast<std::size_t>(__builtin_ctzll(line_ends));
            if (first - 1 - scan.line_start < LINE_LIMIT) {
                scan.lines += steps.count(line_ends);
                scan.line_start = chunk + 64 - static_cast<std::size_t>(__builtin_clzll(line_ends));
                continue;
            }
        }
        // A step whose only stops are line ends, LF alone or CR LF, of
        // lines shorter than a piece and without a marker: each lone LF is
        // written as CR LF, behind the stored run before it.
        const std::uint64_t lone_lf = lf & ~lf_after_cr;
        if (odd == lone_lf && scan.marker_after <= scan.line_start && scan.writer != nullptr) {
            const std::uint64_t ends = line_ends | platform::bits_before(lone_lf, chunk, end);
            const std::size_t first = chunk + static_cast<std::size_t>(__builtin_ctzll(ends));
            if (first - scan.line_start < LINE_LIMIT - 1) {
                for (std::uint64_t hits = ends; hits != 0; hits &= hits - 1) {
                    const std::size_t at = chunk + static_cast<std::size_t>(__builtin_ctzll(hits));
                    if (((lone_lf >> (at - chunk)) & 1U) != 0) {
                        if (at - scan.unwritten <= platform::SHORT_LINE) {
                            platform::write_short_line(
                                *scan.writer, scan.bytes + scan.unwritten, at - scan.unwritten);
                        } else {
                            write_stored_run(scan, at);
                            platform::write_stored_text(*scan.writer, "\r\n", 2);
                        }
                        scan.unwritten = at + 1;
                    }
                    scan.line_start = at + 1;
                }
                scan.lines += steps.count(ends);
                continue;
            }
        }
        for (std::uint64_t hits = odd | line_ends; hits != 0; hits &= hits - 1) {
            if (!handle_stop(scan, chunk + static_cast<std::size_t>(__builtin_ctzll(hits)))) {
                return;
            }
        }
    }
    // The rest is plain up to `end`: its whole pieces are lines.
    take_full_pieces(scan, end);
}

// What a scan does SCAN_STEP bytes at a time, with SSE2: the StepMasks, the
// PairedStep, the StepMarks and the PairedStep of LF lines (lf_step) of the
// bytes at a pointer, the bits set in a
// mask, and the copies of fixed size of a run (RUN_COPY bytes) and of a
// replacement (SHORT_LINE bytes).
struct Sse2Steps {
    // A copy of its own, which no call in the loop can change: the compiler
    // keeps it in registers.
    platform::ByteSet<sizeof STOPS> stops;
    platform::ByteSet<sizeof OTHER_STOPS> other_stops;

    StepMasks
    masks(const char* at) const
    {
        return step_masks(stops, at);
    }
    PairedStep
    paired(const char* at) const
    {
        return paired_step(stops, at);
    }
    PairedStep
    marked(const char* at) const
    {
        return marked_step(other_stops, MARKER_START, at);
    }
    PairedSteps
    paired_two(const char* at) const
    {
        const PairedStep first = paired_step(stops, at);
        const PairedStep second = paired_step(stops, at + platform::SCAN_STEP);
        return {{first.line_feeds, second.line_feeds}, first.odd || second.odd, first.odd};
    }
    StepMarks
    marks(const char* at) const
    {
        return step_marks(stops, MARKER_START, at);
    }
    PairedStep
    lf_lines(const char* at) const
    {
        return lf_step(stops, at);
    }
    static std::uint64_t
    count(std::uint64_t bits)
    {
        // A step holds a line or two: counted bit by bit, as SSE2 has no
        // popcount instruction.
        std::uint64_t ones = 0;
        for (; bits != 0; bits &= bits - 1) {
            ++ones;
        }
        return ones;
    }
    static void
    copy_run(char* to, const char* from)
    {
        std::memcpy(to, from, RUN_COPY);
    }
    static void
    copy_short(char* to, const char* from)
    {
        std::memcpy(to, from, platform::SHORT_LINE);
    }
};

void
scan_sse2(PlainScan& scan)
{
    scan_with(Sse2Steps{STOP_BYTES, OTHER_STOP_BYTES}, scan);
}

#if defined(TARVOLD_AVX2_SCAN)
// The stops told apart by their low four bits, for paired_step_avx2.
static_assert(fits_low_nibble_set(STOPS), "two stops share their low four bits");
constexpr LowNibbleSet STOP_NIBBLES = make_low_nibble_set(STOPS);
constexpr LowNibbleSet OTHER_STOP_NIBBLES = make_low_nibble_set(OTHER_STOPS);

// The steps with AVX2, each built for AVX2 too, so that it is inlined into
// scan_avx2 (a lambda would be built without it); every processor with
// AVX2 has the popcount instruction. The copies are of 32 bytes a move,
// where a copy of fixed size would be of 16.
struct Avx2Steps {
    __attribute__((target("avx2"))) StepMasks
    masks(const char* at) const
    {
        return step_masks_avx2(STOPS, at);
    }
    __attribute__((target("avx2"))) PairedStep
    paired(const char* at) const
    {
        return paired_step_avx2(STOP_NIBBLES, at);
    }
    __attribute__((target("avx2"))) PairedSteps
    paired_two(const char* at) const
    {
        return paired_steps_avx2(STOP_NIBBLES, at);
    }
    __attribute__((target("avx2"))) PairedStep
    marked(const char* at) const
    {
        return marked_step_avx2(OTHER_STOP_NIBBLES, MARKER_START, at);
    }
    __attribute__((target("avx2"))) StepMarks
    marks(const char* at) const
    {
        return step_marks_avx2(STOP_NIBBLES, MARKER_START, at);
    }
    __attribute__((target("avx2"))) PairedStep
    lf_lines(const char* at) const
    {
        return lf_step_avx2(STOP_NIBBLES, at);
    }
    __attribute__((target("avx2,popcnt"))) static std::uint64_t
    count(std::uint64_t bits)
    {
        return static_cast<std::uint64_t>(__builtin_popcountll(bits));
    }
    __attribute__((target("avx2"))) static void
    copy_32s(char* to, const char* from, std::size_t length)
    {
        for (std::size_t at = 0; at < length; at += 32) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + at),
                                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + at)));
        }
    }
    __attribute__((target("avx2"))) static void
    copy_run(char* to, const char* from)
    {
        copy_32s(to, from, RUN_COPY);
    }
    __attribute__((target("avx2"))) static void
    copy_short(char* to, const char* from)
    {
        copy_32s(to, from, platform::SHORT_LINE);
    }
};

__attribute__((target("avx2,popcnt"))) void
scan_avx2(PlainScan& scan)
{
    scan_with(Avx2Steps{}, scan);
}
#endif

void
scan_plain(PlainScan& scan)
{
#if defined(TARVOLD_AVX2_SCAN)
    if (chosen_step == ScanStep::WIDEST && has_avx2()) {
        scan_avx2(scan);
        return;
    }
#endif
    scan_sse2(scan);
}

}  // namespace

void
choose_scan_step(ScanStep step)
{
    chosen_step = step;
}

std::uint64_t
take_plain_lines(platform::TextReader& reader,
                 platform::TextWriter* writer,
                 const char* replacement,
                 std::size_t replacement_length)
{
    std::size_t length = 0;
    const char* bytes = platform::untaken_bytes(reader, length);
    const bool stored =
        replacement_length == 0 || std::memchr(replacement, '\n', replacement_length) == nullptr;
    PlainScan scan{bytes, length, writer, replacement, replacement_length, stored};
    static_assert(platform::SCAN_PADDING >= platform::SHORT_LINE,
                  "a short run is read with one copy of fixed size");
    static char short_replacement[platform::SHORT_LINE];
    if (stored && replacement_length <= platform::SHORT_LINE) {
        std::memcpy(short_replacement, replacement, replacement_length);
        scan.short_replacement = short_replacement;
    }
    scan_plain(scan);
    write_stored_run(scan, scan.line_start);
    platform::take_bytes(reader, scan.line_start);
    return scan.lines;
}

}  // namespace tarvold
#endif
