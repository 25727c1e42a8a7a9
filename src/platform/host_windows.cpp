#include <direct.h>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <cstring>

#include "platform/host.hpp"

namespace tarvold::platform {
namespace {

// The file API without the long-path prefix takes names shorter than
// MAX_PATH; a longer one fails in every operation alike, so that the probe
// never makes a file that it could not delete again.
bool
too_long(const char* native)
{
    return std::strlen(native) >= MAX_PATH;
}

bool
is_directory(const char* native)
{
    const DWORD attributes = GetFileAttributesA(native);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Whether the folder that holds `native` is there to take a new entry.
bool
folder_takes_new_entry(const char* native)
{
    char folder[MAX_PATH];
    std::strcpy(folder, native);
    char* last = nullptr;
    for (char* at = folder; *at != '\0'; ++at) {
        if (*at == '\\' || *at == '/' || (at == folder + 1 && *at == ':')) {
            last = at;
        }
    }
    if (last == nullptr) {
        std::strcpy(folder, ".");
    } else {
        // The root of a drive, and a drive's current folder, keep their last
        // character: "C:\\", "C:".
        const bool keep =
            last == folder + 1 || (last == folder + 2 && folder[1] == ':') || last == folder;
        last[keep ? 1 : 0] = '\0';
    }
    return is_directory(folder);
}

}  // namespace

void
host_fill_closed_standard_streams()
{
    // A stream that the C runtime found no handle for at start has no
    // descriptor, or one without a handle: it is reopened on the null device.
    const struct {
        std::FILE* stream;
        const char* mode;
    } streams[] = {{stdin, "rb"}, {stdout, "wb"}, {stderr, "wb"}};
    for (const auto& standard : streams) {
        const int descriptor = _fileno(standard.stream);
        if (descriptor < 0 || _get_osfhandle(descriptor) < 0) {
            std::freopen("NUL", standard.mode, standard.stream);
        }
    }
}

void
host_prepare_console()
{
    // The text-mode translation is ours: the C runtime must add no CR.
    _setmode(_fileno(stdout), _O_BINARY);
}

std::FILE*
host_open_for_reading(const char* native)
{
    return too_long(native) || is_directory(native) ? nullptr : std::fopen(native, "rb");
}

std::FILE*
host_open_for_writing(const char* native)
{
    return too_long(native) ? nullptr : std::fopen(native, "wb");
}

std::FILE*
host_open_new_for_writing(const char* native, bool& exists)
{
    exists = false;
    if (too_long(native)) {
        return nullptr;
    }
    // Create-new: the open fails for any name that exists, with no moment
    // between a look and the open.
    const int file =
        _open(native, _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (file < 0) {
        exists = errno == EEXIST;
        return nullptr;
    }
    std::FILE* stream = _fdopen(file, "wb");
    if (stream == nullptr) {
        _close(file);
    }
    return stream;
}

OpenOutcome
host_predict_open_existing(const char* native)
{
    if (too_long(native)) {
        return OpenOutcome::FAILED;
    }
    const DWORD attributes = GetFileAttributesA(native);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return GetLastError() == ERROR_FILE_NOT_FOUND ? OpenOutcome::MISSING : OpenOutcome::FAILED;
    }
    const DWORD refused = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY;
    return (attributes & refused) == 0 ? OpenOutcome::OPENED : OpenOutcome::FAILED;
}

bool
host_predict_create_new(const char* native)
{
    return !too_long(native) && GetFileAttributesA(native) == INVALID_FILE_ATTRIBUTES &&
           GetLastError() == ERROR_FILE_NOT_FOUND && folder_takes_new_entry(native);
}

WriteOutcome
host_predict_open_for_writing(const char* native)
{
    switch (host_predict_open_existing(native)) {
    case OpenOutcome::OPENED:
        return WriteOutcome::EMPTY;
    case OpenOutcome::MISSING:
        return folder_takes_new_entry(native) ? WriteOutcome::CREATE : WriteOutcome::FAIL;
    case OpenOutcome::FAILED:
        break;
    }
    return WriteOutcome::FAIL;
}

std::FILE*
host_open_null_device()
{
    return std::fopen("NUL", "wb");
}

OpenOutcome
host_open_existing(const char* native)
{
    if (too_long(native)) {
        return OpenOutcome::FAILED;
    }
    const int file = _open(native, _O_WRONLY | _O_BINARY);
    if (file < 0) {
        return errno == ENOENT ? OpenOutcome::MISSING : OpenOutcome::FAILED;
    }
    _close(file);
    return OpenOutcome::OPENED;
}

bool
host_create_new(const char* native)
{
    if (too_long(native)) {
        return false;
    }
    // A true exclusive create: fopen's "x" is not honoured by this runtime.
    const int file =
        _open(native, _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (file < 0) {
        return false;
    }
    _close(file);
    return true;
}

bool
host_program_path(char* path, std::size_t size)
{
    const DWORD length = GetModuleFileNameA(nullptr, path, static_cast<DWORD>(size));
    return length != 0 && length < size;
}

bool
host_exists(const char* native)
{
    return !too_long(native) && GetFileAttributesA(native) != INVALID_FILE_ATTRIBUTES;
}

bool
host_name_fits(const char* native)
{
    if (too_long(native)) {
        return false;
    }
    std::size_t component = 0;
    for (const char* at = native; *at != '\0'; ++at) {
        component = *at == '\\' || *at == '/' ? 0 : component + 1;
        if (component > 255) {
            return false;
        }
    }
    return true;
}

bool
host_is_folder(const char* native)
{
    return !too_long(native) && is_directory(native);
}

void
host_each_folder(const char* native, void (*visit)(const char* name, void* context), void* context)
{
    char pattern[MAX_PATH];
    if (std::strlen(native) + 2 >= sizeof pattern) {
        return;
    }
    std::strcpy(pattern, native);
    std::strcat(pattern, "\\*");
    WIN32_FIND_DATAA found;
    const HANDLE search = FindFirstFileA(pattern, &found);
    if (search == INVALID_HANDLE_VALUE) {
        return;
    }
    do {
        const bool folder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (folder && std::strcmp(found.cFileName, ".") != 0 &&
            std::strcmp(found.cFileName, "..") != 0) {
            visit(found.cFileName, context);
        }
    } while (FindNextFileA(search, &found));
    FindClose(search);
}

bool
host_create_directory(const char* native)
{
    return !too_long(native) && _mkdir(native) == 0;
}

}  // namespace tarvold::platform
