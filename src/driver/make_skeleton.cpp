#include "driver/make_skeleton.hpp"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "driver/run.hpp"
#include "platform/console.hpp"
#include "platform/file_probe.hpp"
#include "platform/text_reader.hpp"
#include "platform/text_writer.hpp"
#include "run_state/effects.hpp"
#include "run_state/messages.hpp"
#include "run_state/run_state.hpp"
#include "run_state/verify.hpp"
#include "target/split_path.hpp"
#include "target/windows_name_check.hpp"
#include "template/begun_files.hpp"
#include "template/directive.hpp"
#include "template/line_output.hpp"
#include "template/segment_switching.hpp"
#include "template/segment_table.hpp"

namespace tarvold {

namespace {

using platform::console_print;

// The longest line of a program's file that is taken.
constexpr std::size_t SOURCE_LINE_LIMIT = 16 * 1024;
constexpr std::size_t FILE_LIMIT = 64;  // files of one program taken at most
constexpr std::size_t EXTENSION_LIMIT = 3;

// A file of the program and the directive of its segment.
struct SourceFile {
    char extension[EXTENSION_LIMIT + 1];  // as on the disk; "" for the make file
    char directive[16];                   // "$BEGIN C", "$BEGIN .TXT"
    char upper[EXTENSION_LIMIT + 1];      // the extension in capitals
};

struct Program {
    SourceFile files[FILE_LIMIT];
    std::size_t count = 0;
    char folder[ARGUMENT_LIMIT + 4];  // the folder of the base path, or "."
    const char* base_name = "";       // the base path's file name
};

Program program;
char file_name[ARGUMENT_LIMIT + 8];
char line[SOURCE_LINE_LIMIT + 2];
char replaced[SOURCE_LINE_LIMIT * 4 + 8];

bool
is_extension(const char* text)
{
    const std::size_t length = std::strlen(text);
    if (length == 0 || length > EXTENSION_LIMIT) {
        return false;
    }
    for (const char* c = text; *c != '\0'; ++c) {
        const char upper = static_cast<char>(*c >= 'a' && *c <= 'z' ? *c - 'a' + 'A' : *c);
        if (!is_extension_character(upper)) {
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
taken(const char* upper)
{
    for (std::size_t i = 0; i < program.count; ++i) {
        if (std::strcmp(program.files[i].upper, upper) == 0) {
            return true;
        }
    }
    return false;
}

// Notes each file of the folder named base_name.EXT.
void
note_file(const char* name, void* /*context*/)
{
    const std::size_t stem = std::strlen(program.base_name);
    if (std::strncmp(name, program.base_name, stem) != 0 || name[stem] != '.' ||
        !is_extension(name + stem + 1)) {
        return;
    }
    char upper[EXTENSION_LIMIT + 1];
    upper_case_copy(upper, name + stem + 1);
    // A run names the file with its extension in capitals; where letter
    // case matters, only such a file is the one a run makes. The named
    // kinds are taken already.
    const bool capitals = std::strcmp(upper, name + stem + 1) == 0;
    const bool named = std::strcmp(upper, "C") == 0 || std::strcmp(upper, "H") == 0 ||
                       std::strcmp(upper, "RC") == 0 || std::strcmp(upper, "DEF") == 0;
    if ((!capitals && !platform::NAMES_IGNORE_CASE) || named || taken(upper)) {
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
    const struct {
        const char* extension;
        const char* directive;
    } named[] = {{"C", "$BEGIN C"},
                 {"H", "$BEGIN HDR"},
                 {"RC", "$BEGIN RC"},
                 {"DEF", "$BEGIN DEF"},
                 {"", "$BEGIN MAK"}};
    for (const auto& kind : named) {
        if (is_regular_file(name_of(kind.extension))) {
            add_file(kind.extension, kind.directive);
        }
    }
    const std::size_t named_count = program.count;
    PathParts parts;
    split_path(base_path, parts);
    std::snprintf(program.folder, sizeof program.folder, "%s%s", parts.drive_part, parts.dir_part);
    if (program.folder[0] == '\0') {
        std::strcpy(program.folder, ".");
    }
    program.base_name = base_path + std::strlen(parts.drive_part) + std::strlen(parts.dir_part);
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

// Checks one line of a program's file (`length` bytes, its line feed not
// among them) and appends it to the template with the base path replaced.
bool
take_line(const char* name, std::uint64_t number, std::size_t length, std::FILE* made)
{
    for (std::size_t i = 0; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(line[i]);
        if (byte == 0) {
            return refuse(name, number, text::MAKE_NUL);
        }
        if (byte == 26) {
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
    // The base path as typed, left to right, becomes the marker.
    char* out = replaced;
    const std::size_t base_length = std::strlen(base_path);
    for (const char* at = line; *at != '\0';) {
        if (std::strncmp(at, base_path, base_length) == 0) {
            std::memcpy(out, marker, MARKER_LENGTH);
            out += MARKER_LENGTH;
            at += base_length;
        } else {
            *out++ = *at++;
        }
    }
    *out = '\0';
    std::fputs(replaced, made);
    return true;
}

// Appends the segment of `file` to the template, reading the file as a
// template is read (CR LF as LF, a lone CR kept, a Ctrl-Z its end), whole
// lines from its pieces. Sets `open_end` when its last line has no line
// end (its segment must be the template's last), `last_line` to its lines.
bool
take_file(const SourceFile& file, std::FILE* made, bool& open_end, std::uint64_t& last_line)
{
    const char* name = name_of(file.extension);
    static platform::TextReader reader;
    bool not_regular = false;
    if (!platform::open_regular_text_input(reader, name, not_regular)) {
        console_print(not_regular ? text::MAKE_NOT_REGULAR : text::TEMPLATE_CANNOT_OPEN, name);
        return false;
    }
    std::fprintf(made, "%s\n", file.directive);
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
            good = take_line(name, number++, length, made);
            std::fputc('\n', made);
            length = 0;
        }
    }
    open_end = good && length > 0;
    if (open_end) {
        good = take_line(name, number, length, made);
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
        std::fputs("$END\n", made);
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

// Runs the template in `made` against the files that exist: each segment's
// output compared with its file.
bool
compare_with_files(std::FILE* made)
{
    // What the stream holds goes to the file, and the reader starts at the
    // beginning, where the stream stands.
    const bool flushed = std::fflush(made) == 0;
    std::rewind(made);
    run_mode = RunMode::VERIFY;
    std::memcpy(replacement_text, base_path, std::strlen(base_path) + 1);
    build_output_names();
    forget_begun_files();
    if (!flushed || !platform::open_text_input_scratch(template_file, made)) {
        console_print(text::MAKE_NO_SCRATCH);
        return false;
    }
    read_template_lines();
    if (segment_open()) {
        end_segment();
    }
    platform::close_text_input(template_file);
    const char* differing = nullptr;
    std::uint64_t number = 0;
    if (verify_difference(differing, number)) {
        refuse(differing, number, text::MAKE_NOT_SAME);
        return false;
    }
    return true;
}

// Writes the template in `made` to `writer` through the text-mode
// translation.
void
copy_template(std::FILE* made, platform::TextWriter& writer)
{
    std::rewind(made);
    char block[4096];
    for (std::size_t got; (got = std::fread(block, 1, sizeof block, made)) != 0;) {
        platform::write_text(writer, block, got);
    }
}

// Writes the template in `made` to standard output, or to the new file
// operands[1] when there is one. Gives the run's status.
int
write_template(std::FILE* made, int count, char** operands)
{
    if (count < 2) {
        copy_template(made, platform::console());
        return 0;
    }
    static platform::TextWriter output;
    bool exists = false;
    if (!platform::open_new_text_output(output, operands[1], exists)) {
        console_print(exists ? text::MAKE_OUTPUT_EXISTS : text::MAKE_CANNOT_WRITE, operands[1]);
        return 1;
    }
    copy_template(made, output);
    if (!platform::close_text_output(output)) {
        console_print(text::MAKE_CANNOT_WRITE, operands[1]);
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
    if (count == 0) {
        console_print(text::NEEDS_BASE_PATH, "--make-skeleton");
        return 1;
    }
    if (std::strlen(operands[0]) > ARGUMENT_LIMIT) {
        console_print(text::BASE_PATH_TOO_LONG);
        return 1;
    }
    std::strcpy(base_path, operands[0]);
    PathParts parts;
    split_path(base_path, parts);
    if (parts.ext_part[0] != '\0') {
        console_print(text::EXTENSION_NOT_ALLOWED);
        return 1;
    }
    if (parts.name_part[0] == '\0') {
        console_print(text::NO_FILE_NAME);
        return 1;
    }
    if (!check_windows_name(base_path) || (count >= 2 && !check_windows_name(operands[1]))) {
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
    std::FILE* made = std::tmpfile();
    if (made == nullptr) {
        console_print(text::MAKE_NO_SCRATCH);
        return 1;
    }
    std::fprintf(
        made, "A skeleton made by tarvold --make-skeleton: %s stands for the base path\n", marker);
    // A file whose last line has no line end goes last, where the template
    // may end without an $END.
    std::stable_partition(program.files, program.files + program.count, [](const SourceFile& file) {
        return !ends_open(file);
    });
    bool good = true;
    for (std::size_t i = 0; good && i < program.count; ++i) {
        bool open_end = false;
        std::uint64_t last_line = 0;
        good = take_file(program.files[i], made, open_end, last_line);
        if (good && open_end && i + 1 < program.count) {
            good = refuse(name_of(program.files[i].extension), last_line, text::MAKE_OPEN_END);
        }
    }
    std::fflush(made);
    const int status = good && compare_with_files(made) ? write_template(made, count, operands) : 1;
    std::fclose(made);
    return status;
}

}  // namespace tarvold
