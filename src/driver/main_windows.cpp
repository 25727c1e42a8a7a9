#include "driver/run.hpp"
#include "platform/environment.hpp"

// The Windows program starts here (linked with -municode): its arguments
// arrive as the system holds them, UTF-16, and go on as UTF-8.
int wmain(int argc, wchar_t** argv);

int
wmain(int argc, wchar_t** argv)
{
    return tarvold::main_entry(argc, tarvold::platform::utf8_arguments(argc, argv));
}
