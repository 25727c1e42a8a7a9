#pragma once

#include "names/path_parts.hpp"

namespace tarvold {

// The checks of a base path, in their order, before anything is made of
// it: it names a file, without an extension, that Windows or DOS would take
// as typed (check_windows_name). Fills `parts`; gives false after printing
// the error line of the first check it fails.
bool check_base_path(const char* path, PathParts& parts);

}  // namespace tarvold
