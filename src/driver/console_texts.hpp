#pragma once

namespace tarvold {

// Prints the five lines of the banner.
void print_banner();

// Prints the usage screen.
void print_usage();

// Prints the options, one line each, for the help screen after the usage.
void print_options();

// Prints the version, the copyright and the licence, as GNU tools do.
void print_version();

}  // namespace tarvold
