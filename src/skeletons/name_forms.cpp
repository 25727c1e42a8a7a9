#include "skeletons/name_forms.hpp"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "names/letter_case.hpp"
#include "run_state/run_state.hpp"
#include "template/derived_markers.hpp"
#include "template/markers.hpp"
#include "text/letters.hpp"

namespace tarvold {

FormText forms[FORM_LIMIT];
std::size_t form_count = 0;

namespace {

// Moves `state` over the byte at `at` of a line; gives how many bytes it
// took (two for a comment's opening or closing, an escape and its byte).
std::size_t
step_code(CodeState& state, const char* at)
{
    switch (state.place) {
    case CodeState::CODE:
        if (at[0] == '/' && at[1] == '/') {
            state.place = CodeState::LINE_COMMENT;
            return 2;
        }
        if (at[0] == '/' && at[1] == '*') {
            state.place = CodeState::BLOCK_COMMENT;
            return 2;
        }
        state.place = at[0] == '"'    ? CodeState::STRING
                      : at[0] == '\'' ? CodeState::CHARACTER
                                      : CodeState::CODE;
        return 1;
    case CodeState::STRING:
    case CodeState::CHARACTER:
        if (at[0] == '\\' && at[1] != '\0') {
            return 2;
        }
        if (at[0] == (state.place == CodeState::STRING ? '"' : '\'')) {
            state.place = CodeState::CODE;
        }
        return 1;
    case CodeState::BLOCK_COMMENT:
        if (at[0] == '*' && at[1] == '/') {
            state.place = CodeState::CODE;
            return 2;
        }
        return 1;
    case CodeState::LINE_COMMENT:
        break;
    }
    return 1;
}

// Whether the `length` bytes before `at` of `text` are `affix`, with no
// letter or digit before it.
bool
behind_affix(const char* text, const char* at, const char* affix, std::size_t length)
{
    return static_cast<std::size_t>(at - text) >= length &&
           std::strncmp(at - length, affix, length) == 0 &&
           (at - length == text || !joins_name(at[-static_cast<std::ptrdiff_t>(length) - 1]));
}

// Whether the letters joined to the name before `at` of `text` are those
// that name it in a build: a compiler's or a linker's option of one
// letter (-DMYAPP_BUILDING_DLL, -lmyapp, /Imyapp), or a library's "lib"
// before the name and a dot (libmyapp.dll.a, libmyapp.a).
bool
joined_by_build(const char* text, const char* at, const FormText& form)
{
    if (static_cast<std::size_t>(at - text) >= 2 && (at[-2] == '-' || at[-2] == '/') &&
        text::is_letter(at[-1]) && (at - 2 == text || !joins_name(at[-3]))) {
        return true;
    }
    return form.form != Form::VALUE && behind_affix(text, at, "lib", 3) && at[form.length] == '.';
}

// The form that stands as a name at `at` of `text`, or nullptr.
const FormText*
form_at(const char* text, const char* at)
{
    // Behind two percent signs stands a marker's name (%%APP kept as text),
    // not the program's.
    if (at - text >= 2 && at[-1] == MARKER_START && at[-2] == MARKER_START) {
        return nullptr;
    }
    const bool joined = at > text && joins_name(at[-1]);
    for (std::size_t i = 0; i < form_count; ++i) {
        if (std::strncmp(at, forms[i].text, forms[i].length) == 0 &&
            !joins_name(at[forms[i].length]) &&
            (!joined || (forms[i].form != Form::VALUE && joined_by_build(text, at, forms[i])))) {
            return &forms[i];
        }
    }
    return nullptr;
}

}  // namespace

// Fills `forms` from base_path, whose derived names build_derived_names has
// made.
void
find_forms()
{
    form_count = 0;
    const char* base = derived_text(0);
    const char* ident = derived_text(1);
    const char* macro = derived_text(2);
    if (std::strcmp(base_path, base) != 0) {
        forms[form_count++] = {Form::APP, base_path, std::strlen(base_path)};
    }
    forms[form_count++] = {Form::BASE, base, std::strlen(base)};
    if (std::strcmp(ident, base) != 0) {
        forms[form_count++] = {Form::IDENT, ident, std::strlen(ident)};
    }
    if (std::strcmp(macro, base) != 0 && std::strcmp(macro, ident) != 0) {
        forms[form_count++] = {Form::MACRO, macro, std::strlen(macro)};
    }
    const char* make_base = derived_text(4);
    if (std::strcmp(make_base, base) != 0) {
        forms[form_count++] = {Form::MAKE_BASE, make_base, std::strlen(make_base)};
    }
    std::stable_sort(forms, forms + form_count, [](const FormText& a, const FormText& b) {
        return a.length > b.length;
    });
}

// Whether the file of `extension` holds C or C++ code.
bool
is_code_file(const char* upper_extension)
{
    static const char* const code[] = {"C", "H", "CPP", "CXX", "CC", "HPP", "HXX", "HH", "INL"};
    for (const char* kind : code) {
        if (std::strcmp(upper_extension, kind) == 0) {
            return true;
        }
    }
    return false;
}

FileStrings
strings_of_file(const char* upper_extension)
{
    if (is_code_file(upper_extension)) {
        return FileStrings::C_CODE;
    }
    const struct {
        const char* extension;
        FileStrings strings;
    } kinds[] = {
        {"RC", FileStrings::RC},
        {"MFT", FileStrings::XML},
        {"XML", FileStrings::XML},
        {"", FileStrings::MAKE},
    };
    for (const auto& kind : kinds) {
        if (std::strcmp(upper_extension, kind.extension) == 0) {
            return kind.strings;
        }
    }
    return FileStrings::NONE;
}

// Builds `out` from `text` with each form of the base path that stands as
// a name replaced by its marker; inside another word it stays (app in
// application, happy, wrapper). `code` is the file's place in C or C++ code
// (nullptr for a file of no code), moved over the line.
void
replace_forms(const char* text, char* out, CodeState* code, FileStrings strings)
{
    // Inside a resource script's string: its quotes counted over the line
    // ("" within it closes and opens again).
    bool in_rc_string = false;
    for (const char* at = text; *at != '\0';) {
        const FormText* form = form_at(text, at);
        if (form == nullptr) {
            const std::size_t took = code != nullptr ? step_code(*code, at) : 1;
            for (std::size_t i = 0; i < took && *at != '\0'; ++i) {
                in_rc_string = *at == '"' ? !in_rc_string : in_rc_string;
                *out++ = *at++;
            }
            continue;
        }
        const char* replacement = marker;
        switch (form->form) {
        case Form::APP:
            break;
        case Form::VALUE:
            replacement = form->marker;
            if (form->string_markers != nullptr) {
                const bool c_string = strings == FileStrings::C_CODE && code != nullptr &&
                                      code->place == CodeState::STRING;
                const bool rc_string = strings == FileStrings::RC && in_rc_string;
                replacement = c_string                       ? form->string_markers[0]
                              : rc_string                    ? form->string_markers[1]
                              : strings == FileStrings::XML  ? form->string_markers[2]
                              : strings == FileStrings::MAKE ? form->string_markers[3]
                                                             : replacement;
            }
            break;
        case Form::BASE:
            // The base name names something in code only where it is an
            // identifier already, and a file in a make file's rule (a line
            // that is no recipe and no comment).
            replacement = code != nullptr && code->place == CodeState::CODE &&
                                  std::strcmp(derived_text(0), derived_text(1)) == 0
                              ? "%%IDENT"
                          : strings == FileStrings::MAKE && text[0] != '\t' && text[0] != '#' &&
                                  std::strcmp(derived_text(0), derived_text(4)) == 0
                              ? "%%MAKE_BASE"
                              : "%%BASE";
            break;
        case Form::MAKE_BASE:
            replacement = "%%MAKE_BASE";
            break;
        case Form::IDENT:
            replacement = "%%IDENT";
            break;
        case Form::MACRO:
            replacement = "%%MACRO";
            break;
        }
        const std::size_t replacement_length = std::strlen(replacement);
        std::memcpy(out, replacement, replacement_length);
        out += replacement_length;
        // The form's own bytes still move the place in the code.
        for (const char* end = at + form->length; at < end;) {
            const std::size_t took = code != nullptr ? step_code(*code, at) : 1;
            for (std::size_t i = 0; i < took; ++i) {
                in_rc_string = at[i] == '"' ? !in_rc_string : in_rc_string;
            }
            at += took;
        }
    }
    *out = '\0';
    if (code != nullptr && code->place != CodeState::BLOCK_COMMENT) {
        code->place = CodeState::CODE;
    }
}

}  // namespace tarvold
