#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/whole_file.hpp"
#include "record/sha256.hpp"
#include "run_state/run_state.hpp"

// A program's record: a small text file .tarvold/NAME beside the program's
// files (NAME its base name), which a run of a template that asks for the
// derived names leaves, and which --update and --diff read. It holds what
// the run's output depends on, so that the same template, base path,
// values and year make the same bytes again:
//
//   # (comment lines)
//   made-by 2.1                the version of TARVOLD that wrote it
//   template gui               the template as the user named it
//   template-sha256 HEX        its text's digest, each CR LF read as LF
//   year 2025                  the year of %%YEAR
//   value NAME SOURCE TEXT     each value, SOURCE default, file or set
//   file HEX NAME.EXT          each file the run made, by its bytes' digest,
//   file kept NAME.EXT         or one that --no-clobber kept
//
// A text is written as it is but for a backslash (\\), a control byte and a
// blank that would end the line (\xHH), so that every line is one line.
namespace tarvold {

struct RecordedValue {
    std::string name;  // without its %%
    std::string text;
    ValueSource source = ValueSource::DEFAULT;  // DEFAULT, FILE or SET
};

struct RecordedFile {
    std::string name;    // in the program's folder
    std::string digest;  // of its bytes as the run made them; empty for one kept
};

struct ProgramRecord {
    std::string made_by;
    std::string template_source;
    std::string template_digest;
    long year = 0;
    std::vector<RecordedValue> values;
    std::vector<RecordedFile> files;
};

// The record's text.
std::string format_record(const ProgramRecord& record);

// How a record's text reads.
enum class RecordReading {
    READ,
    MALFORMED,  // a line of no kind, or a part missing: `line` names it
    NEWER,      // written by a newer TARVOLD than `own_version`: made_by names it
};
RecordReading parse_record(const std::string& text,
                           const char* own_version,
                           ProgramRecord& record,
                           std::uint64_t& line);

// Compares two versions, numbers between dots: below 0 when `one` is the
// older, 0 when the same.
int compare_versions(const char* one, const char* other);

// The name of the file `path` names, behind its folders (and on Windows
// its drive): what the record names a program and its files by.
const char* own_name_of(const char* path);

// The record's name for the program `base` (a base path as typed): the
// folder .tarvold beside its files, and the file in it.
std::string record_folder_of(const char* base);
std::string record_name_of(const char* base);

// The name of the program's file `name` (in the record: no folder) as
// the base path `base` reaches it.
std::string program_file_name(const char* base, const std::string& name);

// The digest of a file's bytes as the record holds it.
std::string file_digest(const std::string& bytes);

// The digest of the file `name` as the record holds it, and of the
// template `name` (each CR LF read as LF), read a block at a time: a file
// digested needs no copy of it whole.
platform::ReadOutcome digest_of_file(const char* name, std::string& digest);
platform::ReadOutcome template_digest_of_file(const char* name, DigestText& digest);

}  // namespace tarvold
