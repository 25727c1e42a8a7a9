/*
 * Counts the calls made while a report is set and passes one in PROGRESS_EVERY on to it, the
 * 4096th being the first.
 */
#include "diff/progress.hpp"

namespace tarvold {
namespace {

ProgressReport progress_report = nullptr;
std::uint32_t calls = 0;

}  // namespace

void
set_progress_report(ProgressReport report)
{
    progress_report = report;
    calls = 0;
}

void
tell_progress(std::uint64_t done, std::uint64_t total)
{
    if (progress_report != nullptr && ++calls % PROGRESS_EVERY == 0) {
        progress_report(done, total);
    }
}

}  // namespace tarvold
