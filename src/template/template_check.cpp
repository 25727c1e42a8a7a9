/*
 * Reads a template piece by piece and prints a warning for each trap it finds, following the
 * segments without opening an output file. check_template hands each piece to check_piece, which
 * looks first at the edge to the piece before, then sends a directive to check_directive and other
 * text to check_text_line. One Check travels through the calls and carries the position, the open
 * segment and the counts. The files already begun are remembered outside it, through
 * note_begun_file, so they are forgotten before the first piece is read.
 */
#include "template/template_check.hpp"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/console.hpp"
#include "run_state/run_state.hpp"
#include "template/begun_files.hpp"
#include "template/directive.hpp"
#include "template/line_output.hpp"
#include "template/segment_table.hpp"

namespace tarvold {
namespace {

// Characters of a piece's end kept to find what the edge to the next cuts:
// the longest directive text less one.
constexpr std::size_t EDGE = 9;

// Bytes after a Ctrl-Z counted at most: a device or a FIFO may never end.
constexpr unsigned long long UNREAD_COUNT_LIMIT = 1ULL << 26;

// State carried from one piece to the next. Within a long line `line` stands still while `piece`
// goes up; at a line's start `piece` is 0 and `edge` is empty.
struct Check {
    const char* name;              // the template, as given
    std::uint64_t line = 1;        // the editor's number of the line being read
    std::uint64_t piece = 0;       // pieces of that line read before this one
    bool open = false;             // a segment is open
    std::uint64_t open_line = 0;   // the line that began it
    std::uint64_t directives = 0;  // directive lines met
    std::uint64_t warnings = 0;    // warnings printed
    char edge[EDGE + 1] = "";      // the last characters of the piece before, as read
};

void warn(Check& check, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Prints under check.line, so a caller that wants another line number must set that first. A text
// too long for the buffer is cut, not overrun.
void
warn(Check& check, const char* format, ...)
{
    char text[LINE_LIMIT + 2 * ARGUMENT_LIMIT];
    std::va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    platform::console_print(
        "%s:%llu: warning: %s\n", check.name, static_cast<unsigned long long>(check.line), text);
    ++check.warnings;
}

// The column in the whole line, counted from 1, of offset `at` in the current piece. With pieces
// of 255 characters, offset 0 of the second piece (piece == 1) is 1 * 255 + 0 + 1 = 256.
unsigned long long
column(const Check& check, std::size_t at)
{
    return static_cast<unsigned long long>(check.piece * LINE_LIMIT + at + 1);
}

// A name for the output file of the extension `extension` (".C  ", ".   ").
void
describe_file(const char* extension, char (&description)[32])
{
    char trimmed[EXTENSION_WIDTH + 1];
    std::size_t length = 0;
    // Starts at 1 to skip the period and stops at the padding: ".C  " gives "C", while ".   "
    // gives nothing and so means the make file.
    for (std::size_t i = 1; i < EXTENSION_WIDTH && extension[i] != ' ' && extension[i] != '\0';
         ++i) {
        trimmed[length++] = extension[i];
    }
    trimmed[length] = '\0';
    if (length == 0) {
        std::snprintf(description, sizeof description, "the make file (no extension)");
    } else {
        std::snprintf(description, sizeof description, "the .%s file", trimmed);
    }
}

// What the edge between the piece before and this one cuts: a marker, or a
// directive text, that neither piece holds whole.
void
check_edge(Check& check, const char* text)
{
    // Holds the end of the piece before and the start of this one, at most EDGE characters of
    // each. The offset `before` is where the two meet.
    char joined[2 * EDGE + 1];
    const std::size_t before = std::strlen(check.edge);
    std::memcpy(joined, check.edge, before);
    std::size_t joined_length = before;
    for (std::size_t i = 0; i < EDGE && text[i] != '\0'; ++i) {
        joined[joined_length++] = text[i];
    }
    joined[joined_length] = '\0';
    char upper[2 * EDGE + 1];
    upper_case_copy(upper, joined);
    for (const char* at = std::strstr(joined, marker); at != nullptr;
         at = std::strstr(at + 1, marker)) {
        const auto start = static_cast<std::size_t>(at - joined);
        // Only a match that starts before the edge and ends after it is cut; one that lies whole
        // on either side is left out. With nine characters kept, a %%APP at offset 7 ends at 12,
        // past 9, and is reported.
        if (start < before && start + MARKER_LENGTH > before) {
            warn(check,
                 "the piece edge at column %llu cuts the marker %s: it is not replaced",
                 column(check, 0),
                 marker);
        }
    }
    for (const SegmentEntry& row : segment_table) {
        const std::size_t length = std::strlen(row.directive);
        for (const char* at = std::strstr(upper, row.directive); at != nullptr;
             at = std::strstr(at + 1, row.directive)) {
            const auto start = static_cast<std::size_t>(at - upper);
            // The same test as for the marker, but on the upper-cased copy, since directives count
            // in either letter case.
            if (start < before && start + length > before) {
                warn(check,
                     "the piece edge at column %llu cuts the directive text %s: it does not count",
                     column(check, 0),
                     row.directive);
            }
        }
    }
}

// A segment of the file with the extension `extension` begins.
void
begin(Check& check, const char* extension, const char* directive)
{
    // Gives the line that began this file earlier, or 0 for a first time. Lines count from 1, so 0
    // can't be mistaken for one. The note is taken even when no warning follows.
    const std::uint64_t first = note_begun_file(extension_code(extension), check.line);
    if (first != 0) {
        char description[32];
        describe_file(extension, description);
        warn(check,
             "%s begins %s a second time (first on line %llu): it is emptied and keeps only the "
             "lines of the later segment",
             directive,
             description,
             static_cast<unsigned long long>(first));
    }
    check.open = true;
    check.open_line = check.line;
}

// Checks a directive line of row `row` and moves the open segment on. `upper` must hold that row's
// directive text, because the search result is used without a test for null.
void
check_directive(Check& check, const char* upper, int row)
{
    const SegmentEntry& entry = segment_table[row];
    const char* at = std::strstr(upper, entry.directive);
    for (const char* c = upper; c < at; ++c) {
        if (*c != ' ' && *c != '\t') {
            warn(check,
                 "text before the directive text %s: the whole line counts as the "
                 "directive and is not written",
                 entry.directive);
            break;
        }
    }
    // Row SEG_USER is left out because there the characters after the text are the extension. For
    // the others "$ENDING" still counts as $END, and is reported.
    if (row != SEG_USER && is_extension_character(at[std::strlen(entry.directive)])) {
        warn(check,
             "letters or digits right after %s: the line counts as %s all the same",
             entry.directive,
             entry.directive);
    }
    // Looking at later rows is enough: rows are tried in table order, so `row` is the first that
    // matches. In "$END $BEGIN C" the row is that of $BEGIN C, and $END is found here as the one
    // that doesn't count.
    for (int other = row + 1; other < SEGMENT_COUNT; ++other) {
        if (std::strstr(upper, segment_table[other].directive) != nullptr) {
            warn(check,
                 "two directive texts on one line, %s and %s: only %s counts",
                 entry.directive,
                 segment_table[other].directive,
                 entry.directive);
            break;
        }
    }
    if (row == SEG_USER) {
        char extension[EXTENSION_WIDTH + 1];
        if (!take_user_extension(upper, extension)) {
            warn(check,
                 "illegal directive: more than three letters or digits after %s; the line changes "
                 "nothing",
                 entry.directive);
            // Leaves before any change to the state: a segment that was open stays open, as in
            // begin_user_segment.
            return;
        }
        // A segment still open ends here without a warning; only the named directives below give
        // one.
        begin(check, extension, entry.directive);
    } else if (row == SEG_END) {
        if (!check.open) {
            warn(check, "%s without an open segment", entry.directive);
        }
        check.open = false;
    } else {
        if (check.open) {
            warn(check,
                 "%s while the segment begun on line %llu is open: that segment ends here",
                 entry.directive,
                 static_cast<unsigned long long>(check.open_line));
        }
        begin(check, entry.extension, entry.directive);
    }
}

// Looks for near misses in a line that holds no directive: a $BEGIN with wrong spacing, and a
// marker in the wrong letter case.
void
check_text_line(Check& check, const char* text, const char* upper)
{
    const char* const begin_word = "$BEGIN";
    for (const char* at = std::strstr(upper, begin_word); at != nullptr;
         at = std::strstr(at + 1, begin_word)) {
        const char* after = at + std::strlen(begin_word);
        if (after[0] == '\t' || (after[0] == ' ' && (after[1] == ' ' || after[1] == '\t'))) {
            warn(check,
                 "$BEGIN followed by more than one blank or by a tab is no directive: the line is "
                 "text%s",
                 check.open ? ", written into the open segment" : "");
        }
    }
    // The search runs on the upper-cased copy and the comparison on the text as read, at the same
    // offset. "%%app" is found in the first, differs in the second, and is reported; "%%APP" is
    // equal in both and passes.
    for (const char* at = std::strstr(upper, marker); at != nullptr;
         at = std::strstr(at + 1, marker)) {
        const auto start = static_cast<std::size_t>(at - upper);
        if (std::strncmp(text + start, marker, MARKER_LENGTH) != 0) {
            warn(check,
                 "%.5s at column %llu is no marker (the marker is %s, in capitals): "
                 "it is written as it stands",
                 text + start,
                 column(check, start),
                 marker);
        }
    }
}

// Checks one piece of `length` bytes, its line end included. `length` must not be 0, since the
// last byte is read at once.
void
check_piece(Check& check, const char* line, std::size_t length)
{
    // The text is shorter than what was read only if a NUL stands inside. For "ab", NUL, "cd" and
    // a line end, length is 6 and text_length 2, so 6 - 2 - 1 - 1 = 2 bytes are dropped.
    const std::size_t text_length = std::strlen(line);
    const bool ends_line = line[length - 1] == '\n';
    if (text_length < length) {
        // The bytes between the NUL and the line's end.
        const std::size_t dropped = length - text_length - 1 - (ends_line ? 1 : 0);
        warn(check,
             "a NUL at column %llu ends the line's text: the %llu byte%s after it %s dropped",
             column(check, text_length),
             static_cast<unsigned long long>(dropped),
             dropped == 1 ? "" : "s",
             dropped == 1 ? "is" : "are");
    }
    // Asked only of the first piece, so a long line is reported once. A line of 254 characters and
    // its line end also fills LINE_LIMIT, but ends_line keeps it out.
    if (check.piece == 0 && length == LINE_LIMIT && !ends_line) {
        warn(check,
             "a line longer than 254 characters is read in pieces of 255, each a line of its own");
    }
    if (check.piece > 0) {
        check_edge(check, line);
    }
    char upper[LINE_LIMIT + 1];
    upper_case_copy(upper, line);
    const int row = find_directive(upper);
    if (row != SEGMENT_COUNT) {
        if (check.piece > 0) {
            warn(check,
                 "the directive text %s stands in a later piece of this long line: it counts there",
                 segment_table[row].directive);
        }
        ++check.directives;
        check_directive(check, upper, row);
    } else {
        check_text_line(check, line, upper);
    }
    // Replaces the edge only now, after check_edge has used the old one. A text shorter than EDGE
    // is kept whole.
    const std::size_t kept = text_length < EDGE ? text_length : EDGE;
    std::memcpy(check.edge, line + text_length - kept, kept);
    check.edge[kept] = '\0';
    // A line end starts a new line with an empty edge, so nothing is ever joined across two lines.
    if (ends_line) {
        ++check.line;
        check.piece = 0;
        check.edge[0] = '\0';
    } else {
        ++check.piece;
    }
}

}  // namespace

std::uint64_t
check_template(platform::TextReader& reader, const char* name)
{
    Check check;
    check.name = name;
    forget_begun_files();
    char line[LINE_LIMIT + 1];
    for (std::size_t length; (length = platform::read_text_line(reader, line, LINE_LIMIT)) != 0;) {
        check_piece(check, line, length);
    }
    const unsigned long long unread = platform::count_unread_bytes(reader, UNREAD_COUNT_LIMIT);
    // A count above the limit means that counting stopped early, so the message gives the limit as
    // a lower bound.
    if (unread > UNREAD_COUNT_LIMIT) {
        warn(check,
             "a Ctrl-Z ends the template here: more than %llu bytes after it are never read",
             UNREAD_COUNT_LIMIT);
    } else if (unread != 0) {
        warn(check,
             "a Ctrl-Z ends the template here: the %llu byte%s after it %s never read",
             unread,
             unread == 1 ? "" : "s",
             unread == 1 ? "is" : "are");
    }
    if (check.directives == 0) {
        check.line = 1;
        warn(check, "the template holds no directive: a run of it makes no file");
    }
    platform::console_print("%s: %llu warning%s\n",
                            name,
                            static_cast<unsigned long long>(check.warnings),
                            check.warnings == 1 ? "" : "s");
    return check.warnings;
}

}  // namespace tarvold
