/*
 * Cuts, walks and joins paths held as plain character arrays. split_path stores copies cut to
 * their bounds, while file_name_of and next_part point into the caller's own path, so their
 * results last only as long as it does. cut_last_part and append_part change a folder path in
 * place, and absolute_folder takes a starting folder from the environment.
 */
#include "names/path_parts.hpp"

#include <cstdlib>
#include <cstring>

#include "platform/environment.hpp"
#include "platform/native_name.hpp"

namespace tarvold {
namespace {

// Copies the `length` characters at `text` into `part`, cut to `limit`.
void
store_part(char* part, std::size_t limit, const char* text, std::size_t length)
{
    const std::size_t kept = length < limit ? length : limit;
    std::memcpy(part, text, kept);
    part[kept] = '\0';
}

}  // namespace

void
split_path(const char* path, PathParts& parts)
{
    const std::size_t path_length = std::strlen(path);
    const bool has_drive = path_length >= 2 && path[1] == ':';
    store_part(parts.drive_part, DRIVE_LIMIT, path, has_drive ? 2 : 0);

    const char* rest = has_drive ? path + 2 : path;
    const char* name_start = rest;
    const char* last_dot = nullptr;
    for (const char* c = rest; *c != '\0'; ++c) {
        if (platform::is_separator(*c)) {
            name_start = c + 1;
        } else if (*c == '.') {
            last_dot = c;
        }
    }
    store_part(parts.dir_part, ARGUMENT_LIMIT, rest, static_cast<std::size_t>(name_start - rest));

    const char* name_end = path + path_length;
    // The last dot may lie in a directory, before name_start, and then starts no extension.
    // "C:\a.b\readme.text" is stored as "C:", "\a.b\", "readme" and, cut to four characters,
    // ".tex".
    if (last_dot != nullptr && last_dot >= name_start) {
        store_part(parts.ext_part,
                   EXT_PART_LIMIT,
                   last_dot,
                   static_cast<std::size_t>(name_end - last_dot));
        name_end = last_dot;
    } else {
        parts.ext_part[0] = '\0';
    }
    store_part(parts.name_part,
               NAME_PART_LIMIT,
               name_start,
               static_cast<std::size_t>(name_end - name_start));
}

const char*
file_name_of(const char* path)
{
    const char* name = path[0] != '\0' && path[1] == ':' ? path + 2 : path;
    for (const char* at = name; *at != '\0'; ++at) {
        if (platform::is_separator(*at)) {
            name = at + 1;
        }
    }
    return name;
}

const char*
next_part(const char* at, std::size_t& length)
{
    while (platform::is_separator(*at)) {
        ++at;
    }
    length = 0;
    // The length is 0 only at the end of the path, so a caller that steps on by it reaches the NUL
    // and can stop there.
    while (at[length] != '\0' && !platform::is_separator(at[length])) {
        ++length;
    }
    return at;
}

bool
cut_last_part(char* path)
{
    char* last = nullptr;
    for (char* at = path; *at != '\0'; ++at) {
        if (platform::is_separator(*at)) {
            last = at;
        }
    }
    // A separator at the end counts as the last one: "a/b/" becomes "a/b", and only a second call
    // gives "a".
    if (last == nullptr) {
        return false;
    }
    *last = '\0';
    return true;
}

bool
append_part(char (&path)[ARGUMENT_LIMIT + 1], const char* part)
{
    const std::size_t length = std::strlen(path);
    const std::size_t more = std::strlen(part);
    // The 1 is for the separator; the NUL has its own byte beyond ARGUMENT_LIMIT. Testing before
    // the first write keeps the path whole on failure.
    if (length + 1 + more > ARGUMENT_LIMIT) {
        return false;
    }
    path[length] = SEPARATOR;
    std::memcpy(path + length + 1, part, more + 1);
    return true;
}

const char*
absolute_folder(const char* variable)
{
    const char* value = platform::environment_value(variable);
    // An empty value is ruled out first, as value[1] would lie beyond its NUL.
    const bool drive = value != nullptr && value[0] != '\0' && value[1] == ':';
    return value != nullptr && (platform::is_separator(value[0]) || drive) ? value : nullptr;
}

}  // namespace tarvold
