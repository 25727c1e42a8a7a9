#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include "platform/host.hpp"
#include "platform/posix_folder.hpp"

namespace tarvold::platform {

bool
folder_of(const char* native, char (&folder)[PATH_SIZE])
{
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
        return true;
    }
    const auto length = static_cast<std::size_t>(last - native);
    if (length + 1 >= sizeof folder) {
        return false;
    }
    std::memcpy(folder, native, length == 0 ? 1 : length);
    folder[length == 0 ? 1 : length] = '\0';
    return true;
}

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
    char folder[PATH_SIZE];
    struct stat status {};
    return folder_of(native, folder) && stat(folder, &status) == 0 && S_ISDIR(status.st_mode) &&
           access(folder, W_OK | X_OK) == 0;
}

void
identity_of(const struct stat& status, FileIdentity& identity)
{
    identity.volume = static_cast<std::uint64_t>(status.st_dev);
    identity.index = static_cast<std::uint64_t>(status.st_ino);
    identity.name = 0;
}

// The identity of the file that a missing `native` would be: its folder's,
// and its last part's name.
void
new_file_identity(const char* native, FileIdentity& identity)
{
    char folder[PATH_SIZE];
    struct stat status {};
    identity = FileIdentity{};
    if (folder_of(native, folder) && stat(folder, &status) == 0) {
        identity_of(status, identity);
    }
    const char* last = std::strrchr(native, '/');
    const char* name = last != nullptr ? last + 1 : native;
    identity.name = name_hash(name, std::strlen(name), false);
}

// Whether an existing file of kind `mode` can be opened for writing at
// once: a regular file or a device that may be written; never a folder, a
// socket, or a FIFO (taken to have no reader).
bool
opens_for_writing(const char* native, mode_t mode)
{
    return (S_ISREG(mode) || S_ISCHR(mode) || S_ISBLK(mode)) && access(native, W_OK) == 0;
}

// What opening `native` for writing (creating it when missing) would find,
// links followed as the open follows them, `depth` deep so far.
void
predict_output_at(const char* native, int depth, OutputOpening& opening)
{
    opening.outcome = WriteOutcome::FAIL;
    struct stat status {};
    if (lstat(native, &status) != 0) {
        // A link to a name that ends in a slash leads to a folder to be,
        // where the open makes no file.
        const std::size_t length = std::strlen(native);
        if (errno == ENOENT && length > 0 && native[length - 1] != '/' &&
            folder_takes_new_entry(native)) {
            new_file_identity(native, opening.identity);
            opening.outcome = WriteOutcome::CREATE;
        }
        return;
    }
    if (S_ISREG(status.st_mode)) {
        // The question the run will ask, asked the same way, less the
        // emptying: held, append-only, immutable and read-only files all
        // answer here as they answer the run.
        const int file = open(native, O_WRONLY | O_NONBLOCK | OPEN_FLAGS);
        if (file >= 0) {
            struct stat opened {};
            if (fstat(file, &opened) == 0) {
                identity_of(opened, opening.identity);
                opening.outcome = WriteOutcome::EMPTY;
            }
            close(file);
        }
        return;
    }
    if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode)) {
        // A device a link leads to is written as it is; it is not opened
        // here, as opening some devices does something.
        if (access(native, W_OK) == 0) {
            identity_of(status, opening.identity);
            opening.regular = false;
            opening.outcome = WriteOutcome::EMPTY;
        }
        return;
    }
    if (!S_ISLNK(status.st_mode)) {
        return;  // a folder, a socket, or a FIFO (taken to have no reader)
    }
    // A link is followed; one that leads nowhere makes its target.
    char target[PATH_SIZE];
    const ssize_t length = readlink(native, target, sizeof target - 1);
    if (length <= 0 || depth == LINK_DEPTH_LIMIT) {
        return;
    }
    target[length] = '\0';
    char followed[PATH_SIZE];
    const char* last = std::strrchr(native, '/');
    if (target[0] == '/' || last == nullptr) {
        std::memcpy(followed, target, static_cast<std::size_t>(length) + 1);
    } else {
        const auto folder_length = static_cast<std::size_t>(last - native) + 1;
        if (folder_length + static_cast<std::size_t>(length) >= sizeof followed) {
            return;
        }
        std::memcpy(followed, native, folder_length);
        std::memcpy(followed + folder_length, target, static_cast<std::size_t>(length) + 1);
    }
    predict_output_at(followed, depth + 1, opening);
}

// Creates a new, empty file and closes it; fails for any name that exists.
bool
create_new(const char* native)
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

long
host_write_some(HostFile file, const void* bytes, std::size_t length)
{
    for (;;) {
        const ssize_t put = write(file, bytes, length);
        if (put >= 0 || errno != EINTR) {
            return put;
        }
    }
}

namespace {

// The regular files that host_empty left to be cut at their close, where
// their bytes written end. An output is written over from its start and
// cut once at its close: an existing file written again as long as it was
// (a program made again) keeps its blocks, where cutting it to nothing
// first freed them all and had the file system write the file out at its
// close. A run has one output open at a time: a file beyond this room is
// cut to nothing at once.
constexpr int CUT_ROOM = 8;
int files_to_cut[CUT_ROOM] = {-1, -1, -1, -1, -1, -1, -1, -1};

int*
cut_slot(int file)
{
    for (int& slot : files_to_cut) {
        if (slot == file) {
            return &slot;
        }
    }
    return nullptr;
}

bool
cut_where_written(int file)
{
    const off_t end = lseek(file, 0, SEEK_CUR);
    if (end < 0) {
        return false;
    }
    for (;;) {
        if (ftruncate(file, end) == 0) {
            return true;
        }
        if (errno != EINTR) {
            return false;
        }
    }
}

}  // namespace

bool
host_close(HostFile file)
{
    int* const slot = file >= 0 ? cut_slot(file) : nullptr;
    bool cut = true;
    if (slot != nullptr) {
        *slot = -1;
        cut = cut_where_written(file);
    }
    return close(file) == 0 && cut;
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

OpenOutcome
host_predict_open_existing(const char* native)
{
    struct stat status {};
    if (stat(native, &status) != 0) {
        return errno == ENOENT ? OpenOutcome::MISSING : OpenOutcome::FAILED;
    }
    if (S_ISREG(status.st_mode)) {
        // The run's own question, which changes nothing: the file is
        // opened for writing without emptying it, and closed.
        return host_open_existing(native) == OpenOutcome::OPENED ? OpenOutcome::OPENED
                                                                 : OpenOutcome::FAILED;
    }
    return opens_for_writing(native, status.st_mode) ? OpenOutcome::OPENED : OpenOutcome::FAILED;
}

bool
host_predict_create_new(const char* native)
{
    struct stat status {};
    return lstat(native, &status) != 0 && errno == ENOENT && host_name_fits(native) &&
           folder_takes_new_entry(native);
}

void
host_predict_output(const char* native, OutputOpening& opening)
{
    predict_output_at(native, 0, opening);
}

bool
host_new_folder_takes_files()
{
    // The mask can only be read by setting it: it is set back at once.
    const mode_t mask = umask(0);
    umask(mask);
    // The folder's owner makes the files; root is held by no mode bit.
    const mode_t mode = 0777 & ~mask;
    return geteuid() == 0 || (mode & 0300) == 0300;
}

bool
host_probe_new_file(const char* native)
{
    // Nothing may have the name, a link that leads nowhere included: the
    // output files are made beside it, not through it.
    struct stat status {};
    if (lstat(native, &status) == 0 || errno != ENOENT || !host_name_fits(native)) {
        return false;
    }
#if defined(O_TMPFILE)
    // A file without a name in the folder: nothing to remove afterwards,
    // and so nothing another program put in its place is ever removed.
    char folder[PATH_SIZE];
    if (!folder_of(native, folder)) {
        return false;
    }
    const int file = open(folder, O_TMPFILE | O_WRONLY | OPEN_FLAGS, 0600);
    if (file >= 0) {
        close(file);
        return true;
    }
    // A file system without unnamed files answers so; any other answer
    // is the folder's.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
        return false;
    }
#endif
    if (!create_new(native)) {
        return false;
    }
    unlink(native);
    return true;
}

HostFile
host_open_output(const char* native, bool exclusive, OutputOpening& opening)
{
    opening.outcome = WriteOutcome::FAIL;
    // No O_TRUNC: the file is emptied only once it is known to be one the
    // run may write. O_EXCL never opens what exists, a link to a missing
    // place included.
    const int file = open_without_waiting(native, O_WRONLY | O_CREAT | (exclusive ? O_EXCL : 0));
    if (file < 0) {
        opening.outcome = exclusive && errno == EEXIST ? WriteOutcome::EXISTS : WriteOutcome::FAIL;
        return NO_FILE;
    }
    struct stat status {};
    if (fstat(file, &status) != 0) {
        close(file);
        return NO_FILE;
    }
    identity_of(status, opening.identity);
    opening.regular = S_ISREG(status.st_mode);
    opening.outcome = exclusive ? WriteOutcome::CREATE : WriteOutcome::EMPTY;
    return file;
}

bool
host_empty(HostFile file)
{
    struct stat status {};
    if (fstat(file, &status) != 0) {
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        return true;
    }
    if (lseek(file, 0, SEEK_SET) != 0) {
        return false;
    }
    int* slot = cut_slot(file);
    if (slot == nullptr && status.st_size > 0) {
        slot = cut_slot(-1);
    }
    if (slot != nullptr) {
        *slot = file;
        return true;
    }
    for (;;) {
        if (ftruncate(file, 0) == 0) {
            return true;
        }
        if (errno != EINTR) {
            return false;
        }
    }
}

bool
host_identify(HostFile file, const char*, FileIdentity& identity)
{
    struct stat status {};
    if (fstat(file, &status) != 0) {
        return false;
    }
    identity_of(status, identity);
    return true;
}

HostFile
host_open_regular_for_reading(const char* native, bool& not_regular)
{
    not_regular = false;
    // O_NONBLOCK: a FIFO opens at once, to be closed unread.
    const int file = open(native, O_RDONLY | O_NONBLOCK | OPEN_FLAGS);
    if (file < 0) {
        return NO_FILE;
    }
    struct stat status {};
    if (fstat(file, &status) != 0 || !S_ISREG(status.st_mode)) {
        not_regular = true;
        close(file);
        return NO_FILE;
    }
    fcntl(file, F_SETFL, fcntl(file, F_GETFL) & ~O_NONBLOCK);
    return file;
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
host_error_is_terminal()
{
    return isatty(STDERR_FILENO) != 0;
}

void
host_write_error(const char* bytes, std::size_t length)
{
    while (length > 0) {
        const ssize_t written = write(STDERR_FILENO, bytes, length);
        if (written <= 0) {
            return;
        }
        bytes += written;
        length -= static_cast<std::size_t>(written);
    }
}

FolderFault
host_folder_fault(const char* native)
{
    struct statvfs status {};
    if (statvfs(native, &status) == 0 && (status.f_flag & ST_RDONLY) != 0) {
        return FolderFault::READ_ONLY;
    }
    return access(native, W_OK | X_OK) != 0 && errno == EACCES ? FolderFault::NO_PERMISSION
                                                               : FolderFault::NONE;
}

}  // namespace tarvold::platform
