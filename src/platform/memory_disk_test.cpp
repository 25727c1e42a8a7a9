#include <gtest/gtest.h>

#include <string>

#include "platform/memory_disk.hpp"

namespace tarvold::platform {
namespace {

// A file system of a few entries of each kind that an output's open must
// tell apart.
class MemoryDoor : public ::testing::Test {
  protected:
    void
    SetUp() override
    {
        disk_.put_file("file", "bytes\r\n");
        disk_.put_file("locked", "kept");
        disk_.set_read_only("locked");
        disk_.put_link("other", "file");
        disk_.put_fifo("fifo", "from a writer");
        disk_.put_device("device");
        disk_.put_folder("folder");
        disk_.put_folder("closed");
        disk_.set_read_only("closed");
    }

    MemoryDisk disk_;
};

// What opening each name for writing finds: the door in memory alone, and
// the same names through a predicting door over it, which must answer as
// the door below would and change nothing there.
TEST_F(MemoryDoor, OutputsOpenAsTheRunFindsThem)
{
    const struct {
        const char* name;
        WriteOutcome outcome;
    } cases[] = {
        {"file", WriteOutcome::EMPTY},
        {"other", WriteOutcome::EMPTY},
        {"locked", WriteOutcome::FAIL},
        {"fifo", WriteOutcome::FAIL},
        {"device", WriteOutcome::EMPTY},
        {"folder", WriteOutcome::FAIL},
        {"new", WriteOutcome::CREATE},
        {"folder/new", WriteOutcome::CREATE},
        {"closed/new", WriteOutcome::FAIL},
        {"missing/new", WriteOutcome::FAIL},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        OutputOpening opening;
        disk_.predict_output(test.name, opening);
        EXPECT_EQ(opening.outcome, test.outcome);
        MemoryDisk predicting(disk_, true);
        OutputOpening predicted;
        predicting.predict_output(test.name, predicted);
        EXPECT_EQ(predicted.outcome, test.outcome);
        EXPECT_TRUE(same_file(predicted.identity, opening.identity));
    }
    OutputOpening file;
    OutputOpening other;
    disk_.predict_output("file", file);
    disk_.predict_output("other", other);
    EXPECT_TRUE(same_file(file.identity, other.identity)) << "two names of one file";
}

// A predicting door keeps what the run writes and leaves the door below as
// it was: a file made is there for the next open, one emptied holds the new
// bytes, a folder made takes new files; the door below still holds the old.
TEST_F(MemoryDoor, PredictingDoorKeepsWhatTheRunWrites)
{
    MemoryDisk predicting(disk_, true);
    OutputOpening opening;
    const HostFile file = predicting.open_output("file", opening);
    ASSERT_NE(file, NO_FILE);
    EXPECT_EQ(opening.outcome, WriteOutcome::EMPTY);
    ASSERT_TRUE(predicting.empty(file));
    ASSERT_TRUE(predicting.write(file, "new\r\nnext", 9));
    ASSERT_TRUE(predicting.close(file));
    ASSERT_NE(predicting.bytes_of(opening.identity), nullptr);
    EXPECT_EQ(*predicting.bytes_of(opening.identity), "new\r\nnext");
    EXPECT_EQ(predicting.lines_of(opening.identity), 2U);
    std::string below;
    ASSERT_TRUE(disk_.file_bytes("file", below));
    EXPECT_EQ(below, "bytes\r\n");

    OutputOpening made;
    const HostFile fresh = predicting.open_output("fresh", made);
    ASSERT_NE(fresh, NO_FILE);
    EXPECT_EQ(made.outcome, WriteOutcome::CREATE);
    predicting.close(fresh);
    OutputOpening again;
    predicting.predict_output("fresh", again);
    EXPECT_EQ(again.outcome, WriteOutcome::EMPTY) << "made by the run, it exists by then";
    EXPECT_FALSE(disk_.exists("fresh"));

    EXPECT_FALSE(disk_.exists("sub"));
    ASSERT_TRUE(predicting.create_directory("sub"));
    EXPECT_TRUE(predicting.probe_new_file("sub/app"));
    EXPECT_FALSE(disk_.exists("sub"));
}

// Whole files: replaced where the run may write, refused where it may not
// or where the file has another name; made only where nothing has the name.
TEST_F(MemoryDoor, WholeFilesAreRefusedAsTheHostRefusesThem)
{
    const struct {
        const char* name;
        WholeOutcome replace;
        WholeOutcome create;
    } cases[] = {
        {"file", WholeOutcome::LINKED, WholeOutcome::EXISTS},
        {"locked", WholeOutcome::READ_ONLY, WholeOutcome::EXISTS},
        {"fifo", WholeOutcome::NOT_REGULAR, WholeOutcome::EXISTS},
        {"new", WholeOutcome::MISSING, WholeOutcome::DONE},
        {"closed/new", WholeOutcome::MISSING, WholeOutcome::FOLDER},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(disk_.predict_replace_whole(test.name), test.replace);
        EXPECT_EQ(disk_.predict_create_whole(test.name), test.create);
    }
    disk_.put_file("single", "old");
    const ByteRun runs[] = {{"ne", 2}, {"", 0}, {"w\n", 2}};
    EXPECT_EQ(disk_.replace_whole("single", {runs, 3}), WholeOutcome::DONE);
    std::string bytes;
    ASSERT_TRUE(disk_.file_bytes("single", bytes));
    EXPECT_EQ(bytes, "new\n");
}

}  // namespace
}  // namespace tarvold::platform
