// Writes a realistic template of about SIZE bytes to standard output: a few
// comment lines, then the five named segments and a user segment, each about
// a sixth of the size, of C-like lines of 20 to 90 characters with CR LF line
// ends and a marker every ten lines or so. The same SIZE gives the same bytes.
// With LINE_LENGTH, the template is one C segment of lines of exactly that
// many characters before their CR LF (the last one shorter), with a marker
// about every 800 characters: LINE_LENGTH 80, 60000 and SIZE show what long
// lines cost against short ones.
//
//   make_template SIZE [LINE_LENGTH]
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::uint32_t state = 2463534242U;

std::uint32_t
next_random()
{
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

const char* const WORDS[] = {
    "int",   "value",  "=",      "compute(", "buffer,", "count);", "if",     "(result",
    "!=",    "0)",     "return", "window;",  "HWND",    "handle",  "LPARAM", "lparam;",
    "while", "(index", "<",      "limit)",   "{",       "}",       "static", "const",
    "char*", "name",   "->next", "+=",       "1;",      "/*",      "note",   "*/",
};
constexpr std::size_t WORD_COUNT = sizeof WORDS / sizeof WORDS[0];

void
write_line(std::string& line, unsigned line_number)
{
    const std::size_t target = 20 + next_random() % 71;
    line.assign(4 * (next_random() % 3), ' ');
    if (line_number % 10 == 3) {
        line += "/* %%APP */ ";
    }
    while (line.size() < target) {
        line += WORDS[next_random() % WORD_COUNT];
        line += ' ';
    }
    line.resize(target);
    line += "\r\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
}

// Writes about SIZE bytes of lines of LINE_LENGTH characters in one C segment.
void
write_fixed_lines(unsigned long long size, unsigned long long line_length)
{
    std::fputs("$BEGIN C\r\n", stdout);
    std::string out;
    unsigned long long column = 0;
    for (unsigned long long written = 0; written < size;) {
        const std::string word = std::string(WORDS[next_random() % WORD_COUNT]) +
                                 (next_random() % 100 == 0 ? " %%APP " : " ");
        for (const char c : word) {
            if (column == line_length) {
                out += "\r\n";
                column = 0;
            }
            out += c;
            ++column;
        }
        if (out.size() >= 1 << 16) {
            written += out.size();
            std::fwrite(out.data(), 1, out.size(), stdout);
            out.clear();
        }
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fputs("\r\n$END\r\n", stdout);
}

}  // namespace

int
main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        std::fputs("usage: make_template SIZE [LINE_LENGTH]\n", stderr);
        return 2;
    }
    const unsigned long long size = std::strtoull(argv[1], nullptr, 10);
    if (argc == 3) {
        write_fixed_lines(size, std::strtoull(argv[2], nullptr, 10));
        return 0;
    }
    const char* const directives[] = {
        "$BEGIN C", "$BEGIN HDR", "$BEGIN RC", "$BEGIN DEF", "$BEGIN MAK", "$BEGIN .TXT"};
    std::fputs("A generated template for measuring the tool.\r\n"
               "Six segments follow, each about a sixth of the whole.\r\n",
               stdout);
    std::string line;
    unsigned line_number = 0;
    for (const char* directive : directives) {
        std::printf("%s\r\n", directive);
        for (unsigned long long written = 0; written < size / 6; written += line.size()) {
            write_line(line, ++line_number);
        }
        std::fputs("$END\r\n", stdout);
    }
    return 0;
}
