#pragma once

#include <cstddef>
#include <cstdio>

#include "platform/disk.hpp"
#include "platform/file_probe.hpp"
#include "platform/host_file.hpp"

// What the hosts do differently, and nothing else: host_posix.cpp,
// host_windows.cpp or dos/host_dos.cpp defines it, chosen by the build. Every name given here is
// native already (see to_native_name). Only reading waits on a FIFO (for its
// writer); a FIFO without a reader is never waited on.
namespace tarvold::platform {

#if defined(_WIN32) || defined(TARVOLD_DOS)
constexpr bool HOST_TAKES_BACKSLASH = true;
#else
constexpr bool HOST_TAKES_BACKSLASH = false;
#endif

// Reads at most `size` bytes into `bytes`. Gives the number read, 0 at the
// end of the file, -1 when the read failed.
long host_read(HostFile file, void* bytes, std::size_t size);

// Writes some of the `length` bytes of `bytes`, as many as the host takes
// in one go (a pipe or a signal may stop a write short, and a host's call
// takes at most so many). Gives how many, or 0 or less when the write
// failed.
long host_write_some(HostFile file, const void* bytes, std::size_t length);

// Writes the `length` bytes of `bytes`, all of them, with host_write_some.
// Gives false when any could not be written. (host_write.cpp: the same on
// every host.)
bool host_write(HostFile file, const void* bytes, std::size_t length);
// Writes the bytes of `runs`, in order, with host_write.
bool host_write_runs(HostFile file, const ByteRuns& runs);

// Closes the file. Gives false when the close failed.
bool host_close(HostFile file);

// Standard output.
HostFile host_standard_output();

// Whether the command line reached the program whole: on DOS a tail that
// fills the 126 characters that DOS passes may have been cut, unless the
// shell gave it whole in CMDLINE. (Only on DOS: every other host passes it
// whole.)
bool host_command_line_whole();

// The value of the environment variable `name` read wide, as UTF-8, or
// nullptr (see environment_value). (Only on Windows.)
const char* host_wide_environment(const char* name);

// Makes standard output take bytes as they are, with no translation.
void host_prepare_console();

// Opens the null device onto each standard stream (input, output, error)
// that the caller left closed, so that no file of the run takes its place.
void host_fill_closed_standard_streams();

// Whether standard output is a console that takes UTF-16 text: its
// messages then go out through host_write_console_wide. (Only on Windows:
// the consoles of the other hosts take bytes.)
bool host_console_is_wide();

// Whether standard output is a terminal (a console on Windows), where each
// message must show as it is printed.
bool host_console_is_terminal();

// Writes the `length` bytes of UTF-8 text `bytes` to the console as UTF-16,
// in one write. Gives false when the write failed. (Only on Windows.)
bool host_write_console_wide(const char* bytes, std::size_t length);

// Opens a file for binary reading, a FIFO once its writer has opened it.
// Gives NO_FILE when it cannot, and for a
// directory, which reads as no file at all on DOS.
HostFile host_open_for_reading(const char* native);

// Opens a regular file for binary reading without waiting: anything else
// (a FIFO, a device, a folder) is closed again unread, with `not_regular`
// set. Gives NO_FILE when it cannot.
HostFile host_open_regular_for_reading(const char* native, bool& not_regular);

// Opens an output for binary writing without emptying it: creates a missing
// file, or with `exclusive` only a new one (EXISTS when anything has the
// name, a link of any kind included); never waits on a FIFO. On Windows and
// DOS a handle that is no disk file is closed again (NOT_A_FILE), and on
// Windows so is an existing file whose own name, as the system names the
// handle, is another than the last part of `native` (OTHER_NAME). Gives the
// file, with `opening` holding CREATE or EMPTY and its identity, or NO_FILE.
HostFile host_open_output(const char* native, bool exclusive, OutputOpening& opening);

// Empties the file that host_open_output opened: a regular file is cut to
// length 0, or (on POSIX hosts) written over from its start and cut where
// its bytes end at host_close, which then fails if it cannot cut it; a
// device or a FIFO is left as opening it for writing leaves it. Gives
// false when the file could not be emptied.
bool host_empty(HostFile file);

// The identity of the open file `file`, which was opened by the name
// `native` (DOS knows a file by its full name alone). Gives false when it
// cannot be had.
bool host_identify(HostFile file, const char* native, FileIdentity& identity);

// Opens an existing file for writing without creating or truncating it, and
// closes it again.
OpenOutcome host_open_existing(const char* native);

// Creates one directory; its parent must exist, and it must not.
bool host_create_directory(const char* native);

// Stores the full name of the running program's file in `path`, as the
// host names it (symbolic links resolved on POSIX). Gives false when it
// cannot be had or does not fit `size` characters and the terminator.
bool host_program_path(char* path, std::size_t size);

// Whether anything, of any kind, has the name `native`.
bool host_exists(const char* native);

// What host_open_existing and the probe's create would do with `native`,
// found without changing anything (see predict_open_existing_file).
OpenOutcome host_predict_open_existing(const char* native);
bool host_predict_create_new(const char* native);

// What host_open_output (not exclusive) would find for `native`, found
// without changing anything: see predict_output.
void host_predict_output(const char* native, OutputOpening& opening);

// Whether a folder made now would take new files (predict_new_folder_takes_files).
bool host_new_folder_takes_files();

// Tests that a new file can be made beside `native`, where nothing has that
// name, and leaves nothing behind: never removes a file it did not make
// (Linux makes an unnamed file in the folder, Windows deletes through the
// handle of the file it made). Gives false when no file could be made.
bool host_probe_new_file(const char* native);

// Whether a file of the name `native` could be made in a folder that takes
// new entries: every component, and the whole, within the host's bounds.
bool host_name_fits(const char* native);

// Calls visit(name, context) for each regular file in the folder `native`,
// in the order the host gives them.
void
host_each_file(const char* native, void (*visit)(const char* name, void* context), void* context);

// Whether `native` is a folder, or a link to one.
bool host_is_folder(const char* native);

// The whole-file writes of the door (Disk::replace_whole, create_whole),
// or with `predict` only their questions, asked as they ask them, changing
// nothing. (Not on DOS.)
WholeOutcome host_replace_whole(const char* native, const ByteRuns& runs, bool predict);
WholeOutcome host_create_whole(const char* native, const ByteRuns& runs, bool predict);

// Removes what a replace_whole killed before its end left beside `native`
// (see new_file_name). (Not on DOS.)
void host_forget_leftover(const char* native);

// The identity of the file `native` reaches, links followed, without
// opening it to read. (Not on DOS.)
bool host_identify_name(const char* native, FileIdentity& identity);

// The name of the new file that replace_whole writes beside `native`, in
// `fresh` of `size` characters: the file's name and NEW_FILE_SUFFIX. Only
// the door makes such a name, so one that an update left when it was
// killed is the door's own, and the next replace removes it. Gives false
// when it does not fit. (whole_file.cpp: the same on every host.)
constexpr const char* NEW_FILE_SUFFIX = ".tarvold-new";
bool new_file_name(const char* native, char* fresh, std::size_t size);

// Standard error: whether it is a terminal, and a write of `length` bytes
// to it as they are. (Not on DOS.)
bool host_error_is_terminal();
void host_write_error(const char* bytes, std::size_t length);

// Why no file can be made in the folder `native`, as far as can be told
// without trying: its file system is mounted read-only, or the user may not
// add an entry to it. (Not on DOS.)
enum class FolderFault { NONE, READ_ONLY, NO_PERMISSION };
FolderFault host_folder_fault(const char* native);

// Calls visit(name, context) for each folder in the folder `native`, "."
// and ".." left out, in the order the host gives them.
void
host_each_folder(const char* native, void (*visit)(const char* name, void* context), void* context);

}  // namespace tarvold::platform
