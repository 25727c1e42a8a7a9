#include "values/given_values.hpp"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "messages/messages.hpp"
#include "names/path_parts.hpp"
#include "names/user_folders.hpp"
#include "platform/console.hpp"
#include "platform/whole_file.hpp"
#include "text/letters.hpp"
#include "text/line_end.hpp"
#include "text/quoted_text.hpp"

namespace tarvold {
namespace {

// The values the user gives, which the values of a template take in place
// of their defaults: the --set options' NAME=VALUE as typed, and the values
// file, read whole when the first template that names a value asks for it,
// each line that gives a value with where its name and text begin.
struct FileValue {
    std::size_t name = 0;  // offsets into text
    std::size_t name_length = 0;
    std::size_t value = 0;
    std::size_t value_length = 0;
    std::uint64_t line = 0;
};
struct GivenValues {
    const char* option = "";           // the spelling of the option that gives them
    const char* const* set = nullptr;  // the --set arguments, in the order typed
    std::size_t set_count = 0;
    const RecordValue* recorded = nullptr;  // the program's record's, after the --set options
    std::size_t recorded_count = 0;
    const char* record_name = "";
    bool use_file = false;       // the run reads the values file (not the check)
    bool refuse_unknown = true;  // a --set of no value of the template is an error
    bool file_read = false;
    bool file_failed = false;
    std::string file_name;
    std::string text;
    std::vector<FileValue> lines;
};
GivenValues given_values;

// The largest values file read: far more than the values a template can
// name, with comments.
constexpr std::uint64_t VALUES_FILE_LIMIT = 1024 * 1024;

bool
is_blank(char c)
{
    return c == ' ' || c == '\t';
}

// The values file's path: in the program's folder among the user's
// settings.
bool
values_file_name(std::string& name)
{
    char folder[ARGUMENT_LIMIT + 1];
    if (!user_folder(UserFiles::CONFIG, folder)) {
        return false;
    }
    name = std::string(folder) + SEPARATOR + "values";
    return true;
}

// Takes the line of `length` bytes at `start` of the file's text, its line
// end among them: blank, a comment, or NAME=VALUE with blanks around either.
bool
take_file_line(std::size_t start, std::size_t length, std::uint64_t number)
{
    const std::string& text = given_values.text;
    std::size_t first = start;
    std::size_t end = start + text::line_text_length(text.data() + start, length);
    while (first < end && is_blank(text[first])) {
        ++first;
    }
    if (first == end || text[first] == '#') {
        return true;
    }
    const std::size_t equals = text.find('=', first);
    std::size_t name_end = equals < end ? equals : first;
    while (name_end > first && is_blank(text[name_end - 1])) {
        --name_end;
    }
    bool good = name_end > first && text.find('\0', first) >= end;
    for (std::size_t at = first; at < name_end; ++at) {
        good = good && text::is_identifier_byte(text[at]);
    }
    if (!good) {
        platform::console_print(text::VALUES_FILE_BAD_LINE,
                                given_values.file_name.c_str(),
                                static_cast<unsigned long long>(number));
        return false;
    }
    std::size_t value = equals + 1;
    while (value < end && is_blank(text[value])) {
        ++value;
    }
    while (end > value && is_blank(text[end - 1])) {
        --end;
    }
    given_values.lines.push_back({first, name_end - first, value, end - value, number});
    return true;
}

// Reads the values file once; a file that does not exist gives no values.
bool
read_values_file()
{
    if (given_values.file_read) {
        return !given_values.file_failed;
    }
    given_values.file_read = true;
    if (!values_file_name(given_values.file_name)) {
        return true;
    }
    // A regular file alone, never waited on, and of a size that a values
    // file can have: a FIFO or a link to a device is refused, not read.
    const char* name = given_values.file_name.c_str();
    switch (platform::read_whole_file(name, given_values.text, VALUES_FILE_LIMIT)) {
    case platform::ReadOutcome::READ:
        break;
    case platform::ReadOutcome::MISSING:
        return true;
    case platform::ReadOutcome::NOT_REGULAR:
        platform::console_print(text::VALUES_FILE_NOT_REGULAR, name);
        given_values.file_failed = true;
        return false;
    case platform::ReadOutcome::TOO_LARGE:
        platform::console_print(
            text::VALUES_FILE_TOO_LARGE, name, static_cast<unsigned long long>(VALUES_FILE_LIMIT));
        given_values.file_failed = true;
        return false;
    case platform::ReadOutcome::FAILED:
        platform::console_print(text::VALUES_FILE_CANNOT_READ, name);
        given_values.file_failed = true;
        return false;
    }
    const std::string& text = given_values.text;
    // A Windows editor saves UTF-8 with a byte order mark, which is no part
    // of the first line; UTF-16 it cannot read, and says so.
    if (text.compare(0, 2, "\xFF\xFE") == 0 || text.compare(0, 2, "\xFE\xFF") == 0) {
        platform::console_print(text::VALUES_FILE_UTF16, name);
        given_values.file_failed = true;
        return false;
    }
    std::uint64_t number = 1;
    for (std::size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0; start < text.size();
         ++number) {
        std::size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end + 1;
        if (!take_file_line(start, end - start, number)) {
            given_values.file_failed = true;
            return false;
        }
        start = end;
    }
    return true;
}

}  // namespace

void
give_values(const char* option, const char* const* set, std::size_t count, bool use_file)
{
    given_values = GivenValues{};
    given_values.option = option;
    given_values.set = set;
    given_values.set_count = count;
    given_values.use_file = use_file;
}

bool
find_given_value(const char* name, std::size_t length, GivenValue& found)
{
    for (std::size_t i = given_values.set_count; i-- > 0;) {
        const char* argument = given_values.set[i];
        if (std::strncmp(argument, name, length) == 0 && argument[length] == '=') {
            found.text = argument + length + 1;
            found.length = std::strlen(found.text);
            found.source = ValueSource::SET;
            found.line = i;
            return true;
        }
    }
    for (std::size_t i = 0; i < given_values.recorded_count; ++i) {
        const RecordValue& value = given_values.recorded[i];
        if (std::strlen(value.name) == length && std::strncmp(value.name, name, length) == 0) {
            found.text = value.text;
            found.length = value.length;
            found.source = ValueSource::RECORD;
            found.line = i;
            return true;
        }
    }
    if (!given_values.use_file) {
        return false;
    }
    if (!read_values_file()) {
        template_values.failed = true;
        return false;
    }
    const std::string& text = given_values.text;
    for (std::size_t i = given_values.lines.size(); i-- > 0;) {
        const FileValue& line = given_values.lines[i];
        if (line.name_length == length && text.compare(line.name, length, name, length) == 0) {
            found.text = text.data() + line.value;
            found.length = line.value_length;
            found.source = ValueSource::FILE;
            found.line = line.line;
            return true;
        }
    }
    return false;
}

void
give_record_values(const RecordValue* values, std::size_t count, const char* record_name)
{
    given_values.recorded = values;
    given_values.recorded_count = count;
    given_values.record_name = record_name;
}

const RecordValue&
record_value(std::uint64_t line)
{
    return given_values.recorded[line];
}

void
refuse_unknown_set_names(bool refuse)
{
    given_values.refuse_unknown = refuse;
}

bool
unknown_set_names_refused()
{
    return given_values.refuse_unknown;
}

std::size_t
set_count()
{
    return given_values.set_count;
}

const char*
set_option()
{
    return given_values.option;
}

const char*
set_argument(std::size_t index)
{
    // No range check: `index` must be below set_count().
    return given_values.set[index];
}

void
describe_source(ValueSource source, std::uint64_t line, char* text, std::size_t size)
{
    if (source == ValueSource::SET) {
        char quoted[text::QUOTED_TEXT_LIMIT + 4];
        text::quote_typed_text(given_values.set[line], quoted, sizeof quoted);
        std::snprintf(text, size, "%s %s", given_values.option, quoted);
    } else if (source == ValueSource::RECORD) {
        std::snprintf(text, size, "the program's record %s", given_values.record_name);
    } else {
        std::snprintf(text,
                      size,
                      "%s:%llu",
                      given_values.file_name.c_str(),
                      static_cast<unsigned long long>(line));
    }
}

void
describe_value_source(std::size_t index, char* text, std::size_t size)
{
    switch (template_values.sources[index]) {
    case ValueSource::DEFAULT:
        std::snprintf(text, size, "the template's default");
        break;
    case ValueSource::DERIVED:
        std::snprintf(text, size, "%s", template_values.names[template_values.from[index]]);
        break;
    case ValueSource::FILE:
    case ValueSource::SET:
    case ValueSource::RECORD:
        describe_source(
            template_values.sources[index], template_values.given_line[index], text, size);
        break;
    }
}

void
list_values(char* text, std::size_t size)
{
    std::size_t used = 0;
    text[0] = '\0';
    std::size_t shown = 0;
    // Counted beforehand so that the loop below knows which name is last and takes " and ": with
    // three names the separators are "", ", " and " and ".
    for (std::size_t i = 0; i < template_values.count; ++i) {
        shown += template_values.sources[i] != ValueSource::DERIVED ? 1 : 0;
    }
    std::size_t told = 0;
    for (std::size_t i = 0; i < template_values.count && used < size; ++i) {
        if (template_values.sources[i] == ValueSource::DERIVED) {
            continue;
        }
        const char* between = told == 0 ? "" : told + 1 == shown ? " and " : ", ";
        ++told;
        const int written =
            std::snprintf(text + used, size - used, "%s%s", between, template_values.names[i] + 2);
        // snprintf returns the length it wanted, so a cut-off name can push `used` past `size`;
        // the loop's test then stops before size - used could wrap around.
        used += written > 0 ? static_cast<std::size_t>(written) : 0;
    }
}

}  // namespace tarvold
