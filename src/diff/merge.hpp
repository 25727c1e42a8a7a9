#pragma once

#include <cstddef>
#include <string>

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

// Appends the merge to `merged`. Gives the number of conflicts.
std::size_t merge_texts(const std::string& base,
                        const std::string& mine,
                        const std::string& theirs,
                        const MergeLabels& labels,
                        std::string& merged);

}  // namespace tarvold
