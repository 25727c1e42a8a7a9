#include "skeletons/lookup.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "messages/messages.hpp"
#include "names/letter_case.hpp"
#include "names/path_parts.hpp"
#include "names/user_folders.hpp"
#include "platform/console.hpp"
#include "platform/environment.hpp"
#include "platform/file_probe.hpp"
#include "platform/host_kind.hpp"
#include "platform/native_name.hpp"
#include "platform/text_reader.hpp"
#include "skeletons/skeleton_names.hpp"
#include "template/derived_markers.hpp"
#include "template/directive.hpp"
#include "template/values.hpp"
#include "text/line_end.hpp"

// The samples/ folder of the source tree as seen from the build folder that
// holds the program, such as ../../samples; the build gives it.
#ifndef TARVOLD_SOURCE_SAMPLES
#define TARVOLD_SOURCE_SAMPLES ""
#endif

namespace tarvold {
namespace {

constexpr std::size_t FOLDER_LIMIT = 16;  // folders searched at most
constexpr std::size_t NAME_WIDTH = 255;   // characters of a skeleton's name
const char SKELETON_FILE[] = "TARVOLD.DAT";

using Path = char[ARGUMENT_LIMIT + 1];

// The folders that may hold skeletons, in the order they are searched.
struct Folders {
    Path paths[FOLDER_LIMIT];
    std::size_t count = 0;
};

// Adds `folder` (an absolute path) with `relative` followed from it, unless
// it is there already or does not fit.
void
add_folder(Folders& folders, const char* folder, const char* relative)
{
    if (folders.count == FOLDER_LIMIT || std::strlen(folder) > ARGUMENT_LIMIT) {
        return;
    }
    Path& path = folders.paths[folders.count];
    std::strcpy(path, folder);
    // A folder named with a separator at its end names no further entry.
    for (std::size_t length = std::strlen(path);
         length > 1 && platform::is_separator(path[length - 1]);) {
        path[--length] = '\0';
    }
    if (!follow_relative_path(path, relative)) {
        return;
    }
    for (std::size_t i = 0; i < folders.count; ++i) {
        if (std::strcmp(folders.paths[i], path) == 0) {
            return;
        }
    }
    ++folders.count;
}

// The user's own folder first, then the program's own (beside it, or the
// source tree's for a program in the build tree), then the system's: a
// program run from a build tree or an unpacked zip takes the skeletons that
// came with it, not those of an installed package.
void
skeleton_folders(Folders& folders)
{
    folders.count = 0;
    Path own;
    if (user_folder(UserFiles::DATA, own)) {
        add_folder(folders, own, "");
    }
    Path program;
    if (platform::program_path(program, sizeof program) && cut_last_part(program)) {
        add_folder(folders, program, "../share/tarvold");
        if (TARVOLD_SOURCE_SAMPLES[0] != '\0') {
            add_folder(folders, program, TARVOLD_SOURCE_SAMPLES);
        }
    }
    // The system's data folders, by XDG; Windows has none of them.
    if constexpr (!platform::ON_WINDOWS) {
        const char* data_dirs = platform::environment_value("XDG_DATA_DIRS");
        if (data_dirs == nullptr || data_dirs[0] == '\0') {
            data_dirs = "/usr/local/share:/usr/share";
        }
        for (const char* entry = data_dirs; *entry != '\0';) {
            const std::size_t length = std::strcspn(entry, ":");
            if (length <= ARGUMENT_LIMIT && entry[0] == '/') {
                Path folder;
                std::memcpy(folder, entry, length);
                folder[length] = '\0';
                add_folder(folders, folder, "tarvold");
            }
            entry += length + (entry[length] == ':' ? 1 : 0);
        }
    }
}

// Sets `path` to FOLDER/NAME/TARVOLD.DAT; gives false when that is no file.
bool
skeleton_file(const char* folder, const char* name, Path& path)
{
    std::strcpy(path, folder);
    return append_part(path, name) && append_part(path, SKELETON_FILE) &&
           platform::name_exists(path);
}

struct Name {
    char text[NAME_WIDTH + 1];
};

// The skeleton of `folder` whose name is `name` in any letter case: of
// several (Foo and foo), the first in byte order, as --list shows them.
struct Match {
    const char* name;
    const char* folder;
    Name found;
    bool matched = false;
};

void
note_match(const char* name, void* context)
{
    auto& match = *static_cast<Match*>(context);
    Path path;
    if (std::strlen(name) <= NAME_WIDTH && same_letters(name, match.name) &&
        (!match.matched || std::strcmp(name, match.found.text) < 0) &&
        skeleton_file(match.folder, name, path)) {
        std::strcpy(match.found.text, name);
        match.matched = true;
    }
}

// Sets `path` to the template of the skeleton `name` in `folder`, its
// folder's name matched without regard to case (gui, Gui and GUI alike).
bool
skeleton_file_any_case(const char* folder, const char* name, Path& path)
{
    Match match;
    match.name = name;
    match.folder = folder;
    platform::each_folder(folder, note_match, &match);
    return match.matched && skeleton_file(folder, match.found.text, path);
}

// The names of a folder's skeletons: counted first, then read into room
// made once for them, so that any number is shown.
using Names = std::vector<Name>;

void
count_folder(const char* name, void* context)
{
    if (std::strlen(name) <= NAME_WIDTH && is_skeleton_name(name)) {
        ++*static_cast<std::size_t*>(context);
    }
}

void
note_folder(const char* name, void* context)
{
    auto& names = *static_cast<Names*>(context);
    if (names.size() < names.capacity() && std::strlen(name) <= NAME_WIDTH &&
        is_skeleton_name(name)) {
        names.emplace_back();
        std::strcpy(names.back().text, name);
    }
}

// The first line of the template `path`, without its line end. Only a
// regular file is read, and nothing is waited on: gives false for a FIFO,
// a device or a folder where the template should be.
bool
read_description(const char* path, char (&line)[LINE_LIMIT + 1])
{
    static platform::TextReader reader;
    line[0] = '\0';
    bool not_regular = false;
    if (platform::open_regular_text_input(reader, path, not_regular)) {
        const std::size_t length = platform::read_text_line(reader, line, LINE_LIMIT);
        line[text::line_text_length(line, length)] = '\0';
    }
    platform::close_text_input(reader);
    return !not_regular;
}

// The values that the template `path` names, as a list for --list
// ("AUTHOR, COMPANY and VERSION"), from its lines before the first
// directive; empty when it names none.
void
read_value_names(const char* path, std::string& list)
{
    static platform::TextReader reader;
    list.clear();
    std::vector<std::string> names;
    bool asked = false;
    bool not_regular = false;
    char line[LINE_LIMIT + 1];
    char upper[LINE_LIMIT + 1];
    if (platform::open_regular_text_input(reader, path, not_regular)) {
        while (platform::read_text_line(reader, line, LINE_LIMIT) != 0) {
            // Values are named before the first directive, as a run reads them.
            upper_case_copy(upper, line);
            if (find_directive(upper) != SEGMENT_COUNT) {
                break;
            }
            asked = asked || asks_for_derived_names(line);
            if (asked && names_a_value(line)) {
                const char* name = line + VALUE_LINE_LENGTH;
                name += std::strspn(name, " \t");
                name += std::strncmp(name, "%%", 2) == 0 ? 2 : 0;
                names.emplace_back(name, value_name_length(name));
            }
        }
    }
    platform::close_text_input(reader);
    for (std::size_t i = 0; i < names.size(); ++i) {
        list += i == 0 ? "" : i + 1 == names.size() ? " and " : ", ";
        list += names[i];
    }
}

}  // namespace

bool
follow_relative_path(Path& path, const char* relative)
{
    char component[NAME_WIDTH + 1];
    while (*relative != '\0') {
        std::size_t length = 0;
        while (relative[length] != '\0' && !platform::is_separator(relative[length])) {
            ++length;
        }
        if (length > NAME_WIDTH) {
            return false;
        }
        std::memcpy(component, relative, length);
        component[length] = '\0';
        if (std::strcmp(component, "..") == 0) {
            if (!cut_last_part(path)) {
                return false;
            }
        } else if (length != 0 && std::strcmp(component, ".") != 0 &&
                   !append_part(path, component)) {
            return false;
        }
        relative += length;
        if (*relative != '\0') {
            ++relative;
        }
    }
    return true;
}

void
each_skeleton_folder(void (*visit)(const char* folder, void* context), void* context)
{
    static Folders folders;
    skeleton_folders(folders);
    for (std::size_t i = 0; i < folders.count; ++i) {
        visit(folders.paths[i], context);
    }
}

bool
is_skeleton_name(const char* name)
{
    return *name != '\0' && std::strpbrk(name, "/\\:.") == nullptr;
}

bool
find_skeleton(const char* name, char (&path)[ARGUMENT_LIMIT + 1])
{
    // A file of that name here is the template; a folder never is one.
    if (!is_skeleton_name(name) ||
        (platform::name_exists(name) && !platform::name_is_folder(name))) {
        return false;
    }
    static Folders folders;
    skeleton_folders(folders);
    for (std::size_t i = 0; i < folders.count; ++i) {
        Path found;
        if (skeleton_file_any_case(folders.paths[i], name, found)) {
            std::memcpy(path, found, sizeof found);
            return true;
        }
    }
    return false;
}

namespace {

// The field width, in bytes, that pads `name` to 8 characters as a terminal
// shows UTF-8 text: each byte that continues a character adds one.
int
name_width(const char* name)
{
    int width = 8;
    for (const char* at = name; *at != '\0'; ++at) {
        if ((static_cast<unsigned char>(*at) & 0xC0) == 0x80) {
            ++width;
        }
    }
    return width;
}

// What hides a skeleton: a folder searched earlier that has the name too,
// or, in its own folder, the same name in other letters that comes first.
enum class Hidden { NO, BY_FOLDER_ABOVE, BY_OTHER_CASE };

// Calls show(name, path, hidden, hider) for each skeleton found, sorted by
// name within each folder, the folders in the order they are searched; a
// hidden skeleton is never read, and `hider` names the one read in its
// place. Gives how many are not hidden; `folders` holds the folders
// searched.
template <typename Show>
std::size_t
each_skeleton(Folders& folders, Show&& show)
{
    skeleton_folders(folders);
    static Names listed;
    listed.clear();
    for (std::size_t i = 0; i < folders.count; ++i) {
        static Names found;
        std::size_t count = 0;
        platform::each_folder(folders.paths[i], count_folder, &count);
        found.clear();
        found.reserve(count);
        platform::each_folder(folders.paths[i], note_folder, &found);
        std::sort(found.begin(), found.end(), [](const Name& a, const Name& b) {
            return std::strcmp(a.text, b.text) < 0;
        });
        const std::size_t listed_before = listed.size();
        for (const Name& entry : found) {
            const char* name = entry.text;
            Path path;
            if (!skeleton_file(folders.paths[i], name, path)) {
                continue;
            }
            const auto same = [name](const Name& seen) { return same_letters(seen.text, name); };
            const auto boundary = listed.begin() + static_cast<std::ptrdiff_t>(listed_before);
            const auto above = std::find_if(listed.begin(), boundary, same);
            const auto here = std::find_if(boundary, listed.end(), same);
            Hidden hidden = Hidden::NO;
            const char* hider = name;
            if (above != boundary) {
                hidden = Hidden::BY_FOLDER_ABOVE;
                hider = above->text;
            } else if (here != listed.end()) {
                hidden = Hidden::BY_OTHER_CASE;
                hider = here->text;
            } else {
                listed.push_back(entry);
            }
            show(name, path, hidden, hider);
        }
    }
    return listed.size();
}

// Names each folder searched, for a search that found nothing.
void
print_searched(const Folders& folders)
{
    platform::console_print(text::NO_SKELETONS);
    for (std::size_t i = 0; i < folders.count; ++i) {
        platform::console_print(text::SEARCHED_FOLDER, folders.paths[i]);
    }
}

}  // namespace

bool
list_skeletons(int count, char** names)
{
    static Folders folders;
    // The names asked for, and whether each was found.
    static std::vector<bool> found;
    found.assign(static_cast<std::size_t>(count), false);
    const std::size_t shown = each_skeleton(
        folders,
        [count, names](const char* name, const char* path, Hidden hidden, const char* hider) {
            bool asked = count == 0;
            for (int i = 0; i < count; ++i) {
                if (same_letters(names[i], name)) {
                    asked = true;
                    found[static_cast<std::size_t>(i)] = true;
                }
            }
            if (!asked) {
                return;
            }
            char description[LINE_LIMIT + 1];
            const int width = name_width(name);
            if (!read_description(path, description)) {
                platform::console_print(text::LISTED_NOT_FILE, width, name, path);
            } else if (hidden == Hidden::BY_FOLDER_ABOVE) {
                platform::console_print(text::LISTED_HIDDEN, width, name, description, path, name);
            } else if (hidden == Hidden::BY_OTHER_CASE) {
                platform::console_print(
                    text::LISTED_HIDDEN_CASE, width, name, description, path, hider);
            } else {
                platform::console_print(text::LISTED, width, name, description, path);
            }
            static std::string values;
            read_value_names(path, values);
            if (!values.empty()) {
                platform::console_print(text::LISTED_VALUES, values.c_str());
            }
        });
    if (shown == 0 && count == 0) {
        print_searched(folders);
    }
    bool all_found = true;
    for (int i = 0; i < count; ++i) {
        if (!found[static_cast<std::size_t>(i)]) {
            platform::console_print(text::NO_SUCH_SKELETON, names[i]);
            all_found = false;
        }
    }
    return all_found;
}

std::vector<std::string>
skeleton_names()
{
    static std::vector<std::string> names;
    names.clear();
    static Folders folders;
    each_skeleton(folders, [](const char* name, const char*, Hidden hidden, const char*) {
        if (hidden == Hidden::NO) {
            names.push_back(name);
        }
    });
    return names;
}

void
print_skeleton_hint()
{
    // The names, as one line: "console, cpp, dialog, dll, gui".
    static std::string names;
    names.clear();
    static Folders folders;
    const std::size_t count =
        each_skeleton(folders, [](const char* name, const char*, Hidden hidden, const char*) {
            if (hidden != Hidden::NO) {
                return;
            }
            if (!names.empty()) {
                names += ", ";
            }
            names += name;
        });
    if (count == 0) {
        print_searched(folders);
    } else {
        platform::console_print(text::SKELETON_HINT, names.c_str());
    }
}

}  // namespace tarvold
