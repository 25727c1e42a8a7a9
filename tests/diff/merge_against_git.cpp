// Holds the three-way merge of --update to git merge-file -p --diff3 (the
// oracle, in the tests only) over random triples of line files: edits,
// moves, blank lines, repeated lines, CR LF, a last line without its line
// end, empty files. Every triple that git merges clean must merge clean here
// to the same bytes; the triples that git marks as a conflict are counted
// by how this merge takes them, with an example of each kind of difference.
//
//   merge_against_git [TRIPLES] [SEED]
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "diff/merge.hpp"

namespace {

using Lines = std::vector<std::string>;

std::mt19937 engine;

unsigned
below(unsigned n)
{
    return n == 0 ? 0 : static_cast<unsigned>(engine() % n);
}

// Lines from a small stock, so that they repeat, as blank lines and braces
// repeat in code.
std::string
some_line()
{
    static const char* const stock[] = {"",
                                        "{",
                                        "}",
                                        "int a;",
                                        "int b;",
                                        "return 0;",
                                        "x",
                                        "y",
                                        "z",
                                        "// note",
                                        "    call();",
                                        "end"};
    if (below(4) == 0) {
        return "line " + std::to_string(below(1000));
    }
    return stock[below(12)];
}

Lines
random_lines()
{
    Lines lines;
    for (unsigned k = below(16); k > 0; --k) {
        lines.push_back(some_line());
    }
    return lines;
}

// A few edits: a line changed, lines inserted or deleted, a block moved, a
// blank line added.
Lines
edited(Lines lines)
{
    for (unsigned edits = below(4); edits > 0; --edits) {
        const unsigned size = static_cast<unsigned>(lines.size());
        switch (below(5)) {
        case 0:
            if (size != 0) {
                lines[below(size)] = some_line();
            }
            break;
        case 1:
            lines.insert(lines.begin() + below(size + 1), some_line());
            break;
        case 2:
            if (size != 0) {
                const unsigned at = below(size);
                lines.erase(lines.begin() + at, lines.begin() + std::min(size, at + 1 + below(2)));
            }
            break;
        case 3:
            if (size >= 3) {
                const unsigned from = below(size - 1);
                const Lines block(lines.begin() + from, lines.begin() + from + 2);
                lines.erase(lines.begin() + from, lines.begin() + from + 2);
                const unsigned to = below(static_cast<unsigned>(lines.size()) + 1);
                lines.insert(lines.begin() + to, block.begin(), block.end());
            }
            break;
        default:
            lines.insert(lines.begin() + below(size + 1), "");
            break;
        }
    }
    return lines;
}

std::string
text_of(const Lines& lines, const char* end, bool open_last)
{
    std::string text;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        text += lines[k];
        if (!(open_last && k + 1 == lines.size())) {
            text += end;
        }
    }
    return text;
}

void
write_file(const std::string& name, const std::string& bytes)
{
    std::ofstream(name, std::ios::binary) << bytes;
}

// git's merge: its output and its status (the number of conflicts).
std::string
git_merge(const std::string& folder, int& status)
{
    const std::string command = "git merge-file -p --diff3 -L app.C -L OLD.DAT -L NEW.DAT " +
                                folder + "/mine " + folder + "/base " + folder + "/theirs";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    char block[4096];
    std::size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, pipe)) > 0) {
        out.append(block, got);
    }
    const int ended = pclose(pipe);
    status = WIFEXITED(ended) ? WEXITSTATUS(ended) : -1;
    return out;
}

std::string
shown(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        out += c == '\r'   ? std::string("\\r")
               : c == '\n' ? std::string("\\n\n    ")
                           : std::string(1, c);
    }
    return out;
}

// `text` with every CR LF as LF.
std::string
without_cr(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
            out += text[i];
        }
    }
    return out;
}

// `merged` with the line end of each conflict mark as git writes it, LF:
// this merge ends a mark as the user's lines end.
std::string
marks_with_git_line_ends(const std::string& merged)
{
    std::string out;
    std::size_t start = 0;
    while (start < merged.size()) {
        std::size_t end = merged.find('\n', start);
        end = end == std::string::npos ? merged.size() : end + 1;
        std::string line = merged.substr(start, end - start);
        const bool mark = line.rfind("<<<<<<< ", 0) == 0 || line.rfind("||||||| ", 0) == 0 ||
                          line.rfind(">>>>>>> ", 0) == 0 || line == "=======\r\n";
        if (mark && line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0) {
            line.erase(line.size() - 2, 1);
        }
        out += line;
        start = end;
    }
    return out;
}

}  // namespace

int
main(int argc, char** argv)
{
    const long triples = argc > 1 ? std::atol(argv[1]) : 10000;
    engine.seed(argc > 2 ? static_cast<unsigned>(std::atol(argv[2])) : 20261226U);
    char folder_template[] = "/tmp/tarvold-merge-XXXXXX";
    const std::string folder = mkdtemp(folder_template);
    std::map<std::string, long> counts;
    std::map<std::string, std::string> examples;
    long failures = 0;
    for (long trial = 0; trial < triples; ++trial) {
        const Lines base = below(10) == 0 ? Lines{} : random_lines();
        const Lines mine = edited(base);
        const Lines theirs = edited(base);
        // One kind of line end for the three, as a program's files and its
        // template's outputs have; now and then a last line without one.
        const char* end = below(3) == 0 ? "\r\n" : "\n";
        const std::string texts[3] = {text_of(base, end, below(8) == 0),
                                      text_of(mine, end, below(8) == 0),
                                      text_of(theirs, end, below(8) == 0)};
        write_file(folder + "/base", texts[0]);
        write_file(folder + "/mine", texts[1]);
        write_file(folder + "/theirs", texts[2]);
        int git_status = 0;
        const std::string theirs_merge = git_merge(folder, git_status);
        std::string ours;
        const std::size_t conflicts = tarvold::merge_texts(
            texts[0], texts[1], texts[2], {"app.C", "OLD.DAT", "NEW.DAT"}, ours);
        std::string kind;
        if (git_status == 0) {
            kind = conflicts == 0 && ours == theirs_merge ? "git clean, the same bytes"
                   : conflicts == 0                       ? "git clean, other bytes"
                                                          : "git clean, a conflict here";
            // The line diff lines up repeated lines as git's does, so that
            // a merge that git makes clean is clean here too, to its bytes.
            if (kind != "git clean, the same bytes") {
                ++failures;
            }
        } else {
            kind = conflicts == 0         ? "git conflict, clean here"
                   : ours == theirs_merge ? "git conflict, the same bytes"
                   : marks_with_git_line_ends(ours) == theirs_merge
                       ? "git conflict, the same but the marks end as the lines do"
                   : without_cr(ours) == without_cr(theirs_merge)
                       ? "git conflict, the same but for the kind of line ends"
                       : "git conflict, other marks";
        }
        if (++counts[kind] == 1 && kind != "git clean, the same bytes" &&
            kind != "git conflict, the same bytes") {
            std::ostringstream example;
            example << "  base:\n    " << shown(texts[0]) << "\n  mine:\n    " << shown(texts[1])
                    << "\n  theirs:\n    " << shown(texts[2]) << "\n  git:\n    "
                    << shown(theirs_merge) << "\n  here:\n    " << shown(ours) << "\n";
            examples[kind] = example.str();
        }
    }
    std::system(("rm -rf " + folder).c_str());
    for (const auto& [kind, count] : counts) {
        std::cout << kind << ": " << count << "\n";
    }
    for (const auto& [kind, example] : examples) {
        std::cout << "\nAn example of \"" << kind << "\":\n" << example;
    }
    std::cout << (failures == 0 ? "PASS" : "FAIL") << ": " << triples << " triples, " << failures
              << " that git merges clean merged otherwise here\n";
    return failures == 0 ? 0 : 1;
}
