#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/disk.hpp"

// Whole files as bytes, through the door in use, for what compares or
// merges files (--diff, --update), digests them for a program's record,
// reads the user's values and writes a made template: the DOS build has
// none of it.
namespace tarvold::platform {

// How reading a file whole comes out.
enum class ReadOutcome {
    READ,         // the bytes are read
    MISSING,      // nothing has the name
    NOT_REGULAR,  // a folder, a FIFO or a device: nothing is read, nothing waited on
    TOO_LARGE,    // more bytes than the bound
    FAILED,       // it could not be opened or read
};

// Reads the regular file `name` (as the user typed it) whole into `bytes`,
// as bytes, never waiting: at most `limit` bytes.
ReadOutcome read_whole_file(const char* name, std::string& bytes, std::uint64_t limit);

// Reads the file as read_whole_file does, and hands its bytes to `take` a
// block at a time, in order, with `context`: for what reads a file once
// and keeps no copy of it (a digest). A file longer than `limit` is
// TOO_LARGE after the blocks up to the bound.
ReadOutcome read_file_blocks(const char* name, std::uint64_t limit, TakeBlock take, void* context);

// Whether `name` (as the user typed it) is a regular file, which can be
// read again: it is opened and closed unread, never waited on.
bool is_regular_file(const char* name);

// Puts the `bytes` in the place of the file `name` (Disk::replace_whole),
// or makes them the new file `name` (Disk::create_whole); with `predict`
// only asks what that would come to, changing nothing.
WholeOutcome replace_whole_file(const char* name, const std::string& bytes, bool predict);
WholeOutcome create_whole_file(const char* name, const std::string& bytes, bool predict);
// The same with the bytes in runs, written in order.
WholeOutcome replace_whole_file(const char* name, const ByteRuns& runs, bool predict);
WholeOutcome create_whole_file(const char* name, const ByteRuns& runs, bool predict);

}  // namespace tarvold::platform
