#pragma once

#include <cstddef>
#include <string>

// A unified diff between a file as it is and the file a run would leave, as
// `diff -u` writes one and `patch -p0` applies it: headers that name the file
// as the run names it (the old side /dev/null for a file not made yet),
// hunks with three lines of context, each line with its own line end.
namespace tarvold {

enum class Difference {
    SAME,       // the same bytes
    LINE_ENDS,  // the same lines, but the kind of some line ends differs
    LINES,      // some lines differ: `patch` holds the diff
};

// Where a patch goes while it is made, so that a patch as large as the
// files is never held whole: each time `patch` holds PATCH_BLOCK bytes or
// more, `write` is given them and they are cleared; the rest is left in
// `patch` at the end. No sink: the whole patch is left there.
struct PatchSink {
    void (*write)(const std::string& patch, void* context) = nullptr;
    void* context = nullptr;
};
constexpr std::size_t PATCH_BLOCK = 64 * 1024;

// Compares `old_text` (the file, or nothing when `old_exists` is false)
// with `new_text`, the lines taken without regard to the kind of their line
// end, and appends the diff to `patch` when some lines differ, through
// `sink` as it grows.
Difference unified_diff(const std::string& old_text,
                        bool old_exists,
                        const std::string& new_text,
                        const std::string& name,
                        std::string& patch,
                        PatchSink sink = {});

}  // namespace tarvold
