#pragma once

#include <cstddef>

#include "platform/file_identity.hpp"

namespace tarvold::platform {

enum class OpenOutcome { OPENED, MISSING, FAILED };

// What opening an output file for writing (create or empty) does to it, or
// would do.
enum class WriteOutcome {
    CREATE,      // no file has the name: a new one is made
    EMPTY,       // an existing file is opened, to be emptied
    EXISTS,      // only a new file was wanted, and something has the name
    FAIL,        // the open fails
    NOT_A_FILE,  // it opens as a device or a pipe, not a file on a disk (Windows, DOS)
    OTHER_NAME,  // an existing file whose own name is another, beyond letter case: a
                 // short name of a longer one (Windows)
};

// The longest own name of a file that an OTHER_NAME tells, in UTF-8.
#if defined(TARVOLD_DOS)
constexpr std::size_t OWN_NAME_LIMIT = 15;
#else
constexpr std::size_t OWN_NAME_LIMIT = 1023;
#endif

// What an output's open found: the outcome, the identity of the file it
// opened (or, in a prediction, would open), whether that is a regular file,
// and for OTHER_NAME the name the file has. A device or a FIFO that a link
// leads to (POSIX) holds no bytes that writing could lose: it is the user's
// choice, and no identity of its counts.
struct OutputOpening {
    WriteOutcome outcome = WriteOutcome::FAIL;
    FileIdentity identity;
    bool regular = true;
    char own_name[OWN_NAME_LIMIT + 1] = "";
};

// Opens an existing file `name` (as typed) for writing without creating or
// truncating it, and closes it again at once, unchanged. Tells a missing
// file apart from every other failure. Never waits: a FIFO without a reader
// is a failure, not a wait.
OpenOutcome open_existing_file(const char* name);

// Tests that a new file can be made as `name`, which nothing has, and leaves
// nothing behind; never removes a file it did not make (see
// host_probe_new_file). Gives false when it cannot.
bool probe_new_file(const char* name);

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

// What the operations above would do, found without changing anything:
// permissions, kinds of file and where links lead, and an existing regular
// file opened for writing as the run opens it, without emptying it, and
// closed again. Nothing is created, emptied or deleted. A FIFO is taken to
// have no reader, as a file to be written should not be one.
OpenOutcome predict_open_existing_file(const char* name);
bool predict_create_new_file(const char* name);
bool predict_create_directory(const char* name);

// What opening `name` for writing as an output would find, without changing
// anything: an existing regular file is opened for writing without being
// emptied and closed again, so that every refusal the run would meet is met
// (a file held open by another program, an append-only or read-only file);
// a FIFO is taken to have no reader and is never opened; a missing file is
// predicted from its folder, links followed.
void predict_output(const char* name, OutputOpening& opening);

// Whether a folder that the set-up would make takes new files under the
// current file-creation mask (POSIX; every host else makes it so).
bool predict_new_folder_takes_files();

// Whether a new file `name` could be made in a folder that takes new
// entries (a folder that a dry run would make): its name within bounds.
bool predict_name_fits(const char* name);

}  // namespace tarvold::platform
