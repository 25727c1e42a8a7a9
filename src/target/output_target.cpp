#include "target/output_target.hpp"

#include <cstring>

#include "platform/console.hpp"
#include "platform/file_probe.hpp"
#include "run_state/run_state.hpp"
#include "target/split_path.hpp"

namespace tarvold {
namespace {

using platform::console_print;

// Whether the folder that holds `path` is there, the current one for a bare
// name; `path` is cut to it.
bool
parent_exists(char* path)
{
    char* last = nullptr;
    for (char* at = path; *at != '\0'; ++at) {
        if (*at == '/' || *at == '\\' || (at == path + 1 && *at == ':')) {
            last = at;
        }
    }
    if (last == nullptr) {
        return true;
    }
    last[1] = '\0';
    return platform::name_exists(path);
}

// Tells whether output files can be made beside base_path, with a file of
// exactly that name: an existing one is opened and closed unchanged, a
// missing one is created and deleted again (in a dry run, only looked for).
bool
probe_output_directory()
{
    switch (platform::open_existing_file(base_path)) {
    case platform::OpenOutcome::OPENED:
        return true;
    case platform::OpenOutcome::MISSING:
        if (dry_run) {
            // Only a look: the folder that the probe file would go in.
            char folder[ARGUMENT_LIMIT + 1];
            std::strcpy(folder, base_path);
            return parent_exists(folder);
        }
        if (platform::create_new_file(base_path)) {
            platform::delete_file(base_path);
            return true;
        }
        return false;
    case platform::OpenOutcome::FAILED:
        break;
    }
    return false;
}

// Creates the last directory of base_path's directory part, one level only.
bool
create_subdirectory(const PathParts& parts)
{
    char subdirectory_name[ARGUMENT_LIMIT + 1];
    const std::size_t drive_length = std::strlen(parts.drive_part);
    const std::size_t dir_length = std::strlen(parts.dir_part);
    std::memcpy(subdirectory_name, parts.drive_part, drive_length);
    // dir_part always ends in its separator, which is left out.
    std::memcpy(subdirectory_name + drive_length, parts.dir_part, dir_length - 1);
    subdirectory_name[drive_length + dir_length - 1] = '\0';

    console_print("Attempting to create new subdirectory %s\n", subdirectory_name);
    if (dry_run) {
        // The directory could be made when its parent is there.
        char parent[ARGUMENT_LIMIT + 1];
        std::strcpy(parent, subdirectory_name);
        if (!parent_exists(parent)) {
            console_print("Error: Can't create subdirectory: %s!\n", subdirectory_name);
            return false;
        }
        console_print("Dry run: subdirectory %s would be created\n", subdirectory_name);
        return true;
    }
    if (!platform::create_directory(subdirectory_name)) {
        console_print("Error: Can't create subdirectory: %s!\n", subdirectory_name);
        return false;
    }
    console_print("Created subdirectory: %s\n", subdirectory_name);
    return true;
}

}  // namespace

bool
prepare_output_target()
{
    PathParts parts;
    split_path(base_path, parts);
    if (parts.ext_part[0] != '\0') {
        console_print("Error: File extension not allowed on output file name!\n");
        return false;
    }
    if (parts.name_part[0] == '\0') {
        console_print("Error: No Output filename specified!\n");
        return false;
    }
    if (probe_output_directory()) {
        return true;
    }
    if (parts.dir_part[0] == '\0') {
        console_print("Error: Could not create file: %s!\n", base_path);
        return false;
    }
    return create_subdirectory(parts);
}

}  // namespace tarvold
