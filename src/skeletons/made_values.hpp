#pragma once

#include <string>

// The values given with --set to --make-skeleton: each becomes a $VALUE line
// of the template made, whose default is its text, and a form whose text
// the template names by its marker.
namespace tarvold {

// The values of --set, later ones winning: each is appended to `made` as a
// $VALUE line whose default is its text with the base path's forms
// replaced, and becomes a form. Gives false, telling why, for a name no
// value may have, or a text that a $VALUE line cannot hold.
bool add_value_forms(std::string& made);

}  // namespace tarvold
