#pragma once

#include <cstddef>

// The values of a template's own: a template that asks for the derived
// names (MARKERS_LINE) may name values on lines before its first
// directive, each with its marker and its default:
//   $VALUE %%AUTHOR The %%BASE authors
// The default may use the derived markers and the values named above it.
// The user's values (given_values.hpp) take the place of a default; a value
// holds no line end and no marker. A template that names %%VERSION gets
// %%FILEVERSION besides: its four numbers as a resource script's
// FILEVERSION takes them (1, 0, 0, 0). A template that names no value is
// read exactly as before.
namespace tarvold {

// The line that names a value, at its start, and a blank after it.
constexpr const char* VALUE_LINE = "$VALUE";
constexpr std::size_t VALUE_LINE_LENGTH = 6;

// Whether `line` (a line of the template as read) names a value.
bool names_a_value(const char* line);

// The characters of the value's name that begins at `name` (its marker less
// the %%): a capital, then capitals, digits or underscores; 0 where none
// begins.
std::size_t value_name_length(const char* name);

// Takes the $VALUE line `line`, the template's line line_number: its
// marker, its default and the text that the user gives it. A fault of the
// line or of the value given is told in an error line and sets
// template_values.failed, which stops the reading.
void name_value(const char* line);

// At the first directive, or at the end of a template that has none: the
// values are fixed. A --set that names no value of the template, a value
// given that holds a line end or a marker, and a %%VERSION that is not four
// numbers are faults, told as name_value tells them; the mode is told the
// values (a dry run shows them).
void fix_values();

// The markers that a line of the template holds: %%APP alone in a
// template that does not ask for the derived names, else those and the
// values named.
std::size_t markers_in_use();

// The text of the value `index` (markers_in_use() - MARKER_COUNT of them).
const char* value_text(std::size_t index);

// The text `version` as %%FILEVERSION gives it: four numbers of 0 to
// 65535 with dots between them, written into `numbers` with a comma and a
// blank between them. Gives false when it is not that.
bool version_numbers(const char* version, char* numbers, std::size_t size);

}  // namespace tarvold
