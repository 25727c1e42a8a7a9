#pragma once

#include <string>

#include "driver/command_line.hpp"
#include "record/program_record.hpp"
#include "skeletons/template_store.hpp"

// The runs that a program's record makes again: of the template that made
// the program, found by its digest, with the record's values and year (the
// base of --update, and what --diff of the base path alone compares with),
// and of a new template with the values that the user gave the program.
namespace tarvold {

// Finds the template that made the program `base` of `record`: the one the
// record names, as it is now, when its text is still the same, else an
// earlier version of a skeleton or a copy (template_store.hpp). Gives
// false after telling where it was looked for.
bool find_recorded_template(const char* base, const ProgramRecord& record, FoundTemplate& found);

// Which run the record's values and year are given to.
enum class RecordedRun {
    AS_MADE,  // the template that made the program, as it made it: the base of --update
    AGAIN,    // that template again (--diff of the base path alone): --set and
              // SOURCE_DATE_EPOCH given now win
    NEW,      // the new template of --update: the values the user gave (not the
              // template's defaults, which the new template may change), --set and
              // SOURCE_DATE_EPOCH given now winning, the values file after them
};

// Gives the next run, of `kind`, the record's values and year.
void give_recorded_values(const ProgramRecord& record,
                          const char* record_name,
                          RecordedRun kind,
                          const CommandLine& line);

// The name that the conflict marks and patches give the template that
// made the program: the record's name of it and its digest's first digits.
std::string recorded_label(const ProgramRecord& record);

// Puts the text of a template found in memory where the predicting door
// in use gives it by its name.
void put_found_template(const FoundTemplate& found);

}  // namespace tarvold
