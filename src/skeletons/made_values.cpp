#include "skeletons/made_values.hpp"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "messages/messages.hpp"
#include "names/letter_case.hpp"
#include "platform/console.hpp"
#include "skeletons/name_forms.hpp"
#include "skeletons/template_text.hpp"
#include "template/markers.hpp"
#include "template/segment_table.hpp"
#include "template/values.hpp"
#include "text/quoted_text.hpp"
#include "text/string_forms.hpp"
#include "values/given_values.hpp"

namespace tarvold {
namespace {

using platform::console_print;

// Whether the --set name of `length` characters at `name` may be a value's
// marker: a capital, then capitals, digits or underscores, and no marker's
// beginning nor begun by one.
bool
is_value_name(const char* name, std::size_t length)
{
    bool good = length >= MARKER_LENGTH - 2 && length <= VALUE_NAME_LIMIT - 2 &&
                value_name_length(name) == length;
    for (std::size_t m = 0; good && m < MARKER_COUNT; ++m) {
        const std::size_t shorter = length < markers[m].length - 2 ? length : markers[m].length - 2;
        good = std::strncmp(name, markers[m].text + 2, shorter) != 0;
    }
    return good;
}

}  // namespace

// The values of --set, later ones winning: each is written as a $VALUE
// line whose default is its text with the base path's forms replaced, and
// becomes a form. Gives false, telling why, for a name no value may have.
bool
add_value_forms(std::string& made)
{
    static std::vector<std::string> names;
    static std::vector<std::string> texts;
    static char numbers[32];
    names.clear();
    texts.clear();
    for (std::size_t s = 0; s < set_count(); ++s) {
        const char* argument = set_argument(s);
        const std::size_t length = std::strcspn(argument, "=");
        if (!is_value_name(argument, length)) {
            char quoted[text::QUOTED_TEXT_LIMIT + 4];
            text::quote_typed_text(argument, quoted, sizeof quoted);
            console_print(text::MAKE_BAD_VALUE_NAME, quoted);
            return false;
        }
        // The text becomes a $VALUE line's default: no directive and no
        // marker may stand in it.
        const char* value = argument + length + 1;
        static char upper[ARGUMENT_LIMIT * 4 + 1];
        upper_case_copy(upper, std::string(value).substr(0, sizeof upper - 1).c_str());
        for (const SegmentEntry& row : segment_table) {
            if (std::strstr(upper, row.directive) != nullptr) {
                return refuse(set_option(), s + 1, text::MAKE_DIRECTIVE, row.directive);
            }
        }
        for (const char* at = std::strchr(value, MARKER_START); at != nullptr;
             at = std::strchr(at + 1, MARKER_START)) {
            const std::size_t found = marker_at(at, std::strlen(at), MARKER_COUNT);
            if (found != MARKER_COUNT) {
                return refuse(set_option(), s + 1, text::MAKE_MARKER, markers[found].text);
            }
        }
        const std::string name = "%%" + std::string(argument, length);
        const auto known = std::find(names.begin(), names.end(), name);
        if (known != names.end()) {
            texts[static_cast<std::size_t>(known - names.begin())] = argument + length + 1;
        } else if (names.size() == VALUE_LIMIT) {
            console_print(text::MAKE_BAD_VALUE_NAME, argument);
            return false;
        } else {
            names.push_back(name);
            texts.emplace_back(argument + length + 1);
        }
    }
    const std::size_t base_forms = form_count;
    static char replaced_text[ARGUMENT_LIMIT * 8 + 1];
    for (std::size_t i = 0; i < names.size(); ++i) {
        replace_forms(texts[i].substr(0, LINE_LIMIT - 16 - names[i].size()).c_str(),
                      replaced_text,
                      nullptr,
                      FileStrings::NONE);
        made += VALUE_LINE;
        made += ' ';
        made += names[i];
        made += ' ';
        made += replaced_text;
        made += '\n';
    }
    // Each value's forms: their markers, and the text of each form that
    // differs from the text as typed, which is a form of its own.
    static std::vector<std::string> form_markers;
    static std::vector<const char*> marker_rows;
    static std::vector<std::string> form_texts;
    form_markers.assign(names.size() * VALUE_FORMS_EACH, std::string());
    marker_rows.assign(names.size() * VALUE_FORMS_EACH, nullptr);
    form_texts.assign(names.size() * VALUE_FORMS_EACH, std::string());
    for (std::size_t i = 0; i < names.size(); ++i) {
        for (std::size_t f = 0; f < VALUE_FORMS_EACH; ++f) {
            const std::size_t slot = i * VALUE_FORMS_EACH + f;
            form_markers[slot] = "%%" + std::string(value_forms[f].prefix) + names[i].substr(2);
            marker_rows[slot] = form_markers[slot].c_str();
            const std::size_t length =
                text::write_in_form(value_forms[f].form, texts[i].data(), texts[i].size(), nullptr);
            form_texts[slot].assign(length, '\0');
            text::write_in_form(
                value_forms[f].form, texts[i].data(), texts[i].size(), form_texts[slot].data());
        }
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!texts[i].empty()) {
            forms[form_count++] = {Form::VALUE,
                                   texts[i].c_str(),
                                   texts[i].size(),
                                   names[i].c_str(),
                                   &marker_rows[i * VALUE_FORMS_EACH]};
        }
        for (std::size_t f = 0; f < VALUE_FORMS_EACH; ++f) {
            const std::string& form_text = form_texts[i * VALUE_FORMS_EACH + f];
            const bool own =
                form_text != texts[i] &&
                std::none_of(forms + base_forms, forms + form_count, [&](const FormText& t) {
                    return form_text == std::string(t.text, t.length);
                });
            if (own) {
                forms[form_count++] = {Form::VALUE,
                                       form_text.c_str(),
                                       form_text.size(),
                                       marker_rows[i * VALUE_FORMS_EACH + f]};
            }
        }
        if (names[i] == "%%VERSION" && version_numbers(texts[i].c_str(), numbers, sizeof numbers)) {
            forms[form_count++] = {Form::VALUE, numbers, std::strlen(numbers), "%%FILEVERSION"};
        }
    }
    if (form_count != base_forms) {
        std::stable_sort(forms, forms + form_count, [](const FormText& a, const FormText& b) {
            return a.length > b.length;
        });
    }
    // The made template's own runs take its defaults, which are these.
    give_values(set_option(), nullptr, 0, false);
    return true;
}

}  // namespace tarvold
