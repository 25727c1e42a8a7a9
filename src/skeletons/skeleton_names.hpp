#pragma once

#include <string>
#include <vector>

namespace tarvold {

// The names of the skeletons found that are read (none hidden), sorted
// within each folder (lookup.cpp).
std::vector<std::string> skeleton_names();

}  // namespace tarvold
