#pragma once

namespace tarvold {

enum class ConventionalOption { NONE, HELP, VERSION, LIST };

// Tells whether the first argument asks for the help screen ("-h", "--help",
// "-?", "/?"), the version ("--version") or the list of skeletons
// ("--list"). Any other text is a base path.
ConventionalOption conventional_option(const char* argument);

}  // namespace tarvold
