#include "modes/segment_reports.hpp"

#include <cstring>

#include "messages/messages.hpp"
#include "modes/made_outputs.hpp"
#include "modes/output_identities.hpp"
#include "platform/console.hpp"
#include "platform/host_kind.hpp"
#include "run_state/run_state.hpp"
#include "template/output_file_name.hpp"
#include "template/segment_table.hpp"

namespace tarvold {

using platform::console_print;

int
trimmed_length(const char* name)
{
    std::size_t length = std::strlen(name);
    while (length > 0 && name[length - 1] == ' ') {
        --length;
    }
    return static_cast<int>(length);
}

void
report_output_refused(int row, OutputOutcome outcome, bool line_pending)
{
    // Each message begins with the line end that ends a pending line.
    const char* name = output_names[row];
    // The file's name: without padding blanks, and without a dot that they
    // leave alone at its end.
    int length = trimmed_length(name);
    if (length > 0 && name[length - 1] == '.') {
        --length;
    }
    switch (outcome) {
    case OutputOutcome::FAILED:
        console_print(line_pending ? text::CANNOT_CREATE_OUTPUT : text::CANNOT_CREATE_OUTPUT + 1,
                      name);
        break;
    case OutputOutcome::IS_TEMPLATE:
        console_print(line_pending ? text::OUTPUT_IS_TEMPLATE : text::OUTPUT_IS_TEMPLATE + 1,
                      length,
                      name,
                      refused_name);
        break;
    case OutputOutcome::IS_EARLIER:
        console_print(line_pending ? text::OUTPUT_IS_EARLIER : text::OUTPUT_IS_EARLIER + 1,
                      length,
                      name,
                      trimmed_length(refused_name),
                      refused_name);
        break;
    case OutputOutcome::HAS_OTHER_NAME:
        console_print(line_pending ? text::OUTPUT_HAS_OTHER_NAME : text::OUTPUT_HAS_OTHER_NAME + 1,
                      length,
                      name,
                      refused_name);
        break;
    default:
        console_print(
            line_pending ? text::OUTPUT_IS_DEVICE : text::OUTPUT_IS_DEVICE + 1, length, name);
        break;
    }
    output_failed = true;
}

void
report_segment_opened(int row, OutputOutcome outcome, bool predicted)
{
    const char* name = output_names[row];
    // What the program's record lists: the files made and those kept.
    if constexpr (!platform::ON_DOS) {
        if (outcome == OutputOutcome::KEPT || outcome == OutputOutcome::OPENED ||
            outcome == OutputOutcome::CREATED || outcome == OutputOutcome::EMPTIED) {
            char file_name[OUTPUT_NAME_LIMIT + 1];
            form_output_file_name(row, file_name);
            note_made_output(file_name, outcome == OutputOutcome::KEPT);
        }
    }
    // A kept file's warning stands in place of the messages of its opening
    // and closing.
    if (outcome == OutputOutcome::KEPT) {
        console_print(predicted ? text::DRY_KEPT : text::KEPT, trimmed_length(name), name);
        return;
    }
    // Printed whether or not the file could be created.
    console_print(text::OPENING, name);
    if (outcome == OutputOutcome::FAILED || is_refusal(outcome)) {
        report_output_refused(row, outcome, true);
    }
}

void
report_segment_closed(int row, int by_row, bool written, bool kept)
{
    const char* name = output_names[row];
    if (by_row == SEG_END && kept) {
        // Its warning stood in place of the messages of opening and closing.
        return;
    }
    if (by_row == SEG_END) {
        console_print(text::CLOSING, name);
    } else {
        // A kept file's warning ended its line; an opened file's message
        // did not, and the warning's leading line end ends it.
        console_print(kept ? text::CLOSING_FOR_BEGIN + 1 : text::CLOSING_FOR_BEGIN,
                      segment_table[by_row].directive,
                      static_cast<unsigned long long>(line_number),
                      name);
    }
    if (!written) {
        console_print(text::CANNOT_WRITE_OUTPUT, name);
        output_failed = true;
    }
}

void
report_directory_attempted(const char* name)
{
    console_print(text::ATTEMPTING_SUBDIRECTORY, name);
}

void
report_directory_made(const char* name)
{
    console_print(text::CREATED_SUBDIRECTORY, name);
}

void
report_directory_predicted(const char* name)
{
    console_print(text::DRY_SUBDIRECTORY, name);
}

void
report_illegal_directive()
{
    console_print(text::ILLEGAL_DIRECTIVE, static_cast<unsigned long long>(line_number));
}

void
report_end_without_begin()
{
    console_print(text::END_WITHOUT_BEGIN, static_cast<unsigned long long>(line_number));
}

void
report_value_line_fault(const char* why)
{
    console_print(
        text::VALUE_LINE_FAULT, template_name, static_cast<unsigned long long>(line_number), why);
    template_values.failed = true;
}

}  // namespace tarvold
