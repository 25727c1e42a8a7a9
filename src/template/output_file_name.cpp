#include "template/output_file_name.hpp"

#include <cstring>

#include "run_state/run_state.hpp"

namespace tarvold {

void
form_output_file_name(int row, char (&file_name)[OUTPUT_NAME_LIMIT + 1])
{
    // On DOS, blanks at the end of an extension are no part of the name and a
    // bare dot then drops out too: MYAPP.C plus two blanks is the file MYAPP.C,
    // MYAPP, a dot and three blanks the file MYAPP. A file system on which
    // blanks belong to a name must be given the name without them. The base
    // path keeps the case it was typed in, so that a template's own
    // #include "%%APP.H" names the header file where case matters.
    const std::size_t base_length = std::strlen(replacement_text);
    const char* extension = output_names[row] + base_length;
    std::size_t extension_length = std::strlen(extension);
    while (extension_length > 0 && extension[extension_length - 1] == ' ') {
        --extension_length;
    }
    if (extension_length > 0 && extension[extension_length - 1] == '.') {
        --extension_length;
    }
    std::memcpy(file_name, replacement_text, base_length);
    std::memcpy(file_name + base_length, extension, extension_length);
    file_name[base_length + extension_length] = '\0';
}

}  // namespace tarvold
