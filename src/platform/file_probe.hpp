#pragma once

#include <cstddef>

namespace tarvold::platform {

enum class OpenOutcome { OPENED, MISSING, FAILED };

// What opening a file for writing (create or empty) would do to it.
enum class WriteOutcome {
    CREATE,  // no file has the name: a new one would be made
    EMPTY,   // an existing file would be opened and emptied
    FAIL,    // the open would fail
};

// Opens an existing file `name` (as typed) for writing without creating or
// truncating it, and closes it again at once, unchanged. Tells a missing
// file apart from every other failure. Never waits: a FIFO without a reader
// is a failure, not a wait.
OpenOutcome open_existing_file(const char* name);

// Creates `name` as a new, empty file and closes it. Gives false when it
// cannot, a file of that name existing already included.
bool create_new_file(const char* name);

// Deletes the file `name`; a failure is not told.
void delete_file(const char* name);

// Creates the one directory `name`; its parent must exist. Gives false when
// it cannot, a directory of that name existing already included.
bool create_directory(const char* name);

// Whether anything, of any kind, has the name `name` (as typed). Only looks.
bool name_exists(const char* name);

// Whether `name` (as typed) is a folder, or a link to one.
bool name_is_folder(const char* name);

// Calls visit(entry, context) for each folder, or each regular file, in
// the folder `name` (as typed), "." and ".." left out.
void each_folder(const char* name, void (*visit)(const char* entry, void* context), void* context);
void each_file(const char* name, void (*visit)(const char* entry, void* context), void* context);

// Stores the full name of the running program's file in `path` of `size`
// characters and the terminator. Gives false when it cannot.
bool program_path(char* path, std::size_t size);

// Whether the host matches names without regard to case (Windows).
#if defined(_WIN32)
constexpr bool NAMES_IGNORE_CASE = true;
#else
constexpr bool NAMES_IGNORE_CASE = false;
#endif

// What each operation above, and opening `name` for writing, would do, found
// by looking only: permissions, kinds of file and where links lead. Nothing
// is opened for writing, created, emptied or deleted. A FIFO is taken to
// have no reader, as a file to be written should not be one.
OpenOutcome predict_open_existing_file(const char* name);
bool predict_create_new_file(const char* name);
bool predict_create_directory(const char* name);
WriteOutcome predict_open_for_writing(const char* name);

// Whether a new file `name` could be made in a folder that takes new
// entries (a folder that a dry run would make): its name within bounds.
bool predict_name_fits(const char* name);

}  // namespace tarvold::platform
