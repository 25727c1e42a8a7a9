#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/run.hpp"
#include "platform/disk.hpp"
#include "platform/memory_disk.hpp"
#include "run_state_fixture.hpp"

namespace tarvold {
namespace {

// The whole program on the door in memory: its runs make, predict and
// merge the files of a program there, and the disk is never asked.
class OnMemory : public RunStateTest {
  protected:
    void
    SetUp() override
    {
        RunStateTest::SetUp();
        platform::use_disk(disk_);
    }
    void
    TearDown() override
    {
        platform::use_disk(platform::host_disk());
        RunStateTest::TearDown();
    }

    // Runs the program with `arguments`; `console` gets what it printed.
    int
    run(std::vector<std::string> arguments, std::string& console)
    {
        std::vector<char*> argv{program_};
        for (std::string& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        testing::internal::CaptureStdout();
        const int status = main_entry(static_cast<int>(argv.size() - 1), argv.data());
        console = testing::internal::GetCapturedStdout();
        return status;
    }

    std::string
    file(const char* name)
    {
        std::string bytes;
        return disk_.file_bytes(name, bytes) ? bytes : "(none)";
    }

    platform::MemoryDisk disk_;
    char program_[8] = "tarvold";
};

TEST_F(OnMemory, RunDryRunAndUpdate)
{
    disk_.put_file("OLD.DAT", "$BEGIN C\r\nint %%APP;\r\n$END\r\n$BEGIN HDR\r\nold\r\n$END\r\n");
    disk_.put_file("NEW.DAT", "$BEGIN C\r\nint %%APP;\r\n$END\r\n$BEGIN HDR\r\nnew\r\n$END\r\n");
    std::string console;

    // The dry run predicts on the door in memory, and changes nothing there.
    EXPECT_EQ(run({"--dry-run", "myapp", "OLD.DAT"}, console), 0);
    EXPECT_NE(console.find("Dry run: MYAPP.C would be created with 1 line"), std::string::npos);
    EXPECT_FALSE(disk_.exists("myapp.C"));

    // The run makes the files there.
    EXPECT_EQ(run({"myapp", "OLD.DAT"}, console), 0);
    EXPECT_EQ(file("myapp.C"), "int myapp;\r\n");
    EXPECT_EQ(file("myapp.H"), "old\r\n");

    // The dry run now finds them, and says they would be emptied.
    EXPECT_EQ(run({"--dry-run", "myapp", "OLD.DAT"}, console), 0);
    EXPECT_NE(console.find("Dry run: MYAPP.H exists and would be emptied, then get 1 line"),
              std::string::npos);

    // The update: the user's line stays, the new template's line comes in.
    disk_.put_file("myapp.C", "/* mine */\r\nint myapp;\r\n");
    EXPECT_EQ(run({"--update", "--dry-run", "OLD.DAT", "myapp", "NEW.DAT"}, console), 0);
    EXPECT_NE(console.find("myapp.H: would be updated"), std::string::npos) << console;
    EXPECT_EQ(file("myapp.H"), "old\r\n");
    EXPECT_EQ(run({"--update", "OLD.DAT", "myapp", "NEW.DAT"}, console), 0);
    EXPECT_NE(console.find("myapp.H: updated"), std::string::npos) << console;
    EXPECT_EQ(file("myapp.C"), "/* mine */\r\nint myapp;\r\n");
    EXPECT_EQ(file("myapp.H"), "new\r\n");
    EXPECT_EQ(run({"--update", "OLD.DAT", "myapp", "NEW.DAT"}, console), 0);
    EXPECT_NE(console.find("myapp.H: up to date"), std::string::npos) << console;
}

// A read-only file and a file with another name are refused by the
// update and its dry run alike, and left as they are.
TEST_F(OnMemory, UpdateRefusesWhatItCannotReplace)
{
    disk_.put_file("OLD.DAT", "$BEGIN C\r\nold\r\n$END\r\n$BEGIN HDR\r\nold\r\n$END\r\n");
    disk_.put_file("NEW.DAT", "$BEGIN C\r\nnew\r\n$END\r\n$BEGIN HDR\r\nnew\r\n$END\r\n");
    disk_.put_file("app.C", "old\r\n");
    disk_.set_read_only("app.C");
    disk_.put_file("app.H", "old\r\n");
    disk_.put_link("also.H", "app.H");
    for (const bool dry : {true, false}) {
        SCOPED_TRACE(dry ? "the dry run" : "the update");
        std::vector<std::string> arguments{"--update", "OLD.DAT", "app", "NEW.DAT"};
        if (dry) {
            arguments.insert(arguments.begin(), "--dry-run");
        }
        std::string console;
        EXPECT_EQ(run(arguments, console), 1);
        EXPECT_NE(console.find("Error: app.C may not be written"), std::string::npos) << console;
        EXPECT_NE(console.find("Error: app.H has other names"), std::string::npos) << console;
        EXPECT_EQ(file("app.C"), "old\r\n");
        EXPECT_EQ(file("app.H"), "old\r\n");
    }
}

}  // namespace
}  // namespace tarvold
