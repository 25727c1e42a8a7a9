#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/file_probe.hpp"
#include "platform/text_writer.hpp"

namespace tarvold::platform {
namespace {

namespace fs = std::filesystem;

// A folder holding one entry of each kind that the predictions must tell
// apart, entered for the length of each test.
class FileProbe : public ::testing::Test {
  protected:
    void
    SetUp() override
    {
        std::string name = (fs::temp_directory_path() / "tarvold-probe-XXXXXX").string();
        ASSERT_NE(mkdtemp(name.data()), nullptr);
        folder_ = name;
        home_ = fs::current_path();
        fs::current_path(folder_);
        std::ofstream("file") << "bytes";
        fs::create_directory("folder");
        fs::create_symlink("made", "to_missing");
        fs::create_symlink("nowhere/made", "into_missing_folder");
        fs::create_symlink("file", "to_file");
        fs::create_symlink("folder", "to_folder");
        fs::create_symlink("newdir/", "to_new_folder");
        ASSERT_EQ(mkfifo("fifo", 0644), 0);
    }
    void
    TearDown() override
    {
        fs::current_path(home_);
        fs::remove_all(folder_);
    }

  private:
    fs::path folder_;
    fs::path home_;
};

// What opening each name for writing would do: the kind of file and where
// a link leads decide, and nothing is opened or made.
TEST_F(FileProbe, PredictionsLookOnly)
{
    const struct {
        const char* name;
        WriteOutcome write;  // open for writing: create or empty
        OpenOutcome open;    // open an existing file without creating
        bool create_new;     // create a new file exclusively
    } cases[] = {
        {"new", WriteOutcome::CREATE, OpenOutcome::MISSING, true},
        {"file", WriteOutcome::EMPTY, OpenOutcome::OPENED, false},
        {"folder", WriteOutcome::FAIL, OpenOutcome::FAILED, false},
        {"folder/new", WriteOutcome::CREATE, OpenOutcome::MISSING, true},
        {"file/new", WriteOutcome::FAIL, OpenOutcome::FAILED, false},
        {"missing/new", WriteOutcome::FAIL, OpenOutcome::MISSING, false},
        {"to_missing", WriteOutcome::CREATE, OpenOutcome::MISSING, false},
        {"into_missing_folder", WriteOutcome::FAIL, OpenOutcome::MISSING, false},
        {"to_file", WriteOutcome::EMPTY, OpenOutcome::OPENED, false},
        {"to_folder", WriteOutcome::FAIL, OpenOutcome::FAILED, false},
        {"fifo", WriteOutcome::FAIL, OpenOutcome::FAILED, false},
        {"folder\\new", WriteOutcome::CREATE, OpenOutcome::MISSING, true},
        {"to_new_folder", WriteOutcome::FAIL, OpenOutcome::MISSING, false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        OutputOpening opening;
        predict_output(test.name, opening);
        EXPECT_EQ(opening.outcome, test.write);
        EXPECT_EQ(predict_open_existing_file(test.name), test.open);
        EXPECT_EQ(predict_create_new_file(test.name), test.create_new);
    }
    EXPECT_FALSE(fs::exists("new"));
    EXPECT_FALSE(fs::exists("made"));
    EXPECT_EQ(fs::file_size("file"), 5U);
}

// Two names of one file, a file to be made among them, are told as one
// by their identities; other files are not.
TEST_F(FileProbe, PredictedIdentitiesFollowLinks)
{
    const auto identity = [](const char* name) {
        OutputOpening opening;
        predict_output(name, opening);
        return opening.identity;
    };
    EXPECT_TRUE(same_file(identity("file"), identity("to_file")));
    EXPECT_TRUE(same_file(identity("made"), identity("to_missing")));
    EXPECT_TRUE(same_file(identity("made"), identity("./made")));
    EXPECT_FALSE(same_file(identity("file"), identity("made")));
    EXPECT_FALSE(same_file(identity("new"), identity("made")));
    EXPECT_FALSE(same_file(identity("made"), identity("folder/made")));
    EXPECT_FALSE(fs::exists("made"));
}

// The probe of a folder leaves nothing behind, and no file of the name.
TEST_F(FileProbe, ProbeLeavesNothing)
{
    EXPECT_TRUE(probe_new_file("probe"));
    EXPECT_TRUE(probe_new_file("folder/probe"));
    EXPECT_FALSE(probe_new_file("missing/probe"));
    EXPECT_FALSE(probe_new_file(("folder/" + std::string(300, 'a')).c_str()));
    EXPECT_FALSE(fs::exists("probe"));
    EXPECT_FALSE(fs::exists("folder/probe"));
    EXPECT_TRUE(fs::is_empty("folder"));
}

// A folder made under a mask that takes its owner's write or search bit
// takes no files, but for root, whom no mode bit holds.
TEST_F(FileProbe, NewFolderUnderTheMask)
{
    const mode_t old = umask(0277);
    const bool under_0277 = predict_new_folder_takes_files();
    umask(0022);
    const bool under_0022 = predict_new_folder_takes_files();
    umask(old);
    EXPECT_TRUE(under_0022);
    EXPECT_EQ(under_0277, geteuid() == 0);
}

// An append-only file cannot be emptied: the prediction asks the run's own
// question of it, and the run's open fails as the prediction says.
TEST_F(FileProbe, AppendOnlyFileIsPredictedAsTheRunFindsIt)
{
    std::ofstream("kept") << "bytes";
    if (std::system("chattr +a kept 2>/dev/null") != 0) {
        GTEST_SKIP() << "no append-only files here (chattr +a needs root and a file system "
                        "that has them)";
    }
    OutputOpening predicted;
    predict_output("kept", predicted);
    static TextWriter writer;
    OutputOpening opened;
    const bool open = open_text_output_unemptied(writer, "kept", opened);
    close_text_output(writer);
    EXPECT_EQ(std::system("chattr -a kept"), 0);
    EXPECT_EQ(predicted.outcome, WriteOutcome::FAIL);
    EXPECT_FALSE(open);
    EXPECT_EQ(fs::file_size("kept"), 5U);
}

// A directory's name may end in separators: the folder that would hold it
// is the one before them.
TEST_F(FileProbe, DirectoryNamedWithTrailingSeparators)
{
    EXPECT_TRUE(predict_create_directory("newdir//"));
    EXPECT_TRUE(predict_create_directory("folder/newdir/"));
    EXPECT_FALSE(predict_create_directory("folder/"));
}

// A name too long for the file system cannot be made, even in a folder
// that a dry run would make.
TEST_F(FileProbe, NamesTooLongDoNotFit)
{
    EXPECT_TRUE(predict_name_fits("sub/app.C"));
    EXPECT_FALSE(predict_name_fits(("sub/" + std::string(300, 'a') + ".C").c_str()));
}

}  // namespace
}  // namespace tarvold::platform
