/*
 * Writes one block, or several runs in order, by calling host_write_some until it has taken every
 * byte, and gives false at the first call that fails.
 */
#include <cstddef>

#include "platform/host.hpp"

namespace tarvold::platform {

bool
host_write(HostFile file, const void* bytes, std::size_t length)
{
    const char* at = static_cast<const char*>(bytes);
    while (length > 0) {
        const long put = host_write_some(file, at, length);
        // Zero counts as failure too: nothing would advance and the loop would not end.
        if (put <= 0) {
            return false;
        }
        at += put;
        length -= static_cast<std::size_t>(put);
    }
    return true;
}

bool
host_write_runs(HostFile file, const ByteRuns& runs)
{
    for (std::size_t i = 0; i < runs.count; ++i) {
        if (!host_write(file, runs.runs[i].bytes, runs.runs[i].length)) {
            return false;
        }
    }
    return true;
}

}  // namespace tarvold::platform
