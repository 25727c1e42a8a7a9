#pragma once

namespace tarvold {

// When standard error is a terminal, adds one line there after a run that
// failed, its own messages on standard output left as they are: for a
// template that could not be opened, the nearest skeleton names, the
// skeletons themselves, or that the base path typed is a skeleton's name;
// for a base path whose file could not be made, why. `argument` is the
// template as typed, or nullptr for the default. Nothing when standard
// error is a file or a pipe.
void tell_failure_hint(const char* argument);

}  // namespace tarvold
