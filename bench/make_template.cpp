// Writes a realistic template of about SIZE bytes to standard output: a few
// comment lines, then the five named segments and a user segment, each about
// a sixth of the size, of C-like lines of 20 to 90 characters with CR LF line
// ends and a marker every ten lines or so. The same SIZE gives the same bytes.
// SHAPE changes the lines: short (31 characters on average, a marker in one
// in ten, a $ that begins no directive in 1.2 % of them), dense (a marker in
// every line), lf (LF line ends).
// With LINE_LENGTH, the template is one C segment of lines of exactly that
// many characters before their CR LF (the last one shorter), with a marker
// about every 800 characters: LINE_LENGTH 80, 60000 and SIZE show what long
// lines cost against short ones.
//
//   make_template SIZE [LINE_LENGTH | SHAPE]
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

// The shape of the lines of a template of six segments.
struct Shape {
    std::size_t shortest = 20;  // characters before the line end
    std::size_t longest = 90;
    unsigned marker_every = 10;     // a marker in every so many lines
    unsigned dollars_per_1000 = 0;  // lines with a $ that begins no directive
    const char* line_end = "\r\n";
};

void
write_line(std::string& line, unsigned line_number, const Shape& shape)
{
    const std::size_t target =
        shape.shortest + next_random() % (shape.longest - shape.shortest + 1);
    line.assign(4 * (next_random() % 3), ' ');
    if (line_number % shape.marker_every == 3 % shape.marker_every) {
        line += "/* %%APP */ ";
    }
    if (next_random() % 1000 < shape.dollars_per_1000) {
        line += "echo $(CC) $1 ";
    }
    while (line.size() < target) {
        line += WORDS[next_random() % WORD_COUNT];
        line += ' ';
    }
    line.resize(target);
    line += shape.line_end;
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
        std::fputs("usage: make_template SIZE [LINE_LENGTH | short | dense | lf]\n", stderr);
        return 2;
    }
    const unsigned long long size = std::strtoull(argv[1], nullptr, 10);
    Shape shape;
    const std::string kind = argc == 3 ? argv[2] : "";
    if (kind == "short") {
        // Lines of 31 characters on average, a marker in one in ten, a $
        // that begins no directive in 1.2 % of them.
        shape.shortest = 10;
        shape.longest = 52;
        shape.dollars_per_1000 = 12;
    } else if (kind == "dense") {
        shape.marker_every = 1;
    } else if (kind == "lf") {
        shape.line_end = "\n";
    } else if (argc == 3) {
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
            write_line(line, ++line_number, shape);
        }
        std::fputs("$END\r\n", stdout);
    }
    return 0;
}
