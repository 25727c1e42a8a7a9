// The POSIX host's whole-file writes: a file put in the place of another
// as git's lockfile puts one, and a file made new that appears whole or not
// at all. The new file is made without a name in its folder where the file
// system has such files (Linux's O_TMPFILE), so that no partial file is ever
// seen, and given its name only once it is written and flushed.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#if defined(__linux__)
#include <linux/fs.h>
#include <sys/ioctl.h>
#endif

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/host.hpp"
#include "platform/posix_folder.hpp"

namespace tarvold::platform {
namespace {

constexpr int FLAGS = O_NOCTTY | O_CLOEXEC;

bool
flush_to_disk(int file)
{
    while (fsync(file) != 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    return true;
}

// Whether the folder's own flags let an entry be added and another be put
// in an old one's place: neither append-only nor immutable (Linux's
// chattr); a file system that keeps no such flags answers yes.
bool
folder_flags_allow(int folder)
{
#if defined(__linux__) && defined(FS_IOC_GETFLAGS)
    int flags = 0;
    if (ioctl(folder, FS_IOC_GETFLAGS, &flags) == 0) {
        return (flags & (FS_APPEND_FL | FS_IMMUTABLE_FL)) == 0;
    }
#else
    static_cast<void>(folder);
#endif
    return true;
}

// Opens the folder `name` to flush it and ask its flags, when this process
// may add an entry to it. Gives -1 when it may not.
int
open_folder_for_entries(const char* name)
{
    if (access(name, W_OK | X_OK) != 0) {
        return -1;
    }
    const int folder = open(name, O_RDONLY | O_DIRECTORY | FLAGS);
    if (folder >= 0 && !folder_flags_allow(folder)) {
        close(folder);
        return -1;
    }
    return folder;
}

// Copies every extended attribute of the open file `from` to `to`, its
// access list among them. Gives false when one cannot be copied; a file
// system that keeps none has none to copy.
bool
copy_attributes(int from, int to)
{
    ssize_t size = flistxattr(from, nullptr, 0);
    if (size < 0) {
        return errno == ENOTSUP;
    }
    std::vector<char> names(static_cast<std::size_t>(size) + 1);
    size = flistxattr(from, names.data(), names.size());
    if (size < 0) {
        return false;
    }
    std::vector<char> value;
    for (const char* name = names.data(); name < names.data() + size;
         name += std::strlen(name) + 1) {
        ssize_t length = fgetxattr(from, name, nullptr, 0);
        if (length < 0) {
            return false;
        }
        value.resize(static_cast<std::size_t>(length) + 1);
        length = fgetxattr(from, name, value.data(), value.size());
        if (length < 0 ||
            fsetxattr(to, name, value.data(), static_cast<std::size_t>(length), 0) != 0) {
            return false;
        }
    }
    return true;
}

// A new file in `folder`, exclusive and of `mode` under the file-creation
// mask: without a name where the file system makes such files, else as
// `fresh` (`named` then set).
int
make_new_file(const char* folder, const char* fresh, mode_t mode, bool& named)
{
    named = false;
#if defined(O_TMPFILE)
    const int unnamed = open(folder, O_TMPFILE | O_WRONLY | FLAGS, mode);
    if (unnamed >= 0) {
        return unnamed;
    }
#else
    static_cast<void>(folder);
#endif
    named = true;
    return open(fresh, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | FLAGS, mode);
}

// Gives the unnamed file `file` the name `name`; fails where the name is
// taken (EEXIST), never replacing it.
bool
name_new_file(int file, const char* name)
{
    char own[64];
    std::snprintf(own, sizeof own, "/proc/self/fd/%d", file);
    if (linkat(AT_FDCWD, own, AT_FDCWD, name, AT_SYMLINK_FOLLOW) == 0) {
        return true;
    }
#if defined(AT_EMPTY_PATH)
    // Without /proc the file itself is linked, which root may do.
    const int failure = errno;
    if (failure != EEXIST && linkat(file, "", AT_FDCWD, name, AT_EMPTY_PATH) == 0) {
        return true;
    }
    if (failure == EEXIST) {
        errno = EEXIST;
    }
#endif
    return false;
}

// Removes what a killed run left as `fresh`: a regular file of that name is
// the door's own. Gives false when something else has the name.
bool
clear_leftover(const char* fresh, bool predict)
{
    struct stat status {};
    if (lstat(fresh, &status) != 0) {
        return true;
    }
    if (!S_ISREG(status.st_mode)) {
        return false;
    }
    return predict || unlink(fresh) == 0;
}

// A new file begun beside the others of its folder: the folder (open, to be
// flushed), the file, and whether it has a name yet.
struct NewFile {
    int folder = -1;
    int file = -1;
    bool named = false;
};

// Opens the folder `folder_name` where this process may add an entry to
// it, removes a leftover `fresh` of a killed run, and makes the new file
// (see make_new_file) of `mode`; with `predict` only asks each of these, and
// makes nothing. Gives DONE, with `made` to be closed, or why not, with
// nothing left open.
WholeOutcome
begin_new_file(const char* folder_name, const char* fresh, mode_t mode, bool predict, NewFile& made)
{
    made.folder = open_folder_for_entries(folder_name);
    if (made.folder < 0) {
        return WholeOutcome::FOLDER;
    }
    const bool clear = clear_leftover(fresh, predict);
    if (!clear || predict) {
        close(made.folder);
        return clear ? WholeOutcome::DONE : WholeOutcome::FOLDER;
    }
    made.file = make_new_file(folder_name, fresh, mode, made.named);
    if (made.file < 0) {
        close(made.folder);
        return WholeOutcome::FOLDER;
    }
    return WholeOutcome::DONE;
}

}  // namespace

WholeOutcome
host_replace_whole(const char* native, const ByteRuns& runs, bool predict)
{
    // The file the name reaches: a symbolic link is followed, and the file
    // it leads to is replaced; the link stays a link.
    char target[PATH_MAX];
    if (realpath(native, target) == nullptr) {
        return errno == ENOENT ? WholeOutcome::MISSING : WholeOutcome::FAILED;
    }
    struct stat old {};
    if (lstat(target, &old) != 0) {
        return WholeOutcome::FAILED;
    }
    if (!S_ISREG(old.st_mode)) {
        return WholeOutcome::NOT_REGULAR;
    }
    if (old.st_nlink > 1) {
        return WholeOutcome::LINKED;
    }
    // The run's own question, asked the same way: opened for writing, not
    // emptied, so that a read-only, immutable or append-only file answers
    // here as it answers the run.
    const int probe = open(target, O_WRONLY | O_NONBLOCK | FLAGS);
    if (probe < 0) {
        return WholeOutcome::READ_ONLY;
    }
    close(probe);
    // Only root can give the new file another user's ownership.
    const uid_t user = geteuid();
    if (user != 0 && old.st_uid != user) {
        return WholeOutcome::KEEPS_NOT;
    }
    char folder_name[PATH_SIZE];
    char fresh[PATH_SIZE];
    if (!folder_of(target, folder_name) || !new_file_name(target, fresh, sizeof fresh)) {
        return WholeOutcome::FAILED;
    }
    NewFile fresh_file;
    const WholeOutcome begun = begin_new_file(folder_name, fresh, 0600, predict, fresh_file);
    if (begun != WholeOutcome::DONE || predict) {
        return begun;
    }
    const int folder = fresh_file.folder;
    const int file = fresh_file.file;
    bool named = fresh_file.named;
    const auto give_up = [&](WholeOutcome outcome) {
        close(file);
        if (named) {
            unlink(fresh);
        }
        close(folder);
        return outcome;
    };
    // What the file is: its owner and group, then its mode (a change of
    // owner clears the set-user bits), then its attributes and access list.
    struct stat made {};
    if (fstat(file, &made) != 0 ||
        ((made.st_uid != old.st_uid || made.st_gid != old.st_gid) &&
         fchown(file, old.st_uid, old.st_gid) != 0) ||
        fchmod(file, old.st_mode & 07777) != 0) {
        return give_up(WholeOutcome::KEEPS_NOT);
    }
    const int source = open(target, O_RDONLY | O_NONBLOCK | FLAGS);
    const bool kept = source >= 0 && copy_attributes(source, file);
    if (source >= 0) {
        close(source);
    }
    if (!kept) {
        return give_up(WholeOutcome::KEEPS_NOT);
    }
    if (!host_write_runs(file, runs) || !flush_to_disk(file)) {
        return give_up(WholeOutcome::FAILED);
    }
    if (!named) {
        if (!name_new_file(file, fresh)) {
            return give_up(WholeOutcome::FAILED);
        }
        named = true;
    }
    if (std::rename(fresh, target) != 0) {
        return give_up(WholeOutcome::FAILED);
    }
    named = false;
    // The rename reaches the disk with the folder.
    flush_to_disk(folder);
    close(file);
    close(folder);
    return WholeOutcome::DONE;
}

void
host_forget_leftover(const char* native)
{
    char target[PATH_MAX];
    char fresh[PATH_SIZE];
    if (realpath(native, target) != nullptr && new_file_name(target, fresh, sizeof fresh)) {
        clear_leftover(fresh, false);
    }
}

bool
host_identify_name(const char* native, FileIdentity& identity)
{
    struct stat status {};
    if (stat(native, &status) != 0) {
        return false;
    }
    identity.volume = static_cast<std::uint64_t>(status.st_dev);
    identity.index = static_cast<std::uint64_t>(status.st_ino);
    identity.name = 0;
    return true;
}

WholeOutcome
host_create_whole(const char* native, const ByteRuns& runs, bool predict)
{
    struct stat status {};
    if (lstat(native, &status) == 0) {
        return WholeOutcome::EXISTS;
    }
    char folder_name[PATH_SIZE];
    char fresh[PATH_SIZE];
    if (errno != ENOENT || !host_name_fits(native) || !folder_of(native, folder_name) ||
        !new_file_name(native, fresh, sizeof fresh)) {
        return WholeOutcome::FAILED;
    }
    NewFile fresh_file;
    const WholeOutcome begun = begin_new_file(folder_name, fresh, 0666, predict, fresh_file);
    if (begun != WholeOutcome::DONE || predict) {
        return begun;
    }
    const int folder = fresh_file.folder;
    const int file = fresh_file.file;
    const bool named = fresh_file.named;
    WholeOutcome outcome = WholeOutcome::DONE;
    if (!host_write_runs(file, runs) || !flush_to_disk(file)) {
        outcome = WholeOutcome::FAILED;
    } else if (!(named ? link(fresh, native) == 0 : name_new_file(file, native))) {
        // Whatever came to have the name meanwhile is kept.
        outcome = errno == EEXIST ? WholeOutcome::EXISTS : WholeOutcome::FAILED;
    }
    close(file);
    if (named) {
        unlink(fresh);
    }
    if (outcome == WholeOutcome::DONE) {
        flush_to_disk(folder);
    }
    close(folder);
    return outcome;
}

}  // namespace tarvold::platform
