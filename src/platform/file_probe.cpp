#include "platform/file_probe.hpp"

#include <cstdio>

#include "platform/disk.hpp"
#include "platform/host.hpp"
#include "platform/native_name.hpp"

namespace tarvold::platform {

OpenOutcome
open_existing_file(const char* name)
{
    char native[NAME_LIMIT + 1];
    return to_native_name(name, native) ? disk().open_existing(native) : OpenOutcome::FAILED;
}

bool
probe_new_file(const char* name)
{
    char native[NAME_LIMIT + 1];
    return to_native_name(name, native) && disk().probe_new_file(native);
}

bool
create_directory(const char* name)
{
    char native[NAME_LIMIT + 1];
    return to_native_name(name, native) && disk().create_directory(native);
}

bool
name_exists(const char* name)
{
    char native[NAME_LIMIT + 1];
    return to_native_name(name, native) && disk().exists(native);
}

OpenOutcome
predict_open_existing_file(const char* name)
{
    char native[NAME_LIMIT + 1];
    return to_native_name(name, native) ? disk().predict_open_existing(native)
                                        : OpenOutcome::FAILED;
}

bool
predict_create_new_file(const char* name)
{
    char native[NAME_LIMIT + 1];
    return to_native_name(name, native) && disk().predict_create_new(native);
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
    opening = OutputOpening{};
    char native[NAME_LIMIT + 1];
    if (to_native_name(name, native)) {
        disk().predict_output(native, opening);
    }
}

bool
predict_new_folder_takes_files()
{
    return disk().new_folder_takes_files();
}

bool
name_is_folder(const char* name)
{
    char native[NAME_LIMIT + 1];
    return to_native_name(name, native) && disk().is_folder(native);
}

void
each_folder(const char* name, void (*visit)(const char* entry, void* context), void* context)
{
    char native[NAME_LIMIT + 1];
    if (to_native_name(name, native)) {
        disk().each_entry(native, EntryKind::FOLDER, visit, context);
    }
}

void
each_file(const char* name, void (*visit)(const char* entry, void* context), void* context)
{
    char native[NAME_LIMIT + 1];
    if (to_native_name(name, native)) {
        disk().each_entry(native, EntryKind::FILE, visit, context);
    }
}

bool
program_path(char* path, std::size_t size)
{
    return host_program_path(path, size);
}

bool
predict_name_fits(const char* name)
{
    char native[NAME_LIMIT + 1];
    return to_native_name(name, native) && disk().name_fits(native);
}

}  // namespace tarvold::platform
