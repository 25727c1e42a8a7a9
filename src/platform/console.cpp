#include "platform/console.hpp"

#include <cstdarg>
#include <cstdio>

#include "platform/host.hpp"
#include "platform/host_kind.hpp"
#include "platform/text_writer.hpp"

namespace tarvold::platform {

void
console_print(const char* format, ...)
{
    char message[MESSAGE_LIMIT + 1];
    std::va_list arguments;
    va_start(arguments, format);
    const int length = std::vsnprintf(message, sizeof message, format, arguments);
    va_end(arguments);
    if (length < 0) {
        return;
    }
    const auto size = static_cast<std::size_t>(length);
    write_text(console(), message, size < MESSAGE_LIMIT ? size : MESSAGE_LIMIT);
    // On a terminal each message shows as it is printed. Into a file or a
    // pipe they go out a block at a time, and at console_flush: a reader
    // that stops early (grep -q) then meets no run half done.
    if (console().terminal) {
        hand_over_text(console());
    }
}

void
fill_closed_standard_streams()
{
    host_fill_closed_standard_streams();
}

bool
command_line_whole()
{
    if constexpr (ON_DOS) {
        return host_command_line_whole();
    } else {
        return true;
    }
}

bool
console_flush()
{
    return flush_text_output(console());
}

}  // namespace tarvold::platform
