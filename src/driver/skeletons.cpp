#include "driver/skeletons.hpp"

#include <algorithm>
#include <cstring>

#include "platform/console.hpp"
#include "platform/host.hpp"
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

constexpr std::size_t FOLDER_LIMIT = 2;
constexpr std::size_t LISTED_LIMIT = 128;  // skeletons that --list shows
constexpr std::size_t NAME_WIDTH = 255;    // characters of a skeleton's name
const char SKELETON_FILE[] = "TARVOLD.DAT";

using Path = char[ARGUMENT_LIMIT + 1];

bool
is_separator(char c)
{
    return c == '/' || c == '\\';
}

// Cuts the last component off `path`; gives false when there is none. The
// root folder is left as the empty path ("/usr" gives ""), to which
// `append` adds the separator again ("" and "src" give "/src").
bool
cut_last(char* path)
{
    char* last = nullptr;
    for (char* at = path; *at != '\0'; ++at) {
        if (is_separator(*at)) {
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
std::size_t
skeleton_folders(Path (&folders)[FOLDER_LIMIT])
{
    Path program;
    if (!platform::host_program_path(program, sizeof program) || !cut_last(program)) {
        return 0;
    }
    std::size_t count = 0;
    std::memcpy(folders[count], program, sizeof program);
    if (follow_relative_path(folders[count], "../share/tarvold")) {
        ++count;
    }
    if (TARVOLD_SOURCE_SAMPLES[0] != '\0') {
        std::memcpy(folders[count], program, sizeof program);
        if (follow_relative_path(folders[count], TARVOLD_SOURCE_SAMPLES)) {
            ++count;
        }
    }
    return count;
}

bool
exists(const char* name)
{
    char native[platform::NAME_LIMIT + 1];
    return platform::to_native_name(name, native) && platform::host_exists(native);
}

// Whether `name` is a folder, or a link to one: never a template.
bool
is_folder(const char* name)
{
    char native[platform::NAME_LIMIT + 1];
    return platform::to_native_name(name, native) && platform::host_is_folder(native);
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
    return append(path, name) && append(path, SKELETON_FILE) && exists(path);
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
    char native[platform::NAME_LIMIT + 1];
    if (platform::to_native_name(folder, native)) {
        platform::host_each_folder(native, note_match, &match);
    }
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

// The first line of the template `path`, without its line end.
void
read_description(const char* path, char (&line)[LINE_LIMIT + 1])
{
    static platform::TextReader reader;
    line[0] = '\0';
    if (platform::open_text_input(reader, path)) {
        std::size_t length = platform::read_text_line(reader, line, LINE_LIMIT);
        while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r')) {
            line[--length] = '\0';
        }
    }
    platform::close_text_input(reader);
}

}  // namespace

bool
follow_relative_path(Path& path, const char* relative)
{
    char component[NAME_WIDTH + 1];
    while (*relative != '\0') {
        std::size_t length = 0;
        while (relative[length] != '\0' && !is_separator(relative[length])) {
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
    if (!is_skeleton_name(name) || (exists(name) && !is_folder(name))) {
        return false;
    }
    Path folders[FOLDER_LIMIT];
    const std::size_t count = skeleton_folders(folders);
    for (std::size_t i = 0; i < count; ++i) {
        Path found;
        if (skeleton_file_any_case(folders[i], name, found)) {
            std::memcpy(path, found, sizeof found);
            return true;
        }
    }
    return false;
}

namespace {

// Calls show(name, path) for each skeleton found, sorted by name within
// each folder, a name hidden by an earlier folder left out. Gives how many.
template <typename Show>
std::size_t
each_skeleton(Show&& show)
{
    Path folders[FOLDER_LIMIT];
    const std::size_t count = skeleton_folders(folders);
    static Listing listed;
    listed.count = 0;
    for (std::size_t i = 0; i < count; ++i) {
        static Listing found;
        found.count = 0;
        char native[platform::NAME_LIMIT + 1];
        if (platform::to_native_name(folders[i], native)) {
            platform::host_each_folder(native, note_folder, &found);
        }
        std::sort(found.names, found.names + found.count, [](const Name& a, const Name& b) {
            return std::strcmp(a.text, b.text) < 0;
        });
        for (std::size_t j = 0; j < found.count; ++j) {
            const char* name = found.names[j].text;
            const bool hidden =
                std::any_of(listed.names, listed.names + listed.count, [name](const Name& seen) {
                    return same_letters(seen.text, name);
                });
            Path path;
            if (hidden || listed.count == LISTED_LIMIT || !skeleton_file(folders[i], name, path)) {
                continue;
            }
            std::strcpy(listed.names[listed.count++].text, name);
            show(name, path);
        }
    }
    return listed.count;
}

}  // namespace

void
list_skeletons()
{
    const std::size_t count = each_skeleton([](const char* name, const char* path) {
        char description[LINE_LIMIT + 1];
        read_description(path, description);
        platform::console_print("%-8s %s\n         %s\n", name, description, path);
    });
    if (count == 0) {
        platform::console_print(text::NO_SKELETONS);
    }
}

void
print_skeleton_hint()
{
    // The names, as one line: "console, dialog, dll, gui".
    static char names[LISTED_LIMIT * (NAME_WIDTH + 2) + 1];
    std::size_t length = 0;
    const std::size_t count = each_skeleton([&length](const char* name, const char*) {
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
        platform::console_print(text::NO_SKELETONS);
    } else {
        platform::console_print(text::SKELETON_HINT, names);
    }
}

}  // namespace tarvold
