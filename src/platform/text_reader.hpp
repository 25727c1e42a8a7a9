#pragma once

#include <cstddef>
#include <cstdio>

#include "platform/byte_scan.hpp"
#include "platform/file_identity.hpp"
#include "platform/host_file.hpp"
#include "platform/host_kind.hpp"

namespace tarvold::platform {

class Disk;

// The byte that ends a DOS text file wherever it stands.
constexpr unsigned char CTRL_Z = 26;

// Size of one binary read from a text file; on DOS, whose program holds
// its code, data and stack in 64 KB, a smaller block.
constexpr std::size_t READ_BLOCK_SIZE = (ON_DOS ? 2 : 64) * 1024;

// A text file opened for reading under the DOS text-mode rules: binary reads
// underneath, CR LF read as LF, a lone CR kept, Ctrl-Z the end of the text.
// Its block has no initializer: a reader of static storage then stays in
// zeroed memory (no file is -1, which would put the whole block among the
// program's initialized data); a scan reads past the bytes read only where
// it drops what it finds.
struct TextReader {
    HostFile file = NO_FILE;  // none while no file is open
    Disk* door = nullptr;     // the door that opened it, while it is open
    unsigned char block[READ_BLOCK_SIZE + SCAN_PADDING];  // bytes read but not yet taken
    std::size_t next = 0;                                 // first byte of block not yet taken
    std::size_t end = 0;                                  // one past the last byte read into block
    bool at_end = false;       // end of file or Ctrl-Z met: nothing more comes
    bool read_failed = false;  // a read error ended the text
    bool ctrl_z_met = false;   // a Ctrl-Z ended the text
    std::size_t unread = 0;    // bytes of the block after that Ctrl-Z
    bool read_to_end = false;  // a read met the end of the file
    bool start_gone = false;   // the block no longer holds the file's first bytes
    // What sees each run of bytes as it is read from the file, in order (a
    // program's record digests its template so): none while null.
    TakeBlock see = nullptr;
    void* see_context = nullptr;
};

// Opens the file `name` (a name as the user typed it) for reading as text,
// through the door in use or `door`; a FIFO once its writer has opened it
// (the template a run is given). A directory is a file that cannot be
// opened. Gives false when it fails.
bool open_text_input(TextReader& reader, const char* name);
bool open_text_input(TextReader& reader, const char* name, Disk& door);

// Opens `name` for reading as text only when it is a regular file, and
// never waits: a FIFO or a device is closed again unread, with
// `not_regular` set. For every read but the template a run is given (a
// skeleton's template, the skeletons' list, the files of a program).
bool open_regular_text_input(TextReader& reader, const char* name, bool& not_regular);

// The identity of the file that `reader` has open, which was opened by the
// name `name` (as typed). Gives false when it cannot be had.
bool identify_text_input(const TextReader& reader, const char* name, FileIdentity& identity);

// Reads the next line into `line`: characters up to and including the next
// line end, but never more than `limit`, followed by a zero byte. Gives the
// number of characters stored; 0, with `line` left as it was, when nothing
// more can be read: the end of the text, or a read error when
// `reader.read_failed` says so.
std::size_t read_text_line(TextReader& reader, char* line, std::size_t limit);

// The bytes read into the block and not yet taken: gives where they begin
// and sets `length` to their number. SCAN_PADDING readable bytes follow
// them. Reads nothing: the block holds what the last read left.
const char* untaken_bytes(const TextReader& reader, std::size_t& length);

// Takes the first `count` of the untaken bytes (at most their number): they
// are the caller's now, and read_text_line goes on behind them.
void take_bytes(TextReader& reader, std::size_t count);

// After a Ctrl-Z ended the text: the number of bytes after it that were
// never read as text (it reads them, to count them), or a number above
// `limit` when there are more than `limit`. 0 otherwise.
unsigned long long count_unread_bytes(TextReader& reader, unsigned long long limit);

// Has `see` see every byte read from the file from its first: at once
// those read already, which the block still holds, then each run as it is
// read. Gives false, and sets nothing, when the block holds them no more.
bool see_from_start(TextReader& reader, TakeBlock see, void* context);

// Closes the file if one is open; the reader is then none.
void close_text_input(TextReader& reader);

}  // namespace tarvold::platform
