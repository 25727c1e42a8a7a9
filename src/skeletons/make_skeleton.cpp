#include "skeletons/make_skeleton.hpp"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "messages/messages.hpp"
#include "modes/modes.hpp"
#include "modes/verify.hpp"
#include "names/base_path.hpp"
#include "names/letter_case.hpp"
#include "names/path_parts.hpp"
#include "names/windows_name_check.hpp"
#include "platform/console.hpp"
#include "platform/file_probe.hpp"
#include "platform/memory_disk.hpp"
#include "platform/text_reader.hpp"
#include "platform/text_writer.hpp"
#include "platform/whole_file.hpp"
#include "run_state/run_state.hpp"
#include "template/derived_markers.hpp"
#include "template/directive.hpp"
#include "template/line_loop.hpp"
#include "template/line_output.hpp"
#include "template/segment_switching.hpp"
#include "template/segment_table.hpp"
#include "template/values.hpp"
#include "values/given_values.hpp"

namespace tarvold {

namespace {

// --make-skeleton: the files of the program taken, each with the directive
// of its segment, and those of its folder left out, each with why.
constexpr std::size_t PROGRAM_FILE_LIMIT = 64;  // files of one program taken at most
constexpr std::size_t PROGRAM_EXTENSION_LIMIT = 3;
struct SourceFile {
    char extension[PROGRAM_EXTENSION_LIMIT + 1];  // as on the disk; "" for the make file
    char directive[16];                           // "$BEGIN C", "$BEGIN .TXT"
    char upper[PROGRAM_EXTENSION_LIMIT + 1];      // the extension in capitals
};
struct Program {
    SourceFile files[PROGRAM_FILE_LIMIT];
    std::size_t count = 0;
    char folder[ARGUMENT_LIMIT + 4] = "";  // the folder of the base path, or "."
    const char* base_name = "";            // the base path's file name
    std::vector<std::string> skipped;      // NAME, a NUL, then why it is left out
};
Program program;

using platform::console_print;

// The longest line of a program's file that is taken.
constexpr std::size_t SOURCE_LINE_LIMIT = 16 * 1024;
constexpr std::size_t FILE_LIMIT = PROGRAM_FILE_LIMIT;
constexpr std::size_t EXTENSION_LIMIT = PROGRAM_EXTENSION_LIMIT;

char file_name[ARGUMENT_LIMIT + 8];
char line[SOURCE_LINE_LIMIT + 2];
// A line with its forms replaced: a form of one byte becomes a marker of at
// most seven.
char replaced[SOURCE_LINE_LIMIT * 7 + 8];

bool
is_extension(const char* text)
{
    const std::size_t length = std::strlen(text);
    if (length == 0 || length > EXTENSION_LIMIT) {
        return false;
    }
    for (const char* c = text; *c != '\0'; ++c) {
        if (!is_extension_character(upper_letter(*c))) {
            return false;
        }
    }
    return true;
}

// Sets file_name to the base path and `extension` (none for the make file).
const char*
name_of(const char* extension)
{
    std::snprintf(
        file_name, sizeof file_name, "%s%s%s", base_path, *extension ? "." : "", extension);
    return file_name;
}

bool
is_regular_file(const char* name)
{
    return platform::name_exists(name) && !platform::name_is_folder(name);
}

void
add_file(const char* extension, const char* directive)
{
    if (program.count == FILE_LIMIT) {
        return;
    }
    SourceFile& file = program.files[program.count++];
    std::strcpy(file.extension, extension);
    upper_case_copy(file.upper, extension);
    std::strcpy(file.directive, directive);
}

bool
already_listed(const char* upper)
{
    for (std::size_t i = 0; i < program.count; ++i) {
        if (std::strcmp(program.files[i].upper, upper) == 0) {
            return true;
        }
    }
    return false;
}

// Notes that the file `name` is left out for `why`.
void
skip(const char* name, const char* why)
{
    program.skipped.push_back(std::string(name) + '\0' + why);
}

void
print_skipped()
{
    // In the order of their names: the folder gives them in its own.
    std::sort(program.skipped.begin(), program.skipped.end());
    for (const std::string& entry : program.skipped) {
        console_print(
            text::MAKE_SKIPPED, entry.c_str(), entry.c_str() + std::strlen(entry.c_str()) + 1);
    }
}

// Notes each file of the folder named base_name.EXT; of the others whose
// name begins with the base name as a name of its own (myapp.ini,
// myapp_util.c; not myapplication.h), tells why each is left out.
void
note_file(const char* name, void* /*context*/)
{
    const std::size_t stem = std::strlen(program.base_name);
    if (std::strncmp(name, program.base_name, stem) != 0 || name[stem] == '\0' ||
        joins_name(name[stem])) {
        return;
    }
    if (name[stem] != '.') {
        char why[ARGUMENT_LIMIT + 160];
        std::snprintf(why, sizeof why, text::MAKE_SKIP_OTHER_NAME, program.base_name);
        skip(name, why);
        return;
    }
    if (!is_extension(name + stem + 1)) {
        skip(name, text::MAKE_SKIP_EXTENSION);
        return;
    }
    char upper[EXTENSION_LIMIT + 1];
    upper_case_copy(upper, name + stem + 1);
    // A run names the file with its extension in capitals; where letter
    // case matters, only such a file is the one a run makes. The named
    // kinds are taken already.
    const bool capitals = std::strcmp(upper, name + stem + 1) == 0;
    if (!capitals && !platform::NAMES_IGNORE_CASE) {
        char why[ARGUMENT_LIMIT + 160];
        std::snprintf(why, sizeof why, text::MAKE_SKIP_LOWER_CASE, program.base_name, upper);
        skip(name, why);
        return;
    }
    const bool named = std::strcmp(upper, "C") == 0 || std::strcmp(upper, "H") == 0 ||
                       std::strcmp(upper, "RC") == 0 || std::strcmp(upper, "DEF") == 0;
    if (named || already_listed(upper)) {
        return;
    }
    char directive[16];
    std::snprintf(directive, sizeof directive, "$BEGIN .%s", upper);
    add_file(name + stem + 1, directive);
}

// Finds the files of the program: the named kinds first, then the others
// sorted by extension.
void
find_files()
{
    program.count = 0;
    program.skipped.clear();
    // The rows of the named segments, in the order the made template holds
    // them; each row's extension less its dot and padding blanks.
    const int named[] = {SEG_C, SEG_HDR, SEG_RC, SEG_DEF, SEG_MAK};
    for (const int row : named) {
        char extension[EXTENSION_WIDTH] = "";
        for (std::size_t i = 1; i < EXTENSION_WIDTH && segment_table[row].extension[i] != ' ';
             ++i) {
            extension[i - 1] = segment_table[row].extension[i];
        }
        if (is_regular_file(name_of(extension))) {
            add_file(extension, segment_table[row].directive);
        }
    }
    const std::size_t named_count = program.count;
    PathParts parts;
    split_path(base_path, parts);
    std::snprintf(program.folder, sizeof program.folder, "%s%s", parts.drive_part, parts.dir_part);
    if (program.folder[0] == '\0') {
        std::strcpy(program.folder, ".");
    }
    program.base_name = file_name_of(base_path);
    platform::each_file(program.folder, note_file, nullptr);
    std::sort(
        program.files + named_count,
        program.files + program.count,
        [](const SourceFile& a, const SourceFile& b) { return std::strcmp(a.upper, b.upper) < 0; });
}

bool refuse(const char* name, std::uint64_t number, const char* reason, ...)
    __attribute__((format(printf, 3, 4)));

// Refuses the line `number` of the file `name` for `reason`; gives false.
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

// The forms of the base path that the made template replaces by markers,
// longest first: the path as typed, where it has a folder (%%APP); the base
// name (%%BASE, or %%IDENT where C or C++ code names something with it);
// its C identifier (%%IDENT) and that in capitals (%%MACRO), each where it
// differs from those before it.
// A value given with --set, and %%FILEVERSION made from %%VERSION, is a
// form too: its text is replaced by its marker.
enum class Form { APP, BASE, IDENT, MACRO, VALUE };

struct FormText {
    Form form;
    const char* text;
    std::size_t length;
    const char* marker = "";  // a value's
};

FormText forms[4 + VALUE_LIMIT + 1];
std::size_t form_count = 0;

// Fills `forms` from base_path, whose derived names build_derived_names has
// made.
void
find_forms()
{
    form_count = 0;
    const char* base = derived_text(0);
    const char* ident = derived_text(1);
    const char* macro = derived_text(2);
    if (std::strcmp(base_path, base) != 0) {
        forms[form_count++] = {Form::APP, base_path, std::strlen(base_path)};
    }
    forms[form_count++] = {Form::BASE, base, std::strlen(base)};
    if (std::strcmp(ident, base) != 0) {
        forms[form_count++] = {Form::IDENT, ident, std::strlen(ident)};
    }
    if (std::strcmp(macro, base) != 0 && std::strcmp(macro, ident) != 0) {
        forms[form_count++] = {Form::MACRO, macro, std::strlen(macro)};
    }
    std::stable_sort(forms, forms + form_count, [](const FormText& a, const FormText& b) {
        return a.length > b.length;
    });
}

// Where C or C++ code stands in a file, from line to line: in code, in a
// string or character literal, or in a comment. Only the code names things.
struct CodeState {
    enum Place { CODE, STRING, CHARACTER, LINE_COMMENT, BLOCK_COMMENT } place = CODE;
};

// Whether the file of `extension` holds C or C++ code.
bool
is_code_file(const char* upper_extension)
{
    static const char* const code[] = {"C", "H", "CPP", "CXX", "CC", "HPP", "HXX", "HH", "INL"};
    for (const char* kind : code) {
        if (std::strcmp(upper_extension, kind) == 0) {
            return true;
        }
    }
    return false;
}

// Moves `state` over the byte at `at` of a line; gives how many bytes it
// took (two for a comment's opening or closing, an escape and its byte).
std::size_t
step_code(CodeState& state, const char* at)
{
    switch (state.place) {
    case CodeState::CODE:
        if (at[0] == '/' && at[1] == '/') {
            state.place = CodeState::LINE_COMMENT;
            return 2;
        }
        if (at[0] == '/' && at[1] == '*') {
            state.place = CodeState::BLOCK_COMMENT;
            return 2;
        }
        state.place = at[0] == '"'    ? CodeState::STRING
                      : at[0] == '\'' ? CodeState::CHARACTER
                                      : CodeState::CODE;
        return 1;
    case CodeState::STRING:
    case CodeState::CHARACTER:
        if (at[0] == '\\' && at[1] != '\0') {
            return 2;
        }
        if (at[0] == (state.place == CodeState::STRING ? '"' : '\'')) {
            state.place = CodeState::CODE;
        }
        return 1;
    case CodeState::BLOCK_COMMENT:
        if (at[0] == '*' && at[1] == '/') {
            state.place = CodeState::CODE;
            return 2;
        }
        return 1;
    case CodeState::LINE_COMMENT:
        break;
    }
    return 1;
}

// The form that stands as a name at `at` of `text`, or nullptr.
const FormText*
form_at(const char* text, const char* at)
{
    if (at > text && joins_name(at[-1])) {
        return nullptr;
    }
    for (std::size_t i = 0; i < form_count; ++i) {
        if (std::strncmp(at, forms[i].text, forms[i].length) == 0 &&
            !joins_name(at[forms[i].length])) {
            return &forms[i];
        }
    }
    return nullptr;
}

// Builds `out` from `text` with each form of the base path that stands as
// a name replaced by its marker; inside another word it stays (app in
// application, happy, wrapper). `code` is the file's place in C or C++ code
// (nullptr for a file of no code), moved over the line.
void
replace_forms(const char* text, char* out, CodeState* code)
{
    for (const char* at = text; *at != '\0';) {
        const FormText* form = form_at(text, at);
        if (form == nullptr) {
            const std::size_t took = code != nullptr ? step_code(*code, at) : 1;
            for (std::size_t i = 0; i < took && *at != '\0'; ++i) {
                *out++ = *at++;
            }
            continue;
        }
        const char* replacement = marker;
        switch (form->form) {
        case Form::APP:
            break;
        case Form::VALUE:
            replacement = form->marker;
            break;
        case Form::BASE:
            // The base name names something in code only where it is an
            // identifier already.
            replacement = code != nullptr && code->place == CodeState::CODE &&
                                  std::strcmp(derived_text(0), derived_text(1)) == 0
                              ? "%%IDENT"
                              : "%%BASE";
            break;
        case Form::IDENT:
            replacement = "%%IDENT";
            break;
        case Form::MACRO:
            replacement = "%%MACRO";
            break;
        }
        const std::size_t replacement_length = std::strlen(replacement);
        std::memcpy(out, replacement, replacement_length);
        out += replacement_length;
        // The form's own bytes still move the place in the code.
        for (const char* end = at + form->length; at < end;) {
            at += code != nullptr ? step_code(*code, at) : 1;
        }
    }
    *out = '\0';
    if (code != nullptr && code->place != CodeState::BLOCK_COMMENT) {
        code->place = CodeState::CODE;
    }
}

// Whether the --set name of `length` characters at `name` may be a value's
// marker: a capital, then capitals, digits or underscores, and no marker's
// beginning nor begun by one.
bool
is_value_name(const char* name, std::size_t length)
{
    bool good = length >= MARKER_LENGTH - 2 && length <= VALUE_NAME_LIMIT - 2 &&
                value_name_length(name) == length;
    for (std::size_t m = 0; good && m < MARKER_COUNT; ++m) {
        const std::size_t shorter = length < markers[m].length - 2 ? length : markers[m].length - 2;
        good = std::strncmp(name, markers[m].text + 2, shorter) != 0;
    }
    return good;
}

// The values of --set, later ones winning: each is written as a $VALUE
// line whose default is its text with the base path's forms replaced, and
// becomes a form. Gives false, telling why, for a name no value may have.
bool
add_value_forms(std::string& made)
{
    static std::vector<std::string> names;
    static std::vector<std::string> texts;
    static char numbers[32];
    names.clear();
    texts.clear();
    for (std::size_t s = 0; s < set_count(); ++s) {
        const char* argument = set_argument(s);
        const std::size_t length = std::strcspn(argument, "=");
        if (!is_value_name(argument, length)) {
            console_print(text::MAKE_BAD_VALUE_NAME, argument);
            return false;
        }
        // The text becomes a $VALUE line's default: no directive and no
        // marker may stand in it.
        const char* value = argument + length + 1;
        static char upper[ARGUMENT_LIMIT * 4 + 1];
        upper_case_copy(upper, std::string(value).substr(0, sizeof upper - 1).c_str());
        for (const SegmentEntry& row : segment_table) {
            if (std::strstr(upper, row.directive) != nullptr) {
                return refuse(set_option(), s + 1, text::MAKE_DIRECTIVE, row.directive);
            }
        }
        for (const char* at = std::strchr(value, MARKER_START); at != nullptr;
             at = std::strchr(at + 1, MARKER_START)) {
            const std::size_t found = marker_at(at, std::strlen(at), MARKER_COUNT);
            if (found != MARKER_COUNT) {
                return refuse(set_option(), s + 1, text::MAKE_MARKER, markers[found].text);
            }
        }
        const std::string name = "%%" + std::string(argument, length);
        const auto known = std::find(names.begin(), names.end(), name);
        if (known != names.end()) {
            texts[static_cast<std::size_t>(known - names.begin())] = argument + length + 1;
        } else if (names.size() == VALUE_LIMIT) {
            console_print(text::MAKE_BAD_VALUE_NAME, argument);
            return false;
        } else {
            names.push_back(name);
            texts.emplace_back(argument + length + 1);
        }
    }
    const std::size_t base_forms = form_count;
    static char replaced_text[ARGUMENT_LIMIT * 8 + 1];
    for (std::size_t i = 0; i < names.size(); ++i) {
        replace_forms(
            texts[i].substr(0, LINE_LIMIT - 16 - names[i].size()).c_str(), replaced_text, nullptr);
        made += VALUE_LINE;
        made += ' ';
        made += names[i];
        made += ' ';
        made += replaced_text;
        made += '\n';
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!texts[i].empty()) {
            forms[form_count++] = {
                Form::VALUE, texts[i].c_str(), texts[i].size(), names[i].c_str()};
        }
        if (names[i] == "%%VERSION" && version_numbers(texts[i].c_str(), numbers, sizeof numbers)) {
            forms[form_count++] = {Form::VALUE, numbers, std::strlen(numbers), "%%FILEVERSION"};
        }
    }
    if (form_count != base_forms) {
        std::stable_sort(forms, forms + form_count, [](const FormText& a, const FormText& b) {
            return a.length > b.length;
        });
    }
    // The made template's own runs take its defaults, which are these.
    give_values(set_option(), nullptr, 0, false);
    return true;
}

// Checks one line of a program's file (`length` bytes, its line feed not
// among them) and appends it to the template with the base path's forms
// replaced by their markers.
bool
add_source_line(
    const char* name, std::uint64_t number, std::size_t length, CodeState* code, std::string& made)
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
    static char upper[SOURCE_LINE_LIMIT + 2];
    upper_case_copy(upper, line);
    for (const SegmentEntry& row : segment_table) {
        if (std::strstr(upper, row.directive) != nullptr) {
            return refuse(name, number, text::MAKE_DIRECTIVE, row.directive);
        }
    }
    if (std::strstr(line, marker) != nullptr) {
        return refuse(name, number, text::MAKE_MARKER, marker);
    }
    for (const char* at = std::strchr(line, MARKER_START); at != nullptr;
         at = std::strchr(at + 1, MARKER_START)) {
        const std::size_t found = marker_at(at, std::strlen(at), MARKER_COUNT);
        if (found != MARKER_COUNT) {
            return refuse(name, number, text::MAKE_MARKER, markers[found].text);
        }
    }
    replace_forms(line, replaced, code);
    made += replaced;
    return true;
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
            good = add_source_line(name, number++, length, code, made);
            made += '\n';
            length = 0;
        }
    }
    open_end = good && length > 0;
    if (open_end) {
        good = add_source_line(name, number, length, code, made);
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

// The template made, alone on a door in memory, and its name there.
std::unique_ptr<platform::MemoryDisk> made_door;
constexpr const char* MADE_NAME = "made.DAT";

// Runs the template made for the base path `base` in the mode
// skeleton_proof: each segment's output compared with its file, or
// searched for the old base path's forms (verify_as_proof). The template
// is read from a door in memory that holds it alone. Gives false when it
// cannot be read.
bool
run_made_template(const char* base)
{
    char base_copy[ARGUMENT_LIMIT + 1];
    std::strcpy(base_copy, base);
    reset_template_run();
    start_comparison();
    run_effects = &skeleton_proof;
    std::strcpy(base_path, base_copy);
    std::memcpy(replacement_text, base_path, std::strlen(base_path) + 1);
    build_output_names();
    build_derived_names();
    if (!platform::open_text_input(template_file, MADE_NAME, *made_door)) {
        console_print(text::MAKE_NO_SCRATCH);
        return false;
    }
    read_template_lines();
    if (segment_open()) {
        end_segment();
    }
    platform::close_text_input(template_file);
    return true;
}

// Runs the template made against the files that exist.
bool
compare_with_files(const char* base)
{
    if (!run_made_template(base)) {
        return false;
    }
    const char* differing = nullptr;
    std::uint64_t number = 0;
    if (verify_difference(differing, number)) {
        refuse(differing, number, text::MAKE_NOT_SAME);
        return false;
    }
    return true;
}

// Runs the template made for two other base paths, one with a folder
// and a hyphen and one plain, and warns of every line of the program's
// files that still holds a form of the old base path `base` there (in any
// letter case): what the next program would keep of this one. Two names
// are tried for each, so that neither holds the old forms itself.
void
prove_general(const char* base)
{
    static char old_base[ARGUMENT_LIMIT + 1];
    static char old_forms[4][ARGUMENT_LIMIT + 2];
    static const char* form_list[4];
    std::strcpy(old_base, base);
    // The base path's forms: a value's text is the next program's too.
    std::size_t count = 0;
    for (std::size_t i = 0; i < form_count; ++i) {
        if (forms[i].form != Form::VALUE) {
            std::strcpy(old_forms[count], forms[i].text);
            form_list[count] = old_forms[count];
            ++count;
        }
    }
    verify_as_proof(old_base, form_list, count);
    const char* const trials[][2] = {{"proof-dir/other-name", "othername"},
                                     {"zq-dir/zq-tool", "zqplain"}};
    for (const auto& trial : trials) {
        const auto holds_old = [&](const char* name) {
            for (std::size_t i = 0; i < count; ++i) {
                const std::size_t length = std::strlen(old_forms[i]);
                for (const char* at = name; *at != '\0'; ++at) {
                    if ((at == name || !joins_name(at[-1])) &&
                        same_letters(at, length, old_forms[i]) && !joins_name(at[length])) {
                        return true;
                    }
                }
            }
            return false;
        };
        if (holds_old(trial[0]) || holds_old(trial[1])) {
            continue;
        }
        for (const char* other : trial) {
            run_made_template(other);
        }
        break;
    }
    verify_as_proof(old_base, form_list, 0);
    std::strcpy(base_path, old_base);
}

// Writes the template `made` to standard output, or to the new file
// operands[1] when there is one, which appears whole or not at all, and
// only where nothing has its name. Gives the run's status.
int
write_template(const std::string& made, int count, char** operands)
{
    if (count < 2) {
        platform::write_text(platform::console(), made.data(), made.size());
        return 0;
    }
    std::string stored;
    platform::append_stored_text(stored, made.data(), made.size());
    const platform::WholeOutcome outcome = platform::create_whole_file(operands[1], stored, false);
    if (outcome != platform::WholeOutcome::DONE) {
        console_print(outcome == platform::WholeOutcome::EXISTS ? text::MAKE_OUTPUT_EXISTS
                                                                : text::MAKE_CANNOT_WRITE,
                      operands[1]);
        return 1;
    }
    console_print(text::MAKE_WRITTEN,
                  operands[1],
                  static_cast<unsigned long long>(program.count),
                  program.count == 1 ? "" : "s");
    return 0;
}

}  // namespace

int
make_skeleton_run(int count, char** operands)
{
    if (std::strlen(operands[0]) > ARGUMENT_LIMIT) {
        console_print(text::BASE_PATH_TOO_LONG);
        return 1;
    }
    std::strcpy(base_path, operands[0]);
    PathParts parts;
    if (!check_base_path(base_path, parts) || (count >= 2 && !check_windows_name(operands[1]))) {
        return 1;
    }
    find_files();
    if (program.count == 0) {
        console_print(text::MAKE_NO_FILES, base_path);
        return 1;
    }
    // Only regular files are read: a FIFO would be waited on, a device
    // such as /dev/zero read for ever.
    for (std::size_t i = 0; i < program.count; ++i) {
        static platform::TextReader reader;
        bool not_regular = false;
        platform::open_regular_text_input(reader, name_of(program.files[i].extension), not_regular);
        platform::close_text_input(reader);
        if (not_regular) {
            console_print(text::MAKE_NOT_REGULAR, name_of(program.files[i].extension));
            return 1;
        }
    }
    // The template is made in memory, and written out once it is proved.
    static std::string made;
    made.clear();
    // The names derived from the base path, which the made template asks
    // for; the year stays as the program has it.
    std::memcpy(replacement_text, base_path, std::strlen(base_path) + 1);
    build_derived_names();
    find_forms();
    made += "A skeleton made by tarvold --make-skeleton from the program ";
    made += base_path;
    made += '\n';
    made += MARKERS_LINE;
    made += " %%BASE %%IDENT %%MACRO %%YEAR: the names derived from the base path\n";
    if (!add_value_forms(made)) {
        return 1;
    }
    // A file whose last line has no line end goes last, where the template
    // may end without an $END.
    std::stable_partition(program.files, program.files + program.count, [](const SourceFile& file) {
        return !ends_open(file);
    });
    bool good = true;
    for (std::size_t i = 0; good && i < program.count; ++i) {
        bool open_end = false;
        std::uint64_t last_line = 0;
        good = add_source_file(program.files[i], made, open_end, last_line);
        if (good && open_end && i + 1 < program.count) {
            good = refuse(name_of(program.files[i].extension), last_line, text::MAKE_OPEN_END);
        }
    }
    static char typed[ARGUMENT_LIMIT + 1];
    std::strcpy(typed, base_path);
    if (good) {
        made_door = std::make_unique<platform::MemoryDisk>();
        made_door->put_file(MADE_NAME, made);
    }
    if (!good || !compare_with_files(typed)) {
        return 1;
    }
    // The warnings of the proof go to the console where the template goes
    // to a file; where it goes to the console itself, it stands alone.
    if (count >= 2) {
        print_skipped();
        prove_general(typed);
    }
    return write_template(made, count, operands);
}

}  // namespace tarvold
