#include "run_state/run_state.hpp"

#include "modes/output_identities.hpp"

namespace tarvold {

char template_name[ARGUMENT_LIMIT + 1] = "";
platform::TextReader template_file;
char base_path[ARGUMENT_LIMIT + 1] = "";
char replacement_text[ARGUMENT_LIMIT + 1] = "";
char line_buffer[LINE_LIMIT + 1] = "";
std::size_t line_length = 0;
bool markers_asked = false;
bool template_utf16 = false;
char upper_line[LINE_LIMIT + 1] = "";
char output_line[OUTPUT_LINE_SIZE] = "";
std::uint64_t line_number = 1;
std::uint64_t directive_count = 0;
platform::TextWriter current_output;
int current_segment = 0;
bool output_failed = false;
const RunEffects* run_effects = nullptr;
bool no_clobber = false;
bool segment_kept = false;
bool segment_existed = false;
std::uint64_t segment_begun_line = 0;
bool predicted_open = false;
bool directory_predicted = false;
std::uint64_t segment_line_ends = 0;
bool segment_line_open = false;
char refused_name[ARGUMENT_LIMIT + platform::OWN_NAME_LIMIT + 5] = "";

bool
begins_utf16(const char* line, std::size_t length)
{
    const auto first = static_cast<unsigned char>(line[0]);
    const auto second = static_cast<unsigned char>(line[1]);
    return length >= 2 && ((first == 0xFF && second == 0xFE) || (first == 0xFE && second == 0xFF));
}

void
reset_run_state()
{
    template_name[0] = '\0';
    platform::close_text_input(template_file);
    base_path[0] = '\0';
    replacement_text[0] = '\0';
    line_buffer[0] = '\0';
    line_length = 0;
    markers_asked = false;
    template_utf16 = false;
    upper_line[0] = '\0';
    output_line[0] = '\0';
    line_number = 1;
    directive_count = 0;
    platform::close_text_output(current_output);
    current_segment = 0;
    output_failed = false;
    run_effects = nullptr;
    no_clobber = false;
    segment_kept = false;
    segment_existed = false;
    segment_begun_line = 0;
    predicted_open = false;
    directory_predicted = false;
    segment_line_ends = 0;
    segment_line_open = false;
    refused_name[0] = '\0';
    forget_output_identities();
}

}  // namespace tarvold
