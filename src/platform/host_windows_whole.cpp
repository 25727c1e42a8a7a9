// The Windows host's whole-file writes: a new file beside the old, made
// exclusively with the old one's hidden, system and archive attributes,
// written, flushed to the disk, and moved over the old in one step with
// the move written through; a file made new appears only once it is whole.
#include <windows.h>

#include <cstring>
#include <cwchar>

#include "platform/host.hpp"
#include "platform/windows_wide.hpp"

namespace tarvold::platform {
namespace {

// The attributes that a replaced file keeps.
constexpr DWORD KEPT_ATTRIBUTES =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;

// `name` with the door's suffix for a new file (NEW_FILE_SUFFIX) after it.
bool
append_new_suffix(const wchar_t* name, WideName& fresh)
{
    const std::size_t length = std::wcslen(name);
    const std::size_t suffix = std::strlen(NEW_FILE_SUFFIX);
    if (length + suffix > WIDE_LIMIT) {
        return false;
    }
    std::wmemcpy(fresh.text, name, length);
    for (std::size_t i = 0; i <= suffix; ++i) {
        fresh.text[length + i] = static_cast<wchar_t>(NEW_FILE_SUFFIX[i]);
    }
    return true;
}

// Removes what a killed run left as `fresh`: a file of that name is the
// door's own. Gives false when a folder has the name, or it stays.
bool
clear_leftover(const wchar_t* fresh, bool predict)
{
    const DWORD attributes = GetFileAttributesW(fresh);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return true;
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return false;
    }
    return predict || DeleteFileW(fresh) != 0;
}

// Makes `fresh` a new file holding the bytes, flushed to the disk, with
// `attributes`. Gives false, leaving no file, when it cannot; `made` tells
// whether the file could be made at all.
bool
write_new_file(const wchar_t* fresh, DWORD attributes, const ByteRuns& runs, bool& made)
{
    const HANDLE file = CreateFileW(fresh,
                                    GENERIC_WRITE,
                                    0,
                                    nullptr,
                                    CREATE_NEW,
                                    attributes != 0 ? attributes : FILE_ATTRIBUTE_NORMAL,
                                    nullptr);
    made = file != INVALID_HANDLE_VALUE;
    if (!made) {
        return false;
    }
    bool written = true;
    for (std::size_t i = 0; written && i < runs.count; ++i) {
        const char* bytes = runs.runs[i].bytes;
        std::size_t length = runs.runs[i].length;
        while (written && length > 0) {
            const DWORD part = length > (1U << 30) ? (1U << 30) : static_cast<DWORD>(length);
            DWORD put = 0;
            written = WriteFile(file, bytes, part, &put, nullptr) != 0 && put == part;
            bytes += part;
            length -= part;
        }
    }
    written = written && FlushFileBuffers(file) != 0;
    written = CloseHandle(file) != 0 && written;
    if (!written) {
        DeleteFileW(fresh);
    }
    return written;
}

// Writes the bytes whole to the new file beside `name` (its name and
// NEW_FILE_SUFFIX, in `fresh`) with `attributes`, a leftover of a killed
// run removed first; with `predict` only makes a trial of the new file,
// which is gone when it closes. Gives DONE when the file is written and
// flushed (or could be), else why not, leaving none.
WholeOutcome
write_beside(
    const wchar_t* name, WideName& fresh, DWORD attributes, const ByteRuns& runs, bool predict)
{
    if (!append_new_suffix(name, fresh)) {
        return WholeOutcome::FAILED;
    }
    if (!clear_leftover(fresh.text, predict)) {
        return WholeOutcome::FOLDER;
    }
    if (predict) {
        // The new file is made in the folder as the create asks it.
        const HANDLE trial = CreateFileW(fresh.text,
                                         GENERIC_WRITE | DELETE,
                                         0,
                                         nullptr,
                                         CREATE_NEW,
                                         FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE,
                                         nullptr);
        if (trial == INVALID_HANDLE_VALUE) {
            return WholeOutcome::FOLDER;
        }
        CloseHandle(trial);
        return WholeOutcome::DONE;
    }
    bool made = false;
    if (!write_new_file(fresh.text, attributes, runs, made)) {
        return made ? WholeOutcome::FAILED : WholeOutcome::FOLDER;
    }
    return WholeOutcome::DONE;
}

}  // namespace

WholeOutcome
host_replace_whole(const char* native, const ByteRuns& runs, bool predict)
{
    WideName wide;
    if (!to_wide(native, wide)) {
        return WholeOutcome::FAILED;
    }
    // The file the name reaches, links followed: that file is replaced.
    const HANDLE found = CreateFileW(wide.text,
                                     0,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr,
                                     OPEN_EXISTING,
                                     FILE_FLAG_BACKUP_SEMANTICS,
                                     nullptr);
    if (found == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
                   ? WholeOutcome::MISSING
                   : WholeOutcome::FAILED;
    }
    BY_HANDLE_FILE_INFORMATION information;
    const bool disk_file = GetFileType(found) == FILE_TYPE_DISK &&
                           GetFileInformationByHandle(found, &information) != 0;
    static WideName target;
    const DWORD target_length = GetFinalPathNameByHandleW(
        found, target.text, static_cast<DWORD>(WIDE_LIMIT), FILE_NAME_NORMALIZED);
    CloseHandle(found);
    if (!disk_file || (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return WholeOutcome::NOT_REGULAR;
    }
    if (information.nNumberOfLinks > 1) {
        return WholeOutcome::LINKED;
    }
    if (target_length == 0 || target_length >= WIDE_LIMIT) {
        std::wcscpy(target.text, wide.text);
    }
    // A read-only file is refused as the run refuses it; so is one held by
    // another program, asked as the run asks it, with the right to put
    // another file in its place.
    if ((information.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0) {
        return WholeOutcome::READ_ONLY;
    }
    const HANDLE probe = CreateFileW(target.text,
                                     GENERIC_WRITE | DELETE,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr,
                                     OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL,
                                     nullptr);
    if (probe == INVALID_HANDLE_VALUE) {
        return WholeOutcome::READ_ONLY;
    }
    CloseHandle(probe);
    static WideName fresh;
    const WholeOutcome written = write_beside(
        target.text, fresh, information.dwFileAttributes & KEPT_ATTRIBUTES, runs, predict);
    if (written != WholeOutcome::DONE || predict) {
        return written;
    }
    if (MoveFileExW(fresh.text, target.text, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) ==
        0) {
        DeleteFileW(fresh.text);
        return WholeOutcome::FAILED;
    }
    return WholeOutcome::DONE;
}

WholeOutcome
host_create_whole(const char* native, const ByteRuns& runs, bool predict)
{
    WideName wide;
    if (!to_wide(native, wide)) {
        return WholeOutcome::FAILED;
    }
    if (GetFileAttributesW(wide.text) != INVALID_FILE_ATTRIBUTES) {
        return WholeOutcome::EXISTS;
    }
    if (!folder_takes_new_entry(native)) {
        return WholeOutcome::FOLDER;
    }
    static WideName fresh;
    const WholeOutcome written = write_beside(wide.text, fresh, 0, runs, predict);
    if (written != WholeOutcome::DONE || predict) {
        return written;
    }
    // Without MOVEFILE_REPLACE_EXISTING: whatever came to have the name
    // meanwhile is kept.
    if (MoveFileExW(fresh.text, wide.text, MOVEFILE_WRITE_THROUGH) == 0) {
        const DWORD error = GetLastError();
        DeleteFileW(fresh.text);
        return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS ? WholeOutcome::EXISTS
                                                                           : WholeOutcome::FAILED;
    }
    return WholeOutcome::DONE;
}

void
host_forget_leftover(const char* native)
{
    WideName wide;
    static WideName fresh;
    if (to_wide(native, wide) && append_new_suffix(wide.text, fresh)) {
        clear_leftover(fresh.text, false);
    }
}

bool
host_identify_name(const char* native, FileIdentity& identity)
{
    WideName wide;
    if (!to_wide(native, wide)) {
        return false;
    }
    const HANDLE file = CreateFileW(wide.text,
                                    0,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr,
                                    OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS,
                                    nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    const bool identified = identity_of_handle(file, identity);
    CloseHandle(file);
    return identified;
}

}  // namespace tarvold::platform
