#pragma once

namespace tarvold {

// On Windows and DOS: gives false, after printing an error line that names
// the part and why, when a part of `name` names a device, holds a colon
// after the drive, ends in a blank or a dot (Windows) or holds a wildcard
// (DOS), so that the file system would take another file than the one typed
// (or none). Gives true on every other host: names there are taken as typed.
bool check_windows_name(const char* name);

}  // namespace tarvold
