#include "platform/plain_lines.hpp"

#include "platform/byte_scan.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tarvold::platform {
namespace {

constexpr char CTRL_Z = 26;

// Where a run of plain lines stands: `line_start` is the first byte of the
// line being looked at, `unwritten` the first byte not yet written.
struct Run {
    std::size_t line_start;
    std::size_t unwritten;
    std::size_t lines = 0;
};

// The line from run.line_start ends at the LF at `line_feed`. Takes it, if it
// fits `limit`, and gives true; a line that does not fit is left.
bool
take_line(Run& run, const char* block, std::size_t line_feed, std::size_t limit, TextWriter* writer)
{
    const bool after_cr = line_feed > run.line_start && block[line_feed - 1] == '\r';
    const std::size_t body = line_feed - run.line_start - (after_cr ? 1 : 0);
    if (body + 1 > limit) {
        return false;
    }
    if (!after_cr) {
        // An LF alone is stored as CR LF; lines ending in CR LF are stored as
        // read, and are written as one run.
        if (writer != nullptr) {
            write_stored_text(*writer, block + run.unwritten, line_feed - run.unwritten);
            write_stored_text(*writer, "\r\n", 2);
        }
        run.unwritten = line_feed + 1;
    }
    run.line_start = line_feed + 1;
    ++run.lines;
    return true;
}

#if defined(__SSE2__)
// Looks at the block sixteen bytes at a time. A CR right before its LF is
// no stop, so that a line costs its bytes and one stop, its LF.
void
take_run(Run& run,
         const TextReader& reader,
         std::size_t limit,
         TextWriter* writer,
         char stop_a,
         char stop_b)
{
    const char* block = reinterpret_cast<const char*>(reader.block);
    const __m128i line_feed = _mm_set1_epi8('\n');
    const __m128i carriage_return = _mm_set1_epi8('\r');
    const __m128i ctrl_z = _mm_set1_epi8(CTRL_Z);
    const __m128i nul = _mm_setzero_si128();
    const __m128i want_a = _mm_set1_epi8(stop_a);
    const __m128i want_b = _mm_set1_epi8(stop_b);
    for (std::size_t chunk = reader.next; chunk < reader.end; chunk += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + chunk));
        const auto line_feeds =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, line_feed)));
        const auto returns =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, carriage_return)));
        const auto others = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(bytes, ctrl_z), _mm_cmpeq_epi8(bytes, nul)),
            _mm_or_si128(_mm_cmpeq_epi8(bytes, want_a), _mm_cmpeq_epi8(bytes, want_b)))));
        // Which bytes have an LF behind them, the sixteenth looking into the
        // next chunk when the block holds it.
        unsigned before_line_feed = line_feeds >> 1;
        if (chunk + 16 < reader.end && block[chunk + 16] == '\n') {
            before_line_feed |= 1U << 15;
        }
        unsigned mask = line_feeds | (returns & ~before_line_feed) | others;
        if (reader.end - chunk < 16) {
            mask &= (1U << (reader.end - chunk)) - 1U;
        }
        for (; mask != 0; mask &= mask - 1) {
            const std::size_t at = chunk + static_cast<std::size_t>(__builtin_ctz(mask));
            if (block[at] != '\n' || !take_line(run, block, at, limit, writer)) {
                return;
            }
        }
    }
}
#else
// Looks at the byte at `at`, one that find_any_of stopped at. Gives false
// when the run of plain lines ends before the line that holds it.
bool
take_stop(Run& run, const TextReader& reader, std::size_t at, std::size_t limit, TextWriter* writer)
{
    const char* block = reinterpret_cast<const char*>(reader.block);
    if (block[at] == '\n') {
        return take_line(run, block, at, limit, writer);
    }
    // A CR is plain only right before its LF, which is the next stop.
    return block[at] == '\r' && at + 1 < reader.end && block[at + 1] == '\n';
}

// Looks for the stop bytes one after the other.
void
take_run(Run& run,
         const TextReader& reader,
         std::size_t limit,
         TextWriter* writer,
         char stop_a,
         char stop_b)
{
    const char* block = reinterpret_cast<const char*>(reader.block);
    const char wanted[] = {'\n', '\r', CTRL_Z, '\0', stop_a, stop_b};
    for (std::size_t at = reader.next; at < reader.end; ++at) {
        at += find_any_of(block + at, reader.end - at, wanted);
        if (at == reader.end || !take_stop(run, reader, at, limit, writer)) {
            return;
        }
    }
}
#endif

}  // namespace

std::size_t
take_plain_lines(
    TextReader& reader, TextWriter* writer, std::size_t limit, char stop_a, char stop_b)
{
    Run run{reader.next, reader.next};
    take_run(run, reader, limit, writer, stop_a, stop_b);
    if (writer != nullptr) {
        write_stored_text(*writer,
                          reinterpret_cast<const char*>(reader.block) + run.unwritten,
                          run.line_start - run.unwritten);
    }
    reader.next = run.line_start;
    return run.lines;
}

}  // namespace tarvold::platform
