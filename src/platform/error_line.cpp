/*
 * Hands standard-error output and folder checks to the host layer.
 */
#include "platform/error_line.hpp"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/native_name.hpp"

namespace tarvold::platform {

bool
error_is_terminal()
{
    return host_error_is_terminal();
}

void
print_error_line(const char* format, ...)
{
    // vsnprintf cuts a longer message to 1023 bytes and still ends it with a null, so strlen stays
    // inside the array.
    char line[1024];
    std::va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    host_write_error(line, std::strlen(line));
}

FolderFault
folder_fault(const char* name)
{
    return with_native_name(name, FolderFault::NONE, host_folder_fault);
}

}  // namespace tarvold::platform
