// A stand-in for another program that writes a file at the worst moment:
// loaded into the program under test with LD_PRELOAD, it writes the file
// named by MEANWHILE_FILE just before the program's first open of that name
// that may create it, then lets the open go on. A program that looked for
// the file before (and found none) and then opens it with create-or-empty
// loses those bytes; one that creates exclusively keeps them. With
// MEANWHILE_AFTER_CREATE it writes that file just after the program's first
// open that makes a file, of any name (as another program that renames its
// file into place then): a program that removes by name what it made
// removes that file instead.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdlib>
#include <cstring>

namespace {

using OpenFunction = int (*)(const char*, int, ...);

const char WRITTEN[] = "written meanwhile by another program\n";
bool written = false;

// Writes the file `path` as the other program does, through `open`.
void
write_meanwhile(OpenFunction open_file, const char* path)
{
    const int other = open_file(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (other >= 0) {
        if (write(other, WRITTEN, sizeof WRITTEN - 1) < 0) {
            std::abort();
        }
        close(other);
    }
}

int
open_through(const char* name, const char* path, int flags, mode_t mode)
{
    static OpenFunction real[2] = {};
    const int which = std::strcmp(name, "open") == 0 ? 0 : 1;
    if (real[which] == nullptr) {
        real[which] = reinterpret_cast<OpenFunction>(dlsym(RTLD_NEXT, name));
    }
    const char* meanwhile = std::getenv("MEANWHILE_FILE");
    if (!written && meanwhile != nullptr && (flags & O_CREAT) != 0 &&
        std::strcmp(path, meanwhile) == 0) {
        written = true;
        write_meanwhile(real[which], path);
    }
    const int opened = real[which](path, flags, mode);
    static bool written_after = false;
    const char* after = std::getenv("MEANWHILE_AFTER_CREATE");
    const bool makes = (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE;
    if (!written_after && after != nullptr && opened >= 0 && makes) {
        written_after = true;
        write_meanwhile(real[which], after);
    }
    return opened;
}

mode_t
mode_argument(int flags, std::va_list arguments)
{
    return (flags & O_CREAT) != 0 ? static_cast<mode_t>(va_arg(arguments, int)) : 0;
}

}  // namespace

extern "C" int
open(const char* path, int flags, ...)
{
    std::va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = mode_argument(flags, arguments);
    va_end(arguments);
    return open_through("open", path, flags, mode);
}

extern "C" int
open64(const char* path, int flags, ...)
{
    std::va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = mode_argument(flags, arguments);
    va_end(arguments);
    return open_through("open64", path, flags, mode);
}
