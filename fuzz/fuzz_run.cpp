// Coverage-guided fuzzing of one whole run of the program. An input is its
// command line, up to the first line feed, with a tab between arguments
// (options such as --dry-run or --check among them), followed by the bytes
// of the template data file. Each input runs in the same scratch folder,
// emptied before it, with standard output sent to /dev/null.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "driver/run.hpp"

namespace {

constexpr std::size_t COMMAND_LINE_LIMIT = 600;
constexpr std::size_t ARGUMENTS_LIMIT = 6;

// An argument that could lead out of the scratch folder is not run: one
// that starts at a root, or that climbs with "..".
bool
stays_in_scratch(const std::string& argument)
{
    std::size_t start = argument.size() >= 2 && argument[1] == ':' ? 2 : 0;
    if (start < argument.size() && (argument[start] == '/' || argument[start] == '\\')) {
        return false;
    }
    return argument.find("..") == std::string::npos;
}

void
empty_scratch()
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(".", error)) {
        std::filesystem::remove_all(entry.path(), error);
    }
}

}  // namespace

extern "C" int
LLVMFuzzerInitialize(int*, char***)
{
    // Under TMPDIR when it is set, as the fuzzing script makes its folder.
    const char* temporary = std::getenv("TMPDIR");
    static std::string scratch;
    scratch = std::string(temporary != nullptr && *temporary != '\0' ? temporary : "/tmp") +
              "/tarvold-fuzz-XXXXXX";
    if (mkdtemp(scratch.data()) == nullptr || chdir(scratch.c_str()) != 0 ||
        std::freopen("/dev/null", "w", stdout) == nullptr) {
        std::abort();
    }
    return 0;
}

extern "C" int
LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const char* bytes = reinterpret_cast<const char*>(data);
    const void* line_end =
        std::memchr(bytes, '\n', size < COMMAND_LINE_LIMIT ? size : COMMAND_LINE_LIMIT);
    if (line_end == nullptr) {
        return 0;
    }
    const auto line_length = static_cast<std::size_t>(static_cast<const char*>(line_end) - bytes);
    std::string arguments[ARGUMENTS_LIMIT];
    std::size_t count = 0;
    for (std::size_t at = 0; at <= line_length && count < ARGUMENTS_LIMIT; ++count) {
        const void* tab = std::memchr(bytes + at, '\t', line_length - at);
        const std::size_t end =
            tab == nullptr ? line_length
                           : static_cast<std::size_t>(static_cast<const char*>(tab) - bytes);
        // The command line cannot carry a NUL: the argument ends there.
        arguments[count].assign(bytes + at, end - at);
        arguments[count].resize(std::strlen(arguments[count].c_str()));
        if (!stays_in_scratch(arguments[count])) {
            return 0;
        }
        at = end + 1;
    }
    empty_scratch();
    if (std::FILE* file = std::fopen("TARVOLD.DAT", "wb")) {
        std::fwrite(bytes + line_length + 1, 1, size - line_length - 1, file);
        std::fclose(file);
    }
    char program[] = "tarvold";
    char* argv[ARGUMENTS_LIMIT + 2] = {program};
    for (std::size_t i = 0; i < count; ++i) {
        argv[i + 1] = arguments[i].data();
    }
    tarvold::main_entry(static_cast<int>(count + 1), argv);
    return 0;
}
