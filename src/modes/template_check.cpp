#include "modes/template_check.hpp"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "messages/messages.hpp"
#include "modes/begun_files.hpp"
#include "modes/verify.hpp"
#include "names/letter_case.hpp"
#include "platform/console.hpp"
#include "run_state/run_state.hpp"
#include "template/derived_markers.hpp"
#include "template/directive.hpp"
#include "template/line_output.hpp"
#include "template/markers.hpp"
#include "template/segment_table.hpp"
#include "template/values.hpp"
#include "text/letters.hpp"

namespace tarvold {
namespace {

// --check: where the check of the template stands.
constexpr std::size_t CHECK_EDGE = 9;  // the longest directive text less one
struct CheckState {
    const char* name = "";           // the template, as given
    std::uint64_t line = 1;          // the editor's number of the line being read
    std::uint64_t piece = 0;         // pieces of that line read before this one
    std::uint64_t warnings = 0;      // warnings printed
    std::uint64_t notes = 0;         // notes printed
    std::uint64_t end_line = 0;      // the $END after which no segment has begun, or 0
    bool noted = false;              // the text after that $END has had its note
    bool stopped = false;            // the warning limit was reached
    char edge[CHECK_EDGE + 1] = "";  // the last characters of the piece before, as read
    std::uint64_t values_used = 0;   // bit i: a line uses the value i
};
static_assert(VALUE_LIMIT <= 64, "a bit for each value in CheckState::values_used");
CheckState check;

// Characters of a piece's end kept to find what the edge to the next cuts.
constexpr std::size_t EDGE = CHECK_EDGE;

// Bytes after a Ctrl-Z counted at most: a device or a FIFO may never end.
constexpr unsigned long long UNREAD_COUNT_LIMIT = 1ULL << 26;

constexpr char BYTE_ORDER_MARK[] = "\xEF\xBB\xBF";
constexpr std::size_t BYTE_ORDER_MARK_LENGTH = 3;

// Has no blank after it, unlike the spacing that a directive needs, so that check_text_line also
// finds a $BEGIN that is spaced wrongly.
const char BEGIN_WORD[] = "$BEGIN";
constexpr std::size_t BEGIN_WORD_LENGTH = 6;

// Declared apart from its definition because the format attribute is not accepted on a definition.
// The 0 says that the arguments come as a va_list, so only the format string itself is checked.
void print_finding(const char* kind, const char* format, std::va_list arguments)
    __attribute__((format(printf, 2, 0)));

void
print_finding(const char* kind, const char* format, std::va_list arguments)
{
    // A finding longer than this is cut by vsnprintf, not written past the end.
    char finding[LINE_LIMIT + 2 * ARGUMENT_LIMIT];
    std::vsnprintf(finding, sizeof finding, format, arguments);
    platform::console_print(text::CHECK_FINDING,
                            check.name,
                            static_cast<unsigned long long>(check.line),
                            kind,
                            finding);
}

void warn(const char* format, ...) __attribute__((format(printf, 1, 2)));
void note(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The warning that reaches CHECK_WARNING_LIMIT is still printed, followed by the message that the
// check stops. Later calls return at once, so callers need not test check.stopped, and the count
// stays at the limit.
void
warn(const char* format, ...)
{
    if (check.stopped) {
        return;
    }
    std::va_list arguments;
    va_start(arguments, format);
    print_finding("warning", format, arguments);
    va_end(arguments);
    if (++check.warnings == CHECK_WARNING_LIMIT) {
        check.stopped = true;
        platform::console_print(text::CHECK_STOPPED,
                                check.name,
                                static_cast<unsigned long long>(check.line),
                                static_cast<unsigned long long>(CHECK_WARNING_LIMIT));
    }
}

// Counted apart from the warnings: a note moves the check no nearer to its limit and is not in the
// number that check_finish returns.
void
note(const char* format, ...)
{
    std::va_list arguments;
    va_start(arguments, format);
    print_finding("note", format, arguments);
    va_end(arguments);
    ++check.notes;
}

// Turns an offset in the present piece into a column of the whole line, counted from 1. Offset 0
// of piece 1 is column LINE_LIMIT + 1, as each piece before it filled LINE_LIMIT bytes.
unsigned long long
column(std::size_t at)
{
    return static_cast<unsigned long long>(check.piece * LINE_LIMIT + at + 1);
}

const char*
plural(unsigned long long count)
{
    return count == 1 ? "" : "s";
}

// The letters of the extension `extension` (".C  ", ".   ") without its
// dot and its padding blanks; gives their number.
std::size_t
trim_extension(const char* extension, char (&trimmed)[EXTENSION_WIDTH + 1])
{
    std::size_t length = 0;
    for (std::size_t i = 1; i < EXTENSION_WIDTH && extension[i] != ' ' && extension[i] != '\0';
         ++i) {
        trimmed[length++] = extension[i];
    }
    trimmed[length] = '\0';
    return length;
}

// A name for the output file of the extension `extension` (".C  ", ".   ").
void
describe_file(const char* extension, char (&description)[32])
{
    char trimmed[EXTENSION_WIDTH + 1];
    if (trim_extension(extension, trimmed) == 0) {
        std::snprintf(description, sizeof description, "the make file (no extension)");
    } else {
        std::snprintf(description, sizeof description, "the .%s file", trimmed);
    }
}

// The extension that an output name ends with.
const char*
extension_of(const char* output_name)
{
    // Counts back from the end, so the name must still carry the blanks that pad its extension to
    // EXTENSION_WIDTH.
    const std::size_t length = std::strlen(output_name);
    return length < EXTENSION_WIDTH ? output_name : output_name + length - EXTENSION_WIDTH;
}

// Whether `text` holds only blanks, tabs and line ends.
bool
is_blank(const char* text)
{
    return text[std::strspn(text, " \t\r\n")] == '\0';
}

// Where the text of the first line begins: behind a byte order mark.
std::size_t
text_start(const char* line)
{
    // The mark counts only at the very start of the template; the same bytes in a later line or
    // piece are ordinary text.
    const bool mark = check.line == 1 && check.piece == 0 &&
                      std::strncmp(line, BYTE_ORDER_MARK, BYTE_ORDER_MARK_LENGTH) == 0;
    return mark ? BYTE_ORDER_MARK_LENGTH : 0;
}

// What the edge between the piece before and this one cuts: a marker, or a
// directive text, that neither piece holds whole.
void
check_edge(const char* text)
{
    // Room for both halves: check_line_done keeps at most EDGE characters in check.edge, and at
    // most EDGE are taken from this piece.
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
    // %%APP, and the derived markers and the values in a template that asks
    // for them.
    const std::size_t marker_count = markers_in_use();
    for (std::size_t m = 0; m < marker_count; ++m) {
        const char* cut = marker_text(m);
        const std::size_t length = marker_length(m);
        for (const char* at = std::strstr(joined, cut); at != nullptr;
             at = std::strstr(at + 1, cut)) {
            const auto start = static_cast<std::size_t>(at - joined);
            // Only a match that begins before the edge and ends behind it is cut. With "x%%A" kept
            // and "PP.C" next, `before` is 4 and %%APP starts at 1 and ends at 6, so it is told. A
            // match wholly on one side belongs to the checks of that piece.
            if (start < before && start + length > before) {
                warn(text::CHECK_EDGE_CUTS_MARKER, column(0), cut);
            }
        }
    }
    // Directives are sought in the capitals copy, as they count in any letters, while the markers
    // above must match exactly.
    for (const SegmentEntry& row : segment_table) {
        const std::size_t length = std::strlen(row.directive);
        for (const char* at = std::strstr(upper, row.directive); at != nullptr;
             at = std::strstr(at + 1, row.directive)) {
            const auto start = static_cast<std::size_t>(at - upper);
            if (start < before && start + length > before) {
                warn(text::CHECK_EDGE_CUTS_DIRECTIVE, column(0), row.directive);
            }
        }
    }
}

// The extension of a legal "$BEGIN ." line, `extension` as the run takes
// it: empty, or ended by a character that is no blank and no line end, it is
// seldom what was meant.
void
check_user_extension(const char* upper, const char (&extension)[EXTENSION_WIDTH + 1])
{
    // The caller has already had read_user_extension accept the line, so the directive is known to
    // be in it and strstr cannot give null here.
    const char* directive = segment_table[SEG_USER].directive;
    const char* after = std::strstr(upper, directive) + std::strlen(directive);
    const std::size_t length = std::strcspn(extension + 1, " ");
    char description[32];
    describe_file(extension, description);
    const char stop = after[length];
    if (length == 0) {
        warn(text::CHECK_NO_EXTENSION, directive, description);
    } else if (stop != '\0' && std::strchr(" \t\r\n", stop) == nullptr) {
        // Made unsigned first, so that a byte above 127 compares and prints as its own value. A
        // printable one is shown in quotes, another as two hexadecimal digits; "byte 80" and its
        // NUL fill `shown` exactly.
        const auto byte = static_cast<unsigned char>(stop);
        char shown[8];
        std::snprintf(shown, sizeof shown, byte >= 33 && byte < 127 ? "'%c'" : "byte %02X", byte);
        warn(text::CHECK_EXTENSION_AT_PUNCTUATION,
             shown,
             column(static_cast<std::size_t>(after - upper) + length),
             description);
    }
}

void
check_directive(const char* line, const char* upper, int row)
{
    const SegmentEntry& entry = segment_table[row];
    const char* at = std::strstr(upper, entry.directive);
    bool told = false;
    // A line that may be meant as text: in a template that asks for the
    // derived names, $TEXT before it keeps it so.
    const char* const keep = markers_asked ? text::CHECK_KEEP_AS_TEXT : "";
    for (const char* c = upper + text_start(line); c < at; ++c) {
        if (*c != ' ' && *c != '\t') {
            warn(text::CHECK_TEXT_BEFORE_DIRECTIVE, entry.directive, keep);
            told = true;
            break;
        }
    }
    const char* after = at + std::strlen(entry.directive);
    if (row != SEG_USER && is_extension_character(*after)) {
        warn(text::CHECK_LETTERS_AFTER_DIRECTIVE, entry.directive, entry.directive);
        told = true;
    } else if (row != SEG_USER && std::strchr(" \t\r\n", *after) == nullptr && *after != '\0') {
        // $BEGIN C++ writes the C file.
        const std::size_t run = std::strcspn(after, " \t\r\n");
        warn(text::CHECK_CHARACTERS_AFTER_DIRECTIVE,
             static_cast<int>(run),
             line + (after - upper),
             entry.directive,
             entry.directive);
        told = true;
    }
    for (int other = row + 1; other < SEGMENT_COUNT; ++other) {
        if (std::strstr(upper, segment_table[other].directive) != nullptr) {
            warn(text::CHECK_TWO_DIRECTIVES,
                 entry.directive,
                 segment_table[other].directive,
                 entry.directive);
            told = true;
            break;
        }
    }
    char extension[EXTENSION_WIDTH + 1];
    if (row == SEG_USER && read_user_extension(upper, extension)) {
        const std::size_t length = std::strcspn(extension + 1, " ");
        const char stop = after[length];
        check_user_extension(upper, extension);
        told = told || length == 0 || (stop != '\0' && std::strchr(" \t\r\n", stop) == nullptr);
        after += length;
    } else if (row == SEG_USER) {
        told = true;  // an illegal directive, told of by the line rules
    }
    // What follows the directive on its line goes into no file: a comment
    // there is lost.
    const char* rest = after + std::strspn(after, " \t");
    if (!told && std::strchr("\r\n", *rest) == nullptr && *rest != '\0') {
        warn(text::CHECK_TEXT_AFTER_DIRECTIVE,
             entry.directive,
             column(static_cast<std::size_t>(rest - upper)));
    }
}

// Whether the piece `text` ends at `end` with no line end: a long line's
// piece, whose last characters the next piece's edge check looks at.
bool
cut_at(const char* end)
{
    return *end == '\0';
}

// A marker that letters or digits follow runs on into them: the run writes
// what it stands for, then them (%%APPDATA, %%BASENAME).
void
check_runs_on(const char* at, std::size_t length, std::size_t start)
{
    const char* next = at + length;
    std::size_t run = 0;
    while (is_extension_character(next[run]) || text::is_lower_letter(next[run])) {
        ++run;
    }
    if (run != 0 && !cut_at(next + run)) {
        warn(text::CHECK_MARKERS_RUN_ON,
             static_cast<int>(length + run),
             at,
             column(start),
             static_cast<int>(run),
             next,
             static_cast<int>(length),
             at,
             static_cast<int>(run),
             next);
    }
}

// The kind of string that the open segment's file writes values into, by
// its extension: C or C++ code, a resource script, XML; or none.
const ValueForm*
string_form_of_file(bool open)
{
    if (!open) {
        return nullptr;
    }
    char trimmed[EXTENSION_WIDTH + 1];
    trim_extension(extension_of(output_names[current_segment]), trimmed);
    struct Kind {
        const char* extension;
        text::StringForm form;
    };
    static const Kind kinds[] = {
        {"C", text::StringForm::C_STRING},
        {"H", text::StringForm::C_STRING},
        {"CPP", text::StringForm::C_STRING},
        {"CXX", text::StringForm::C_STRING},
        {"CC", text::StringForm::C_STRING},
        {"HPP", text::StringForm::C_STRING},
        {"HXX", text::StringForm::C_STRING},
        {"HH", text::StringForm::C_STRING},
        {"INL", text::StringForm::C_STRING},
        {"RC", text::StringForm::RC_STRING},
        {"MFT", text::StringForm::XML},
        {"XML", text::StringForm::XML},
    };
    for (const Kind& kind : kinds) {
        if (std::strcmp(trimmed, kind.extension) == 0) {
            for (const ValueForm& form : value_forms) {
                if (form.form == kind.form) {
                    return &form;
                }
            }
        }
    }
    return nullptr;
}

// Whether the byte `at` of the line `text` stands inside a string of the
// file's kind: between the quotes of a C string or a resource script's
// string (a comment ends the search), anywhere in XML.
bool
inside_string(const char* text, const char* at, text::StringForm form)
{
    if (form == text::StringForm::XML) {
        return true;
    }
    bool in_string = false;
    char quote = '\0';
    for (const char* c = text; c < at; ++c) {
        if (in_string) {
            if (form == text::StringForm::C_STRING && *c == '\\' && c + 1 < at) {
                ++c;
            } else if (*c == quote) {
                in_string = false;
            }
        } else if (*c == '/' && (c[1] == '/' || c[1] == '*')) {
            return false;
        } else if (*c == '"' || (form == text::StringForm::C_STRING && *c == '\'')) {
            in_string = true;
            quote = *c;
        }
    }
    return in_string && quote == '"';
}

// The derived markers: replaced only in a template that asks for them, and
// in one that does, a word like a marker that is none, one in other
// letters, or one that runs on into a word.
void
check_derived_markers(const char* text, bool open)
{
    const ValueForm* string_form = string_form_of_file(open);
    if (asks_for_derived_names(text) && directive_count != 0) {
        warn(text::CHECK_MARKERS_LINE_LATE, MARKERS_LINE);
    }
    if (names_a_value(text) && (directive_count != 0 || !markers_asked)) {
        warn(text::CHECK_VALUE_LINE_IGNORED, VALUE_LINE, MARKERS_LINE);
    }
    // A value's own line names it, and uses it not.
    if (directive_count == 0 && names_a_value(text)) {
        return;
    }
    const std::size_t count = markers_in_use() > MARKER_COUNT ? markers_in_use() : MARKER_COUNT;
    for (const char* at = std::strstr(text, "%%"); at != nullptr; at = std::strstr(at + 1, "%%")) {
        const auto start = static_cast<std::size_t>(at - text);
        const std::size_t found = marker_at(at, std::strlen(at), count);
        const std::size_t derived = found != 0 && found != count ? marker_length(found) : 0;
        if (found >= MARKER_COUNT && found != count) {
            check.values_used |= std::uint64_t{1} << value_of_marker(found);
        }
        if (!markers_asked && derived != 0) {
            warn(text::CHECK_DERIVED_NOT_ASKED,
                 static_cast<int>(derived),
                 at,
                 column(start),
                 MARKERS_LINE);
            continue;
        }
        if (derived != 0) {
            check_runs_on(at, derived, start);
            const bool plain_value =
                found >= MARKER_COUNT && found < MARKER_COUNT + template_values.count &&
                template_values.sources[found - MARKER_COUNT] != ValueSource::DERIVED;
            if (plain_value && string_form != nullptr &&
                inside_string(text, at, string_form->form)) {
                char form_name[FORM_NAME_LIMIT + 1];
                std::snprintf(form_name,
                              sizeof form_name,
                              "%%%%%s%.*s",
                              string_form->prefix,
                              static_cast<int>(derived - 2),
                              at + 2);
                warn(text::CHECK_VALUE_IN_STRING,
                     static_cast<int>(derived),
                     at,
                     column(start),
                     string_form->meaning,
                     form_name);
            }
            continue;
        }
        // %%APP in any letters is the line rules' (check_text_line).
        if (same_letters(at, MARKER_LENGTH, marker)) {
            continue;
        }
        // A derived marker in other letters (%%base, %%Ident) is none.
        bool other_letters = false;
        for (std::size_t m = 1; m < MARKER_COUNT; ++m) {
            const std::size_t length = markers[m].length;
            if (same_letters(at, length, markers[m].text)) {
                warn(text::CHECK_MARKER_CASE,
                     static_cast<int>(length),
                     at,
                     column(start),
                     markers[m].text);
                other_letters = true;
                break;
            }
        }
        std::size_t word = 2;
        while (at[word] >= 'A' && at[word] <= 'Z') {
            ++word;
        }
        // A word that the piece's end cuts is the edge check's.
        if (other_letters || cut_at(at + word)) {
            continue;
        }
        if (template_values.count != 0 && word > 4) {
            warn(text::CHECK_VALUE_NOT_NAMED,
                 static_cast<int>(word),
                 at,
                 column(start),
                 VALUE_LINE,
                 static_cast<int>(word),
                 at);
        } else if (markers_asked && word > 2 && std::strncmp(at, marker, MARKER_LENGTH) != 0) {
            warn(text::CHECK_DERIVED_MARKER_CASE,
                 static_cast<int>(word),
                 at,
                 column(start),
                 marker,
                 markers[1].text,
                 markers[2].text,
                 markers[3].text,
                 markers[4].text,
                 markers[5].text);
        }
    }
}

void
check_text_line(const char* text, const char* upper, bool open)
{
    const char* const written = open ? ", written into the open segment" : "";
    if (!markers_asked && !line_goes_on && begins_text_line(text)) {
        warn(text::CHECK_TEXT_LINE_IGNORED, TEXT_LINE, MARKERS_LINE, TEXT_LINE);
    }
    // A $TEXT line is text by its author's word: what would make another
    // line a directive is no trap in it.
    for (const char* at = piece_of_text_line ? nullptr : std::strstr(upper, BEGIN_WORD);
         at != nullptr;
         at = std::strstr(at + 1, BEGIN_WORD)) {
        const char* after = at + BEGIN_WORD_LENGTH;
        if (after[0] == '\t' || (after[0] == ' ' && (after[1] == ' ' || after[1] == '\t'))) {
            warn(text::CHECK_BEGIN_SPACING, written);
        } else if (at == upper + std::strspn(upper, " \t")) {
            warn(text::CHECK_BEGIN_UNKNOWN, column(static_cast<std::size_t>(at - upper)), written);
        }
    }
    // A value's own line names its marker, and writes nothing.
    const bool names_value = directive_count == 0 && names_a_value(text);
    for (const char* at = names_value ? nullptr : std::strstr(upper, marker); at != nullptr;
         at = std::strstr(at + 1, marker)) {
        const auto start = static_cast<std::size_t>(at - upper);
        if (std::strncmp(text + start, marker, MARKER_LENGTH) != 0) {
            warn(text::CHECK_MARKER_CASE_AT_EDGE, text + start, column(start), marker);
        } else {
            check_runs_on(text + start, MARKER_LENGTH, start);
        }
    }
    check_derived_markers(text, open);
    if (!open && check.end_line != 0 && !check.noted && !is_blank(text)) {
        check.noted = true;
        note(text::CHECK_TEXT_AFTER_END, static_cast<unsigned long long>(check.end_line));
    }
}

// What the piece's bytes themselves hold: a NUL, the length of a long line,
// a byte order mark.
void
check_bytes(const char* line, std::size_t text_length)
{
    // line_length counts the bytes read, while text_length stops at the first NUL. The two differ
    // only if the piece holds a NUL, and a line end behind it is then visible through line_length
    // alone.
    const std::size_t length = line_length;
    const bool ends_line = length > 0 && line[length - 1] == '\n';
    if (check.line == 1 && check.piece == 0 && begins_utf16(line, length)) {
        warn(text::CHECK_UTF16, static_cast<unsigned char>(line[0]) == 0xFF ? "FF FE" : "FE FF");
    }
    if (text_start(line) != 0) {
        warn(text::CHECK_UTF8_MARK);
    }
    if (text_length < length) {
        // The bytes between the NUL and the line's end.
        const std::size_t dropped = length - text_length - 1 - (ends_line ? 1 : 0);
        if (ends_line) {
            warn(text::CHECK_NUL_JOINS_LINES,
                 column(text_length),
                 static_cast<unsigned long long>(dropped),
                 plural(dropped));
        } else {
            warn(text::CHECK_NUL_DROPS_BYTES,
                 column(text_length),
                 static_cast<unsigned long long>(dropped),
                 plural(dropped),
                 dropped == 1 ? "is" : "are");
        }
    }
    // Tested on the first piece alone, so a long line is told once however many pieces it has. A
    // line of LINE_LIMIT - 1 characters still fits with its line end.
    if (check.piece == 0 && length == LINE_LIMIT && !ends_line) {
        warn(text::CHECK_LONG_LINE,
             static_cast<unsigned long long>(LINE_LIMIT - 1),
             static_cast<unsigned long long>(LINE_LIMIT));
    }
}

}  // namespace

void
check_start(const char* name)
{
    check = CheckState{};
    check.name = name;
    forget_begun_files();
}

std::uint64_t
check_line_number()
{
    return check.line;
}

// `row` is the directive's row in segment_table, or SEGMENT_COUNT when the piece has none. Must
// run before check_line_done, which replaces the edge kept from the piece before and moves the
// line number on.
void
check_line(int row, bool open)
{
    const char* line = line_buffer;
    const std::size_t text_length = std::strlen(line);
    check_bytes(line, text_length);
    if (check.piece > 0) {
        check_edge(line);
    }
    char upper[LINE_LIMIT + 1];
    upper_case_copy(upper, line);
    if (row == SEGMENT_COUNT) {
        check_text_line(line, upper, open);
        return;
    }
    if (check.piece > 0) {
        warn(text::CHECK_DIRECTIVE_IN_LATER_PIECE, segment_table[row].directive);
    }
    check_directive(line, upper, row);
    char extension[EXTENSION_WIDTH + 1];
    if (row == SEG_END) {
        check.end_line = check.line;
        check.noted = false;
    } else if (row != SEG_USER || read_user_extension(upper, extension)) {
        // A legal $BEGIN ends the stretch after an $END. An illegal "$BEGIN ." opens nothing, so
        // the text behind it still counts as text after that $END.
        check.end_line = 0;
    }
}

void
check_line_done()
{
    const char* line = line_buffer;
    const std::size_t text_length = std::strlen(line);
    const std::size_t kept = text_length < EDGE ? text_length : EDGE;
    std::memcpy(check.edge, line + text_length - kept, kept);
    check.edge[kept] = '\0';
    // Looks at the last byte read, not the last of the text, as a NUL may hide the line end. The
    // edge is emptied at a line end because nothing can be cut between two lines.
    if (line_length > 0 && line[line_length - 1] == '\n') {
        ++check.line;
        check.piece = 0;
        check.edge[0] = '\0';
    } else {
        ++check.piece;
    }
}

// Takes the extension from the output's name, not from the table, so output_names[row] must
// already hold the name of the segment being begun.
void
check_begun_again(int row, std::uint64_t first_line)
{
    char description[32];
    describe_file(extension_of(output_names[row]), description);
    warn(text::CHECK_BEGUN_AGAIN,
         segment_table[row].directive,
         description,
         static_cast<unsigned long long>(first_line));
}

void
check_begin_while_open(int row, std::uint64_t begun_line)
{
    warn(text::CHECK_BEGIN_WHILE_OPEN,
         segment_table[row].directive,
         static_cast<unsigned long long>(begun_line));
}

void
check_illegal_directive()
{
    warn(text::CHECK_ILLEGAL_DIRECTIVE, segment_table[SEG_USER].directive);
}

void
check_end_without_begin()
{
    warn(text::CHECK_END_WITHOUT_BEGIN, segment_table[SEG_END].directive);
}

void
check_value_line_fault(const char* why)
{
    // Passed as an argument, not as the format, so that percent signs in `why`, such as those of a
    // marker, are printed as they are.
    warn("%s", why);
}

bool
check_stopped()
{
    return check.stopped;
}

// A check that stopped early skips these last tests, as its reading did not reach the end and
// would make them tell of things that are not so. The summary is printed either way.
std::uint64_t
check_finish(platform::TextReader& reader)
{
    if (!check.stopped) {
        const unsigned long long unread = platform::count_unread_bytes(reader, UNREAD_COUNT_LIMIT);
        // A count above the limit means that counting was given up, so the message says "more
        // than" the limit and gives no exact number.
        if (unread > UNREAD_COUNT_LIMIT) {
            warn(text::CHECK_CTRL_Z_MORE, UNREAD_COUNT_LIMIT);
        } else if (unread != 0) {
            warn(text::CHECK_CTRL_Z, unread, plural(unread), unread == 1 ? "is" : "are");
        }
        if (directive_count == 0) {
            // The line number is set by hand here and for the unused values below, since these
            // findings belong to the whole template or to an earlier line. No piece is read after
            // this, so the old number is not needed again.
            check.line = 1;
            warn(text::CHECK_NO_DIRECTIVE);
        }
        // The values named that no line uses.
        for (std::size_t i = 0; i < template_values.count; ++i) {
            const bool used = (check.values_used >> i & 1) != 0;
            if (!used && template_values.sources[i] != ValueSource::DERIVED) {
                check.line = template_values.named_on[i];
                warn(text::CHECK_VALUE_NOT_USED, template_values.names[i]);
            }
        }
    }
    if (check.notes == 0) {
        platform::console_print(text::CHECK_SUMMARY,
                                check.name,
                                static_cast<unsigned long long>(check.warnings),
                                plural(check.warnings));
    } else {
        platform::console_print(text::CHECK_SUMMARY_NOTES,
                                check.name,
                                static_cast<unsigned long long>(check.warnings),
                                plural(check.warnings),
                                static_cast<unsigned long long>(check.notes),
                                plural(check.notes));
    }
    return check.warnings;
}

}  // namespace tarvold
