#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The one line diff of the program: --diff prints it, and the three-way
// merge of --update builds on it. Lines are compared as numbers (equal
// lines share one), so that a comparison costs the same for any length.
namespace tarvold {

// A line of a text: where it begins and ends (its line end, LF or CR LF,
// left out of `length`; a last line without one has none).
struct Line {
    std::size_t start;
    std::size_t length;  // without the line end
    std::size_t end;     // one past the line end, or past the last byte
};

// The lines of a text, found in order as they are asked for: a line is
// looked for from where the one asked for before it ends, so that a text's
// lines take no memory (a text of short lines has millions of them). Each
// pass over a text's lines has a Lines of its own.
class Lines {
  public:
    Lines() = default;
    explicit Lines(const std::string& text) : text_(&text)
    {
    }
    // Line `index`: the one asked for before it again, or one after it; one
    // before it is found again from the text's start.
    Line operator[](std::size_t index);

  private:
    const std::string* text_ = nullptr;
    std::size_t next_ = 0;        // the line that begins at `next_start_`
    std::size_t next_start_ = 0;  // where it begins
    Line last_{0, 0, 0};          // line next_ - 1
};

// How many lines `text` has: a last line without a line end is one.
std::size_t line_count(const std::string& text);

// Numbers lines by their text, in the order they are first met: equal
// lines one number, a last line without a line end apart from one with it.
// An open table of slots, at least twice the kinds of line met, so that a
// line costs a hash and, mostly, one comparison: a slot is eight bytes (the
// number, and more of the hash to tell lines apart before their bytes are
// compared), and each kind of line is where its text stands.
struct LineNumbering {
    struct Slot {
        std::uint32_t number = 0;  // the line's number + 1; 0: free
        std::uint32_t check = 0;   // the hash's top half
    };
    struct Kind {
        const char* text;
        std::uint64_t length;  // the top bit: no line end
    };
    std::vector<Slot> slots;
    std::vector<Kind> kinds;  // by number
};

// The numbers of a text's lines, each in as few bytes as the kinds of line
// numbered need: one while they are at most 256, two while at most 65 536,
// else four. A text of short lines has millions of lines of mostly few
// kinds (a text of braces and blank lines has two); four bytes a line
// would cost more than its bytes.
struct LineNumbers {
    unsigned width = 1;                // the bytes of a number: 1, 2 or 4
    std::vector<std::uint8_t> ones;    // the numbers, where width is 1
    std::vector<std::uint16_t> twos;   // where it is 2
    std::vector<std::uint32_t> fours;  // where it is 4

    std::size_t size() const;
    std::uint32_t operator[](std::size_t line) const;
};

// Whether both hold the same numbers.
bool operator==(const LineNumbers& a, const LineNumbers& b);

// Gives `numbers` numbers of `width` bytes (at least its own), each as it
// was; numbers compared with each other must have one width.
void widen_numbers(LineNumbers& numbers, unsigned width);

// A numbering for about `lines` lines.
void start_numbering(LineNumbering& numbering, std::size_t lines);

// Appends the number of each of the `lines` lines of `text` (its
// line_count) to `numbers`, widened as the kinds of line grow. The texts
// of one numbering are then widened to the widest of them.
void number_each(LineNumbering& numbering,
                 const std::string& text,
                 std::size_t lines,
                 LineNumbers& numbers);

// Gives equal lines of `a_text` and `b_text` one number, unequal ones
// others: the lines compared without regard to the kind of their line end
// (LF or CR LF), but a line with none is no line with one. Both are given
// one width.
void
number_lines(const std::string& a_text, const std::string& b_text, LineNumbers& a, LineNumbers& b);

// An edit script from `a` to `b` as git's diff finds it, so that a merge
// built on it agrees with git's: Myers' O(ND) difference in linear space,
// after the common first and last lines, and the lines that the other text
// lacks or has many times among such lines, are set aside; a costly
// comparison is cut off as git cuts it. The script is a shortest one but
// where those set aside or the cut-off make it longer. deleted[i] tells
// that line i of `a` is not in `b`, inserted[j] that line j of `b` is not
// in `a`; each run of changed lines stands as git's diff puts it. The
// lines compared are gathered where they stand, in `a` and `b` (a text of
// short lines would need as much again for a copy of them): each holds its
// numbers as before when it returns. Numbers of 1, 2 or 4 bytes.
template <typename Number>
void diff_lines(std::vector<Number>& a,
                std::vector<Number>& b,
                std::vector<bool>& deleted,
                std::vector<bool>& inserted);

// diff_lines of the numbers of number_lines, each text's of its width: the
// narrower is widened to the other's first.
void
diff_lines(LineNumbers& a, LineNumbers& b, std::vector<bool>& deleted, std::vector<bool>& inserted);

}  // namespace tarvold
