#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include "platform/host.hpp"

namespace tarvold::platform {
namespace {

constexpr int OPEN_FLAGS = O_NOCTTY | O_CLOEXEC;

// Opens with O_NONBLOCK, so that a FIFO without a reader is answered at
// once (it cannot be written), then makes writes block as usual.
int
open_without_waiting(const char* native, int flags)
{
    const int file = open(native, flags | O_NONBLOCK | OPEN_FLAGS, 0666);
    if (file >= 0) {
        fcntl(file, F_SETFL, fcntl(file, F_GETFL) & ~O_NONBLOCK);
    }
    return file;
}

// Links followed at most, as the kernel follows them before ELOOP.
constexpr int LINK_DEPTH_LIMIT = 40;

// Whether the folder that holds `native` takes a new entry: it is a
// folder that may be written and searched.
bool
folder_takes_new_entry(const char* native)
{
    char folder[4096];
    // A directory's name may end in slashes, which name no further entry.
    std::size_t end = std::strlen(native);
    while (end > 1 && native[end - 1] == '/') {
        --end;
    }
    const char* last = nullptr;
    for (const char* at = native; at < native + end; ++at) {
        last = *at == '/' ? at : last;
    }
    if (last == nullptr) {
        std::strcpy(folder, ".");
    } else {
        const auto length = static_cast<std::size_t>(last - native);
        if (length + 1 >= sizeof folder) {
            return false;
        }
        std::memcpy(folder, native, length == 0 ? 1 : length);
        folder[length == 0 ? 1 : length] = '\0';
    }
    struct stat status {};
    return stat(folder, &status) == 0 && S_ISDIR(status.st_mode) &&
           access(folder, W_OK | X_OK) == 0;
}

// Whether an existing file of kind `mode` can be opened for writing at
// once: a regular file or a device that may be written; never a folder, a
// socket, or a FIFO (taken to have no reader).
bool
opens_for_writing(const char* native, mode_t mode)
{
    return (S_ISREG(mode) || S_ISCHR(mode) || S_ISBLK(mode)) && access(native, W_OK) == 0;
}

WriteOutcome
predict_writing(const char* native, int depth)
{
    struct stat status {};
    if (lstat(native, &status) != 0) {
        return errno == ENOENT && folder_takes_new_entry(native) ? WriteOutcome::CREATE
                                                                 : WriteOutcome::FAIL;
    }
    if (!S_ISLNK(status.st_mode)) {
        return opens_for_writing(native, status.st_mode) ? WriteOutcome::EMPTY : WriteOutcome::FAIL;
    }
    // A link is followed; one that leads nowhere makes its target.
    char target[4096];
    const ssize_t length = readlink(native, target, sizeof target - 1);
    if (length <= 0 || depth == LINK_DEPTH_LIMIT) {
        return WriteOutcome::FAIL;
    }
    target[length] = '\0';
    char followed[4096];
    const char* last = std::strrchr(native, '/');
    if (target[0] == '/' || last == nullptr) {
        std::memcpy(followed, target, static_cast<std::size_t>(length) + 1);
    } else {
        const auto folder_length = static_cast<std::size_t>(last - native) + 1;
        if (folder_length + static_cast<std::size_t>(length) >= sizeof followed) {
            return WriteOutcome::FAIL;
        }
        std::memcpy(followed, native, folder_length);
        std::memcpy(followed + folder_length, target, static_cast<std::size_t>(length) + 1);
    }
    return predict_writing(followed, depth + 1);
}

}  // namespace

void
host_fill_closed_standard_streams()
{
    for (int stream = 0; stream <= 2; ++stream) {
        if (fcntl(stream, F_GETFD) != -1 || errno != EBADF) {
            continue;
        }
        // The lowest free descriptor is this one: those below it are open.
        const int null_device = open("/dev/null", stream == 0 ? O_RDONLY : O_WRONLY);
        if (null_device > stream) {
            dup2(null_device, stream);
            close(null_device);
        }
    }
}

void
host_prepare_console()
{
    // Standard output takes bytes as they are on POSIX.
}

bool
host_console_is_terminal()
{
    return isatty(STDOUT_FILENO) != 0;
}

bool
host_console_is_wide()
{
    // A POSIX terminal takes the bytes as they are.
    return false;
}

bool
host_write_console_wide(const char*, std::size_t)
{
    return false;
}

void
host_delete(const char* native)
{
    unlink(native);
}

long
host_read(HostFile file, void* bytes, std::size_t size)
{
    for (;;) {
        const ssize_t got = read(file, bytes, size);
        if (got >= 0 || errno != EINTR) {
            return static_cast<long>(got);
        }
    }
}

bool
host_write(HostFile file, const void* bytes, std::size_t length)
{
    const char* at = static_cast<const char*>(bytes);
    while (length > 0) {
        const ssize_t put = write(file, at, length);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            return false;
        }
        at += put;
        length -= static_cast<std::size_t>(put);
    }
    return true;
}

bool
host_close(HostFile file)
{
    return close(file) == 0;
}

HostFile
host_duplicate_stream(std::FILE* stream)
{
    return fcntl(fileno(stream), F_DUPFD_CLOEXEC, 0);
}

HostFile
host_standard_output()
{
    return STDOUT_FILENO;
}

HostFile
host_open_for_reading(const char* native)
{
    // A FIFO is read as every filter reads one: the open waits for its
    // writer, and the reads for what it writes.
    const int file = open(native, O_RDONLY | OPEN_FLAGS);
    struct stat status {};
    if (file >= 0 && (fstat(file, &status) != 0 || S_ISDIR(status.st_mode))) {
        close(file);
        return NO_FILE;
    }
    return file;
}

HostFile
host_open_for_writing(const char* native)
{
    return open_without_waiting(native, O_WRONLY | O_CREAT | O_TRUNC);
}

HostFile
host_open_new_for_writing(const char* native, bool& exists)
{
    // O_EXCL never opens what exists, a link to a missing place included:
    // there is no moment between a look and the open.
    const int file = open_without_waiting(native, O_WRONLY | O_CREAT | O_EXCL);
    exists = file < 0 && errno == EEXIST;
    return file;
}

OpenOutcome
host_predict_open_existing(const char* native)
{
    struct stat status {};
    if (stat(native, &status) != 0) {
        return errno == ENOENT ? OpenOutcome::MISSING : OpenOutcome::FAILED;
    }
    return opens_for_writing(native, status.st_mode) ? OpenOutcome::OPENED : OpenOutcome::FAILED;
}

bool
host_predict_create_new(const char* native)
{
    struct stat status {};
    return lstat(native, &status) != 0 && errno == ENOENT && folder_takes_new_entry(native);
}

WriteOutcome
host_predict_open_for_writing(const char* native)
{
    return predict_writing(native, 0);
}

HostFile
host_open_null_device()
{
    return open("/dev/null", O_WRONLY | OPEN_FLAGS);
}

OpenOutcome
host_open_existing(const char* native)
{
    const int file = open(native, O_WRONLY | O_NONBLOCK | OPEN_FLAGS);
    if (file < 0) {
        return errno == ENOENT ? OpenOutcome::MISSING : OpenOutcome::FAILED;
    }
    close(file);
    return OpenOutcome::OPENED;
}

bool
host_create_directory(const char* native)
{
    return mkdir(native, 0777) == 0;
}

bool
host_program_path(char* path, std::size_t size)
{
    const ssize_t length = readlink("/proc/self/exe", path, size);
    if (length <= 0 || static_cast<std::size_t>(length) >= size) {
        return false;
    }
    path[length] = '\0';
    return true;
}

bool
host_exists(const char* native)
{
    struct stat status {};
    return lstat(native, &status) == 0;
}

bool
host_name_fits(const char* native)
{
    if (std::strlen(native) >= PATH_MAX) {
        return false;
    }
    std::size_t component = 0;
    for (const char* at = native; *at != '\0'; ++at) {
        component = *at == '/' ? 0 : component + 1;
        if (component > NAME_MAX) {
            return false;
        }
    }
    return true;
}

bool
host_is_folder(const char* native)
{
    struct stat status {};
    return stat(native, &status) == 0 && S_ISDIR(status.st_mode);
}

namespace {

// Calls visit for each entry of `native` whose kind `wanted` accepts.
void
each_entry(const char* native,
           bool (*wanted)(mode_t),
           void (*visit)(const char* name, void* context),
           void* context)
{
    DIR* folder = opendir(native);
    if (folder == nullptr) {
        return;
    }
    while (const dirent* entry = readdir(folder)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) {
            continue;
        }
        // Through the file, not the entry's type: a link to a folder counts.
        const std::size_t length = std::strlen(native) + 1 + std::strlen(entry->d_name);
        char full[4096];
        struct stat status {};
        if (length < sizeof full) {
            std::snprintf(full, sizeof full, "%s/%s", native, entry->d_name);
            if (stat(full, &status) == 0 && wanted(status.st_mode)) {
                visit(entry->d_name, context);
            }
        }
    }
    closedir(folder);
}

bool
is_folder_mode(mode_t mode)
{
    return S_ISDIR(mode);
}

bool
is_file_mode(mode_t mode)
{
    return S_ISREG(mode);
}

}  // namespace

void
host_each_folder(const char* native, void (*visit)(const char* name, void* context), void* context)
{
    each_entry(native, is_folder_mode, visit, context);
}

void
host_each_file(const char* native, void (*visit)(const char* name, void* context), void* context)
{
    each_entry(native, is_file_mode, visit, context);
}

bool
host_create_new(const char* native)
{
    // O_EXCL never opens what exists, a symbolic link to a missing place
    // included.
    const int file = open(native, O_WRONLY | O_CREAT | O_EXCL | OPEN_FLAGS, 0666);
    if (file < 0) {
        return false;
    }
    close(file);
    return true;
}

}  // namespace tarvold::platform
