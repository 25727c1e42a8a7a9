#include "driver/skeletons.hpp"

#include <algorithm>
#include <cstring>

#include "platform/console.hpp"
#include "platform/host.hpp"
#include "platform/native_name.hpp"
#include "platform/text_reader.hpp"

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
    if (!is_skeleton_name(name) || exists(name)) {
        return false;
    }
    Path folders[FOLDER_LIMIT];
    const std::size_t count = skeleton_folders(folders);
    for (std::size_t i = 0; i < count; ++i) {
        Path found;
        if (skeleton_file(folders[i], name, found)) {
            std::memcpy(path, found, sizeof found);
            return true;
        }
    }
    return false;
}

void
list_skeletons()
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
                    return std::strcmp(seen.text, name) == 0;
                });
            Path path;
            if (hidden || listed.count == LISTED_LIMIT || !skeleton_file(folders[i], name, path)) {
                continue;
            }
            std::strcpy(listed.names[listed.count++].text, name);
            char description[LINE_LIMIT + 1];
            read_description(path, description);
            platform::console_print("%-8s %s\n         %s\n", name, description, path);
        }
    }
    if (listed.count == 0) {
        platform::console_print("No skeletons were found beside the program.\n");
    }
}

}  // namespace tarvold
