/*
 * Drives a template through a run: plain lines pass in bulk, and each other line is read into
 * line_buffer and handed to process_line, until the input ends, the mode stops or a value fails. A
 * watch, set beforehand, can receive the template's bytes meanwhile. A look ahead uses the same
 * reader and globals to refuse a base name early.
 */
#include "template/line_loop.hpp"

#include "effects/effects.hpp"
#include "names/letter_case.hpp"
#include "names/make_name.hpp"
#include "platform/host_kind.hpp"
#include "platform/text_reader.hpp"
#include "run_state/run_state.hpp"
#include "template/derived_markers.hpp"
#include "template/directive.hpp"
#include "template/segment_switching.hpp"
#include "template/values.hpp"

namespace tarvold {
namespace {

const TemplateWatch* template_watch = nullptr;
bool template_watched = false;  // the watch sees the template from its first byte
bool seen_whole = false;

}  // namespace

void
use_template_watch(const TemplateWatch* watch)
{
    template_watch = watch;
}

void
watch_template()
{
    if (platform::ON_DOS || template_watch == nullptr) {
        return;
    }
    template_watch->begin(template_watch->context);
    template_watched =
        platform::see_from_start(template_file, template_watch->see, template_watch->context);
}

bool
template_seen_whole()
{
    return seen_whole;
}

void
read_template_lines()
{
    // Cleared before the loop, so that a watch on an earlier template cannot count for this one.
    template_watched = false;
    seen_whole = false;
    for (;;) {
        // Lines that need nothing but copying go through many at a time.
        line_number += pass_plain_lines();
        if (run_effects->stopped()) {
            break;
        }
        if (!read_template_line()) {
            break;
        }
        process_line();
        // A failed value leaves at once: seen_whole stays false and fix_values is not called.
        if (template_values.failed) {
            return;
        }
        ++line_number;
    }
    seen_whole = template_watched && template_file.read_to_end && !template_file.read_failed;
    // A template without a directive fixes its values at its end.
    fix_values();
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

bool
base_name_taken_before_run()
{
    bool not_regular = false;
    // The name is tested first, so a name without a refused byte never opens the template.
    if (first_refused_byte(derived_names.base) == nullptr ||
        !platform::open_regular_text_input(template_file, template_name, not_regular)) {
        return true;
    }
    // The lines before the first directive, as the run reads them.
    bool asks = false;
    while (!asks && read_template_line()) {
        upper_case_copy(upper_line, line_buffer);
        if (find_directive(upper_line) != SEGMENT_COUNT) {
            break;
        }
        // Compared as read, not in capitals: "$markers" does not ask.
        asks = asks_for_derived_names(line_buffer);
    }
    platform::close_text_input(template_file);
    line_buffer[0] = '\0';
    line_length = 0;
    return !asks || base_name_fits_make();
}

}  // namespace tarvold
