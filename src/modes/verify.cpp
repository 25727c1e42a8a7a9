#include "modes/verify.hpp"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "messages/messages.hpp"
#include "modes/modes.hpp"
#include "modes/segment_reports.hpp"
#include "names/letter_case.hpp"
#include "platform/console.hpp"
#include "platform/file_probe.hpp"
#include "platform/text_reader.hpp"
#include "run_state/run_state.hpp"

namespace tarvold {
namespace {

// The existing file that the comparison of a made skeleton compares its
// output with, read as text (CR LF as LF), and where the comparison stands.
struct VerifyState {
    platform::TextReader expected;
    char pending[LINE_LIMIT + 1] = "";  // the expected line being compared
    std::size_t pending_length = 0;
    std::size_t pending_at = 0;
    std::uint64_t line = 1;  // the expected file's line being compared
    bool differs = false;    // a difference was met
    char file_name[ARGUMENT_LIMIT + 8 + 1] = "";
    std::uint64_t difference_line = 0;
};
VerifyState verify;

// A proof in place of the comparison: the old base path's forms, the
// output's extension and line, and the lines told of already.
struct ProofState {
    bool on = false;
    const char* old_base = "";
    const char* const* forms = nullptr;
    std::size_t count = 0;
    char extension[8] = "";
    std::uint64_t line = 1;
    std::uint64_t told_line = 0;    // the output's line told of last, or 0
    std::vector<std::string> told;  // "EXTENSION:LINE" of every line told of
};
ProofState proof;

// The compared segment's file is open.
bool comparing = false;

// The form of `proof` that `text` (`length` bytes) holds as a name, or as
// a part of a longer word (myappWindow, MYAPP2), or nullptr. Within a word
// of one kind (application, HAPPY) it is no name.
const char*
form_held(const char* text, std::size_t length)
{
    for (std::size_t f = 0; f < proof.count; ++f) {
        const char* form = proof.forms[f];
        const std::size_t form_length = std::strlen(form);
        for (std::size_t at = 0; form_length != 0 && at + form_length <= length; ++at) {
            const std::size_t end = at + form_length;
            if ((at > 0 && joins_name(text[at - 1]) && !parts_meet(text[at - 1], text[at])) ||
                (end < length && joins_name(text[end]) && !parts_meet(text[end - 1], text[end]))) {
                continue;
            }
            if (same_letters(text + at, form_length, form)) {
                return form;
            }
        }
    }
    return nullptr;
}

void
prove_line(const char* text, std::size_t length)
{
    for (const char* at = text; at < text + length;) {
        const char* end = static_cast<const char*>(
            std::memchr(at, '\n', static_cast<std::size_t>(text + length - at)));
        const char* stop = end != nullptr ? end : text + length;
        const char* form = form_held(at, static_cast<std::size_t>(stop - at));
        // The line number moves on only past a newline, so a line that comes in several pieces is
        // told once at most.
        if (form != nullptr && proof.told_line != proof.line) {
            proof.told_line = proof.line;
            const std::string place =
                std::string(proof.extension) + ":" + std::to_string(proof.line);
            // The told places outlive a single run, so a later proof that meets the same extension
            // and line stays silent and proof_warnings counts the place once.
            if (std::find(proof.told.begin(), proof.told.end(), place) == proof.told.end()) {
                proof.told.push_back(place);
                platform::console_print(text::MAKE_LEFT_OVER,
                                        proof.old_base,
                                        proof.extension,
                                        static_cast<unsigned long long>(proof.line),
                                        form);
            }
        }
        if (end == nullptr) {
            break;
        }
        ++proof.line;
        at = end + 1;
    }
}

// The next byte the existing file holds, or -1 at its end.
int
next_expected_byte()
{
    // open_output sets both positions to 0, which makes the first call here read from the new
    // file.
    if (verify.pending_at == verify.pending_length) {
        verify.pending_length =
            platform::read_text_line(verify.expected, verify.pending, LINE_LIMIT);
        verify.pending_at = 0;
        if (verify.pending_length == 0) {
            return -1;
        }
    }
    // The cast keeps a byte of 0xFF at 255, apart from the -1 that marks the end.
    return static_cast<unsigned char>(verify.pending[verify.pending_at++]);
}

void
note_difference()
{
    // Only the first difference is recorded; later calls leave its line alone.
    if (!verify.differs) {
        verify.differs = true;
        verify.difference_line = verify.line;
    }
}

}  // namespace

void
start_comparison()
{
    platform::close_text_input(verify.expected);
    verify.pending[0] = '\0';
    verify.pending_length = verify.pending_at = 0;
    verify.line = 1;
    verify.differs = false;
    verify.file_name[0] = '\0';
    verify.difference_line = 0;
    comparing = false;
}

bool
verify_difference(const char*& file_name, std::uint64_t& line)
{
    file_name = verify.file_name;
    line = verify.difference_line;
    return verify.differs;
}

void
verify_as_proof(const char* old_base, const char* const* forms, std::size_t count)
{
    // The array of forms is kept by pointer, so it must outlive the proof runs.
    proof.on = count != 0;
    proof.old_base = old_base;
    proof.forms = forms;
    proof.count = count;
    if (!proof.on) {
        proof.told.clear();
    }
}

namespace {

OutputOutcome
open_output(int, const char* file_name)
{
    comparing = true;
    if (proof.on) {
        const std::size_t base = std::strlen(replacement_text);
        const std::size_t length = std::strlen(file_name);
        std::strncpy(proof.extension,
                     file_name + (length >= base ? base : length),
                     sizeof proof.extension - 1);
        proof.line = 1;
        proof.told_line = 0;
        return OutputOutcome::CREATED;
    }
    if (verify.differs) {
        return OutputOutcome::CREATED;
    }
    std::strncpy(verify.file_name, file_name, sizeof verify.file_name - 1);
    verify.line = 1;
    verify.pending_at = verify.pending_length = 0;
    // Only a regular file is compared, never waited on.
    bool not_regular = false;
    if (!platform::open_regular_text_input(verify.expected, file_name, not_regular)) {
        note_difference();
    }
    return OutputOutcome::CREATED;
}

void
write_line(const char* text, std::size_t length)
{
    if (proof.on) {
        prove_line(text, length);
        return;
    }
    for (std::size_t i = 0; i < length && !verify.differs; ++i) {
        // An existing file that is too short gives -1 here, which equals no byte and so counts as
        // a difference.
        if (next_expected_byte() != static_cast<unsigned char>(text[i])) {
            note_difference();
        } else if (text[i] == '\n') {
            ++verify.line;
        }
    }
}

bool
close_output()
{
    const bool was_open = comparing;
    comparing = false;
    if (proof.on) {
        return true;
    }
    if (was_open && !verify.differs && next_expected_byte() != -1) {
        // The file holds more than the run would write.
        note_difference();
    }
    platform::close_text_input(verify.expected);
    return true;
}

bool
output_open()
{
    return comparing;
}

// Every line is compared one by one.
bool
takes_plain_lines()
{
    return false;
}

void
segment_opened(int, OutputOutcome)
{
}

void
segment_closed(int, int, bool, bool)
{
}

}  // namespace

// The entries fill RunEffects by position, so their order must follow its fields.
const RunEffects skeleton_proof = {
    platform::predict_open_existing_file,
    platform::predict_create_new_file,
    platform::predict_create_directory,
    tell_nothing,
    tell_nothing,
    open_output,
    output_open,
    write_line,
    close_output,
    takes_plain_lines,
    segment_opened,
    segment_closed,
    do_nothing,
    do_nothing,
    see_nothing,
    do_nothing,
    never_stops,
    do_nothing,
    report_value_line_fault,
};

}  // namespace tarvold
