/*
 * Holds the globals that the reading of one template shares and puts them back to their starting
 * values. The reset between templates closes both files but keeps the chosen mode; the full reset
 * runs it and then drops the mode too. Apart from derived_names, texts are emptied by their first
 * byte alone, so older bytes remain behind the terminator.
 */
#include "run_state/run_state.hpp"

#include <cstdio>
#include <cstring>

namespace tarvold {

char template_name[ARGUMENT_LIMIT + 1] = "";
platform::TextReader template_file;
char base_path[ARGUMENT_LIMIT + 1] = "";
char replacement_text[ARGUMENT_LIMIT + 1] = "";
char line_buffer[LINE_LIMIT + 1] = "";
std::size_t line_length = 0;
bool markers_asked = false;
bool line_goes_on = false;
bool piece_of_text_line = false;
bool template_utf16 = false;
char upper_line[LINE_LIMIT + 1] = "";
char output_line[OUTPUT_LINE_SIZE] = "";
std::uint64_t line_number = 1;
std::uint64_t directive_count = 0;
platform::TextWriter current_output;
int current_segment = 0;
bool output_failed = false;
const RunEffects* run_effects = nullptr;
bool segment_kept = false;
Failure failure = Failure::NONE;
char output_names[SEGMENT_ROWS][OUTPUT_NAME_LIMIT + 1] = {};
DerivedNames derived_names;
TemplateValues template_values;

bool
begins_utf16(const char* line, std::size_t length)
{
    // Both bytes are read before the length is tested, so `line` must have two readable characters
    // even when `length` is 0 or 1.
    const auto first = static_cast<unsigned char>(line[0]);
    const auto second = static_cast<unsigned char>(line[1]);
    return length >= 2 && ((first == 0xFF && second == 0xFE) || (first == 0xFE && second == 0xFF));
}

void
reset_template_run()
{
    template_name[0] = '\0';
    platform::close_text_input(template_file);
    base_path[0] = '\0';
    replacement_text[0] = '\0';
    line_buffer[0] = '\0';
    line_length = 0;
    markers_asked = false;
    line_goes_on = false;
    piece_of_text_line = false;
    template_utf16 = false;
    upper_line[0] = '\0';
    output_line[0] = '\0';
    line_number = 1;
    directive_count = 0;
    // Nothing is taken from this close, so a caller that must know whether the last writes
    // succeeded has to close the output before the reset.
    platform::close_text_output(current_output);
    current_segment = 0;
    output_failed = false;
    segment_kept = false;
    failure = Failure::NONE;
    for (char* name : output_names) {
        name[0] = '\0';
    }
    derived_names = DerivedNames{};
    // Only the values named are cleared, as few as the template names.
    for (std::size_t i = 0; i < template_values.count; ++i) {
        template_values.names[i][0] = '\0';
        template_values.texts[i][0] = '\0';
    }
    // Zeroed only after the loop that it bounds. Lengths, sources and line numbers keep their old
    // contents, so a slot taken again must be filled whole.
    template_values.count = 0;
    for (std::size_t i = 0; i < template_values.form_count; ++i) {
        template_values.form_names[i][0] = '\0';
    }
    template_values.form_count = 0;
    template_values.fixed = false;
    template_values.failed = false;
}

void
reset_run_state()
{
    reset_template_run();
    run_effects = nullptr;
}

}  // namespace tarvold
