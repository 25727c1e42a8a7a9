#pragma once

#include <cstddef>

#include "effects/effects.hpp"
#include "platform/file_identity.hpp"
#include "platform/file_probe.hpp"
#include "run_state/limits.hpp"

// What an output of the run must never be: the template being read, or a
// file that an earlier output of this run opened under another name (a
// link, a hard link, a name that differs only in case where the file
// system ignores case). Each output is known by its file's identity and
// the extension of the name that opened it: a file begun again under its
// own name is the same output, and is emptied as the run has always done.
// The table is the run's; forget_output_identities forgets it, for the next
// template's run.
namespace tarvold {

// The other name of the last output refused: the template's, or an earlier
// output's, or the file's own (a short name's long one); open_output.
extern char refused_name[ARGUMENT_LIMIT + platform::OWN_NAME_LIMIT + 5];

// Forgets the identities noted: a template's run begins without any.
void forget_output_identities();

enum class SameFile {
    NONE,
    TEMPLATE,        // the output is the template data file
    EARLIER_OUTPUT,  // the output is an earlier output of the run, by another name
};

// Notes the identity of a template that no output may be: the template
// data file now open, named `name` (which must live while it is noted),
// and in --update the other template.
void note_template_identity(const platform::FileIdentity& identity, const char* name);

// Whether the file of `identity`, to be opened as the output `file_name`
// (the base path and an extension), is a template or an earlier output
// of another name; `other` gets that template's or that output's name.
SameFile find_same_file(const platform::FileIdentity& identity,
                        const char* file_name,
                        char (&other)[ARGUMENT_LIMIT + 5]);

// Notes that the output `file_name` is the file of `identity`.
void note_output_identity(const platform::FileIdentity& identity, const char* file_name);

// What an opening of an output (or its prediction) that gave no file comes
// to: kept, a device, a file of another name (refused_name), or a failure.
OutputOutcome failed_opening(const platform::OutputOpening& opening);

// Whether the file that the output `file_name` opens (or would open) may be
// written: not the template, not an earlier output by another name
// (refused_name then names it). Gives `allowed` when it may, and notes it
// as this output's file.
OutputOutcome
judge_output(const platform::OutputOpening& opening, const char* file_name, OutputOutcome allowed);

}  // namespace tarvold
