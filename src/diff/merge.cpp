#include "diff/merge.hpp"

#include <cstdint>
#include <cstring>
#include <vector>

#include "diff/line_diff.hpp"

namespace tarvold {
namespace {

// One text of the three: its bytes, its lines and their numbers.
struct Side {
    const std::string& text;
    Lines lines;
    std::vector<std::uint32_t> numbers;
};

// Numbers the lines of the three texts alike: equal lines, one number.
void
number_sides(Side& base, Side& mine, Side& theirs)
{
    for (Side* side : {&base, &mine, &theirs}) {
        side->lines = split_lines(side->text);
    }
    LineNumbering numbering;
    start_numbering(numbering, base.lines.size() + mine.lines.size() + theirs.lines.size());
    for (Side* side : {&base, &mine, &theirs}) {
        side->numbers.clear();
        number_each(numbering, side->text, side->lines, side->numbers);
    }
}

// For each line of `base`, the line of `side` it is kept as, or -1: in 32
// bits, as the diff keeps no line of a text of more lines than that holds.
std::vector<std::int32_t>
matches(const Side& base, const Side& side)
{
    std::vector<bool> deleted;
    std::vector<bool> inserted;
    diff_lines(base.numbers, side.numbers, deleted, inserted);
    std::vector<std::int32_t> match(base.numbers.size(), -1);
    std::size_t j = 0;
    for (std::size_t i = 0; i < base.numbers.size(); ++i) {
        if (deleted[i]) {
            continue;
        }
        while (inserted[j]) {
            ++j;
        }
        match[i] = static_cast<std::int32_t>(j++);
    }
    return match;
}

// The line end that the merge gives the lines it takes from elsewhere.
std::string
line_end_of(const Side& mine)
{
    for (std::size_t i = 0; i < mine.lines.size(); ++i) {
        const Line line = mine.lines[i];
        if (line.end > line.start + line.length) {
            return mine.text.substr(line.start + line.length, line.end - line.start - line.length);
        }
    }
    return "\r\n";
}

// Whether lines [a0, a1) of `a` and [b0, b1) of `b` are the same lines.
bool
same_lines(const Side& a, long a0, long a1, const Side& b, long b0, long b1)
{
    if (a1 - a0 != b1 - b0) {
        return false;
    }
    for (long k = 0; k < a1 - a0; ++k) {
        if (a.numbers[static_cast<std::size_t>(a0 + k)] !=
            b.numbers[static_cast<std::size_t>(b0 + k)]) {
            return false;
        }
    }
    return true;
}

// Where the merge goes: the merge is walked twice, first only to measure
// it (merged null), so that its string is made once at its size; a merge
// as long as the three texts (one conflict over them all) would otherwise
// hold a string twice its size and, while it grows, the one before too.
struct Output {
    std::string* merged;
    const std::string& end;
    bool begun;        // some byte is before the merge's own
    char last;         // the last byte put, while begun
    std::size_t size;  // the bytes put

    void
    put(const char* bytes, std::size_t length)
    {
        if (length == 0) {
            return;
        }
        if (merged != nullptr) {
            merged->append(bytes, length);
        }
        begun = true;
        last = bytes[length - 1];
        size += length;
    }
    void
    put(const std::string& text)
    {
        put(text.data(), text.size());
    }
};

// Appends the lines [from, to) of `side`: those of `mine` as they are, the
// others with mine's line end (a last line without one stays without).
void
append_lines(Output& out, const Side& side, bool is_mine, long from, long to)
{
    for (long k = from; k < to; ++k) {
        const Line line = side.lines[static_cast<std::size_t>(k)];
        if (is_mine || line.end == line.start + line.length) {
            out.put(side.text.data() + line.start, line.end - line.start);
        } else {
            out.put(side.text.data() + line.start, line.length);
            out.put(out.end);
        }
    }
}

// The marks of a conflict, as git writes them.
constexpr char MINE_MARK[] = "<<<<<<<";
constexpr char BASE_MARK[] = "|||||||";
constexpr char SPLIT_MARK[] = "=======";
constexpr char THEIRS_MARK[] = ">>>>>>>";
constexpr std::size_t MARK_LENGTH = sizeof MINE_MARK - 1;

// Whether the line of `text` at `at` begins with `mark`, a blank or the
// line's end after it.
bool
line_begins_with_mark(const std::string& text, std::size_t at, const char* mark)
{
    if (text.compare(at, MARK_LENGTH, mark) != 0) {
        return false;
    }
    const std::size_t after = at + MARK_LENGTH;
    return after == text.size() || text[after] == ' ' || text[after] == '\r' || text[after] == '\n';
}

// A mark line; one after a last line without a line end begins a line.
void
append_mark(Output& out, const char* mark, const char* label)
{
    if (out.begun && out.last != '\n') {
        out.put(out.end);
    }
    out.put(mark, std::strlen(mark));
    if (label != nullptr && *label != '\0') {
        out.put(" ", 1);
        out.put(label, std::strlen(label));
    }
    out.put(out.end);
}

// Walks the merge of the three sides into `out`, given the base lines that
// each side keeps (their places there, or -1); gives the conflicts.
std::size_t
walk_merge(const Side& base,
           const Side& mine,
           const Side& theirs,
           const std::vector<std::int32_t>& in_mine,
           const std::vector<std::int32_t>& in_theirs,
           const MergeLabels& labels,
           Output& out)
{
    std::size_t conflicts = 0;
    const long n = static_cast<long>(base.numbers.size());
    long i = 0;
    long m = 0;
    long t = 0;
    while (i <= n) {
        // The next base line that both sides keep, or the end.
        long k = i;
        while (k < n && (in_mine[static_cast<std::size_t>(k)] < 0 ||
                         in_theirs[static_cast<std::size_t>(k)] < 0)) {
            ++k;
        }
        const long m_end =
            k < n ? in_mine[static_cast<std::size_t>(k)] : static_cast<long>(mine.numbers.size());
        const long t_end = k < n ? in_theirs[static_cast<std::size_t>(k)]
                                 : static_cast<long>(theirs.numbers.size());
        const bool mine_same = same_lines(base, i, k, mine, m, m_end);
        const bool theirs_same = same_lines(base, i, k, theirs, t, t_end);
        if (mine_same) {
            append_lines(out, theirs, false, t, t_end);
        } else if (theirs_same || same_lines(mine, m, m_end, theirs, t, t_end)) {
            append_lines(out, mine, true, m, m_end);
        } else {
            ++conflicts;
            append_mark(out, MINE_MARK, labels.mine);
            append_lines(out, mine, true, m, m_end);
            append_mark(out, BASE_MARK, labels.base);
            append_lines(out, base, false, i, k);
            append_mark(out, SPLIT_MARK, nullptr);
            append_lines(out, theirs, false, t, t_end);
            append_mark(out, THEIRS_MARK, labels.theirs);
        }
        if (k == n) {
            break;
        }
        // The line both keep: mine's bytes.
        append_lines(out, mine, true, m_end, m_end + 1);
        i = k + 1;
        m = m_end + 1;
        t = t_end + 1;
    }
    return conflicts;
}

}  // namespace

bool
holds_conflict_marks(const std::string& text)
{
    bool begun = false;
    for (std::size_t at = 0; at < text.size();) {
        if (!begun) {
            begun = line_begins_with_mark(text, at, MINE_MARK);
        } else if (line_begins_with_mark(text, at, THEIRS_MARK)) {
            return true;
        }
        const std::size_t end = text.find('\n', at);
        if (end == std::string::npos) {
            break;
        }
        at = end + 1;
    }
    return false;
}

std::size_t
merge_texts(const std::string& base_text,
            const std::string& mine_text,
            const std::string& theirs_text,
            const MergeLabels& labels,
            std::string& merged)
{
    // A side that changed nothing gives the other whole, byte for byte.
    if (mine_text == base_text || mine_text == theirs_text) {
        merged += mine_text == base_text ? theirs_text : mine_text;
        return 0;
    }
    if (theirs_text == base_text) {
        merged += mine_text;
        return 0;
    }
    Side base{base_text, {}, {}};
    Side mine{mine_text, {}, {}};
    Side theirs{theirs_text, {}, {}};
    number_sides(base, mine, theirs);
    const std::vector<std::int32_t> in_mine = matches(base, mine);
    const std::vector<std::int32_t> in_theirs = matches(base, theirs);
    const std::string end = line_end_of(mine);
    // Measured first, then made in a string of its size.
    const bool begun = !merged.empty();
    const char last = begun ? merged.back() : '\n';
    Output measure{nullptr, end, begun, last, 0};
    walk_merge(base, mine, theirs, in_mine, in_theirs, labels, measure);
    merged.reserve(merged.size() + measure.size);
    Output out{&merged, end, begun, last, 0};
    return walk_merge(base, mine, theirs, in_mine, in_theirs, labels, out);
}

}  // namespace tarvold
