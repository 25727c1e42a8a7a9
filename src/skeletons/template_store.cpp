/*
 * Finds the text of a template again from its digest and keeps copies of templates under their
 * digests. A lookup tries the copy named by the digest, then walks the skeleton folders through
 * two nested callbacks that share one Search record, testing each skeleton as it stands and then
 * the history file named by the digest. Text from a copy, a skeleton or a rebuilt history counts
 * as found only once its own digest matches. Keeping a copy builds the same name that the lookup
 * reads, so the two must agree on it.
 */
#include "skeletons/template_store.hpp"

#include <cstdlib>
#include <cstring>

#include "names/path_parts.hpp"
#include "names/user_folders.hpp"
#include "platform/file_probe.hpp"
#include "platform/native_name.hpp"
#include "platform/whole_file.hpp"
#include "record/sha256.hpp"
#include "skeletons/lookup.hpp"

namespace tarvold {
namespace {

using Path = char[ARGUMENT_LIMIT + 1];

// A template or a history file is far smaller than this.
constexpr std::uint64_t TEMPLATE_READ_LIMIT = std::uint64_t{64} * 1024 * 1024;

const char SKELETON_FILE[] = "TARVOLD.DAT";
const char HISTORY_FOLDER[] = "history";
const char COPIES_FOLDER[] = "templates";

bool
has_digest(const std::string& text, const char* digest)
{
    DigestText found;
    template_digest(text.data(), text.size(), found);
    return std::strcmp(found, digest) == 0;
}

// The copy of `digest` in the folder of copies.
bool
copy_name(const char* digest, Path& path)
{
    return user_folder(UserFiles::COPIES, path) && append_part(path, COPIES_FOLDER) &&
           append_part(path, digest);
}

// Passed as the context through both folder walks. The callbacks return nothing, so `done` is what
// makes the remaining calls return early and keeps the first match.
struct Search {
    const char* digest;
    FoundTemplate* found;
    const char* folder = nullptr;
    bool done = false;
};

// One skeleton of a folder: the digest of its text as it is, or of an
// earlier version its history holds.
void
search_skeleton(const char* name, void* context)
{
    auto& search = *static_cast<Search*>(context);
    Path path;
    std::strcpy(path, search.folder);
    if (search.done || !append_part(path, name)) {
        return;
    }
    // A second path is needed because `path` must stay the skeleton's folder, to be extended to
    // its history file below.
    Path skeleton;
    std::strcpy(skeleton, path);
    std::string current;
    if (!append_part(skeleton, SKELETON_FILE) ||
        platform::read_whole_file(skeleton, current, TEMPLATE_READ_LIMIT) !=
            platform::ReadOutcome::READ) {
        return;
    }
    if (has_digest(current, search.digest)) {
        search.found->name = skeleton;
        search.found->in_memory = false;
        search.done = true;
        return;
    }
    std::string history;
    if (!append_part(path, HISTORY_FOLDER) || !append_part(path, search.digest) ||
        platform::read_whole_file(path, history, TEMPLATE_READ_LIMIT) !=
            platform::ReadOutcome::READ) {
        return;
    }
    // A history can fit the current text and still give another text, so the rebuilt one must
    // match the digest too.
    std::string old;
    if (apply_history(current, history, old) && has_digest(old, search.digest)) {
        // `path` now names the history file, which holds the changes and not the template, so the
        // rebuilt text goes along with it.
        search.found->name = path;
        search.found->text = std::move(old);
        search.found->in_memory = true;
        search.done = true;
    }
}

void
search_folder(const char* folder, void* context)
{
    auto& search = *static_cast<Search*>(context);
    search.folder = folder;
    if (!search.done) {
        platform::each_folder(folder, search_skeleton, &search);
    }
}

// The line of `text` at `at` with its LF, and `at` past it; a CR before
// the LF is left out, as the digest reads it.
std::string
next_line(const std::string& text, std::size_t& at)
{
    // A last line without an LF runs to the end of the text.
    std::size_t end = text.find('\n', at);
    end = end == std::string::npos ? text.size() : end + 1;
    std::string line = text.substr(at, end - at);
    at = end;
    if (line.size() >= 2 && line[line.size() - 2] == '\r' && line.back() == '\n') {
        line.erase(line.size() - 2, 1);
    }
    return line;
}

// Makes each folder of `path` that is missing: the folders above it are
// looked at from the nearest up to the first that exists (never a drive's
// or a share's own name, which exists), then made down from there.
bool
make_folders(const char* path)
{
    const std::size_t length = std::strlen(path);
    // The lengths at which `path` is cut, longest first: a/b/c gives 5, 3 and 1. A separator at
    // index 0 is not counted, so no empty name is tried.
    std::size_t ends[ARGUMENT_LIMIT + 1];
    std::size_t count = 0;
    for (std::size_t at = length; at > 0; --at) {
        if (at == length || platform::is_separator(path[at])) {
            ends[count++] = at;
        }
    }
    Path made;
    std::size_t missing = 0;
    // Stops at the index of the nearest folder that exists, or at `count` if none does; the loop
    // below makes those before it, shortest first. If only a exists in a/b/c, `missing` is 2, and
    // a/b is made before a/b/c.
    for (; missing < count; ++missing) {
        std::memcpy(made, path, ends[missing]);
        made[ends[missing]] = '\0';
        if (platform::name_is_folder(made)) {
            break;
        }
    }
    while (missing-- > 0) {
        std::memcpy(made, path, ends[missing]);
        made[ends[missing]] = '\0';
        // A failed creation is no error if the folder is there by now, as when another run made
        // it.
        if (!platform::create_directory(made) && !platform::name_is_folder(made)) {
            return false;
        }
    }
    return true;
}

}  // namespace

// Each command line is a sign, a blank and a count: = copies lines of `current`, - passes over
// them, + takes the lines that follow in `history`. With one, two, three, four, the commands = 1,
// - 1, + 1 with TWO, = 2 give one, TWO, three, four. On false, `old` may hold part of a text.
bool
apply_history(const std::string& current, const std::string& history, std::string& old)
{
    old.clear();
    std::size_t from = 0;  // in current
    for (std::size_t at = 0; at < history.size();) {
        const std::string line = next_line(history, at);
        if (line.empty() || line[0] == '#') {
            continue;
        }
        char* end = nullptr;
        const unsigned long count = std::strtoul(line.c_str() + 1, &end, 10);
        // Without digits, `end` stays at the blank and the line is refused. The NUL allows a last
        // command without a line end.
        if (line.size() < 3 || line[1] != ' ' || (*end != '\n' && *end != '\0')) {
            return false;
        }
        for (unsigned long i = 0; i < count; ++i) {
            if (line[0] == '+') {
                if (at >= history.size()) {
                    return false;
                }
                // Added lines are taken here unparsed, so one that begins with # or = is still
                // text.
                old += next_line(history, at);
                continue;
            }
            if (line[0] != '=' && line[0] != '-') {
                return false;
            }
            if (from >= current.size()) {
                return false;
            }
            const std::string kept = next_line(current, from);
            if (line[0] == '=') {
                old += kept;
            }
        }
    }
    // Lines of `current` left over mean that the history belongs to another text.
    return from == current.size();
}

bool
find_template_by_digest(const char* digest, FoundTemplate& found)
{
    Path copy;
    std::string text;
    if (copy_name(digest, copy) &&
        platform::read_whole_file(copy, text, TEMPLATE_READ_LIMIT) == platform::ReadOutcome::READ &&
        has_digest(text, digest)) {
        found.name = copy;
        found.in_memory = false;
        return true;
    }
    Search search{digest, &found};
    each_skeleton_folder(search_folder, &search);
    return search.done;
}

namespace {

struct Shipped {
    const char* path;
    Path own;
    bool own_known = false;
    bool shipped = false;
};

void
note_shipped(const char* folder, void* context)
{
    auto& shipped = *static_cast<Shipped*>(context);
    const std::size_t length = std::strlen(folder);
    // The separator check keeps a folder skel from matching a path in skeletons.
    const bool inside = std::strncmp(shipped.path, folder, length) == 0 &&
                        platform::is_separator(shipped.path[length]);
    // The user's own folder is among those walked, so it is told apart by its name.
    const bool own = shipped.own_known && std::strcmp(folder, shipped.own) == 0;
    shipped.shipped = shipped.shipped || (inside && !own);
}

}  // namespace

bool
is_shipped_skeleton(const char* path)
{
    Shipped shipped;
    shipped.path = path;
    shipped.own_known = user_folder(UserFiles::DATA, shipped.own);
    each_skeleton_folder(note_shipped, &shipped);
    return shipped.shipped;
}

// `where` is empty when no name for the copy can be built; otherwise it is set before the steps
// that can fail, so that the caller can name the copy.
bool
keep_template_copy(const char* name, const char* digest, std::string& where)
{
    Path copy;
    if (!copy_name(digest, copy)) {
        where.clear();
        return false;
    }
    where = copy;
    // Only the name is looked at here; find_template_by_digest checks the text when it reads the
    // copy.
    if (platform::name_exists(copy)) {
        return true;
    }
    std::string text;
    if (platform::read_whole_file(name, text, UINT64_MAX) != platform::ReadOutcome::READ ||
        !has_digest(text, digest)) {
        return false;
    }
    Path folder;
    std::strcpy(folder, copy);
    if (!cut_last_part(folder) || !make_folders(folder)) {
        return false;
    }
    // Another run may make the same copy meanwhile: its bytes are these.
    const platform::WholeOutcome outcome = platform::create_whole_file(copy, text, false);
    return outcome == platform::WholeOutcome::DONE || outcome == platform::WholeOutcome::EXISTS;
}

}  // namespace tarvold
