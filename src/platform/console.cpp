#include "platform/console.hpp"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "platform/text_writer.hpp"

namespace tarvold::platform {
namespace {

// Room for every message of the program: the longest holds one name of at
// most a few thousand characters. A longer text is formatted on the heap.
constexpr std::size_t MESSAGE_SIZE = 16 * 1024;

}  // namespace

void
console_print(const char* format, ...)
{
    char message[MESSAGE_SIZE];
    std::va_list arguments;
    va_start(arguments, format);
    std::va_list again;
    va_copy(again, arguments);
    const int length = std::vsnprintf(message, sizeof message, format, arguments);
    va_end(arguments);
    if (length < 0) {
        va_end(again);
        return;
    }
    const auto size = static_cast<std::size_t>(length);
    if (size < sizeof message) {
        write_text(console(), message, size);
    } else {
        std::vector<char> long_message(size + 1);
        std::vsnprintf(long_message.data(), long_message.size(), format, again);
        write_text(console(), long_message.data(), size);
    }
    va_end(again);
    // Messages reach standard output as they are printed, in their order.
    hand_over_text(console());
}

bool
console_flush()
{
    return flush_text_output(console());
}

}  // namespace tarvold::platform
