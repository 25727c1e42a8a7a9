#include "run_state/verify.hpp"

#include <cstring>

#include "platform/text_reader.hpp"
#include "run_state/run_state.hpp"

namespace tarvold {
namespace {

// The existing file that a VERIFY run compares its output with, read as
// text (CR LF as LF), and where the comparison stands.
struct Verify {
    platform::TextReader expected;
    char pending[LINE_LIMIT + 1] = "";  // the expected line being compared
    std::size_t pending_length = 0;
    std::size_t pending_at = 0;
    std::uint64_t line = 1;  // the expected file's line being compared
    bool differs = false;    // a difference was met
    char file_name[ARGUMENT_LIMIT + 8 + 1] = "";
    std::uint64_t difference_line = 0;
};

Verify verify;

// The next byte the existing file holds, or -1 at its end.
int
next_expected_byte()
{
    if (verify.pending_at == verify.pending_length) {
        verify.pending_length =
            platform::read_text_line(verify.expected, verify.pending, LINE_LIMIT);
        verify.pending_at = 0;
        if (verify.pending_length == 0) {
            return -1;
        }
    }
    return static_cast<unsigned char>(verify.pending[verify.pending_at++]);
}

void
note_difference()
{
    if (!verify.differs) {
        verify.differs = true;
        verify.difference_line = verify.line;
    }
}

}  // namespace

void
verify_open(const char* file_name)
{
    if (verify.differs) {
        return;
    }
    std::strncpy(verify.file_name, file_name, sizeof verify.file_name - 1);
    verify.line = 1;
    verify.pending_at = verify.pending_length = 0;
    if (!platform::open_text_input(verify.expected, file_name)) {
        note_difference();
    }
}

void
verify_line(const char* text, std::size_t length)
{
    for (std::size_t i = 0; i < length && !verify.differs; ++i) {
        if (next_expected_byte() != static_cast<unsigned char>(text[i])) {
            note_difference();
        } else if (text[i] == '\n') {
            ++verify.line;
        }
    }
}

void
verify_close(bool was_open)
{
    if (was_open && !verify.differs && next_expected_byte() != -1) {
        // The file holds more than the run would write.
        note_difference();
    }
    platform::close_text_input(verify.expected);
}

bool
verify_difference(const char*& file_name, std::uint64_t& line)
{
    file_name = verify.file_name;
    line = verify.difference_line;
    return verify.differs;
}

}  // namespace tarvold
