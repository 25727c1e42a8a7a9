#include "platform/text_writer.hpp"

#include <cstring>

#include "platform/host.hpp"
#include "platform/native_name.hpp"

namespace tarvold::platform {

bool
open_text_output(TextWriter& writer, const char* name)
{
    writer.stream = nullptr;
    writer.write_failed = false;
    char native[NAME_LIMIT + 1];
    if (!to_native_name(name, native)) {
        return false;
    }
    writer.stream = host_open_for_writing(native);
    return writer.stream != nullptr;
}

TextWriter&
console()
{
    static TextWriter standard_output = [] {
        host_prepare_console();
        return TextWriter{stdout, false};
    }();
    return standard_output;
}

void
write_text(TextWriter& writer, const char* text, std::size_t length)
{
    static const char CR_LF[2] = {'\r', '\n'};
    const char* end = text + length;
    while (text < end) {
        const void* found = std::memchr(text, '\n', static_cast<std::size_t>(end - text));
        const char* line_end = found != nullptr ? static_cast<const char*>(found) : end;
        const std::size_t run = static_cast<std::size_t>(line_end - text);
        if (std::fwrite(text, 1, run, writer.stream) != run) {
            writer.write_failed = true;
        }
        if (line_end == end) {
            break;
        }
        if (std::fwrite(CR_LF, 1, 2, writer.stream) != 2) {
            writer.write_failed = true;
        }
        text = line_end + 1;
    }
}

bool
flush_text_output(TextWriter& writer)
{
    if (std::fflush(writer.stream) != 0) {
        writer.write_failed = true;
    }
    return !writer.write_failed;
}

bool
close_text_output(TextWriter& writer)
{
    if (writer.stream == nullptr) {
        return true;
    }
    // Flushed on its own first: some C runtimes lose a failed flush inside
    // fclose and report the close as a success.
    flush_text_output(writer);
    if (std::fclose(writer.stream) != 0) {
        writer.write_failed = true;
    }
    writer.stream = nullptr;
    return !writer.write_failed;
}

bool
is_open(const TextWriter& writer)
{
    return writer.stream != nullptr;
}

}  // namespace tarvold::platform
