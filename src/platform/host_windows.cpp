#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwchar>

#include "platform/host.hpp"
#include "platform/native_name.hpp"
#include "platform/windows_wide.hpp"

namespace tarvold::platform {
namespace {

// Names past this many UTF-16 units go to the system in their absolute
// \\?\ form, which no old limit applies to (a directory's old limit is 248).
constexpr std::size_t OLD_LIMIT = 248;

}  // namespace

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

namespace {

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

}  // namespace

bool
folder_grants_new_file(const wchar_t* folder)
{
    static unsigned char descriptor[16384];
    DWORD needed = 0;
    const SECURITY_INFORMATION asked =
        OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
    if (GetFileSecurityW(folder, asked, descriptor, sizeof descriptor, &needed) == 0) {
        return true;
    }
    HANDLE process_token = nullptr;
    if (OpenProcessToken(GetCurrentProcess(), TOKEN_DUPLICATE | TOKEN_QUERY, &process_token) == 0) {
        return true;
    }
    HANDLE token = nullptr;
    const bool duplicated = DuplicateToken(process_token, SecurityImpersonation, &token) != 0;
    CloseHandle(process_token);
    if (!duplicated) {
        return true;
    }
    GENERIC_MAPPING mapping = {
        FILE_GENERIC_READ, FILE_GENERIC_WRITE, FILE_GENERIC_EXECUTE, FILE_ALL_ACCESS};
    DWORD wanted = FILE_ADD_FILE;
    MapGenericMask(&wanted, &mapping);
    PRIVILEGE_SET privileges;
    DWORD privileges_size = sizeof privileges;
    DWORD granted = 0;
    BOOL allowed = FALSE;
    const BOOL checked = AccessCheck(
        descriptor, token, wanted, &mapping, &privileges, &privileges_size, &granted, &allowed);
    CloseHandle(token);
    return checked == 0 || allowed != 0;
}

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
    WideName wide;
    return is_directory(folder) && (!to_wide(folder, wide) || folder_grants_new_file(wide.text));
}

namespace {

void
identity_of_handle_info(const BY_HANDLE_FILE_INFORMATION& information, FileIdentity& identity)
{
    identity.volume = information.dwVolumeSerialNumber;
    identity.index =
        static_cast<std::uint64_t>(information.nFileIndexHigh) << 32 | information.nFileIndexLow;
    identity.name = 0;
}

}  // namespace

bool
identity_of_handle(HANDLE handle, FileIdentity& identity)
{
    BY_HANDLE_FILE_INFORMATION information;
    if (GetFileInformationByHandle(handle, &information) == 0) {
        return false;
    }
    identity_of_handle_info(information, identity);
    return true;
}

namespace {

// The last part of a name: what follows its last separator, or a drive's
// colon.
const wchar_t*
last_part(const wchar_t* name)
{
    const wchar_t* last = name;
    for (const wchar_t* at = name; *at != L'\0'; ++at) {
        if (*at == L'\\' || *at == L'/' || (at == name + 1 && *at == L':')) {
            last = at + 1;
        }
    }
    return last;
}

// Judges the file that `file` has open by the name `native`: a disk file,
// its identity, and whether the name typed is the file's own. A short name
// (MYAP~SF5 of myapplication) opens the long one, which the run must not
// take for a file of its own; the long form of the name typed tells it, as
// the system keeps it for the file. A link keeps its own name: where it
// leads is the user's choice. Gives false with the outcome set when the
// file is not to be written.
bool
judge_opened(int file, const char* native, OutputOpening& opening)
{
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(file));
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        opening.outcome = WriteOutcome::NOT_A_FILE;
        return false;
    }
    if (!identity_of_handle(handle, opening.identity)) {
        opening.outcome = WriteOutcome::FAIL;
        return false;
    }
    static WideName typed;
    static WideName own;
    if (!to_wide(native, typed)) {
        return true;
    }
    const DWORD length = GetLongPathNameW(typed.text, own.text, static_cast<DWORD>(WIDE_LIMIT));
    if (length == 0 || length > WIDE_LIMIT) {
        return true;  // the system cannot say: the name typed stands
    }
    const wchar_t* own_part = last_part(own.text);
    if (CompareStringOrdinal(own_part, -1, last_part(typed.text), -1, TRUE) == CSTR_EQUAL) {
        return true;
    }
    if (!to_utf8(own_part, opening.own_name, sizeof opening.own_name)) {
        opening.own_name[0] = '\0';
    }
    opening.outcome = WriteOutcome::OTHER_NAME;
    return false;
}

// Whether the descriptor `file` is a file on a disk: not a console, a
// device or a pipe.
bool
is_disk_file(int file)
{
    return GetFileType(reinterpret_cast<HANDLE>(_get_osfhandle(file))) == FILE_TYPE_DISK;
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

long
host_write_some(HostFile file, const void* bytes, std::size_t length)
{
    // One call takes at most 2^30 bytes here, well within its int.
    const unsigned int part = length > 1U << 30 ? 1U << 30 : static_cast<unsigned int>(length);
    return _write(file, bytes, part);
}

bool
host_close(HostFile file)
{
    return _close(file) == 0;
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
    // A template that opens as a device or a pipe is no template file.
    const int file = open_wide(native, _O_RDONLY);
    if (file >= 0 && !is_disk_file(file)) {
        _close(file);
        return NO_FILE;
    }
    return file;
}

HostFile
host_open_regular_for_reading(const char* native, bool& not_regular)
{
    not_regular = is_directory(native);
    if (not_regular) {
        return NO_FILE;
    }
    const int file = open_wide(native, _O_RDONLY);
    if (file >= 0 && !is_disk_file(file)) {
        not_regular = true;
        _close(file);
        return NO_FILE;
    }
    return file;
}

HostFile
host_open_output(const char* native, bool exclusive, OutputOpening& opening)
{
    opening.outcome = WriteOutcome::FAIL;
    // No _O_TRUNC: the file is emptied only once it is known to be one the
    // run may write.
    const int file = open_wide(native, _O_WRONLY | _O_CREAT | (exclusive ? _O_EXCL : 0));
    if (file < 0) {
        opening.outcome = exclusive && errno == EEXIST ? WriteOutcome::EXISTS : WriteOutcome::FAIL;
        return NO_FILE;
    }
    if (!judge_opened(file, native, opening)) {
        _close(file);
        return NO_FILE;
    }
    opening.outcome = exclusive ? WriteOutcome::CREATE : WriteOutcome::EMPTY;
    return file;
}

bool
host_empty(HostFile file)
{
    return _chsize_s(file, 0) == 0;
}

bool
host_identify(HostFile file, const char*, FileIdentity& identity)
{
    return identity_of_handle(reinterpret_cast<HANDLE>(_get_osfhandle(file)), identity);
}

void
host_predict_output(const char* native, OutputOpening& opening)
{
    opening.outcome = WriteOutcome::FAIL;
    const DWORD attributes = attributes_of(native);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        if (GetLastError() == ERROR_FILE_NOT_FOUND && folder_takes_new_entry(native)) {
            // A file to be: known by its name, in any case, either separator.
            static char folded[NAME_LIMIT + 1];
            std::size_t length = 0;
            for (; native[length] != '\0' && length < NAME_LIMIT; ++length) {
                folded[length] = native[length] == '/' ? '\\' : native[length];
            }
            opening.identity = FileIdentity{};
            opening.identity.name = name_hash(folded, length, true);
            opening.outcome = WriteOutcome::CREATE;
        }
        return;
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return;
    }
    // The question the run will ask, less the emptying: a file held open by
    // another program, or one the user may not write, answers as it will
    // answer the run.
    const int file = open_wide(native, _O_WRONLY);
    if (file < 0) {
        return;
    }
    if (judge_opened(file, native, opening)) {
        opening.outcome = WriteOutcome::EMPTY;
    }
    _close(file);
}

bool
host_new_folder_takes_files()
{
    return true;
}

bool
host_probe_new_file(const char* native)
{
    // Deleted through its own handle when that closes: no other file that
    // comes to have the name meanwhile is ever deleted.
    WideName wide;
    if (!to_wide(native, wide)) {
        return false;
    }
    const HANDLE file = CreateFileW(wide.text,
                                    GENERIC_WRITE | DELETE,
                                    0,
                                    nullptr,
                                    CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE,
                                    nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    CloseHandle(file);
    return true;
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

OpenOutcome
host_predict_open_existing(const char* native)
{
    const DWORD attributes = attributes_of(native);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return GetLastError() == ERROR_FILE_NOT_FOUND ? OpenOutcome::MISSING : OpenOutcome::FAILED;
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return OpenOutcome::FAILED;
    }
    // The run's own question, which changes nothing: the file is opened
    // for writing without emptying it, and closed.
    return host_open_existing(native);
}

bool
host_predict_create_new(const char* native)
{
    return attributes_of(native) == INVALID_FILE_ATTRIBUTES &&
           GetLastError() == ERROR_FILE_NOT_FOUND && folder_takes_new_entry(native);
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

bool
host_error_is_terminal()
{
    return _isatty(_fileno(stderr)) != 0;
}

void
host_write_error(const char* bytes, std::size_t length)
{
    std::fwrite(bytes, 1, length, stderr);
    std::fflush(stderr);
}

FolderFault
host_folder_fault(const char* native)
{
    // A folder whose access control list grants no new file.
    WideName wide;
    if (is_directory(native) && to_wide(native, wide) && !folder_grants_new_file(wide.text)) {
        return FolderFault::NO_PERMISSION;
    }
    return FolderFault::NONE;
}

}  // namespace tarvold::platform
