// The command line as the project editor and users write it: paths with
// blanks, quoted or not, the switches, and the stored folders of /td and /pd.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reportapp/CRepPavCmdLine.h"
#include "reportshell/CStoredSetting.h"
#include "win32/registry.h"

namespace {

// Each test parses against folders stored in the registry. The key is deleted before and after, so
// neither a folder from another test nor one left by an earlier run can change a path.
class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override { RegDeleteTree(HKEY_CURRENT_USER, "Software\\Quen\\Report"); }
    void TearDown() override { RegDeleteTree(HKEY_CURRENT_USER, "Software\\Quen\\Report"); }
    // The line gets the address of the fixture's settings, which outlive every line a test makes.
    CRepPavCmdLine parse(const std::string& text) { return CRepPavCmdLine(CString(text.c_str()), &settings); }
    CStoredSetting settings;
};

TEST_F(CommandLineTest, TheProjectEditorsLineGivesBothPathsWithTheirBlanksAndPreview) {
    // " /t ", quoted template, the option text, "/p", quoted project, " /PREVIEW".
    const CRepPavCmdLine line = parse(R"( /t "/tmp/d one/a b.tpl" 1 /p "/tmp/d one/x y.mpr" /PREVIEW)");
    // The quotes are gone, the blanks inside them are kept, and the "1" behind the closing quote
    // has not become part of the path.
    EXPECT_STREQ(line.GetTemplatePath().GetString(), "/tmp/d one/a b.tpl");
    EXPECT_STREQ(line.GetProjectPath().GetString(), "/tmp/d one/x y.mpr");
    EXPECT_TRUE(line.m_bPreview);
    EXPECT_TRUE(line.HasTemplateAndProject());
    EXPECT_EQ(CRepPavCmdLine::Tokens(R"( /t "/tmp/a b.tpl" 1 /p "x.mpr")"),
              (std::vector<std::string>{"/t", "/tmp/a b.tpl", "1", "/p", "x.mpr"}));
}

// JoinArguments and the parser have to agree: only the argument with a blank gets quotes, and
// parsing the rebuilt text gives the two paths back.
TEST_F(CommandLineTest, ArgumentsHoldingBlanksAreQuotedWhenTheLineIsRebuilt) {
    const CString text = CRepPavCmdLine::JoinArguments({"/t", "/tmp/a b.tpl", "1", "/p", "/tmp/x.mpr", "/PREVIEW"});
    EXPECT_STREQ(text.GetString(), R"(/t "/tmp/a b.tpl" 1 /p /tmp/x.mpr /PREVIEW)");
    const CRepPavCmdLine line = parse(text.GetString());
    EXPECT_STREQ(line.GetTemplatePath().GetString(), "/tmp/a b.tpl");
    EXPECT_STREQ(line.GetProjectPath().GetString(), "/tmp/x.mpr");
}

TEST_F(CommandLineTest, SwitchesAreComparedWholeAndWithTheirCase) {
    struct Case {
        const char* text;
        bool preview, quit, hide, minimise, splash;
    };
    // Two spellings of preview count, all lower and all upper case; the mixed one does not, nor
    // does a longer word that starts the same. The splash is on unless the lower-case /nosplash
    // turns it off.
    const Case cases[] = {
        {"/preview", true, false, false, false, true},   {"/PREVIEW", true, false, false, false, true},
        {"/Preview", false, false, false, false, true},  {"/previews", false, false, false, false, true},
        {"/quit /hide", false, true, true, false, true}, {"/min /nosplash", false, false, false, true, false},
        {"/NOSPLASH", false, false, false, false, true},
    };
    for (const Case& c : cases) {
        const CRepPavCmdLine line = parse(c.text);
        EXPECT_EQ(line.m_bPreview, c.preview) << c.text;
        EXPECT_EQ(line.m_bQuit, c.quit) << c.text;
        EXPECT_EQ(line.m_bHide, c.hide) << c.text;
        EXPECT_EQ(line.m_bMinimize, c.minimise) << c.text;
        EXPECT_EQ(line.m_bShowSplash, c.splash) << c.text;
    }
}

// The final /t has no value to take. What came before it must survive: the quit flag and the
// project path stay set, and the template path stays empty.
TEST_F(CommandLineTest, ValueSwitchAsLastTokenStopsTheWalk) {
    const CRepPavCmdLine line = parse("/quit /p x.mpr /t");
    EXPECT_TRUE(line.GetTemplatePath().IsEmpty());
    EXPECT_STREQ(line.GetProjectPath().GetString(), "x.mpr");
    EXPECT_TRUE(line.m_bQuit);
    EXPECT_FALSE(line.HasTemplateAndProject());
}

// A value without quotes runs on over blanks until the next switch, so "/tmp/one two three.tpl" is
// one path although its own slashes look like the start of a switch. A quoted value ends at its
// closing quote.
TEST_F(CommandLineTest, UnquotedPathKeepsItsBlanksAndQuotesEndAValue) {
    struct Case {
        const char* text;
        const char* templatePath;
    };
    const Case cases[] = {
        {"/t /tmp/one two three.tpl /p x.mpr", "/tmp/one two three.tpl"},
        {"/t c:\\one two three.tpl /p x.mpr", "c:\\one two three.tpl"},
        // The blank after the closing quote is passed over: "three.tpl" is a token of its own.
        {"/t \"/tmp/one two\" three.tpl /p x.mpr", "/tmp/one two"},
        // Blanks before the next switch separate.
        {"/t a.tpl    /p x.mpr", "a.tpl"},
    };
    for (const Case& c : cases) {
        const CRepPavCmdLine line = parse(c.text);
        EXPECT_STREQ(line.GetTemplatePath().GetString(), c.templatePath) << c.text;
        EXPECT_STREQ(line.GetProjectPath().GetString(), "x.mpr") << c.text;
    }
    EXPECT_EQ(CRepPavCmdLine::Tokens("/t \"/tmp/one two\" three.tpl /p x.mpr"),
              (std::vector<std::string>{"/t", "/tmp/one two", "three.tpl", "/p", "x.mpr"}));
}

TEST_F(CommandLineTest, StoredFoldersArePutBeforeTheNamesOfTdAndPd) {
    struct Case {
        const char* folder;
        const char* expected;
    };
    // The folder and the name are joined as they stand, with no separator put in:
    // "/data/templates" and "r.tpl" give "/data/templatesr.tpl". A stored folder therefore has to
    // end with its own slash or backslash.
    const Case cases[] = {{"c:\\", "c:\\r.tpl"}, {"/data/templates", "/data/templatesr.tpl"}, {"/data/t/", "/data/t/r.tpl"}};
    for (const Case& c : cases) {
        settings.SetTemplateDirectory(c.folder);
        settings.SetProjectDirectory(c.folder);
        const CRepPavCmdLine line = parse("/td r.tpl /pd r.tpl");
        EXPECT_STREQ(line.GetTemplatePath().GetString(), c.expected) << c.folder;
        EXPECT_STREQ(line.GetProjectPath().GetString(), c.expected) << c.folder;
    }
    // The default template folder.
    RegDeleteTree(HKEY_CURRENT_USER, "Software\\Quen\\Report");
    // With the key deleted, the folder falls back to "c:\".
    EXPECT_STREQ(parse("/td r.tpl").GetTemplatePath().GetString(), "c:\\r.tpl");
}

TEST_F(CommandLineTest, TestSetsTheFlagOfItsNumberAndNothingOutsideTheFlags) {
    struct Case {
        const char* text;
        int flag;  // -1: none
    };
    // Text that is no number counts as 0 and sets flag 0. 15 is the last valid number; 16, a
    // negative one and one too large for an integer set nothing.
    const Case cases[] = {{"/test 1", 1}, {"/test x", 0}, {"/test 15", 15}, {"/test 16", -1},
                          {"/test 99", -1}, {"/test -1", -1}, {"/test 99999999999999999999", -1}};
    for (const Case& c : cases) {
        const CRepPavCmdLine line = parse(c.text);
        // Looks at every flag, so a number that sets a second flag as well also fails.
        for (int flag = 0; flag < CRepPavCmdLine::kTestFlags; ++flag)
            EXPECT_EQ(line.m_bTestFlags[flag], flag == c.flag) << c.text << " flag " << flag;
    }
}

TEST_F(CommandLineTest, AnEmptyLineKeepsTheDefaults) {
    const CRepPavCmdLine line = parse("");
    EXPECT_TRUE(line.m_bShowSplash);
    EXPECT_FALSE(line.m_bPreview || line.m_bQuit || line.m_bHide || line.m_bMinimize);
    EXPECT_TRUE(line.GetTemplatePath().IsEmpty());
    EXPECT_TRUE(line.GetProjectPath().IsEmpty());
}

}  // namespace
