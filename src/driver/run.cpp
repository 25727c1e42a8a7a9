#include "driver/run.hpp"

#include <cstring>

#include "driver/command_line.hpp"
#include "driver/console_texts.hpp"
#include "driver/skeletons.hpp"
#include "platform/console.hpp"
#include "platform/host.hpp"
#include "platform/text_reader.hpp"
#include "platform/text_writer.hpp"
#include "run_state/run_state.hpp"
#include "target/output_target.hpp"
#include "template/begun_files.hpp"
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

// The end of the template data file, or a read error taken like it.
int
end_template_run()
{
    const bool read_failed = template_file.read_failed;
    if (read_failed) {
        console_print("Error: couldn't read %s as the template data file!\n", template_name);
    }
    if (directive_count == 0) {
        console_print("Warning: No directives found in the template file!\n");
    }
    if (segment_open()) {
        end_segment();
    }
    platform::close_text_input(template_file);
    console_print("\nTARVOLD Processing Complete (%llu lines, %llu directives)\n",
                  static_cast<unsigned long long>(line_number - 1),
                  static_cast<unsigned long long>(directive_count));
    if (dry_run) {
        console_print("Dry run: nothing was created, emptied, written or deleted.\n");
    }
    return finish_run(read_failed || output_failed ? 1 : 0);
}

void
refuse_command_line(const CommandLine& line)
{
    switch (line.refusal) {
    case Refusal::UNKNOWN_OPTION:
        console_print("Error: unknown option %s; tarvold --help lists the options\n", line.refused);
        break;
    case Refusal::NEEDS_BASE_PATH:
        console_print("Error: %s needs a base path; tarvold --help lists the options\n",
                      line.refused);
        break;
    case Refusal::CHECK_ALONE:
        console_print("Error: --check writes nothing, and %s goes with a run only\n", line.refused);
        break;
    case Refusal::NONE:
        break;
    }
}

// --check [TEMPLATE]: `argument` is the template's name, or nullptr.
int
check_run(const char* argument)
{
    if (!select_template_name(argument)) {
        return finish_run(1);
    }
    if (!platform::open_text_input(template_file, template_name)) {
        console_print("Error: couldn't open %s as the template data file!\n", template_name);
        return finish_run(1);
    }
    const std::uint64_t warnings = check_template(template_file, template_name);
    return finish_run(warnings == 0 && !template_file.read_failed ? 0 : 1);
}

}  // namespace

bool
select_template_name(const char* argument)
{
    platform::close_text_input(template_file);
    if (!copy_argument(template_name, argument != nullptr ? argument : DEFAULT_TEMPLATE_NAME)) {
        console_print("Error: Template filename too long!\n");
        return false;
    }
    // A bare name that no entry of the current folder has may name a
    // skeleton: template_name is then the path of its template.
    if (argument != nullptr) {
        find_skeleton(argument, template_name);
    }
    return true;
}

bool
set_up_run(int argc, char** argv)
{
    if (!select_template_name(argc >= 3 ? argv[2] : nullptr)) {
        return false;
    }
    if (!copy_argument(base_path, argv[1])) {
        console_print("Error: Output filename too long!\n");
        return false;
    }
    if (!prepare_output_target()) {
        return false;
    }
    std::memcpy(replacement_text, base_path, std::strlen(base_path) + 1);
    build_output_names();
    // Sized once for the longest line this base path can make: no line is
    // ever cut, and nothing is allocated per line.
    output_line.assign(output_line_size(std::strlen(replacement_text)), '\0');
    return true;
}

bool
read_template_line()
{
    return platform::read_text_line(template_file, line_buffer, LINE_LIMIT) != 0;
}

int
main_entry(int argc, char** argv)
{
    // Descriptors 0 to 2 closed by the caller would be taken by the
    // template and the first output file, and console text written there.
    platform::host_fill_closed_standard_streams();
    reset_run_state();
    const CommandLine line = read_command_line(argc, argv);
    // For people and for scripts alike (shell completion, editors): these
    // print no banner.
    switch (line.action) {
    case Action::VERSION:
        print_version();
        return finish_run(0);
    case Action::LIST:
        list_skeletons();
        return finish_run(0);
    case Action::CHECK:
        return check_run(line.first_operand < argc ? argv[line.first_operand] : nullptr);
    default:
        break;
    }
    print_banner();
    // Out at once: a run that leaves no console byte never started.
    platform::console_flush();
    switch (line.action) {
    case Action::USAGE:
        print_usage();
        return finish_run(0);
    case Action::HELP:
        print_usage();
        print_options();
        return finish_run(0);
    case Action::REFUSED:
        refuse_command_line(line);
        return finish_run(1);
    default:
        break;
    }
    dry_run = line.dry_run;
    no_clobber = line.no_clobber;
    // The operands, behind the program's own name, as a run without options
    // has them.
    char** const operands = argv + line.first_operand - 1;
    const int operand_count = argc - line.first_operand + 1;
    if (!set_up_run(operand_count, operands)) {
        return finish_run(1);
    }
    if (!platform::open_text_input(template_file, template_name)) {
        console_print("Error: couldn't open %s as the template data file!\n", template_name);
        return finish_run(1);
    }
    console_print("Template file: %s\n", template_name);
    if (dry_run) {
        // Only a dry run notes the files begun; any other run leaves the
        // table untouched and out of its memory.
        forget_begun_files();
    }
    for (;;) {
        // Lines that need nothing but copying go through many at a time.
        line_number += pass_plain_lines();
        if (!read_template_line()) {
            break;
        }
        process_line();
        ++line_number;
    }
    return end_template_run();
}

}  // namespace tarvold
