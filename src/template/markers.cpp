/*
 * Holds the marker table in fixed order: index 0 is %%APP, the derived markers follow.
 */
#include "template/markers.hpp"

namespace tarvold {

const Marker markers[MARKER_COUNT] = {
    {"%%APP", 5, "the base path as typed"},
    {"%%BASE", 6, "the base name"},
    {"%%IDENT", 7, "the base name as a C identifier"},
    {"%%MACRO", 7, "the C identifier in capitals"},
    {"%%YEAR", 6, "the year"},
};

}  // namespace tarvold
