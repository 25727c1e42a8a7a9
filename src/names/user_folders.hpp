#pragma once

#include "run_state/limits.hpp"

// The program's own folder among the user's, by the host's conventions:
// on Windows %APPDATA%\tarvold for both kinds; elsewhere the XDG base
// directories, $XDG_CONFIG_HOME/tarvold (else ~/.config/tarvold) for what
// the user sets, and $XDG_DATA_HOME/tarvold (else ~/.local/share/tarvold)
// for the user's skeletons and the copies of templates. A variable counts only when it holds an
// absolute path.
namespace tarvold {

enum class UserFiles {
    CONFIG,  // the values file
    DATA,    // the user's skeletons
    COPIES,  // the copies of the templates that made programs (Windows:
             // %LOCALAPPDATA%\tarvold, as what belongs to this machine)
};

// Stores that folder of `kind` in `path`. Gives false when none is given,
// or it does not fit.
bool user_folder(UserFiles kind, char (&path)[ARGUMENT_LIMIT + 1]);

}  // namespace tarvold
