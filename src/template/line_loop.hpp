#pragma once

#include "platform/host_file.hpp"

// The one loop of a run, a dry run, a check and the comparison of a made
// skeleton: the mode (run_effects) decides what each line does.
namespace tarvold {

// Reads template_file to its end, or to where the mode stops, handing each
// line to process_line, and the lines that need nothing but copying to the
// fast path.
void read_template_lines();

// What sees the bytes of a template that asks for the derived names, from
// its first to its last as the run reads them: the program's record takes
// the template's digest so, without reading it again.
struct TemplateWatch {
    void (*begin)(void* context);
    platform::TakeBlock see;
    void* context;
};

// The watch that a template asking for the derived names is given (none
// with null), from the line that asks.
void use_template_watch(const TemplateWatch* watch);
void watch_template();

// Whether the watch saw every byte of the template that
// read_template_lines read last, from its first to the file's end.
bool template_seen_whole();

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
