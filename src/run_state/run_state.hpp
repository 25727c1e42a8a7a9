#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/console.hpp"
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
extern bool template_utf16;                        // the template begins with a UTF-16 byte order mark; read_template_line
extern char upper_line[LINE_LIMIT + 1];            // line_buffer upper-cased for directive recognition; process_line
extern char output_line[OUTPUT_LINE_SIZE];         // line_buffer with its markers replaced; process_line
extern std::uint64_t line_number;                  // 1-based number of the line being processed; main_entry
extern std::uint64_t directive_count;              // directive lines met so far; process_line
extern platform::TextWriter current_output;        // output file of the open segment, or none; handle_directive
extern int current_segment;                        // segment_table row opened last; handle_directive
extern bool output_failed;                         // an output file could not be created or written: status 1
extern const RunEffects* run_effects;              // the mode: what the effects do; main_entry
extern bool no_clobber;                            // --no-clobber: an existing output file is kept; main_entry
extern bool segment_kept;                          // the open segment's file exists and is kept; handle_directive
extern bool segment_existed;                       // the open segment's file was there when it began; handle_directive
extern std::uint64_t segment_begun_line;           // a check's line that began the open segment; handle_directive
extern bool predicted_open;                        // a dry run or a check has the open segment's file open; handle_directive
extern bool directory_predicted;                   // a dry run would have made base_path's directory; prepare_output_target
extern std::uint64_t segment_line_ends;            // line ends the open segment's file would hold; process_line
extern bool segment_line_open;                     // its last byte would be no line end; process_line
extern char refused_name[ARGUMENT_LIMIT + platform::OWN_NAME_LIMIT + 5];      // the other name of the last output refused; open_output
// clang-format on

// Whether `line`, the first line of a template as read (`length`
// characters), begins with a UTF-16 byte order mark, FF FE or FE FF.
bool begins_utf16(const char* line, std::size_t length);

// Puts every global back to its value at the start of a run, with no mode
// chosen yet.
void reset_run_state();

}  // namespace tarvold
