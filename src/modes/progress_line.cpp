/*
 * Rewrites one terminal line in place: begin_progress resets the shared state and registers
 * report, which the comparison calls with its counts, and end_progress unregisters it and blanks
 * the line.
 */
#include "modes/progress_line.hpp"

#include <chrono>
#include <cstdint>
#include <cstring>

#include "diff/progress.hpp"
#include "messages/messages.hpp"
#include "platform/error_line.hpp"

namespace tarvold {
namespace {

using Clock = std::chrono::steady_clock;

// Nothing shows before a comparison has taken this long, nor more often.
constexpr auto QUIET_FOR = std::chrono::seconds(1);
constexpr auto SHOWN_EVERY = std::chrono::milliseconds(200);

struct ProgressLine {
    // Kept as a pointer, so the text must live until the last report; the name is copied, cut to
    // 255 characters.
    const char* doing = "";
    char name[256] = "";
    Clock::time_point started;
    Clock::time_point shown_at;
    std::size_t shown_length = 0;  // characters of the line shown, 0 for none
};
ProgressLine progress;

void
report(std::uint64_t done, std::uint64_t total)
{
    const Clock::time_point now = Clock::now();
    // With no line shown yet only the first second counts: a call at 0.9 s prints nothing, one at
    // 1.0 s prints, and one at 1.1 s is skipped.
    if (now - progress.started < QUIET_FOR ||
        (progress.shown_length != 0 && now - progress.shown_at < SHOWN_EVERY)) {
        return;
    }
    // A total of 0 counts as finished, which also avoids dividing by zero.
    const unsigned long long percent = total == 0 ? 100 : done * 100 / total;
    char line[400];
    const int length = std::snprintf(
        line, sizeof line, text::PROGRESS_LINE, progress.doing, progress.name, percent);
    platform::print_error_line("\r%s", line);
    // snprintf gives the untruncated length, which can pass the buffer's size, so end_progress
    // caps it at 399.
    progress.shown_length = length > 0 ? static_cast<std::size_t>(length) : 0;
    progress.shown_at = now;
}

}  // namespace

void
begin_progress(const char* doing, const char* name)
{
    progress.doing = doing;
    std::snprintf(progress.name, sizeof progress.name, "%s", name);
    progress.started = Clock::now();
    progress.shown_length = 0;
    set_progress_report(platform::error_is_terminal() ? report : nullptr);
}

void
end_progress()
{
    set_progress_report(nullptr);
    if (progress.shown_length != 0) {
        char blanks[400];
        const std::size_t length =
            progress.shown_length < sizeof blanks - 1 ? progress.shown_length : sizeof blanks - 1;
        std::memset(blanks, ' ', length);
        blanks[length] = '\0';
        platform::print_error_line("\r%s\r", blanks);
        progress.shown_length = 0;
    }
}

}  // namespace tarvold
