#include "run_state/effects.hpp"

#include <cstring>

#include "platform/text_reader.hpp"
#include "platform/text_writer.hpp"
#include "run_state/output_identities.hpp"
#include "run_state/run_state.hpp"
#include "run_state/verify.hpp"

namespace tarvold {

platform::OpenOutcome
effect_open_existing(const char* name)
{
    return run_mode == RunMode::REAL ? platform::open_existing_file(name)
                                     : platform::predict_open_existing_file(name);
}

bool
effect_probe_new_file(const char* name)
{
    return run_mode == RunMode::REAL ? platform::probe_new_file(name)
                                     : platform::predict_create_new_file(name);
}

bool
effect_create_directory(const char* name)
{
    if (run_mode == RunMode::REAL) {
        return platform::create_directory(name);
    }
    directory_predicted = platform::predict_create_directory(name);
    return directory_predicted;
}

namespace {

// The other name of the last refusal.
char refused_name[ARGUMENT_LIMIT + platform::OWN_NAME_LIMIT + 5];

// What an open that gave no file, or the prediction of one, comes to.
OutputOutcome
failed_opening(const platform::OutputOpening& opening)
{
    switch (opening.outcome) {
    case platform::WriteOutcome::EXISTS:
        return OutputOutcome::KEPT;
    case platform::WriteOutcome::NOT_A_FILE:
        return OutputOutcome::IS_DEVICE;
    case platform::WriteOutcome::OTHER_NAME:
        std::strcpy(refused_name, opening.own_name);
        return OutputOutcome::HAS_OTHER_NAME;
    default:
        return OutputOutcome::FAILED;
    }
}

// Whether the file that `file_name` opens (or would open), of `identity`,
// may be written: not the template, not an earlier output by another name.
// Gives `allowed` when it may.
OutputOutcome
judge_identity(const platform::OutputOpening& opening, const char* file_name, OutputOutcome allowed)
{
    if (!opening.regular) {
        return allowed;
    }
    const platform::FileIdentity& identity = opening.identity;
    char earlier[ARGUMENT_LIMIT + 5];
    switch (find_same_file(identity, file_name, earlier)) {
    case SameFile::TEMPLATE:
        std::strcpy(refused_name, template_name);
        return OutputOutcome::IS_TEMPLATE;
    case SameFile::EARLIER_OUTPUT:
        std::strcpy(refused_name, earlier);
        return OutputOutcome::IS_EARLIER;
    case SameFile::NONE:
        break;
    }
    note_output_identity(identity, file_name);
    return allowed;
}

// Opens the output, and empties it only once it is known to be no file
// that the run must keep: the template, or an earlier output.
OutputOutcome
open_real_output(const char* file_name)
{
    static platform::OutputOpening opening;
    if (!platform::open_text_output_unemptied(current_output, file_name, no_clobber, opening)) {
        return failed_opening(opening);
    }
    const OutputOutcome outcome = judge_identity(opening, file_name, OutputOutcome::OPENED);
    if (outcome != OutputOutcome::OPENED) {
        platform::close_text_output(current_output);
        return outcome;
    }
    return platform::empty_text_output(current_output) ? OutputOutcome::OPENED
                                                       : OutputOutcome::FAILED;
}

OutputOutcome
predict_output(const char* file_name, bool made_by_the_run)
{
    // Every output file lies in base_path's directory: in one that the dry
    // run would make, nothing exists but what the run itself would make.
    if (made_by_the_run) {
        return no_clobber ? OutputOutcome::KEPT : OutputOutcome::EMPTIED;
    }
    if (directory_predicted) {
        return platform::predict_name_fits(file_name) && platform::predict_new_folder_takes_files()
                   ? OutputOutcome::CREATED
                   : OutputOutcome::FAILED;
    }
    if (no_clobber) {
        // The exclusive open refuses whatever has the name, a link that
        // leads nowhere included: what it makes is new, and no other name.
        if (platform::name_exists(file_name)) {
            return OutputOutcome::KEPT;
        }
        return platform::predict_create_new_file(file_name) ? OutputOutcome::CREATED
                                                            : OutputOutcome::FAILED;
    }
    static platform::OutputOpening opening;
    platform::predict_output(file_name, opening);
    switch (opening.outcome) {
    case platform::WriteOutcome::CREATE:
        return judge_identity(opening, file_name, OutputOutcome::CREATED);
    case platform::WriteOutcome::EMPTY:
        return judge_identity(opening, file_name, OutputOutcome::EMPTIED);
    default:
        return failed_opening(opening);
    }
}

}  // namespace

OutputOutcome
effect_open_output(const char* file_name, bool made_by_the_run)
{
    segment_line_ends = 0;
    segment_line_open = false;
    OutputOutcome outcome = OutputOutcome::CREATED;
    switch (run_mode) {
    case RunMode::REAL:
        return open_real_output(file_name);
    case RunMode::DRY:
        outcome = predict_output(file_name, made_by_the_run);
        break;
    case RunMode::CHECK:
        break;
    case RunMode::VERIFY:
        verify_open(file_name);
        break;
    }
    predicted_open = outcome == OutputOutcome::CREATED || outcome == OutputOutcome::EMPTIED;
    return outcome;
}

bool
is_refusal(OutputOutcome outcome)
{
    return outcome == OutputOutcome::IS_TEMPLATE || outcome == OutputOutcome::IS_EARLIER ||
           outcome == OutputOutcome::HAS_OTHER_NAME || outcome == OutputOutcome::IS_DEVICE;
}

const char*
effect_refused_name()
{
    return refused_name;
}

bool
effect_output_open()
{
    return run_mode == RunMode::REAL ? platform::is_open(current_output) : predicted_open;
}

void
effect_predict_line(const char* text, std::size_t length)
{
    if (run_mode == RunMode::VERIFY) {
        verify_line(text, length);
        return;
    }
    if (run_mode != RunMode::DRY || length == 0) {
        return;
    }
    const char* const end = text + length;
    for (const char* at = text; (at = static_cast<const char*>(std::memchr(
                                     at, '\n', static_cast<std::size_t>(end - at)))) != nullptr;
         ++at) {
        ++segment_line_ends;
    }
    segment_line_open = end[-1] != '\n';
}

bool
effect_close_output()
{
    if (run_mode == RunMode::VERIFY) {
        verify_close(predicted_open);
    }
    predicted_open = false;
    return platform::close_text_output(current_output);
}

}  // namespace tarvold
