/*
 * Collects the values that a template names on its $VALUE lines, each a marker with a text, and
 * settles them before the first directive is acted on. name_value checks one such line, replaces
 * the markers in its default, stores the value with its escaped forms, and lets a text from the
 * user take the default's place. fix_values comes after the last of these lines: it checks what
 * needs the complete set and derives %%FILEVERSION. Both work on template_values, where one row
 * number links a value's name, text, source and line, and each value added raises markers_in_use.
 */
#include "template/values.hpp"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "effects/effects.hpp"
#include "messages/messages.hpp"
#include "platform/console.hpp"
#include "run_state/run_state.hpp"
#include "template/derived_markers.hpp"
#include "template/markers.hpp"
#include "text/letters.hpp"
#include "values/given_values.hpp"

namespace tarvold {
namespace {

using platform::console_print;

// The value made from %%VERSION, and the form of that.
constexpr const char* VERSION_MARKER = "%%VERSION";
constexpr const char* NUMBERS_MARKER = "%%FILEVERSION";
constexpr std::size_t VERSION_PARTS = 4;
// Each number of a resource script's FILEVERSION is a 16-bit integer, so 65535 is the highest that
// a part may have.
constexpr unsigned long VERSION_PART_LIMIT = 65535;

bool
is_blank(char c)
{
    return c == ' ' || c == '\t';
}

// The terminator counts as a line end too, since the last line of a template may come without CR
// or LF.
bool
ends_line(char c)
{
    return c == '\0' || c == '\r' || c == '\n';
}

// The attribute lets the compiler check the arguments against a literal format; the explicit casts
// at the calls matter because a variadic call does not convert a std::size_t to the type that the
// format names.
void line_fault(const char* reason, ...) __attribute__((format(printf, 1, 2)));

// A fault of the template's line line_number, told as the mode tells it.
void
line_fault(const char* reason, ...)
{
    char why[160];
    std::va_list arguments;
    va_start(arguments, reason);
    // A reason longer than the buffer is cut, and still terminated.
    std::vsnprintf(why, sizeof why, reason, arguments);
    va_end(arguments);
    run_effects->value_line_fault(why);
}

// Where the value `index` was given, or its template line, for an error.
void
describe_where(std::size_t index, char* where, std::size_t size)
{
    const ValueSource source = template_values.sources[index];
    // A derived value carries the line of the value it was made from, so both kinds are blamed on
    // the template, as "NAME:LINE".
    if (source == ValueSource::DEFAULT || source == ValueSource::DERIVED) {
        std::snprintf(where,
                      size,
                      "%s:%llu",
                      template_name,
                      static_cast<unsigned long long>(template_values.named_on[index]));
        return;
    }
    if constexpr (USER_VALUES_BUILT) {
        describe_source(source, template_values.given_line[index], where, size);
    }
}

// The index of the marker, of all in use, that begins at `name` or that
// `name` (`length` characters) begins, or markers_in_use().
std::size_t
clashing_marker(const char* name, std::size_t length)
{
    const std::size_t count = markers_in_use();
    for (std::size_t i = 0; i < count; ++i) {
        // Comparing only the shorter length catches a clash in both directions: %%AUTH against
        // %%AUTHOR compares six characters and matches, whichever was named first. Both cannot be
        // in use, as a line with %%AUTHOR could also be read as %%AUTH followed by "OR".
        const std::size_t shorter = length < marker_length(i) ? length : marker_length(i);
        if (std::strncmp(name, marker_text(i), shorter) == 0) {
            return i;
        }
    }
    return count;
}

// Adds the value `name` with `text`; gives its index.
std::size_t
add_value(const char* name, std::size_t length, const char* text, std::size_t text_length)
{
    TemplateValues& values = template_values;
    // Nothing is checked here: the caller has made sure that a row is free, that the name is
    // within VALUE_NAME_LIMIT and that the text is within ARGUMENT_LIMIT. The new row also moves
    // the index of every form's marker up by one, so a marker index found earlier must not be used
    // after this call.
    const std::size_t index = values.count++;
    std::memcpy(values.names[index], name, length);
    values.names[index][length] = '\0';
    values.name_lengths[index] = length;
    std::memcpy(values.texts[index], text, text_length);
    values.texts[index][text_length] = '\0';
    values.text_lengths[index] = text_length;
    values.sources[index] = ValueSource::DEFAULT;
    values.named_on[index] = line_number;
    return index;
}

// Whether the given text of the value `index` is one line without a marker.
bool
check_given_text(std::size_t index)
{
    const char* text = template_values.texts[index];
    const std::size_t length = template_values.text_lengths[index];
    char where[ARGUMENT_LIMIT + 32];
    describe_where(index, where, sizeof where);
    // strcspn stops at the first CR or LF, or at the terminator when there is neither, so any
    // other byte found there means a line end within the text.
    if (text[std::strcspn(text, "\r\n")] != '\0') {
        console_print(text::VALUE_HOLDS_LINE_END, where, template_values.names[index]);
        return false;
    }
    const std::size_t count = markers_in_use();
    std::size_t found = count;
    // Only the markers matter, so the plain text between them is passed over. The second function
    // keeps the first marker met, for the error to name; later ones leave it alone.
    walk_markers(
        text,
        length,
        count,
        [](const char*, std::size_t) {},
        [&found](std::size_t marker) { found = found == markers_in_use() ? marker : found; });
    if (found != count) {
        console_print(
            text::VALUE_HOLDS_MARKER, where, template_values.names[index], marker_text(found));
        return false;
    }
    return true;
}

// Whether each form of the value `index` fits where a marker's text must:
// an escaped text may be several times the one typed. Tells the first that
// does not, and sets template_values.failed.
bool
check_form_lengths(std::size_t index)
{
    for (const ValueForm& form : value_forms) {
        // With nullptr as output the call only measures. The 16 characters of Joe "J" & <Sons>
        // become 36 in XML, for instance, so a text within the limit as typed may still pass it in
        // a form.
        const std::size_t length = text::write_in_form(
            form.form, template_values.texts[index], template_values.text_lengths[index], nullptr);
        if (length <= ARGUMENT_LIMIT) {
            continue;
        }
        char why[160];
        std::snprintf(why,
                      sizeof why,
                      text::VALUE_FORM_TOO_LONG,
                      template_values.names[index],
                      static_cast<unsigned long long>(ARGUMENT_LIMIT),
                      form.meaning);
        // A default is the fault of its $VALUE line, while a given text is blamed on the place
        // that gave it. The source must therefore be set before this check runs.
        if (template_values.sources[index] == ValueSource::DEFAULT) {
            run_effects->value_line_fault(why);
        } else {
            char where[ARGUMENT_LIMIT + 32];
            describe_where(index, where, sizeof where);
            console_print(text::VALUE_GIVEN_FAULT, where, why);
            template_values.failed = true;
        }
        return false;
    }
    return true;
}

// The name of the form `form` of the value whose marker is the `length`
// characters at `name`.
void
form_name_of(const char* name, std::size_t length, std::size_t form, char* form_name)
{
    // The form's prefix goes between the two percent signs and the rest of the name: for %%AUTHOR,
    // length 8, the six characters from name + 2 follow the prefix.
    std::snprintf(form_name,
                  FORM_NAME_LIMIT + 1,
                  "%%%%%s%.*s",
                  value_forms[form].prefix,
                  static_cast<int>(length - 2),
                  name + 2);
}

// Whether a form of the value `name` (`length` characters) begins as a
// marker in use begins; tells which.
bool
forms_clash(const char* name, std::size_t length)
{
    for (std::size_t f = 0; f < VALUE_FORMS_EACH; ++f) {
        char form_name[FORM_NAME_LIMIT + 1];
        form_name_of(name, length, f, form_name);
        // The length is that of the whole form name, since form_name_of only inserts the prefix.
        // name_value asks this before it adds anything, so a refused value leaves no row behind.
        const std::size_t clash = clashing_marker(form_name, length + value_forms[f].length);
        if (clash != markers_in_use()) {
            line_fault(text::VALUE_FORM_CLASH,
                       form_name,
                       static_cast<int>(length),
                       name,
                       value_forms[f].meaning,
                       marker_text(clash));
            return true;
        }
    }
    return false;
}

// The forms of the value `index`, just named, each a marker of its own;
// gives false, telling why, where one is too long.
bool
add_forms(std::size_t index)
{
    TemplateValues& values = template_values;
    const char* name = values.names[index];
    const std::size_t length = values.name_lengths[index];
    for (std::size_t f = 0; f < VALUE_FORMS_EACH; ++f) {
        char form_name[FORM_NAME_LIMIT + 1];
        form_name_of(name, length, f, form_name);
        const std::size_t form_length = length + value_forms[f].length;
        const std::size_t slot = values.form_count++;
        // The one byte more takes the terminator along.
        std::memcpy(values.form_names[slot], form_name, form_length + 1);
        values.form_name_lengths[slot] = form_length;
        // The row and the kind are kept in one byte each, so VALUE_LIMIT and VALUE_FORMS_EACH must
        // stay within what an unsigned char can count.
        values.form_of_value[slot] = static_cast<unsigned char>(index);
        values.form_kind[slot] = static_cast<unsigned char>(f);
    }
    return check_form_lengths(index);
}

// %%FILEVERSION, made from %%VERSION when the template names that.
bool
add_version_numbers()
{
    const std::size_t named = template_values.count;
    std::size_t version = named;
    for (std::size_t i = 0; i < named; ++i) {
        if (std::strcmp(template_values.names[i], VERSION_MARKER) == 0) {
            version = i;
        }
    }
    if (version == named) {
        return true;
    }
    char numbers[32];
    // The text read here is the final one, a given text having already replaced the default. It
    // must be four numbers even when the template names a %%FILEVERSION of its own, because that
    // is looked for only afterwards.
    if (!version_numbers(template_values.texts[version], numbers, sizeof numbers)) {
        char where[ARGUMENT_LIMIT + 32];
        describe_where(version, where, sizeof where);
        console_print(text::VALUE_NOT_VERSION, where, VERSION_MARKER);
        return false;
    }
    const std::size_t length = std::strlen(NUMBERS_MARKER);
    if (clashing_marker(NUMBERS_MARKER, length) != markers_in_use()) {
        // The template's own %%FILEVERSION, or one that begins alike, is its.
        return true;
    }
    // This takes the row that name_value keeps free. The longest text, "65535, 65535, 65535,
    // 65535", is 26 characters and fits numbers with its terminator.
    const std::size_t index = add_value(NUMBERS_MARKER, length, numbers, std::strlen(numbers));
    template_values.sources[index] = ValueSource::DERIVED;
    template_values.named_on[index] = template_values.named_on[version];
    template_values.from[index] = version;
    return true;
}

}  // namespace

bool
version_numbers(const char* version, char* numbers, std::size_t size)
{
    unsigned long parts[VERSION_PARTS] = {};
    const char* at = version;
    for (std::size_t part = 0; part < VERSION_PARTS; ++part) {
        // Each part needs at least one digit, so "1..0.0" is refused, as is a sign or a blank.
        if (*at < '0' || *at > '9') {
            return false;
        }
        for (; *at >= '0' && *at <= '9'; ++at) {
            parts[part] = parts[part] * 10 + static_cast<unsigned long>(*at - '0');
            // Testing after every digit keeps the sum small: at most 65535 * 10 + 9 is reached
            // before the refusal, so a long run of digits cannot overflow.
            if (parts[part] > VERSION_PART_LIMIT) {
                return false;
            }
        }
        const char expected = part + 1 < VERSION_PARTS ? '.' : '\0';
        if (*at++ != expected) {
            return false;
        }
    }
    std::snprintf(numbers, size, "%lu, %lu, %lu, %lu", parts[0], parts[1], parts[2], parts[3]);
    return true;
}

std::size_t
value_name_length(const char* name)
{
    std::size_t length = 0;
    if (text::is_upper_letter(name[0])) {
        // A lower-case letter ends the name: "AUTHOR The" gives 6, but "Author" gives 1, which
        // name_value then refuses because no blank or line end follows the "A".
        while (text::is_identifier_byte(name[length]) && !text::is_lower_letter(name[length])) {
            ++length;
        }
    }
    return length;
}

bool
names_a_value(const char* line)
{
    // The blank is part of the test, so "$VALUES" and a bare "$VALUE" name nothing. Reading that
    // character is within the string, as the six before it have matched.
    return std::strncmp(line, VALUE_LINE, VALUE_LINE_LENGTH) == 0 &&
           is_blank(line[VALUE_LINE_LENGTH]);
}

void
name_value(const char* line)
{
    const char* name = line + VALUE_LINE_LENGTH;
    while (is_blank(*name)) {
        ++name;
    }
    std::size_t length = 0;
    if (name[0] == MARKER_START && name[1] == MARKER_START) {
        length = value_name_length(name + 2);
        // The two percent signs are counted only when a name follows, so that a missing name keeps
        // length 0 and fails the minimum below.
        length += length != 0 ? 2 : 0;
    }
    if (length < MARKER_LENGTH || length > VALUE_NAME_LIMIT ||
        !(is_blank(name[length]) || ends_line(name[length]))) {
        line_fault(text::VALUE_BAD_NAME,
                   static_cast<unsigned long long>(MARKER_LENGTH),
                   static_cast<unsigned long long>(VALUE_NAME_LIMIT));
        return;
    }
    const std::size_t clash = clashing_marker(name, length);
    if (clash != markers_in_use()) {
        // Marker indices run through the tool's own markers, then the values, then their forms, so
        // the range of clash tells its kind. With equal lengths the two names are the same;
        // otherwise one merely begins the other.
        if (clash >= MARKER_COUNT + template_values.count) {
            const std::size_t form = clash - MARKER_COUNT - template_values.count;
            line_fault(text::VALUE_CLASH_WITH_FORM,
                       static_cast<int>(length),
                       name,
                       marker_text(clash),
                       template_values.names[template_values.form_of_value[form]],
                       value_forms[template_values.form_kind[form]].meaning);
        } else if (marker_length(clash) == length && clash < MARKER_COUNT) {
            line_fault(text::VALUE_OWN_MARKER, marker_text(clash));
        } else if (marker_length(clash) == length) {
            // A value named before: clash is past the tool's own markers.
            const std::size_t value = (clash - MARKER_COUNT) % VALUE_LIMIT;
            line_fault(text::VALUE_TWICE,
                       marker_text(clash),
                       static_cast<unsigned long long>(template_values.named_on[value]));
        } else {
            line_fault(text::VALUE_CLASH, static_cast<int>(length), name, marker_text(clash));
        }
        return;
    }
    if (forms_clash(name, length)) {
        return;
    }
    // One place stays free for %%FILEVERSION.
    if (template_values.count + 1 == VALUE_LIMIT) {
        line_fault(text::VALUE_TOO_MANY, static_cast<unsigned long long>(VALUE_LIMIT - 1));
        return;
    }
    // The default: the rest of the line, its blanks around it left out,
    // with its markers replaced (output_line is free before the first
    // directive).
    const char* start = name + length;
    while (is_blank(*start)) {
        ++start;
    }
    std::size_t end = std::strcspn(start, "\r\n");
    while (end > 0 && is_blank(start[end - 1])) {
        --end;
    }
    char text[LINE_LIMIT + 1];
    std::memcpy(text, start, end);
    text[end] = '\0';
    // The value is not in the table yet, so its default is filled in with the markers in use
    // before this line.
    const std::size_t text_length = substitute_markers(output_line, text);
    if (text_length > ARGUMENT_LIMIT) {
        line_fault(text::VALUE_TOO_LONG,
                   static_cast<int>(length),
                   name,
                   static_cast<unsigned long long>(ARGUMENT_LIMIT));
        return;
    }
    const std::size_t index = add_value(name, length, output_line, text_length);
    // The default's forms are checked before a given text is looked for, so a default that is too
    // long in some form is a fault even where the user gives another text.
    if (!add_forms(index)) {
        return;
    }
    if constexpr (USER_VALUES_BUILT) {
        GivenValue given;
        if (find_given_value(name + 2, length - 2, given)) {
            if (given.length > ARGUMENT_LIMIT) {
                // Blamed on what gave it: the --set or the values file's line.
                char where[ARGUMENT_LIMIT + 32];
                describe_source(given.source, given.line, where, sizeof where);
                console_print(text::VALUE_GIVEN_TOO_LONG,
                              where,
                              static_cast<int>(length),
                              name,
                              static_cast<unsigned long long>(ARGUMENT_LIMIT));
                template_values.failed = true;
                return;
            }
            // A given text is stored as typed, with no markers replaced; fix_values refuses one
            // that holds any.
            std::memcpy(template_values.texts[index], given.text, given.length);
            template_values.texts[index][given.length] = '\0';
            template_values.text_lengths[index] = given.length;
            template_values.sources[index] = given.source;
            template_values.given_line[index] = given.line;
            check_form_lengths(index);
        }
    }
}

void
fix_values()
{
    if (template_values.fixed || template_values.failed) {
        return;
    }
    // Set before the checks, so that they run once and a later call returns at once, whatever
    // their outcome.
    template_values.fixed = true;
    if constexpr (USER_VALUES_BUILT) {
        for (std::size_t s = 0; unknown_set_names_refused() && s < set_count(); ++s) {
            const char* argument = set_argument(s);
            const std::size_t length = std::strcspn(argument, "=");
            bool known = false;
            for (std::size_t i = 0; i < template_values.count; ++i) {
                // Names in --set come without the percent signs, hence the 2: "AUTHOR=Ada" has a
                // name of 6 and matches %%AUTHOR of 8. The equal lengths keep AUTH from matching
                // AUTHOR.
                known =
                    known || (template_values.name_lengths[i] == length + 2 &&
                              std::strncmp(template_values.names[i] + 2, argument, length) == 0);
            }
            if (!known) {
                char names[VALUE_LIMIT * (VALUE_NAME_LIMIT + 2) + 8];
                list_values(names, sizeof names);
                if (template_values.count == 0) {
                    console_print(
                        text::VALUE_NONE_TAKEN, template_name, static_cast<int>(length), argument);
                } else {
                    console_print(text::VALUE_UNKNOWN,
                                  template_name,
                                  static_cast<int>(length),
                                  argument,
                                  names);
                }
                template_values.failed = true;
                return;
            }
        }
        for (std::size_t i = 0; i < template_values.count; ++i) {
            // This waits until all values are named, because a given text may hold the marker of a
            // value named further down. Defaults are left out: they were cut at the line end and
            // had their markers replaced.
            if (template_values.sources[i] != ValueSource::DEFAULT && !check_given_text(i)) {
                template_values.failed = true;
                return;
            }
        }
    }
    if (!add_version_numbers()) {
        template_values.failed = true;
        return;
    }
    if (template_values.count != 0) {
        run_effects->values_fixed();
    }
}

std::size_t
markers_in_use()
{
    // Computed afresh at each call, so a caller that adds a value must ask again; the result also
    // serves as the "none found" index of clashing_marker.
    return markers_asked ? MARKER_COUNT + template_values.count + template_values.form_count : 1;
}

const char*
value_text(std::size_t index)
{
    // The index is the value's row, counted from 0, not its marker index, which is higher by
    // MARKER_COUNT.
    return template_values.texts[index];
}

}  // namespace tarvold
