#pragma once

#include <cstddef>

#include "platform/file_identity.hpp"
#include "platform/file_probe.hpp"
#include "platform/host_file.hpp"

// The one door to the disk. Every open, create, replace and delete of a
// file that a run names or the user names goes through the door in use
// (disk()): the template, the skeletons' files, the values file, the
// outputs, the files of a program, a made template. Disk's own
// definitions are the host's: the real door. On Linux and Windows the
// memory door (memory_disk.hpp) stands in for it, alone for the tests or
// over another door, where each name that it has not made is asked of the
// door below it without changing anything: the dry run, --diff and
// --update run on it, so that what they predict is the door's own answer.
// DOS has one door, the host itself, whose calls are direct.
//
// Every name given here is native already (see to_native_name). A file
// that a call opens is read, written, identified and closed through the
// door that opened it.
namespace tarvold::platform {

// The bytes of a file written whole, in runs that may stand in several
// places (a merge keeps the parts of its texts where they are): written in
// order, as one.
struct ByteRun {
    const char* bytes;
    std::size_t length;
};
struct ByteRuns {
    const ByteRun* runs;
    std::size_t count;
};

#if defined(TARVOLD_DOS)
#define TARVOLD_DOOR_CALL
#else
#define TARVOLD_DOOR_CALL virtual
#endif

// How writing a file whole comes out, or would: put in the place of an
// existing one (replace_whole) or made where nothing has the name
// (create_whole).
enum class WholeOutcome {
    DONE,         // written, or it would be
    EXISTS,       // create_whole: something has the name already
    MISSING,      // replace_whole: no file has the name
    NOT_REGULAR,  // a folder, a FIFO or a device: no file to replace
    LINKED,       // the file has other names (hard links), which a new file would leave behind
    READ_ONLY,    // the file may not be written: read-only, immutable, append-only, or held
    FOLDER,       // its folder takes no new file, or lets no file be put in the old one's place
    KEEPS_NOT,  // what the file is (owner, attributes, access list) cannot be given to the new one
    FAILED,     // a write, a flush or the rename failed (a full disk): nothing changed
};

// What a listing of a folder visits.
enum class EntryKind { FOLDER, FILE };

class Disk {
  public:
#if !defined(TARVOLD_DOS)
    Disk() = default;
    Disk(const Disk&) = delete;
    Disk& operator=(const Disk&) = delete;
    virtual ~Disk() = default;
#endif

    // Opens a file for binary reading, a FIFO once its writer has opened
    // it (the template a run is given, read as every filter reads). Gives
    // NO_FILE when it cannot, and for a folder.
    TARVOLD_DOOR_CALL HostFile open_for_reading(const char* native);
    // Opens a regular file for binary reading without waiting: anything
    // else is closed again unread, with `not_regular` set.
    TARVOLD_DOOR_CALL HostFile open_regular_for_reading(const char* native, bool& not_regular);
    // At most `size` bytes: the number read, 0 at the end, -1 on failure.
    TARVOLD_DOOR_CALL long read(HostFile file, void* bytes, std::size_t size);
    // The identity of the open `file`, opened by the name `native`.
    TARVOLD_DOOR_CALL bool identify(HostFile file, const char* native, FileIdentity& identity);
    // Gives false when the close failed.
    TARVOLD_DOOR_CALL bool close(HostFile file);

    // Opens an output for writing without emptying it, by the door's
    // policy (set_keep_existing): creates a missing file, or keeping only
    // a new one (EXISTS when anything has the name). See host_open_output.
    TARVOLD_DOOR_CALL HostFile open_output(const char* native, OutputOpening& opening);
    // Empties the file that open_output opened (a regular file only).
    TARVOLD_DOOR_CALL bool empty(HostFile file);
    // Writes all `length` bytes; false when any could not be written.
    TARVOLD_DOOR_CALL bool write(HostFile file, const void* bytes, std::size_t length);

    // The set-up's probe of the base path and the one folder it may make.
    TARVOLD_DOOR_CALL OpenOutcome open_existing(const char* native);
    TARVOLD_DOOR_CALL bool probe_new_file(const char* native);
    TARVOLD_DOOR_CALL bool create_directory(const char* native);

    // Looking: whether anything has the name; whether it is a folder (or a
    // link to one); the folders or the regular files of a folder.
    TARVOLD_DOOR_CALL bool exists(const char* native);
    TARVOLD_DOOR_CALL bool is_folder(const char* native);
    TARVOLD_DOOR_CALL void each_entry(const char* native,
                                      EntryKind kind,
                                      void (*visit)(const char* name, void* context),
                                      void* context);

    // What the calls above would do, found without changing anything (see
    // file_probe.hpp): nothing is created, emptied or deleted.
    TARVOLD_DOOR_CALL OpenOutcome predict_open_existing(const char* native);
    TARVOLD_DOOR_CALL bool predict_create_new(const char* native);
    TARVOLD_DOOR_CALL void predict_output(const char* native, OutputOpening& opening);
    TARVOLD_DOOR_CALL bool new_folder_takes_files();
    TARVOLD_DOOR_CALL bool name_fits(const char* native);

#if !defined(TARVOLD_DOS)
    // The bytes of `runs` put in the place of the existing file
    // `native`, in one step, keeping what it is: a symbolic link is
    // followed and the file it reaches replaced; a new file beside it is
    // made exclusively with the old one's mode, owner (as root) and
    // attributes, written, flushed to the disk and renamed over it, and
    // its folder flushed; a leftover new file of an update that was
    // killed is removed first. Anything but DONE leaves the file and its
    // folder as they were.
    virtual WholeOutcome replace_whole(const char* native, const ByteRuns& runs);
    // The bytes made the whole of a new file `native`, which appears whole
    // or not at all, and only where nothing has the name.
    virtual WholeOutcome create_whole(const char* native, const ByteRuns& runs);
    // What the two would come to, asked as they ask it, changing nothing.
    virtual WholeOutcome predict_replace_whole(const char* native);
    virtual WholeOutcome predict_create_whole(const char* native);
    // Removes the new file that a replace_whole killed before its end left
    // beside `native`: the door's own, never another file.
    virtual void forget_leftover(const char* native);

    // The identity of the file that `native` reaches, links followed,
    // found without opening it to read (a FIFO is never waited on). Gives
    // false when nothing is there.
    virtual bool identify_name(const char* native, FileIdentity& identity);
#endif
};

#undef TARVOLD_DOOR_CALL

// The door in use: the host's, until use_disk chooses another (which must
// live while it is in use).
Disk& disk();
void use_disk(Disk& door);
// The host's own door.
Disk& host_disk();

// The door's policy for outputs: with `keep` (--no-clobber) an output is
// opened only as a new file, and whatever has the name is kept.
void set_keep_existing(bool keep);
bool keeps_existing();

}  // namespace tarvold::platform
