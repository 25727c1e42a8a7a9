#include "modes/output_identities.hpp"

#include <cstdint>
#include <cstring>

#include "names/letter_case.hpp"
#include "platform/host_kind.hpp"
#include "run_state/run_state.hpp"

namespace tarvold {

char refused_name[ARGUMENT_LIMIT + platform::OWN_NAME_LIMIT + 5] = "";

namespace {

// The identities of the template and of the outputs opened, which no
// output may be by another name (output_identities.hpp): the outputs in the
// order they were noted, and an open-addressed index of them by identity,
// slots[i] being 1 + the entry, or 0 for none. Every member has its
// initializer, so that the tables are zero from the start, in zeroed memory
// that no loop at start-up touches: a run holds in memory only the pages of
// the outputs it notes. Outputs noted at most: every name a run can form
// (six named segments and the extensions of one to three letters or
// digits), with room to spare; on DOS, which has no links and a name that
// DOS makes whole, only the template is a danger, and a few outputs are
// noted besides it.
constexpr std::size_t IDENTITY_LIMIT = platform::ON_DOS ? 8 : 1U << 16;
constexpr std::size_t IDENTITY_SLOTS = platform::ON_DOS ? 16 : 1U << 17;
struct NotedOutput {
    platform::FileIdentity identity;
    char extension[5] = "";  // the file name past the base path
    std::size_t slot = 0;    // its slot in the index
};
// The templates that no output may be: the one being read, and in
// --update the other one.
constexpr std::size_t TEMPLATE_IDENTITIES = platform::ON_DOS ? 1 : 2;
struct OutputIdentities {
    platform::FileIdentity templates[TEMPLATE_IDENTITIES];
    const char* template_names[TEMPLATE_IDENTITIES] = {};  // as typed, for the messages
    std::size_t template_count = 0;
    NotedOutput entries[IDENTITY_LIMIT];
    std::size_t count = 0;
    std::uint32_t slots[IDENTITY_SLOTS] = {};
};
OutputIdentities output_identities;

constexpr std::size_t EXTENSION_SIZE = sizeof NotedOutput{}.extension;

// The run's table of identities.
OutputIdentities& noted = output_identities;

// Shifts high bits down before the remainder is taken, so that they too help to choose the slot.
// Lookup and noting both begin their walk here and must agree on it.
std::size_t
first_slot(const platform::FileIdentity& identity)
{
    const std::uint64_t mixed =
        (identity.volume * 0x9E3779B97F4A7C15ULL) ^ identity.index ^ (identity.name << 1U);
    return static_cast<std::size_t>((mixed ^ (mixed >> 29U)) % IDENTITY_SLOTS);
}

// The file name past the base path: the extension that the run added.
const char*
extension_of(const char* file_name)
{
    // With a base path of 7 characters, "SRC/FOO.C" gives ".C". A name shorter than the base path
    // gives the empty string at its own end, not a pointer past it.
    const std::size_t base = std::strlen(replacement_text);
    const std::size_t length = std::strlen(file_name);
    return file_name + (length >= base ? base : length);
}

}  // namespace

void
forget_output_identities()
{
    // Only the slots in use are cleared: a run touches as little of the
    // table as it has outputs.
    for (std::size_t i = 0; i < noted.count; ++i) {
        noted.slots[noted.entries[i].slot] = 0;
    }
    noted.count = 0;
    noted.template_count = 0;
    refused_name[0] = '\0';
}

void
note_template_identity(const platform::FileIdentity& identity, const char* name)
{
    if (noted.template_count < TEMPLATE_IDENTITIES) {
        noted.templates[noted.template_count] = identity;
        noted.template_names[noted.template_count] = name;
        ++noted.template_count;
    }
}

SameFile
find_same_file(const platform::FileIdentity& identity,
               const char* file_name,
               char (&earlier)[ARGUMENT_LIMIT + 5])
{
    for (std::size_t i = 0; i < noted.template_count; ++i) {
        if (platform::same_file(identity, noted.templates[i])) {
            std::strcpy(earlier, noted.template_names[i]);
            return SameFile::TEMPLATE;
        }
    }
    const char* extension = extension_of(file_name);
    for (std::size_t slot = first_slot(identity); noted.slots[slot] != 0;
         slot = (slot + 1) % IDENTITY_SLOTS) {
        const NotedOutput& output = noted.entries[noted.slots[slot] - 1];
        if (platform::same_file(output.identity, identity) &&
            std::strcmp(output.extension, extension) != 0) {
            // Named as the messages name outputs: the base path in capitals.
            const std::size_t length = upper_case_copy(earlier, replacement_text);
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
    for (; noted.slots[slot] != 0; slot = (slot + 1) % IDENTITY_SLOTS) {
        const NotedOutput& output = noted.entries[noted.slots[slot] - 1];
        if (platform::same_file(output.identity, identity) &&
            std::strcmp(output.extension, extension) == 0) {
            return;  // begun again under its own name
        }
    }
    // A run that fills the table (a file replaced by another program again
    // and again) goes on unchecked against the outputs past it; the
    // template is always checked.
    if (noted.count == IDENTITY_LIMIT || std::strlen(extension) >= EXTENSION_SIZE) {
        return;
    }
    // The count is raised first, so the slot gets the index plus one: entry 0 is stored as 1 and
    // cannot be taken for an empty slot.
    NotedOutput& output = noted.entries[noted.count++];
    output.identity = identity;
    std::strcpy(output.extension, extension);
    output.slot = slot;
    noted.slots[slot] = static_cast<std::uint32_t>(noted.count);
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
        std::strcpy(refused_name, earlier);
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
    // KEPT and FAILED are left out because report_segment_opened tells each of them with a message
    // of its own.
    return outcome == OutputOutcome::IS_TEMPLATE || outcome == OutputOutcome::IS_EARLIER ||
           outcome == OutputOutcome::HAS_OTHER_NAME || outcome == OutputOutcome::IS_DEVICE;
}

}  // namespace tarvold
