/*
 * Holds files, folders, FIFOs and devices in memory, either alone or laid over another Disk, where
 * changes stay here and the door below is only read and asked for predictions. Each path is first
 * brought to one normal form, which names_ maps to an index in entries_; several names may share
 * an entry. A handle is a slot of opens_ with its entry and reading position, and a handle of no
 * open slot goes to the door below for reading, identifying and closing. For output the order is
 * open_output, empty, write, close: an existing file of the door below counts as replaced here
 * only once it is emptied.
 */
#include "platform/memory_disk.hpp"

#include <cstring>

#include "text/letters.hpp"

namespace tarvold::platform {
namespace {

// The volume of every file that the door in memory makes of its own.
constexpr std::uint64_t MEMORY_VOLUME = 0x6D656D6F7279ULL;

// Handles of one door in memory: its first, then one for each open file at
// most. Each door numbers its own from a place of its own, so that a door
// over another tells its own handles from those it hands below.
constexpr int HANDLES_PER_DOOR = 1 << 16;
// The place numbered n begins at 16777216 + n * 65536, so the third door (n = 2) hands out handles
// from 16908288.
constexpr int FIRST_HANDLE = 1 << 24;
// The 65th door gets the place of the first again, so handles are told apart only among 64 doors
// made in a row.
constexpr int DOOR_PLACES = 64;

int
next_first_handle()
{
    static int doors = 0;
    return FIRST_HANDLE + (doors++ % DOOR_PLACES) * HANDLES_PER_DOOR;
}

// Clearing first makes this a replacement: no runs at all give an empty file.
void
assign_runs(std::string& bytes, const ByteRuns& runs)
{
    bytes.clear();
    for (std::size_t i = 0; i < runs.count; ++i) {
        bytes.append(runs.runs[i].bytes, runs.runs[i].length);
    }
}

}  // namespace

// The two roots exist from the start, since every new name needs a parent folder that is known:
// parent_of gives "" for "a" and "/" for "/a".
MemoryDisk::MemoryDisk() : first_handle_(next_first_handle())
{
    add("", Kind::FOLDER, FileIdentity{MEMORY_VOLUME, ++serial_, 0});
    add("/", Kind::FOLDER, FileIdentity{MEMORY_VOLUME, ++serial_, 0});
}

// No roots are added here: a name whose parent this door does not know must reach the door below.
// Only its address is kept, so `below` has to outlive this door.
MemoryDisk::MemoryDisk(Disk& below, bool keep_bytes, bool every_output)
    : below_(&below), keep_bytes_(keep_bytes), every_output_(every_output),
      first_handle_(next_first_handle())
{
}

// Gives the key under which names_ holds a path: "a/./b//c" becomes "a/b/c", "\a\b" becomes
// "/a/b", and both "" and "." become "". A ".." is kept as a part like any other and takes no
// folder away.
std::string
MemoryDisk::normal(const char* native) const
{
    // Parts cut at either separator; "." and empty parts name no further
    // folder. Where the host ignores letter case, so does the door.
    std::string name;
    const bool rooted = native[0] == '/' || native[0] == '\\';
    const char* at = native;
    while (*at != '\0') {
        const char* end = at;
        while (*end != '\0' && *end != '/' && *end != '\\') {
            ++end;
        }
        const auto length = static_cast<std::size_t>(end - at);
        if (length != 0 && !(length == 1 && at[0] == '.')) {
            if (!name.empty()) {
                name += '/';
            }
            for (const char* c = at; c < end; ++c) {
                name += NAMES_IGNORE_CASE ? text::upper_letter(*c) : *c;
            }
        }
        // Steps over a separator but never over the closing zero, where the loop must stop.
        at = *end != '\0' ? end + 1 : end;
    }
    // The parts are joined without a leading separator, so the root is put back here; "/" alone
    // has no parts and stays "/".
    return rooted ? "/" + name : name;
}

// "a/b" gives "a", "a" gives "" and "/a" gives "/". The roots "" and "/" are their own parents, so
// a climb through parents has to stop at them.
std::string
MemoryDisk::parent_of(const std::string& name) const
{
    const std::size_t last = name.rfind('/');
    if (last == std::string::npos) {
        return "";
    }
    return last == 0 ? "/" : name.substr(0, last);
}

// The pointer leads into entries_ and holds only until add() appends the next entry, which may
// move them all; keep the index where an entry must outlast that.
MemoryDisk::Entry*
MemoryDisk::find(const std::string& name)
{
    const auto found = names_.find(name);
    return found != names_.end() ? &entries_[found->second] : nullptr;
}

const MemoryDisk::Entry*
MemoryDisk::find(const std::string& name) const
{
    const auto found = names_.find(name);
    return found != names_.end() ? &entries_[found->second] : nullptr;
}

// A search through all entries that gives the first match. It finds a file whichever name it was
// reached by, which a look into names_ cannot do.
MemoryDisk::Entry*
MemoryDisk::find_identity(const FileIdentity& identity)
{
    for (Entry& entry : entries_) {
        if (same_file(entry.identity, identity)) {
            return &entry;
        }
    }
    return nullptr;
}

const MemoryDisk::Entry*
MemoryDisk::find_identity(const FileIdentity& identity) const
{
    for (const Entry& entry : entries_) {
        if (same_file(entry.identity, identity)) {
            return &entry;
        }
    }
    return nullptr;
}

// False also means that the name is unknown here, and then the door below may still have such a
// folder.
bool
MemoryDisk::folder_made_here(const std::string& name) const
{
    const Entry* entry = find(name);
    return entry != nullptr && entry->kind == Kind::FOLDER;
}

bool
MemoryDisk::folder_takes_entries(const std::string& name) const
{
    const Entry* entry = find(name);
    return entry != nullptr && entry->kind == Kind::FOLDER && !entry->read_only;
}

// Gives the index of the new entry. A name that was known already now leads to the new one, while
// the old entry stays in its place, so that indexes held in opens_ remain right. The entry counts
// as written; open_output takes that back for a file whose bytes are still below.
std::size_t
MemoryDisk::add(const std::string& name, Kind kind, const FileIdentity& identity)
{
    Entry entry;
    entry.kind = kind;
    entry.identity = identity;
    entry.written = true;
    entries_.push_back(entry);
    names_[name] = entries_.size() - 1;
    return entries_.size() - 1;
}

// Takes the lowest free slot and starts reading at byte 0, so the handle number of a closed file
// is soon used again.
HostFile
MemoryDisk::open_entry(std::size_t entry)
{
    std::size_t slot = 0;
    while (slot < opens_.size() && opens_[slot].in_use) {
        ++slot;
    }
    // Slot 65536 would be the first handle of the next door's place, so the opening is refused
    // instead.
    if (slot == static_cast<std::size_t>(HANDLES_PER_DOOR)) {
        return NO_FILE;
    }
    if (slot == opens_.size()) {
        opens_.emplace_back();
    }
    opens_[slot] = Open{entry, 0, true};
    return first_handle_ + static_cast<int>(slot);
}

// Gives null for a handle outside this door's slots and for one already closed; callers take both
// as a handle that is not theirs.
MemoryDisk::Open*
MemoryDisk::opened(HostFile file)
{
    const int slot = file - first_handle_;
    if (slot < 0 || slot >= static_cast<int>(opens_.size()) ||
        !opens_[static_cast<std::size_t>(slot)].in_use) {
        return nullptr;
    }
    return &opens_[static_cast<std::size_t>(slot)];
}

void
MemoryDisk::put_file(const char* name, const std::string& bytes)
{
    const std::size_t entry =
        add(normal(name), Kind::FILE, FileIdentity{MEMORY_VOLUME, ++serial_, 0});
    entries_[entry].bytes = bytes;
}

void
MemoryDisk::put_folder(const char* name)
{
    add(normal(name), Kind::FOLDER, FileIdentity{MEMORY_VOLUME, ++serial_, 0});
}

// Both names lead to one entry, so bytes and the read-only mark are shared, and the raised count
// makes judge_whole answer LINKED. An unknown `existing` changes nothing.
void
MemoryDisk::put_link(const char* name, const char* existing)
{
    const auto found = names_.find(normal(existing));
    if (found != names_.end()) {
        names_[normal(name)] = found->second;
        ++entries_[found->second].names;
    }
}

// The bytes can be read through open_for_reading, but open_regular_for_reading and judge_output
// both turn a FIFO away.
void
MemoryDisk::put_fifo(const char* name, const std::string& bytes)
{
    const std::size_t entry =
        add(normal(name), Kind::FIFO, FileIdentity{MEMORY_VOLUME, ++serial_, 0});
    entries_[entry].bytes = bytes;
}

void
MemoryDisk::put_device(const char* name)
{
    add(normal(name), Kind::DEVICE, FileIdentity{MEMORY_VOLUME, ++serial_, 0});
}

// On a folder the mark stops new entries, as folder_takes_entries tells; on a file it stops output
// and replacement. An unknown name is passed over.
void
MemoryDisk::set_read_only(const char* name)
{
    if (Entry* entry = find(normal(name))) {
        entry->read_only = true;
    }
}

bool
MemoryDisk::file_bytes(const char* name, std::string& bytes) const
{
    const Entry* entry = find(normal(name));
    // While `below` is set the bytes lie in the other door, and the empty string here would be a
    // wrong answer. `bytes` is left as it was.
    if (entry == nullptr || entry->kind != Kind::FILE || entry->below) {
        return false;
    }
    bytes = entry->bytes;
    return true;
}

// Null for a file merely opened for output and not yet emptied, so a caller can tell it from a
// file written empty.
const std::string*
MemoryDisk::bytes_of(const FileIdentity& identity) const
{
    const Entry* entry = find_identity(identity);
    return entry != nullptr && entry->written && !entry->below ? &entry->bytes : nullptr;
}

std::string*
MemoryDisk::bytes_of(const FileIdentity& identity)
{
    Entry* entry = find_identity(identity);
    return entry != nullptr && entry->written && !entry->below ? &entry->bytes : nullptr;
}

// Works from the counts that write() keeps, so it needs no kept bytes. A last line without its end
// counts too: after writing "a\nb" there is one line end and the last byte is 'b', which gives 2;
// "a\n" gives 1, and a file just emptied gives 0.
std::uint64_t
MemoryDisk::lines_of(const FileIdentity& identity) const
{
    const Entry* entry = find_identity(identity);
    if (entry == nullptr) {
        return 0;
    }
    return entry->line_ends + (entry->last != '\n' ? 1 : 0);
}

HostFile
MemoryDisk::open_for_reading(const char* native)
{
    const Entry* entry = find(normal(native));
    // An entry marked `below` has been opened for output but not emptied, so its old bytes are
    // still read from the door that holds them.
    if (entry != nullptr && !entry->below) {
        return entry->kind == Kind::FOLDER
                   ? NO_FILE
                   : open_entry(static_cast<std::size_t>(entry - entries_.data()));
    }
    return below_ != nullptr ? below_->open_for_reading(native) : NO_FILE;
}

HostFile
MemoryDisk::open_regular_for_reading(const char* native, bool& not_regular)
{
    not_regular = false;
    const Entry* entry = find(normal(native));
    if (entry != nullptr && !entry->below) {
        // Narrower than open_for_reading: FIFOs and devices are refused as well as folders, and
        // the flag tells this from a missing file.
        if (entry->kind != Kind::FILE) {
            not_regular = true;
            return NO_FILE;
        }
        return open_entry(static_cast<std::size_t>(entry - entries_.data()));
    }
    return below_ != nullptr ? below_->open_regular_for_reading(native, not_regular) : NO_FILE;
}

// Gives the count of bytes taken, 0 at the end and -1 when no door knows the handle. With 4 bytes
// held and 1 already read, asking for 10 gives 3. A device is at its end at once.
long
MemoryDisk::read(HostFile file, void* bytes, std::size_t size)
{
    Open* open = opened(file);
    if (open == nullptr) {
        return below_ != nullptr ? below_->read(file, bytes, size) : -1;
    }
    const Entry& entry = entries_[open->entry];
    if (entry.kind == Kind::DEVICE || open->at >= entry.bytes.size()) {
        return 0;
    }
    const std::size_t left = entry.bytes.size() - open->at;
    const std::size_t taken = size < left ? size : left;
    std::memcpy(bytes, entry.bytes.data() + open->at, taken);
    open->at += taken;
    return static_cast<long>(taken);
}

bool
MemoryDisk::identify(HostFile file, const char* native, FileIdentity& identity)
{
    const Open* open = opened(file);
    if (open == nullptr) {
        return below_ != nullptr && below_->identify(file, native, identity);
    }
    identity = entries_[open->entry].identity;
    return true;
}

bool
MemoryDisk::close(HostFile file)
{
    Open* open = opened(file);
    if (open == nullptr) {
        return below_ != nullptr && below_->close(file);
    }
    // Only the slot is freed; the entry and its bytes stay for later openings and for bytes_of.
    open->in_use = false;
    return true;
}

// Decides what opening the name for output would do, without changing an entry, so that
// open_output and predict_output agree. A name known here is judged first, then a new name in a
// folder known here, and last the door below.
void
MemoryDisk::judge_output(const std::string& name, const char* native, OutputOpening& opening)
{
    // The returns further down that set no outcome hand back this default, and nothing from an
    // earlier use of `opening` remains.
    opening = OutputOpening{};
    if (const Entry* entry = find(name)) {
        if (keeps_existing()) {
            opening.outcome = WriteOutcome::EXISTS;
            return;
        }
        // A FIFO without a reader, a folder and a file that may not be
        // written are no output; a device takes what is written.
        if (entry->kind == Kind::FOLDER || entry->kind == Kind::FIFO || entry->read_only) {
            return;
        }
        opening.identity = entry->identity;
        opening.regular = entry->kind == Kind::FILE;
        opening.outcome = WriteOutcome::EMPTY;
        return;
    }
    const std::string parent = parent_of(name);
    const Entry* folder = find(parent);
    if (folder != nullptr && folder->kind == Kind::FOLDER) {
        // A new file of a folder made here: known by that folder and its
        // name, as a file to be is.
        const bool takes = below_ != nullptr
                               ? below_->name_fits(native) && below_->new_folder_takes_files()
                               : !folder->read_only;
        if (takes) {
            const std::string last = name.substr(parent.empty() ? 0 : parent.size() + 1);
            opening.identity = FileIdentity{
                MEMORY_VOLUME, folder->identity.index, name_hash(last.data(), last.size(), false)};
            opening.outcome = WriteOutcome::CREATE;
        }
        return;
    }
    if (below_ == nullptr) {
        return;
    }
    below_->predict_output(native, opening);
    // With every_output_ a refusal from below becomes an opening all the same, since the bytes go
    // to memory and need no right to write there.
    if (every_output_ && opening.outcome == WriteOutcome::FAIL) {
        // The file that the name reaches, writable or not, or else a new one.
        opening = OutputOpening{};
        if (!below_->identify_name(native, opening.identity)) {
            // The door below cannot identify the name, so the hash of the whole normal name stands
            // in, and the same name gets the same identity each time.
            opening.identity =
                FileIdentity{MEMORY_VOLUME, 0, name_hash(name.data(), name.size(), false)};
        }
        opening.outcome = WriteOutcome::EMPTY;
    }
    // A file that this door made or emptied by another name (where a link
    // leads) exists by now.
    const bool opens =
        opening.outcome == WriteOutcome::CREATE || opening.outcome == WriteOutcome::EMPTY;
    // The identity is compared only when the outcome is an opening. The name itself was not found
    // above, so a match here means another name of the same file.
    const Entry* same = opens ? find_identity(opening.identity) : nullptr;
    if (same != nullptr && same->written) {
        opening.outcome = keeps_existing() ? WriteOutcome::EXISTS : WriteOutcome::EMPTY;
    }
}

// Judges the name, then makes sure that it has an entry and opens that. Nothing is emptied yet: a
// caller told EMPTY calls empty() before it writes.
HostFile
MemoryDisk::open_output(const char* native, OutputOpening& opening)
{
    const std::string name = normal(native);
    judge_output(name, native, opening);
    if (opening.outcome != WriteOutcome::CREATE && opening.outcome != WriteOutcome::EMPTY) {
        return NO_FILE;
    }
    std::size_t index = 0;
    if (const Entry* entry = find(name)) {
        index = static_cast<std::size_t>(entry - entries_.data());
    } else if (const Entry* same = find_identity(opening.identity)) {
        index = static_cast<std::size_t>(same - entries_.data());
        // The second name joins the entry found by identity, so that what is written through
        // either name lands in one file.
        names_[name] = index;
    } else {
        // Whatever is not a regular file is kept as a device, whose writes succeed and are
        // dropped.
        index = add(name, opening.regular ? Kind::FILE : Kind::DEVICE, opening.identity);
        // An existing file of the door below holds its bytes there until
        // it is emptied here.
        entries_[index].below = below_ != nullptr && opening.outcome == WriteOutcome::EMPTY;
        // A file to be created counts as written at once, even if no byte follows; one that exists
        // below does not until empty() or write().
        entries_[index].written = !entries_[index].below;
    }
    return open_entry(index);
}

// From here on the file belongs to this door: reading no longer goes below and bytes_of gives its
// bytes. A foreign handle is refused, not passed down, because open_output hands out only this
// door's own.
bool
MemoryDisk::empty(HostFile file)
{
    const Open* open = opened(file);
    if (open == nullptr) {
        return false;
    }
    Entry& entry = entries_[open->entry];
    entry.bytes.clear();
    entry.line_ends = 0;
    // A line end as the last byte means that no line is open, so lines_of gives 0 for the empty
    // file.
    entry.last = '\n';
    entry.below = false;
    entry.written = true;
    return true;
}

// Appends at the end wherever the handle stands, as the position serves read() alone. Without
// keep_bytes_ only the line counts grow and the bytes are dropped.
bool
MemoryDisk::write(HostFile file, const void* bytes, std::size_t length)
{
    const Open* open = opened(file);
    if (open == nullptr) {
        return false;
    }
    Entry& entry = entries_[open->entry];
    // Devices take everything and keep nothing. An empty write must also leave here, since the
    // last byte is looked up further down.
    if (entry.kind != Kind::FILE || length == 0) {
        return true;
    }
    const char* text = static_cast<const char*>(bytes);
    if (keep_bytes_) {
        entry.bytes.append(text, length);
    }
    // Each search covers what is left after the last line end found; when that was the final byte,
    // the length is 0 and memchr gives null.
    for (const char* at = text;
         (at = static_cast<const char*>(
              std::memchr(at, '\n', length - static_cast<std::size_t>(at - text)))) != nullptr;
         ++at) {
        ++entry.line_ends;
    }
    entry.last = text[length - 1];
    entry.written = true;
    return true;
}

// Opens nothing, in spite of its outcome OPENED: it tells only whether the name could be opened
// for writing. A device counts as writable whatever its read-only mark.
OpenOutcome
MemoryDisk::open_existing(const char* native)
{
    const std::string name = normal(native);
    if (const Entry* entry = find(name)) {
        const bool writable =
            (entry->kind == Kind::FILE && !entry->read_only) || entry->kind == Kind::DEVICE;
        return writable ? OpenOutcome::OPENED : OpenOutcome::FAILED;
    }
    // The door below knows nothing of a folder made here, so a name not found in it is missing
    // without asking further.
    if (below_ == nullptr || folder_made_here(parent_of(name))) {
        return OpenOutcome::MISSING;
    }
    return below_->predict_open_existing(native);
}

bool
MemoryDisk::probe_new_file(const char* native)
{
    // The prediction is the whole probe, as no trial file is needed in memory.
    return predict_create_new(native);
}

bool
MemoryDisk::create_directory(const char* native)
{
    const std::string name = normal(native);
    if (find(name) != nullptr) {
        return false;
    }
    // A parent made here answers by its own mark. Otherwise the door below only predicts, and the
    // new folder exists in this door alone; without a door below an unknown parent means failure.
    const bool made = folder_made_here(parent_of(name)) ? folder_takes_entries(parent_of(name))
                      : below_ != nullptr               ? below_->predict_create_new(native)
                                                        : false;
    if (made) {
        add(name, Kind::FOLDER, FileIdentity{MEMORY_VOLUME, ++serial_, 0});
    }
    return made;
}

bool
MemoryDisk::exists(const char* native)
{
    const std::string name = normal(native);
    if (find(name) != nullptr) {
        return true;
    }
    // A folder made here is fully known, so a name that it lacks does not exist and the door below
    // is not asked.
    return below_ != nullptr && !folder_made_here(parent_of(name)) && below_->exists(native);
}

bool
MemoryDisk::is_folder(const char* native)
{
    const Entry* entry = find(normal(native));
    if (entry != nullptr) {
        return entry->kind == Kind::FOLDER;
    }
    return below_ != nullptr && below_->is_folder(native);
}

void
MemoryDisk::each_entry(const char* native,
                       EntryKind kind,
                       void (*visit)(const char* name, void* context),
                       void* context)
{
    if (below_ != nullptr) {
        below_->each_entry(native, kind, visit, context);
        return;
    }
    const std::string folder = normal(native);
    const Kind wanted = kind == EntryKind::FOLDER ? Kind::FOLDER : Kind::FILE;
    for (const auto& [name, index] : names_) {
        // The roots are left out because each is its own parent and would be listed as its own
        // entry.
        if (!name.empty() && name != "/" && parent_of(name) == folder &&
            entries_[index].kind == wanted) {
            // Cuts the folder off, so that `visit` gets the bare name: "a/b" in "a" starts at 2
            // and gives "b", while "/b" in "/" starts at 1 because that folder already ends in the
            // separator. The name is passed in its normal form.
            const std::size_t start = folder.empty() ? 0 : folder.size() + (folder == "/" ? 0 : 1);
            visit(name.c_str() + start, context);
        }
    }
}

OpenOutcome
MemoryDisk::predict_open_existing(const char* native)
{
    // Opening changes nothing here, so it serves as its own prediction; a door laid over this one
    // asks through it.
    return open_existing(native);
}

// A name known here is never new. In a folder made here, the door below is asked just about the
// name's fitness and fresh folders, for it cannot find that folder itself.
bool
MemoryDisk::predict_create_new(const char* native)
{
    const std::string name = normal(native);
    if (find(name) != nullptr) {
        return false;
    }
    const std::string parent = parent_of(name);
    if (folder_made_here(parent)) {
        return below_ != nullptr ? below_->name_fits(native) && below_->new_folder_takes_files()
                                 : folder_takes_entries(parent);
    }
    return below_ != nullptr && below_->predict_create_new(native);
}

void
MemoryDisk::predict_output(const char* native, OutputOpening& opening)
{
    // The same judgement as in open_output, but no entry is added and no handle taken.
    judge_output(normal(native), native, opening);
}

bool
MemoryDisk::new_folder_takes_files()
{
    // The question passes down through all the doors; a lowest door in memory sets no limit and
    // says yes.
    return below_ == nullptr || below_->new_folder_takes_files();
}

bool
MemoryDisk::name_fits(const char* native)
{
    return below_ == nullptr || below_->name_fits(native);
}

// Shared by the real whole-file writes and their predictions, so the two cannot differ. `replace`
// chooses between replacing an existing file and creating a new one.
WholeOutcome
MemoryDisk::judge_whole(const std::string& name, const char* native, bool replace)
{
    const Entry* entry = find(name);
    // A file opened for output but not emptied is still the other door's, so it is judged there as
    // if unknown here.
    if (entry != nullptr && entry->below) {
        entry = nullptr;
    }
    if (entry == nullptr && below_ != nullptr && !folder_made_here(parent_of(name))) {
        return replace ? below_->predict_replace_whole(native)
                       : below_->predict_create_whole(native);
    }
    const std::string parent = parent_of(name);
    if (!replace) {
        return entry != nullptr                ? WholeOutcome::EXISTS
               : !folder_takes_entries(parent) ? WholeOutcome::FOLDER
                                               : WholeOutcome::DONE;
    }
    if (entry == nullptr) {
        return WholeOutcome::MISSING;
    }
    // The refusals come in the order of the Windows host's replacement: kind, links, read-only,
    // then the folder. A read-only file with two names therefore gives LINKED in both.
    if (entry->kind != Kind::FILE) {
        return WholeOutcome::NOT_REGULAR;
    }
    if (entry->names > 1) {
        return WholeOutcome::LINKED;
    }
    if (entry->read_only) {
        return WholeOutcome::READ_ONLY;
    }
    return folder_takes_entries(parent) ? WholeOutcome::DONE : WholeOutcome::FOLDER;
}

WholeOutcome
MemoryDisk::replace_whole(const char* native, const ByteRuns& runs)
{
    const std::string name = normal(native);
    const WholeOutcome outcome = judge_whole(name, native, true);
    if (outcome != WholeOutcome::DONE) {
        return outcome;
    }
    // A new file in the old one's place: another file, as the host's is.
    Entry* entry = find(name);
    // The file lies in the door below and stays untouched there; the new entry takes over its
    // name, and later readings find the new bytes here.
    if (entry == nullptr || entry->below) {
        entry = &entries_[add(name, Kind::FILE, FileIdentity{MEMORY_VOLUME, ++serial_, 0})];
    } else {
        // With the fresh serial, an identity taken before the replacement no longer finds this
        // entry.
        entry->identity = FileIdentity{MEMORY_VOLUME, ++serial_, 0};
    }
    assign_runs(entry->bytes, runs);
    entry->written = true;
    return WholeOutcome::DONE;
}

WholeOutcome
MemoryDisk::create_whole(const char* native, const ByteRuns& runs)
{
    const std::string name = normal(native);
    const WholeOutcome outcome = judge_whole(name, native, false);
    // DONE means that no file of this door has the name, so a new entry is added without looking
    // for an old one.
    if (outcome == WholeOutcome::DONE) {
        Entry& entry = entries_[add(name, Kind::FILE, FileIdentity{MEMORY_VOLUME, ++serial_, 0})];
        assign_runs(entry.bytes, runs);
    }
    return outcome;
}

WholeOutcome
MemoryDisk::predict_replace_whole(const char* native)
{
    return judge_whole(normal(native), native, true);
}

WholeOutcome
MemoryDisk::predict_create_whole(const char* native)
{
    return judge_whole(normal(native), native, false);
}

void
MemoryDisk::forget_leftover(const char*)
{
    // Nothing is ever left behind here; below, leftovers are removed by
    // the door that replaces, not by a prediction.
}

bool
MemoryDisk::identify_name(const char* native, FileIdentity& identity)
{
    // A name known here answers first, so a file replaced in memory shows its new identity and not
    // the one it has below.
    if (const Entry* entry = find(normal(native))) {
        identity = entry->identity;
        return true;
    }
    return below_ != nullptr && below_->identify_name(native, identity);
}

}  // namespace tarvold::platform
