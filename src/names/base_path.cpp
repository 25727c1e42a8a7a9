#include "names/base_path.hpp"

#include "messages/messages.hpp"
#include "names/windows_name_check.hpp"
#include "platform/console.hpp"

namespace tarvold {

bool
check_base_path(const char* path, PathParts& parts)
{
    split_path(path, parts);
    if (parts.ext_part[0] != '\0') {
        platform::console_print(text::EXTENSION_NOT_ALLOWED);
        return false;
    }
    if (parts.name_part[0] == '\0') {
        platform::console_print(text::NO_FILE_NAME);
        return false;
    }
    // Windows would make another file than the one typed, or none.
    return check_windows_name(path);
}

}  // namespace tarvold
