#include "diff/unified.hpp"

#include <cstddef>
#include <cstring>
#include <vector>

#include "diff/line_diff.hpp"

namespace tarvold {
namespace {

constexpr std::size_t CONTEXT = 3;

// A run of deleted and inserted lines: `deleted` lines of the old text from
// `at_old`, `inserted` lines of the new one from `at_new`.
struct Change {
    std::size_t at_old;
    std::size_t at_new;
    std::size_t deleted;
    std::size_t inserted;
};

// The runs of changed lines of a diff, found in order as they are taken:
// a diff of millions of runs keeps none of them.
class Changes {
  public:
    Changes(const std::vector<bool>& deleted, const std::vector<bool>& inserted)
        : deleted_(deleted), inserted_(inserted)
    {
        take();
    }
    bool
    done() const
    {
        return !found_;
    }
    // The next run: only while not done.
    const Change&
    next() const
    {
        return next_;
    }
    // Moves on to the run after the next.
    void
    take()
    {
        found_ = false;
        while (i_ < deleted_.size() || j_ < inserted_.size()) {
            if (i_ < deleted_.size() && j_ < inserted_.size() && !deleted_[i_] && !inserted_[j_]) {
                ++i_;
                ++j_;
                continue;
            }
            next_ = Change{i_, j_, 0, 0};
            while (i_ < deleted_.size() && deleted_[i_]) {
                ++i_;
            }
            while (j_ < inserted_.size() && inserted_[j_]) {
                ++j_;
            }
            next_.deleted = i_ - next_.at_old;
            next_.inserted = j_ - next_.at_new;
            found_ = true;
            return;
        }
    }

  private:
    const std::vector<bool>& deleted_;
    const std::vector<bool>& inserted_;
    std::size_t i_ = 0;  // the old text's line after the runs found
    std::size_t j_ = 0;  // the new text's
    Change next_{0, 0, 0, 0};
    bool found_ = false;
};

// "-3,2" as diff writes a range: its first line from 1, or the line before
// an empty range; the count left out when it is 1.
void
append_range(std::string& patch, char sign, std::size_t start, std::size_t count)
{
    // With start 2 and count 2 this gives "3,2"; with start 0 and count 0, as for a missing old
    // text, "0,0".
    patch += sign;
    patch += std::to_string(count == 0 ? start : start + 1);
    if (count != 1) {
        patch += ',';
        patch += std::to_string(count);
    }
}

// Appends `sign` and the line, with its own line end; a last line without
// one is told as diff tells it.
void
append_line(std::string& patch, char sign, const std::string& text, const Line& line)
{
    patch += sign;
    patch.append(text, line.start, line.end - line.start);
    // The first test keeps the index from falling below the line when it is empty and has no line
    // end.
    if (line.end == line.start || text[line.end - 1] != '\n') {
        patch += "\n\\ No newline at end of file\n";
    }
}

// Appends `name` as GNU diff writes a name in a header: as it is, or in
// double quotes with C's escapes where it holds a blank, a quote, a
// backslash, a control character or a byte above 127 (each such byte in
// octal), so that patch reads it back whole.
void
append_name(std::string& patch, const std::string& name)
{
    bool plain = true;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        plain = plain && byte > ' ' && byte < 0x80 && c != '"' && c != '\\';
    }
    if (plain) {
        patch += name;
        return;
    }
    static const char ESCAPED[] = "\a\b\t\n\v\f\r";
    static const char LETTERS[] = "abtnvfr";
    patch += '"';
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        const char* escape = byte != 0 ? std::strchr(ESCAPED, c) : nullptr;
        if (c == '"' || c == '\\') {
            patch += '\\';
            patch += c;
        } else if (escape != nullptr) {
            patch += '\\';
            patch += LETTERS[escape - ESCAPED];
        } else if (byte < ' ' || byte > 0x7F) {
            patch += '\\';
            patch += static_cast<char>('0' + (byte >> 6U));
            patch += static_cast<char>('0' + ((byte >> 3U) & 7U));
            patch += static_cast<char>('0' + (byte & 7U));
        } else {
            patch += c;
        }
    }
    patch += '"';
}

}  // namespace

Difference
unified_diff(const std::string& old_text,
             bool old_exists,
             const std::string& new_text,
             const std::string& name,
             std::string& patch,
             PatchSink sink)
{
    if (old_exists && old_text == new_text) {
        return Difference::SAME;
    }
    LineNumbers a;
    LineNumbers b;
    number_lines(old_text, new_text, a, b);
    if (old_exists && a == b) {
        return Difference::LINE_ENDS;
    }
    std::vector<bool> deleted;
    std::vector<bool> inserted;
    diff_lines(a, b, deleted, inserted);
    Changes changes(deleted, inserted);
    if (!old_exists && changes.done()) {
        // A file made empty has no hunk, which patch reads as no patch at
        // all; git's header for a new file tells it.
        patch += "diff --git ";
        append_name(patch, name);
        patch += ' ';
        append_name(patch, name);
        patch += "\nnew file mode 100644\n";
    }
    patch += "--- ";
    if (old_exists) {
        append_name(patch, name);
    } else {
        patch += "/dev/null";
    }
    patch += "\n+++ ";
    append_name(patch, name);
    patch += '\n';
    // The hunks come in order, and the lines of each: each text's lines
    // are found as they are reached.
    Lines old_lines(old_text);
    Lines new_lines(new_text);
    while (!changes.done()) {
        // The changes of one hunk: those whose context touches.
        const Change begin = changes.next();
        Change end = begin;
        changes.take();
        while (!changes.done() &&
               changes.next().at_old - (end.at_old + end.deleted) <= 2 * CONTEXT) {
            end = changes.next();
            changes.take();
        }
        const std::size_t lead = begin.at_old < CONTEXT ? begin.at_old : CONTEXT;
        const std::size_t old_start = begin.at_old - lead;
        const std::size_t new_start = begin.at_new - lead;
        const std::size_t old_after = end.at_old + end.deleted;
        const std::size_t trail = a.size() - old_after < CONTEXT ? a.size() - old_after : CONTEXT;
        const std::size_t old_end = old_after + trail;
        const std::size_t new_end = end.at_new + end.inserted + trail;
        patch += "@@ ";
        append_range(patch, '-', old_start, old_end - old_start);
        patch += ' ';
        append_range(patch, '+', new_start, new_end - new_start);
        patch += " @@\n";
        std::size_t i = old_start;
        std::size_t j = new_start;
        while (i < old_end || j < new_end) {
            if (i < old_end && deleted[i]) {
                append_line(patch, '-', old_text, old_lines[i++]);
            } else if (j < new_end && inserted[j]) {
                append_line(patch, '+', new_text, new_lines[j++]);
            } else {
                append_line(patch, ' ', old_text, old_lines[i++]);
                ++j;
            }
            if (sink.write != nullptr && patch.size() >= PATCH_BLOCK) {
                sink.write(patch, sink.context);
                patch.clear();
            }
        }
    }
    return Difference::LINES;
}

}  // namespace tarvold
