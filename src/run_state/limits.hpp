#pragma once

#include <cstddef>

#include "platform/host_kind.hpp"

// The bounds of the run's texts, for every folder: this header includes
// nothing else, so that code that needs a bound and no more stays small.
namespace tarvold {

// Longest argument taken whole: a platform path can be far longer than a DOS
// command line allows, and no name is ever cut. On DOS itself the command
// line holds at most 127 characters, and the texts keep their DOS bound.
constexpr std::size_t ARGUMENT_LIMIT = platform::ON_DOS ? 129 : 4095;

// A line as read holds at most this many characters, its line end included.
constexpr std::size_t LINE_LIMIT = 255;

// The rows of the segment table: six directives that begin a segment and
// $END.
constexpr std::size_t SEGMENT_ROWS = 7;
// An output name is the base path followed by an extension: a dot and
// three characters, blank-padded.
constexpr std::size_t EXTENSION_WIDTH = 4;
constexpr std::size_t OUTPUT_NAME_LIMIT = ARGUMENT_LIMIT + EXTENSION_WIDTH;

// The values that a template names ($VALUE lines), each a marker of its own
// of at most VALUE_NAME_LIMIT characters, %% included; the --set options of
// one command line.
// The DOS build, which has no --set, takes the values of the shipped
// skeletons and a few more.
constexpr std::size_t VALUE_LIMIT = platform::ON_DOS ? 6 : 32;
constexpr std::size_t SET_LIMIT = platform::ON_DOS ? 1 : 64;
constexpr std::size_t VALUE_NAME_LIMIT = 32;
// Each value named has a form for each kind of string (markers.hpp): its
// name behind a prefix of at most FORM_PREFIX_LIMIT characters.
constexpr std::size_t VALUE_FORMS_EACH = 4;
constexpr std::size_t FORM_PREFIX_LIMIT = 5;
constexpr std::size_t VALUE_FORM_LIMIT = VALUE_LIMIT * VALUE_FORMS_EACH;
constexpr std::size_t FORM_NAME_LIMIT = VALUE_NAME_LIMIT + FORM_PREFIX_LIMIT;

}  // namespace tarvold
