// The floor of the job: reads the template in 64 KB blocks and writes it,
// unchanged, into six files of about a sixth each, as the tool's output
// files are, with no processing at all. Each file is written over from its
// start and cut where its bytes end at its close, as the tool writes an
// output that exists.
//
//   write_six TEMPLATE
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

// Cuts the file where its bytes end, and closes it.
bool
close_cut(int file)
{
    const off_t end = lseek(file, 0, SEEK_CUR);
    const bool cut = end >= 0 && ftruncate(file, end) == 0;
    return close(file) == 0 && cut;
}

}  // namespace

int
main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: write_six TEMPLATE\n", stderr);
        return 2;
    }
    const int in = open(argv[1], O_RDONLY);
    if (in < 0) {
        return 1;
    }
    const long sixth = static_cast<long>(lseek(in, 0, SEEK_END)) / 6 + 1;
    lseek(in, 0, SEEK_SET);
    static char block[64 * 1024];
    int out = -1;
    long written = 0;
    int files = 0;
    for (ssize_t got; (got = read(in, block, sizeof block)) > 0;) {
        if (out < 0 || written >= sixth * files) {
            if (out >= 0 && !close_cut(out)) {
                return 1;
            }
            out = open(("six" + std::to_string(files++)).c_str(), O_WRONLY | O_CREAT, 0666);
            if (out < 0) {
                return 1;
            }
        }
        if (write(out, block, static_cast<std::size_t>(got)) != got) {
            return 1;
        }
        written += static_cast<long>(got);
    }
    if (out >= 0 && !close_cut(out)) {
        return 1;
    }
    close(in);
    return 0;
}
