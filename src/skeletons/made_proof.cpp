#include "skeletons/made_proof.hpp"

#include <cstring>
#include <memory>

#include "messages/messages.hpp"
#include "modes/modes.hpp"
#include "modes/verify.hpp"
#include "names/letter_case.hpp"
#include "platform/console.hpp"
#include "platform/memory_disk.hpp"
#include "platform/text_reader.hpp"
#include "run_state/run_state.hpp"
#include "skeletons/name_forms.hpp"
#include "skeletons/template_text.hpp"
#include "template/derived_markers.hpp"
#include "template/line_loop.hpp"
#include "template/segment_switching.hpp"
#include "template/segment_table.hpp"

namespace tarvold {
namespace {

using platform::console_print;

// The template made, alone on a door in memory of its own, and its name
// there.
std::unique_ptr<platform::MemoryDisk> made_door;
constexpr const char* MADE_NAME = "made.DAT";

// Runs the template made for the base path `base` in the mode
// skeleton_proof: each segment's output compared with its file, or
// searched for the old base path's forms (verify_as_proof). The template
// is read from a door in memory that holds it alone. Gives false when it
// cannot be read.
bool
run_made_template(const char* base)
{
    char base_copy[ARGUMENT_LIMIT + 1];
    std::strcpy(base_copy, base);
    reset_template_run();
    start_comparison();
    run_effects = &skeleton_proof;
    std::strcpy(base_path, base_copy);
    std::memcpy(replacement_text, base_path, std::strlen(base_path) + 1);
    build_output_names();
    build_derived_names();
    if (!platform::open_text_input(template_file, MADE_NAME, *made_door)) {
        console_print(text::MAKE_NO_SCRATCH);
        return false;
    }
    read_template_lines();
    if (segment_open()) {
        end_segment();
    }
    platform::close_text_input(template_file);
    return true;
}

}  // namespace

void
hold_made_template(const std::string& made)
{
    made_door = std::make_unique<platform::MemoryDisk>();
    made_door->put_file(MADE_NAME, made);
}

bool
compare_with_files(const char* base)
{
    if (!run_made_template(base)) {
        return false;
    }
    const char* differing = nullptr;
    std::uint64_t number = 0;
    if (verify_difference(differing, number)) {
        refuse(differing, number, text::MAKE_NOT_SAME);
        return false;
    }
    return true;
}

// Two names are tried for each, so that neither holds the old forms itself.
void
prove_general(const char* base)
{
    static char old_base[ARGUMENT_LIMIT + 1];
    // Every form but a value's: the path, the base name, its identifier, its
    // capitals, its make file's form.
    constexpr std::size_t NAME_FORMS = 5;
    static char old_forms[NAME_FORMS][ARGUMENT_LIMIT + 2];
    static const char* form_list[NAME_FORMS];
    std::strcpy(old_base, base);
    // The base path's forms: a value's text is the next program's too.
    std::size_t count = 0;
    for (std::size_t i = 0; i < form_count; ++i) {
        if (forms[i].form != Form::VALUE && count < NAME_FORMS) {
            std::strcpy(old_forms[count], forms[i].text);
            form_list[count] = old_forms[count];
            ++count;
        }
    }
    verify_as_proof(old_base, form_list, count);
    const char* const trials[][2] = {{"proof-dir/other-name", "othername"},
                                     {"zq-dir/zq-tool", "zqplain"}};
    for (const auto& trial : trials) {
        const auto holds_old = [&](const char* name) {
            for (std::size_t i = 0; i < count; ++i) {
                const std::size_t length = std::strlen(old_forms[i]);
                for (const char* at = name; *at != '\0'; ++at) {
                    if ((at == name || !joins_name(at[-1])) &&
                        same_letters(at, length, old_forms[i]) && !joins_name(at[length])) {
                        return true;
                    }
                }
            }
            return false;
        };
        if (holds_old(trial[0]) || holds_old(trial[1])) {
            continue;
        }
        for (const char* other : trial) {
            run_made_template(other);
        }
        break;
    }
    verify_as_proof(old_base, form_list, 0);
    std::strcpy(base_path, old_base);
}

}  // namespace tarvold
