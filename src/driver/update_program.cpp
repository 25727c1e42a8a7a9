/*
 * Runs two templates in memory for the same base path and settles, file by file, what the copy on
 * disk becomes. Both runs go through the set-up and line reading of an ordinary run, but with the
 * effects table diff_run, so their bytes land in diff.outputs. The old run must come first, and
 * its outputs are moved to diff.old_outputs before the second run fills diff.outputs again. The
 * main loop then compares base, user and new text for each new output, and every change goes
 * through one function that writes it, prints it as a patch or only counts it.
 */
#include "driver/update_program.hpp"

#include <string>
#include <utility>

#include "diff/merge.hpp"
#include "diff/unified.hpp"
#include "driver/run.hpp"
#include "messages/messages.hpp"
#include "modes/modes.hpp"
#include "platform/console.hpp"
#include "platform/file_probe.hpp"
#include "platform/text_reader.hpp"
#include "platform/text_writer.hpp"
#include "platform/whole_file.hpp"
#include "run_state/run_state.hpp"
#include "template/line_loop.hpp"
#include "template/segment_switching.hpp"
#include "values/given_values.hpp"

namespace tarvold {
namespace {

using platform::console_print;

// Reads the template `argument` (as a run names it, or nullptr for the
// default) for the base path `base` in the mode diff_run: each output's
// bytes are then in diff.outputs. Gives false after an error line. The
// values given are the new template's: the old one may take fewer, and
// takes the others it names as the new one does.
bool
capture(char* program, char* base, char* argument, bool old)
{
    reset_template_run();
    run_effects = &diff_run;
    check_set_names(!old);
    char* arguments[] = {program, base, argument, nullptr};
    // The count follows the argument: 3 with a template named, 2 without, when arguments[2] is
    // itself the nullptr that ends the list.
    if (!set_up_run(argument != nullptr ? 3 : 2, arguments) || !open_template(argument, true)) {
        return false;
    }
    read_template_lines();
    if (template_values.failed) {
        return false;
    }
    // A read error is reported but does not return at once: the open segment is still ended and
    // the template closed, and only then does the result turn false.
    const bool read_failed = template_file.read_failed;
    if (read_failed) {
        console_print(text::TEMPLATE_CANNOT_READ, template_name);
    }
    if (segment_open()) {
        end_segment();
    }
    platform::close_text_input(template_file);
    return !read_failed && !diff.trouble;
}

// Names are compared byte for byte. The pointer leads into `outputs` and holds only while that
// vector is left unchanged.
const DiffOutput*
find_output(const std::vector<DiffOutput>& outputs, const std::string& name)
{
    for (const DiffOutput& output : outputs) {
        if (output.name == name) {
            return &output;
        }
    }
    return nullptr;
}

// What an update does with the files, or says it would, or prints as a
// diff.
enum class Doing { UPDATE, DRY_RUN, DIFF };

// Gathered over all files, since trouble with one does not stop the others; the exit status is
// worked out from it at the end.
struct Tally {
    bool conflict = false;  // a file got conflict marks
    bool failed = false;    // a file could not be read or written
    bool changed = false;   // a file changed, or would
};

// Gives the file `name` the bytes `result` as `doing` asks; `before` is
// what it holds now (`exists`).
bool
give(Doing doing,
     const std::string& name,
     bool exists,
     const std::string& before,
     const std::string& result,
     Tally& tally)
{
    // An absent file never counts as equal: a new output of zero bytes still has to be created,
    // though `before` is empty too.
    if (exists && before == result) {
        return true;
    }
    // Set before the write is tried, so in a dry run or a diff it means a pending change.
    tally.changed = true;
    switch (doing) {
    case Doing::UPDATE:
        if (!platform::replace_whole_file(name.c_str(), result)) {
            console_print(text::UPDATE_CANNOT_WRITE, name.c_str());
            tally.failed = true;
            return false;
        }
        return true;
    case Doing::DIFF: {
        std::string patch;
        if (unified_diff(before, exists, result, name, patch) == Difference::LINE_ENDS) {
            console_print(text::DIFF_LINE_ENDS, name.c_str());
        }
        platform::write_stored_text(platform::console(), patch.data(), patch.size());
        return true;
    }
    case Doing::DRY_RUN:
        return true;
    }
    return true;
}

}  // namespace

int
update_program(const CommandLine& line, char** argv)
{
    const Doing doing = line.diff ? Doing::DIFF : line.dry_run ? Doing::DRY_RUN : Doing::UPDATE;
    // A diff keeps status 1 for "there are differences", so its errors give 2.
    const int trouble = doing == Doing::DIFF ? 2 : 1;
    if (line.operand_count < 2) {
        console_print(text::UPDATE_NEEDS_BASE_PATH);
        return trouble;
    }
    char* old_template = argv[1];
    char* base = argv[2];
    char* new_template = line.operand_count >= 3 ? argv[3] : nullptr;
    if (!capture(argv[0], base, old_template, true)) {
        return trouble;
    }
    std::vector<DiffOutput> old_outputs = std::move(diff.outputs);
    // A moved-from vector has no promised content, so it is emptied before the second capture adds
    // to it.
    diff.outputs.clear();
    diff.old_outputs = std::move(old_outputs);
    if (!capture(argv[0], base, new_template, false)) {
        return trouble;
    }
    const std::string new_label = new_template != nullptr ? new_template : "TARVOLD.DAT";
    const char* would = doing == Doing::DRY_RUN ? "would be " : "";
    const bool quiet = doing == Doing::DIFF;
    Tally tally;
    std::string base_text;
    std::string new_text;
    std::string user_text;
    for (const DiffOutput& output : diff.outputs) {
        const char* name = output.name.c_str();
        const DiffOutput* old = find_output(diff.old_outputs, output.name);
        if (!platform::read_whole_stream(output.scratch, new_text) ||
            (old != nullptr && !platform::read_whole_stream(old->scratch, base_text))) {
            console_print(text::DIFF_CANNOT_COMPARE, name);
            tally.failed = true;
            continue;
        }
        // The three strings are reused from one file to the next; without this, the base of the
        // previous file would be compared here.
        if (old == nullptr) {
            base_text.clear();
        }
        const bool exists = platform::name_exists(name);
        if (exists && !platform::read_whole_file(name, user_text)) {
            console_print(text::DIFF_CANNOT_READ, name);
            tally.failed = true;
            continue;
        }
        if (!exists) {
            user_text.clear();
        }
        // The old template made this file and it is gone from the disk, so it stays deleted:
        // nothing is created and the tally is untouched.
        if (!exists && old != nullptr) {
            if (!quiet) {
                console_print(text::UPDATE_DELETED, name);
            }
        } else if (!exists) {
            if (give(doing, output.name, false, user_text, new_text, tally) && !quiet) {
                console_print(text::UPDATE_CREATED, name, would);
            }
        } else if (old != nullptr && user_text == base_text && new_text != base_text) {
            if (give(doing, output.name, true, user_text, new_text, tally) && !quiet) {
                console_print(text::UPDATE_UPDATED, name, would);
            }
        } else if (old != nullptr && (new_text == base_text || user_text == base_text)) {
            if (!quiet) {
                console_print(text::UPDATE_KEPT, name, would);
            }
        } else {
            // Reached when both sides differ from the base, or when the file exists but the old
            // template did not make it; the base is then empty.
            std::string merged;
            const std::size_t places = merge_texts(
                base_text, user_text, new_text, {name, old_template, new_label.c_str()}, merged);
            if (give(doing, output.name, true, user_text, merged, tally) && !quiet) {
                if (places == 0) {
                    console_print(text::UPDATE_MERGED, name, would);
                } else {
                    console_print(text::UPDATE_CONFLICT,
                                  name,
                                  would,
                                  static_cast<unsigned long long>(places),
                                  places == 1 ? "" : "s");
                }
            }
            // Counted even when the write failed, and in a dry run too, so that --dry-run gives
            // the status for conflicts that an update would.
            tally.conflict = tally.conflict || places != 0;
        }
    }
    // Files that only the old template made are named if they still exist, but not removed, and
    // they leave the exit status alone.
    for (const DiffOutput& old : diff.old_outputs) {
        if (find_output(diff.outputs, old.name) == nullptr &&
            platform::name_exists(old.name.c_str()) && !quiet) {
            console_print(text::UPDATE_LEFT_OVER, old.name.c_str());
        }
    }
    // Failure outranks change here: one unreadable file among several changed ones gives 2.
    // Conflicts do not count by themselves in a diff.
    if (doing == Doing::DIFF) {
        return tally.failed ? 2 : (tally.changed ? 1 : 0);
    }
    return tally.failed || tally.conflict ? 1 : 0;
}

}  // namespace tarvold
