#include "skeletons/make_skeleton.hpp"

#include <algorithm>
#include <cstring>
#include <string>

#include "messages/messages.hpp"
#include "names/base_path.hpp"
#include "names/path_parts.hpp"
#include "names/windows_name_check.hpp"
#include "platform/console.hpp"
#include "platform/file_probe.hpp"
#include "platform/text_reader.hpp"
#include "platform/text_writer.hpp"
#include "platform/whole_file.hpp"
#include "run_state/run_state.hpp"
#include "skeletons/made_proof.hpp"
#include "skeletons/made_values.hpp"
#include "skeletons/name_forms.hpp"
#include "skeletons/program_files.hpp"
#include "skeletons/template_text.hpp"
#include "template/derived_markers.hpp"
#include "template/values.hpp"

namespace tarvold {
namespace {

using platform::console_print;

// Writes the template `made` to standard output, or to the new file
// operands[1] when there is one, which appears whole or not at all, and
// only where nothing has its name. Gives the run's status.
int
write_template(const std::string& made, int count, char** operands)
{
    if (count < 2) {
        platform::write_text(platform::console(), made.data(), made.size());
        return 0;
    }
    std::string stored;
    platform::append_stored_text(stored, made.data(), made.size());
    const platform::WholeOutcome outcome = platform::create_whole_file(operands[1], stored, false);
    if (outcome != platform::WholeOutcome::DONE) {
        console_print(outcome == platform::WholeOutcome::EXISTS ? text::MAKE_OUTPUT_EXISTS
                                                                : text::MAKE_CANNOT_WRITE,
                      operands[1]);
        return 1;
    }
    console_print(text::MAKE_WRITTEN,
                  operands[1],
                  static_cast<unsigned long long>(program.count),
                  program.count == 1 ? "" : "s");
    return 0;
}

}  // namespace

int
make_skeleton_run(const char* option, int count, char** operands)
{
    if (std::strlen(operands[0]) > ARGUMENT_LIMIT) {
        console_print(text::BASE_PATH_TOO_LONG);
        return 1;
    }
    std::strcpy(base_path, operands[0]);
    PathParts parts;
    if (!check_base_path(base_path, parts) || (count >= 2 && !check_windows_name(operands[1]))) {
        return 1;
    }
    find_files();
    if (program.count == 0) {
        console_print(text::MAKE_NO_FILES, base_path);
        return 1;
    }
    // Only regular files are read: a FIFO would be waited on, a device
    // such as /dev/zero read for ever.
    for (std::size_t i = 0; i < program.count; ++i) {
        static platform::TextReader reader;
        bool not_regular = false;
        platform::open_regular_text_input(reader, name_of(program.files[i].extension), not_regular);
        platform::close_text_input(reader);
        if (not_regular) {
            console_print(text::MAKE_NOT_REGULAR, name_of(program.files[i].extension));
            return 1;
        }
    }
    // The template is made in memory, and written out once it is proved.
    static std::string made;
    made.clear();
    // The names derived from the base path, which the made template asks
    // for; the year stays as the program has it.
    std::memcpy(replacement_text, base_path, std::strlen(base_path) + 1);
    build_derived_names();
    find_forms();
    made += "A skeleton made by tarvold ";
    made += option;
    made += " from the program ";
    made += base_path;
    made += '\n';
    made += MARKERS_LINE;
    made += " %%BASE %%IDENT %%MACRO %%YEAR: the names derived from the base path\n";
    if (!add_value_forms(made)) {
        return 1;
    }
    // A file whose last line has no line end goes last, where the template
    // may end without an $END.
    std::stable_partition(program.files, program.files + program.count, [](const SourceFile& file) {
        return !ends_open(file);
    });
    bool good = true;
    for (std::size_t i = 0; good && i < program.count; ++i) {
        bool open_end = false;
        std::uint64_t last_line = 0;
        good = add_source_file(program.files[i], made, open_end, last_line);
        if (good && open_end && i + 1 < program.count) {
            good = refuse(name_of(program.files[i].extension), last_line, text::MAKE_OPEN_END);
        }
    }
    static char typed[ARGUMENT_LIMIT + 1];
    std::strcpy(typed, base_path);
    if (good) {
        hold_made_template(made);
    }
    if (!good || !compare_with_files(typed)) {
        return 1;
    }
    // The warnings of the proof go to the console where the template goes
    // to a file; where it goes to the console itself, it stands alone.
    if (count >= 2) {
        print_skipped();
        prove_general(typed);
    }
    return write_template(made, count, operands);
}

}  // namespace tarvold
