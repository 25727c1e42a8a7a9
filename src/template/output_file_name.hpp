#pragma once

#include "template/segment_table.hpp"

namespace tarvold {

// Forms the name of the file created for `row`: the base path as typed
// (replacement_text), then the extension that the row's output name holds,
// less its padding blanks and less a dot then left alone at its end.
void form_output_file_name(int row, char (&file_name)[OUTPUT_NAME_LIMIT + 1]);

}  // namespace tarvold
