#include "platform/plain_lines.hpp"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// On x86 processors with AVX2 the look takes thirty-two bytes at a time, two
// such looks to a step, chosen when the program runs.
#if defined(__SSE2__) && defined(__GNUC__) && defined(__x86_64__)
#define TARVOLD_WIDE_LOOK 1
#include <immintrin.h>
#endif

namespace tarvold::platform {
namespace {

constexpr char CTRL_Z = 26;

// Room for the markers of one line; a line with more is left to
// read_text_line (a line of 255 characters holds at most 51 of 5).
constexpr std::size_t MARKERS_PER_LINE = 64;

// Where a run of plain lines stands.
struct Run {
    std::size_t line_start;                        // first byte of the line being looked at
    std::size_t unwritten;                         // first byte not yet written
    std::size_t lines = 0;                         // lines taken
    std::size_t markers = 0;                       // markers found in the line being looked at
    std::size_t marker_end = 0;                    // a marker can begin no earlier than this
    std::size_t marker_at[MARKERS_PER_LINE] = {};  // where they begin
};

// Writes the bytes from run.unwritten up to `end`, with the markers of the
// line in their place.
void
write_up_to(
    Run& run, const char* block, std::size_t end, TextWriter& writer, const PlainLineRules& rules)
{
    for (std::size_t i = 0; i < run.markers; ++i) {
        write_stored_text(writer, block + run.unwritten, run.marker_at[i] - run.unwritten);
        // The replacement is the base path as typed: an LF in it is stored
        // as CR LF like any other.
        write_text(writer, rules.replacement, rules.replacement_length);
        run.unwritten = run.marker_at[i] + rules.marker_length;
    }
    write_stored_text(writer, block + run.unwritten, end - run.unwritten);
    run.unwritten = end;
}

// Notes a marker that begins at `at`, unless it overlaps the one before.
// Gives false when the block ends inside what may be a marker.
bool
note_marker(Run& run, const TextReader& reader, std::size_t at, const PlainLineRules& rules)
{
    if (at < run.marker_end) {
        return true;
    }
    if (at + rules.marker_length > reader.end) {
        return false;
    }
    // Byte by byte: a marker is short, and most text that begins like one
    // parts from it within a byte or two.
    for (std::size_t i = 1; i < rules.marker_length; ++i) {
        if (reader.block[at + i] != static_cast<unsigned char>(rules.marker[i])) {
            return true;
        }
    }
    if (run.markers == MARKERS_PER_LINE) {
        return false;
    }
    run.marker_at[run.markers++] = at;
    run.marker_end = at + rules.marker_length;
    return true;
}

// The line from run.line_start ends at the LF at `line_feed`. Takes it, if
// it fits the limit, and gives true; a line that does not fit is left.
bool
take_line(Run& run,
          const char* block,
          std::size_t line_feed,
          TextWriter* writer,
          const PlainLineRules& rules)
{
    const bool after_cr = line_feed > run.line_start && block[line_feed - 1] == '\r';
    const std::size_t body = line_feed - run.line_start - (after_cr ? 1 : 0);
    if (body + 1 > rules.limit) {
        return false;
    }
    if (writer != nullptr && (!after_cr || run.markers != 0)) {
        // Lines that end in CR LF are stored as read and go out as one run;
        // a line with a marker is written up to its end, and an LF alone is
        // stored as CR LF.
        write_up_to(run, block, after_cr ? line_feed + 1 : line_feed, *writer, rules);
        if (!after_cr) {
            write_stored_text(*writer, "\r\n", 2);
            run.unwritten = line_feed + 1;
        }
    }
    run.line_start = line_feed + 1;
    run.markers = 0;
    ++run.lines;
    return true;
}

// Looks at the byte at `at`, one of the bytes that matter. Gives false when
// the run of plain lines ends before the line that holds it.
bool
take_stop(Run& run,
          const TextReader& reader,
          std::size_t at,
          TextWriter* writer,
          const PlainLineRules& rules)
{
    const char* block = reinterpret_cast<const char*>(reader.block);
    const char byte = block[at];
    if (byte == '\n') {
        return take_line(run, block, at, writer, rules);
    }
    if (byte == rules.marker[0]) {
        return note_marker(run, reader, at, rules);
    }
    // A CR is plain only right before its LF.
    return byte == '\r' && at + 1 < reader.end && block[at + 1] == '\n';
}

// Takes in turn the bytes that matter among the `width` from `chunk` on,
// which `mask` marks, bit 0 for the first. Gives false when the run of plain
// lines ends there.
bool
take_chunk(Run& run,
           const TextReader& reader,
           std::size_t chunk,
           std::size_t width,
           std::uint64_t mask,
           TextWriter* writer,
           const PlainLineRules& rules)
{
    if (reader.end - chunk < width) {
        mask &= (std::uint64_t{1} << (reader.end - chunk)) - 1U;
    }
    for (; mask != 0; mask &= mask - 1) {
        const std::size_t at = chunk + static_cast<std::size_t>(__builtin_ctzll(mask));
        if (!take_stop(run, reader, at, writer, rules)) {
            return false;
        }
    }
    return true;
}

#if defined(__SSE2__)
// Looks at the block sixteen bytes at a time and takes each byte that
// matters in turn: a line costs little more than its bytes.
void
take_run_sixteen(Run& run,
                 const TextReader& reader,
                 TextWriter* writer,
                 const PlainLineRules& rules)
{
    const char* block = reinterpret_cast<const char*>(reader.block);
    const __m128i line_feed = _mm_set1_epi8('\n');
    const __m128i carriage_return = _mm_set1_epi8('\r');
    const __m128i ctrl_z = _mm_set1_epi8(CTRL_Z);
    const __m128i nul = _mm_setzero_si128();
    const __m128i stop = _mm_set1_epi8(rules.stop);
    const __m128i marker = _mm_set1_epi8(rules.marker[0]);
    for (std::size_t chunk = reader.next; chunk < reader.end; chunk += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + chunk));
        // The bytes one on, to tell a CR before its LF, which is passed over,
        // from a lone CR (past the end they are stale, and then left alone).
        const __m128i next_bytes =
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + chunk + 1));
        const __m128i lone_returns = _mm_andnot_si128(_mm_cmpeq_epi8(next_bytes, line_feed),
                                                      _mm_cmpeq_epi8(bytes, carriage_return));
        const __m128i hits = _mm_or_si128(
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, line_feed), lone_returns),
                         _mm_or_si128(_mm_cmpeq_epi8(bytes, ctrl_z), _mm_cmpeq_epi8(bytes, nul))),
            _mm_or_si128(_mm_cmpeq_epi8(bytes, stop), _mm_cmpeq_epi8(bytes, marker)));
        const auto mask = static_cast<unsigned>(_mm_movemask_epi8(hits));
        if (!take_chunk(run, reader, chunk, 16, mask, writer, rules)) {
            return;
        }
    }
}
#endif

#if defined(TARVOLD_WIDE_LOOK)
// The bytes that matter among the thirty-two at `at`, as take_run_sixteen
// tells them.
__attribute__((target("avx2"))) inline std::uint64_t
hits_thirty_two(const char* at, char stop, char marker_start)
{
    const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    const __m256i next_bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 1));
    const __m256i line_feed = _mm256_set1_epi8('\n');
    const __m256i lone_returns = _mm256_andnot_si256(
        _mm256_cmpeq_epi8(next_bytes, line_feed), _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8('\r')));
    const __m256i hits = _mm256_or_si256(
        _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(bytes, line_feed), lone_returns),
                        _mm256_or_si256(_mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(CTRL_Z)),
                                        _mm256_cmpeq_epi8(bytes, _mm256_setzero_si256()))),
        _mm256_or_si256(_mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(stop)),
                        _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(marker_start))));
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(hits));
}

// The look of take_run_sixteen, sixty-four bytes at a time.
__attribute__((target("avx2"))) void
take_run_thirty_two(Run& run,
                    const TextReader& reader,
                    TextWriter* writer,
                    const PlainLineRules& rules)
{
    const char* block = reinterpret_cast<const char*>(reader.block);
    for (std::size_t chunk = reader.next; chunk < reader.end; chunk += 64) {
        const std::uint64_t mask = hits_thirty_two(block + chunk, rules.stop, rules.marker[0]) |
                                   hits_thirty_two(block + chunk + 32, rules.stop, rules.marker[0])
                                       << 32U;
        if (!take_chunk(run, reader, chunk, 64, mask, writer, rules)) {
            return;
        }
    }
}
#endif

// Looks at the bytes one by one, where no wider look is to be had.
void
take_run_bytes(Run& run, const TextReader& reader, TextWriter* writer, const PlainLineRules& rules)
{
    const char* block = reinterpret_cast<const char*>(reader.block);
    for (std::size_t at = reader.next; at < reader.end; ++at) {
        const char byte = block[at];
        const bool matters = byte == '\n' || byte == '\r' || byte == CTRL_Z || byte == '\0' ||
                             byte == rules.stop || byte == rules.marker[0];
        if (matters && !take_stop(run, reader, at, writer, rules)) {
            return;
        }
    }
}

}  // namespace

bool
plain_look_available(PlainLook look)
{
    switch (look) {
    case PlainLook::BYTES:
        return true;
    case PlainLook::SIXTEEN:
#if defined(__SSE2__)
        return true;
#else
        return false;
#endif
    case PlainLook::THIRTY_TWO:
#if defined(TARVOLD_WIDE_LOOK)
        return __builtin_cpu_supports("avx2") != 0;
#else
        return false;
#endif
    }
    return false;
}

std::size_t
take_plain_lines_with(PlainLook look,
                      TextReader& reader,
                      TextWriter* writer,
                      const PlainLineRules& rules)
{
    Run run{reader.next, reader.next};
    switch (look) {
    case PlainLook::BYTES:
        take_run_bytes(run, reader, writer, rules);
        break;
    case PlainLook::SIXTEEN:
#if defined(__SSE2__)
        take_run_sixteen(run, reader, writer, rules);
#endif
        break;
    case PlainLook::THIRTY_TWO:
#if defined(TARVOLD_WIDE_LOOK)
        take_run_thirty_two(run, reader, writer, rules);
#endif
        break;
    }
    if (writer != nullptr) {
        run.markers = 0;
        write_up_to(
            run, reinterpret_cast<const char*>(reader.block), run.line_start, *writer, rules);
    }
    reader.next = run.line_start;
    return run.lines;
}

std::size_t
take_plain_lines(TextReader& reader, TextWriter* writer, const PlainLineRules& rules)
{
    // The widest look that the processor offers, chosen once.
    static const PlainLook look = plain_look_available(PlainLook::THIRTY_TWO)
                                      ? PlainLook::THIRTY_TWO
                                  : plain_look_available(PlainLook::SIXTEEN) ? PlainLook::SIXTEEN
                                                                             : PlainLook::BYTES;
    return take_plain_lines_with(look, reader, writer, rules);
}

}  // namespace tarvold::platform
