#include "template/segment_switching.hpp"

#include <cstdint>
#include <cstring>

#include "effects/effects.hpp"
#include "names/letter_case.hpp"
#include "run_state/run_state.hpp"
#include "template/derived_markers.hpp"
#include "template/directive.hpp"
#include "template/line_loop.hpp"
#include "template/line_output.hpp"
#include "template/output_file_name.hpp"
#include "template/plain_lines.hpp"
#include "template/segment_table.hpp"
#include "template/values.hpp"

namespace tarvold {
namespace {

// Opens the file of `row` (or its mode's stand-in for it) and makes it the
// open segment. With --no-clobber an existing file is kept instead: the
// segment is open, and its lines go nowhere.
void
begin_segment(int row)
{
    char file_name[OUTPUT_NAME_LIMIT + 1];
    form_output_file_name(row, file_name);
    current_segment = row;
    const OutputOutcome outcome = run_effects->open_output(row, file_name);
    segment_kept = outcome == OutputOutcome::KEPT;
    run_effects->segment_opened(row, outcome);
}

// Ends the open segment, if any, for the directive of `by_row`.
void
close_for(int by_row)
{
    const bool kept = segment_kept;
    segment_kept = false;
    const bool written = kept || run_effects->close_output();
    run_effects->segment_closed(current_segment, by_row, written, kept);
}

void
begin_named_segment(int index)
{
    if (segment_open()) {
        close_for(index);
    }
    begin_segment(index);
}

void
begin_user_segment()
{
    char user_extension[EXTENSION_WIDTH + 1];
    if (!read_user_extension(upper_line, user_extension)) {
        run_effects->illegal_directive();
        return;
    }
    if (segment_open()) {
        end_segment();
    }
    char* name = output_names[SEG_USER];
    const std::size_t length = upper_case_copy(name, replacement_text);
    for (std::size_t i = 0; i <= EXTENSION_WIDTH; ++i) {
        name[length + i] = user_extension[i];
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
    return run_effects->output_open() || segment_kept;
}

void
end_segment()
{
    close_for(SEG_END);
}

void
handle_directive(int index)
{
    if (index == SEG_USER) {
        begin_user_segment();
    } else if (index == SEG_END) {
        if (segment_open()) {
            end_segment();
        } else {
            run_effects->end_without_begin();
        }
    } else {
        begin_named_segment(index);
    }
}

std::uint64_t
pass_plain_lines()
{
    // The lines a run copies, or that any run drops, go through many at a
    // time, where the mode lets them (a dry run counts the lines of an open
    // file one by one, and a check looks at every line). In a template that
    // asks for the derived names the scan, which knows only %%APP, stands
    // aside. The line that asks begins with a dollar sign, so the scan never
    // takes it.
    if constexpr (FAST_PATH_BUILT) {
        if (markers_asked || !run_effects->takes_plain_lines()) {
            return 0;
        }
        platform::TextWriter* writer =
            platform::is_open(current_output) ? &current_output : nullptr;
        return take_plain_lines(
            template_file, writer, replacement_text, std::strlen(replacement_text));
    }
    return 0;
}

void
process_line()
{
    // A line without the first character of every directive text is a
    // text line, and needs no upper-cased copy and no search. Most lines
    // never get here: pass_plain_lines takes them first.
    // A text line ($TEXT) is text in all its pieces, whatever they hold.
    const bool text_line =
        markers_asked && (line_goes_on ? piece_of_text_line : begins_text_line(line_buffer));
    const bool line_ends = line_length != 0 && line_buffer[line_length - 1] == '\n';
    const char* text = line_buffer;
    if (text_line && !line_goes_on) {
        text += TEXT_LINE_LENGTH + 1;
    }
    line_goes_on = !line_ends;
    piece_of_text_line = text_line;
    const int row = text_line || std::strchr(line_buffer, DIRECTIVE_START) == nullptr
                        ? SEGMENT_COUNT
                        : find_directive_line();
    if (directive_count == 0) {
        // Before the first directive: the line that asks for the derived
        // names, the lines that name values; at the first directive the
        // values are fixed, and a fault of theirs stops the reading.
        if (row == SEGMENT_COUNT && asks_for_derived_names(line_buffer)) {
            if (!markers_asked) {
                watch_template();
            }
            markers_asked = true;
            // Before any file is made: a name that its make file cannot
            // build is refused.
            if (!base_name_fits_make()) {
                template_values.failed = true;
                return;
            }
        } else if (row == SEGMENT_COUNT && markers_asked && names_a_value(line_buffer)) {
            name_value(line_buffer);
        } else if (row != SEGMENT_COUNT) {
            fix_values();
        }
        if (template_values.failed) {
            return;
        }
    }
    run_effects->line_seen(row, segment_open());
    if (row != SEGMENT_COUNT) {
        handle_directive(row);
        ++directive_count;
    } else if (run_effects->output_open()) {
        const std::size_t length =
            text_line       ? substitute_text_line(output_line, text)
            : markers_asked ? substitute_markers(output_line, line_buffer)
                            : substitute_marker(output_line, line_buffer, replacement_text);
        run_effects->write_line(output_line, length);
    }
    run_effects->line_done();
}

}  // namespace tarvold
