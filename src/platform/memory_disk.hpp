#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/disk.hpp"

// The door in memory (not on DOS). Alone, it is a whole file system of its
// own, for the tests: a working folder that holds what the test puts in it
// (files, folders, other names of a file, FIFOs, devices, files that may not
// be written, folders that take no new file), and nothing else. Over
// another door it is the disk as a run would leave it, predicted: each name
// that it has not made or opened is asked of the door below without
// changing anything (its predictions), what the run makes or empties is
// kept here, by the identity that the door below gives it, and reads of the
// files it has not written go below. The dry run counts the lines of what it
// writes; --diff and --update keep the bytes.
namespace tarvold::platform {

class MemoryDisk final : public Disk {
  public:
    // A file system in memory alone: its working folder and root exist.
    MemoryDisk();
    // Over `below`: the bytes of what is written are kept with `keep_bytes`,
    // else only counted. With `every_output` an output opens wherever the
    // name is a file's, or could be one's, though below it could not be
    // written (a read-only file, a FIFO): the bytes that a template gives
    // an update, which writes each file its own way, and which the refusals
    // by identity still keep from a template or an earlier output.
    MemoryDisk(Disk& below, bool keep_bytes, bool every_output = false);

    // What a test puts in the file system (names as the door takes them).
    void put_file(const char* name, const std::string& bytes);
    void put_folder(const char* name);
    void put_link(const char* name, const char* existing);      // another name of `existing`
    void put_fifo(const char* name, const std::string& bytes);  // its writer writes `bytes`
    void put_device(const char* name);                          // takes and gives nothing
    void set_read_only(const char* name);  // a file that may not be written, a folder that
                                           // takes no new entry

    // The bytes of the file `name` holds now (for a file of the door below
    // that was not written here, nothing): false when it is no file here.
    bool file_bytes(const char* name, std::string& bytes) const;
    // The bytes written to the file of `identity`, or nullptr when none
    // was written here.
    const std::string* bytes_of(const FileIdentity& identity) const;
    std::string* bytes_of(const FileIdentity& identity);
    // The lines the file of `identity` holds after what was written to it,
    // as an editor counts them.
    std::uint64_t lines_of(const FileIdentity& identity) const;

    HostFile open_for_reading(const char* native) override;
    HostFile open_regular_for_reading(const char* native, bool& not_regular) override;
    long read(HostFile file, void* bytes, std::size_t size) override;
    bool identify(HostFile file, const char* native, FileIdentity& identity) override;
    bool close(HostFile file) override;
    HostFile open_output(const char* native, OutputOpening& opening) override;
    bool empty(HostFile file) override;
    bool write(HostFile file, const void* bytes, std::size_t length) override;
    OpenOutcome open_existing(const char* native) override;
    bool probe_new_file(const char* native) override;
    bool create_directory(const char* native) override;
    bool exists(const char* native) override;
    bool is_folder(const char* native) override;
    void each_entry(const char* native,
                    EntryKind kind,
                    void (*visit)(const char* name, void* context),
                    void* context) override;
    OpenOutcome predict_open_existing(const char* native) override;
    bool predict_create_new(const char* native) override;
    void predict_output(const char* native, OutputOpening& opening) override;
    bool new_folder_takes_files() override;
    bool name_fits(const char* native) override;
    WholeOutcome replace_whole(const char* native, const ByteRuns& runs) override;
    WholeOutcome create_whole(const char* native, const ByteRuns& runs) override;
    WholeOutcome predict_replace_whole(const char* native) override;
    WholeOutcome predict_create_whole(const char* native) override;
    void forget_leftover(const char* native) override;
    bool identify_name(const char* native, FileIdentity& identity) override;

  private:
    enum class Kind { FILE, FOLDER, FIFO, DEVICE };
    struct Entry {
        Kind kind = Kind::FILE;
        FileIdentity identity;
        std::string bytes;            // what it holds (kept with keep_bytes_, or alone)
        std::uint64_t line_ends = 0;  // line ends written since it was emptied
        char last = '\n';             // the last byte written, or a line end
        bool below = false;           // a file of the door below, opened and not yet emptied
        bool written = false;         // made or emptied here
        bool read_only = false;
        std::size_t names = 1;
    };
    struct Open {
        std::size_t entry = 0;
        std::size_t at = 0;
        bool in_use = false;
    };

    std::string normal(const char* native) const;
    std::string parent_of(const std::string& name) const;
    Entry* find(const std::string& name);
    const Entry* find(const std::string& name) const;
    Entry* find_identity(const FileIdentity& identity);
    const Entry* find_identity(const FileIdentity& identity) const;
    bool folder_made_here(const std::string& name) const;
    bool folder_takes_entries(const std::string& name) const;
    std::size_t add(const std::string& name, Kind kind, const FileIdentity& identity);
    HostFile open_entry(std::size_t entry);
    Open* opened(HostFile file);
    void judge_output(const std::string& name, const char* native, OutputOpening& opening);
    WholeOutcome judge_whole(const std::string& name, const char* native, bool replace);

    Disk* below_ = nullptr;
    bool keep_bytes_ = true;
    bool every_output_ = false;
    int first_handle_ = 0;
    std::uint64_t serial_ = 0;
    std::vector<Entry> entries_;
    std::map<std::string, std::size_t> names_;
    std::vector<Open> opens_;
};

}  // namespace tarvold::platform
