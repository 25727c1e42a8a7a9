/*
 * Holds the marker table, whose row order gives the indexes that marker_at returns, and the
 * prefixes of the value forms.
 */
#include "template/markers.hpp"

namespace tarvold {

// Each length must match its text: marker_at compares that many bytes, and walk_markers resumes
// that far on.
const Marker markers[MARKER_COUNT] = {
    {"%%APP", 5, "the base path as typed"},
    {"%%BASE", 6, "the base name"},
    {"%%IDENT", 7, "the base name as a C identifier"},
    {"%%MACRO", 7, "the C identifier in capitals"},
    {"%%YEAR", 6, "the year"},
    {"%%MAKE_BASE", 11, "the base name as the make file's rules name it"},
};

const ValueForm value_forms[VALUE_FORMS_EACH] = {
    {"C_", 2, text::StringForm::C_STRING, "a C or C++ string"},
    {"RC_", 3, text::StringForm::RC_STRING, "a resource script's string"},
    {"XML_", 4, text::StringForm::XML, "XML"},
    {"MAKE_", 5, text::StringForm::MAKE, "a make file"},
};

}  // namespace tarvold
