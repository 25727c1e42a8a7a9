// Nanoseconds per line of the line loop, on lines held in memory: each
// benchmark puts one line in line_buffer and hands it to process_line over
// and over, with the segment's output file on /dev/null.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/text_reader.hpp"
#include "platform/text_writer.hpp"
#include "run_state/run_state.hpp"
#include "template/line_output.hpp"
#include "template/plain_lines.hpp"
#include "template/segment_switching.hpp"
#include "template/segment_table.hpp"

namespace {

using namespace tarvold;

void
set_up(const char* line)
{
    reset_run_state();
    std::strcpy(replacement_text, "myapp");
    build_output_names();
    platform::OutputOpening opening;
    platform::open_text_output_unemptied(current_output, "/dev/null", opening);
    platform::console().file = open("/dev/null", O_WRONLY);
    std::strcpy(line_buffer, line);
}

void
run_lines(benchmark::State& state, const char* line)
{
    set_up(line);
    for (auto _ : state) {
        process_line();
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<long>(std::strlen(line)));
}

void
PlainTextLine(benchmark::State& state)
{
    run_lines(state, "    int value = compute(buffer, count); if (value != 0) return;\n");
}

void
MarkerLine(benchmark::State& state)
{
    run_lines(state, "    SetWindowTextA(window, \"%%APP\"); /* the %%APP window */\n");
}

void
DollarTextLine(benchmark::State& state)
{
    // Holds a dollar sign, so it is searched for every directive, and is none.
    run_lines(state, "    price = cost * 2; /* in $ per unit, no directive here */\n");
}

void
DirectiveLine(benchmark::State& state)
{
    // An illegal directive: recognised, warned about on the console, counted.
    run_lines(state, "$BEGIN .ABCD is an illegal user segment\n");
}

// A file of `text` in the temporary folder, removed at exit.
const char*
temporary_file(const std::string& text)
{
    static std::string name;
    name = "/tmp/tarvold-bench-XXXXXX";
    const int file = mkstemp(name.data());
    if (file < 0 || write(file, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
        std::abort();
    }
    close(file);
    std::atexit([] { std::remove(name.c_str()); });
    return name.c_str();
}

void
ReadLine(benchmark::State& state)
{
    std::string block;
    for (int i = 0; i < 4096; ++i) {
        block += "    int value = compute(buffer, count); if (value != 0) return;\r\n";
    }
    const char* name = temporary_file(block);
    static platform::TextReader reader;
    platform::open_text_input(reader, name);
    char line[LINE_LIMIT + 1];
    for (auto _ : state) {
        if (platform::read_text_line(reader, line, LINE_LIMIT) == 0) {
            // The end of the block of lines: read it again from the start.
            state.PauseTiming();
            platform::open_text_input(reader, name);
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(line);
    }
    state.SetItemsProcessed(state.iterations());
}

// Takes the lines of a read block through the fast path over and over,
// written to /dev/null: the cost per line of the scan on lines of that kind.
void
run_block(benchmark::State& state, const std::vector<std::string>& kinds)
{
    std::string block;
    std::size_t lines = 0;
    for (;; ++lines) {
        const std::string& line = kinds[lines % kinds.size()];
        if (block.size() + line.size() > platform::READ_BLOCK_SIZE) {
            break;
        }
        block += line;
    }
    if (!FAST_PATH_BUILT) {
        state.SkipWithError("this build has no fast path");
        return;
    }
    const char* name = temporary_file(block);
    set_up("");
    static platform::TextReader reader;
    char line[LINE_LIMIT + 1];
    for (auto _ : state) {
        // The first line fills the reader's block; the scan takes the rest.
        state.PauseTiming();
        platform::open_text_input(reader, name);
        platform::read_text_line(reader, line, LINE_LIMIT);
        state.ResumeTiming();
        if constexpr (FAST_PATH_BUILT) {
            benchmark::DoNotOptimize(take_plain_lines(reader, &current_output, "myapp", 5));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(lines - 1));
    state.SetBytesProcessed(state.iterations() * static_cast<long>(block.size()));
}

// Lines that need nothing but copying.
void
PlainLineRun(benchmark::State& state)
{
    run_block(state, {"    int value = compute(buffer, count); if (value != 0) return;\r\n"});
}

// Lines of mixed lengths, 20 to 69 characters, a marker in every tenth, as
// in a generated template.
void
TemplateLineRun(benchmark::State& state)
{
    std::vector<std::string> kinds;
    const std::string words = "static int count; handle = compute(window, lparam); while (index < "
                              "limit) { name->next += 1; } /* note */ return value;";
    for (std::size_t i = 0; i < 10; ++i) {
        std::string line = std::string(4 * (i % 3), ' ');
        if (i == 3) {
            line += "/* %%APP */ ";
        }
        const std::size_t length = 20 + i * 37 % 71;
        line += words.substr(i * 7 % 20, length - std::min(line.size(), length));
        kinds.push_back(line + "\r\n");
    }
    run_block(state, kinds);
}

// Lines of 20 to 89 characters, with a marker in `markers_in_ten` of ten,
// both drawn at random as make_template draws them: where the ten kinds
// above repeat, so that a processor learns which steps end a line, these
// do not.
std::vector<std::string>
random_lines(std::uint32_t markers_in_ten, const char* line_end)
{
    std::vector<std::string> lines;
    const std::string words =
        "static int count; handle = compute(window, lparam); while (index < "
        "limit) { name->next += 1; } /* note */ return value; if (done) break;";
    std::uint32_t seed = 12345;
    const auto next = [&seed](std::uint32_t below) {
        seed = seed * 1103515245U + 12345U;
        return (seed >> 16U) % below;
    };
    for (std::size_t i = 0; i < 2000; ++i) {
        std::string line = std::string(4 * next(3), ' ');
        if (next(10) < markers_in_ten) {
            line += "/* %%APP */ ";
        }
        const std::size_t length = 20 + next(70);
        const std::size_t from = next(20);
        line += words.substr(from, length - std::min(line.size(), length));
        lines.push_back(line + line_end);
    }
    return lines;
}

// Lines of random lengths, with a marker in `markers_in_ten` of ten, each
// ending in `line_end` (an LF alone is written as CR LF).
void
RandomLineRun(benchmark::State& state, std::uint32_t markers_in_ten, const char* line_end)
{
    run_block(state, random_lines(markers_in_ten, line_end));
}

}  // namespace

BENCHMARK(PlainLineRun);
BENCHMARK(TemplateLineRun);
BENCHMARK_CAPTURE(RandomLineRun, plain, 0U, "\r\n");
BENCHMARK_CAPTURE(RandomLineRun, a_marker_in_ten, 1U, "\r\n");
BENCHMARK_CAPTURE(RandomLineRun, a_marker_in_each, 10U, "\r\n");
BENCHMARK_CAPTURE(RandomLineRun, lf, 0U, "\n");
BENCHMARK(PlainTextLine);
BENCHMARK(MarkerLine);
BENCHMARK(DollarTextLine);
BENCHMARK(DirectiveLine);
BENCHMARK(ReadLine);

BENCHMARK_MAIN();
