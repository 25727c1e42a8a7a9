#include "driver/run.hpp"

#include <cstring>

#include "driver/command_line.hpp"
#include "driver/console_texts.hpp"
#include "driver/make_skeleton.hpp"
#include "driver/skeletons.hpp"
#include "platform/console.hpp"
#include "platform/text_reader.hpp"
#include "platform/text_writer.hpp"
#include "platform/windows_names.hpp"
#include "run_state/messages.hpp"
#include "run_state/output_identities.hpp"
#include "run_state/run_state.hpp"
#include "target/output_target.hpp"
#include "target/windows_name_check.hpp"
#include "template/begun_files.hpp"
#include "template/derived_markers.hpp"
#include "template/line_output.hpp"
#include "template/segment_switching.hpp"
#include "template/segment_table.hpp"
#include "template/template_check.hpp"

namespace tarvold {
namespace {

using platform::console_print;

constexpr const char* DEFAULT_TEMPLATE_NAME = "TARVOLD.DAT";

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

// The one way out of a run: closes every open file, writes out the console
// and gives `status` back as the exit status, or 1 when a console write
// failed: a run whose messages were lost did not end well.
int
finish_run(int status)
{
    platform::close_text_output(current_output);
    platform::close_text_input(template_file);
    return platform::console_flush() ? status : 1;
}

// Opens template_name into template_file; on failure prints the error and,
// with `hint`, the skeletons when `argument` (the name typed, or nullptr
// for the default) could have named one. A run without options ends with
// the error line alone, as it always has.
bool
open_template(const char* argument, bool hint)
{
    if (platform::open_text_input(template_file, template_name)) {
        // No output may be the template: the run would empty what it reads.
        platform::FileIdentity identity;
        if (platform::identify_text_input(template_file, template_name, identity)) {
            note_template_identity(identity);
        }
        return true;
    }
    console_print(text::TEMPLATE_CANNOT_OPEN, template_name);
    if (hint && (argument == nullptr || is_skeleton_name(argument))) {
        print_skeleton_hint();
    }
    return false;
}

// The end of the template data file, or a read error taken like it.
int
end_template_run()
{
    const bool read_failed = template_file.read_failed;
    if (read_failed) {
        console_print(text::TEMPLATE_CANNOT_READ, template_name);
    }
    if (directive_count == 0) {
        console_print(text::NO_DIRECTIVES);
        // Notepad's "Unicode": on Windows, where it is made, say why.
        if (platform::WINDOWS_NAME_RULES && template_utf16) {
            console_print(text::UTF16_TEMPLATE, template_name);
        }
    }
    if (segment_open()) {
        end_segment();
    }
    platform::close_text_input(template_file);
    console_print(text::COMPLETE,
                  static_cast<unsigned long long>(line_number - 1),
                  static_cast<unsigned long long>(directive_count));
    if (run_mode == RunMode::DRY) {
        console_print(text::DRY_DONE);
    }
    return finish_run(read_failed || output_failed ? 1 : 0);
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
    case Refusal::NONE:
        break;
    }
}

// --check [TEMPLATE]...: each of the `count` templates of `names` (or
// TARVOLD.DAT when there is none) read as a run reads it, with warnings
// for effects. Status 1 when any has a warning or cannot be read.
int
check_run(int count, char** names)
{
    bool failed = false;
    for (int i = 0; i < (count == 0 ? 1 : count); ++i) {
        const char* argument = count == 0 ? nullptr : names[i];
        reset_run_state();
        run_mode = RunMode::CHECK;
        if (!select_template_name(argument) || !open_template(argument, true)) {
            failed = true;
            continue;
        }
        // No base path: the output names are their extensions alone.
        build_output_names();
        forget_begun_files();
        check_start(template_name);
        read_template_lines();
        if (check_finish(template_file) != 0 || template_file.read_failed) {
            failed = true;
        }
        if (template_file.read_failed) {
            console_print(text::TEMPLATE_CANNOT_READ, template_name);
        }
        platform::close_text_input(template_file);
    }
    return finish_run(failed ? 1 : 0);
}

// The actions that print no banner, for people and scripts alike (shell
// completion, editors): the version, the skeletons, the check, a made
// skeleton.
bool
is_report(Action action)
{
    return action == Action::VERSION || action == Action::LIST || action == Action::CHECK ||
           action == Action::MAKE_SKELETON;
}

int
report(const CommandLine& line, char** argv)
{
    switch (line.action) {
    case Action::VERSION:
        print_version();
        return finish_run(0);
    case Action::LIST:
        return finish_run(list_skeletons(line.operand_count, argv + 1) ? 0 : 1);
    case Action::CHECK:
        return check_run(line.operand_count, argv + 1);
    default:
        return finish_run(make_skeleton_run(line.operand_count, argv + 1));
    }
}

// What the banner is followed by when there is no run: the usage screen,
// the help screen, or the refusal of the command line.
int
answer_without_run(const CommandLine& line)
{
    switch (line.action) {
    case Action::USAGE:
        print_usage();
        return finish_run(0);
    case Action::HELP:
        print_usage();
        print_options();
        return finish_run(0);
    default:
        refuse_command_line(line);
        return finish_run(1);
    }
}

// The run of a template, or its dry run: set-up, the template opened, its
// lines, the end of the run.
int
run_template(const CommandLine& line, char** argv)
{
    run_mode = line.dry_run ? RunMode::DRY : RunMode::REAL;
    no_clobber = line.no_clobber;
    if (!set_up_run(line.operand_count + 1, argv)) {
        return finish_run(1);
    }
    if (!open_template(line.operand_count >= 2 ? argv[2] : nullptr,
                       run_mode == RunMode::DRY || no_clobber)) {
        return finish_run(1);
    }
    console_print(text::TEMPLATE_FILE, template_name);
    // A dry run notes the files that its segments would make; a run leaves
    // the table untouched and out of its memory.
    if (run_mode == RunMode::DRY) {
        forget_begun_files();
    }
    read_template_lines();
    return end_template_run();
}

}  // namespace

bool
select_template_name(const char* argument)
{
    platform::close_text_input(template_file);
    if (!copy_argument(template_name, argument != nullptr ? argument : DEFAULT_TEMPLATE_NAME)) {
        console_print(text::TEMPLATE_NAME_TOO_LONG);
        return false;
    }
    // A bare name that no file of the current folder has may name a
    // skeleton: template_name is then the path of its template.
    if (argument != nullptr) {
        find_skeleton(argument, template_name);
    }
    // A device would be read in its place (nul.txt reads NUL).
    return check_windows_name(template_name);
}

void
read_template_lines()
{
    for (;;) {
        // Lines that need nothing but copying go through many at a time.
        line_number += pass_plain_lines();
        if (run_mode == RunMode::CHECK && check_stopped()) {
            break;
        }
        if (!read_template_line()) {
            break;
        }
        process_line();
        ++line_number;
    }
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
    if (!prepare_output_target()) {
        return false;
    }
    std::memcpy(replacement_text, base_path, std::strlen(base_path) + 1);
    build_output_names();
    build_derived_names();
    return true;
}

bool
read_template_line()
{
    line_length = platform::read_text_line(template_file, line_buffer, LINE_LIMIT);
    if (line_number == 1 && begins_utf16(line_buffer, line_length)) {
        template_utf16 = true;
    }
    return line_length != 0;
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
    // The operands move to argv[1] on, behind the program's name.
    const CommandLine line = read_command_line(argc, argv);
    if (is_report(line.action)) {
        return report(line, argv);
    }
    print_banner();
    // Out at once: a run that leaves no console byte never started.
    platform::console_flush();
    if (line.action != Action::RUN) {
        return answer_without_run(line);
    }
    return run_template(line, argv);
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
