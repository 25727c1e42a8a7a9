#include "template/segment_table.hpp"

#include <cstring>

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

std::size_t
upper_case_copy(char* upper, const char* text)
{
    std::size_t i = 0;
    for (; text[i] != '\0'; ++i) {
        const char c = text[i];
        // Only a to z change: bytes of 128 and above are no letters here.
        upper[i] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    upper[i] = '\0';
    return i;
}

void
build_output_names()
{
    for (int row = 0; row < SEGMENT_COUNT; ++row) {
        const std::size_t length = upper_case_copy(output_names[row], replacement_text);
        const char* extension = segment_table[row].extension;
        std::memcpy(output_names[row] + length, extension, std::strlen(extension) + 1);
    }
}

}  // namespace tarvold
