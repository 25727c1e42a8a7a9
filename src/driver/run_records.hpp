#pragma once

// What a run and a dry run do with the program's record (program_records.hpp),
// in words that every build's run can name: the DOS build keeps no record
// and calls none of it (RECORDS_BUILT).
namespace tarvold {

// Before a run that would empty the program's files: false after naming
// the files edited since the record's run.
bool run_keeps_no_edit(const char* base);

// Forgets the files of the run before.
void start_run_record();

// From the template's first line to the close of the run's last output:
// the bytes that the run reads and writes are watched, for the digests of
// its record.
void start_record_watches();
void end_record_watches();

// After a run (`predict`: a dry run) of a template that asks for the
// derived names, named `source` as typed (`skeleton`: a skeleton's
// template, a regular file): its record written, or told. Gives false after
// telling why it could not be.
bool keep_record_of_run(const char* base, const char* source, bool predict, bool skeleton);

}  // namespace tarvold
