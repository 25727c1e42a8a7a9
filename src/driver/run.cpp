#include "driver/run.hpp"

#include <cstring>

#include "driver/check_templates.hpp"
#include "driver/command_line.hpp"
#include "driver/console_texts.hpp"
#include "driver/failure_hint.hpp"
#include "driver/options.hpp"
#include "driver/run_modes.hpp"
#include "driver/run_records.hpp"
#include "messages/messages.hpp"
#include "modes/modes.hpp"
#include "modes/output_identities.hpp"
#include "names/windows_name_check.hpp"
#include "names/windows_names.hpp"
#include "platform/console.hpp"
#include "platform/disk.hpp"
#include "platform/memory_limit.hpp"
#include "platform/text_reader.hpp"
#include "platform/text_writer.hpp"
#include "run_state/run_state.hpp"
#include "skeletons/lookup.hpp"
#include "skeletons/make_skeleton.hpp"
#include "target/output_target.hpp"
#include "template/derived_markers.hpp"
#include "template/line_loop.hpp"
#include "template/segment_switching.hpp"
#include "template/segment_table.hpp"
#include "text/quoted_text.hpp"
#include "values/given_values.hpp"

namespace tarvold {
namespace {

using platform::console_print;

constexpr const char* DEFAULT_TEMPLATE_NAME = "TARVOLD.DAT";

// template_name is the path of the template of a skeleton that the
// template operand named.
bool template_is_skeleton = false;

// Copies `text` whole into `field`; gives false, storing nothing, when it is
// longer than ARGUMENT_LIMIT.
bool
copy_argument(char (&field)[ARGUMENT_LIMIT + 1], const char* text)
{
    const std::size_t length = std::strlen(text);
    if (length > ARGUMENT_LIMIT) {
        return false;
    }
    std::memcpy(field, text, length + 1);
    return true;
}

// The end of the template data file, or a read error taken like it, in a
// run: a template without a directive, which has no segment open, is
// warned of, and the completion line ends the run.
int
end_template_run()
{
    const bool read_failed = end_template_reading();
    if (directive_count == 0) {
        console_print(text::NO_DIRECTIVES);
        // Notepad's "Unicode": on Windows, where it is made, say why.
        if (WINDOWS_NAME_RULES && template_utf16) {
            console_print(text::UTF16_TEMPLATE, template_name);
        }
    }
    console_print(text::COMPLETE,
                  static_cast<unsigned long long>(line_number - 1),
                  static_cast<unsigned long long>(directive_count));
    return read_failed || output_failed ? 1 : 0;
}

// The record's watches of the bytes read and written, from the template's
// first line to the run's last output.
void
start_watches()
{
    if constexpr (RECORDS_BUILT) {
        start_record_watches();
    }
}

void
end_watches()
{
    if constexpr (RECORDS_BUILT) {
        end_record_watches();
    }
}

}  // namespace

int
run_to_end(const CommandLine& line, char** argv, bool& ended)
{
    ended = false;
    // A run empties each file it writes: over a program with a record,
    // none is written while one holds the user's edits, unless asked.
    if constexpr (RECORDS_BUILT) {
        start_run_record();
        if (!line.force && !line.keep_existing && !run_keeps_no_edit(argv[1])) {
            return 1;
        }
    }
    if (!set_up_run(line.operand_count + 1, argv) ||
        !open_template(line.operand_count >= 2 ? argv[2] : nullptr, line.run_options)) {
        return 1;
    }
    console_print(text::TEMPLATE_FILE, template_name);
    start_watches();
    read_template_lines();
    if (template_values.failed) {
        end_watches();
        return 1;
    }
    ended = true;
    int status = end_template_run();
    end_watches();
    // What made the program's files, for --update and --diff.
    if constexpr (RECORDS_BUILT) {
        const bool predict = (line.mode & MODE_DRY_RUN) != 0;
        const char* source = line.operand_count >= 2 ? argv[2] : DEFAULT_TEMPLATE_NAME;
        if (status == 0 && markers_asked &&
            !keep_record_of_run(argv[1], source, predict, template_is_skeleton)) {
            status = 1;
        }
    }
    return status;
}

int
run_template(const CommandLine& line, char** argv)
{
    run_effects = &real_run;
    bool ended = false;
    return run_to_end(line, argv, ended);
}

namespace {

// What --set is refused for.
void
refuse_set(const CommandLine& line)
{
    if (line.refusal == Refusal::NEEDS_ARGUMENT) {
        console_print(text::SET_NEEDS_VALUE);
    } else if (line.refusal == Refusal::BAD_ARGUMENT) {
        char quoted[text::QUOTED_TEXT_LIMIT + 4];
        text::quote_typed_text(line.refused, quoted, sizeof quoted);
        console_print(text::SET_MALFORMED, quoted);
    } else {
        console_print(text::SET_TOO_MANY, static_cast<unsigned long long>(SET_LIMIT));
    }
}

void
refuse_command_line(const CommandLine& line)
{
    switch (line.refusal) {
    case Refusal::UNKNOWN_OPTION:
        console_print(text::UNKNOWN_OPTION, line.refused);
        break;
    case Refusal::NEEDS_BASE_PATH:
        console_print(text::NEEDS_BASE_PATH, line.refused);
        break;
    case Refusal::CONFLICT:
        console_print(text::OPTIONS_CONFLICT, line.refused, line.other);
        break;
    case Refusal::OLD_NEEDS_TEMPLATE:
        if constexpr (built_here(OptionKind::OLD)) {
            console_print(text::OLD_NEEDS_TEMPLATE);
        }
        break;
    case Refusal::OLD_WITHOUT_UPDATE:
        if constexpr (built_here(OptionKind::OLD)) {
            console_print(text::OLD_WITHOUT_UPDATE, line.refused);
        }
        break;
    case Refusal::NEEDS_ARGUMENT:
    case Refusal::BAD_ARGUMENT:
    case Refusal::TOO_MANY:
        if constexpr (built_here(OptionKind::SET)) {
            refuse_set(line);
        }
        break;
    case Refusal::NONE:
        break;
    }
}

// What the command line asks for, after the banner where its row asks for
// one: the actions that this build has, the usage and help screens, the
// refusal of the command line, or a run in its mode.
int
act(const CommandLine& line, char** argv)
{
    const int count = line.operand_count;
    if constexpr (built_here(OptionKind::SET)) {
        give_values(option_of(OptionKind::SET).spellings[0],
                    line.set,
                    line.set_count,
                    line.action == Action::RUN);
    }
    switch (line.action) {
    case Action::USAGE:
        print_usage();
        return 0;
    case Action::HELP:
        print_usage();
        print_options();
        return 0;
    case Action::VERSION:
        print_version();
        return 0;
    case Action::LIST:
        if constexpr (built_here(OptionKind::LIST)) {
            return list_skeletons(count, argv + 1) ? 0 : 1;
        }
        break;
    case Action::CHECK:
        if constexpr (built_here(OptionKind::CHECK)) {
            return check_templates(count, argv + 1);
        }
        break;
    case Action::MAKE_SKELETON:
        if constexpr (built_here(OptionKind::MAKE_SKELETON)) {
            const char* option = option_for(Action::MAKE_SKELETON)->spellings[0];
            if (count == 0) {
                console_print(text::NEEDS_BASE_PATH, option);
                return 1;
            }
            return make_skeleton_run(option, count, argv + 1);
        }
        break;
    case Action::REFUSED:
        refuse_command_line(line);
        return 1;
    case Action::RUN:
        // The door's policy for outputs, for every mode alike.
        platform::set_keep_existing(line.keep_existing);
        if constexpr (built_here(OptionKind::DRY_RUN)) {
            return run_mode(line).run(line, argv);
        }
        return run_template(line, argv);
    }
    return 1;
}

}  // namespace

int
finish_run(int status, int trouble)
{
    platform::close_text_output(current_output);
    platform::close_text_input(template_file);
    return platform::console_flush() ? status : trouble;
}

bool
end_template_reading()
{
    const bool read_failed = template_file.read_failed;
    if (read_failed) {
        console_print(text::TEMPLATE_CANNOT_READ, template_name);
    }
    if (segment_open()) {
        end_segment();
    }
    platform::close_text_input(template_file);
    return read_failed;
}

bool
open_template(const char* argument, bool hint)
{
    // The template a run is given is read as every filter reads one, a
    // FIFO waited on for its writer; a skeleton's is the program's own,
    // and only a regular file is read, never waited on.
    bool not_regular = false;
    const bool opened =
        template_is_skeleton
            ? platform::open_regular_text_input(template_file, template_name, not_regular)
            : platform::open_text_input(template_file, template_name);
    if (opened) {
        // No output may be the template: the run would empty what it reads.
        platform::FileIdentity identity;
        if (platform::identify_text_input(template_file, template_name, identity)) {
            note_template_identity(identity, template_name);
        }
        return true;
    }
    failure = Failure::TEMPLATE;
    if (not_regular) {
        console_print(text::SKELETON_NOT_REGULAR, template_name);
        return false;
    }
    console_print(text::TEMPLATE_CANNOT_OPEN, template_name);
    if constexpr (SKELETONS_BUILT) {
        if (hint && (argument == nullptr || is_skeleton_name(argument))) {
            print_skeleton_hint();
        }
    }
    return false;
}

bool
select_template_name(const char* argument)
{
    platform::close_text_input(template_file);
    template_is_skeleton = false;
    if (!copy_argument(template_name, argument != nullptr ? argument : DEFAULT_TEMPLATE_NAME)) {
        console_print(text::TEMPLATE_NAME_TOO_LONG);
        return false;
    }
    // A bare name that no file of the current folder has may name a
    // skeleton: template_name is then the path of its template.
    if constexpr (SKELETONS_BUILT) {
        if (argument != nullptr) {
            template_is_skeleton = find_skeleton(argument, template_name);
        }
    }
    // A device would be read in its place (nul.txt reads NUL).
    return check_windows_name(template_name);
}

bool
set_up_run(int argc, char** argv)
{
    if (!select_template_name(argc >= 3 ? argv[2] : nullptr)) {
        return false;
    }
    if (!copy_argument(base_path, argv[1])) {
        console_print(text::BASE_PATH_TOO_LONG);
        return false;
    }
    // Before anything is made: the year of a malformed date is not the one
    // the caller asked for.
    if (!check_source_date()) {
        return false;
    }
    build_derived_names();
    if (!base_name_taken_before_run()) {
        return false;
    }
    if (!prepare_output_target()) {
        return false;
    }
    std::memcpy(replacement_text, base_path, std::strlen(base_path) + 1);
    build_output_names();
    build_derived_names();
    return true;
}

namespace {

// What main_entry does before the console's last write.
int
run_command_line(int argc, char** argv)
{
    // Descriptors 0 to 2 closed by the caller would be taken by the
    // template and the first output file, and console text written there.
    platform::fill_closed_standard_streams();
    reset_run_state();
    forget_output_identities();
    // A command line that may have been cut could name another file than
    // the one typed (T.DAT cut to T.DA): nothing is made of it.
    if (!platform::command_line_whole()) {
        print_banner();
        console_print(text::COMMAND_LINE_CUT);
        return 1;
    }
    // The operands move to argv[1] on, behind the program's name.
    const CommandLine line = read_command_line(argc, argv);
    // The actions that only report print no banner, for people and scripts
    // alike (shell completion, editors, patch).
    if (line.banner) {
        print_banner();
        // Out at once: a run that leaves no console byte never started.
        platform::console_flush();
    }
    const bool run = line.action == Action::RUN;
    int trouble = 1;
    if constexpr (built_here(OptionKind::DIFF)) {
        trouble = run ? run_mode(line).trouble : 1;
        // The files compared, merged or made are held in memory: when it
        // runs out, the run says so and stops, with no half answer.
        platform::stop_when_memory_runs_out(text::OUT_OF_MEMORY, trouble);
        platform::give_back_large_blocks();
    }
    const int status = finish_run(act(line, argv), trouble);
    if constexpr (SKELETONS_BUILT) {
        const int named = run_mode(line).template_operand;
        if (status != 0 && run) {
            tell_failure_hint(line.operand_count >= named ? argv[named] : nullptr);
        }
    }
    return status;
}

}  // namespace

int
main_entry(int argc, char** argv)
{
    const int status = run_command_line(argc, argv);
    // Whatever path ended the run, what it printed goes out.
    platform::console_flush();
    return status;
}

}  // namespace tarvold
