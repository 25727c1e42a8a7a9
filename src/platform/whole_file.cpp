/*
 * Reads whole files into strings, and replaces them, through the platform's host calls; scratch
 * streams go through stdio. Both readers empty the caller's string, then append blocks of up to
 * 65536 bytes until a read gives none, so a false result can leave part of the data in it.
 */
#include "platform/whole_file.hpp"

#include "platform/host.hpp"
#include "platform/native_name.hpp"

namespace tarvold::platform {

bool
read_whole_file(const char* name, std::string& bytes)
{
    bytes.clear();
    char native[NAME_LIMIT + 1];
    if (!to_native_name(name, native)) {
        return false;
    }
    const HostFile file = host_open_for_reading(native);
    if (file == NO_FILE) {
        return false;
    }
    char block[1 << 16];
    long got = 0;
    while ((got = host_read(file, block, sizeof block)) > 0) {
        bytes.append(block, static_cast<std::size_t>(got));
    }
    const bool closed = host_close(file);
    // A negative count ends the loop too, so only 0 means that the end was reached.
    return got == 0 && closed;
}

bool
replace_whole_file(const char* name, const std::string& bytes)
{
    char native[NAME_LIMIT + 1];
    if (!to_native_name(name, native)) {
        return false;
    }
    // A name of its own beside the file: NAME.new, NAME.new1, ...
    const std::string target(native);
    std::string fresh;
    HostFile file = NO_FILE;
    for (int attempt = 0; attempt < 100 && file == NO_FILE; ++attempt) {
        fresh = target + ".new" + (attempt == 0 ? std::string() : std::to_string(attempt));
        bool exists = false;
        file = host_open_new_for_writing(fresh.c_str(), exists);
        // Only a taken name leads to another try, the last being NAME.new99; another failure ends
        // the search at once.
        if (file == NO_FILE && !exists) {
            return false;
        }
    }
    if (file == NO_FILE) {
        return false;
    }
    const bool written = host_write(file, bytes.data(), bytes.size());
    const bool closed = host_close(file);
    if (written && closed && host_replace(fresh.c_str(), target.c_str())) {
        return true;
    }
    host_remove(fresh.c_str());
    return false;
}

std::FILE*
open_scratch_stream()
{
    return host_scratch_stream();
}

bool
read_whole_stream(std::FILE* scratch, std::string& bytes)
{
    bytes.clear();
    // A stream just written must be repositioned before it is read.
    if (std::fseek(scratch, 0, SEEK_SET) != 0) {
        return false;
    }
    char block[1 << 16];
    std::size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, scratch)) > 0) {
        bytes.append(block, got);
    }
    // fread gives 0 at the end and on an error alike; the error flag tells them apart.
    return std::ferror(scratch) == 0;
}

}  // namespace tarvold::platform
