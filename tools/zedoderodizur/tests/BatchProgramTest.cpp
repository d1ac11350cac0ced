// The program itself started for a batch run (-cmd ... -quit) as a script
// starts it, with no one at the screen: against the simulated panel over
// Ethernet, with the program folder's own settings file. Its messages reach
// standard error, no box waits for a click, and the exit status says how
// the run went (a sanitizer build's leak report would turn a success into 1).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

#include "RecipeDescription.h"
#include "simpanel/SimPanel.h"
#include "testsupport/TempFolder.h"
#include "win32/path.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

struct BatchRun {
    int status = -1;
    std::string errors;
};

std::string fileText(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

class BatchProgram : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(panel_.startUdp());
        Bytes identification(65, 0);
        identification[1] = 5;
        panel_.setIdentification(identification);
    }
    // Runs the program of the program folder; standard input is empty, so a
    // run that waited for a person would wait for nobody.
    // With `from`, the program starts in that folder instead of the test's.
    BatchRun run(const std::string& arguments, const fs::path& from = {}) {
        const fs::path program = fs::path(win32::programFolder()) / "MirZedoDerodizur";
        const fs::path errors = folder_.path() / "stderr.txt";
        // A run that waits for a click is ended after a minute and fails.
        const std::string start = from.empty() ? "" : "cd '" + from.string() + "' && ";
        const std::string line = start + "timeout 60 '" + program.string() + "' -tcpip " + panel_.address() + " " + arguments +
                                 " < /dev/null > '" + (folder_.path() / "stdout.txt").string() + "' 2> '" + errors.string() + "'";
        const int raw = std::system(line.c_str());
        BatchRun result;
        result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        result.errors = fileText(errors);
        return result;
    }
    std::string path(const char* name) const { return (folder_.path() / name).string(); }
    // A panel with recipes whose protocol is served by a plug-in of the program folder.
    void recipePanel() {
        Bytes identification(65, 0);
        identification[1] = 5;
        identification[0x37] = 1;  // recipes supported
        identification[0x1A] = 64;  // recipe image size
        panel_.setIdentification(identification);
        Bytes resources(65, 0);
        resources[0x10] = 1;
        resources[1] = 238;
        panel_.setApplicationResource(resources);
        panel_.setRecipeDescription(zedotest::description(5, zedotest::twoPages({}, {}, {})));
    }

    testsupport::TempFolder folder_;
    simpanel::SimPanel panel_;
};

TEST_F(BatchProgram, ASuccessfulUploadEndsWithStatusZeroAndSaysSo) {
    Bytes alarms{2, 0, 0, 0, 0, 20, 0x80, 0x80, 0, 0, 0, 0, 0, 0, 0x0E, 0x10, 1, 2, 3, 4, 0x0A, 0x01};
    alarms.resize(6 + 20, 0);
    panel_.setListing(16, alarms);
    const BatchRun run = this->run("-cmd 13 -file " + path("alarms.csv") + " -quit");
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_TRUE(fs::exists(path("alarms.csv")));
    EXPECT_NE(run.errors.find("MirZedoDerodizur: "), std::string::npos) << run.errors;
}

// A file name the recipe upload does not expect asks nobody, and a panel
// that never answers ends the run with its failure on standard error.
TEST_F(BatchProgram, ABoxAndAFailureOfASilentPanelGoToStandardError) {
    panel_.misbehave({.alwaysSilent = true});
    const BatchRun run = this->run("-cmd 0 -file " + path("recipes.txt") + " -quit");
    EXPECT_EQ(run.status, 1) << run.errors;
    EXPECT_NE(run.errors.find("MirZedoDerodizur: This file is not Recipe file"), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("MirZedoDerodizur:  Communication failure - Transfer aborted!"), std::string::npos)
        << run.errors;
}

// A recipe text file the reader refuses ends the download with the reader's
// message on standard error and status 1: no box waits for a click.
TEST_F(BatchProgram, ARefusedRecipeFileEndsTheRunWithItsMessage) {
    recipePanel();
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"#Page 01,Item,DS1\nWORD,,\"1,5\"\nBYTE,,2\n#Page 03,Item,DS1\nDWORD,,3\n",
         "Line 2, column 3: Error - A quoted value holds the separator"},
        {"#Page 01,Item,DS1\nWORD,,one\nBYTE,,2\n#Page 03,Item,DS1\nDWORD,,3\n",
         "Line 2, column 3: Error - The value is not a number"},
        {"#Page 01;Item;DS1\nWORD;;1\nBYTE;;2\n#Page 03;Item;DS1\nDWORD;;3\n",
         "Line 1: Error - Invalid number of sets 0, should be 1 according to format informations"},
        // Not a recipe file: its first line names a page but is no page line.
        {"Notes for page 1 of the line\nnothing of a recipe here\n", "Line 1: Error - #Page excepted"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        std::ofstream(path("refused.csv"), std::ios::binary) << c.text;
        const BatchRun run = this->run("-cmd 1 -file " + path("refused.csv") + " -quit");
        EXPECT_EQ(run.status, 1) << run.errors;
        EXPECT_NE(run.errors.find(std::string("MirZedoDerodizur: ") + c.message), std::string::npos) << run.errors;
        EXPECT_NE(run.errors.find("MirZedoDerodizur:  Error in file format."), std::string::npos) << run.errors;
    }
}

// The plug-ins are found in the program's folder whatever folder the run
// starts in: the default plug-in folder "." is the program's own.
TEST_F(BatchProgram, ARunFromAnotherFolderFindsThePlugins) {
    recipePanel();
    const fs::path elsewhere = folder_.path() / "elsewhere";
    fs::create_directories(elsewhere);
    std::ofstream(path("good.csv"), std::ios::binary) << "#Page 01,Item,DS1\nWORD,,1\nBYTE,,2\n#Page 03,Item,DS1\nDWORD,,3\n";
    const BatchRun run = this->run("-cmd 1 -file " + path("good.csv") + " -quit", elsewhere);
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors.find("Cannot find MPLC DLL"), std::string::npos) << run.errors;
}

// A run that ends by itself and has no -file asks nobody for one: the
// command ends at once with its reason on standard error and status 1.
TEST_F(BatchProgram, ABatchRunWithoutItsFileFails) {
    const BatchRun run = this->run("-cmd 13 -quit");
    EXPECT_EQ(run.status, 1) << run.errors;
    EXPECT_NE(run.errors.find("MirZedoDerodizur: No file is given: a batch run with -quit needs -file."), std::string::npos)
        << run.errors;
}

}  // namespace
