#include "template/derived_markers.hpp"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "messages/messages.hpp"
#include "names/letter_case.hpp"
#include "names/make_name.hpp"
#include "names/path_parts.hpp"
#include "platform/console.hpp"
#include "platform/environment.hpp"
#include "run_state/run_state.hpp"
#include "template/line_output.hpp"
#include "template/segment_table.hpp"
#include "text/letters.hpp"
#include "text/string_forms.hpp"

namespace tarvold {

namespace {

static_assert(DERIVED_MARKER_COUNT == sizeof DerivedNames{}.lengths / sizeof(std::size_t),
              "the run holds a text for every derived marker");

// The text that markers[1 + index] stands for.
const char*
derived_text_of(std::size_t index)
{
    const char* const texts[DERIVED_MARKER_COUNT] = {derived_names.base,
                                                     derived_names.ident,
                                                     derived_names.macro,
                                                     derived_names.year,
                                                     derived_names.make_base};
    return texts[index];
}

// The last second of the year 9999, the last year a date of four digits
// can give.
constexpr std::uint64_t LAST_SECOND = 253402300799ULL;

// The year, universal time, in which the second `seconds` after the start
// of 1970 falls, by the calendar's own rules (days counted from 1 March of
// the year 0, in eras of 400 years), the same on every host: the C
// library's calendar ends at 3000 on some.
long
year_of(std::uint64_t seconds)
{
    const std::uint64_t days = seconds / 86400 + 719468;
    const std::uint64_t era = days / 146097;
    const std::uint64_t day_of_era = days - era * 146097;
    const std::uint64_t year_of_era =
        (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
    const std::uint64_t day_of_year =
        day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    const std::uint64_t month_from_march = (5 * day_of_year + 2) / 153;
    // January and February end the year that began in March before them.
    return static_cast<long>(era * 400 + year_of_era + (month_from_march >= 10 ? 1 : 0));
}

// The year of a program's record that the run takes, or 0, and whether
// it wins over SOURCE_DATE_EPOCH.
long recorded_year = 0;
bool recorded_year_wins = false;

// The year of the run: of SOURCE_DATE_EPOCH when it is set, so that a
// generated project can be reproduced (check_source_date has refused a
// malformed one); else of the clock. A run from a program's record takes
// the record's year in place of the clock's, and over SOURCE_DATE_EPOCH
// where it must make what was made.
long
run_year()
{
    std::uint64_t seconds = 0;
    if (recorded_year != 0 && (recorded_year_wins || !read_source_date(seconds))) {
        return recorded_year;
    }
    if (!read_source_date(seconds)) {
        const std::time_t now = std::time(nullptr);
        seconds = now > 0 ? static_cast<std::uint64_t>(now) : 0;
    }
    return year_of(seconds);
}

}  // namespace

bool
read_source_date(std::uint64_t& seconds)
{
    const char* epoch = platform::environment_value("SOURCE_DATE_EPOCH");
    if (epoch == nullptr || *epoch == '\0') {
        return false;
    }
    seconds = 0;
    for (const char* at = epoch; *at != '\0'; ++at) {
        if (*at < '0' || *at > '9') {
            return false;
        }
        seconds = seconds * 10 + static_cast<std::uint64_t>(*at - '0');
        if (seconds > LAST_SECOND) {
            return false;
        }
    }
    return true;
}

void
use_recorded_year(long year, bool wins)
{
    recorded_year = year;
    recorded_year_wins = wins;
}

bool
check_source_date()
{
    const char* epoch = platform::environment_value("SOURCE_DATE_EPOCH");
    std::uint64_t seconds = 0;
    if (epoch == nullptr || *epoch == '\0' || read_source_date(seconds)) {
        return true;
    }
    platform::console_print(text::SOURCE_DATE_MALFORMED, 64, epoch);
    return false;
}

bool
asks_for_derived_names(const char* line)
{
    return std::strncmp(line, MARKERS_LINE, std::strlen(MARKERS_LINE)) == 0;
}

std::size_t
build_derived_names()
{
    // The base name: behind the last separator, or behind a drive.
    const char* name = file_name_of(base_path);
    char* const base_name = derived_names.base;
    char* const ident_name = derived_names.ident;
    std::strcpy(base_name, name);
    std::size_t length = 0;
    if (base_name[0] >= '0' && base_name[0] <= '9') {
        ident_name[length++] = '_';
    }
    for (const char* c = base_name; *c != '\0'; ++c) {
        ident_name[length++] = text::is_identifier_byte(*c) ? *c : '_';
    }
    ident_name[length] = '\0';
    upper_case_copy(derived_names.macro, ident_name);
    std::snprintf(derived_names.year, sizeof derived_names.year, "%04ld", run_year());
    // Too long once escaped: base_name_fits_make refuses it, where it counts.
    if (make_rule_name(base_name, derived_names.make_base, sizeof derived_names.make_base) ==
        sizeof derived_names.make_base) {
        derived_names.make_base[0] = '\0';
    }
    std::size_t longest = std::strlen(replacement_text);
    for (std::size_t i = 0; i < DERIVED_MARKER_COUNT; ++i) {
        derived_names.lengths[i] = std::strlen(derived_text_of(i));
        longest = derived_names.lengths[i] > longest ? derived_names.lengths[i] : longest;
    }
    return longest;
}

const char*
derived_text(std::size_t index)
{
    return index < DERIVED_MARKER_COUNT ? derived_text_of(index) : "";
}

std::size_t
substitute_markers(char* output, const char* source)
{
    const std::size_t length = substitute_markers(output, source, std::strlen(source));
    output[length] = '\0';
    return length;
}

bool
base_name_fits_make()
{
    const char* name = derived_names.base;
    if (base_path[0] == '\0') {
        return true;
    }
    const char* refused = first_refused_byte(name);
    if (refused != nullptr) {
        const auto byte = static_cast<unsigned char>(*refused);
        char shown[16];
        std::snprintf(shown, sizeof shown, byte >= 33 && byte < 127 ? "'%c'" : "byte %02X", byte);
        platform::console_print(text::BASE_NAME_REFUSED, name, shown, make_name_refusal(*refused));
        return false;
    }
    if (derived_names.make_base[0] == '\0' && name[0] != '\0') {
        platform::console_print(text::BASE_NAME_TOO_LONG_FOR_MAKE, name);
        return false;
    }
    return true;
}

bool
begins_text_line(const char* line)
{
    return std::strncmp(line, TEXT_LINE, TEXT_LINE_LENGTH) == 0 && line[TEXT_LINE_LENGTH] == ' ';
}

std::size_t
substitute_text_line(char* output, const char* source)
{
    constexpr const char* PERCENTS = "%%%%";
    std::size_t written = 0;
    for (const char* at = source;;) {
        const char* escape = std::strstr(at, PERCENTS);
        const std::size_t span =
            escape != nullptr ? static_cast<std::size_t>(escape - at) : std::strlen(at);
        written += substitute_markers(output + written, at, span);
        if (escape == nullptr) {
            break;
        }
        output[written++] = MARKER_START;
        output[written++] = MARKER_START;
        at = escape + 4;
    }
    output[written] = '\0';
    return written;
}

std::size_t
substitute_markers(char* output, const char* source, std::size_t source_length)
{
    char* writing = output;
    const std::size_t replacement_length = std::strlen(replacement_text);
    const std::size_t values_end = MARKER_COUNT + template_values.count;
    walk_markers(
        source,
        source_length,
        values_end + template_values.form_count,
        [&writing](const char* text, std::size_t length) {
            std::memcpy(writing, text, length);
            writing += length;
        },
        [&writing, replacement_length, values_end](std::size_t index) {
            if (index >= values_end) {
                // A value's form: its text escaped as it is written.
                const std::size_t form = index - values_end;
                const std::size_t value = template_values.form_of_value[form];
                writing += text::write_in_form(value_forms[template_values.form_kind[form]].form,
                                               template_values.texts[value],
                                               template_values.text_lengths[value],
                                               writing);
                return;
            }
            const char* text = index == 0             ? replacement_text
                               : index < MARKER_COUNT ? derived_text_of(index - 1)
                                                      : template_values.texts[index - MARKER_COUNT];
            const std::size_t length = index == 0 ? replacement_length
                                       : index < MARKER_COUNT
                                           ? derived_names.lengths[index - 1]
                                           : template_values.text_lengths[index - MARKER_COUNT];
            std::memcpy(writing, text, length);
            writing += length;
        });
    return static_cast<std::size_t>(writing - output);
}

}  // namespace tarvold
