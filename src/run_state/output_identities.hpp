#pragma once

#include <cstddef>

#include "platform/file_identity.hpp"
#include "run_state/limits.hpp"

// What an output of the run must never be: the template being read, or a
// file that an earlier output of this run opened under another name (a
// link, a hard link, a name that differs only in case where the file
// system ignores case). Each output is known by its file's identity and
// the extension of the name that opened it: a file begun again under its
// own name is the same output, and is emptied as the run has always done.
namespace tarvold {

enum class SameFile {
    NONE,
    TEMPLATE,        // the output is the template data file
    EARLIER_OUTPUT,  // the output is an earlier output of the run, by another name
};

// Notes the identity of the template data file now open.
void note_template_identity(const platform::FileIdentity& identity);

// Whether the file of `identity`, to be opened as the output `file_name`
// (the base path and an extension), is the template or an earlier output
// of another name; for EARLIER_OUTPUT `earlier` gets that output's name.
SameFile find_same_file(const platform::FileIdentity& identity,
                        const char* file_name,
                        char (&earlier)[ARGUMENT_LIMIT + 5]);

// Notes that the output `file_name` is the file of `identity`.
void note_output_identity(const platform::FileIdentity& identity, const char* file_name);

// Forgets the template and every output noted.
void forget_output_identities();

}  // namespace tarvold
