#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/host_kind.hpp"
#include "run_state/run_state.hpp"

// The values that the user gives the values of a template in place of
// their defaults, later ones winning: the lines NAME=VALUE of the values
// file ($XDG_CONFIG_HOME/tarvold/values, else ~/.config/tarvold/values; on
// Windows %APPDATA%\tarvold\values), blank lines and # comments between
// them, then the --set NAME=VALUE options in the order typed. NAME is the
// marker without its %%. The DOS build has neither: its values are the
// templates' defaults.
namespace tarvold {

constexpr bool USER_VALUES_BUILT = !platform::ON_DOS;

// A value that the user gives: its text, and where it comes from.
struct GivenValue {
    const char* text = "";
    std::size_t length = 0;
    ValueSource source = ValueSource::DEFAULT;
    std::uint64_t line = 0;  // the values file's line, or the --set's place among them
};

// The values that the command line gives (NAME=VALUE, in the order
// typed) with the option `option` (its spelling, for the messages), and
// whether the values file is read: a run reads it, a check or a made
// skeleton takes the command line's alone. Forgets those given before.
void give_values(const char* option, const char* const* set, std::size_t count, bool use_file);

// A value that a program's record holds (record/program_record.hpp):
// given after the --set options and before the values file, so that an
// update makes what the program was made with, and the --set options of
// the update win.
struct RecordValue {
    const char* name;  // without its %%
    const char* text;
    std::size_t length;
    ValueSource source;  // where the record says it came from: DEFAULT, FILE or SET
};

// The values of the record `record_name` (which must live while they are
// given, as `values` must); none after give_values.
void give_record_values(const RecordValue* values, std::size_t count, const char* record_name);

// The value of the record that a value's source RECORD, `line`, names.
const RecordValue& record_value(std::uint64_t line);

// The spelling of the option that gives the values, as give_values was told.
const char* set_option();

// Whether a --set that names no value of the template is an error (the
// old template of --update may take fewer values than the new one).
void refuse_unknown_set_names(bool refuse);
bool unknown_set_names_refused();

// The text that the user gives the value `name` (`length` characters, no
// %%): the last --set's, else the values file's last line's, which is read
// whole the first time a run asks. Gives false when neither gives it, and
// when the file cannot be read or holds a line that is none of the three
// kinds, which the error line names (template_values.failed tells).
bool find_given_value(const char* name, std::size_t length, GivenValue& found);

// The --set arguments in the order typed, for what checks each names a
// value of the template.
std::size_t set_count();
const char* set_argument(std::size_t index);

// Where `source` (and `line`) puts a value given: "--set NAME=VALUE" or
// FILE:LINE.
void describe_source(ValueSource source, std::uint64_t line, char* text, std::size_t size);

// Where the value `index` of the template came from, for the dry run:
// "the template's default", "--set NAME=VALUE", FILE:LINE, or the value it
// is made from.
void describe_value_source(std::size_t index, char* text, std::size_t size);

// The values named, as a list for a message: "AUTHOR, COMPANY and
// VERSION".
void list_values(char* text, std::size_t size);

}  // namespace tarvold
