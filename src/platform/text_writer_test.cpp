#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/disk.hpp"
#include "platform/text_writer.hpp"
#include "scratch_file.hpp"

namespace tarvold::platform {
namespace {

struct Write {
    bool stored;        // write_stored_text, else write_text
    std::string bytes;  // what is handed over
};

// The bytes a file must hold after `writes`: stored text as it is, other
// text with each LF as CR LF.
std::string
expected_bytes(const std::vector<Write>& writes)
{
    std::string all;
    for (const Write& write : writes) {
        for (const char c : write.bytes) {
            if (c == '\n' && !write.stored) {
                all += '\r';
            }
            all += c;
        }
    }
    return all;
}

std::string
written_bytes(const std::vector<Write>& writes)
{
    static TextWriter writer;
    writer = TextWriter{};
    const ScratchFile scratch;
    writer.file = scratch.file();
    writer.door = &host_disk();
    for (const Write& write : writes) {
        if (write.stored) {
            write_stored_text(writer, write.bytes.data(), write.bytes.size());
        } else {
            write_text(writer, write.bytes.data(), write.bytes.size());
        }
    }
    EXPECT_TRUE(close_text_output(writer));
    return scratch.contents();
}

// Every path of the writer keeps the order of the bytes and translates
// exactly the LFs of text: short texts, texts far longer than the block,
// stored runs long enough to pass the block by, and LFs at the block's edge.
TEST(TextWriter, WritesEveryByteInOrder)
{
    const std::string almost_a_block(WRITE_BLOCK_SIZE - 1, 'a');
    std::string long_text;
    while (long_text.size() < 3 * WRITE_BLOCK_SIZE) {
        long_text += std::string(long_text.size() % 997, 'l') + "\n";
    }
    // Short stored runs whose last ends past a whole block: the block
    // holds more than a block at the close.
    std::vector<Write> past_a_block;
    for (std::size_t used = 0; used < WRITE_BLOCK_SIZE; used += 100) {
        past_a_block.push_back({true, std::string(100, static_cast<char>('A' + used / 100 % 26))});
    }
    const struct {
        const char* what;
        std::vector<Write> writes;
    } cases[] = {
        {"short stored runs past a whole block, then the close", past_a_block},
        {"an LF whose CR is the block's last byte", {{true, almost_a_block}, {false, "x\n"}}},
        {"an LF as the first byte after a full block",
         {{true, almost_a_block + "b"}, {false, "\nc"}}},
        {"a short text with LFs in a block with little room",
         {{true, std::string(WRITE_BLOCK_SIZE - 3, 'a')}, {false, "\n\n\n"}}},
        {"a stored run of 16 KB after gathered bytes",
         {{false, "head\n"}, {true, std::string(WRITE_BLOCK_SIZE / 4, 's')}, {false, "tail\n"}}},
        {"a stored run longer than the block",
         {{true, "x"}, {true, std::string(2 * WRITE_BLOCK_SIZE + 5, 'S')}, {true, "y"}}},
        {"a long text that holds LFs", {{false, "start"}, {false, long_text}, {false, "end\n"}}},
        {"a long text without an LF", {{false, std::string(WRITE_BLOCK_SIZE + 9, 'n')}}},
        {"nothing at all", {{false, ""}, {true, ""}}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        const std::string written = written_bytes(test.writes);
        const std::string expected = expected_bytes(test.writes);
        EXPECT_EQ(written.size(), expected.size());
        EXPECT_TRUE(written == expected);
    }
}

// A write that fails is never lost: by whichever path its bytes go (the
// block, a stored run long enough to go straight to the file, a long text),
// the close tells of it.
TEST(TextWriter, EveryFailedWriteIsTold)
{
    const struct {
        const char* what;
        Write write;
    } cases[] = {
        {"a short text, in the block", {false, "short\n"}},
        {"a stored run that goes straight to the file",
         {true, std::string(WRITE_BLOCK_SIZE / 4 + 7, 's')}},
        {"a stored run longer than the block", {true, std::string(2 * WRITE_BLOCK_SIZE, 'S')}},
        {"a long text", {false, std::string(3 * WRITE_BLOCK_SIZE, 't')}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        static TextWriter writer;
        writer = TextWriter{};
        OutputOpening opening;
        ASSERT_TRUE(open_text_output_unemptied(writer, "/dev/full", opening));
        if (test.write.stored) {
            write_stored_text(writer, test.write.bytes.data(), test.write.bytes.size());
        } else {
            write_text(writer, test.write.bytes.data(), test.write.bytes.size());
        }
        EXPECT_FALSE(close_text_output(writer));
    }
}

// A door whose first write fails, as a disk that is full for a moment
// fails it, and whose later writes go through.
class FailingOnce : public Disk {
  public:
    bool
    write(HostFile file, const void* bytes, std::size_t length) override
    {
        if (!failed_) {
            failed_ = true;
            return false;
        }
        return Disk::write(file, bytes, length);
    }

  private:
    bool failed_ = false;
};

// A write that fails is not forgotten by the writes that follow it: the
// file lacks the first block, and its close says so.
TEST(TextWriter, AFailedWriteStaysFailedAfterGoodOnes)
{
    static TextWriter writer;
    writer = TextWriter{};
    const ScratchFile scratch;
    FailingOnce door;
    writer.file = scratch.file();
    writer.door = &door;
    // Short lines, gathered in the block and handed over a block at a time.
    std::size_t length = 0;
    while (length < 3 * WRITE_BLOCK_SIZE) {
        write_text(writer, "a line\n", 7);
        length += 8;
    }
    EXPECT_FALSE(close_text_output(writer));
    EXPECT_LT(scratch.contents().size(), length);
}

// An output that exists is written over and holds exactly its new bytes
// once closed, however long it was: longer, shorter, emptied twice, or
// nothing written at all. The file closed next, read only, is not cut.
TEST(TextWriter, AnOutputWrittenAgainHoldsOnlyItsNewBytes)
{
    namespace fs = std::filesystem;
    std::string folder = (fs::temp_directory_path() / "tarvold-writer-XXXXXX").string();
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    const std::string name = folder + "/output";
    const std::string other = folder + "/other";
    std::ofstream(other) << "kept";
    const auto holds = [](const std::string& file) {
        std::ostringstream bytes;
        bytes << std::ifstream(file).rdbuf();
        return bytes.str();
    };
    const struct {
        const char* what;
        std::string before;
        std::string written;
        int emptied;
    } cases[] = {
        {"shorter than before", std::string(3 * WRITE_BLOCK_SIZE, 'o'), "new", 1},
        {"longer than before", "old", std::string(2 * WRITE_BLOCK_SIZE + 1, 'n'), 1},
        {"emptied twice", "old bytes", "new", 2},
        {"nothing written", "old bytes", "", 1},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        std::ofstream(name, std::ios::binary) << test.before;
        static TextWriter writer;
        writer = TextWriter{};
        OutputOpening opening;
        ASSERT_TRUE(open_text_output_unemptied(writer, name.c_str(), opening));
        for (int i = 0; i < test.emptied; ++i) {
            ASSERT_TRUE(empty_text_output(writer));
        }
        write_stored_text(writer, test.written.data(), test.written.size());
        EXPECT_TRUE(close_text_output(writer));
        EXPECT_TRUE(holds(name) == test.written);
        bool not_regular = false;
        const HostFile read = host_disk().open_regular_for_reading(other.c_str(), not_regular);
        ASSERT_NE(read, NO_FILE);
        EXPECT_TRUE(host_disk().close(read));
        EXPECT_EQ(holds(other), "kept");
    }
    fs::remove_all(folder);
}

}  // namespace
}  // namespace tarvold::platform
