// Runs one end-to-end case of the program, each of its runs in a fresh
// working folder:
//
//   e2e_runner [--host windows] [--retry-log FILE] [--dry-differential]
//              BANNER CASE_DIR COMMAND...
//
// BANNER holds the console bytes that every run prints first; COMMAND is the
// program, with any command put before it (such as wine). A case folder holds:
//   case    what the case shows, in free text, then, after an empty line,
//           lines "KEY: VALUE"; an unknown key is refused:
//             status: N         the exit status expected
//             close: STREAMS    standard streams closed for the run (stdin,
//                               stdout); with stdout closed no console byte
//                               is expected at all
//             console: full     standard output on /dev/full, where every
//                               write fails; no console byte is expected
//             banner: none      the runs print no banner (the options that
//                               only report: --version, --list, --check)
//             slow: REASON      skipped (exit status 77) when a command is
//                               put before the program (valgrind, wine) or
//                               E2E_SKIP_SLOW is set (the sanitizer and
//                               clang builds: the suite of the README runs it)
//   args    the arguments, each ended by a line feed (absent: none); a line
//           "----" ends one run's arguments and begins the next run's, and
//           every run must give the same result
//   in/     files copied into the working folder before the run; the
//           run's XDG_CONFIG_HOME is that folder, so in/tarvold/values is
//           the user's values file; its XDG_DATA_HOME is an empty folder
//           of its own
//   setup   optional shell script run in the working folder before the run,
//           for what a checkout cannot hold (links, FIFOs, large inputs made
//           with "$E2E_BYTES", see e2e_bytes.cpp)
//   stdout  the console bytes expected after the banner, the working
//           folder's path written $WORK, the data folder's $DATA
//   out/    files expected after the run, over what was there before it; a
//           folder holding only .gitkeep stands for an empty folder
//   stdout.dos, out.dos/  what the DOS build prints and leaves in place of
//           stdout and out/, where they differ (its --help, names that DOS
//           shortens); tests/dos/run_cases.py reads them, as it runs the
//           cases on the DOS build in DOSBox
//   expect  optional shell script that makes stdout or out/, or both, in a
//           folder of its own, for expected results too large to keep (it
//           may use "$E2E_BYTES" too); what it makes stands in for the
//           case's own
// The case passes when the console bytes, the exit status, an empty standard
// error and the whole working folder are as expected. Every entry that out/
// does not name must be left as it was, bytes and modification time.
//
// With --host windows the program is the Windows build. Where its result
// differs, the case says why and gives it: a line "windows status: N", and
// stdout.windows and out.windows/ in place of stdout and out/. A line
// "skip on windows: REASON" skips the case there (exit status 77).
//
// With --dry-differential each run of the case is made twice, each in a
// fresh copy of its folder: with --dry-run put first, and as it is. The dry
// run must leave its folder untouched, give the real run's status, and name
// the files it would create, empty, keep and fail to create, and the
// subdirectory it would make, exactly as the real run created, emptied,
// kept and failed them; a line "dry skip on windows: REASON" skips only
// this comparison on that host, and "only on windows: REASON" skips the
// case everywhere else. "only on dos: REASON" skips it here altogether,
// "dos status: N" is the status that tests/dos/run_cases.py expects, and
// "dos cmdline: set" has it set CMDLINE to the whole command line for the
// run, as the DOS shells that take long lines do. Runs that are no run of a
// template (other options, no base path) and cases whose console cannot be read are skipped.
//
// A program that cannot be started at all is reported as "cannot run", not
// as a wrong status; a relative program path is taken from the folder the
// runner started in.
//
// A host run is tried again only when it left no console byte and did not
// touch the working folder: the program flushes its banner before anything
// else, so such a run never started (an emulator fails to start a process
// now and then). A console that holds only Wine's own words that it could
// not start the program ("Application could not be started, ...
// ShellExecuteEx failed: ...") is none of the program's either. Every such
// retry is logged, one line each, in the file of --retry-log. A program
// that crashes after its start is never run again.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "dry_run_compare.hpp"

namespace fs = std::filesystem;
using dry_run_compare::effect_name;
using dry_run_compare::template_run;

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
        // Lexically: fs::relative would follow a link to where it leads.
        tree[it->path().lexically_relative(root).generic_string()] = describe(*it);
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

// Whether two snapshots hold the same entries, bytes and times.
bool
same_tree(const Tree& a, const Tree& b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (const auto& [name, entry] : a) {
        const auto found = b.find(name);
        if (found == b.end() || found->second.type != entry.type ||
            found->second.bytes != entry.bytes || found->second.modified != entry.modified) {
            return false;
        }
    }
    return true;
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

// The runs of a case: the arguments of each, one a line, a line "----"
// between two runs. No args file: one run without arguments.
std::vector<std::vector<std::string>>
read_runs(const fs::path& args_file)
{
    std::vector<std::vector<std::string>> runs(1);
    if (!fs::exists(args_file)) {
        return runs;
    }
    const std::string text = read_file(args_file);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t at = text.find('\n', start);
        if (at == std::string::npos) {
            at = text.size();
        }
        const std::string line = text.substr(start, at - start);
        if (line == "----") {
            runs.emplace_back();
        } else {
            runs.back().push_back(line);
        }
        start = at + 1;
    }
    return runs;
}

struct Case {
    fs::path dir;
    std::string host;                            // "" or "windows"
    std::vector<std::string> text;               // the lines of its case file
    std::vector<std::vector<std::string>> runs;  // the arguments of each run
};

// The keys a case file may give.
const char* const KNOWN_KEYS[] = {"status",
                                  "close",
                                  "console",
                                  "banner",
                                  "slow",
                                  "windows status",
                                  "skip on windows",
                                  "dry skip on windows",
                                  "only on windows",
                                  "dos status",
                                  "dos cmdline",
                                  "only on dos"};

// Checks the key lines of the case file: those after its last empty line.
// Gives false after reporting an unknown key or a line of no key.
bool
check_keys(const std::vector<std::string>& text)
{
    std::size_t first = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i].empty()) {
            first = i + 1;
        }
    }
    bool known_all = true;
    for (std::size_t i = first; i < text.size(); ++i) {
        const std::size_t colon = text[i].find(": ");
        const std::string key = colon == std::string::npos ? text[i] : text[i].substr(0, colon);
        bool known = false;
        for (const char* known_key : KNOWN_KEYS) {
            known = known || key == known_key;
        }
        if (!known || colon == std::string::npos) {
            fail("the case file has the unknown key line \"" + text[i] + "\"");
            known_all = false;
        }
    }
    return known_all;
}

// Sets `value` to the text after "KEY: " on the first line of the case file
// that begins with it; gives false when no line does.
bool
case_value(const Case& test, const std::string& key, std::string& value)
{
    const std::string prefix = key + ": ";
    for (const std::string& line : test.text) {
        if (line.rfind(prefix, 0) == 0) {
            value = line.substr(prefix.size());
            return true;
        }
    }
    return false;
}

// The file or folder `name` of the case, or its host's own when it has one.
fs::path
for_host(const Case& test, const std::string& name)
{
    const fs::path own = test.dir / (name + "." + test.host);
    return !test.host.empty() && fs::exists(own) ? own : test.dir / name;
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

// Runs the shell script `script`, if there is one, in `folder`.
bool
run_script(const fs::path& script, const fs::path& folder)
{
    if (!fs::exists(script)) {
        return true;
    }
    const pid_t child = fork();
    if (child == 0) {
        if (chdir(folder.c_str()) != 0) {
            _exit(127);
        }
        execl("/bin/sh", "sh", "-e", script.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        fail("the script " + script.filename().string() + " failed");
        return false;
    }
    return true;
}

struct Streams {
    bool close_input = false;
    bool close_output = false;
    bool output_full = false;
};

// Runs the command in `work` with its console caught in files; gives the
// wait status.
int
run_program(const std::vector<std::string>& command,
            const fs::path& work,
            const fs::path& caught,
            const Streams& streams)
{
    std::vector<char*> argv;
    for (const std::string& word : command) {
        argv.push_back(const_cast<char*>(word.c_str()));
    }
    argv.push_back(nullptr);
    const std::string out_name = (caught / "stdout").string();
    const std::string err_name = (caught / "stderr").string();
    // The user's data folder (own skeletons, the copies of the templates
    // that made programs) is the run's own and empty: no run finds what
    // another kept.
    const fs::path data = caught / "data";
    fs::remove_all(data);
    fs::create_directories(data);
    int start_pipe[2];
    if (pipe2(start_pipe, O_CLOEXEC) != 0) {
        fail("cannot make a pipe");
        return -1;
    }
    const pid_t child = fork();
    if (child == 0) {
        const int in = open("/dev/null", O_RDONLY);
        const int out = streams.output_full
                            ? open("/dev/full", O_WRONLY)
                            : open(out_name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(err_name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // The user's values file is the working folder's tarvold/values,
        // which a case's in/ may hold: no developer's own is ever read.
        if (in < 0 || out < 0 || err < 0 || chdir(work.c_str()) != 0 ||
            setenv("XDG_CONFIG_HOME", work.c_str(), 1) != 0 ||
            setenv("XDG_DATA_HOME", data.c_str(), 1) != 0) {
            _exit(127);
        }
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        close(in);
        close(out);
        close(err);
        if (streams.close_input) {
            close(0);
        }
        if (streams.close_output) {
            close(1);
        }
        // A run that hangs is ended by the alarm, which survives the exec.
        alarm(RUN_TIME_LIMIT_SECONDS);
        execvp(argv[0], argv.data());
        // The exec failed: its error goes up the pipe, closed on a success.
        const int error = errno;
        if (write(start_pipe[1], &error, sizeof error) != sizeof error) {
            _exit(127);
        }
        _exit(127);
    }
    close(start_pipe[1]);
    int error = 0;
    const bool not_started = read(start_pipe[0], &error, sizeof error) == sizeof error;
    close(start_pipe[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (not_started) {
        fail("cannot run " + command[0] + ": " + std::strerror(error));
        return -1;
    }
    return status;
}

// What a run must give.
struct Expected {
    int status = 0;
    std::string console;  // every byte, the banner included
    fs::path out_dir;     // files over what the working folder held before
};

// Reads what the case expects, running its expect script in `made` when it
// has one. Gives false after a failure was reported.
bool
read_expected(const Case& test, const std::string& banner, const fs::path& made, Expected& expected)
{
    std::string value;
    const bool own_status = !test.host.empty() && case_value(test, test.host + " status", value);
    if (!own_status && !case_value(test, "status", value)) {
        fail("the case file has no line \"status: N\"");
        return false;
    }
    expected.status = std::atoi(value.c_str());
    fs::path stdout_file = for_host(test, "stdout");
    expected.out_dir = for_host(test, "out");
    if (fs::exists(test.dir / "expect")) {
        fs::create_directories(made);
        if (!run_script(fs::absolute(test.dir / "expect"), made)) {
            return false;
        }
        if (fs::exists(made / "stdout")) {
            stdout_file = made / "stdout";
        }
        if (fs::exists(made / "out")) {
            expected.out_dir = made / "out";
        }
    }
    const bool no_banner = case_value(test, "banner", value) && value == "none";
    expected.console = (no_banner ? std::string() : banner) + read_file(stdout_file);
    if ((case_value(test, "close", value) && value.find("stdout") != std::string::npos) ||
        case_value(test, "console", value)) {
        expected.console.clear();
    }
    return true;
}

// Whether `console` holds no byte of the program's: nothing, or only the
// lines in which Wine says that it could not start it.
bool
console_of_no_start(const std::string& console)
{
    const std::string could_not = "Application could not be started";
    return console.empty() || (console.compare(0, could_not.size(), could_not) == 0 &&
                               console.find("ShellExecuteEx failed:") != std::string::npos &&
                               console.find("TARVOLD") == std::string::npos);
}

// Runs `command` once in a fresh `work` folder and checks the result.
void
run_once(const Case& test,
         const std::vector<std::string>& command,
         const Expected& expected,
         const fs::path& scratch,
         const std::string& retry_log)
{
    const fs::path work = scratch / "work";
    const fs::path caught = scratch / "caught";
    fs::create_directories(caught);
    Streams streams;
    std::string value;
    if (case_value(test, "close", value)) {
        streams.close_input = value.find("stdin") != std::string::npos;
        streams.close_output = value.find("stdout") != std::string::npos;
    }
    streams.output_full = case_value(test, "console", value) && value == "full";
    Tree before;
    int status = 0;
    for (int attempt = 1;; ++attempt) {
        fs::remove_all(work);
        fs::create_directories(work);
        copy_tree(test.dir / "in", work);
        if (!run_script(fs::absolute(test.dir / "setup"), work)) {
            return;
        }
        before = snapshot(work);
        status = run_program(command, work, caught, streams);
        if (status < 0) {
            return;
        }
        const bool never_started = WIFEXITED(status) &&
                                   console_of_no_start(read_file(caught / "stdout")) &&
                                   !expected.console.empty() && same_tree(before, snapshot(work));
        if (test.host.empty() || !never_started || attempt == HOST_START_ATTEMPTS) {
            break;
        }
        std::cout << "NOTE: the program left no console byte of its own and no trace (status "
                  << WEXITSTATUS(status) << "): the host never started it; running it again\n";
        if (!retry_log.empty()) {
            std::ofstream(retry_log, std::ios::app)
                << test.dir.filename().string() << ": attempt " << attempt
                << " left no trace, status " << WEXITSTATUS(status) << '\n';
        }
    }
    if (WIFSIGNALED(status)) {
        fail("the program was ended by signal " + std::to_string(WTERMSIG(status)));
    } else if (WEXITSTATUS(status) != expected.status) {
        fail("exit status " + std::to_string(WEXITSTATUS(status)) + ", expected " +
             std::to_string(expected.status));
    }
    // The working folder's own path, which changes from run to run, is
    // $WORK in the console expected (the values file's lines name it), and
    // the data folder's $DATA.
    std::string console = read_file(caught / "stdout");
    for (const auto& [path, name] : {std::pair<std::string, const char*>{work.string(), "$WORK"},
                                     {(caught / "data").string(), "$DATA"}}) {
        for (std::size_t at = console.find(path); at != std::string::npos;
             at = console.find(path, at)) {
            console.replace(at, path.size(), name);
        }
    }
    compare_bytes("the console", expected.console, console);
    compare_bytes("standard error", "", read_file(caught / "stderr"));
    compare_trees(expected_tree(before, expected.out_dir), snapshot(work));
}

// The effects that a run's console names, and that its folder shows, by
// name: upper-cased, slashes for backslashes, without padding blanks or a
// dot left alone at the end (as the messages show output names).
struct Effects {
    std::map<std::string, std::string> files;  // name: created, emptied, kept or failed
    std::string directory;                     // the subdirectory made, or ""
};

// Notes `what` for `name` unless an earlier message named it: the first
// thing a run does to a file is what it does to what was there.
void
note_effect(Effects& effects, const std::string& name, const std::string& what)
{
    effects.files.emplace(effect_name(name), what);
}

// What the console of a run or a dry run says of each file: the text
// between `prefix` and `suffix` on a line of it.
void
read_console_effects(const std::string& console, Effects& effects)
{
    const struct {
        const char* prefix;
        const char* suffix;
        const char* what;
        bool first = false;  // the name ends at the suffix's first place, not its last
    } messages[] = {
        {"Dry run: ", " would be created with ", "created"},
        {"Dry run: ", " exists and would be emptied", "emptied"},
        {"Warning: ", " exists and would be kept", "kept"},
        {"Warning: ", " exists and is kept", "kept"},
        {"Error: couldn't create output file ", "!", "failed"},
        {"Error: output file ", " is ", "refused", true},
    };
    std::istringstream lines(console);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        for (const auto& message : messages) {
            const std::size_t prefix = std::strlen(message.prefix);
            const std::size_t at =
                message.first ? line.find(message.suffix, prefix) : line.rfind(message.suffix);
            if (line.rfind(message.prefix, 0) == 0 && at != std::string::npos && at >= prefix) {
                note_effect(effects, line.substr(prefix, at - prefix), message.what);
            }
        }
        for (const char* made : {"Dry run: subdirectory ", "Created subdirectory: "}) {
            if (line.rfind(made, 0) == 0) {
                std::string name = line.substr(std::strlen(made));
                const std::size_t tail = name.rfind(" would be created");
                effects.directory = effect_name(name.substr(0, tail));
            }
        }
    }
}

// What a real run did to the folder: each file it made, and each existing
// file it wrote (through a link, the link's name).
void
read_folder_effects(const Tree& before, const Tree& after, Effects& effects)
{
    for (const auto& [name, entry] : after) {
        const auto was = before.find(name);
        if (was == before.end() && entry.type == 'f') {
            // A file that was not there was made first, whatever the run
            // then said of it (kept, when a later segment began it again).
            effects.files[effect_name(name)] = "created";
        } else if (was != before.end() && entry.type == 'f' && was->second.type == 'f' &&
                   (was->second.bytes != entry.bytes || was->second.modified != entry.modified)) {
            note_effect(effects, name, "emptied");
        }
    }
    for (const auto& [name, entry] : before) {
        if (entry.type != 'l') {
            continue;
        }
        const std::string target =
            (fs::path(name).parent_path() / entry.bytes).lexically_normal().generic_string();
        // The file the link leads to is the one its name opens, unless the
        // console tells of the link's name itself (refused, or failed):
        // then the file was written under its own name.
        const auto now = effects.files.find(effect_name(target));
        if (now != effects.files.end() && effects.files.count(effect_name(name)) == 0) {
            const std::string what = now->second;
            effects.files.erase(now);
            note_effect(effects, name, what);
        }
    }
}

std::string
describe_effects(const Effects& effects)
{
    std::string text;
    for (const auto& [name, what] : effects.files) {
        text += "  " + name + ": " + what + "\n";
    }
    if (!effects.directory.empty()) {
        text += "  subdirectory " + effects.directory + "\n";
    }
    return text.empty() ? "  nothing\n" : text;
}

// The files whose writes failed in a run: a dry run, which writes nothing,
// cannot know of them.
std::vector<std::string>
write_failures(const std::string& console)
{
    const std::string prefix = "Error: couldn't write output file ";
    std::vector<std::string> names;
    std::istringstream lines(console);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t end = line.rfind('!');
        if (line.rfind(prefix, 0) == 0 && end != std::string::npos && end > prefix.size()) {
            names.push_back(effect_name(line.substr(prefix.size(), end - prefix.size())));
        }
    }
    return names;
}

// Runs `arguments` as a dry run and as a run, each in a fresh copy of the
// case's folder, and compares what the one says with what the other did.
void
compare_dry_run(const Case& test,
                const std::vector<std::string>& program,
                const std::vector<std::string>& arguments,
                const fs::path& scratch,
                const std::string& retry_log)
{
    Effects said;
    Effects done;
    std::vector<std::string> unwritten;
    int statuses[2] = {};
    for (const bool dry : {true, false}) {
        const fs::path work = scratch / (dry ? "dry" : "real");
        const fs::path caught = scratch / (dry ? "dry-console" : "real-console");
        std::vector<std::string> command = program;
        if (dry) {
            command.push_back("--dry-run");
        }
        command.insert(command.end(), arguments.begin(), arguments.end());
        // As in a case's own runs: a run under a host that left no console
        // byte (the banner goes out first) and no trace never started, and
        // is run again from a fresh folder, told.
        Tree before;
        int status = 0;
        for (int attempt = 1;; ++attempt) {
            fs::remove_all(work);
            fs::create_directories(work);
            fs::create_directories(caught);
            copy_tree(test.dir / "in", work);
            if (!run_script(fs::absolute(test.dir / "setup"), work)) {
                return;
            }
            before = snapshot(work);
            status = run_program(command, work, caught, Streams{});
            if (status < 0) {
                return;
            }
            const bool never_started = WIFEXITED(status) &&
                                       console_of_no_start(read_file(caught / "stdout")) &&
                                       same_tree(before, snapshot(work));
            if (test.host.empty() || !never_started || attempt == HOST_START_ATTEMPTS) {
                break;
            }
            std::cout << "NOTE: the program left no console byte of its own and no trace (status "
                      << WEXITSTATUS(status) << "): the host never started it; running it again\n";
            if (!retry_log.empty()) {
                std::ofstream(retry_log, std::ios::app)
                    << test.dir.filename().string() << ": a " << (dry ? "dry run" : "run")
                    << ", attempt " << attempt << " left no trace, status " << WEXITSTATUS(status)
                    << '\n';
            }
        }
        statuses[dry ? 0 : 1] = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        const Tree after = snapshot(work);
        const std::string console = read_file(caught / "stdout");
        if (dry) {
            read_console_effects(console, said);
            if (!same_tree(before, after)) {
                fail("the dry run changed its folder");
                compare_trees(before, after);
            }
        } else {
            read_console_effects(console, done);
            read_folder_effects(before, after, done);
            unwritten = write_failures(console);
            // What goes through a link out of the folder cannot be seen.
            for (const auto& [name, entry] : before) {
                const fs::path target = entry.bytes;
                if (entry.type == 'l' &&
                    (target.is_absolute() || *target.lexically_normal().begin() == "..")) {
                    unwritten.push_back(effect_name(name));
                }
            }
        }
    }
    for (const std::string& name : unwritten) {
        said.files.erase(name);
        done.files.erase(name);
    }
    // A failed write makes the status 1, which the dry run cannot foresee.
    const bool write_failed =
        !write_failures(read_file(scratch / "real-console" / "stdout")).empty() &&
        statuses[0] == 0 && statuses[1] == 1;
    if (statuses[0] != statuses[1] && !write_failed) {
        fail("the dry run ended with status " + std::to_string(statuses[0]) + ", the run with " +
             std::to_string(statuses[1]));
    }
    if (said.files != done.files || said.directory != done.directory) {
        fail("the dry run said:\n" + describe_effects(said) + "the run did:\n" +
             describe_effects(done));
    }
}

}  // namespace

int
main(int argc, char** argv)
{
    std::string host;
    std::string retry_log;
    bool dry_differential = false;
    for (bool more = true; more && argc > 2;) {
        const std::string option = argv[1];
        more = option == "--host" || option == "--retry-log" || option == "--dry-differential";
        if (option == "--dry-differential") {
            dry_differential = true;
            argc -= 1;
            argv += 1;
        } else if (more) {
            (option == "--host" ? host : retry_log) = argv[2];
            argc -= 2;
            argv += 2;
        }
    }
    if (argc < 4) {
        std::cerr << "usage: e2e_runner [--host windows] [--retry-log FILE] BANNER CASE_DIR "
                     "COMMAND...\n";
        return 2;
    }
    Case test;
    test.dir = argv[2];
    test.host = host;
    test.text = read_lines(test.dir / "case");
    test.runs = read_runs(test.dir / "args");
    if (!check_keys(test.text)) {
        return 1;
    }
    // The program as the runner's own folder names it: each run starts in
    // a folder of its own.
    std::vector<std::string> program(argv + 3, argv + argc);
    for (std::string& word : program) {
        if (word.find('/') != std::string::npos && fs::path(word).is_relative() &&
            fs::exists(word)) {
            word = fs::absolute(word).string();
        }
    }
    std::string value;
    if (host.empty() && case_value(test, "only on windows", value)) {
        std::cout << "SKIP: " << value << '\n';
        return 77;
    }
    if (!host.empty() && case_value(test, "skip on " + host, value)) {
        std::cout << "SKIP: " << value << '\n';
        return 77;
    }
    if (case_value(test, "only on dos", value)) {
        std::cout << "SKIP: " << value << '\n';
        return 77;
    }
    if ((program.size() > 1 || std::getenv("E2E_SKIP_SLOW") != nullptr) &&
        case_value(test, "slow", value)) {
        std::cout << "SKIP: " << value << '\n';
        return 77;
    }

    std::string scratch_template = (fs::temp_directory_path() / "tarvold-e2e-XXXXXX").string();
    if (mkdtemp(scratch_template.data()) == nullptr) {
        std::cerr << "cannot make a scratch folder\n";
        return 2;
    }
    const fs::path scratch = scratch_template;
    if (dry_differential && !host.empty() && case_value(test, "dry skip on " + host, value)) {
        std::cout << "SKIP: " << value << '\n';
        return 77;
    }
    if (dry_differential) {
        std::string ignored;
        const bool readable = !case_value(test, "close", ignored) &&
                              !case_value(test, "console", ignored) &&
                              !case_value(test, "slow", ignored);
        std::size_t compared = 0;
        std::vector<std::string> arguments;
        for (std::size_t run = 0; readable && run < test.runs.size() && !failed; ++run) {
            if (template_run(test.runs[run], arguments)) {
                compare_dry_run(test, program, arguments, scratch, retry_log);
                ++compared;
            }
        }
        if (failed) {
            std::cout << "folders kept: " << scratch.string() << '\n';
            return 1;
        }
        fs::remove_all(scratch);
        if (compared == 0) {
            std::cout << "SKIP: no run of a template to compare\n";
            return 77;
        }
        return 0;
    }
    Expected expected;
    if (read_expected(test, read_file(argv[1]), scratch / "expected", expected)) {
        for (std::size_t run = 0; run < test.runs.size() && !failed; ++run) {
            if (test.runs.size() > 1) {
                std::cout << "run " << run + 1 << " of " << test.runs.size() << '\n';
            }
            std::vector<std::string> command = program;
            command.insert(command.end(), test.runs[run].begin(), test.runs[run].end());
            run_once(test, command, expected, scratch, retry_log);
        }
    }
    if (failed) {
        std::cout << "working folder kept: " << (scratch / "work").string() << '\n';
        return 1;
    }
    fs::remove_all(scratch);
    return 0;
}
