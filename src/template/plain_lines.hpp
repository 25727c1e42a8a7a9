#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/byte_scan.hpp"
#include "platform/text_reader.hpp"
#include "platform/text_writer.hpp"

namespace tarvold {

// Whether this build has the fast path: only a build with the SSE2 scan
// does, where it pays (bench/run_bench.py --builds shows it); on others, DOS
// among them, the line loop alone is no slower than a scan of one byte a
// step. TARVOLD_NO_FAST_PATH leaves it out, so that the tests run the line
// loop alone too.
#if defined(TARVOLD_SSE2_SCAN) && !defined(TARVOLD_NO_FAST_PATH)
constexpr bool FAST_PATH_BUILT = true;
#else
constexpr bool FAST_PATH_BUILT = false;
#endif

// The fast path: takes from `reader`, many at a time, the lines and pieces
// of lines that the line loop would only copy, among the bytes that the
// reader holds already (it reads nothing). A line qualifies when it ends in
// LF or CR LF within those bytes and holds no dollar sign (which every
// directive text begins with), no lone CR, no Ctrl-Z and no NUL; of a longer
// line, every piece of LINE_LIMIT characters before the one that holds such
// a byte or the line end is taken as a line of its own. Each is written to
// `writer` through the text-mode translation with every marker replaced by
// the `replacement_length` bytes of `replacement` (walk_markers, per line or
// piece, as substitute_marker does), or dropped when `writer` is null. Stops
// before the first line or piece of any other kind, which read_text_line
// then gives. Gives the number of lines and pieces taken.
std::uint64_t take_plain_lines(platform::TextReader& reader,
                               platform::TextWriter* writer,
                               const char* replacement,
                               std::size_t replacement_length);

// The step that the scan takes: its widest on this processor (AVX2 where
// it runs, else SSE2), or SSE2 alone, so that the tests run every step on a
// processor that has AVX2.
enum class ScanStep { WIDEST, SSE2 };
void choose_scan_step(ScanStep step);

}  // namespace tarvold
