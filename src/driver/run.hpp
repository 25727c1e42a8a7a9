#pragma once

namespace tarvold {

// Runs the whole program once with the command line `argv` (the program's
// own name first) and gives the exit status: 0 after a run, warnings
// included, and after the usage screen; 1 after a fatal error or when an
// output file could not be created, read or written. Every file is closed
// and standard output flushed before it returns.
int main_entry(int argc, char** argv);

// Runs the set-up steps in their order. Gives false after printing the
// error line of a fatal error. Only with at least one argument.
bool set_up_run(int argc, char** argv);

// Sets template_name to `argument` (the template's name as typed, or the
// path of the skeleton it names), or "TARVOLD.DAT" when it is nullptr, and
// template_file to none. Gives false when the name is too long.
bool select_template_name(const char* argument);

// Reads template_file to its end, or to a check's warning limit, handing
// each line to process_line: the one loop of a run, a dry run, a check and
// the comparison of a made skeleton.
void read_template_lines();

// Reads the next line of template_file into line_buffer. Gives false when
// nothing more can be read; line_buffer is then left as it was.
bool read_template_line();

}  // namespace tarvold
