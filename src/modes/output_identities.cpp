#include "modes/output_identities.hpp"

#include <cstdint>
#include <cstring>

#include "run_state/run_state.hpp"

namespace tarvold {
namespace {

// Outputs noted at most: every name a run can form (six named segments and
// the extensions of one to three letters or digits), with room to spare,
// where a file may be told apart from another; on DOS, which has no links
// and a name that DOS makes whole, only the template is a danger, and a
// few outputs are noted besides it.
#if defined(TARVOLD_DOS)
constexpr std::size_t ENTRY_LIMIT = 8;
constexpr std::size_t SLOT_COUNT = 16;
#else
constexpr std::size_t ENTRY_LIMIT = 1U << 16;
constexpr std::size_t SLOT_COUNT = 1U << 17;
#endif

constexpr std::size_t EXTENSION_SIZE = 5;  // a dot, three characters and the terminator

// Every member has its initializer: the tables below are then zero from the
// start, in zeroed memory that no loop at start-up touches, so that a run
// holds in memory only the pages of the outputs it notes.
struct Output {
    platform::FileIdentity identity;
    char extension[EXTENSION_SIZE] = "";  // the file name past the base path
};

platform::FileIdentity template_identity;
bool template_known = false;
// The outputs in the order they were noted, and an open-addressed index of
// them by identity: slots[i] is 1 + the entry, or 0 for none.
Output entries[ENTRY_LIMIT];
std::size_t entry_count = 0;
std::uint32_t slots[SLOT_COUNT];

std::size_t
first_slot(const platform::FileIdentity& identity)
{
    const std::uint64_t mixed =
        (identity.volume * 0x9E3779B97F4A7C15ULL) ^ identity.index ^ (identity.name << 1U);
    return static_cast<std::size_t>((mixed ^ (mixed >> 29U)) % SLOT_COUNT);
}

// The file name past the base path: the extension that the run added.
const char*
extension_of(const char* file_name)
{
    const std::size_t base = std::strlen(replacement_text);
    const std::size_t length = std::strlen(file_name);
    return file_name + (length >= base ? base : length);
}

}  // namespace

void
note_template_identity(const platform::FileIdentity& identity)
{
    template_identity = identity;
    template_known = true;
}

SameFile
find_same_file(const platform::FileIdentity& identity,
               const char* file_name,
               char (&earlier)[ARGUMENT_LIMIT + 5])
{
    if (template_known && platform::same_file(identity, template_identity)) {
        return SameFile::TEMPLATE;
    }
    const char* extension = extension_of(file_name);
    for (std::size_t slot = first_slot(identity); slots[slot] != 0;
         slot = (slot + 1) % SLOT_COUNT) {
        const Output& output = entries[slots[slot] - 1];
        if (platform::same_file(output.identity, identity) &&
            std::strcmp(output.extension, extension) != 0) {
            // Named as the messages name outputs: the base path in capitals.
            std::size_t length = 0;
            for (; replacement_text[length] != '\0'; ++length) {
                const char c = replacement_text[length];
                earlier[length] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
            }
            std::strcpy(earlier + length, output.extension);
            return SameFile::EARLIER_OUTPUT;
        }
    }
    return SameFile::NONE;
}

void
note_output_identity(const platform::FileIdentity& identity, const char* file_name)
{
    const char* extension = extension_of(file_name);
    std::size_t slot = first_slot(identity);
    for (; slots[slot] != 0; slot = (slot + 1) % SLOT_COUNT) {
        const Output& output = entries[slots[slot] - 1];
        if (platform::same_file(output.identity, identity) &&
            std::strcmp(output.extension, extension) == 0) {
            return;  // begun again under its own name
        }
    }
    // A run that fills the table (a file replaced by another program again
    // and again) goes on unchecked against the outputs past it; the
    // template is always checked.
    if (entry_count == ENTRY_LIMIT || std::strlen(extension) >= EXTENSION_SIZE) {
        return;
    }
    Output& output = entries[entry_count++];
    output.identity = identity;
    std::strcpy(output.extension, extension);
    slots[slot] = static_cast<std::uint32_t>(entry_count);
}

void
forget_output_identities()
{
    // Only the slots in use are cleared: a run touches as little of the
    // table as it has outputs.
    for (std::size_t i = 0; i < entry_count; ++i) {
        std::size_t slot = first_slot(entries[i].identity);
        while (slots[slot] != i + 1) {
            slot = (slot + 1) % SLOT_COUNT;
        }
        slots[slot] = 0;
    }
    entry_count = 0;
    template_known = false;
}

OutputOutcome
failed_opening(const platform::OutputOpening& opening)
{
    switch (opening.outcome) {
    case platform::WriteOutcome::EXISTS:
        return OutputOutcome::KEPT;
    case platform::WriteOutcome::NOT_A_FILE:
        return OutputOutcome::IS_DEVICE;
    case platform::WriteOutcome::OTHER_NAME:
        std::strcpy(refused_name, opening.own_name);
        return OutputOutcome::HAS_OTHER_NAME;
    default:
        return OutputOutcome::FAILED;
    }
}

OutputOutcome
judge_output(const platform::OutputOpening& opening, const char* file_name, OutputOutcome allowed)
{
    // A device or a FIFO holds no bytes to lose.
    if (!opening.regular) {
        return allowed;
    }
    char earlier[ARGUMENT_LIMIT + 5];
    switch (find_same_file(opening.identity, file_name, earlier)) {
    case SameFile::TEMPLATE:
        std::strcpy(refused_name, template_name);
        return OutputOutcome::IS_TEMPLATE;
    case SameFile::EARLIER_OUTPUT:
        std::strcpy(refused_name, earlier);
        return OutputOutcome::IS_EARLIER;
    case SameFile::NONE:
        break;
    }
    note_output_identity(opening.identity, file_name);
    return allowed;
}

bool
is_refusal(OutputOutcome outcome)
{
    return outcome == OutputOutcome::IS_TEMPLATE || outcome == OutputOutcome::IS_EARLIER ||
           outcome == OutputOutcome::HAS_OTHER_NAME || outcome == OutputOutcome::IS_DEVICE;
}

}  // namespace tarvold
