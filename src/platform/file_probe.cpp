#include "platform/file_probe.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/native_name.hpp"

namespace tarvold::platform {

OpenOutcome
open_existing_file(const char* name)
{
    char native[NAME_LIMIT + 1];
    if (!to_native_name(name, native)) {
        return OpenOutcome::FAILED;
    }
    // Write access only, no create, no truncate; O_NONBLOCK so that a FIFO
    // or a device of that name is answered at once instead of waited on.
    const int file = open(native, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file < 0) {
        return errno == ENOENT ? OpenOutcome::MISSING : OpenOutcome::FAILED;
    }
    close(file);
    return OpenOutcome::OPENED;
}

bool
create_new_file(const char* name)
{
    char native[NAME_LIMIT + 1];
    if (!to_native_name(name, native)) {
        return false;
    }
    // O_EXCL: never opens what exists, a symbolic link included.
    const int file = open(native, O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
    if (file < 0) {
        return false;
    }
    close(file);
    return true;
}

void
delete_file(const char* name)
{
    char native[NAME_LIMIT + 1];
    if (to_native_name(name, native)) {
        std::remove(native);
    }
}

bool
create_directory(const char* name)
{
    char native[NAME_LIMIT + 1];
    if (!to_native_name(name, native)) {
        return false;
    }
    std::error_code error;
    // create_directory gives false, without an error, for a directory that
    // exists already; that is a failure here.
    return std::filesystem::create_directory(native, error) && !error;
}

}  // namespace tarvold::platform
