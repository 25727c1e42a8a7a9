#pragma once

#include <string>
#include <vector>

#include "driver/run_records.hpp"
#include "record/program_record.hpp"

// What the runs do with a program's record (record/program_record.hpp):
// a run of a template that asks for the derived names leaves one, a plain
// run over a program that has one first looks for the user's edits, and
// --update and --diff read it. The DOS build keeps none.
namespace tarvold {

// How looking for the record of a program comes out.
enum class RecordFound {
    NONE,    // the program has none
    READ,    // read whole
    FAILED,  // it could not be read, is malformed or newer: told
};

// Reads the record of the program `base` (a base path as typed), if it has
// one; `name` gets the record's name.
RecordFound read_program_record(const char* base, ProgramRecord& record, std::string& name);

// A file that a run made, by its name in the run (the base path and the
// extension) and the digest of its bytes; no digest for a file kept.
struct MadeFile {
    std::string name;
    std::string digest;
};

// After a run or an update (`predict`: a dry run, which tells what it would
// do): the record of the program `base` made by the template read last
// (template_name), named `source` as the user named it, with its values,
// year and `files`, written beside the program, and a copy of a template
// that is no shipped skeleton kept in the user's folder of copies. The
// record that --no-clobber keeps is told as a kept output is; with
// `leave_same` (an update) a record that would get the bytes it holds is
// left as it is. `read_digest`, when given, is the template's digest as
// the run read it, which is then not read again. Gives false after telling
// why it could not be written.
bool keep_program_record(const char* base,
                         const char* source,
                         const std::vector<MadeFile>& files,
                         bool predict,
                         bool leave_same,
                         const char* read_digest = nullptr);

// The files that the run (or dry run) of the template read last made, for
// keep_program_record: the digest of each file's bytes as the run wrote
// them (read back where it did not see them all); in a dry run, which has
// no bytes, a stand-in of the same length, so that the record it tells of
// has the lines the run's will have.
std::vector<MadeFile> files_of_run(bool predict);

}  // namespace tarvold
