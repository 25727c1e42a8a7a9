/*
 * Pairs each directive text with its files' extension and builds the run's output names from
 * replacement_text, which must be set before build_output_names is called.
 */
#include "template/segment_table.hpp"

#include <cstring>

#include "names/letter_case.hpp"

namespace tarvold {

const SegmentEntry segment_table[SEGMENT_COUNT] = {
    {"$BEGIN .", ".   "},
    {"$BEGIN C", ".C  "},
    {"$BEGIN HDR", ".H  "},
    {"$BEGIN DEF", ".DEF"},
    {"$BEGIN MAK", ".   "},
    {"$BEGIN RC", ".RC "},
    {"$END", ""},
};

void
build_output_names()
{
    for (int row = 0; row < SEGMENT_COUNT; ++row) {
        const std::size_t length = upper_case_copy(output_names[row], replacement_text);
        const char* extension = segment_table[row].extension;
        // The extra byte copies the NUL that ends the name.
        std::memcpy(output_names[row] + length, extension, std::strlen(extension) + 1);
    }
}

}  // namespace tarvold
