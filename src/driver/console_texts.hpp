#pragma once

namespace tarvold {

// Prints the five lines of the banner.
void print_banner();

// Prints the usage screen.
void print_usage();

}  // namespace tarvold
