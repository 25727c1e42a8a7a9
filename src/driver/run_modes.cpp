#include "driver/run_modes.hpp"

#include "driver/capture.hpp"
#include "driver/options.hpp"
#include "driver/program_records.hpp"
#include "driver/recorded_run.hpp"
#include "driver/update_program.hpp"
#include "messages/messages.hpp"
#include "modes/capture_run.hpp"
#include "modes/modes.hpp"
#include "modes/predicted_disk.hpp"
#include "platform/console.hpp"

namespace tarvold {
namespace {

using platform::console_print;

// --dry-run: the run on the predicting door, which changes nothing.
int
dry_run_template(const CommandLine& line, char** argv)
{
    run_effects = &dry_run;
    predict_on_door_in_use(false);
    bool ended = false;
    const int status = run_to_end(line, argv, ended);
    stop_predicting();
    if (ended) {
        console_print(text::DRY_DONE);
    }
    return status;
}

// --diff: the template read as the run reads it, on the predicting door,
// then the differences told. A set-up or a template that fails is
// trouble: status 2.
int
diff_template(const CommandLine& line, char** argv)
{
    // The base path alone, of a program with a record: what a run of the
    // template that made it, with its values and year, would change (the
    // user's edits).
    static ProgramRecord record;
    static std::string record_name;
    static FoundTemplate found;
    char* argument = line.operand_count >= 2 ? argv[2] : nullptr;
    bool recorded = false;
    if (line.operand_count == 1) {
        const RecordFound read = read_program_record(argv[1], record, record_name);
        if (read == RecordFound::FAILED) {
            return 2;
        }
        recorded = read == RecordFound::READ;
        if (recorded && !find_recorded_template(argv[1], record, found)) {
            return 2;
        }
        if (recorded) {
            give_recorded_values(record, record_name.c_str(), RecordedRun::AGAIN, line);
            argument = &found.name[0];
        }
    }
    predict_on_door_in_use(true);
    if (recorded) {
        put_found_template(found);
    }
    const bool read = capture_template(argv[0], argv[1], argument, true);
    stop_predicting();
    return read ? print_differences() : 2;
}

int
update_only(const CommandLine& line, char** argv)
{
    return update_program(line, argv, UPDATE_WRITES);
}

int
update_dry_run(const CommandLine& line, char** argv)
{
    return update_program(line, argv, UPDATE_PREDICTS);
}

int
update_diff(const CommandLine& line, char** argv)
{
    return update_program(line, argv, UPDATE_PRINTS);
}

// --diff prints what the run would change: with --dry-run it is --diff
// alone.
constexpr RunMode RUN_MODES[RUN_MODE_COUNT] = {
    {run_template, 1, 2},
    {dry_run_template, 1, 2},
    {diff_template, 2, 2},
    {diff_template, 2, 2},
    {update_only, 1, 3},
    {update_dry_run, 1, 3},
    {update_diff, 2, 3},
    {update_diff, 2, 3},
};

}  // namespace

const RunMode&
run_mode(const CommandLine& line)
{
    return RUN_MODES[line.mode % RUN_MODE_COUNT];
}

}  // namespace tarvold
