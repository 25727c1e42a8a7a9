#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The three-way merge of --update: the changes from `base` to `mine` and
// from `base` to `theirs`, found by the one line diff, put together line
// by line. A change of one side alone is taken; the same change on both
// sides is taken once; changes of both sides to the same lines, or to lines
// next to each other with no unchanged line between, are a conflict, told
// with marks as git writes them in its diff3 style:
//   <<<<<<< MINE_LABEL, my lines, ||||||| BASE_LABEL, the base's lines,
//   =======, their lines, >>>>>>> THEIR_LABEL.
// Lines are compared without regard to the kind of their line end; lines
// taken from `base` or `theirs`, and the marks, get the line end of `mine`
// (its first line end, or CR LF when it has none).
namespace tarvold {

struct MergeLabels {
    const char* mine;
    const char* base;
    const char* theirs;
};

// Whether `text` holds the marks of a conflict that a merge left: a line
// that begins with the first mark and a later line that begins with the
// last, each followed by a blank or the line's end.
bool holds_conflict_marks(const std::string& text);

// A merge held as the runs of bytes that make it, in order: a run of one
// of the three texts where it stands there, or of the merge's own bytes
// (its marks, line ends it gives, and runs too short to be worth a run of
// their own). A merge as long as the texts costs so no copy of them before
// it is written; it is read with the texts it was made of.
struct MergedText {
    enum class From : unsigned char { BASE, MINE, THEIRS, OWN };
    struct Run {
        std::size_t start;
        std::size_t length;
        From from;
    };
    std::vector<Run> runs;
    std::string own;
    std::size_t size = 0;  // the merge's bytes
};

// The texts of a merge, to read its runs by.
struct MergeSources {
    const std::string& base;
    const std::string& mine;
    const std::string& theirs;
};

// Makes the merge in `merged`. Gives the number of conflicts.
std::size_t merge_texts(const MergeSources& texts, const MergeLabels& labels, MergedText& merged);

// The first byte of `run` of `merged`.
const char*
run_bytes(const MergedText& merged, const MergeSources& texts, const MergedText::Run& run);

// The merge's bytes, in one string.
std::string merged_bytes(const MergedText& merged, const MergeSources& texts);

// Whether the merge's bytes are those of `text`.
bool merge_is(const MergedText& merged, const MergeSources& texts, const std::string& text);

// The merge in `merged`, its bytes in one string. Gives the number of
// conflicts.
std::size_t merge_texts(const std::string& base,
                        const std::string& mine,
                        const std::string& theirs,
                        const MergeLabels& labels,
                        std::string& merged);

}  // namespace tarvold
