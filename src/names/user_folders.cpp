/*
 * Builds the path of the program's folder from an environment variable and the parts below it. On
 * Windows COPIES has a variable of its own; elsewhere DATA and COPIES share one folder.
 */
#include "names/user_folders.hpp"

#include <cstring>

#include "names/path_parts.hpp"
#include "platform/host_kind.hpp"

namespace tarvold {

bool
user_folder(UserFiles kind, char (&path)[ARGUMENT_LIMIT + 1])
{
    const char* base = nullptr;
    const char* const* below = nullptr;
    static const char* const none[] = {nullptr};
    static const char* const config[] = {".config", nullptr};
    static const char* const data[] = {".local", "share", nullptr};
    if constexpr (platform::ON_WINDOWS) {
        base = absolute_folder(kind == UserFiles::COPIES ? "LOCALAPPDATA" : "APPDATA");
        below = none;
    } else {
        base = absolute_folder(kind == UserFiles::CONFIG ? "XDG_CONFIG_HOME" : "XDG_DATA_HOME");
        below = none;
        // Only the fallback needs the parts of `below`: with HOME=/home/u, DATA gives
        // /home/u/.local/share/tarvold.
        if (base == nullptr) {
            base = absolute_folder("HOME");
            below = kind == UserFiles::CONFIG ? config : data;
        }
    }
    if (base == nullptr || std::strlen(base) > ARGUMENT_LIMIT) {
        return false;
    }
    std::strcpy(path, base);
    for (; *below != nullptr; ++below) {
        if (!append_part(path, *below)) {
            // The path may already hold the base and some parts here, so its text counts only when
            // true is given.
            return false;
        }
    }
    return append_part(path, "tarvold");
}

}  // namespace tarvold
