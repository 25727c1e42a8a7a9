#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cwchar>

#include "platform/host.hpp"
#include "platform/native_name.hpp"

namespace tarvold::platform {
namespace {

// The longest name the wide file API takes, in UTF-16 units, with the
// \\?\ prefix: the limit of 260 is only that of the old calls.
constexpr std::size_t WIDE_LIMIT = 32767;

// Names past this many UTF-16 units go to the system in their absolute
// \\?\ form, which no old limit applies to (a directory's old limit is 248).
constexpr std::size_t OLD_LIMIT = 248;

struct WideName {
    wchar_t text[WIDE_LIMIT + 1];
};

// Converts the UTF-8 name `native` (the arguments are UTF-8: the manifest
// makes it the code page) into the UTF-16 name the wide calls take; a name
// that is no UTF-8 is taken in the ANSI code page, as the old calls took it.
// A name past OLD_LIMIT gets its absolute \\?\ form. Gives false when the
// name does not fit.
bool
to_wide(const char* native, WideName& wide)
{
    // Single-threaded: one scratch name each, off the stack.
    static WideName given;
    int length = MultiByteToWideChar(
        CP_UTF8, MB_ERR_INVALID_CHARS, native, -1, given.text, static_cast<int>(WIDE_LIMIT + 1));
    if (length == 0) {
        length = MultiByteToWideChar(
            CP_ACP, 0, native, -1, given.text, static_cast<int>(WIDE_LIMIT + 1));
    }
    if (length == 0) {
        return false;
    }
    const auto units = static_cast<std::size_t>(length - 1);
    if (units < OLD_LIMIT || std::wcsncmp(given.text, L"\\\\?\\", 4) == 0) {
        std::memcpy(wide.text, given.text, (units + 1) * sizeof(wchar_t));
        return true;
    }
    // \\?\C:\full\path, or \\?\UNC\server\share\path for \\server\share.
    static WideName full;
    const DWORD full_length =
        GetFullPathNameW(given.text, static_cast<DWORD>(WIDE_LIMIT + 1), full.text, nullptr);
    if (full_length == 0 || full_length > WIDE_LIMIT - 8) {
        return false;
    }
    const bool unc = full.text[0] == L'\\' && full.text[1] == L'\\';
    std::wcscpy(wide.text, unc ? L"\\\\?\\UNC\\" : L"\\\\?\\");
    std::wcscat(wide.text, full.text + (unc ? 2 : 0));
    return true;
}

// Converts the UTF-16 text `wide` into UTF-8 in `text` of `size` bytes.
bool
to_utf8(const wchar_t* wide, char* text, std::size_t size)
{
    return WideCharToMultiByte(
               CP_UTF8, 0, wide, -1, text, static_cast<int>(size), nullptr, nullptr) != 0;
}

DWORD
attributes_of(const char* native)
{
    WideName wide;
    return to_wide(native, wide) ? GetFileAttributesW(wide.text) : INVALID_FILE_ATTRIBUTES;
}

bool
is_directory(const char* native)
{
    const DWORD attributes = attributes_of(native);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

int
open_wide(const char* native, int flags)
{
    WideName wide;
    if (!to_wide(native, wide)) {
        errno = ENAMETOOLONG;
        return -1;
    }
    return _wopen(wide.text, flags | _O_BINARY, _S_IREAD | _S_IWRITE);
}

// Whether the folder that holds `native` is there to take a new entry.
bool
folder_takes_new_entry(const char* native)
{
    static char folder[NAME_LIMIT + 1];
    std::strncpy(folder, native, NAME_LIMIT);
    folder[NAME_LIMIT] = '\0';
    // A directory's name may end in separators, which name no further entry.
    std::size_t end = std::strlen(folder);
    while (end > 1 && (folder[end - 1] == '\\' || folder[end - 1] == '/')) {
        folder[--end] = '\0';
    }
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
        // character: C:\ and C: themselves.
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

bool
host_console_is_terminal()
{
    return _isatty(_fileno(stdout)) != 0;
}

bool
host_console_is_wide()
{
    // A console takes UTF-16 text through WriteConsoleW; a file or a pipe
    // takes the bytes as they are.
    DWORD mode = 0;
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    return output != INVALID_HANDLE_VALUE && output != nullptr &&
           GetConsoleMode(output, &mode) != 0;
}

bool
host_write_console_wide(const char* bytes, std::size_t length)
{
    static WideName wide;
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    const int units = MultiByteToWideChar(CP_UTF8,
                                          MB_ERR_INVALID_CHARS,
                                          bytes,
                                          static_cast<int>(length),
                                          wide.text,
                                          static_cast<int>(WIDE_LIMIT));
    if (units <= 0) {
        // No UTF-8: the bytes go as they are, as they always did.
        DWORD written = 0;
        return WriteFile(output, bytes, static_cast<DWORD>(length), &written, nullptr) != 0 &&
               written == length;
    }
    DWORD written = 0;
    return WriteConsoleW(output, wide.text, static_cast<DWORD>(units), &written, nullptr) != 0 &&
           written == static_cast<DWORD>(units);
}

long
host_read(HostFile file, void* bytes, std::size_t size)
{
    // The C runtime reads at most INT_MAX bytes a call.
    const unsigned int part = size > 1U << 30 ? 1U << 30 : static_cast<unsigned int>(size);
    return static_cast<long>(_read(file, bytes, part));
}

bool
host_write(HostFile file, const void* bytes, std::size_t length)
{
    const char* at = static_cast<const char*>(bytes);
    while (length > 0) {
        const unsigned int part = length > 1U << 30 ? 1U << 30 : static_cast<unsigned int>(length);
        const int put = _write(file, at, part);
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
    return _close(file) == 0;
}

HostFile
host_duplicate_stream(std::FILE* stream)
{
    return _dup(_fileno(stream));
}

HostFile
host_standard_output()
{
    // Reopened on the null device at the start when it had no handle, and
    // then perhaps under another number.
    return _fileno(stdout);
}

HostFile
host_open_for_reading(const char* native)
{
    if (is_directory(native)) {
        return NO_FILE;
    }
    return open_wide(native, _O_RDONLY);
}

HostFile
host_open_for_writing(const char* native)
{
    return open_wide(native, _O_WRONLY | _O_CREAT | _O_TRUNC);
}

HostFile
host_open_new_for_writing(const char* native, bool& exists)
{
    // Create-new: the open fails for any name that exists, with no moment
    // between a look and the open.
    const int file = open_wide(native, _O_WRONLY | _O_CREAT | _O_EXCL);
    exists = file < 0 && errno == EEXIST;
    return file;
}

HostFile
host_open_null_device()
{
    return _open("NUL", _O_WRONLY | _O_BINARY);
}

OpenOutcome
host_open_existing(const char* native)
{
    const int file = open_wide(native, _O_WRONLY);
    if (file < 0) {
        return errno == ENOENT ? OpenOutcome::MISSING : OpenOutcome::FAILED;
    }
    _close(file);
    return OpenOutcome::OPENED;
}

bool
host_create_new(const char* native)
{
    const int file = open_wide(native, _O_WRONLY | _O_CREAT | _O_EXCL);
    if (file < 0) {
        return false;
    }
    _close(file);
    return true;
}

void
host_delete(const char* native)
{
    WideName wide;
    if (to_wide(native, wide)) {
        DeleteFileW(wide.text);
    }
}

OpenOutcome
host_predict_open_existing(const char* native)
{
    const DWORD attributes = attributes_of(native);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return GetLastError() == ERROR_FILE_NOT_FOUND ? OpenOutcome::MISSING : OpenOutcome::FAILED;
    }
    const DWORD refused = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY;
    return (attributes & refused) == 0 ? OpenOutcome::OPENED : OpenOutcome::FAILED;
}

bool
host_predict_create_new(const char* native)
{
    return attributes_of(native) == INVALID_FILE_ATTRIBUTES &&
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

bool
host_program_path(char* path, std::size_t size)
{
    static WideName wide;
    const DWORD length = GetModuleFileNameW(nullptr, wide.text, static_cast<DWORD>(WIDE_LIMIT + 1));
    if (length == 0 || length > WIDE_LIMIT) {
        return false;
    }
    // A program started through its long form names itself so: the
    // skeletons are found beside it all the same.
    const wchar_t* name = wide.text;
    if (std::wcsncmp(name, L"\\\\?\\", 4) == 0 && std::wcsncmp(name, L"\\\\?\\UNC\\", 8) != 0) {
        name += 4;
    }
    return to_utf8(name, path, size);
}

bool
host_exists(const char* native)
{
    return attributes_of(native) != INVALID_FILE_ATTRIBUTES;
}

bool
host_name_fits(const char* native)
{
    WideName wide;
    if (!to_wide(native, wide)) {
        return false;
    }
    std::size_t component = 0;
    for (const wchar_t* at = wide.text; *at != L'\0'; ++at) {
        component = *at == L'\\' || *at == L'/' ? 0 : component + 1;
        if (component > 255) {
            return false;
        }
    }
    return true;
}

bool
host_is_folder(const char* native)
{
    return is_directory(native);
}

namespace {

// Calls visit for each entry of `native` that is a folder, or that is not.
void
each_entry(const char* native,
           bool folders,
           void (*visit)(const char* name, void* context),
           void* context)
{
    static char pattern[NAME_LIMIT + 3];
    if (std::strlen(native) + 2 >= sizeof pattern) {
        return;
    }
    std::strcpy(pattern, native);
    std::strcat(pattern, "\\*");
    WideName wide;
    if (!to_wide(pattern, wide)) {
        return;
    }
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(wide.text, &found);
    if (search == INVALID_HANDLE_VALUE) {
        return;
    }
    do {
        const bool folder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        char name[MAX_PATH * 4];
        if (folder == folders && std::wcscmp(found.cFileName, L".") != 0 &&
            std::wcscmp(found.cFileName, L"..") != 0 &&
            to_utf8(found.cFileName, name, sizeof name)) {
            visit(name, context);
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

}  // namespace

void
host_each_folder(const char* native, void (*visit)(const char* name, void* context), void* context)
{
    each_entry(native, true, visit, context);
}

void
host_each_file(const char* native, void (*visit)(const char* name, void* context), void* context)
{
    each_entry(native, false, visit, context);
}

bool
host_create_directory(const char* native)
{
    WideName wide;
    return to_wide(native, wide) && CreateDirectoryW(wide.text, nullptr) != 0;
}

}  // namespace tarvold::platform
