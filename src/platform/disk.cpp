/*
 * Keeps which door to the disk is in use and the policy for existing outputs, and defines Disk's
 * own methods as calls of the host's functions. Callers reach a method through disk(), so a door
 * chosen with use_disk answers in place of these definitions where it overrides them. Most methods
 * hand their arguments straight on; open_output and predict_output also read the shared policy,
 * which must therefore be set before they are called.
 */
#include "platform/disk.hpp"

#include "platform/host.hpp"

// The real door: each call is the host's.
namespace tarvold::platform {
namespace {

Disk host_door;
// Never null: it starts at the host's door, and use_disk takes a reference.
Disk* door_in_use = &host_door;
// One flag for the whole program, not one for each door; another door can read it through
// keeps_existing.
bool keep_existing = false;

}  // namespace

Disk&
disk()
{
    return *door_in_use;
}

void
use_disk(Disk& door)
{
    // Only the address is kept, so the caller still owns the door. Passing host_disk() puts the
    // host's door back.
    door_in_use = &door;
}

Disk&
host_disk()
{
    return host_door;
}

void
set_keep_existing(bool keep)
{
    keep_existing = keep;
}

bool
keeps_existing()
{
    return keep_existing;
}

HostFile
Disk::open_for_reading(const char* native)
{
    return host_open_for_reading(native);
}

HostFile
Disk::open_regular_for_reading(const char* native, bool& not_regular)
{
    return host_open_regular_for_reading(native, not_regular);
}

long
Disk::read(HostFile file, void* bytes, std::size_t size)
{
    return host_read(file, bytes, size);
}

bool
Disk::identify(HostFile file, const char* native, FileIdentity& identity)
{
    return host_identify(file, native, identity);
}

bool
Disk::close(HostFile file)
{
    return host_close(file);
}

HostFile
Disk::open_output(const char* native, OutputOpening& opening)
{
    // The policy is read at each opening, so a later set_keep_existing changes only the openings
    // that follow it.
    return host_open_output(native, keep_existing, opening);
}

bool
Disk::empty(HostFile file)
{
    return host_empty(file);
}

bool
Disk::write(HostFile file, const void* bytes, std::size_t length)
{
    return host_write(file, bytes, length);
}

OpenOutcome
Disk::open_existing(const char* native)
{
    return host_open_existing(native);
}

bool
Disk::probe_new_file(const char* native)
{
    return host_probe_new_file(native);
}

bool
Disk::create_directory(const char* native)
{
    return host_create_directory(native);
}

bool
Disk::exists(const char* native)
{
    return host_exists(native);
}

bool
Disk::is_folder(const char* native)
{
    return host_is_folder(native);
}

void
Disk::each_entry(const char* native,
                 EntryKind kind,
                 void (*visit)(const char* name, void* context),
                 void* context)
{
    if (kind == EntryKind::FOLDER) {
        host_each_folder(native, visit, context);
    } else {
        host_each_file(native, visit, context);
    }
}

OpenOutcome
Disk::predict_open_existing(const char* native)
{
    return host_predict_open_existing(native);
}

bool
Disk::predict_create_new(const char* native)
{
    return host_predict_create_new(native);
}

void
Disk::predict_output(const char* native, OutputOpening& opening)
{
    // Clears what an earlier prediction left, since one path below returns without filling
    // anything in: nothing has the name, but no new file could be made.
    opening = OutputOpening{};
    if (!keep_existing) {
        host_predict_output(native, opening);
        return;
    }
    // The exclusive open refuses whatever has the name, a link that leads
    // nowhere included: what it makes is new, and no other name.
    if (host_exists(native)) {
        // Returns before the host's prediction, which could otherwise describe an existing file as
        // one to be written.
        opening.outcome = WriteOutcome::EXISTS;
        return;
    }
    // The outcome is set after host_predict_output has filled in the rest, so that it stands
    // whatever that call chose: under this policy an output that can be opened is always a new
    // one.
    if (host_predict_create_new(native)) {
        host_predict_output(native, opening);
        opening.outcome = WriteOutcome::CREATE;
    }
}

bool
Disk::new_folder_takes_files()
{
    return host_new_folder_takes_files();
}

bool
Disk::name_fits(const char* native)
{
    return host_name_fits(native);
}

#if !defined(TARVOLD_DOS)
WholeOutcome
Disk::replace_whole(const char* native, const ByteRuns& runs)
{
    // The last argument tells the host whether only to predict: false does the work here, and
    // predict_replace_whole passes true to the same function, so that both answers come from one
    // place.
    return host_replace_whole(native, runs, false);
}

WholeOutcome
Disk::create_whole(const char* native, const ByteRuns& runs)
{
    return host_create_whole(native, runs, false);
}

WholeOutcome
Disk::predict_replace_whole(const char* native)
{
    // A prediction has no bytes to write, hence the empty runs: a null pointer with a count of 0.
    return host_replace_whole(native, {nullptr, 0}, true);
}

WholeOutcome
Disk::predict_create_whole(const char* native)
{
    return host_create_whole(native, {nullptr, 0}, true);
}

void
Disk::forget_leftover(const char* native)
{
    host_forget_leftover(native);
}

bool
Disk::identify_name(const char* native, FileIdentity& identity)
{
    return host_identify_name(native, identity);
}
#endif

}  // namespace tarvold::platform
