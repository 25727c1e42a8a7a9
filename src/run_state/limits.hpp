#pragma once

#include <cstddef>

// The bounds of the run's texts, for every folder: this header includes
// nothing else, so that code that needs a bound and no more stays small.
namespace tarvold {

// Longest argument taken whole: a platform path can be far longer than a DOS
// command line allows, and no name is ever cut. On DOS itself the command
// line holds at most 127 characters, and the texts keep their DOS bound.
#if defined(TARVOLD_DOS)
constexpr std::size_t ARGUMENT_LIMIT = 129;
#else
constexpr std::size_t ARGUMENT_LIMIT = 4095;
#endif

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
#if defined(TARVOLD_DOS)
constexpr std::size_t VALUE_LIMIT = 6;
constexpr std::size_t SET_LIMIT = 1;
#else
constexpr std::size_t VALUE_LIMIT = 32;
constexpr std::size_t SET_LIMIT = 64;
#endif
constexpr std::size_t VALUE_NAME_LIMIT = 32;

}  // namespace tarvold
