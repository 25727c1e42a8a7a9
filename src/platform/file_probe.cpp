/*
 * Turns each name as typed into the host's native form in a local buffer, then asks the matching
 * host function. When the conversion fails the host is not called, and the caller gets the failing
 * answer or no visits at all. The predictions convert names just as the real operations do, so
 * both refuse the same unconvertible names.
 */
#include "platform/file_probe.hpp"

#include <cstdio>

#include "platform/host.hpp"
#include "platform/native_name.hpp"

namespace tarvold::platform {

OpenOutcome
open_existing_file(const char* name)
{
    char native[NAME_LIMIT + 1];
    // An unconvertible name counts as FAILED, not MISSING, so it is not taken for a file that
    // could be made.
    return to_native_name(name, native) ? host_open_existing(native) : OpenOutcome::FAILED;
}

bool
probe_new_file(const char* name)
{
    char native[NAME_LIMIT + 1];
    return to_native_name(name, native) && host_probe_new_file(native);
}

bool
create_directory(const char* name)
{
    char native[NAME_LIMIT + 1];
    return to_native_name(name, native) && host_create_directory(native);
}

bool
name_exists(const char* name)
{
    char native[NAME_LIMIT + 1];
    return to_native_name(name, native) && host_exists(native);
}

OpenOutcome
predict_open_existing_file(const char* name)
{
    char native[NAME_LIMIT + 1];
    return to_native_name(name, native) ? host_predict_open_existing(native) : OpenOutcome::FAILED;
}

bool
predict_create_new_file(const char* name)
{
    char native[NAME_LIMIT + 1];
    return to_native_name(name, native) && host_predict_create_new(native);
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
    // The reset leaves FAIL for a name that does not convert, and clears the identity and own name
    // of an earlier call.
    opening = OutputOpening{};
    char native[NAME_LIMIT + 1];
    if (to_native_name(name, native)) {
        host_predict_output(native, opening);
    }
}

bool
predict_new_folder_takes_files()
{
    return host_new_folder_takes_files();
}

bool
name_is_folder(const char* name)
{
    char native[NAME_LIMIT + 1];
    return to_native_name(name, native) && host_is_folder(native);
}

void
each_folder(const char* name, void (*visit)(const char* entry, void* context), void* context)
{
    char native[NAME_LIMIT + 1];
    // The caller cannot tell an unconvertible name from an empty folder: visit is not called in
    // either case.
    if (to_native_name(name, native)) {
        host_each_folder(native, visit, context);
    }
}

void
each_file(const char* name, void (*visit)(const char* entry, void* context), void* context)
{
    char native[NAME_LIMIT + 1];
    if (to_native_name(name, native)) {
        host_each_file(native, visit, context);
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
    return to_native_name(name, native) && host_name_fits(native);
}

}  // namespace tarvold::platform
