#pragma once

#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/disk.hpp"
#include "platform/host_file.hpp"
#include "platform/text_reader.hpp"

namespace tarvold {

// A scratch file for a test: filled and read back through its stream, and
// handed to a reader or a writer as a descriptor of their own (the same
// file and offset), which they close.
class ScratchFile {
  public:
    ScratchFile() : stream_(std::tmpfile())
    {
    }
    explicit ScratchFile(const std::string& bytes) : ScratchFile()
    {
        std::fwrite(bytes.data(), 1, bytes.size(), stream_);
        std::fflush(stream_);
        std::rewind(stream_);
    }
    ~ScratchFile()
    {
        std::fclose(stream_);
    }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    // A descriptor of its own, at the stream's offset.
    platform::HostFile
    file() const
    {
        return dup(fileno(stream_));
    }

    // Everything the file holds.
    std::string
    contents() const
    {
        std::rewind(stream_);
        std::string bytes;
        char block[4096];
        for (std::size_t got; (got = std::fread(block, 1, sizeof block, stream_)) != 0;) {
            bytes.append(block, got);
        }
        return bytes;
    }

    // Empties the file, and puts the offset at its start.
    void
    empty() const
    {
        std::rewind(stream_);
        static_cast<void>(ftruncate(fileno(stream_), 0));
    }

  private:
    std::FILE* stream_;
};

namespace platform {

// Gives the reader the open file `file`, at its start, to read as text; the
// reader closes it.
inline void
open_text_input_file(TextReader& reader, HostFile file)
{
    close_text_input(reader);
    reader.file = file;
    reader.door = &host_disk();
}

}  // namespace platform

}  // namespace tarvold
