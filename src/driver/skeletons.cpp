#include "driver/skeletons.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/console.hpp"
#include "platform/file_probe.hpp"
#include "platform/native_name.hpp"
#include "platform/text_reader.hpp"
#include "run_state/messages.hpp"

// The samples/ folder of the source tree as seen from the build folder that
// holds the program, such as ../../samples; the build gives it.
#ifndef TARVOLD_SOURCE_SAMPLES
#define TARVOLD_SOURCE_SAMPLES ""
#endif

namespace tarvold {
namespace {

#if defined(_WIN32)
constexpr char SEPARATOR = '\\';
#else
constexpr char SEPARATOR = '/';
#endif

constexpr std::size_t FOLDER_LIMIT = 16;   // folders searched at most
constexpr std::size_t LISTED_LIMIT = 128;  // skeletons that --list shows
constexpr std::size_t NAME_WIDTH = 255;    // characters of a skeleton's name
const char SKELETON_FILE[] = "TARVOLD.DAT";

using Path = char[ARGUMENT_LIMIT + 1];

// Cuts the last component off `path`; gives false when there is none. The
// root folder is left as the empty path ("/usr" gives ""), to which
// `append` adds the separator again ("" and "src" give "/src").
bool
cut_last(char* path)
{
    char* last = nullptr;
    for (char* at = path; *at != '\0'; ++at) {
        if (platform::is_separator(*at)) {
            last = at;
        }
    }
    if (last == nullptr) {
        return false;
    }
    *last = '\0';
    return true;
}

// Appends SEPARATOR and `component` to `path`; gives false when it does not fit.
bool
append(Path& path, const char* component)
{
    const std::size_t length = std::strlen(path);
    const std::size_t more = std::strlen(component);
    if (length + 1 + more > ARGUMENT_LIMIT) {
        return false;
    }
    path[length] = SEPARATOR;
    std::memcpy(path + length + 1, component, more + 1);
    return true;
}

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

// Whether an environment variable's folder may be used: set, and absolute,
// as the XDG base directories ask.
const char*
absolute_folder(const char* variable)
{
    const char* value = std::getenv(variable);
    const bool drive = value != nullptr && value[0] != '\0' && value[1] == ':';
    return value != nullptr && (platform::is_separator(value[0]) || drive) ? value : nullptr;
}

// The user's own folder first, then the program's own (beside it, or the
// source tree's for a program in the build tree), then the system's: a
// program run from a build tree or an unpacked zip takes the skeletons that
// came with it, not those of an installed package.
void
skeleton_folders(Folders& folders)
{
    folders.count = 0;
#if defined(_WIN32)
    if (const char* roaming = absolute_folder("APPDATA")) {
        add_folder(folders, roaming, "tarvold");
    }
#else
    if (const char* data_home = absolute_folder("XDG_DATA_HOME")) {
        add_folder(folders, data_home, "tarvold");
    } else if (const char* home = absolute_folder("HOME")) {
        add_folder(folders, home, ".local/share/tarvold");
    }
#endif
    Path program;
    if (platform::program_path(program, sizeof program) && cut_last(program)) {
        add_folder(folders, program, "../share/tarvold");
        if (TARVOLD_SOURCE_SAMPLES[0] != '\0') {
            add_folder(folders, program, TARVOLD_SOURCE_SAMPLES);
        }
    }
#if !defined(_WIN32)
    const char* data_dirs = std::getenv("XDG_DATA_DIRS");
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
#endif
}

bool
same_letters(const char* a, const char* b)
{
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        const auto lower_a = static_cast<char>(*a >= 'A' && *a <= 'Z' ? *a - 'A' + 'a' : *a);
        const auto lower_b = static_cast<char>(*b >= 'A' && *b <= 'Z' ? *b - 'A' + 'a' : *b);
        if (lower_a != lower_b) {
            return false;
        }
    }
    return *a == *b;
}

// Sets `path` to FOLDER/NAME/TARVOLD.DAT; gives false when that is no file.
bool
skeleton_file(const char* folder, const char* name, Path& path)
{
    std::strcpy(path, folder);
    return append(path, name) && append(path, SKELETON_FILE) && platform::name_exists(path);
}

struct Name {
    char text[NAME_WIDTH + 1];
};

// The folder of `folder` whose name is `name` in any letter case.
struct Match {
    const char* name;
    Name found;
    bool matched = false;
};

void
note_match(const char* name, void* context)
{
    auto& match = *static_cast<Match*>(context);
    if (!match.matched && std::strlen(name) <= NAME_WIDTH && same_letters(name, match.name)) {
        std::strcpy(match.found.text, name);
        match.matched = true;
    }
}

// Sets `path` to the template of the skeleton `name` in `folder`, its
// folder's name matched without regard to case (gui, Gui and GUI alike).
bool
skeleton_file_any_case(const char* folder, const char* name, Path& path)
{
    if (skeleton_file(folder, name, path)) {
        return true;
    }
    Match match;
    match.name = name;
    platform::each_folder(folder, note_match, &match);
    return match.matched && skeleton_file(folder, match.found.text, path);
}

struct Listing {
    Name names[LISTED_LIMIT];
    std::size_t count = 0;
};

void
note_folder(const char* name, void* context)
{
    auto& listing = *static_cast<Listing*>(context);
    if (listing.count < LISTED_LIMIT && std::strlen(name) <= NAME_WIDTH && is_skeleton_name(name)) {
        std::strcpy(listing.names[listing.count++].text, name);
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
        std::size_t length = platform::read_text_line(reader, line, LINE_LIMIT);
        while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r')) {
            line[--length] = '\0';
        }
    }
    platform::close_text_input(reader);
    return !not_regular;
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
            if (!cut_last(path)) {
                return false;
            }
        } else if (length != 0 && std::strcmp(component, ".") != 0 && !append(path, component)) {
            return false;
        }
        relative += length;
        if (*relative != '\0') {
            ++relative;
        }
    }
    return true;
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

// Calls show(name, path, hidden) for each skeleton found, sorted by name
// within each folder, the folders in the order they are searched; `hidden`
// tells a skeleton that a folder searched earlier has too, and that is
// never read. Gives how many are not hidden; `folders` holds the folders
// searched.
template <typename Show>
std::size_t
each_skeleton(Folders& folders, Show&& show)
{
    skeleton_folders(folders);
    static Listing listed;
    listed.count = 0;
    for (std::size_t i = 0; i < folders.count; ++i) {
        static Listing found;
        found.count = 0;
        platform::each_folder(folders.paths[i], note_folder, &found);
        std::sort(found.names, found.names + found.count, [](const Name& a, const Name& b) {
            return std::strcmp(a.text, b.text) < 0;
        });
        const std::size_t listed_before = listed.count;
        for (std::size_t j = 0; j < found.count; ++j) {
            const char* name = found.names[j].text;
            const bool hidden =
                std::any_of(listed.names, listed.names + listed_before, [name](const Name& seen) {
                    return same_letters(seen.text, name);
                });
            Path path;
            if (!skeleton_file(folders.paths[i], name, path)) {
                continue;
            }
            if (!hidden && listed.count < LISTED_LIMIT) {
                std::strcpy(listed.names[listed.count++].text, name);
            }
            show(name, path, hidden);
        }
    }
    return listed.count;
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

void
list_skeletons()
{
    static Folders folders;
    const std::size_t count =
        each_skeleton(folders, [](const char* name, const char* path, bool hidden) {
            char description[LINE_LIMIT + 1];
            if (!read_description(path, description)) {
                platform::console_print(text::LISTED_NOT_FILE, name, path);
            } else if (hidden) {
                platform::console_print(text::LISTED_HIDDEN, name, description, path, name);
            } else {
                platform::console_print(text::LISTED, name, description, path);
            }
        });
    if (count == 0) {
        print_searched(folders);
    }
}

void
print_skeleton_hint()
{
    // The names, as one line: "console, cpp, dialog, dll, gui".
    static char names[LISTED_LIMIT * (NAME_WIDTH + 2) + 1];
    std::size_t length = 0;
    static Folders folders;
    const std::size_t count =
        each_skeleton(folders, [&length](const char* name, const char*, bool hidden) {
            if (hidden) {
                return;
            }
            const std::size_t name_length = std::strlen(name);
            if (length != 0) {
                std::memcpy(names + length, ", ", 2);
                length += 2;
            }
            std::memcpy(names + length, name, name_length);
            length += name_length;
        });
    names[length] = '\0';
    if (count == 0) {
        print_searched(folders);
    } else {
        platform::console_print(text::SKELETON_HINT, names);
    }
}

}  // namespace tarvold
