#pragma once

#include <cstdint>

// How far a long comparison is, for whoever asks: the line diff tells it
// now and then, cheaply, and the report (when one is set) decides whether
// and how to show it.
namespace tarvold {

// Called with the lines of the first text compared so far, of `total`.
using ProgressReport = void (*)(std::uint64_t done, std::uint64_t total);

// Sets the report, or none with nullptr.
void set_progress_report(ProgressReport report);

// Tells the report how far the comparison is, one call in PROGRESS_EVERY:
// a call costs a count.
constexpr std::uint32_t PROGRESS_EVERY = 4096;
void tell_progress(std::uint64_t done, std::uint64_t total);

}  // namespace tarvold
