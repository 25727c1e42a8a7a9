#pragma once

namespace tarvold {

enum class ConventionalOption { NONE, HELP, VERSION };

// Tells whether the first argument asks for the help screen ("-h", "--help",
// "-?", "/?") or the version ("--version"). Any other text is a base path.
ConventionalOption conventional_option(const char* argument);

}  // namespace tarvold
