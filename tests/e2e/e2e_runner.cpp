// Runs one end-to-end case of the program in a fresh working folder:
//
//   e2e_runner [--host windows] BANNER CASE_DIR COMMAND...
//
// BANNER holds the console bytes that every run prints first; COMMAND is the
// program, with any command put before it (such as wine). A case folder holds:
//   case    what the case shows, in free text, and a line "status: N"
//   args    the arguments, each ended by a line feed (absent: none)
//   in/     files copied into the working folder before the run
//   setup   optional shell script run in the working folder before the run,
//           for what a checkout cannot hold (links, FIFOs, large inputs made
//           with "$E2E_BYTES", see e2e_bytes.cpp)
//   stdout  the console bytes expected after the banner
//   out/    files expected after the run, over what was there before it; a
//           folder holding only .gitkeep stands for an empty folder
// The case passes when the console bytes, the exit status, an empty standard
// error and the whole working folder are as expected. Every entry that out/
// does not name must be left as it was, bytes and modification time.
//
// With --host windows the program is the Windows build. Where its result
// differs, the case says why and gives it: a line "windows status: N", and
// stdout.windows and out.windows/ in place of stdout and out/. A line
// "skip on windows: REASON" skips the case there (exit status 77). A host
// run that leaves no console bytes at all, not even the banner, is taken for
// a start that the emulator missed and is run again, up to three times.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr unsigned RUN_TIME_LIMIT_SECONDS = 60;
constexpr int HOST_START_ATTEMPTS = 3;

struct Entry {
    char type = '?';    // f file, d folder, l link, p FIFO, o other
    std::string bytes;  // a file's contents, a link's target
    fs::file_time_type modified{};
    bool check_time = false;
};

using Tree = std::map<std::string, Entry>;

bool failed = false;

void
fail(const std::string& what)
{
    failed = true;
    std::cout << "FAIL: " << what << '\n';
}

std::string
read_file(const fs::path& path)
{
    std::string bytes;
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (in == nullptr) {
        return bytes;
    }
    char block[4096];
    for (std::size_t got; (got = std::fread(block, 1, sizeof block, in)) != 0;) {
        bytes.append(block, got);
    }
    std::fclose(in);
    return bytes;
}

// Shows bytes so that CR, LF, tabs and other control bytes can be told apart.
std::string
visible(const std::string& bytes, std::size_t limit = 2000)
{
    std::ostringstream out;
    out << '"';
    std::size_t shown = 0;
    for (const char c : bytes) {
        if (shown++ == limit) {
            out << "\"... (" << bytes.size() << " bytes in all)";
            return out.str();
        }
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\r') {
            out << "\\r";
        } else if (c == '\n') {
            out << "\\n\"\n \"";
        } else if (c == '\t') {
            out << "\\t";
        } else if (c == '"' || c == '\\') {
            out << '\\' << c;
        } else if (byte < 32 || byte >= 127) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", byte);
            out << hex;
        } else {
            out << c;
        }
    }
    out << '"';
    return out.str();
}

void
compare_bytes(const std::string& what, const std::string& expected, const std::string& actual)
{
    if (expected == actual) {
        return;
    }
    std::size_t at = 0;
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) {
        ++at;
    }
    fail(what + " differs at byte " + std::to_string(at) + "\n expected " + visible(expected) +
         "\n actual   " + visible(actual));
}

Entry
describe(const fs::directory_entry& item)
{
    Entry entry;
    const fs::file_status status = item.symlink_status();
    switch (status.type()) {
    case fs::file_type::regular:
        entry.type = 'f';
        entry.bytes = read_file(item.path());
        entry.modified = fs::last_write_time(item.path());
        entry.check_time = true;
        break;
    case fs::file_type::directory:
        entry.type = 'd';
        break;
    case fs::file_type::symlink:
        entry.type = 'l';
        entry.bytes = fs::read_symlink(item.path()).string();
        break;
    case fs::file_type::fifo:
        entry.type = 'p';
        break;
    default:
        entry.type = 'o';
        break;
    }
    return entry;
}

Tree
snapshot(const fs::path& root)
{
    Tree tree;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
         ++it) {
        tree[fs::relative(it->path(), root).generic_string()] = describe(*it);
    }
    return tree;
}

// What the working folder must hold after the run: what it held before,
// with the files of out/ over it.
Tree
expected_tree(Tree before, const fs::path& out_dir)
{
    if (!fs::is_directory(out_dir)) {
        return before;
    }
    for (const auto& item : fs::recursive_directory_iterator(out_dir)) {
        const std::string name = fs::relative(item.path(), out_dir).generic_string();
        if (item.path().filename() == ".gitkeep") {
            continue;
        }
        Entry entry;
        entry.type = item.is_directory() ? 'd' : 'f';
        if (entry.type == 'f') {
            entry.bytes = read_file(item.path());
        }
        before[name] = entry;
    }
    return before;
}

void
compare_trees(const Tree& expected, const Tree& actual)
{
    for (const auto& [name, want] : expected) {
        const auto found = actual.find(name);
        if (found == actual.end()) {
            fail("missing after the run: " + name);
            continue;
        }
        const Entry& got = found->second;
        if (want.type != got.type) {
            fail(name + " is of type " + got.type + ", expected " + want.type);
        } else if (want.type == 'f' || want.type == 'l') {
            compare_bytes(name, want.bytes, got.bytes);
            if (want.check_time && want.modified != got.modified) {
                fail(name + " was touched: its modification time changed");
            }
        }
    }
    for (const auto& [name, got] : actual) {
        if (expected.find(name) == expected.end()) {
            fail("left behind unexpectedly: " + name +
                 (got.type == 'f' ? " holding " + visible(got.bytes, 200) : std::string()));
        }
    }
}

std::vector<std::string>
read_arguments(const fs::path& args_file)
{
    std::vector<std::string> arguments;
    if (!fs::exists(args_file)) {
        return arguments;
    }
    const std::string text = read_file(args_file);
    std::size_t start = 0;
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', start)) {
        arguments.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    if (start != text.size()) {
        arguments.push_back(text.substr(start));
    }
    return arguments;
}

// Gives the text after `key` on the first line of the case file that
// begins with it, or nullptr.
const std::string*
case_line(const std::vector<std::string>& lines, const std::string& key)
{
    for (const std::string& line : lines) {
        if (line.rfind(key, 0) == 0) {
            return &line;
        }
    }
    return nullptr;
}

std::vector<std::string>
read_lines(const fs::path& file)
{
    std::vector<std::string> lines;
    std::istringstream in(read_file(file));
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The file or folder `name` of the case, or its host's own when it has one.
fs::path
for_host(const fs::path& case_dir, const std::string& name, const std::string& host)
{
    const fs::path own = case_dir / (name + "." + host);
    return !host.empty() && fs::exists(own) ? own : case_dir / name;
}

void
copy_tree(const fs::path& from, const fs::path& to)
{
    if (fs::is_directory(from)) {
        fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
        for (const auto& item : fs::recursive_directory_iterator(to)) {
            if (item.path().filename() == ".gitkeep") {
                fs::remove(item.path());
            }
        }
    }
}

bool
run_setup(const fs::path& script, const fs::path& work)
{
    if (!fs::exists(script)) {
        return true;
    }
    const pid_t child = fork();
    if (child == 0) {
        if (chdir(work.c_str()) != 0) {
            _exit(127);
        }
        execl("/bin/sh", "sh", "-e", script.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        fail("the setup script failed");
        return false;
    }
    return true;
}

// Runs the command in `work` with its console caught in files; gives the
// wait status.
int
run_program(const std::vector<std::string>& command, const fs::path& work, const fs::path& caught)
{
    std::vector<char*> argv;
    for (const std::string& word : command) {
        argv.push_back(const_cast<char*>(word.c_str()));
    }
    argv.push_back(nullptr);
    const std::string out_name = (caught / "stdout").string();
    const std::string err_name = (caught / "stderr").string();
    const pid_t child = fork();
    if (child == 0) {
        const int in = open("/dev/null", O_RDONLY);
        const int out = open(out_name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(err_name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || err < 0 || chdir(work.c_str()) != 0) {
            _exit(127);
        }
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        // A run that hangs is ended by the alarm, which survives the exec.
        alarm(RUN_TIME_LIMIT_SECONDS);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

}  // namespace

int
main(int argc, char** argv)
{
    std::string host;
    if (argc > 2 && std::string(argv[1]) == "--host") {
        host = argv[2];
        argc -= 2;
        argv += 2;
    }
    if (argc < 4) {
        std::cerr << "usage: e2e_runner [--host windows] BANNER CASE_DIR COMMAND...\n";
        return 2;
    }
    const fs::path banner = argv[1];
    const fs::path case_dir = argv[2];
    std::vector<std::string> command(argv + 3, argv + argc);
    for (const std::string& argument : read_arguments(case_dir / "args")) {
        command.push_back(argument);
    }
    const std::vector<std::string> case_text = read_lines(case_dir / "case");
    if (!host.empty()) {
        if (const std::string* skip = case_line(case_text, "skip on " + host + ": ")) {
            std::cout << "SKIP: " << skip->substr(9 + host.size()) << '\n';
            return 77;
        }
    }
    const std::string* status_line = nullptr;
    if (!host.empty()) {
        status_line = case_line(case_text, host + " status: ");
    }
    const std::size_t status_at = status_line != nullptr ? host.size() + 9 : 8;
    if (status_line == nullptr) {
        status_line = case_line(case_text, "status: ");
    }
    if (status_line == nullptr) {
        std::cerr << "the case file has no line \"status: N\"\n";
        return 2;
    }
    const int want_status = std::atoi(status_line->c_str() + status_at);

    std::string scratch_template = (fs::temp_directory_path() / "tarvold-e2e-XXXXXX").string();
    if (mkdtemp(scratch_template.data()) == nullptr) {
        std::cerr << "cannot make a scratch folder\n";
        return 2;
    }
    const fs::path scratch = scratch_template;
    const fs::path work = scratch / "work";
    const fs::path caught = scratch / "caught";
    fs::create_directories(caught);
    Tree before;
    int status = 0;
    for (int attempt = 1;; ++attempt) {
        fs::remove_all(work);
        fs::create_directories(work);
        copy_tree(case_dir / "in", work);
        if (!run_setup(fs::absolute(case_dir / "setup"), work)) {
            return 1;
        }
        before = snapshot(work);
        status = run_program(command, work, caught);
        // The program prints its banner before anything else, so a run that
        // left no console bytes at all never reached it. Under an emulator
        // that happens now and then when the emulator fails to start a
        // process; such a run is tried again from a fresh working folder.
        // A program that really prints nothing fails every attempt.
        const bool never_started = WIFEXITED(status) && read_file(caught / "stdout").empty();
        if (host.empty() || !never_started || attempt == HOST_START_ATTEMPTS) {
            break;
        }
        std::cout << "NOTE: the program left no console bytes (status " << WEXITSTATUS(status)
                  << "); the host may not have started it: running the case again\n";
    }
    if (WIFSIGNALED(status)) {
        fail("the program was ended by signal " + std::to_string(WTERMSIG(status)));
    } else if (WEXITSTATUS(status) != want_status) {
        fail("exit status " + std::to_string(WEXITSTATUS(status)) + ", expected " +
             std::to_string(want_status));
    }
    compare_bytes("the console",
                  read_file(banner) + read_file(for_host(case_dir, "stdout", host)),
                  read_file(caught / "stdout"));
    compare_bytes("standard error", "", read_file(caught / "stderr"));
    compare_trees(expected_tree(before, for_host(case_dir, "out", host)), snapshot(work));

    if (failed) {
        std::cout << "working folder kept: " << work.string() << '\n';
        return 1;
    }
    fs::remove_all(scratch);
    return 0;
}
