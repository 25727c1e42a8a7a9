/*
 * Turns a ProgramRecord into text and back, and works out the names and digests that go with it.
 * format_record writes one entry a line, with free text passed through append_escaped;
 * parse_record cuts the text into lines and gives each to take_line, which undoes the escapes with
 * unescape. A key or a word changed on one side must change on the other. The name functions split
 * a base path with own_name_of, and the file digests are fed block by block from read_file_blocks.
 */
#include "record/program_record.hpp"

#include <cstdio>
#include <cstring>

#include "names/path_parts.hpp"
#include "platform/host_kind.hpp"
#include "platform/native_name.hpp"
#include "record/sha256.hpp"

namespace tarvold {
namespace {

// Indexed by the number of a ValueSource when writing, and searched to get that number back when
// reading: the order must be that of the enum, and the loop in take_line counts these three.
const char* const SOURCE_WORDS[] = {"default", "file", "set"};

// `text` as a record line holds it.
void
append_escaped(std::string& line, const std::string& text)
{
    // Control bytes are escaped so that a text never breaks its line: an LF becomes \x0A, and a CR
    // at the end is not mistaken for part of the line end. A blank is escaped only as the last
    // byte, where trimming would lose it: "a b " is stored as "a b\x20". Bytes from 0x80 up pass
    // unchanged.
    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto byte = static_cast<unsigned char>(text[at]);
        const bool ends_line = byte == ' ' && at + 1 == text.size();
        if (byte == '\\') {
            line += "\\\\";
        } else if (byte < 0x20 || byte == 0x7F || ends_line) {
            // A backslash, an x, two digits and the terminator.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            line += escaped;
        } else {
            line += static_cast<char>(byte);
        }
    }
}

int
hex_digit(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// The text that append_escaped wrote as `escaped`; false for an escape of
// no meaning.
bool
unescape(const std::string& escaped, std::string& text)
{
    text.clear();
    for (std::size_t at = 0; at < escaped.size(); ++at) {
        if (escaped[at] != '\\') {
            text += escaped[at];
        } else if (at + 1 < escaped.size() && escaped[at + 1] == '\\') {
            text += '\\';
            // Steps over the second backslash, so that it does not begin an escape of its own.
            ++at;
        } else if (at + 3 < escaped.size() && escaped[at + 1] == 'x' &&
                   hex_digit(escaped[at + 2]) >= 0 && hex_digit(escaped[at + 3]) >= 0) {
            // Both digits must be there: "\x4" at the end of the text is refused, while "\x0A"
            // gives 0 * 16 + 10, an LF.
            text += static_cast<char>(hex_digit(escaped[at + 2]) * 16 + hex_digit(escaped[at + 3]));
            at += 3;
        } else {
            return false;
        }
    }
    return true;
}

// Splits `line` at its first blank: the word before, the rest behind.
bool
split_word(const std::string& line, std::string& word, std::string& rest)
{
    const std::size_t blank = line.find(' ');
    if (blank == std::string::npos || blank == 0) {
        return false;
    }
    // The word is cut before `rest` is assigned, because take_line passes one string as both
    // `line` and `rest`; the other order would lose the word.
    word = line.substr(0, blank);
    rest = line.substr(blank + 1);
    return true;
}

// A name has no blank in it, so it stays one word of its line and the source word after it is
// found.
bool
is_value_name(const std::string& name)
{
    if (name.empty()) {
        return false;
    }
    for (const char c : name) {
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (!letter && !(c >= '0' && c <= '9') && c != '_') {
            return false;
        }
    }
    return true;
}

// Takes one line of a record (its line end cut); false when it is of no
// kind.
bool
take_line(const std::string& line, ProgramRecord& record)
{
    // Skipped lines still count in the line number that parse_record gives.
    if (line.empty() || line[0] == '#') {
        return true;
    }
    std::string key;
    std::string rest;
    if (!split_word(line, key, rest)) {
        return false;
    }
    if (key == "made-by") {
        record.made_by = rest;
        return !rest.empty();
    }
    if (key == "template") {
        return unescape(rest, record.template_source) && !record.template_source.empty();
    }
    if (key == "template-sha256") {
        record.template_digest = rest;
        return is_digest_text(rest.data(), rest.size());
    }
    if (key == "year") {
        // Four digits at most keep strtol in range. "0000" passes here, but parse_record takes a
        // year of 0 as missing.
        if (rest.empty() || rest.size() > 4 || rest.find_first_not_of("0123456789") != rest.npos) {
            return false;
        }
        record.year = std::strtol(rest.c_str(), nullptr, 10);
        return true;
    }
    // For example, "value title set My App" gives the name "title", the source "set" and the text
    // "My App": only the first two blanks behind the key divide. Values and files are added in
    // order, a repeated one too, while a repeated single entry such as the year replaces the one
    // before.
    if (key == "value") {
        RecordedValue value;
        std::string source;
        std::string escaped;
        if (!split_word(rest, value.name, rest) || !is_value_name(value.name)) {
            return false;
        }
        // A value's text may be empty: its source ends the line then.
        const std::size_t blank = rest.find(' ');
        source = rest.substr(0, blank);
        escaped = blank == std::string::npos ? std::string() : rest.substr(blank + 1);
        bool known = false;
        for (std::size_t i = 0; i < 3; ++i) {
            if (source == SOURCE_WORDS[i]) {
                value.source = static_cast<ValueSource>(i);
                known = true;
            }
        }
        if (!known || !unescape(escaped, value.text)) {
            return false;
        }
        record.values.push_back(value);
        return true;
    }
    if (key == "file") {
        RecordedFile file;
        std::string digest;
        std::string escaped;
        if (!split_word(rest, digest, escaped) || !unescape(escaped, file.name) ||
            file.name.empty()) {
            return false;
        }
        // "kept" leaves the digest empty, which format_record writes as "kept" again.
        if (digest != "kept") {
            if (!is_digest_text(digest.data(), digest.size())) {
                return false;
            }
            file.digest = digest;
        }
        record.files.push_back(file);
        return true;
    }
    return false;
}

// The next number of a version at `at`, and `at` past it and its dot.
unsigned long
next_number(const char*& at)
{
    char* end = nullptr;
    // Without digits strtoul gives 0 and does not move, so a version that has ended goes on as
    // zeros: "1.2" equals "1.2.0".
    const unsigned long number = std::strtoul(at, &end, 10);
    at = *end == '.' ? end + 1 : end;
    return number;
}

}  // namespace

std::string
format_record(const ProgramRecord& record)
{
    std::string text =
        "# What made this program's files, for tarvold --update and tarvold --diff:\n"
        "# keep it with them, in version control too.\n";
    // Stands before the other entries: parse_record can answer NEWER only once it has this line,
    // and an unknown line ahead of it would be MALFORMED.
    text += "made-by " + record.made_by + "\n";
    text += "template ";
    append_escaped(text, record.template_source);
    text += "\ntemplate-sha256 " + record.template_digest + "\n";
    char year[24];
    std::snprintf(year, sizeof year, "%04ld", record.year);
    text += std::string("year ") + year + "\n";
    for (const RecordedValue& value : record.values) {
        text += "value " + value.name + " " + SOURCE_WORDS[static_cast<int>(value.source)];
        // An empty text leaves out its blank as well, so the line ends with the source word and no
        // blank trails.
        if (!value.text.empty()) {
            text += " ";
            append_escaped(text, value.text);
        }
        text += "\n";
    }
    for (const RecordedFile& file : record.files) {
        text += "file " + (file.digest.empty() ? std::string("kept") : file.digest) + " ";
        append_escaped(text, file.name);
        text += "\n";
    }
    return text;
}

RecordReading
parse_record(const std::string& text,
             const char* own_version,
             ProgramRecord& record,
             std::uint64_t& line)
{
    record = ProgramRecord{};
    line = 0;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        // The last line may lack its LF; `start` then passes the end of the text and the loop
        // stops.
        end = end == std::string::npos ? text.size() : end;
        std::size_t length = end - start;
        if (length > 0 && text[start + length - 1] == '\r') {
            --length;
        }
        ++line;
        const bool taken = take_line(text.substr(start, length), record);
        // A newer record is told as newer, whatever else it holds.
        if (!record.made_by.empty() && compare_versions(record.made_by.c_str(), own_version) > 0) {
            return RecordReading::NEWER;
        }
        if (!taken) {
            return RecordReading::MALFORMED;
        }
        start = end + 1;
    }
    // Values and files may be absent, these four may not. What is missing has no line of its own,
    // so the number given is one past the last: 6 for a record of 5 lines.
    if (record.made_by.empty() || record.template_source.empty() ||
        record.template_digest.empty() || record.year == 0) {
        ++line;
        return RecordReading::MALFORMED;
    }
    return RecordReading::READ;
}

int
compare_versions(const char* one, const char* other)
{
    // Numbers are compared, not characters: "1.10" is above "1.9", since 10 > 9.
    while (*one != '\0' || *other != '\0') {
        const unsigned long first = next_number(one);
        const unsigned long second = next_number(other);
        if (first != second) {
            return first < second ? -1 : 1;
        }
        // What is neither digit nor end stops the comparison as equal, so "1.2-rc" equals "1.2".
        // Without this, next_number would stand still at the "-" and the loop would not end.
        if ((*one != '\0' && (*one < '0' || *one > '9')) ||
            (*other != '\0' && (*other < '0' || *other > '9'))) {
            break;
        }
    }
    return 0;
}

// The result points into `path`, which lets the callers below subtract to get the length of the
// folder part, its separator included.
const char*
own_name_of(const char* path)
{
    // Behind the last separator, either kind on every host; where names
    // have drives (Windows, DOS), behind the drive too: C:myapp is myapp in
    // the current folder of drive C. Elsewhere a colon is a byte of a name
    // like any other.
    if constexpr (platform::ON_WINDOWS || platform::ON_DOS) {
        return file_name_of(path);
    }
    const char* name = path;
    for (const char* at = path; *at != '\0'; ++at) {
        name = platform::is_separator(*at) ? at + 1 : name;
    }
    return name;
}

std::string
record_folder_of(const char* base)
{
    const char* name = own_name_of(base);
    // "apps/demo" keeps its first 5 characters and gives "apps/.tarvold"; a bare "demo" gives
    // ".tarvold".
    return std::string(base, static_cast<std::size_t>(name - base)) + ".tarvold";
}

std::string
record_name_of(const char* base)
{
    return record_folder_of(base) + SEPARATOR + own_name_of(base);
}

std::string
program_file_name(const char* base, const std::string& name)
{
    const char* own = own_name_of(base);
    return std::string(base, static_cast<std::size_t>(own - base)) + name;
}

std::string
file_digest(const std::string& bytes)
{
    DigestText text;
    sha256_text(bytes.data(), bytes.size(), text);
    return text;
}

namespace {

// The digest of the file `name`, read a block at a time: of its bytes, or
// (`as_template`) of its text as a template's digest reads it.
platform::ReadOutcome
digest_file_blocks(const char* name, bool as_template, DigestText& digest)
{
    struct Reading {
        TemplateSha sha;
        bool as_template;
    } reading{{}, as_template};
    // Started so for both kinds: a plain digest uses only the inner `sha.sha`, and must be both
    // fed and ended there.
    template_sha_start(reading.sha);
    const platform::ReadOutcome outcome = platform::read_file_blocks(
        name,
        UINT64_MAX,
        [](void* context, const char* bytes, std::size_t length) {
            Reading& read = *static_cast<Reading*>(context);
            if (read.as_template) {
                template_sha_take(read.sha, bytes, length);
            } else {
                sha256_take(read.sha.sha, bytes, length);
            }
        },
        &reading);
    // On other outcomes `digest` is left unwritten, though blocks were already taken in.
    if (outcome == platform::ReadOutcome::READ) {
        if (as_template) {
            template_sha_end(reading.sha, digest);
        } else {
            sha256_end(reading.sha.sha, digest);
        }
    }
    return outcome;
}

}  // namespace

platform::ReadOutcome
digest_of_file(const char* name, std::string& digest)
{
    DigestText text;
    const platform::ReadOutcome outcome = digest_file_blocks(name, false, text);
    // `text` holds a digest only after READ; otherwise the caller's string stays as it was.
    if (outcome == platform::ReadOutcome::READ) {
        digest = text;
    }
    return outcome;
}

platform::ReadOutcome
template_digest_of_file(const char* name, DigestText& digest)
{
    return digest_file_blocks(name, true, digest);
}

}  // namespace tarvold
