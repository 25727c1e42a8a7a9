#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "platform/console.hpp"
#include "platform/file_identity.hpp"
#include "platform/text_reader.hpp"
#include "platform/text_writer.hpp"
#include "run_state/limits.hpp"

// The state of the one run that each invocation makes. Every text is a byte
// string ended by its first zero byte; a bound counts characters without it.
namespace tarvold {

// Every message holds at most one name of at most an argument and an
// extension, two counts and a directive text, beside 80 characters of its own.
static_assert(ARGUMENT_LIMIT + 4 + 2 * 20 + 16 + 80 <= platform::MESSAGE_LIMIT,
              "the longest message fits the console's buffer");

// Room for the longest line with its markers replaced, terminator included:
// at most LINE_LIMIT / 5 markers, each of 5 characters, replaced by a text
// of at most ARGUMENT_LIMIT + 1 characters (see output_line_size).
constexpr std::size_t OUTPUT_LINE_SIZE = LINE_LIMIT + LINE_LIMIT / 5 * (ARGUMENT_LIMIT + 1 - 5) + 1;

// The effects of the run's mode (effects/effects.hpp): a run, a dry run, a
// check or the comparison of a made skeleton. All read and switch segments
// alike.
struct RunEffects;

// clang-format off
extern char template_name[ARGUMENT_LIMIT + 1];     // template data file's name as typed; set_up_run
extern platform::TextReader template_file;         // the template data file while it is read; main_entry
extern char base_path[ARGUMENT_LIMIT + 1];         // first argument as typed; set_up_run
extern char replacement_text[ARGUMENT_LIMIT + 1];  // copy of base_path put in place of each marker; set_up_run
extern char line_buffer[LINE_LIMIT + 1];           // line, or piece of a line, read last; read_template_line
extern std::size_t line_length;                    // characters read into line_buffer, NULs included; read_template_line
extern bool markers_asked;                         // the template asks for the derived names; process_line
extern bool line_goes_on;                          // the piece processed last had no line end; process_line
extern bool piece_of_text_line;                    // the piece processed last, or now, is of a $TEXT line; process_line
extern bool template_utf16;                        // the template begins with a UTF-16 byte order mark; read_template_line
extern char upper_line[LINE_LIMIT + 1];            // line_buffer upper-cased for directive recognition; process_line
extern char output_line[OUTPUT_LINE_SIZE];         // line_buffer with its markers replaced; process_line
extern std::uint64_t line_number;                  // 1-based number of the line being processed; main_entry
extern std::uint64_t directive_count;              // directive lines met so far; process_line
extern platform::TextWriter current_output;        // output file of the open segment, or none; handle_directive
extern int current_segment;                        // segment_table row opened last; handle_directive
extern bool output_failed;                         // an output file could not be created or written: status 1
extern const RunEffects* run_effects;              // the mode: what the effects do; main_entry
extern bool segment_kept;                          // the open segment's file exists and is kept; handle_directive
enum class Failure { NONE, TEMPLATE, BASE_PATH };
extern Failure failure;                            // what ended the run, for the terminal's hint; set_up_run
extern char output_names[SEGMENT_ROWS][OUTPUT_NAME_LIMIT + 1];  // each row's upper-cased base path and extension; build_output_names
// clang-format on

// The texts of the derived markers (%%BASE, %%IDENT, %%MACRO, %%YEAR), in
// the order of markers[1] on, and their lengths; build_derived_names.
struct DerivedNames {
    char base[ARGUMENT_LIMIT + 1] = "";
    char ident[ARGUMENT_LIMIT + 2] = "";
    char macro[ARGUMENT_LIMIT + 2] = "";
    char year[24] = "";
    char make_base[ARGUMENT_LIMIT + 2] = "";
    std::size_t lengths[5] = {};
};
extern DerivedNames derived_names;

// The values of a template that asks for the derived names and names
// values of its own, on $VALUE lines before its first directive (values.hpp):
// markers[MARKER_COUNT + i] is names[i], replaced by texts[i]. Each text is
// the default of its line, else the user's values file's, else the last
// --set's; `fixed` once the first directive is met, when no more are named.
enum class ValueSource : unsigned char {
    DEFAULT,  // the template's line
    FILE,     // the values file's line `given_line`
    SET,      // a --set option
    DERIVED,  // made from the value `from` (the version's numbers)
    RECORD,   // the program's record, its value `given_line`
};
struct TemplateValues {
    char names[VALUE_LIMIT][VALUE_NAME_LIMIT + 1] = {};
    std::size_t name_lengths[VALUE_LIMIT] = {};
    char texts[VALUE_LIMIT][ARGUMENT_LIMIT + 1] = {};
    std::size_t text_lengths[VALUE_LIMIT] = {};
    ValueSource sources[VALUE_LIMIT] = {};
    std::uint64_t named_on[VALUE_LIMIT] = {};    // the template's line that names it, or 0
    std::uint64_t given_line[VALUE_LIMIT] = {};  // the values file's line of a FILE value
    std::size_t from[VALUE_LIMIT] = {};          // the value a DERIVED one is made from
    std::size_t count = 0;
    // The forms of each value named on a $VALUE line (markers.hpp), markers
    // of their own after the values: the name, the value and the form
    // (value_forms' index); the text is made as it is written.
    char form_names[VALUE_FORM_LIMIT][FORM_NAME_LIMIT + 1] = {};
    std::size_t form_name_lengths[VALUE_FORM_LIMIT] = {};
    unsigned char form_of_value[VALUE_FORM_LIMIT] = {};
    unsigned char form_kind[VALUE_FORM_LIMIT] = {};
    std::size_t form_count = 0;
    bool fixed = false;
    bool failed = false;  // a value line or a value given is wrong: the reading stops
};
extern TemplateValues template_values;

// Whether `line`, the first line of a template as read (`length`
// characters), begins with a UTF-16 byte order mark, FF FE or FE FF.
bool begins_utf16(const char* line, std::size_t length);

// Puts the state of one template's reading back to its start: all of it
// but the mode, the options and what an action keeps across the templates
// it reads (a made skeleton's program and proof).
void reset_template_run();

// Puts every global back to its value at the start of a run, with no mode
// chosen yet.
void reset_run_state();

}  // namespace tarvold
