#include "driver/update_program.hpp"

#include <string>
#include <utility>
#include <vector>

#include "diff/merge.hpp"
#include "diff/unified.hpp"
#include "driver/capture.hpp"
#include "driver/program_records.hpp"
#include "driver/recorded_run.hpp"
#include "driver/run.hpp"
#include "messages/messages.hpp"
#include "modes/capture_run.hpp"
#include "modes/output_identities.hpp"
#include "modes/predicted_disk.hpp"
#include "modes/progress_line.hpp"
#include "names/path_parts.hpp"
#include "platform/console.hpp"
#include "platform/native_name.hpp"
#include "platform/text_writer.hpp"
#include "platform/whole_file.hpp"
#include "record/sha256.hpp"
#include "run_state/run_state.hpp"
#include "values/given_values.hpp"

namespace tarvold {
namespace {

using platform::console_print;
using platform::WholeOutcome;

// An output of a template, with the bytes the run would write to it.
struct Captured {
    std::string name;
    std::string bytes;
};

// The outputs of the template read last, their bytes moved out of the
// predicting door.
std::vector<Captured>
take_captured()
{
    std::vector<Captured> taken;
    for (const CapturedOutput& output : captured_outputs()) {
        std::string* bytes = predicted_disk().bytes_of(output.identity);
        taken.push_back({output.name, bytes != nullptr ? std::move(*bytes) : std::string()});
    }
    return taken;
}

const Captured*
find_output(const std::vector<Captured>& outputs, const std::string& name)
{
    for (const Captured& output : outputs) {
        if (output.name == name) {
            return &output;
        }
    }
    return nullptr;
}

// A template of the update, known before either is read, so that no
// output of one may be the other.
struct KnownTemplate {
    char path[ARGUMENT_LIMIT + 1] = "";  // as the run names it: a skeleton's path for its name
    platform::FileIdentity identity;
    bool known = false;
};

bool
know_template(const char* argument, KnownTemplate& known)
{
    if (!select_template_name(argument)) {
        return false;
    }
    std::memcpy(known.path, template_name, sizeof known.path);
    char native[platform::NAME_LIMIT + 1];
    known.known = platform::to_native_name(known.path, native) &&
                  platform::disk().identify_name(native, known.identity);
    return true;
}

// Reads the template `argument` on a predicting door, `other` noted as a
// template no output may be. Gives false after an error line.
bool
capture(char* program,
        char* base,
        char* argument,
        const KnownTemplate& other,
        bool is_new,
        const FoundTemplate* found)
{
    reset_template_run();
    forget_output_identities();
    if (other.known) {
        note_template_identity(other.identity, other.path);
    }
    refuse_unknown_set_names(is_new);
    predict_on_door_in_use(true, true);
    if (found != nullptr) {
        put_found_template(*found);
    }
    return capture_template(program, base, argument, is_new);
}

// What an update does with one file.
enum class Verdict {
    CREATED,     // the new template adds it
    UPDATED,     // the user left it as the old template made it
    KEPT,        // the new template leaves it as the old one made it
    UP_TO_DATE,  // it holds what the merge gives already
    MERGED,      // both changed it: merged, with `places` conflicts
    DELETED,     // the user deleted it
    REFUSED,     // it could not be read, or holds conflict marks: told already
};

struct Plan {
    std::string name;
    Verdict verdict = Verdict::KEPT;
    bool exists = false;
    std::string user;  // the file as it stands
    // What it gets: the new template's output, or when MERGED the merge,
    // held as the runs of its texts (the base: the user's file where base
    // is null).
    const std::string* theirs = nullptr;
    MergedText merged;
    const std::string* base = nullptr;
    std::size_t places = 0;
};

MergeSources
sources_of(const Plan& plan)
{
    return {plan.base != nullptr ? *plan.base : plan.user, plan.user, *plan.theirs};
}

// The runs of bytes that `plan` gives its file.
std::vector<platform::ByteRun>
runs_of(const Plan& plan)
{
    std::vector<platform::ByteRun> runs;
    if (plan.verdict != Verdict::MERGED) {
        runs.push_back({plan.theirs->data(), plan.theirs->size()});
        return runs;
    }
    const MergeSources texts = sources_of(plan);
    runs.reserve(plan.merged.runs.size());
    for (const MergedText::Run& run : plan.merged.runs) {
        runs.push_back({run_bytes(plan.merged, texts, run), run.length});
    }
    return runs;
}

// Decides what the file `output` gets; `old` is the old template's output of
// the same name, or nullptr.
// What the update knows of the run that made the program.
struct Made {
    const ProgramRecord* record = nullptr;  // the program's record, or none
    bool same_template = false;             // the new template's text is the old one's
};

// The digest that the record holds for the file `name` of the program, or
// nullptr (none, or a file --no-clobber kept).
const std::string*
made_digest(const Made& made, const std::string& name)
{
    if (made.record == nullptr) {
        return nullptr;
    }
    const char* own = own_name_of(name.c_str());
    for (const RecordedFile& file : made.record->files) {
        if (file.name == own && !file.digest.empty()) {
            return &file.digest;
        }
    }
    return nullptr;
}

Plan
plan_file(const Captured& output,
          const Captured* old,
          const Made& made,
          const char* old_label,
          const char* new_label)
{
    Plan plan;
    plan.name = output.name;
    plan.theirs = &output.bytes;
    const char* name = output.name.c_str();
    const platform::ReadOutcome read = platform::read_whole_file(name, plan.user, UINT64_MAX);
    plan.exists = read == platform::ReadOutcome::READ;
    if (!plan.exists && read != platform::ReadOutcome::MISSING) {
        report_unreadable(name, read);
        plan.verdict = Verdict::REFUSED;
        return plan;
    }
    static const std::string nothing;
    const std::string* base = old != nullptr ? &old->bytes : &nothing;
    const std::string& mine = plan.user;
    const std::string& theirs = output.bytes;
    // The record tells the file as it was made: where the old template no
    // longer gives those bytes, a file left as made is the user's own
    // base, and a file changed since may meet conflicts of no edit.
    const std::string* digest = old != nullptr ? made_digest(made, output.name) : nullptr;
    if (digest != nullptr && plan.exists && file_digest(*base) != *digest) {
        if (file_digest(mine) == *digest) {
            console_print(text::UPDATE_NOT_AS_MADE, name);
            base = &mine;
        } else {
            console_print(text::UPDATE_BASE_UNSURE, name);
        }
    }
    if (!plan.exists) {
        plan.verdict = old != nullptr ? Verdict::DELETED : Verdict::CREATED;
    } else if (old != nullptr && mine == *base && theirs != *base) {
        plan.verdict = Verdict::UPDATED;
    } else if (old != nullptr && theirs == *base && (mine == *base || made.same_template)) {
        // Nothing new for it: the template is the one that made it.
        plan.verdict = Verdict::UP_TO_DATE;
    } else if (old != nullptr && (theirs == *base || mine == *base)) {
        plan.verdict = Verdict::KEPT;
    } else if (mine == theirs) {
        plan.verdict = Verdict::UP_TO_DATE;
    } else if (holds_conflict_marks(mine)) {
        // A second merge would nest its marks inside the first's.
        console_print(text::UPDATE_HOLDS_MARKS, name);
        plan.verdict = Verdict::REFUSED;
    } else {
        begin_progress(text::PROGRESS_MERGING, name);
        plan.base = base == &mine ? nullptr : base;
        const MergeSources texts = sources_of(plan);
        plan.places = merge_texts(texts, {name, old_label, new_label}, plan.merged);
        end_progress();
        plan.verdict = merge_is(plan.merged, texts, mine) ? Verdict::UP_TO_DATE : Verdict::MERGED;
    }
    return plan;
}

// Says why the file `name` was left as it is.
void
report_whole_failure(const char* name, WholeOutcome outcome)
{
    switch (outcome) {
    case WholeOutcome::NOT_REGULAR:
        console_print(text::NOT_REGULAR_PROGRAM_FILE, name);
        break;
    case WholeOutcome::LINKED:
        console_print(text::UPDATE_LINKED, name);
        break;
    case WholeOutcome::READ_ONLY:
        console_print(text::UPDATE_READ_ONLY, name);
        break;
    case WholeOutcome::FOLDER:
        console_print(text::UPDATE_FOLDER, name);
        break;
    case WholeOutcome::KEEPS_NOT:
        console_print(text::UPDATE_KEEPS_NOT, name);
        break;
    case WholeOutcome::EXISTS:
        console_print(text::UPDATE_EXISTS, name);
        break;
    default:
        console_print(text::UPDATE_CANNOT_WRITE, name);
        break;
    }
}

struct Tally {
    bool conflict = false;  // a file got conflict marks
    bool failed = false;    // a file could not be read, written or made
    bool changed = false;   // a file changed, or would
};

bool
changes_file(const Plan& plan)
{
    return plan.verdict == Verdict::CREATED || plan.verdict == Verdict::UPDATED ||
           plan.verdict == Verdict::MERGED;
}

// Puts the result of `plan` in place through the door, or with `predict`
// asks the door's questions alone; gives false after telling why not.
bool
put_in_place(const Plan& plan, bool predict)
{
    const char* name = plan.name.c_str();
    const std::vector<platform::ByteRun> runs = runs_of(plan);
    const platform::ByteRuns bytes{runs.data(), runs.size()};
    const WholeOutcome outcome = plan.verdict == Verdict::CREATED
                                     ? platform::create_whole_file(name, bytes, predict)
                                     : platform::replace_whole_file(name, bytes, predict);
    if (outcome != WholeOutcome::DONE) {
        report_whole_failure(name, outcome);
        return false;
    }
    return true;
}

bool
write_file(const Plan& plan)
{
    return put_in_place(plan, false);
}

bool
ask_about_file(const Plan& plan)
{
    return put_in_place(plan, true);
}

bool
print_patch(const Plan& plan)
{
    std::string patch;
    // A merge is made whole here alone, for the patch of one file at a time.
    const std::string merged =
        plan.verdict == Verdict::MERGED ? merged_bytes(plan.merged, sources_of(plan)) : "";
    begin_progress(text::PROGRESS_COMPARING, plan.name.c_str());
    const Difference difference =
        unified_diff(plan.user,
                     plan.exists,
                     plan.verdict == Verdict::MERGED ? merged : *plan.theirs,
                     plan.name,
                     patch,
                     PatchSink{print_patch_block, nullptr});
    end_progress();
    if (difference == Difference::LINE_ENDS) {
        console_print(text::DIFF_LINE_ENDS, plan.name.c_str());
    }
    platform::write_stored_text(platform::console(), patch.data(), patch.size());
    return true;
}

// A file about to be read: what a killed update left beside it goes.
void
clear_leftover(const char* name)
{
    char native[platform::NAME_LIMIT + 1];
    if (platform::to_native_name(name, native)) {
        platform::disk().forget_leftover(native);
    }
}

void
leave_as_it_is(const char*)
{
}

int
status_of_update(const Tally& tally)
{
    return tally.failed || tally.conflict ? 1 : 0;
}

// As diff gives it.
int
status_of_patch(const Tally& tally)
{
    return tally.failed ? 2 : (tally.changed ? 1 : 0);
}

// Tells what the file of `plan` gets; `would` comes before the verb.
void
tell_verdict(const Plan& plan, const char* would)
{
    const char* name = plan.name.c_str();
    switch (plan.verdict) {
    case Verdict::CREATED:
        console_print(text::UPDATE_CREATED, name, would);
        break;
    case Verdict::UPDATED:
        console_print(text::UPDATE_UPDATED, name, would);
        break;
    case Verdict::KEPT:
        console_print(text::UPDATE_KEPT, name, would);
        break;
    case Verdict::UP_TO_DATE:
        console_print(text::UPDATE_UP_TO_DATE, name);
        break;
    case Verdict::DELETED:
        console_print(text::UPDATE_DELETED, name);
        break;
    case Verdict::MERGED:
        if (plan.places == 0) {
            console_print(text::UPDATE_MERGED, name, would);
        } else {
            console_print(text::UPDATE_CONFLICT,
                          name,
                          would,
                          static_cast<unsigned long long>(plan.places),
                          plan.places == 1 ? "" : "s");
        }
        break;
    case Verdict::REFUSED:
        break;
    }
}

}  // namespace

// What an update does with the program's files, in each of its modes.
struct UpdateMode {
    void (*read)(const char* name);  // a file about to be read
    bool (*give)(const Plan& plan);  // a file that changes: its result given; false when it fails
    bool tells;                      // each file's verdict is told (not in a patch)
    const char* would;               // the words before a verdict's verb
    int trouble;                     // the exit status of trouble
    int (*status)(const Tally& tally);
    bool records;  // the program's record names the new template after, or would
};

const UpdateMode UPDATE_WRITES = {clear_leftover, write_file, true, "", 1, status_of_update, true};
const UpdateMode UPDATE_PREDICTS = {
    leave_as_it_is, ask_about_file, true, "would be ", 1, status_of_update, true};
const UpdateMode UPDATE_PRINTS = {
    leave_as_it_is, print_patch, false, "", 2, status_of_patch, false};

namespace {

// Which operand of an update is which, and what the program's record
// gives it.
struct UpdateOperands {
    char* old_template = nullptr;  // as typed, or the one the record names, or found by digest
    char* base = nullptr;
    char* new_template = nullptr;  // as typed, or the record's, or nullptr for the default
    bool positional = false;       // the old template is the first operand: today's OLD BASE
    bool from_record = false;      // the old template is the record's
    ProgramRecord record;
    std::string record_name;
    bool has_record = false;
    FoundTemplate found;
    std::string found_name;  // what old_template points into
    std::string new_name;    // what new_template points into, from the record
};

// Reads the command line's operands: --update BASE [TEMPLATE] with the old
// template from --old or the program's record, or OLD BASE [TEMPLATE];
// with two operands and no --old, a record for the first makes them BASE
// TEMPLATE. Gives false after telling what is wrong.
bool
read_operands(const CommandLine& line, char** argv, UpdateOperands& operands)
{
    const int count = line.operand_count;
    if (line.old != nullptr && count > 2) {
        console_print(text::UPDATE_TOO_MANY);
        return false;
    }
    const RecordFound first = read_program_record(argv[1], operands.record, operands.record_name);
    if (first == RecordFound::FAILED) {
        return false;
    }
    if (line.old != nullptr || count == 1 || (count == 2 && first == RecordFound::READ)) {
        operands.base = argv[1];
        operands.new_template = count == 2 ? argv[2] : nullptr;
        operands.has_record = first == RecordFound::READ;
        operands.old_template = const_cast<char*>(line.old);
    } else {
        operands.positional = true;
        operands.old_template = argv[1];
        operands.base = argv[2];
        operands.new_template = count >= 3 ? argv[3] : nullptr;
        const RecordFound found =
            read_program_record(operands.base, operands.record, operands.record_name);
        if (found == RecordFound::FAILED) {
            return false;
        }
        operands.has_record = found == RecordFound::READ;
    }
    if (operands.old_template == nullptr) {
        if (!operands.has_record) {
            console_print(text::UPDATE_NO_RECORD, operands.base, operands.record_name.c_str());
            return false;
        }
        if (!find_recorded_template(operands.base, operands.record, operands.found)) {
            return false;
        }
        operands.from_record = true;
        operands.found_name = operands.found.name;
        operands.old_template = &operands.found_name[0];
    }
    if (operands.new_template == nullptr && operands.has_record) {
        operands.new_name = operands.record.template_source;
        operands.new_template = &operands.new_name[0];
    }
    return true;
}

// The record's digest of the template read last, to tell whether the new
// template is the one that made the program.
bool
template_is_recorded(const ProgramRecord& record)
{
    std::string text;
    if (platform::read_whole_file(template_name, text, UINT64_MAX) != platform::ReadOutcome::READ) {
        return false;
    }
    DigestText digest;
    template_digest(text.data(), text.size(), digest);
    return record.template_digest == digest;
}

}  // namespace

int
update_program(const CommandLine& line, char** argv, const UpdateMode& mode)
{
    if (line.operand_count < 1) {
        return mode.trouble;  // the command line is refused first
    }
    static UpdateOperands operands;
    operands = UpdateOperands{};
    if (!read_operands(line, argv, operands)) {
        return mode.trouble;
    }
    char* const old_template = operands.old_template;
    char* const new_template = operands.new_template;
    static KnownTemplate old_known;
    static KnownTemplate new_known;
    if (!know_template(old_template, old_known) || !know_template(new_template, new_known)) {
        return mode.trouble;
    }
    // The old template makes the program's files again: with the record's
    // values and year, or, for a program without one, the --set values it
    // names; the new one must name each --set, and takes the values the
    // user gave the program.
    const char* record_name = operands.record_name.c_str();
    if (operands.has_record) {
        give_recorded_values(operands.record, record_name, RecordedRun::AS_MADE, line);
    }
    const bool old_read = capture(argv[0],
                                  operands.base,
                                  old_template,
                                  new_known,
                                  false,
                                  operands.found.in_memory ? &operands.found : nullptr);
    const std::vector<Captured> old_outputs = take_captured();
    if (!old_read) {
        stop_predicting();
        if (operands.positional) {
            console_print(text::UPDATE_OPERANDS_HINT);
        }
        return mode.trouble;
    }
    if (operands.has_record) {
        give_recorded_values(operands.record, record_name, RecordedRun::NEW, line);
    }
    const bool new_read = capture(argv[0], operands.base, new_template, old_known, true, nullptr);
    Tally tally;
    tally.failed = capture_failed();
    const std::vector<Captured> new_outputs = take_captured();
    stop_predicting();
    if (!new_read) {
        if (operands.positional) {
            console_print(text::UPDATE_OPERANDS_HINT);
        }
        return mode.trouble;
    }
    Made made;
    if (operands.has_record) {
        made.record = &operands.record;
        made.same_template = template_is_recorded(operands.record);
    }
    // Every file is read and merged before any is written: a file that
    // cannot be read stops none of the others half way.
    const std::string old_label =
        operands.from_record ? recorded_label(operands.record) : std::string(old_template);
    const std::string new_label = new_template != nullptr ? new_template : "TARVOLD.DAT";
    std::vector<Plan> plans;
    for (const Captured& output : new_outputs) {
        mode.read(output.name.c_str());
        plans.push_back(plan_file(output,
                                  find_output(old_outputs, output.name),
                                  made,
                                  old_label.c_str(),
                                  new_label.c_str()));
        tally.failed = tally.failed || plans.back().verdict == Verdict::REFUSED;
        tally.conflict = tally.conflict || plans.back().places != 0;
    }
    for (const Plan& plan : plans) {
        const bool changes = changes_file(plan);
        tally.changed = tally.changed || changes;
        if (changes && !mode.give(plan)) {
            tally.failed = true;
        } else if (mode.tells) {
            tell_verdict(plan, mode.would);
        }
    }
    for (const Captured& old : old_outputs) {
        if (mode.tells && find_output(new_outputs, old.name) == nullptr &&
            platform::name_exists(old.name.c_str())) {
            console_print(text::UPDATE_LEFT_OVER, old.name.c_str());
        }
    }
    // The record names the new template now, a merge with conflicts too,
    // so that the next update starts from it; an update that could not
    // write a file keeps the old record, which made that file.
    if (mode.records && !tally.failed && markers_asked) {
        std::vector<MadeFile> files;
        for (const Captured& output : new_outputs) {
            files.push_back({output.name, file_digest(output.bytes)});
        }
        if (!keep_program_record(
                operands.base, new_label.c_str(), files, mode.would[0] != '\0', true)) {
            tally.failed = true;
        }
    }
    return mode.status(tally);
}

}  // namespace tarvold
