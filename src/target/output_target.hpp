#pragma once

namespace tarvold {

// Checks base_path before anything is written: it must name a file without
// an extension, and its directory must exist or be made (one level only).
// Probes the directory with a file named exactly base_path, which is left
// untouched when it exists and deleted again when the probe made it. Gives
// false after printing the error line of a fatal error; current_output is
// none either way.
bool prepare_output_target();

}  // namespace tarvold
