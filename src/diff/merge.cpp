#include "diff/merge.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "diff/line_diff.hpp"

namespace tarvold {
namespace {

using From = MergedText::From;

// One text of the three: its bytes, which it is, its lines and their
// numbers.
struct Side {
    const std::string& text;
    From from;
    Lines lines;
    LineNumbers numbers;
};

// Numbers the lines of the three texts alike: equal lines, one number.
void
number_sides(Side& base, Side& mine, Side& theirs)
{
    std::size_t counts[3] = {};
    Side* const sides[3] = {&base, &mine, &theirs};
    for (std::size_t k = 0; k < 3; ++k) {
        sides[k]->lines = Lines(sides[k]->text);
        counts[k] = line_count(sides[k]->text);
    }
    LineNumbering numbering;
    start_numbering(numbering, counts[0] + counts[1] + counts[2]);
    for (std::size_t k = 0; k < 3; ++k) {
        sides[k]->numbers = LineNumbers{};
        number_each(numbering, sides[k]->text, counts[k], sides[k]->numbers);
    }
    const unsigned width = std::max({base.numbers.width, mine.numbers.width, theirs.numbers.width});
    for (Side* side : sides) {
        widen_numbers(side->numbers, width);
    }
}

// The base lines that one side keeps, as its diff from the base tells: a
// bit a line of each text, where a place of 32 bits a base line would cost
// more than the line's number in a text of short lines. The walk of the
// merge asks for them in order (place_in).
struct Kept {
    std::vector<bool> deleted;   // by base line: the side does not keep it
    std::vector<bool> inserted;  // by line of the side: not the base's
    std::size_t base = 0;        // the next base line to be placed
    std::size_t side = 0;        // the side's line after the last one kept
    long place = -1;             // the place of base line `base` - 1, or -1
};

Kept
kept_lines(Side& base, Side& side)
{
    Kept kept;
    diff_lines(base.numbers, side.numbers, kept.deleted, kept.inserted);
    return kept;
}

// The line of the side that base line `k` is kept as, or -1: `k` is never
// below the one asked before.
long
place_in(Kept& kept, std::size_t k)
{
    for (; kept.base <= k; ++kept.base) {
        if (kept.deleted[kept.base]) {
            kept.place = -1;
            continue;
        }
        while (kept.inserted[kept.side]) {
            ++kept.side;
        }
        kept.place = static_cast<long>(kept.side++);
    }
    return kept.place;
}

// The line end that the merge gives the lines it takes from elsewhere.
std::string
line_end_of(const Side& mine)
{
    Lines lines(mine.text);
    for (std::size_t i = 0; i < mine.numbers.size(); ++i) {
        const Line line = lines[i];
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

// The text that a run of `merged` is part of.
const std::string&
text_of(const MergedText& merged, const MergeSources& texts, From from)
{
    switch (from) {
    case From::BASE:
        return texts.base;
    case From::MINE:
        return texts.mine;
    case From::THEIRS:
        return texts.theirs;
    case From::OWN:
        break;
    }
    return merged.own;
}

// A run shorter than this is copied into the merge's own bytes: a run
// costs 24 bytes, and lines that each need one of their own (lines of
// another side, each given mine's line end) would cost more than their
// bytes.
constexpr std::size_t SHORTEST_RUN = 256;

// Where the merge goes, a piece at a time: a piece that follows the one
// before it in the same text lengthens the run that is pending.
struct Output {
    MergedText& merged;
    const MergeSources& texts;
    const std::string& end;  // the line end of lines taken from elsewhere
    bool begun = false;      // some byte is put
    char last = '\n';        // the last byte put, while begun
    MergedText::Run pending{0, 0, From::OWN};

    const std::string&
    text_of(From from) const
    {
        return tarvold::text_of(merged, texts, from);
    }
    void
    put(From from, std::size_t start, std::size_t length)
    {
        if (length == 0) {
            return;
        }
        begun = true;
        last = text_of(from)[start + length - 1];
        merged.size += length;
        if (pending.length > 0 && pending.from == from && pending.start + pending.length == start) {
            pending.length += length;
            return;
        }
        settle();
        pending = {start, length, from};
    }
    void
    put_own(const char* bytes, std::size_t length)
    {
        if (pending.from != From::OWN) {
            settle();
        }
        const std::size_t at = merged.own.size();
        merged.own.append(bytes, length);
        put(From::OWN, at, length);
    }
    void
    put_own(const std::string& bytes)
    {
        put_own(bytes.data(), bytes.size());
    }
    // The pending run joins the merge's runs: where it stands, or copied
    // into the merge's own bytes when it is short. Own bytes are added only
    // for the pending run, so that an own run follows the own run before it
    // in the merge's own bytes too, and lengthens it.
    void
    settle()
    {
        if (pending.length == 0) {
            return;
        }
        if (pending.from != From::OWN && pending.length < SHORTEST_RUN) {
            const std::size_t at = merged.own.size();
            merged.own.append(text_of(pending.from), pending.start, pending.length);
            pending = {at, pending.length, From::OWN};
        }
        MergedText::Run* before = merged.runs.empty() ? nullptr : &merged.runs.back();
        if (before != nullptr && before->from == From::OWN && pending.from == From::OWN) {
            before->length += pending.length;
        } else {
            merged.runs.push_back(pending);
        }
        pending.length = 0;
    }
};

// Appends the lines [from, to) of `side`: those of `mine` as they are, the
// others with mine's line end (a last line without one stays without).
void
append_lines(Output& out, Side& side, long from, long to)
{
    for (long k = from; k < to; ++k) {
        const Line line = side.lines[static_cast<std::size_t>(k)];
        const std::size_t ending = line.end - line.start - line.length;
        if (side.from == From::MINE || ending == 0 ||
            side.text.compare(line.start + line.length, ending, out.end) == 0) {
            out.put(side.from, line.start, line.end - line.start);
        } else {
            out.put(side.from, line.start, line.length);
            out.put_own(out.end);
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
        out.put_own(out.end);
    }
    out.put_own(mark, std::strlen(mark));
    if (label != nullptr && *label != '\0') {
        out.put_own(" ", 1);
        out.put_own(label, std::strlen(label));
    }
    out.put_own(out.end);
}

// Walks the merge of the three sides into `out`, given the base lines that
// each side keeps; gives the conflicts.
std::size_t
walk_merge(Side& base,
           Side& mine,
           Side& theirs,
           Kept& in_mine,
           Kept& in_theirs,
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
        while (k < n && (place_in(in_mine, static_cast<std::size_t>(k)) < 0 ||
                         place_in(in_theirs, static_cast<std::size_t>(k)) < 0)) {
            ++k;
        }
        const long m_end = k < n ? place_in(in_mine, static_cast<std::size_t>(k))
                                 : static_cast<long>(mine.numbers.size());
        const long t_end = k < n ? place_in(in_theirs, static_cast<std::size_t>(k))
                                 : static_cast<long>(theirs.numbers.size());
        const bool mine_same = same_lines(base, i, k, mine, m, m_end);
        const bool theirs_same = same_lines(base, i, k, theirs, t, t_end);
        if (mine_same) {
            append_lines(out, theirs, t, t_end);
        } else if (theirs_same || same_lines(mine, m, m_end, theirs, t, t_end)) {
            append_lines(out, mine, m, m_end);
        } else {
            ++conflicts;
            append_mark(out, MINE_MARK, labels.mine);
            append_lines(out, mine, m, m_end);
            append_mark(out, BASE_MARK, labels.base);
            append_lines(out, base, i, k);
            append_mark(out, SPLIT_MARK, nullptr);
            append_lines(out, theirs, t, t_end);
            append_mark(out, THEIRS_MARK, labels.theirs);
        }
        if (k == n) {
            break;
        }
        // The line both keep: mine's bytes. Where theirs has the same bytes
        // there, and the merge has just taken theirs up to it, its line
        // lengthens that run: a text of a few short kinds of line would
        // otherwise give a run, or a copy, a line.
        const Line kept = mine.lines[static_cast<std::size_t>(m_end)];
        const Line theirs_kept = theirs.lines[static_cast<std::size_t>(t_end)];
        const std::size_t kept_size = kept.end - kept.start;
        if (out.pending.from == From::THEIRS && out.pending.length > 0 &&
            out.pending.start + out.pending.length == theirs_kept.start &&
            theirs_kept.end - theirs_kept.start == kept_size &&
            theirs.text.compare(theirs_kept.start, kept_size, mine.text, kept.start, kept_size) ==
                0) {
            out.put(From::THEIRS, theirs_kept.start, kept_size);
        } else {
            append_lines(out, mine, m_end, m_end + 1);
        }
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
merge_texts(const MergeSources& texts, const MergeLabels& labels, MergedText& merged)
{
    merged = MergedText{};
    const std::string no_end;
    // A side that changed nothing gives the other whole, byte for byte.
    if (texts.mine == texts.base || texts.mine == texts.theirs || texts.theirs == texts.base) {
        const bool theirs_whole = texts.mine == texts.base;
        Output out{merged, texts, no_end};
        out.put(theirs_whole ? From::THEIRS : From::MINE,
                0,
                theirs_whole ? texts.theirs.size() : texts.mine.size());
        out.settle();
        return 0;
    }
    Side base{texts.base, From::BASE, {}, {}};
    Side mine{texts.mine, From::MINE, {}, {}};
    Side theirs{texts.theirs, From::THEIRS, {}, {}};
    number_sides(base, mine, theirs);
    Kept in_mine = kept_lines(base, mine);
    Kept in_theirs = kept_lines(base, theirs);
    const std::string end = line_end_of(mine);
    Output out{merged, texts, end};
    const std::size_t conflicts = walk_merge(base, mine, theirs, in_mine, in_theirs, labels, out);
    out.settle();
    return conflicts;
}

const char*
run_bytes(const MergedText& merged, const MergeSources& texts, const MergedText::Run& run)
{
    return text_of(merged, texts, run.from).data() + run.start;
}

std::string
merged_bytes(const MergedText& merged, const MergeSources& texts)
{
    std::string bytes;
    bytes.reserve(merged.size);
    for (const MergedText::Run& run : merged.runs) {
        bytes.append(run_bytes(merged, texts, run), run.length);
    }
    return bytes;
}

bool
merge_is(const MergedText& merged, const MergeSources& texts, const std::string& text)
{
    if (merged.size != text.size()) {
        return false;
    }
    std::size_t at = 0;
    for (const MergedText::Run& run : merged.runs) {
        if (text.compare(at, run.length, run_bytes(merged, texts, run), run.length) != 0) {
            return false;
        }
        at += run.length;
    }
    return true;
}

std::size_t
merge_texts(const std::string& base,
            const std::string& mine,
            const std::string& theirs,
            const MergeLabels& labels,
            std::string& merged)
{
    const MergeSources texts{base, mine, theirs};
    MergedText made;
    const std::size_t conflicts = merge_texts(texts, labels, made);
    merged = merged_bytes(made, texts);
    return conflicts;
}

}  // namespace tarvold
