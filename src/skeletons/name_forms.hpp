#pragma once

#include <cstddef>

#include "run_state/limits.hpp"

// The forms of the base path in a program's files, which --make-skeleton
// turns back into the markers that made them, and where C or C++ code names
// things.
namespace tarvold {

// The forms of the base path that the made template replaces by markers,
// longest first: the path as typed, where it has a folder (%%APP); the base
// name (%%BASE, or %%IDENT where C or C++ code names something with it);
// its C identifier (%%IDENT) and that in capitals (%%MACRO), and the base
// name as a make file's rules name it (%%MAKE_BASE), each where it differs
// from those before it. In a make file's rules, the base name is
// %%MAKE_BASE even where the two are the same.
// A value given with --set, and %%FILEVERSION made from %%VERSION, is a
// form too: its text is replaced by its marker.
enum class Form { APP, BASE, IDENT, MACRO, MAKE_BASE, VALUE };

struct FormText {
    Form form;
    const char* text;
    std::size_t length;
    const char* marker = "";  // a value's
    // A value's forms' markers (value_forms' order), where the file's
    // strings take one of them for the text as typed; nullptr for none.
    const char* const* string_markers = nullptr;
};

// The kind of string that a file writes a value into, as the template's
// value forms name them: C or C++ code (in its strings), a resource
// script (in its strings), XML, a make file; NONE for any other file.
enum class FileStrings { NONE, C_CODE, RC, XML, MAKE };

// The strings of the file of the extension `upper_extension` (in capitals;
// "" for the make file).
FileStrings strings_of_file(const char* upper_extension);

// The forms, longest first, and how many there are: find_forms fills them,
// and a value given adds its own.
constexpr std::size_t FORM_LIMIT = 5 + VALUE_LIMIT * (1 + VALUE_FORMS_EACH) + 1;
extern FormText forms[FORM_LIMIT];
extern std::size_t form_count;

// Fills `forms` from base_path, whose derived names build_derived_names has
// made.
void find_forms();

// Where C or C++ code stands in a file, from line to line: in code, in a
// string or character literal, or in a comment. Only the code names things.
struct CodeState {
    enum Place { CODE, STRING, CHARACTER, LINE_COMMENT, BLOCK_COMMENT } place = CODE;
};

// Whether the file of the extension `upper_extension` (in capitals) holds
// C or C++ code.
bool is_code_file(const char* upper_extension);

// Builds `out` from `text` with each form of the base path that stands as
// a name replaced by its marker; inside another word it stays (app in
// application, happy, wrapper). `code` is the file's place in C or C++ code
// (nullptr for a file of no code), moved over the line; `strings` the kind
// of the file's strings, where a value's text becomes the marker of its
// form. `out` holds FORM_NAME_LIMIT times the bytes of `text`, and its
// terminator.
void replace_forms(const char* text, char* out, CodeState* code, FileStrings strings);

}  // namespace tarvold
