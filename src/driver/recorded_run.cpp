/*
 * Prepares a run that repeats or updates what a program's record describes. The template is looked
 * for by its digest, first under its recorded name and then in the template store, and one held
 * only as text is put on the predicted disk. The record's values and year are handed over
 * separately, filtered by the kind of run.
 */
#include "driver/recorded_run.hpp"

#include <cstring>
#include <vector>

#include "driver/options.hpp"
#include "driver/run.hpp"
#include "messages/messages.hpp"
#include "modes/predicted_disk.hpp"
#include "names/user_folders.hpp"
#include "platform/console.hpp"
#include "platform/native_name.hpp"
#include "platform/whole_file.hpp"
#include "record/sha256.hpp"
#include "run_state/run_state.hpp"
#include "template/derived_markers.hpp"
#include "values/given_values.hpp"

namespace tarvold {
namespace {

// The values given the next run, which live while it reads them.
std::vector<RecordValue> given;

}  // namespace

bool
find_recorded_template(const char* base, const ProgramRecord& record, FoundTemplate& found)
{
    const char* digest = record.template_digest.c_str();
    std::string text;
    // The name alone proves nothing: a template edited since the record was made has another
    // digest, and the search goes on by digest below.
    if (select_template_name(record.template_source.c_str()) &&
        platform::read_whole_file(template_name, text, UINT64_MAX) == platform::ReadOutcome::READ) {
        DigestText now;
        template_digest(text.data(), text.size(), now);
        if (std::strcmp(now, digest) == 0) {
            found.name = record.template_source;
            found.in_memory = false;
            return true;
        }
    }
    if (find_template_by_digest(digest, found)) {
        return true;
    }
    char copies[ARGUMENT_LIMIT + 1] = "(no folder of copies)";
    user_folder(UserFiles::COPIES, copies);
    platform::console_print(
        text::UPDATE_OLD_NOT_FOUND, base, record.template_source.c_str(), digest, copies);
    return false;
}

void
give_recorded_values(const ProgramRecord& record,
                     const char* record_name,
                     RecordedRun kind,
                     const CommandLine& line)
{
    const char* option = option_of(OptionKind::SET).spellings[0];
    if (kind == RecordedRun::AS_MADE) {
        // No --set of the present command line may reach this run, or its result would differ from
        // what the program was first made with.
        give_values(option, nullptr, 0, false);
    } else {
        give_values(option, line.set, line.set_count, kind == RecordedRun::NEW);
    }
    given.clear();
    // The entries are built from pointers into the strings of `record`, so it must stay alive and
    // unchanged until the run has read them. For NEW, a value recorded as DEFAULT is dropped;
    // AGAIN and AS_MADE get it too.
    for (const RecordedValue& value : record.values) {
        if (kind != RecordedRun::NEW || value.source != ValueSource::DEFAULT) {
            given.push_back(
                {value.name.c_str(), value.text.c_str(), value.text.size(), value.source});
        }
    }
    give_record_values(given.data(), given.size(), record_name);
    use_recorded_year(record.year, kind == RecordedRun::AS_MADE);
}

std::string
recorded_label(const ProgramRecord& record)
{
    return record.template_source + " (" + record.template_digest.substr(0, 12) + ")";
}

void
put_found_template(const FoundTemplate& found)
{
    char native[platform::NAME_LIMIT + 1];
    // A template found on disk needs no entry, and a name with no native form is passed over
    // without a message.
    if (found.in_memory && platform::to_native_name(found.name.c_str(), native)) {
        predicted_disk().put_file(native, found.text);
    }
}

}  // namespace tarvold
