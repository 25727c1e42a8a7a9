// A disk that is full for the files of one kind: loaded into the program
// under test with LD_PRELOAD, it fails every write to a file whose name
// ends in one of the suffixes of FULL_DISK_SUFFIX (separated by |) with
// ENOSPC, as a full disk fails it, and lets every other write through. A
// file made without a name is " (deleted)" to /proc.
#include <dlfcn.h>
#include <errno.h>
#include <limits.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using WriteFunction = ssize_t (*)(int, const void*, size_t);

// Whether the file open as `file` has a name that ends in the suffix.
bool
on_the_full_disk(int file)
{
    const char* suffix = std::getenv("FULL_DISK_SUFFIX");
    if (suffix == nullptr || *suffix == '\0') {
        return false;
    }
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", file);
    char path[PATH_MAX];
    const ssize_t length = readlink(link, path, sizeof path - 1);
    if (length <= 0) {
        return false;
    }
    path[length] = '\0';
    for (const char* at = suffix; *at != '\0';) {
        const char* end = std::strchr(at, '|');
        const std::size_t tail =
            end != nullptr ? static_cast<std::size_t>(end - at) : std::strlen(at);
        if (tail != 0 && static_cast<std::size_t>(length) >= tail &&
            std::strncmp(path + length - tail, at, tail) == 0) {
            return true;
        }
        at += tail + (end != nullptr ? 1 : 0);
    }
    return false;
}

}  // namespace

extern "C" ssize_t
write(int file, const void* bytes, size_t count)
{
    static const auto real_write = reinterpret_cast<WriteFunction>(dlsym(RTLD_NEXT, "write"));
    if (on_the_full_disk(file)) {
        errno = ENOSPC;
        return -1;
    }
    return real_write(file, bytes, count);
}
