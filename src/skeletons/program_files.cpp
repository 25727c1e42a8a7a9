#include "skeletons/program_files.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "messages/messages.hpp"
#include "names/letter_case.hpp"
#include "names/path_parts.hpp"
#include "platform/console.hpp"
#include "platform/file_probe.hpp"
#include "run_state/run_state.hpp"
#include "template/directive.hpp"
#include "template/segment_table.hpp"

namespace tarvold {

Program program;

namespace {

using platform::console_print;

constexpr std::size_t FILE_LIMIT = PROGRAM_FILE_LIMIT;
constexpr std::size_t EXTENSION_LIMIT = PROGRAM_EXTENSION_LIMIT;

char file_name[ARGUMENT_LIMIT + 8];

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

// Whether the file `name` is a backup or an editor's file: its name ends
// in ~ (myapp.C~), or its last extension is one that editors, patch and
// merge tools leave beside a file (myapp.BAK, myapp.C.orig, myapp.REJ,
// myapp.SWP), in any letter case.
bool
is_backup(const char* name)
{
    const std::size_t length = std::strlen(name);
    if (length > 0 && name[length - 1] == '~') {
        return true;
    }
    const char* dot = std::strrchr(name, '.');
    char upper[8];
    if (dot == nullptr || std::strlen(dot + 1) >= sizeof upper) {
        return false;
    }
    upper_case_copy(upper, dot + 1);
    static const char* const BACKUP_EXTENSIONS[] = {"BAK", "ORIG", "REJ", "SWP", "SWO"};
    for (const char* extension : BACKUP_EXTENSIONS) {
        if (std::strcmp(upper, extension) == 0) {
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

// Notes each file of the folder named base_name.EXT; of the others whose
// name begins with the base name as a name of its own (myapp.ini,
// myapp_util.c, a backup myapp.BAK; not myapplication.h), tells why each
// is left out.
void
note_file(const char* name, void* /*context*/)
{
    const std::size_t stem = std::strlen(program.base_name);
    if (std::strncmp(name, program.base_name, stem) != 0 || name[stem] == '\0' ||
        joins_name(name[stem])) {
        return;
    }
    if (is_backup(name)) {
        skip(name, text::MAKE_SKIP_BACKUP);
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

}  // namespace

// Sets file_name to the base path and `extension` (none for the make file).
const char*
name_of(const char* extension)
{
    std::snprintf(
        file_name, sizeof file_name, "%s%s%s", base_path, *extension ? "." : "", extension);
    return file_name;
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

}  // namespace tarvold
