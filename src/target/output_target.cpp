#include "target/output_target.hpp"

#include <cstring>

#include "effects/effects.hpp"
#include "messages/messages.hpp"
#include "names/base_path.hpp"
#include "names/path_parts.hpp"
#include "names/windows_name_check.hpp"
#include "platform/console.hpp"
#include "platform/file_probe.hpp"
#include "run_state/run_state.hpp"

namespace tarvold {
namespace {

using platform::console_print;

// Tells whether output files can be made beside base_path, with a file of
// exactly that name: an existing one is opened and closed unchanged, for a
// missing one a new file is made where it would be and left nowhere (see
// probe_new_file), as the mode does these.
bool
probe_output_directory()
{
    switch (run_effects->open_existing(base_path)) {
    case platform::OpenOutcome::OPENED:
        return true;
    case platform::OpenOutcome::MISSING:
        return run_effects->probe_new_file(base_path);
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

    run_effects->directory_attempted(subdirectory_name);
    if (!run_effects->create_directory(subdirectory_name)) {
        console_print(text::CANNOT_CREATE_SUBDIRECTORY, subdirectory_name);
        failure = Failure::BASE_PATH;
        return false;
    }
    run_effects->directory_made(subdirectory_name);
    return true;
}

}  // namespace

bool
prepare_output_target()
{
    PathParts parts;
    if (!check_base_path(base_path, parts)) {
        return false;
    }
    if (probe_output_directory()) {
        return true;
    }
    if (parts.dir_part[0] == '\0') {
        console_print(text::CANNOT_CREATE_PROBE, base_path);
        failure = Failure::BASE_PATH;
        return false;
    }
    return create_subdirectory(parts);
}

}  // namespace tarvold
