#pragma once

#include <cstddef>
#include <cstdint>

// The comparison of a made skeleton (--make-skeleton, of the template it
// made): the mode skeleton_proof compares what its run would write with the
// files that exist, read as text, or proves that no form of the old base
// path is left. The DOS build leaves out --make-skeleton, and this with it.
namespace tarvold {

// Begins a run in the mode skeleton_proof: no file compared yet, no
// difference met. The proof, if one is asked (verify_as_proof), stays.
void start_comparison();

// The first difference met between what the run would write and the file
// that exists: its name and line (from 1), or false when it met none.
bool verify_difference(const char*& file_name, std::uint64_t& line);

// Makes the skeleton_proof runs that follow proofs, not comparisons: each line
// that the run, for another base path, would write is searched for the
// `count` texts of `forms` (the old base path's forms) where one stands as
// a name (no letter or digit on either side), letter case ignored. Each
// line that holds one is told once, as a warning naming the program's own
// file: `old_base` and the output's extension. With `count` 0, the runs
// compare again.
void verify_as_proof(const char* old_base, const char* const* forms, std::size_t count);

}  // namespace tarvold
