#include "diff/line_diff.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <string_view>

#include "diff/progress.hpp"
#include "text/line_end.hpp"

namespace tarvold {
namespace {

// The difference is found as git's xdiff finds it, so that a merge agrees
// with git's wherever lines repeat: the common first and last lines are
// set aside; of the others, a line that the other text lacks is changed at
// once, and so is one that the other text has many times (at least about
// the square root of its lines) where it stands among such lines; the rest
// are compared by Myers' algorithm, its middle snake found from both ends
// at once, with git's cut-offs for a costly comparison.

// Edit costs up to which the comparison is exact, and the snake that makes
// a cut-off's split worth taking.
constexpr long MAX_COST_MIN = 256;
constexpr long HEURISTIC_MIN_COST = 256;
constexpr long SNAKE_COUNT = 20;
constexpr long HEURISTIC_FACTOR = 4;
// A line of many matches is weighed against the lines around it, at most
// this far, and set aside when fewer than one in KEEP_RUN of them match.
constexpr long MULTIMATCH_LIMIT = 1024;
constexpr long SCAN_WINDOW = 100;
constexpr long KEEP_RUN = 4;
// The furthest points reached, and the lines' places, are kept in 32
// bits: half the memory of a text of short lines. Texts of more lines than
// that holds are compared as wholly changed (diff_lines).
using Point = std::int32_t;
constexpr long POINT_LIMIT = std::numeric_limits<Point>::max() - 4;
constexpr long NO_LINE = std::numeric_limits<Point>::max();
// The top bit of a slot's length: the line has no line end.
constexpr std::size_t OPEN_BIT = ~(~std::size_t{0} >> 1);
// A comparison whose searches went past the cost MAX_COST_MIN this many
// times (git's cut-off grows with the texts, past it) is one of no ordinary
// file: a text of a tiny alphabet, lines of the same few kinds against
// others. From then on each search is cut off at MAX_COST_MIN, so that it
// takes time about linear in its lines.
constexpr long COSTLY_BEFORE_BOUND = 8;

// About the square root of `n`: a power of two.
long
rough_root(long n)
{
    long root = 1;
    for (; n > 0; n >>= 2) {
        root <<= 1;
    }
    return root;
}

// One text as the comparison sees it: the numbers of the lines it compares,
// which of the text's lines they are, and the marks of those. A bit a line
// tells where each compared line stands among all (four bytes of its place
// would cost more than its number, in a text of a few short lines).
template <typename Number> struct Side {
    const Number* lines = nullptr;  // the numbers of the compared lines
    // Where fewer than half the lines looked at are compared, a copy of
    // them; else `lines` are the text's own, from `first` on, gathered there
    // where some are set aside, which wait in `aside` to be put back.
    std::vector<Number> kept;
    std::vector<Number>* gathered = nullptr;  // the text's numbers, when gathered
    std::vector<Number> aside;
    std::size_t first = 0;               // the text's first line looked at
    std::vector<bool> compared;          // by line from `first`: whether it is compared
    std::vector<bool> compared_changed;  // by compared line (as many): whether it is changed
    std::vector<bool>* changed;          // by line of the text
};

// A block of `count` points, all 0, taken with calloc: a large block comes
// from the system as pages of zeros that take memory only once they are
// touched, and a comparison touches only the diagonals its paths reach, a
// few around the middle one for most texts. Memory that runs out is
// handled as for any other block: the new handler, or std::bad_alloc.
struct FreeBlock {
    void
    operator()(Point* block) const
    {
        std::free(block);
    }
};

std::unique_ptr<Point[], FreeBlock>
zeroed_points(std::size_t count)
{
    for (;;) {
        void* block = std::calloc(count, sizeof(Point));
        if (block != nullptr) {
            return std::unique_ptr<Point[], FreeBlock>(static_cast<Point*>(block));
        }
        const std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) {
            throw std::bad_alloc();
        }
        handler();
    }
}

struct Split {
    long i1 = 0;
    long i2 = 0;
    bool min_lo = false;
    bool min_hi = false;
};

// What one comparison shares: both sides, and the furthest points reached on
// each diagonal forward and backward, indexed from the diagonal -(m + 1).
template <typename Number> struct Comparison {
    Side<Number> one;
    Side<Number> two;
    std::unique_ptr<Point[], FreeBlock> forward_store;
    std::unique_ptr<Point[], FreeBlock> backward_store;
    Point* forward = nullptr;
    Point* backward = nullptr;
    long most_cost = MAX_COST_MIN;
    long costly_searches = 0;  // searches that went past MAX_COST_MIN
};

// Finds where to split a[off1, lim1) and b[off2, lim2): gives the split in
// `split`, with whether each half must be compared exactly.
template <typename Number>
void
find_split(
    Comparison<Number>& c, long off1, long lim1, long off2, long lim2, bool need_min, Split& split)
{
    const Number* ha1 = c.one.lines;
    const Number* ha2 = c.two.lines;
    Point* kvdf = c.forward;
    Point* kvdb = c.backward;
    const long dmin = off1 - lim2;
    const long dmax = lim1 - off2;
    const long fmid = off1 - off2;
    const long bmid = lim1 - lim2;
    const bool odd = ((fmid - bmid) & 1) != 0;
    long fmin = fmid;
    long fmax = fmid;
    long bmin = bmid;
    long bmax = bmid;
    kvdf[fmid] = static_cast<Point>(off1);
    kvdb[bmid] = static_cast<Point>(lim1);
    for (long ec = 1;; ++ec) {
        tell_progress(static_cast<std::uint64_t>(off1), c.one.compared_changed.size());
        if (ec == MAX_COST_MIN + 1 && ++c.costly_searches == COSTLY_BEFORE_BOUND) {
            c.most_cost = std::min(c.most_cost, MAX_COST_MIN);
        }
        bool got_snake = false;
        // The diagonals reached grow by one each way, inside the box.
        if (fmin > dmin) {
            kvdf[--fmin - 1] = -1;
        } else {
            ++fmin;
        }
        if (fmax < dmax) {
            kvdf[++fmax + 1] = -1;
        } else {
            --fmax;
        }
        for (long d = fmax; d >= fmin; d -= 2) {
            long i1 = kvdf[d - 1] >= kvdf[d + 1] ? kvdf[d - 1] + 1 : kvdf[d + 1];
            const long prev1 = i1;
            long i2 = i1 - d;
            for (; i1 < lim1 && i2 < lim2 && ha1[i1] == ha2[i2]; ++i1, ++i2) {
            }
            got_snake = got_snake || i1 - prev1 > SNAKE_COUNT;
            kvdf[d] = static_cast<Point>(i1);
            if (odd && bmin <= d && d <= bmax && kvdb[d] <= i1) {
                split = {i1, i2, true, true};
                return;
            }
        }
        if (bmin > dmin) {
            kvdb[--bmin - 1] = static_cast<Point>(NO_LINE);
        } else {
            ++bmin;
        }
        if (bmax < dmax) {
            kvdb[++bmax + 1] = static_cast<Point>(NO_LINE);
        } else {
            --bmax;
        }
        for (long d = bmax; d >= bmin; d -= 2) {
            long i1 = kvdb[d - 1] < kvdb[d + 1] ? kvdb[d - 1] : kvdb[d + 1] - 1L;
            const long prev1 = i1;
            long i2 = i1 - d;
            for (; i1 > off1 && i2 > off2 && ha1[i1 - 1] == ha2[i2 - 1]; --i1, --i2) {
            }
            got_snake = got_snake || prev1 - i1 > SNAKE_COUNT;
            kvdb[d] = static_cast<Point>(i1);
            if (!odd && fmin <= d && d <= fmax && i1 <= kvdf[d]) {
                split = {i1, i2, true, true};
                return;
            }
        }
        if (need_min) {
            continue;
        }
        // A costly comparison that has met a long snake splits there, when
        // a diagonal has gone far for its cost.
        if (got_snake && ec > HEURISTIC_MIN_COST) {
            long best = 0;
            for (long d = fmax; d >= fmin; d -= 2) {
                const long dd = d > fmid ? d - fmid : fmid - d;
                const long i1 = kvdf[d];
                const long i2 = i1 - d;
                const long v = (i1 - off1) + (i2 - off2) - dd;
                if (v > HEURISTIC_FACTOR * ec && v > best && off1 + SNAKE_COUNT <= i1 &&
                    i1 < lim1 && off2 + SNAKE_COUNT <= i2 && i2 < lim2) {
                    for (long k = 1; ha1[i1 - k] == ha2[i2 - k]; ++k) {
                        if (k == SNAKE_COUNT) {
                            best = v;
                            split.i1 = i1;
                            split.i2 = i2;
                            break;
                        }
                    }
                }
            }
            if (best > 0) {
                split.min_lo = true;
                split.min_hi = false;
                return;
            }
            for (long d = bmax; d >= bmin; d -= 2) {
                const long dd = d > bmid ? d - bmid : bmid - d;
                const long i1 = kvdb[d];
                const long i2 = i1 - d;
                const long v = (lim1 - i1) + (lim2 - i2) - dd;
                if (v > HEURISTIC_FACTOR * ec && v > best && off1 < i1 &&
                    i1 <= lim1 - SNAKE_COUNT && off2 < i2 && i2 <= lim2 - SNAKE_COUNT) {
                    for (long k = 0; ha1[i1 + k] == ha2[i2 + k]; ++k) {
                        if (k == SNAKE_COUNT - 1) {
                            best = v;
                            split.i1 = i1;
                            split.i2 = i2;
                            break;
                        }
                    }
                }
            }
            if (best > 0) {
                split.min_lo = false;
                split.min_hi = true;
                return;
            }
        }
        // Enough: the path that has gone furthest, forward or backward.
        if (ec >= c.most_cost) {
            long fbest = -1;
            long fbest1 = -1;
            for (long d = fmax; d >= fmin; d -= 2) {
                long i1 = std::min(static_cast<long>(kvdf[d]), lim1);
                long i2 = i1 - d;
                if (lim2 < i2) {
                    i1 = lim2 + d;
                    i2 = lim2;
                }
                if (fbest < i1 + i2) {
                    fbest = i1 + i2;
                    fbest1 = i1;
                }
            }
            long bbest = NO_LINE;
            long bbest1 = NO_LINE;
            for (long d = bmax; d >= bmin; d -= 2) {
                long i1 = std::max(off1, static_cast<long>(kvdb[d]));
                long i2 = i1 - d;
                if (i2 < off2) {
                    i1 = off2 + d;
                    i2 = off2;
                }
                if (i1 + i2 < bbest) {
                    bbest = i1 + i2;
                    bbest1 = i1;
                }
            }
            if ((lim1 + lim2) - bbest < fbest - (off1 + off2)) {
                split = {fbest1, fbest - fbest1, true, false};
            } else {
                split = {bbest1, bbest - bbest1, false, true};
            }
            return;
        }
    }
}

// Compares a[off1, lim1) with b[off2, lim2), marking what changes. The
// halves of each split wait on a stack of their own, the left one taken
// first: a costly comparison splits as deep as it has lines, which no
// call stack holds.
template <typename Number>
void
compare(Comparison<Number>& c, long off1, long lim1, long off2, long lim2, bool need_min)
{
    const Number* ha1 = c.one.lines;
    const Number* ha2 = c.two.lines;
    struct Range {
        long off1;
        long lim1;
        long off2;
        long lim2;
        bool need_min;
    };
    std::vector<Range> waiting{{off1, lim1, off2, lim2, need_min}};
    while (!waiting.empty()) {
        Range r = waiting.back();
        waiting.pop_back();
        for (; r.off1 < r.lim1 && r.off2 < r.lim2 && ha1[r.off1] == ha2[r.off2];
             ++r.off1, ++r.off2) {
        }
        for (; r.off1 < r.lim1 && r.off2 < r.lim2 && ha1[r.lim1 - 1] == ha2[r.lim2 - 1];
             --r.lim1, --r.lim2) {
        }
        tell_progress(static_cast<std::uint64_t>(r.lim1), c.one.compared_changed.size());
        if (r.off1 == r.lim1) {
            for (; r.off2 < r.lim2; ++r.off2) {
                c.two.compared_changed[static_cast<std::size_t>(r.off2)] = true;
            }
        } else if (r.off2 == r.lim2) {
            for (; r.off1 < r.lim1; ++r.off1) {
                c.one.compared_changed[static_cast<std::size_t>(r.off1)] = true;
            }
        } else {
            Split split;
            find_split(c, r.off1, r.lim1, r.off2, r.lim2, r.need_min, split);
            waiting.push_back({split.i1, r.lim1, split.i2, r.lim2, split.min_hi});
            waiting.push_back({r.off1, split.i1, r.off2, split.i2, split.min_lo});
        }
    }
}

// How a line of one text matches the other: not at all (0), a few times (1),
// or many times (2). Told by the line's number, a byte a kind of line: a
// byte a line would be the comparison's largest need, in a text of a few
// short kinds of line.
template <typename Number> class MatchKinds {
  public:
    MatchKinds(const std::vector<Number>& lines, const std::vector<std::uint32_t>& other_counts)
        : lines_(lines), of_number_(other_counts.size())
    {
        const long limit = std::min(rough_root(static_cast<long>(lines.size())), MULTIMATCH_LIMIT);
        for (std::size_t number = 0; number < other_counts.size(); ++number) {
            const long matches = static_cast<long>(other_counts[number]);
            of_number_[number] = matches == 0 ? 0 : matches >= limit ? 2 : 1;
        }
    }
    char
    operator[](std::size_t line) const
    {
        return of_number_[lines_[line]];
    }

  private:
    const std::vector<Number>& lines_;
    std::vector<char> of_number_;
};

// Whether the line `i` of many matches stands among lines of none so that it
// is better set aside: the lines around it, up to a line of a few matches,
// hold fewer than one in KEEP_RUN lines of many.
template <typename Number>
bool
among_unmatched(const MatchKinds<Number>& kinds, long i, long first, long last)
{
    first = i - first > SCAN_WINDOW ? i - SCAN_WINDOW : first;
    last = last - i > SCAN_WINDOW ? i + SCAN_WINDOW : last;
    long none_before = 0;
    long many_before = 1;
    for (long r = 1; i - r >= first; ++r) {
        const char kind = kinds[static_cast<std::size_t>(i - r)];
        if (kind == 0) {
            ++none_before;
        } else if (kind == 2) {
            ++many_before;
        } else {
            break;
        }
    }
    if (none_before == 0) {
        return false;
    }
    long none_after = 0;
    long many_after = 1;
    for (long r = 1; i + r <= last; ++r) {
        const char kind = kinds[static_cast<std::size_t>(i + r)];
        if (kind == 0) {
            ++none_after;
        } else if (kind == 2) {
            ++many_after;
        } else {
            break;
        }
    }
    if (none_after == 0) {
        return false;
    }
    const long none = none_before + none_after;
    const long many = many_before + many_after;
    return many * KEEP_RUN < many + none;
}

// Fills `side` with the lines of `lines[first, last)` that are compared;
// marks the others changed. They are told apart first, so that the
// compared lines take no more room than they need.
template <typename Number>
void
keep_compared(Side<Number>& side,
              std::vector<Number>& lines,
              std::size_t first,
              std::size_t last,
              const MatchKinds<Number>& kinds)
{
    side.first = first;
    side.compared.assign(last - first, false);
    std::size_t count = 0;
    for (std::size_t i = first; i < last; ++i) {
        const char kind = kinds[i];
        if (kind == 1 || (kind == 2 && !among_unmatched(kinds,
                                                        static_cast<long>(i),
                                                        static_cast<long>(first),
                                                        static_cast<long>(last) - 1))) {
            side.compared[i - first] = true;
            ++count;
        } else {
            (*side.changed)[i] = true;
        }
    }
    side.compared_changed.assign(count, false);
    if (count == last - first) {
        side.lines = lines.data() + first;
        return;
    }
    if (count < (last - first) / 2) {
        side.kept.reserve(count);
        for (std::size_t i = first; i < last; ++i) {
            if (side.compared[i - first]) {
                side.kept.push_back(lines[i]);
            }
        }
        side.lines = side.kept.data();
        return;
    }
    // Each compared line moves down over those set aside before it.
    side.aside.reserve(last - first - count);
    std::size_t to = first;
    for (std::size_t i = first; i < last; ++i) {
        if (side.compared[i - first]) {
            lines[to++] = lines[i];
        } else {
            side.aside.push_back(lines[i]);
        }
    }
    side.gathered = &lines;
    side.lines = lines.data() + first;
}

// Puts the lines gathered for the comparison back where they stood, the
// last first, each at or after where it waited.
template <typename Number>
void
put_back_gathered(Side<Number>& side)
{
    if (side.gathered == nullptr) {
        return;
    }
    std::vector<Number>& lines = *side.gathered;
    std::size_t compared = side.compared_changed.size();
    std::size_t aside = side.aside.size();
    for (std::size_t i = side.compared.size(); i-- > 0;) {
        lines[side.first + i] =
            side.compared[i] ? lines[side.first + --compared] : side.aside[--aside];
    }
    side.gathered = nullptr;
}

// Marks changed the lines of the text that the comparison found changed.
template <typename Number>
void
mark_compared_changed(const Side<Number>& side)
{
    std::size_t compared = 0;
    for (std::size_t i = 0; i < side.compared.size(); ++i) {
        if (side.compared[i]) {
            if (side.compared_changed[compared]) {
                (*side.changed)[side.first + i] = true;
            }
            ++compared;
        }
    }
}

// Which gaps between the kept lines hold a changed line of `changed`: gap
// g lies after the g-th kept line. The kept lines of the two texts pair up
// in order, so the gaps of one text are the gaps of the other.
std::vector<bool>
changed_gaps(const std::vector<bool>& changed)
{
    std::vector<bool> gaps(changed.size() + 1, false);
    std::size_t kept = 0;
    for (const bool line_changed : changed) {
        if (line_changed) {
            gaps[kept] = true;
        } else {
            ++kept;
        }
    }
    return gaps;
}

// Slides each run of changed lines of one text as the diff git writes does:
// up as far as the lines let it (a run can move past an equal line before
// it), joining the runs it meets, then down as far as they let it, again
// while it grows by joining; then back up to the last place where it stood
// in the same gap as a change of the other text, when it passed one, so
// that the two make one change.
template <typename Number>
void
compact(std::vector<bool>& changed,
        const std::vector<Number>& lines,
        const std::vector<bool>& other)
{
    const std::vector<bool> other_gaps = changed_gaps(other);
    const std::size_t n = lines.size();
    std::size_t i = 0;
    std::size_t kept = 0;  // kept lines before the run
    while (i < n) {
        if (!changed[i]) {
            ++i;
            ++kept;
            continue;
        }
        std::size_t start = i;
        std::size_t end = i;
        while (end < n && changed[end]) {
            ++end;
        }
        const auto slide_up = [&] {
            changed[--start] = true;
            changed[--end] = false;
            --kept;
            while (start > 0 && changed[start - 1]) {
                --start;
            }
        };
        std::size_t earliest_end = end;
        std::size_t matching_end = n + 1;
        std::size_t size = 0;
        do {
            size = end - start;
            matching_end = n + 1;
            while (start > 0 && lines[start - 1] == lines[end - 1]) {
                slide_up();
            }
            earliest_end = end;
            if (other_gaps[kept]) {
                matching_end = end;
            }
            while (end < n && lines[start] == lines[end]) {
                changed[start++] = false;
                changed[end++] = true;
                ++kept;
                while (end < n && changed[end]) {
                    ++end;
                }
                if (other_gaps[kept]) {
                    matching_end = end;
                }
            }
        } while (size != end - start);
        if (end != earliest_end && matching_end <= n) {
            while (!other_gaps[kept]) {
                slide_up();
            }
        }
        i = end;
    }
}

}  // namespace

Line
Lines::operator[](std::size_t index)
{
    if (index + 1 == next_) {
        return last_;
    }
    if (index < next_) {
        next_ = 0;
        next_start_ = 0;
    }
    const std::string& text = *text_;
    while (next_ <= index) {
        const std::size_t start = next_start_;
        const void* feed = std::memchr(text.data() + start, '\n', text.size() - start);
        const std::size_t end =
            feed == nullptr
                ? text.size()
                : static_cast<std::size_t>(static_cast<const char*>(feed) - text.data()) + 1;
        last_ = {start, text::line_text_length(text.data() + start, end - start), end};
        next_start_ = end;
        ++next_;
    }
    return last_;
}

std::size_t
line_count(const std::string& text)
{
    // Eight bytes at a time: each byte's top bit tells whether it is an
    // LF, and each byte of `counts` adds them up for up to 255 words.
    constexpr std::uint64_t LOW = 0x0101010101010101ULL;
    constexpr std::uint64_t HIGH = 0x8080808080808080ULL;
    const char* at = text.data();
    std::size_t left = text.size();
    std::size_t feeds = 0;
    while (left >= 8) {
        std::uint64_t counts = 0;
        for (int word = 0; word < 255 && left >= 8; ++word, at += 8, left -= 8) {
            std::uint64_t bytes = 0;
            std::memcpy(&bytes, at, 8);
            const std::uint64_t x = bytes ^ (LOW * '\n');
            // The top bit of each byte of x that is not 0.
            const std::uint64_t nonzero = ((x & ~HIGH) + ~HIGH) | x;
            counts += (~nonzero & HIGH) >> 7U;
        }
        // The eight counts of up to 255 each, summed in four of 16 bits.
        constexpr std::uint64_t EVEN = 0x00FF00FF00FF00FFULL;
        const std::uint64_t pairs = (counts & EVEN) + ((counts >> 8U) & EVEN);
        feeds += static_cast<std::size_t>((pairs * 0x0001000100010001ULL) >> 48U);
    }
    for (; left > 0; ++at, --left) {
        feeds += *at == '\n' ? 1 : 0;
    }
    return feeds + (!text.empty() && text.back() != '\n' ? 1 : 0);
}

namespace {

// A hash of the `length` bytes at `text`, eight at a time.
std::uint64_t
hash_of(const char* text, std::size_t length, bool open)
{
    std::uint64_t hash = 0x9E3779B97F4A7C15ULL ^ (length * 2 + (open ? 1 : 0));
    std::size_t at = 0;
    for (; at + 8 <= length; at += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, text + at, 8);
        hash = (hash ^ word) * 0xFF51AFD7ED558CCDULL;
        hash ^= hash >> 32;
    }
    std::uint64_t rest = 0;
    std::memcpy(&rest, text + at, length - at);
    hash = (hash ^ rest) * 0xC4CEB9FE1A85EC53ULL;
    return hash ^ (hash >> 29);
}

}  // namespace

void
start_numbering(LineNumbering& numbering, std::size_t lines)
{
    // Room for the lines expected, up to a bound: texts of few kinds of line
    // (a tiny alphabet) need few slots, and the table grows with the kinds.
    constexpr std::size_t FIRST_SIZE_LIMIT = std::size_t{1} << 16;
    std::size_t size = 16;
    while (size < 2 * lines + 2 && size < FIRST_SIZE_LIMIT) {
        size *= 2;
    }
    numbering.slots.assign(size, LineNumbering::Slot{});
    numbering.kinds.clear();
}

namespace {

// A slot keeps 32 bits of its line's hash, `check`, and its place is made
// of them alone (the top bits of their product with the golden ratio's 64 bits),
// so that the table doubles without a line's text read again; lines of one
// place mostly differ in `check`, which tells them apart before their
// bytes are compared.
inline std::uint32_t
check_of(std::uint64_t hash)
{
    return static_cast<std::uint32_t>(hash ^ (hash >> 32));
}

inline std::size_t
place_of(const std::vector<LineNumbering::Slot>& slots, std::uint32_t check)
{
    const std::uint64_t spread = check * 0x9E3779B97F4A7C15ULL;
    const auto bits = static_cast<unsigned>(__builtin_ctzll(slots.size()));
    return bits == 0 ? 0 : static_cast<std::size_t>(spread >> (64 - bits));
}

// Doubles the table, each number moved to its place in the new one.
void
grow(LineNumbering& numbering)
{
    std::vector<LineNumbering::Slot> old;
    old.swap(numbering.slots);
    numbering.slots.assign(old.size() * 2, LineNumbering::Slot{});
    const std::size_t mask = numbering.slots.size() - 1;
    for (const LineNumbering::Slot& moved : old) {
        if (moved.number == 0) {
            continue;
        }
        std::size_t to = place_of(numbering.slots, moved.check);
        while (numbering.slots[to].number != 0) {
            to = (to + 1) & mask;
        }
        numbering.slots[to] = moved;
    }
}

// The hash of the line `line` of `text`; `open` when it has no line end.
inline std::uint64_t
line_hash(const std::string& text, const Line& line, bool open)
{
    return hash_of(text.data() + line.start, line.length, open);
}

// The number of the line `line` of `text` of hash `hash`, in a table with
// room for one more kind of line.
std::uint32_t
number_with_room(LineNumbering& numbering,
                 const std::string& text,
                 const Line& line,
                 bool open,
                 std::uint64_t hash)
{
    const char* bytes = text.data() + line.start;
    const std::uint32_t check = check_of(hash);
    const std::uint64_t tagged = line.length | (open ? OPEN_BIT : 0);
    const std::size_t mask = numbering.slots.size() - 1;
    for (std::size_t at = place_of(numbering.slots, check);; at = (at + 1) & mask) {
        LineNumbering::Slot& slot = numbering.slots[at];
        if (slot.number == 0) {
            numbering.kinds.push_back({bytes, tagged});
            slot = {static_cast<std::uint32_t>(numbering.kinds.size()), check};
            return slot.number - 1;
        }
        if (slot.check == check) {
            const LineNumbering::Kind& kind = numbering.kinds[slot.number - 1];
            if (kind.length == tagged && std::memcmp(kind.text, bytes, line.length) == 0) {
                return slot.number - 1;
            }
        }
    }
}

// Whether the line has no line end: a last line without one is another
// line than one with it, so that the diff tells the end that it gains or
// loses.
inline bool
is_open(const Line& line)
{
    return line.end == line.start + line.length;
}

}  // namespace

std::size_t
LineNumbers::size() const
{
    return width == 1 ? ones.size() : width == 2 ? twos.size() : fours.size();
}

std::uint32_t
LineNumbers::operator[](std::size_t line) const
{
    return width == 1 ? ones[line] : width == 2 ? twos[line] : fours[line];
}

bool
operator==(const LineNumbers& a, const LineNumbers& b)
{
    if (a.size() != b.size()) {
        return false;
    }
    if (a.width == b.width) {
        return a.ones == b.ones && a.twos == b.twos && a.fours == b.fours;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) {
            return false;
        }
    }
    return true;
}

namespace {

// Moves the numbers of `from` into `to`, wider, and frees `from`.
template <typename Narrow, typename Wide>
void
move_wider(std::vector<Narrow>& from, std::vector<Wide>& to)
{
    to.assign(from.begin(), from.end());
    std::vector<Narrow>().swap(from);
}

// The width of the numbers of a numbering of `kinds` kinds of line.
unsigned
width_for(std::size_t kinds)
{
    return kinds <= 0x100U ? 1 : kinds <= 0x10000U ? 2 : 4;
}

}  // namespace

void
widen_numbers(LineNumbers& numbers, unsigned width)
{
    if (numbers.width == 1 && width > 1) {
        if (width == 2) {
            move_wider(numbers.ones, numbers.twos);
        } else {
            move_wider(numbers.ones, numbers.fours);
        }
        numbers.width = width;
    }
    if (numbers.width == 2 && width > 2) {
        move_wider(numbers.twos, numbers.fours);
        numbers.width = width;
    }
}

void
number_each(LineNumbering& numbering,
            const std::string& text,
            std::size_t line_total,
            LineNumbers& numbers)
{
    Lines lines(text);
    // A batch of lines at a time: the slots of all of them are asked of
    // the memory before the first is looked at, so that a table larger than
    // the caches costs one wait a batch, not one a line.
    constexpr std::size_t BATCH = 16;
    widen_numbers(numbers, width_for(numbering.kinds.size()));
    const std::size_t total = numbers.size() + line_total;
    const auto reserve = [&numbers, total] {
        if (numbers.width == 1) {
            numbers.ones.reserve(total);
        } else if (numbers.width == 2) {
            numbers.twos.reserve(total);
        } else {
            numbers.fours.reserve(total);
        }
    };
    reserve();
    for (std::size_t first = 0; first < line_total; first += BATCH) {
        const std::size_t count = std::min(BATCH, line_total - first);
        while (2 * (numbering.kinds.size() + count) > numbering.slots.size()) {
            grow(numbering);
        }
        // The batch may bring as many kinds as lines.
        const unsigned width = width_for(numbering.kinds.size() + count);
        if (width > numbers.width) {
            widen_numbers(numbers, width);
            reserve();
        }
        Line batch[BATCH];
        std::uint64_t hashes[BATCH];
        bool open[BATCH];
        for (std::size_t k = 0; k < count; ++k) {
            batch[k] = lines[first + k];
            open[k] = is_open(batch[k]);
            hashes[k] = line_hash(text, batch[k], open[k]);
            __builtin_prefetch(&numbering.slots[place_of(numbering.slots, check_of(hashes[k]))]);
        }
        for (std::size_t k = 0; k < count; ++k) {
            const std::uint32_t number =
                number_with_room(numbering, text, batch[k], open[k], hashes[k]);
            if (numbers.width == 1) {
                numbers.ones.push_back(static_cast<std::uint8_t>(number));
            } else if (numbers.width == 2) {
                numbers.twos.push_back(static_cast<std::uint16_t>(number));
            } else {
                numbers.fours.push_back(number);
            }
        }
    }
}

void
number_lines(const std::string& a_text, const std::string& b_text, LineNumbers& a, LineNumbers& b)
{
    LineNumbering numbering;
    const std::size_t a_lines = line_count(a_text);
    const std::size_t b_lines = line_count(b_text);
    start_numbering(numbering, a_lines + b_lines);
    a = LineNumbers{};
    b = LineNumbers{};
    number_each(numbering, a_text, a_lines, a);
    number_each(numbering, b_text, b_lines, b);
    const unsigned width = std::max(a.width, b.width);
    widen_numbers(a, width);
    widen_numbers(b, width);
}

template <typename Number>
void
diff_lines(std::vector<Number>& a,
           std::vector<Number>& b,
           std::vector<bool>& deleted,
           std::vector<bool>& inserted)
{
    deleted.assign(a.size(), false);
    inserted.assign(b.size(), false);
    // More lines than a point holds: every line changed, a correct script.
    if (static_cast<double>(a.size()) + static_cast<double>(b.size()) + 3 >
        static_cast<double>(POINT_LIMIT)) {
        deleted.assign(a.size(), true);
        inserted.assign(b.size(), true);
        return;
    }
    // The first and last lines that both have are set aside.
    std::size_t first = 0;
    const std::size_t shorter = std::min(a.size(), b.size());
    while (first < shorter && a[first] == b[first]) {
        ++first;
    }
    std::size_t tail = 0;
    while (tail < shorter - first && a[a.size() - 1 - tail] == b[b.size() - 1 - tail]) {
        ++tail;
    }
    // How often each line stands in each text, all of it: the numbers are
    // those of number_lines, 0 up.
    std::size_t numbers = 0;
    for (const Number line : a) {
        numbers = std::max(numbers, std::size_t{line} + 1);
    }
    for (const Number line : b) {
        numbers = std::max(numbers, std::size_t{line} + 1);
    }
    std::vector<std::uint32_t> a_counts(numbers, 0);
    std::vector<std::uint32_t> b_counts(numbers, 0);
    for (const Number line : a) {
        ++a_counts[line];
    }
    for (const Number line : b) {
        ++b_counts[line];
    }
    Comparison<Number> c;
    c.one.changed = &deleted;
    c.two.changed = &inserted;
    keep_compared(c.one, a, first, a.size() - tail, MatchKinds<Number>(a, b_counts));
    keep_compared(c.two, b, first, b.size() - tail, MatchKinds<Number>(b, a_counts));
    const long n = static_cast<long>(c.one.compared_changed.size());
    const long m = static_cast<long>(c.two.compared_changed.size());
    const long diagonals = n + m + 3;
    c.forward_store = zeroed_points(static_cast<std::size_t>(diagonals));
    c.backward_store = zeroed_points(static_cast<std::size_t>(diagonals));
    c.forward = c.forward_store.get() + m + 1;
    c.backward = c.backward_store.get() + m + 1;
    c.most_cost = std::max(rough_root(diagonals), MAX_COST_MIN);
    compare(c, 0, n, 0, m, false);
    put_back_gathered(c.one);
    put_back_gathered(c.two);
    mark_compared_changed(c.one);
    mark_compared_changed(c.two);
    compact(deleted, a, inserted);
    compact(inserted, b, deleted);
}

template void diff_lines(std::vector<std::uint8_t>&,
                         std::vector<std::uint8_t>&,
                         std::vector<bool>&,
                         std::vector<bool>&);
template void diff_lines(std::vector<std::uint16_t>&,
                         std::vector<std::uint16_t>&,
                         std::vector<bool>&,
                         std::vector<bool>&);
template void diff_lines(std::vector<std::uint32_t>&,
                         std::vector<std::uint32_t>&,
                         std::vector<bool>&,
                         std::vector<bool>&);

void
diff_lines(LineNumbers& a, LineNumbers& b, std::vector<bool>& deleted, std::vector<bool>& inserted)
{
    const unsigned width = std::max(a.width, b.width);
    widen_numbers(a, width);
    widen_numbers(b, width);
    switch (width) {
    case 1:
        diff_lines(a.ones, b.ones, deleted, inserted);
        break;
    case 2:
        diff_lines(a.twos, b.twos, deleted, inserted);
        break;
    default:
        diff_lines(a.fours, b.fours, deleted, inserted);
        break;
    }
}

}  // namespace tarvold
