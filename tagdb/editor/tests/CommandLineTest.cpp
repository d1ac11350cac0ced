// The command line as the main program and a user write it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "afxui/CWinApp.h"
#include "tagbench/TagBnchCommandLineInfo.h"

namespace {

// One command line and what must be read from it. The seen flags tell a switch given with an empty
// value from a switch not given at all.
struct Case {
    // Printed with a failed check, to show which row it belongs to.
    const char* what;
    std::vector<const char*> args;
    const char* database;
    const char* dictionary;
    const char* driver;
    const char* model;
    bool splash, dictionarySeen, driverSeen, modelSeen;
};

TEST(CommandLineTest, EachSwitchTakesTheNextPlainArgument) {
    // In the row "short", /M is followed by an empty argument: the model is empty, yet modelSeen
    // is true. In the row with /D and t.mdb, the switch takes the file name, so the database stays
    // empty.
    const Case cases[] = {
        {"full", {"/nosplash", "t.mdb", "/D", "D1", "/P", "P32MPLC014.dll", "/M", "2"}, "t.mdb", "D1",
         "P32MPLC014.dll", "2", false, true, true, true},
        {"short", {"/nosplash", "/P", "P32MPLC014.dll", "/M", ""}, "", "", "P32MPLC014.dll", "", false, false, true, true},
        {"lower-case d is not the dictionary switch", {"/d", "x.mdb"}, "x.mdb", "", "", "", true, false, false, false},
        {"a plain argument after /D is the dictionary", {"/D", "t.mdb"}, "", "t.mdb", "", "", true, true, false, false},
        {"a quote in a name arrives intact", {"/D", "Line \"A\"", "a b.mdb"}, "a b.mdb", "Line \"A\"", "", "", true, true,
         false, false},
        {"dash switches", {"-nosplash", "-M", "7"}, "", "", "", "7", false, false, false, true},
    };
    for (const Case& c : cases) {
        // Built anew for each row, so no value or flag carries over from the row before.
        CTagBnchCommandLineInfo info;
        CWinApp app("TagBenchCommandLine");
        // The arguments are passed without a program name in front.
        app.ParseCommandLine(info, static_cast<int>(c.args.size()), c.args.data());
        EXPECT_STREQ(info.m_strFileName.GetString(), c.database) << c.what;
        EXPECT_STREQ(info.m_strDictionary.GetString(), c.dictionary) << c.what;
        EXPECT_STREQ(info.m_strDriverFile.GetString(), c.driver) << c.what;
        EXPECT_STREQ(info.m_strModel.GetString(), c.model) << c.what;
        EXPECT_EQ(info.m_bSplash != FALSE, c.splash) << c.what;
        EXPECT_EQ(info.m_bDictionarySeen != FALSE, c.dictionarySeen) << c.what;
        EXPECT_EQ(info.m_bDriverSeen != FALSE, c.driverSeen) << c.what;
        EXPECT_EQ(info.m_bModelSeen != FALSE, c.modelSeen) << c.what;
    }
}

}  // namespace
