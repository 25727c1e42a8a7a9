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

// Opens template_name into template_file, noting its identity (no output
// may be the template: the run would empty what it reads); a skeleton's
// template only when it is a regular file, never waiting. On failure
// prints the error and, with `hint`, the skeletons when `argument` (the name
// typed, or nullptr for the default) could have named one; a run without
// options ends with the error line alone, as it always has.
bool open_template(const char* argument, bool hint);

// Ends the reading of the template, at its end or at a read error taken
// like it: tells the read error, closes the open segment as its end does,
// and closes the template. Gives whether the reading failed.
bool end_template_reading();

// The one way out of a run: closes every open file, writes out the console
// and gives `status` back as the exit status, or `trouble` (1, or 2 for
// --diff) when a console write failed: a run whose messages were lost did
// not end well.
int finish_run(int status, int trouble);

}  // namespace tarvold
