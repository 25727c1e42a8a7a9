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

// Gives the next run the record's values and year: all of them, over the
// user's, for the template that made the program (`made_it`); else those
// the user gave (not the template's defaults, which the new template may
// change) after the --set options of `line` and before the values file,
// and the record's year unless SOURCE_DATE_EPOCH is set.
void give_recorded_values(const ProgramRecord& record,
                          const char* record_name,
                          bool made_it,
                          const CommandLine& line);

// Gives the next run the values and year of a run without a record.
void give_own_values(const CommandLine& line);

// The name that the conflict marks and patches give the template that
// made the program: the record's name of it and its digest's first digits.
std::string recorded_label(const ProgramRecord& record);

// Puts the text of a template found in memory where the predicting door
// in use gives it by its name.
void put_found_template(const FoundTemplate& found);

}  // namespace tarvold
