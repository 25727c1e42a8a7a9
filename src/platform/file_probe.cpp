/*
 * Turns each name as typed into its native form through with_native_name and puts the request to
 * the object that disk() gives. The open, probe and create calls act on the disk, while the
 * predict calls ask the same object what would happen. Only program_path bypasses disk() and goes
 * straight to the host layer.
 */
#include "platform/file_probe.hpp"

#include <cstdio>

#include "platform/disk.hpp"
#include "platform/host.hpp"
#include "platform/native_name.hpp"

namespace tarvold::platform {

OpenOutcome
open_existing_file(const char* name)
{
    // FAILED rather than MISSING stands for a name with no native form, so that it is not taken
    // for a free one.
    return with_native_name(
        name, OpenOutcome::FAILED, [](const char* native) { return disk().open_existing(native); });
}

bool
probe_new_file(const char* name)
{
    return with_native_name(
        name, false, [](const char* native) { return disk().probe_new_file(native); });
}

bool
create_directory(const char* name)
{
    return with_native_name(
        name, false, [](const char* native) { return disk().create_directory(native); });
}

bool
name_exists(const char* name)
{
    return with_native_name(name, false, [](const char* native) { return disk().exists(native); });
}

OpenOutcome
predict_open_existing_file(const char* name)
{
    return with_native_name(name, OpenOutcome::FAILED, [](const char* native) {
        return disk().predict_open_existing(native);
    });
}

bool
predict_create_new_file(const char* name)
{
    return with_native_name(
        name, false, [](const char* native) { return disk().predict_create_new(native); });
}

bool
predict_create_directory(const char* name)
{
    // A directory is made where a new file could be.
    return predict_create_new_file(name);
}

void
predict_output(const char* name, OutputOpening& opening)
{
    // Reset first: if the callback never runs, the caller finds FAIL and a zero identity, not what
    // an earlier call left in the same object.
    opening = OutputOpening{};
    with_native_name(name, false, [&opening](const char* native) {
        disk().predict_output(native, opening);
        // The result goes into opening; this value only matches the type of the false above and is
        // dropped.
        return true;
    });
}

bool
predict_new_folder_takes_files()
{
    // Takes no name, so the one answer serves whatever folder would be made.
    return disk().new_folder_takes_files();
}

bool
name_is_folder(const char* name)
{
    return with_native_name(
        name, false, [](const char* native) { return disk().is_folder(native); });
}

namespace {

// Visits the entries of one kind in the folder `name`.
void
each_entry(const char* name,
           EntryKind kind,
           void (*visit)(const char* entry, void* context),
           void* context)
{
    with_native_name(name, false, [=](const char* native) {
        disk().each_entry(native, kind, visit, context);
        return true;
    });
}

}  // namespace

void
each_folder(const char* name, void (*visit)(const char* entry, void* context), void* context)
{
    each_entry(name, EntryKind::FOLDER, visit, context);
}

void
each_file(const char* name, void (*visit)(const char* entry, void* context), void* context)
{
    each_entry(name, EntryKind::FILE, visit, context);
}

bool
program_path(char* path, std::size_t size)
{
    return host_program_path(path, size);
}

bool
predict_name_fits(const char* name)
{
    return with_native_name(
        name, false, [](const char* native) { return disk().name_fits(native); });
}

}  // namespace tarvold::platform
