#pragma once

#include <cstddef>
#include <cstdint>

#include "template/markers.hpp"

// The derived names, for templates that ask for them with a line that
// begins with MARKERS_LINE before their first segment. In such a template
// these markers are replaced besides %%APP (the base path as typed):
//   %%BASE   the base name: the base path without drive and directories
//   %%IDENT  the base name as a C identifier: each byte that is no ASCII
//            letter, digit or underscore becomes _, a leading digit gets a _
//   %%MACRO  that identifier in capitals
//   %%YEAR   the year of the run's date (of SOURCE_DATE_EPOCH when set)
//   %%MAKE_BASE  the base name as the make file's rules name it: a blank
//            written "\ ", a # "\#" (make_name.hpp)
// Each is at least five characters and none holds %%APP, so that a line of
// LINE_LIMIT characters holds at most LINE_LIMIT / 5 markers of any kind.
// A template without the line is read exactly as before.
namespace tarvold {

// The line that asks, at its start: "$MARKERS %%BASE %%IDENT %%MACRO %%YEAR"
// (what follows is a comment). It begins with a dollar sign, as directives
// do, so that the lines that are only copied never hide it, and holds no
// directive text.
constexpr const char* MARKERS_LINE = "$MARKERS";

// The derived markers are markers[1] on.
constexpr std::size_t DERIVED_MARKER_COUNT = MARKER_COUNT - 1;

// Whether `line` (a line of the template as read) asks for the derived names.
bool asks_for_derived_names(const char* line);

// SOURCE_DATE_EPOCH, when it is set and not empty: gives false unless it is
// decimal digits alone, a count of seconds since 1970 up to the end of the
// year 9999, which `seconds` then holds.
bool read_source_date(std::uint64_t& seconds);

// Whether SOURCE_DATE_EPOCH is unset, empty, or a count read_source_date
// takes; prints the error line when it is not, as reproducible builds ask:
// a date that is not the one meant is never used in silence.
bool check_source_date();

// The year that the runs from a program's record take in place of the
// clock's (0 for none); with `wins`, in place of SOURCE_DATE_EPOCH's too.
void use_recorded_year(long year, bool wins);

// Fills the derived names from base_path, and the year from
// SOURCE_DATE_EPOCH or the clock. Gives the length of the longest text that
// any marker stands for, for the size of output_line.
std::size_t build_derived_names();

// Whether the base name can stand in the make file and the resource script
// of a template that asks for the derived names; prints why not. A run
// without a base path (the check) passes.
bool base_name_fits_make();

// The text that markers[1 + index] stands for, as build_derived_names
// filled it last.
const char* derived_text(std::size_t index);

// Builds `output` from `source` with every marker, %%APP and the derived
// ones, replaced by the marker rule. Gives the length of the text built.
std::size_t substitute_markers(char* output, const char* source);

// The same for the `length` bytes at `source`; no terminator is written.
std::size_t substitute_markers(char* output, const char* source, std::size_t length);

// A line that holds what would make it a directive, or a marker's text,
// as text: in a template that asks for the derived names, a line that
// begins with TEXT_LINE and a blank is text in all its pieces, whatever
// they hold, written from behind the blank with its markers replaced, and
// each %%%% in it written %%, so that %%%%APP gives %%APP:
//   $TEXT print "$end of %%BASE, 100%%%% done\n";
constexpr const char* TEXT_LINE = "$TEXT";
constexpr std::size_t TEXT_LINE_LENGTH = 5;

// Whether `line`, the start of a line as read, is a text line.
bool begins_text_line(const char* line);

// Builds `output` from the text `source` of a text line: %%%% written %%,
// the markers between replaced. Gives the length of the text built.
std::size_t substitute_text_line(char* output, const char* source);

}  // namespace tarvold
