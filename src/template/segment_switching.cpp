#include "template/segment_switching.hpp"

#include <cstdint>
#include <cstring>

#include "platform/console.hpp"
#include "platform/text_writer.hpp"
#include "run_state/effects.hpp"
#include "run_state/messages.hpp"
#include "run_state/run_state.hpp"
#include "template/begun_files.hpp"
#include "template/derived_markers.hpp"
#include "template/directive.hpp"
#include "template/line_output.hpp"
#include "template/output_file_name.hpp"
#include "template/plain_lines.hpp"
#include "template/segment_table.hpp"
#include "template/template_check.hpp"

namespace tarvold {
namespace {

using platform::console_print;

bool
checking()
{
    return run_mode == RunMode::CHECK;
}

// A check, and the comparison of a made template, print none of the run's
// messages.
bool
quiet()
{
    return run_mode == RunMode::CHECK || run_mode == RunMode::VERIFY;
}

void
report_write_failure(bool written, int row)
{
    if (!written) {
        console_print(text::CANNOT_WRITE_OUTPUT, segment_table[row].output_name);
        output_failed = true;
    }
}

// The length of the output name `name` without its padding blanks, for the
// messages that name a file in the middle of a sentence.
int
trimmed_length(const char* name)
{
    std::size_t length = std::strlen(name);
    while (length > 0 && name[length - 1] == ' ') {
        --length;
    }
    return static_cast<int>(length);
}

// In a dry run, says what the run would have done with the file of the
// segment just closed: the lines it would hold, counted as an editor counts
// them.
void
report_dry_segment()
{
    if (run_mode != RunMode::DRY) {
        return;
    }
    const char* name = segment_table[current_segment].output_name;
    const std::uint64_t lines = segment_line_ends + (segment_line_open ? 1 : 0);
    console_print(segment_existed ? text::DRY_EMPTIED : text::DRY_CREATED,
                  trimmed_length(name),
                  name,
                  static_cast<unsigned long long>(lines),
                  lines == 1 ? "" : "s");
}

// Says why the output `name` is refused and left as it is, as a create
// failure is told: the segment's lines go nowhere.
void
report_refusal(OutputOutcome outcome, const char* name)
{
    // The file's name: without padding blanks, and without a dot that they
    // leave alone at its end.
    int length = trimmed_length(name);
    if (length > 0 && name[length - 1] == '.') {
        --length;
    }
    const char* other = effect_refused_name();
    switch (outcome) {
    case OutputOutcome::IS_TEMPLATE:
        console_print(text::OUTPUT_IS_TEMPLATE, length, name, other);
        break;
    case OutputOutcome::IS_EARLIER:
        console_print(text::OUTPUT_IS_EARLIER, length, name, trimmed_length(other), other);
        break;
    case OutputOutcome::HAS_OTHER_NAME:
        console_print(text::OUTPUT_HAS_OTHER_NAME, length, name, other);
        break;
    default:
        console_print(text::OUTPUT_IS_DEVICE, length, name);
        break;
    }
}

// Creates (or empties) the file of `row` and makes it the open segment.
// "Opening file : %s   " is printed whether or not the file could be created.
// With --no-clobber an existing file is kept instead: the segment is open,
// its lines go nowhere, and a warning stands in place of the messages of
// its opening and closing. A dry run predicts all of it, and knows the files
// that its earlier segments would have made; a check takes each file as
// made, and warns of one begun a second time.
void
begin_segment(int row)
{
    char file_name[OUTPUT_NAME_LIMIT + 1];
    form_output_file_name(segment_table[row], file_name);
    current_segment = row;
    const std::size_t code = extension_code(segment_table[row].output_name);
    const std::uint64_t first = run_mode == RunMode::REAL ? 0 : first_begun_line(code);
    if (checking() && first != 0) {
        check_begun_again(row, first);
    }
    const OutputOutcome outcome = effect_open_output(file_name, first != 0);
    segment_existed = outcome == OutputOutcome::EMPTIED;
    if (outcome == OutputOutcome::KEPT) {
        segment_kept = true;
        const char* name = segment_table[row].output_name;
        console_print(
            run_mode == RunMode::DRY ? text::DRY_KEPT : text::KEPT, trimmed_length(name), name);
        return;
    }
    if (outcome != OutputOutcome::FAILED && !is_refusal(outcome) && run_mode != RunMode::REAL) {
        note_begun_file(code, checking() ? check_line_number() : line_number);
    }
    if (quiet()) {
        segment_begun_line = checking() ? check_line_number() : line_number;
        return;
    }
    console_print(text::OPENING, segment_table[row].output_name);
    if (outcome == OutputOutcome::FAILED) {
        console_print(text::CANNOT_CREATE_OUTPUT, segment_table[row].output_name);
        output_failed = true;
    } else if (is_refusal(outcome)) {
        report_refusal(outcome, segment_table[row].output_name);
        output_failed = true;
    }
}

void
begin_named_segment(int index)
{
    if (segment_open()) {
        if (quiet()) {
            if (checking()) {
                check_begin_while_open(index, segment_begun_line);
            }
            effect_close_output();
        } else {
            const bool kept = segment_kept;
            segment_kept = false;
            const bool written = kept || effect_close_output();
            // A kept file's warning ended its line; an opened file's message
            // did not, and the warning's leading line end ends it.
            console_print(kept ? text::CLOSING_FOR_BEGIN + 1 : text::CLOSING_FOR_BEGIN,
                          segment_table[index].directive,
                          static_cast<unsigned long long>(line_number),
                          segment_table[current_segment].output_name);
            report_write_failure(written, current_segment);
            if (!kept) {
                report_dry_segment();
            }
        }
    }
    begin_segment(index);
}

void
begin_user_segment()
{
    char user_extension[EXTENSION_WIDTH + 1];
    if (!take_user_extension(upper_line, user_extension)) {
        if (checking()) {
            check_illegal_directive();
        } else if (!quiet()) {
            console_print(text::ILLEGAL_DIRECTIVE, static_cast<unsigned long long>(line_number));
        }
        return;
    }
    if (segment_open()) {
        end_segment();
    }
    SegmentEntry& row = segment_table[SEG_USER];
    const std::size_t length = upper_case_copy(row.output_name, replacement_text);
    for (std::size_t i = 0; i <= EXTENSION_WIDTH; ++i) {
        row.output_name[length + i] = user_extension[i];
    }
    begin_segment(SEG_USER);
}

// Upper-cases the line into upper_line and gives the row of the directive
// it holds, or SEGMENT_COUNT.
int
find_directive_line()
{
    upper_case_copy(upper_line, line_buffer);
    return find_directive(upper_line);
}

}  // namespace

bool
segment_open()
{
    return effect_output_open() || segment_kept;
}

void
end_segment()
{
    if (segment_kept) {
        // Its warning stood in place of the messages of opening and closing.
        segment_kept = false;
        return;
    }
    const bool written = effect_close_output();
    if (quiet()) {
        return;
    }
    console_print(text::CLOSING, segment_table[current_segment].output_name);
    report_write_failure(written, current_segment);
    report_dry_segment();
}

void
handle_directive(int index)
{
    if (index == SEG_USER) {
        begin_user_segment();
    } else if (index == SEG_END) {
        if (segment_open()) {
            end_segment();
        } else if (checking()) {
            check_end_without_begin();
        } else if (!quiet()) {
            console_print(text::END_WITHOUT_BEGIN, static_cast<unsigned long long>(line_number));
        }
    } else {
        begin_named_segment(index);
    }
}

std::uint64_t
pass_plain_lines()
{
    // The lines a run copies, or that any run drops, go through many at a
    // time; a dry run counts the lines of an open file one by one, and a
    // check looks at every line.
    // In a template that asks for the derived names the scan, which knows
    // only %%APP, stands aside. The line that asks begins with a dollar
    // sign, so the scan never takes it.
    if (quiet() || (run_mode == RunMode::DRY && effect_output_open()) || markers_asked) {
        return 0;
    }
    platform::TextWriter* writer = platform::is_open(current_output) ? &current_output : nullptr;
    return take_plain_lines(template_file, writer, replacement_text, std::strlen(replacement_text));
}

void
process_line()
{
    // A line without the first character of every directive text is a
    // text line, and needs no upper-cased copy and no search. Most lines
    // never get here: pass_plain_lines takes them first.
    const int row = std::strchr(line_buffer, DIRECTIVE_START) == nullptr ? SEGMENT_COUNT
                                                                         : find_directive_line();
    if (row == SEGMENT_COUNT && directive_count == 0 && asks_for_derived_names(line_buffer)) {
        markers_asked = true;
    }
    if (checking()) {
        check_line(row, segment_open());
    }
    if (row != SEGMENT_COUNT) {
        handle_directive(row);
        ++directive_count;
    } else if (effect_output_open()) {
        const std::size_t length =
            markers_asked ? substitute_markers(output_line, line_buffer)
                          : substitute_marker(output_line, line_buffer, marker, replacement_text);
        if (run_mode == RunMode::REAL) {
            write_output_line(output_line, length, current_output);
        } else {
            effect_predict_line(output_line, length);
        }
    }
    if (checking()) {
        check_line_done();
    }
}

}  // namespace tarvold
