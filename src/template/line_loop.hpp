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

}  // namespace tarvold
