#include "template/segment_switching.hpp"

#include <cstdint>
#include <cstring>

#include "platform/console.hpp"
#include "platform/file_probe.hpp"
#include "platform/text_writer.hpp"
#include "run_state/run_state.hpp"
#include "template/begun_files.hpp"
#include "template/directive.hpp"
#include "template/line_output.hpp"
#include "template/output_file_name.hpp"
#include "template/plain_lines.hpp"
#include "template/segment_table.hpp"

namespace tarvold {
namespace {

using platform::console_print;

// Closes the open segment's file. Gives false when a write to it, or the
// close, failed: the caller reports it after the message of the closing.
bool
close_segment_file()
{
    return platform::close_text_output(current_output);
}

void
report_write_failure(bool written, int row)
{
    if (!written) {
        console_print("Error: couldn't write output file %s!\n", segment_table[row].output_name);
        output_failed = true;
    }
}

// The length of the output name `name` without its padding blanks, for the
// messages that name a file in the middle of a sentence.
int
trimmed_length(const char* name)
{
    std::size_t length = std::strlen(name);
    while (length > 0 && name[length - 1] == ' ') {
        --length;
    }
    return static_cast<int>(length);
}

// Whether the file `file_name` of `row` is there when its segment begins: on
// the disk, or, in a dry run, which makes no file, one that an earlier
// segment of the run would have made (the table of begun files knows it).
bool
output_file_exists(int row, const char* file_name)
{
    const bool made_by_the_run =
        dry_run &&
        note_begun_file(extension_code(segment_table[row].output_name), line_number) != 0;
    return made_by_the_run || platform::name_exists(file_name);
}

// Creates (or empties) the file of `row` and makes it the open segment.
// "Opening file : %s   " is printed whether or not the file could be created.
// With --no-clobber an existing file is kept instead: the segment is open,
// its lines go nowhere, and a warning stands in place of the messages of
// its opening and closing. A dry run writes to the null device.
void
begin_segment(int row)
{
    char file_name[OUTPUT_NAME_LIMIT + 1];
    form_output_file_name(segment_table[row], file_name);
    current_segment = row;
    segment_lines = 0;
    segment_existed = (no_clobber || dry_run) && output_file_exists(row, file_name);
    if (no_clobber && segment_existed) {
        segment_kept = true;
        const char* name = segment_table[row].output_name;
        console_print(dry_run ? "Warning: %.*s exists and would be kept (--no-clobber)\n"
                              : "Warning: %.*s exists and is kept (--no-clobber)\n",
                      trimmed_length(name),
                      name);
        return;
    }
    // A dry run opens an existing file for writing only to learn that it
    // could (and closes it unchanged), then writes to the null device.
    const bool opened =
        dry_run ? platform::open_existing_file(file_name) != platform::OpenOutcome::FAILED &&
                      platform::open_null_output(current_output)
                : platform::open_text_output(current_output, file_name);
    console_print("Opening file : %s   ", segment_table[row].output_name);
    if (!opened) {
        console_print("\nError: couldn't create output file %s!\n", segment_table[row].output_name);
        output_failed = true;
    }
}

// In a dry run, says what the real run would have done with the file of
// the segment just closed.
void
report_dry_segment()
{
    if (dry_run) {
        const char* name = segment_table[current_segment].output_name;
        console_print(segment_existed
                          ? "Dry run: %.*s exists and would be emptied, then get %llu line%s\n"
                          : "Dry run: %.*s would be created with %llu line%s\n",
                      trimmed_length(name),
                      name,
                      static_cast<unsigned long long>(segment_lines),
                      segment_lines == 1 ? "" : "s");
    }
}

void
begin_named_segment(int index)
{
    if (segment_open()) {
        const bool kept = segment_kept;
        segment_kept = false;
        const bool written = kept || close_segment_file();
        // A kept file's warning ended its line; an opened file's message did not.
        console_print(kept ? "Warning: %s found (line %llu), causing closing of %s\n"
                           : "\nWarning: %s found (line %llu), causing closing of %s\n",
                      segment_table[index].directive,
                      static_cast<unsigned long long>(line_number),
                      segment_table[current_segment].output_name);
        report_write_failure(written, current_segment);
        if (!kept) {
            report_dry_segment();
        }
    }
    begin_segment(index);
}

void
begin_user_segment()
{
    char user_extension[EXTENSION_WIDTH + 1];
    if (!take_user_extension(upper_line, user_extension)) {
        console_print("Warning: Illegal directive found on line %llu\n",
                      static_cast<unsigned long long>(line_number));
        return;
    }
    if (segment_open()) {
        end_segment();
    }
    SegmentEntry& row = segment_table[SEG_USER];
    const std::size_t length = upper_case_copy(row.output_name, replacement_text);
    for (std::size_t i = 0; i <= EXTENSION_WIDTH; ++i) {
        row.output_name[length + i] = user_extension[i];
    }
    begin_segment(SEG_USER);
}

// Upper-cases the line into upper_line and gives the row of the directive
// it holds, or SEGMENT_COUNT.
int
find_directive_line()
{
    upper_case_copy(upper_line, line_buffer);
    return find_directive(upper_line);
}

}  // namespace

bool
segment_open()
{
    return platform::is_open(current_output) || segment_kept;
}

void
end_segment()
{
    if (segment_kept) {
        // Its warning stood in place of the messages of opening and closing.
        segment_kept = false;
        return;
    }
    const bool written = close_segment_file();
    console_print("Closing %s\n", segment_table[current_segment].output_name);
    report_write_failure(written, current_segment);
    report_dry_segment();
}

void
handle_directive(int index)
{
    if (index == SEG_USER) {
        begin_user_segment();
    } else if (index == SEG_END) {
        if (segment_open()) {
            end_segment();
        } else {
            console_print("\nWarning: $END (line %llu) without previous $BEGIN.\n",
                          static_cast<unsigned long long>(line_number));
        }
    } else {
        begin_named_segment(index);
    }
}

std::uint64_t
pass_plain_lines()
{
    platform::TextWriter* writer = platform::is_open(current_output) ? &current_output : nullptr;
    const std::uint64_t taken =
        take_plain_lines(template_file, writer, replacement_text, std::strlen(replacement_text));
    if (writer != nullptr) {
        segment_lines += taken;
    }
    return taken;
}

void
process_line()
{
    // A line without the first character of every directive text is a
    // text line, and needs no upper-cased copy and no search. Most lines
    // never get here: pass_plain_lines takes them first.
    const int row = std::strchr(line_buffer, DIRECTIVE_START) == nullptr ? SEGMENT_COUNT
                                                                         : find_directive_line();
    if (row != SEGMENT_COUNT) {
        handle_directive(row);
        ++directive_count;
        return;
    }
    if (platform::is_open(current_output)) {
        const std::size_t length =
            substitute_marker(output_line.data(), line_buffer, marker, replacement_text);
        write_output_line(output_line.data(), length, current_output);
        ++segment_lines;
    }
}

}  // namespace tarvold
