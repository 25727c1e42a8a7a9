/*
 * Checks a program record by a round trip: a sample is formatted, parsed back and compared part by
 * part with what went in. The same text, with lines added, put in front or cut off, then shows
 * what the parser refuses and which line it names. Version comparison and the paths made from a
 * base path are tested on their own.
 */
#include <gtest/gtest.h>

#include <string>

#include "names/path_parts.hpp"
#include "platform/host_kind.hpp"
#include "record/program_record.hpp"

namespace tarvold {
namespace {

// Parentheses give 64 times 'a', as long as a digest's text; braces would make a string of two
// characters.
const std::string HEX(64, 'a');

ProgramRecord
sample_record()
{
    ProgramRecord record;
    record.made_by = "2.0";
    record.template_source = "my templates\\T.DAT";
    record.template_digest = HEX;
    record.year = 2025;
    // The texts cover what needs an escape (a backslash, line ends, a tab, a blank at the very
    // end), what needs none, and no text at all.
    record.values = {{"AUTHOR", "Joe \"J\" & <Sons> \\ 100%", ValueSource::SET},
                     {"NOTE", "two\nlines\r\tand a blank at the end ", ValueSource::FILE},
                     {"EMPTY", "", ValueSource::SET},
                     {"VERSION", "1.0.0.0", ValueSource::DEFAULT}};
    record.files = {{"my app.C", std::string(64, 'b')}, {"my app.H", ""}};
    return record;
}

// Every text comes back as it went in, each on one line of the record.
TEST(ProgramRecord, ReadsBackWhatItWrites)
{
    const ProgramRecord record = sample_record();
    const std::string text = format_record(record);
    // Ends at the LF that closes the text, so the record must end in one. EMPTY counts here too:
    // its line may not keep a blank where the text would begin.
    for (std::size_t at = text.find('\n'); at + 1 < text.size(); at = text.find('\n', at + 1)) {
        EXPECT_NE(text[at - 1], ' ') << "a line ends in a blank";
        EXPECT_NE(text[at - 1], '\r');
    }
    // The lambda turns each LF into CR LF; the parser must read both forms alike. The CR inside
    // NOTE is escaped, so it is not taken for a line end.
    for (const std::string& form : {text, [&] {
                                        std::string crlf;
                                        for (char c : text) {
                                            crlf += c == '\n' ? "\r\n" : std::string(1, c);
                                        }
                                        return crlf;
                                    }()}) {
        ProgramRecord read;
        std::uint64_t line = 0;
        ASSERT_EQ(parse_record(form, "2.0", read, line), RecordReading::READ) << line;
        EXPECT_EQ(read.template_source, record.template_source);
        EXPECT_EQ(read.template_digest, HEX);
        EXPECT_EQ(read.year, 2025);
        ASSERT_EQ(read.values.size(), record.values.size());
        for (std::size_t i = 0; i < read.values.size(); ++i) {
            EXPECT_EQ(read.values[i].name, record.values[i].name);
            EXPECT_EQ(read.values[i].text, record.values[i].text);
            EXPECT_EQ(read.values[i].source, record.values[i].source);
        }
        ASSERT_EQ(read.files.size(), 2u);
        EXPECT_EQ(read.files[0].name, "my app.C");
        EXPECT_EQ(read.files[0].digest, std::string(64, 'b'));
        EXPECT_EQ(read.files[1].digest, "");
    }
}

// A line of no kind is named; a newer TARVOLD's record is refused as
// newer whatever else it holds, an older one's read.
TEST(ProgramRecord, RefusesWhatItCannotRead)
{
    // Twelve lines: two comments, four of the template and the year, four
    // values and two files.
    const std::string good = format_record(sample_record());
    const struct {
        std::string text;
        RecordReading reading;
        std::uint64_t line;
    } cases[] = {
        {good + "colour blue\n", RecordReading::MALFORMED, 13},
        {good + "file 1234 x.C\n", RecordReading::MALFORMED, 13},
        {good + "value NAME guessed x\n", RecordReading::MALFORMED, 13},
        {good + "value NAME set a\\qb\n", RecordReading::MALFORMED, 13},
        {good + "year 20x5\n", RecordReading::MALFORMED, 13},
        {"made-by 2.0\ntemplate T\n", RecordReading::MALFORMED, 3},
        {"made-by 2.10\n" + good, RecordReading::NEWER, 1},
        {"made-by 3\n" + good, RecordReading::NEWER, 1},
        {"made-by 1.9\n" + good.substr(good.find("template")), RecordReading::READ, 0},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.text.substr(0, 14));
        ProgramRecord read;
        std::uint64_t line = 0;
        // The reader is version 2.9: 2.10 is newer, since 10 exceeds 9, and 1.9 is older.
        EXPECT_EQ(parse_record(test.text, "2.9", read, line), test.reading);
        if (test.reading == RecordReading::MALFORMED) {
            EXPECT_EQ(line, test.line);
        }
    }
}

TEST(ProgramRecord, ComparesVersionsByTheirNumbers)
{
    EXPECT_LT(compare_versions("2.9", "2.10"), 0);
    EXPECT_GT(compare_versions("10.0", "9.9"), 0);
    EXPECT_EQ(compare_versions("2.0", "2.0"), 0);
    // A part that one version lacks counts as 0.
    EXPECT_EQ(compare_versions("2", "2.0"), 0);
    EXPECT_LT(compare_versions("2.0", "2.0.1"), 0);
}

// The record lies beside the program's files, by its base name.
TEST(ProgramRecord, IsNamedBesideTheProgram)
{
    EXPECT_EQ(record_name_of("myapp"), std::string(".tarvold") + SEPARATOR + "myapp");
    EXPECT_EQ(record_folder_of("work/sub/myapp"), "work/sub/.tarvold");
    EXPECT_EQ(program_file_name("work/sub/myapp", "myapp.C"), "work/sub/myapp.C");
    // A drive where names have them; elsewhere a colon is part of a name.
    if constexpr (platform::ON_WINDOWS) {
        // No separator follows the drive: that would lead to the drive's root, not to its current
        // folder.
        EXPECT_EQ(record_name_of("C:myapp"), "C:.tarvold\\myapp");
    } else {
        EXPECT_EQ(record_name_of("C:myapp"), ".tarvold/C:myapp");
        EXPECT_EQ(program_file_name("C:myapp", "C:myapp.H"), "C:myapp.H");
        // A backslash ends the folder here as well and stays as typed; the separator added after
        // .tarvold is the host's.
        EXPECT_EQ(record_name_of("work\\myApp"), "work\\.tarvold/myApp");
    }
}

}  // namespace
}  // namespace tarvold
