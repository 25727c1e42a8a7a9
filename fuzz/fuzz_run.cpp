// Coverage-guided fuzzing of one whole run of the program. An input is its
// command line, up to the first line feed, with a tab between arguments
// (options such as --dry-run or --check among them), followed by the bytes
// of the template data file. Each input runs in the same scratch folder,
// emptied before it, with standard output sent to /dev/null.
//
// An input whose command line is a run of a template (a base path, no
// option but --dry-run and --no-clobber) runs twice more, in two fresh
// folders of its own: as a dry run and as a run. The dry run must leave its
// folder as it was, end with the run's status, and name as created exactly
// the files and the subdirectory the run makes; else the target aborts.
//
// An input whose first line is "--make-skeleton" is a program instead: the
// bytes after it, cut at each byte 1E, are its files p.C, p.H, p.RC, p.DEF,
// the make file p and p.TXT. When --make-skeleton makes a template of them,
// a run of that template must give every file back, each line end as
// CR LF; else the target aborts.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "driver/run.hpp"
#include "dry_run_compare.hpp"

namespace {

using dry_run_compare::effect_name;
using dry_run_compare::template_run;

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

// The user's data folder of the runs, beside the scratch folder: the
// copies of the templates that made programs go there, and go with each
// input, as the scratch folder's files do.
std::string data_folder;

void
empty_scratch()
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(".", error)) {
        std::filesystem::remove_all(entry.path(), error);
    }
    for (const auto& entry : std::filesystem::directory_iterator(data_folder, error)) {
        std::filesystem::remove_all(entry.path(), error);
    }
}

// Runs the program on `arguments` in the folder `folder`, holding only the
// template, with standard output caught in `console`. Gives the status.
int
run_in(const std::string& folder,
       const std::vector<std::string>& arguments,
       const std::string& template_bytes,
       const char* console)
{
    std::error_code error;
    std::filesystem::create_directory(folder, error);
    std::ofstream(folder + "/TARVOLD.DAT", std::ios::binary) << template_bytes;
    std::vector<std::string> words = arguments;
    std::vector<char*> argv{const_cast<char*>("tarvold")};
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    if (chdir(folder.c_str()) != 0 || std::freopen(console, "wb", stdout) == nullptr) {
        std::abort();
    }
    const int status = tarvold::main_entry(static_cast<int>(argv.size() - 1), argv.data());
    if (chdir("..") != 0 || std::freopen("/dev/null", "wb", stdout) == nullptr) {
        std::abort();
    }
    return status;
}

// Every entry under `folder` but its template, by message name. The
// folder .tarvold comes with the program's record that a dry run names.
std::set<std::string>
made_in(const std::string& folder)
{
    std::set<std::string> made;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         it != std::filesystem::recursive_directory_iterator();
         it.increment(error)) {
        const std::string name = it->path().lexically_relative(folder).generic_string();
        const bool record_folder = it->path().filename() == ".tarvold" && it->is_directory(error);
        if (name != "TARVOLD.DAT" && !record_folder) {
            made.insert(effect_name(name));
        }
    }
    return made;
}

// What a dry run's console says it would create.
std::set<std::string>
said_in(const char* console)
{
    std::ifstream in(console, std::ios::binary);
    std::set<std::string> said;
    const std::string file = "Dry run: ";
    const std::string created = " would be created with ";
    const std::string directory = "Dry run: subdirectory ";
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(directory, 0) == 0) {
            said.insert(effect_name(
                line.substr(directory.size(), line.rfind(" would be created") - directory.size())));
        } else if (line.rfind(file, 0) == 0 && line.rfind(created) != std::string::npos) {
            said.insert(effect_name(line.substr(file.size(), line.rfind(created) - file.size())));
        }
    }
    return said;
}

// Holds the dry run of `run` to what the run then does.
void
compare_dry_run(const std::vector<std::string>& run, const std::string& template_bytes)
{
    std::vector<std::string> dry = run;
    dry.insert(dry.begin(), "--dry-run");
    const int dry_status = run_in("dry", dry, template_bytes, "../dry-console");
    const int real_status = run_in("real", run, template_bytes, "../real-console");
    const std::set<std::string> left = made_in("dry");
    const std::set<std::string> said = said_in("dry-console");
    const std::set<std::string> made = made_in("real");
    if (!left.empty() || dry_status != real_status || said != made) {
        std::fprintf(stderr,
                     "the dry run disagrees with the run: status %d against %d, %zu entries "
                     "left, %zu said created against %zu made\n",
                     dry_status,
                     real_status,
                     left.size(),
                     said.size(),
                     made.size());
        std::abort();
    }
}

// The bytes of a file as a run writes its lines: each line end CR LF, a
// last line without one kept so.
std::string
as_written(const std::string& bytes)
{
    std::string written;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            continue;
        }
        if (bytes[i] == '\n') {
            written += '\r';
        }
        written += bytes[i];
    }
    return written;
}

std::string
file_bytes(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Makes a template of the program in `bytes` and runs it: every file must
// come back.
void
round_trip_program(const char* bytes, std::size_t size)
{
    const char* const extensions[] = {".C", ".H", ".RC", ".DEF", "", ".TXT"};
    std::vector<std::string> files;
    std::error_code error;
    std::filesystem::create_directory("program", error);
    std::size_t at = 0;
    for (const char* extension : extensions) {
        if (at > size) {
            break;
        }
        const void* cut = std::memchr(bytes + at, 0x1E, size - at);
        const std::size_t end =
            cut == nullptr ? size : static_cast<std::size_t>(static_cast<const char*>(cut) - bytes);
        std::ofstream(std::string("program/p") + extension, std::ios::binary)
            .write(bytes + at, static_cast<std::streamsize>(end - at));
        files.push_back(std::string("p") + extension);
        at = end + 1;
    }
    const int made =
        run_in("program", {"--make-skeleton", "p", "../made.DAT"}, "", "../make-console");
    if (made != 0) {
        return;
    }
    run_in("again", {"p", "../made.DAT"}, "", "../again-console");
    for (const std::string& file : files) {
        if (as_written(file_bytes("program/" + file)) != file_bytes("again/" + file)) {
            std::fprintf(stderr, "%s did not come back from its skeleton\n", file.c_str());
            std::abort();
        }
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
    if (mkdtemp(scratch.data()) == nullptr) {
        std::abort();
    }
    data_folder = scratch + "-data";
    if (mkdir(data_folder.c_str(), 0700) != 0 ||
        setenv("XDG_DATA_HOME", data_folder.c_str(), 1) != 0 || chdir(scratch.c_str()) != 0 ||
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
    if (std::string(bytes, line_length) == "--make-skeleton") {
        empty_scratch();
        round_trip_program(bytes + line_length + 1, size - line_length - 1);
        return 0;
    }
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
    std::vector<std::string> run;
    if (template_run(std::vector<std::string>(arguments, arguments + count), run)) {
        empty_scratch();
        compare_dry_run(run, std::string(bytes + line_length + 1, size - line_length - 1));
    }
    return 0;
}
