#pragma once

#include <cstddef>
#include <cstdio>
#include <cstring>
#if !defined(TARVOLD_DOS)
#include <string>
#endif

#include "platform/file_probe.hpp"
#include "platform/host_file.hpp"
#include "platform/host_kind.hpp"

namespace tarvold::platform {

class Disk;

// Bytes that a writer gathers before it hands them to the file system (on
// DOS fewer, as for the reader's block).
constexpr std::size_t WRITE_BLOCK_SIZE = (ON_DOS ? 1 : 64) * 1024;

// Room past a whole block: the block is handed over once it holds a whole
// block, which goes to the file alone, and what came past it moves to the
// front. So every write of a file but its last is of a whole block and
// begins where a block of the file begins (a write that straddles the pages
// of the file's cache costs the system more). What goes in at once without
// a look at the room (a run shorter than a quarter block, a copy of fixed
// size behind it) fits it. DOS has no room to spare: its block is handed
// over whole, where what comes next would not fit it.
constexpr std::size_t WRITE_SPILL = ON_DOS ? 0 : WRITE_BLOCK_SIZE / 4 + 512;
constexpr std::size_t WRITE_ROOM = WRITE_BLOCK_SIZE + WRITE_SPILL;

// Whether the block must be handed over before up to `more` bytes (at
// most WRITE_SPILL where there is room past a block) go in.
constexpr bool
block_full(std::size_t used, std::size_t more)
{
    return WRITE_SPILL != 0 ? used >= WRITE_BLOCK_SIZE : used + more > WRITE_BLOCK_SIZE;
}

// A file written in DOS text mode: each LF is stored as CR LF, every other
// byte unchanged, and nothing is appended at close. The translated bytes are
// gathered in the writer's own block and written a block at a time.
struct TextWriter {
    HostFile file = NO_FILE;    // none while no file is open
    Disk* door = nullptr;       // the door that opened it, while it is open
    bool write_failed = false;  // some byte written since the open was not accepted
    std::size_t used = 0;       // bytes of block not yet written
    bool wide_console = false;  // a console that takes UTF-16 (Windows): one write a hand-over
    bool terminal = false;      // standard output on a terminal: each message shows at once
    // What sees each run of bytes as it is handed to the file, in order (a
    // program's record digests its files so): none while null.
    TakeBlock see = nullptr;
    void* see_context = nullptr;
    char block[WRITE_ROOM];  // translated bytes waiting to be written (no initializer: see
                             // TextReader)
};

// Opens `name` (as typed) for writing as text through the door in use, as
// an output is opened: its identity first, its bytes kept until
// empty_text_output, so that a file that must not be written can be left
// as it is. Nothing sees its bytes until the caller sets `see`. Creates a missing file, or by the
// door's policy only a new one (keeps_existing). Gives false, and leaves the writer none, when
// `opening.outcome` tells no open (see host_open_output).
bool open_text_output_unemptied(TextWriter& writer, const char* name, OutputOpening& opening);

// Empties the file that open_text_output_unemptied opened. Gives false, and
// closes it, when it could not be emptied.
bool empty_text_output(TextWriter& writer);

// The console: standard output written as text, through the same rules.
TextWriter& console();

// Writes the `length` bytes of `text` through the LF to CR LF translation.
void write_text(TextWriter& writer, const char* text, std::size_t length);

#if !defined(TARVOLD_DOS)
// Appends the `length` bytes of `text` to `stored` as write_text stores
// them (each LF as CR LF), for a file written whole.
void append_stored_text(std::string& stored, const char* text, std::size_t length);
#endif

// The rest of write_stored_text: a run that does not fit in the block goes
// after the block's bytes, in the block if it is short, else straight to
// the file, without a copy.
void write_stored_text_through(TextWriter& writer, const char* bytes, std::size_t length);

// Writes `length` bytes that are in their stored form already (each LF
// behind a CR), as they are. A short run that fits in the block is copied
// there without a call, as the runs between markers are.
inline void
write_stored_text(TextWriter& writer, const char* bytes, std::size_t length)
{
    if (length < WRITE_BLOCK_SIZE / 4 && !block_full(writer.used, length)) {
        std::memcpy(writer.block + writer.used, bytes, length);
        writer.used += length;
        return;
    }
    write_stored_text_through(writer, bytes, length);
}

// Writes the gathered bytes to the file: where the block has room past a
// whole block and holds more, the whole block alone.
void hand_over_text(TextWriter& writer);

// The longest text that write_short_line and write_short_stored take.
constexpr std::size_t SHORT_LINE = 64;

// Writes the `length` bytes at `bytes` (at most SHORT_LINE, and SHORT_LINE
// bytes readable there) in their stored form, as write_stored_text does,
// with a copy of fixed size that needs no call.
inline void
write_short_stored(TextWriter& writer, const char* bytes, std::size_t length)
{
    if (block_full(writer.used, SHORT_LINE) || writer.wide_console) {
        write_stored_text(writer, bytes, length);
        return;
    }
    std::memcpy(writer.block + writer.used, bytes, SHORT_LINE);
    writer.used += length;
}

// Writes the `length` bytes at `bytes` (at most SHORT_LINE, and SHORT_LINE
// bytes readable there) in their stored form, then CR LF: the line of a
// lone LF as the run writes it. All SHORT_LINE bytes are copied, a fixed
// size that needs no call, and those past `length` overwritten later.
inline void
write_short_line(TextWriter& writer, const char* bytes, std::size_t length)
{
    if (block_full(writer.used, SHORT_LINE + 2) || writer.wide_console) {
        write_stored_text(writer, bytes, length);
        write_stored_text(writer, "\r\n", 2);
        return;
    }
    std::memcpy(writer.block + writer.used, bytes, SHORT_LINE);
    writer.used += length;
    writer.block[writer.used++] = '\r';
    writer.block[writer.used++] = '\n';
}

// Writes out what is gathered. Gives false when any write so far failed.
bool flush_text_output(TextWriter& writer);

// Closes the file if one is open; the writer is then none. Gives false when
// any write to it, or the close itself, failed.
bool close_text_output(TextWriter& writer);

bool is_open(const TextWriter& writer);

}  // namespace tarvold::platform
