#pragma once

// The one loop of a run, a dry run, a check and the comparison of a made
// skeleton: the mode (run_effects) decides what each line does.
namespace tarvold {

// Reads template_file to its end, or to where the mode stops, handing each
// line to process_line, and the lines that need nothing but copying to the
// fast path.
void read_template_lines();

// Reads the next line of template_file into line_buffer. Gives false when
// nothing more can be read; line_buffer is then left as it was.
bool read_template_line();

// Whether the base name (build_derived_names has made it) may be taken,
// before anything is made: a name that no make file can build
// (make_name.hpp) is refused, and told of, where the template, a regular
// file, asks for the derived names before its first directive. Any other name passes without a look
// at the template, and so does a template of the seed's format.
bool base_name_taken_before_run();

}  // namespace tarvold
