/*
 * Reads files block by block and replaces or creates them whole, with the file operations going
 * through the `Disk` that `disk()` gives. Names arrive as typed and become native names before the
 * door sees them. read_whole_file is read_file_blocks with a callback that appends each block, and
 * the string forms of replace and create wrap their bytes as a single run for the run forms.
 */
#include "platform/whole_file.hpp"

#include <cstdio>

#include "platform/host.hpp"
#include "platform/native_name.hpp"

namespace tarvold::platform {

bool
new_file_name(const char* native, char* fresh, std::size_t size)
{
    // snprintf tells the length the whole name needs, less its terminator, so a name of 9
    // characters fits a `size` of 10 and one of 10 does not.
    return static_cast<std::size_t>(std::snprintf(fresh, size, "%s%s", native, NEW_FILE_SUFFIX)) <
           size;
}

ReadOutcome
read_file_blocks(const char* name, std::uint64_t limit, TakeBlock take, void* context)
{
    char native[NAME_LIMIT + 1];
    if (!to_native_name(name, native)) {
        return ReadOutcome::FAILED;
    }
    Disk& door = disk();
    bool not_regular = false;
    const HostFile file = door.open_regular_for_reading(native, not_regular);
    if (file == NO_FILE) {
        return not_regular           ? ReadOutcome::NOT_REGULAR
               : door.exists(native) ? ReadOutcome::FAILED
                                     : ReadOutcome::MISSING;
    }
    // Shared by all calls: `take` must use or copy its bytes before it returns, and must not read
    // another file through here.
    static char block[1 << 16];
    std::uint64_t read = 0;
    long got = 0;
    while ((got = door.read(file, block, sizeof block)) > 0) {
        read += static_cast<std::uint64_t>(got);
        // Checked before the block is handed on: `take` never gets the block that passes the
        // bound.
        if (read > limit) {
            door.close(file);
            return ReadOutcome::TOO_LARGE;
        }
        take(context, block, static_cast<std::size_t>(got));
    }
    const bool closed = door.close(file);
    // Only a `got` of 0 is the file's end; after FAILED, `take` may already have had some blocks.
    return got == 0 && closed ? ReadOutcome::READ : ReadOutcome::FAILED;
}

bool
is_regular_file(const char* name)
{
    return with_native_name(name, false, [](const char* native) {
        Disk& door = disk();
        bool not_regular = false;
        const HostFile file = door.open_regular_for_reading(native, not_regular);
        return file != NO_FILE && door.close(file);
    });
}

ReadOutcome
read_whole_file(const char* name, std::string& bytes, std::uint64_t limit)
{
    bytes.clear();
    const ReadOutcome outcome = read_file_blocks(
        name,
        limit,
        [](void* context, const char* block, std::size_t length) {
            static_cast<std::string*>(context)->append(block, length);
        },
        &bytes);
    // FAILED does not clear: what was read before the failure stays in `bytes`, so callers must go
    // by the outcome.
    if (outcome == ReadOutcome::TOO_LARGE) {
        bytes.clear();
    }
    return outcome;
}

WholeOutcome
replace_whole_file(const char* name, const ByteRuns& runs, bool predict)
{
    return with_native_name(name, WholeOutcome::FAILED, [&](const char* native) {
        return predict ? disk().predict_replace_whole(native) : disk().replace_whole(native, runs);
    });
}

WholeOutcome
create_whole_file(const char* name, const ByteRuns& runs, bool predict)
{
    return with_native_name(name, WholeOutcome::FAILED, [&](const char* native) {
        return predict ? disk().predict_create_whole(native) : disk().create_whole(native, runs);
    });
}

WholeOutcome
replace_whole_file(const char* name, const std::string& bytes, bool predict)
{
    const ByteRun run{bytes.data(), bytes.size()};
    return replace_whole_file(name, {&run, 1}, predict);
}

WholeOutcome
create_whole_file(const char* name, const std::string& bytes, bool predict)
{
    const ByteRun run{bytes.data(), bytes.size()};
    return create_whole_file(name, {&run, 1}, predict);
}

}  // namespace tarvold::platform
