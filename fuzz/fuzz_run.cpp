// Coverage-guided fuzzing of one whole run of the program. An input is a
// base path, up to its first line feed, followed by the bytes of the
// template data file. Each input runs in the same scratch folder, emptied
// before it, with standard output sent to /dev/null.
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

constexpr std::size_t BASE_PATH_LIMIT = 300;

// A base path that could lead out of the scratch folder is not run: one
// that starts at a root, or that climbs with "..".
bool
stays_in_scratch(const std::string& base_path)
{
    std::size_t start = base_path.size() >= 2 && base_path[1] == ':' ? 2 : 0;
    if (start < base_path.size() && (base_path[start] == '/' || base_path[start] == '\\')) {
        return false;
    }
    return base_path.find("..") == std::string::npos;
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
        std::memchr(bytes, '\n', size < BASE_PATH_LIMIT ? size : BASE_PATH_LIMIT);
    if (line_end == nullptr) {
        return 0;
    }
    const auto base_length = static_cast<std::size_t>(static_cast<const char*>(line_end) - bytes);
    // The command line cannot carry a NUL: the argument ends there.
    std::string base_path(bytes, base_length);
    base_path.resize(std::strlen(base_path.c_str()));
    if (!stays_in_scratch(base_path)) {
        return 0;
    }
    empty_scratch();
    if (std::FILE* file = std::fopen("TARVOLD.DAT", "wb")) {
        std::fwrite(bytes + base_length + 1, 1, size - base_length - 1, file);
        std::fclose(file);
    }
    char program[] = "tarvold";
    char* argv[] = {program, base_path.data(), nullptr};
    tarvold::main_entry(2, argv);
    return 0;
}
