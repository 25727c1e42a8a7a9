#include "driver/program_records.hpp"

#include <cstdlib>
#include <cstring>

#include "driver/version.hpp"
#include "messages/messages.hpp"
#include "modes/made_outputs.hpp"
#include "platform/console.hpp"
#include "platform/file_probe.hpp"
#include "platform/whole_file.hpp"
#include "record/sha256.hpp"
#include "run_state/run_state.hpp"
#include "skeletons/template_store.hpp"
#include "template/line_loop.hpp"
#include "values/given_values.hpp"

namespace tarvold {
namespace {

using platform::console_print;

// A record is a few hundred bytes; this bounds what is read as one.
constexpr std::uint64_t RECORD_LIMIT = 1024 * 1024;

// The values of the template read last, with where each came from as the
// record says it: a value the record gave keeps the source it had there.
void
record_values(ProgramRecord& record)
{
    for (std::size_t i = 0; i < template_values.count; ++i) {
        ValueSource source = template_values.sources[i];
        if (source == ValueSource::DERIVED) {
            continue;
        }
        if (source == ValueSource::RECORD) {
            source = record_value(template_values.given_line[i]).source;
        }
        record.values.push_back(
            {template_values.names[i] + 2,
             std::string(template_values.texts[i], template_values.text_lengths[i]),
             source});
    }
}

std::size_t
line_count(const std::string& text)
{
    std::size_t lines = 0;
    for (const char c : text) {
        lines += c == '\n' ? 1 : 0;
    }
    return lines;
}

// Keeps a copy of the template of `digest` unless it is a skeleton that
// comes with the program, whose earlier versions the program carries.
void
keep_copy(const char* digest)
{
    if (is_shipped_skeleton(template_name)) {
        return;
    }
    std::string where;
    if (!keep_template_copy(template_name, digest, where)) {
        console_print(text::COPY_NOT_KEPT, where.empty() ? "(no folder of copies)" : where.c_str());
    }
}

}  // namespace

RecordFound
read_program_record(const char* base, ProgramRecord& record, std::string& name)
{
    name = record_name_of(base);
    std::string text;
    switch (platform::read_whole_file(name.c_str(), text, RECORD_LIMIT)) {
    case platform::ReadOutcome::MISSING:
        return RecordFound::NONE;
    case platform::ReadOutcome::READ:
        break;
    case platform::ReadOutcome::NOT_REGULAR:
        console_print(text::RECORD_NOT_REGULAR, name.c_str());
        return RecordFound::FAILED;
    case platform::ReadOutcome::TOO_LARGE:
    case platform::ReadOutcome::FAILED:
        console_print(text::RECORD_CANNOT_READ, name.c_str());
        return RecordFound::FAILED;
    }
    std::uint64_t line = 0;
    switch (parse_record(text, VERSION_TEXT, record, line)) {
    case RecordReading::READ:
        return RecordFound::READ;
    case RecordReading::MALFORMED:
        console_print(text::RECORD_MALFORMED, name.c_str(), static_cast<unsigned long long>(line));
        return RecordFound::FAILED;
    case RecordReading::NEWER:
        console_print(text::RECORD_NEWER, name.c_str(), record.made_by.c_str(), VERSION_TEXT);
        return RecordFound::FAILED;
    }
    return RecordFound::FAILED;
}

namespace {

// The digest of the output being written, seen a run of bytes at a time.
struct WrittenDigest {
    Sha256 sha;
    DigestText text;
};
WrittenDigest written;

void
begin_written(void* context)
{
    sha256_start(static_cast<WrittenDigest*>(context)->sha);
}

void
see_written(void* context, const char* bytes, std::size_t length)
{
    sha256_take(static_cast<WrittenDigest*>(context)->sha, bytes, length);
}

const char*
end_written(void* context)
{
    auto* digest = static_cast<WrittenDigest*>(context);
    sha256_end(digest->sha, digest->text);
    return digest->text;
}

const OutputWatch written_watch = {begin_written, see_written, end_written, &written};

// The digest of the template, seen as the run reads it.
TemplateSha read_template;

void
begin_read(void* context)
{
    template_sha_start(*static_cast<TemplateSha*>(context));
}

void
see_read(void* context, const char* bytes, std::size_t length)
{
    template_sha_take(*static_cast<TemplateSha*>(context), bytes, length);
}

const TemplateWatch read_watch = {begin_read, see_read, &read_template};

}  // namespace

void
start_run_record()
{
    forget_made_outputs();
}

void
start_record_watches()
{
    use_output_watch(&written_watch);
    use_template_watch(&read_watch);
}

void
end_record_watches()
{
    use_output_watch(nullptr);
    use_template_watch(nullptr);
}

bool
keep_record_of_run(const char* base, const char* source, bool predict, bool skeleton)
{
    // The template's digest as the run read it, where it read all of it: a
    // template read from a FIFO cannot be read again, and no record can
    // name it by its text.
    DigestText digest;
    const bool seen =
        template_seen_whole() && (skeleton || platform::is_regular_file(template_name));
    if (seen) {
        template_sha_end(read_template, digest);
    }
    return keep_program_record(
        base, source, files_of_run(predict), predict, false, seen ? digest : nullptr);
}

// A file changed since the record's run: a plain run would empty it.
// A program without a record runs as ever.
bool
run_keeps_no_edit(const char* base)
{
    ProgramRecord record;
    std::string name;
    const RecordFound found = read_program_record(base, record, name);
    if (found != RecordFound::READ) {
        return found == RecordFound::NONE;
    }
    bool edited = false;
    for (const RecordedFile& file : record.files) {
        const std::string file_name = program_file_name(base, file.name);
        std::string digest;
        if (digest_of_file(file_name.c_str(), digest) != platform::ReadOutcome::READ) {
            continue;
        }
        // A file that --no-clobber kept is the user's, whatever it holds.
        if (file.digest.empty() || digest != file.digest) {
            console_print(text::RERUN_EDITED, file_name.c_str());
            edited = true;
        }
    }
    if (edited) {
        console_print(text::RERUN_REFUSED, base, base);
    }
    return !edited;
}

std::vector<MadeFile>
files_of_run(bool predict)
{
    std::vector<MadeFile> files;
    for (std::size_t i = 0; i < made_output_count(); ++i) {
        MadeFile file{made_output_name(i), made_output_digest(i)};
        // A file that --no-clobber kept has no digest; one that a dry run
        // would make, or that cannot be read, the digest of none. The run
        // saw the bytes of the files it wrote; any other is read back.
        const bool digested =
            !file.digest.empty() ||
            (!made_output_kept(i) && !predict &&
             digest_of_file(file.name.c_str(), file.digest) == platform::ReadOutcome::READ);
        if (!digested && !made_output_kept(i)) {
            file.digest.assign(DIGEST_TEXT_LENGTH, '0');
        }
        files.push_back(file);
    }
    return files;
}

bool
keep_program_record(const char* base,
                    const char* source,
                    const std::vector<MadeFile>& files,
                    bool predict,
                    bool leave_same,
                    const char* read_digest)
{
    ProgramRecord record;
    record.made_by = VERSION_TEXT;
    record.template_source = source;
    DigestText digest;
    if (read_digest != nullptr) {
        std::memcpy(digest, read_digest, sizeof digest);
    } else if (template_digest_of_file(template_name, digest) != platform::ReadOutcome::READ) {
        // A template read from a FIFO cannot be read again: no record can
        // name it by its text.
        return true;
    }
    record.template_digest = digest;
    record.year = std::strtol(derived_names.year, nullptr, 10);
    record_values(record);
    for (const MadeFile& file : files) {
        record.files.push_back({own_name_of(file.name.c_str()), file.digest});
    }
    const std::string record_text = format_record(record);
    const std::string name = record_name_of(base);
    const std::string folder = record_folder_of(base);
    const bool exists = platform::name_exists(name.c_str());
    const auto lines = static_cast<unsigned long long>(line_count(record_text));
    // A record that holds these very bytes is left as it is: an update that
    // changes nothing says nothing of it, and a run that makes the program
    // again spends no write and flush on it.
    std::string before;
    const bool same = exists &&
                      platform::read_whole_file(name.c_str(), before, RECORD_LIMIT) ==
                          platform::ReadOutcome::READ &&
                      before == record_text;
    if (leave_same && same) {
        return true;
    }
    if (exists && platform::keeps_existing()) {
        console_print(
            predict ? text::DRY_KEPT : text::KEPT, static_cast<int>(name.size()), name.c_str());
        return true;
    }
    if (predict) {
        if (exists) {
            console_print(text::DRY_EMPTIED,
                          static_cast<int>(name.size()),
                          name.c_str(),
                          lines,
                          lines == 1 ? "" : "s");
        } else {
            console_print(text::DRY_CREATED,
                          static_cast<int>(name.size()),
                          name.c_str(),
                          lines,
                          lines == 1 ? "" : "s");
        }
        return true;
    }
    if (same) {
        keep_copy(digest);
        return true;
    }
    if (!platform::name_is_folder(folder.c_str()) && !platform::create_directory(folder.c_str())) {
        console_print(text::RECORD_CANNOT_WRITE, name.c_str());
        return false;
    }
    const platform::WholeOutcome outcome =
        exists ? platform::replace_whole_file(name.c_str(), record_text, false)
               : platform::create_whole_file(name.c_str(), record_text, false);
    if (outcome != platform::WholeOutcome::DONE) {
        console_print(text::RECORD_CANNOT_WRITE, name.c_str());
        return false;
    }
    keep_copy(digest);
    return true;
}

}  // namespace tarvold
