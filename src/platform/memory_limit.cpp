#include "platform/memory_limit.hpp"

#include <cstdlib>
#include <new>
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/console.hpp"
#include "platform/text_writer.hpp"

namespace tarvold::platform {
namespace {

const char* stop_message = "";
int stop_status = 1;

// Prints and writes out through the console's own block: nothing here
// allocates.
void
memory_ran_out()
{
    write_text(console(), stop_message, std::char_traits<char>::length(stop_message));
    console_flush();
    std::_Exit(stop_status);
}

}  // namespace

void
stop_when_memory_runs_out(const char* message, int status)
{
    stop_message = message;
    stop_status = status;
    std::set_new_handler(memory_ran_out);
}

void
give_back_large_blocks()
{
#if defined(__GLIBC__)
    // A fixed bound: the C library's own rises to the largest block freed.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}

}  // namespace tarvold::platform
