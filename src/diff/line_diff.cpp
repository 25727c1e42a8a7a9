#include "diff/line_diff.hpp"

#include <string_view>
#include <unordered_map>

namespace tarvold {
namespace {

// What one comparison shares: the two sequences, the marks it sets, and the
// diagonals of the middle snake, sized once for the whole.
struct Comparison {
    const std::uint32_t* a;
    const std::uint32_t* b;
    std::vector<bool>& deleted;
    std::vector<bool>& inserted;
    std::vector<long> forward;
    std::vector<long> backward;
};

void compare(Comparison& c, long a0, long a1, long b0, long b1);

// Finds the middle snake of a[a0, a1) and b[b0, b1), both not empty and
// with no common first or last line, and compares the two halves it splits
// the problem into.
void
bisect(Comparison& c, long a0, long a1, long b0, long b1)
{
    const long n = a1 - a0;
    const long m = b1 - b0;
    const long most = (n + m + 1) / 2;
    const long offset = most;
    const long size = 2 * most + 2;
    std::vector<long>& v1 = c.forward;
    std::vector<long>& v2 = c.backward;
    std::fill(v1.begin(), v1.begin() + size, -1);
    std::fill(v2.begin(), v2.begin() + size, -1);
    v1[static_cast<std::size_t>(offset + 1)] = 0;
    v2[static_cast<std::size_t>(offset + 1)] = 0;
    const long delta = n - m;
    // With an odd delta the forward path meets the backward one; with an
    // even one, the backward path meets the forward.
    const bool front = (delta % 2) != 0;
    long k1_start = 0;
    long k1_end = 0;
    long k2_start = 0;
    long k2_end = 0;
    const auto at = [](std::vector<long>& v, long index) -> long& {
        return v[static_cast<std::size_t>(index)];
    };
    for (long d = 0; d < most; ++d) {
        for (long k1 = -d + k1_start; k1 <= d - k1_end; k1 += 2) {
            const long k1_offset = offset + k1;
            long x1 = k1 == -d || (k1 != d && at(v1, k1_offset - 1) < at(v1, k1_offset + 1))
                          ? at(v1, k1_offset + 1)
                          : at(v1, k1_offset - 1) + 1;
            long y1 = x1 - k1;
            while (x1 < n && y1 < m && c.a[a0 + x1] == c.b[b0 + y1]) {
                ++x1;
                ++y1;
            }
            at(v1, k1_offset) = x1;
            if (x1 > n) {
                k1_end += 2;
            } else if (y1 > m) {
                k1_start += 2;
            } else if (front) {
                const long k2_offset = offset + delta - k1;
                if (k2_offset >= 0 && k2_offset < size && at(v2, k2_offset) != -1 &&
                    x1 >= n - at(v2, k2_offset)) {
                    compare(c, a0, a0 + x1, b0, b0 + y1);
                    compare(c, a0 + x1, a1, b0 + y1, b1);
                    return;
                }
            }
        }
        for (long k2 = -d + k2_start; k2 <= d - k2_end; k2 += 2) {
            const long k2_offset = offset + k2;
            long x2 = k2 == -d || (k2 != d && at(v2, k2_offset - 1) < at(v2, k2_offset + 1))
                          ? at(v2, k2_offset + 1)
                          : at(v2, k2_offset - 1) + 1;
            long y2 = x2 - k2;
            while (x2 < n && y2 < m && c.a[a1 - x2 - 1] == c.b[b1 - y2 - 1]) {
                ++x2;
                ++y2;
            }
            at(v2, k2_offset) = x2;
            if (x2 > n) {
                k2_end += 2;
            } else if (y2 > m) {
                k2_start += 2;
            } else if (!front) {
                const long k1_offset = offset + delta - k2;
                if (k1_offset >= 0 && k1_offset < size && at(v1, k1_offset) != -1) {
                    const long x1 = at(v1, k1_offset);
                    const long y1 = offset + x1 - k1_offset;
                    if (x1 >= n - x2) {
                        compare(c, a0, a0 + x1, b0, b0 + y1);
                        compare(c, a0 + x1, a1, b0 + y1, b1);
                        return;
                    }
                }
            }
        }
    }
    // No line in common.
    for (long i = a0; i < a1; ++i) {
        c.deleted[static_cast<std::size_t>(i)] = true;
    }
    for (long j = b0; j < b1; ++j) {
        c.inserted[static_cast<std::size_t>(j)] = true;
    }
}

void
compare(Comparison& c, long a0, long a1, long b0, long b1)
{
    while (a0 < a1 && b0 < b1 && c.a[a0] == c.b[b0]) {
        ++a0;
        ++b0;
    }
    while (a0 < a1 && b0 < b1 && c.a[a1 - 1] == c.b[b1 - 1]) {
        --a1;
        --b1;
    }
    if (a0 == a1) {
        for (long j = b0; j < b1; ++j) {
            c.inserted[static_cast<std::size_t>(j)] = true;
        }
        return;
    }
    if (b0 == b1) {
        for (long i = a0; i < a1; ++i) {
            c.deleted[static_cast<std::size_t>(i)] = true;
        }
        return;
    }
    bisect(c, a0, a1, b0, b1);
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
// it), joining the runs it meets, then down as far as they let it; then
// back up to the last place where it stood in the same gap as a change of
// the other text, when it passed one, so that the two make one change.
void
compact(std::vector<bool>& changed,
        const std::vector<std::uint32_t>& lines,
        const std::vector<bool>& other)
{
    const std::vector<bool> other_gaps = changed_gaps(other);
    const std::size_t n = lines.size();
    std::size_t i = 0;
    std::size_t kept = 0;  // kept lines before i
    while (i < n) {
        if (!changed[i]) {
            ++i;
            ++kept;
            continue;
        }
        std::size_t start = i;
        while (i < n && changed[i]) {
            ++i;
        }
        while (start > 0 && !changed[start - 1] && lines[start - 1] == lines[i - 1]) {
            changed[--start] = true;
            changed[--i] = false;
            --kept;
            while (start > 0 && changed[start - 1]) {
                --start;
            }
        }
        std::size_t matching_end = other_gaps[kept] ? i : n + 1;
        while (i < n && !changed[i] && lines[start] == lines[i]) {
            changed[start++] = false;
            changed[i++] = true;
            ++kept;
            while (i < n && changed[i]) {
                ++i;
            }
            if (other_gaps[kept]) {
                matching_end = i;
            }
        }
        while (matching_end <= n && i > matching_end && start > 0 && !changed[start - 1] &&
               lines[start - 1] == lines[i - 1]) {
            changed[--start] = true;
            changed[--i] = false;
            --kept;
        }
    }
}

}  // namespace

std::vector<Line>
split_lines(const std::string& text)
{
    std::vector<Line> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t feed = text.find('\n', start);
        if (feed == std::string::npos) {
            lines.push_back({start, text.size() - start, text.size()});
            break;
        }
        const std::size_t length =
            feed > start && text[feed - 1] == '\r' ? feed - 1 - start : feed - start;
        lines.push_back({start, length, feed + 1});
        start = feed + 1;
    }
    return lines;
}

void
number_lines(const std::string& a_text,
             const std::vector<Line>& a_lines,
             const std::string& b_text,
             const std::vector<Line>& b_lines,
             std::vector<std::uint32_t>& a,
             std::vector<std::uint32_t>& b)
{
    // A last line without a line end is another line than one with it, so
    // that the diff tells the end that it gains or loses.
    std::unordered_map<std::string_view, std::uint32_t> numbers;
    std::unordered_map<std::string_view, std::uint32_t> open_numbers;
    numbers.reserve(a_lines.size() + b_lines.size());
    std::uint32_t next = 0;
    const auto number = [&](const std::string& text, const Line& line) {
        const std::string_view key(text.data() + line.start, line.length);
        auto& table = line.end == line.start + line.length ? open_numbers : numbers;
        return table.emplace(key, next).second ? next++ : table[key];
    };
    a.clear();
    b.clear();
    for (const Line& line : a_lines) {
        a.push_back(number(a_text, line));
    }
    for (const Line& line : b_lines) {
        b.push_back(number(b_text, line));
    }
}

void
diff_lines(const std::vector<std::uint32_t>& a,
           const std::vector<std::uint32_t>& b,
           std::vector<bool>& deleted,
           std::vector<bool>& inserted)
{
    deleted.assign(a.size(), false);
    inserted.assign(b.size(), false);
    const std::size_t size = a.size() + b.size() + 4;
    Comparison c{
        a.data(), b.data(), deleted, inserted, std::vector<long>(size), std::vector<long>(size)};
    compare(c, 0, static_cast<long>(a.size()), 0, static_cast<long>(b.size()));
    compact(deleted, a, inserted);
    compact(inserted, b, deleted);
}

}  // namespace tarvold
