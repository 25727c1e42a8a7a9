#include "skeletons/template_text.hpp"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "messages/messages.hpp"
#include "names/letter_case.hpp"
#include "platform/console.hpp"
#include "platform/text_reader.hpp"
#include "skeletons/name_forms.hpp"
#include "template/derived_markers.hpp"
#include "template/markers.hpp"
#include "template/segment_table.hpp"
#include "template/values.hpp"
#include "text/letters.hpp"

namespace tarvold {
namespace {

using platform::console_print;

char line[SOURCE_LINE_LIMIT + 2];
// A line with its forms replaced: a form of one byte (a value's text) may
// become a marker of FORM_NAME_LIMIT characters.
char replaced[SOURCE_LINE_LIMIT * FORM_NAME_LIMIT + 8];

// The line with each pair of percent signs doubled, for a text line.
char escaped[SOURCE_LINE_LIMIT * 2 + 2];

// Whether the program's line `text` must be a text line of the template:
// it holds a directive text in any letter case, what may be a marker's
// text, or begins as a text line, a $MARKERS or a $VALUE line itself.
bool
needs_text_line(const char* text)
{
    static char upper[SOURCE_LINE_LIMIT + 2];
    upper_case_copy(upper, text);
    for (const SegmentEntry& row : segment_table) {
        if (std::strstr(upper, row.directive) != nullptr) {
            return true;
        }
    }
    // Every marker, a value's and its forms' too, is two percent signs
    // and a capital.
    for (const char* at = std::strchr(text, MARKER_START); at != nullptr;
         at = std::strchr(at + 1, MARKER_START)) {
        if (at[1] == MARKER_START && text::is_upper_letter(at[2])) {
            return true;
        }
    }
    return begins_text_line(text) || asks_for_derived_names(text) || names_a_value(text);
}

// Checks one line of a program's file (`length` bytes, its line feed not
// among them) and appends it to the template with the base path's forms
// replaced by their markers.
bool
add_source_line(const char* name,
                std::uint64_t number,
                std::size_t length,
                CodeState* code,
                FileStrings strings,
                std::string& made)
{
    for (std::size_t i = 0; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(line[i]);
        if (byte == 0) {
            return refuse(name, number, text::MAKE_NUL);
        }
        if (byte == platform::CTRL_Z) {
            return refuse(name, number, text::MAKE_CTRL_Z);
        }
        if (byte == '\r') {
            return refuse(name, number, text::MAKE_LONE_CR);
        }
        if (byte < 32 && byte != '\t' && byte != '\f' && byte != '\v') {
            char shown[8];
            std::snprintf(shown, sizeof shown, "%02X", byte);
            return refuse(name, number, text::MAKE_CONTROL_BYTE, shown);
        }
    }
    line[length] = '\0';
    if (!needs_text_line(line)) {
        replace_forms(line, replaced, code, strings);
        made += replaced;
        return true;
    }
    // A line that a template would read as a directive, or whose markers'
    // text it would replace: a text line, each two percent signs written as
    // four.
    std::size_t escaped_length = 0;
    for (const char* at = line; *at != '\0'; ++at) {
        escaped[escaped_length++] = *at;
        if (at[0] == MARKER_START && at[1] == MARKER_START) {
            escaped[escaped_length++] = *at++;
            escaped[escaped_length++] = MARKER_START;
            escaped[escaped_length++] = MARKER_START;
        }
    }
    escaped[escaped_length] = '\0';
    replace_forms(escaped, replaced, code, strings);
    made += TEXT_LINE;
    made += ' ';
    made += replaced;
    return true;
}

}  // namespace

bool
refuse(const char* name, std::uint64_t number, const char* reason, ...)
{
    char text[512];
    std::va_list arguments;
    va_start(arguments, reason);
    std::vsnprintf(text, sizeof text, reason, arguments);
    va_end(arguments);
    console_print(text::MAKE_REFUSED, name, static_cast<unsigned long long>(number), text);
    return false;
}

// Appends the segment of `file` to the template, reading the file as a
// template is read (CR LF as LF, a lone CR kept, a Ctrl-Z its end), whole
// lines from its pieces. Sets `open_end` when its last line has no line
// end (its segment must be the template's last), `last_line` to its lines.
bool
add_source_file(const SourceFile& file, std::string& made, bool& open_end, std::uint64_t& last_line)
{
    const char* name = name_of(file.extension);
    static platform::TextReader reader;
    bool not_regular = false;
    if (!platform::open_regular_text_input(reader, name, not_regular)) {
        console_print(not_regular ? text::MAKE_NOT_REGULAR : text::TEMPLATE_CANNOT_OPEN, name);
        return false;
    }
    made += file.directive;
    made += '\n';
    CodeState state;
    CodeState* code = is_code_file(file.upper) ? &state : nullptr;
    const FileStrings strings = strings_of_file(file.upper);
    std::uint64_t number = 1;
    std::size_t length = 0;
    bool good = true;
    char piece[LINE_LIMIT + 1];
    for (std::size_t got;
         good && (got = platform::read_text_line(reader, piece, LINE_LIMIT)) != 0;) {
        const bool ends = piece[got - 1] == '\n';
        const std::size_t text = ends ? got - 1 : got;
        // A NUL is refused where it is met, before its line is whole.
        if (std::memchr(piece, '\0', got) != nullptr) {
            good = refuse(name, number, text::MAKE_NUL);
            break;
        }
        if (length + text > SOURCE_LINE_LIMIT) {
            good = refuse(name, number, text::MAKE_LONG_LINE);
            break;
        }
        std::memcpy(line + length, piece, text);
        length += text;
        if (ends) {
            good = add_source_line(name, number++, length, code, strings, made);
            made += '\n';
            length = 0;
        }
    }
    open_end = good && length > 0;
    if (open_end) {
        good = add_source_line(name, number, length, code, strings, made);
    }
    if (good && reader.ctrl_z_met) {
        good = refuse(name, number, text::MAKE_CTRL_Z);
    }
    if (good && reader.read_failed) {
        console_print(text::TEMPLATE_CANNOT_READ, name);
        good = false;
    }
    platform::close_text_input(reader);
    last_line = open_end ? number : number - 1;
    if (good && !open_end) {
        made += "$END\n";
    }
    return good;
}

// Whether the file of `file` ends without a line end. A NUL ends the look:
// the file is no text, and take_file refuses it at that line.
bool
ends_open(const SourceFile& file)
{
    static platform::TextReader reader;
    bool open = false;
    bool not_regular = false;
    if (platform::open_regular_text_input(reader, name_of(file.extension), not_regular)) {
        char piece[LINE_LIMIT + 1];
        for (std::size_t got; (got = platform::read_text_line(reader, piece, LINE_LIMIT)) != 0;) {
            if (std::memchr(piece, '\0', got) != nullptr) {
                open = false;
                break;
            }
            open = piece[got - 1] != '\n';
        }
    }
    platform::close_text_input(reader);
    return open;
}

}  // namespace tarvold
