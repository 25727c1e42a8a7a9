#pragma once

#include <cstddef>

// The base name as the make file of a template that asks for the derived
// names writes it: in its rules' names (%%MAKE_BASE: a blank written "\ ",
// a # "\#"), and between the double quotes of its recipes (%%BASE as it
// stands). A name holding a byte that neither can carry is refused before
// anything is made.
namespace tarvold {

// Why the byte `c` cannot stand in such a name, or nullptr where it can.
const char* make_name_refusal(char c);

// The first byte of `name` that cannot stand in such a name, or nullptr.
const char* first_refused_byte(const char* name);

// Writes `name` as a make rule names it into `out`, which holds `size`
// bytes; gives its length, or `size` when it does not fit.
std::size_t make_rule_name(const char* name, char* out, std::size_t size);

}  // namespace tarvold
