// The floor of the job: reads the template in 64 KB blocks and writes it,
// unchanged, into six files of about a sixth each, as the tool's output
// files are, with no processing at all.
//
//   write_six TEMPLATE
#include <cstdio>
#include <string>

int
main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: write_six TEMPLATE\n", stderr);
        return 2;
    }
    std::FILE* in = std::fopen(argv[1], "rb");
    if (in == nullptr) {
        return 1;
    }
    std::fseek(in, 0, SEEK_END);
    const long sixth = std::ftell(in) / 6 + 1;
    std::rewind(in);
    std::setvbuf(in, nullptr, _IONBF, 0);
    static char block[64 * 1024];
    std::FILE* out = nullptr;
    long written = 0;
    int files = 0;
    for (std::size_t got; (got = std::fread(block, 1, sizeof block, in)) != 0;) {
        if (out == nullptr || written >= sixth * files) {
            if (out != nullptr) {
                std::fclose(out);
            }
            out = std::fopen(("six" + std::to_string(files++)).c_str(), "wb");
            if (out == nullptr) {
                return 1;
            }
            std::setvbuf(out, nullptr, _IONBF, 0);
        }
        std::fwrite(block, 1, got, out);
        written += static_cast<long>(got);
    }
    if (out != nullptr) {
        std::fclose(out);
    }
    std::fclose(in);
    return 0;
}
