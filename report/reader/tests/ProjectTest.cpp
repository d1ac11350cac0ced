/*
 * Checks the project object against complete synthetic projects: languages and their names, texts
 * split by language, borrowed texts, language fonts and the last error after construction. Most
 * tests build a locked project image, attach it with setProjectHandle and compare the answers, and
 * some first damage its pointers or ask for indexes out of range. The recurring rule is that such
 * input gives an empty text, 0, -1 or null. The last test starts a copy of this program as a child
 * process, because the panel model file is looked up beside the running executable.
 */
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/wait.h>

#include <gtest/gtest.h>

#include "CLightMLStringBasic.h"
#include "CMLStringVector.h"
#include "ProjectFixture.h"
#include "ProjectRecordOffsets.h"
#include "StringFolder.h"
#include "rpproject/CLightMLString.h"
#include "rpproject/CProject.h"
#include "testsupport/SyntheticProject.h"
#include "testsupport/TempFolder.h"
#include "win32/memory.h"
#include "win32/messagebox.h"

namespace {

using namespace projectrecord;

// A synthetic project of `languages` languages, locked for the test's life.
class LockedProject {
public:
    explicit LockedProject(int languages) {
        testsupport::SyntheticProjectSpec spec;
        spec.pages = 2;
        spec.fieldsPerPage = 2;
        spec.languages = languages;
        handle_ = testsupport::BuildSyntheticProject(spec);
        project_ = static_cast<sPROJECT*>(GlobalLock(handle_));
    }
    // The lock is given back before the block is released; the pointer from get() must not be used
    // after this.
    ~LockedProject() {
        GlobalUnlock(handle_);
        testsupport::ReleaseProject(handle_);
    }
    sPROJECT* get() const { return project_; }

private:
    HGLOBAL handle_ = 0;
    sPROJECT* project_ = nullptr;
};

TEST(ProjectTest, AnswersDefaultsBeforeAProjectIsAttached) {
    CProject project;
    EXPECT_EQ(project.IsProjectLoaded(), 0);
    // Without a project there is still one language, number 0, so a loop over the languages runs
    // once.
    EXPECT_EQ(project.GetNumLanguages(), 1);
    EXPECT_FALSE(project.IsMultilanguage());
    EXPECT_EQ(project.GetDefaultLanguage(), 0);
    EXPECT_STREQ(project.GetLanguageName(0, true), "");
    EXPECT_EQ(project.EnumSelectedLanguages(), 1);
    EXPECT_EQ(project.GetNextSelectedLanguage(), 0);
    EXPECT_EQ(project.GetSelectedLanguage(0), 0);
    EXPECT_STREQ(project.GPIPrinterType(), "N.A.");
    EXPECT_FALSE(project.isPanelSetupFolderAvailable());
    EXPECT_STREQ(project.GetStringFromProject(1), "");
    EXPECT_STREQ(project.GetStringFromProjectStringFolder(0), "");
    EXPECT_EQ(project.GetCharHeight(-1), 0);
    EXPECT_EQ(project.GetDisplayColor(0, -1), 0u);
    const RPSize size = project.GetDisplaySize();
    EXPECT_EQ(size.first, 32);
    EXPECT_EQ(size.second, 80);
}

TEST(ProjectTest, EnumeratesSelectedLanguagesInOrder) {
    LockedProject image(3);
    CProject project;
    project.setProjectHandle(image.get());
    ASSERT_EQ(project.GetNumLanguages(), 3);
    ASSERT_EQ(project.languageList().size(), 3u);
    // The list is handed out by reference, so setting the marks here changes what the enumeration
    // sees.
    for (CLngDesc& language : project.languageList()) language.selected = 1;
    // Returns the number of selected languages and sets the enumeration to the start.
    // GetNextSelectedLanguage then steps through them and ends with -1.
    EXPECT_EQ(project.EnumSelectedLanguages(), 3);
    EXPECT_EQ(project.GetNextSelectedLanguage(), 0);
    EXPECT_EQ(project.GetNextSelectedLanguage(), 1);
    EXPECT_EQ(project.GetNextSelectedLanguage(), 2);
    EXPECT_EQ(project.GetNextSelectedLanguage(), -1);

    project.languageList()[0].selected = 0;
    // The argument counts selected languages only. With language 0 deselected, position 0 is
    // language 1, and position 2 is past the two that remain.
    EXPECT_EQ(project.GetSelectedLanguage(0), 1);
    EXPECT_EQ(project.GetSelectedLanguage(2), -1);
}

TEST(ProjectTest, LanguageNamesComeFromThePool) {
    LockedProject image(3);
    CProject project;
    project.setProjectHandle(image.get());
    const CString name = project.GetLanguageName(1, true);
    EXPECT_STRNE(name, "");
    // With false the name comes as a suffix in brackets with a leading blank.
    // AddLanguageAfterString(false) turns that suffix into an empty text; the plain name in the
    // list is unaffected.
    EXPECT_STREQ(project.GetLanguageName(1, false), CString(" (") + name + ")");
    project.AddLanguageAfterString(false);
    EXPECT_STREQ(project.GetLanguageName(1, false), "");
    // Languages count from 0, so 3 is the first number past a project of three.
    EXPECT_STREQ(project.GetLanguageName(3, true), "");
    EXPECT_STREQ(project.GetLanguages()[1], name);
}

TEST(ProjectTest, SplitsMultiLanguageTextsKeepingEmptyLanguages) {
    LockedProject image(3);
    CProject project;
    project.setProjectHandle(image.get());
    // 0xFF separates the languages, and two in a row enclose an empty one. The literals are split
    // after \xFF because a hex escape takes every hex digit that follows, and "C" and "B" are hex
    // digits.
    const struct {
        const char* text;
        int language;
        const char* expected;
    } cases[] = {
        {"A\xFF\xFF" "C", 0, "A"}, {"A\xFF\xFF" "C", 1, ""}, {"A\xFF\xFF" "C", 2, "C"},
        {"A", 2, ""},           {"A\xFF" "B", 1, "B"},   {"A\xFF" "B", 5, ""},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(project.GetLangString(c.text, c.language), c.expected) << c.text << " " << c.language;
    // -1 as the language means the current one, so it must answer like an explicit 2.
    project.SetCurrentLanguage(2);
    EXPECT_STREQ(project.GetLangString("A\xFF\xFF" "C", -1), "C");
    EXPECT_STREQ(project.GetLangString(nullptr, 0), "");
}

TEST(ProjectTest, SingleLanguageTextsStayWhole) {
    LockedProject image(1);
    CProject project;
    project.setProjectHandle(image.get());
    EXPECT_FALSE(project.IsMultilanguage());
    // In a project with one language the byte 0xFF is ordinary text, and the requested language is
    // ignored.
    EXPECT_STREQ(project.GetLangString("A\xFF" "B", 1), "A\xFF" "B");
    EXPECT_FALSE(project.BuildLngList());
}

TEST(ProjectTest, StringFolderIndexMustBeBelowTheCount) {
    LockedProject image(1);
    CProject project;
    project.setProjectHandle(image.get());
    const WORD count = projectWord(*image.get(), kStringCount);
    // The pool must hold texts, or the empty answers below would not show that the index was
    // refused.
    ASSERT_GT(count, 1);
    EXPECT_STREQ(project.GetStringFromProjectStringFolder(count), "");
    EXPECT_STREQ(project.GetStringFromProjectStringFolder(-1), "");
}

// Pointers that name no block read as empty instead of being followed.
TEST(ProjectTest, DanglingPointersReadAsEmpty) {
    LockedProject image(3);
    sPROJECT* root = image.get();
    // The pointers are replaced before the project is attached, so anything read while attaching
    // meets them too.
    writeField<DWORD>(root, kPanelInfo, 0x7FFFFFF0);
    writeField<DWORD>(root, kLanguages, 0x7FFFFFF0);
    writeField<DWORD>(root, kStringTable, 0x7FFFFFF0);
    CProject project;
    project.setProjectHandle(root);
    // The folder counts as available although its address names no block, so a true answer here
    // does not promise readable values.
    EXPECT_TRUE(project.isPanelSetupFolderAvailable());
    EXPECT_EQ(project.GPIDisplayType(), 0);
    EXPECT_STREQ(project.GetLanguageName(1, true), "");
    EXPECT_STREQ(project.GetStringFromProjectStringFolder(0), "");
    EXPECT_STREQ(project.GetMLStringFromProject(1, 0), "");
}

// A borrowed text is cut at 260 characters a language of the project it is
// fetched from (also after one with more languages), then at the
// destination's length; the destination is cleared whole first, so a missing
// text leaves it empty and nothing of a longer text before stays behind it.
TEST(ProjectTest, BorrowedTextsAreCutPerLanguageAndClearTheirDestination) {
    LockedProject three(3), one(1);
    // 900 characters exceed the limit of three languages, 3 * 260 = 780, while the usual
    // destination of 1024 is larger. The cut therefore comes from the limit and not from the
    // destination.
    const std::string longText(900, 'a');
    const WORD split = CheckStringIn("A\xFF" "B\xFF" "C", three.get());
    const WORD longInThree = CheckStringIn(longText.c_str(), three.get());
    const WORD longInOne = CheckStringIn(longText.c_str(), one.get());
    const WORD shortInOne = CheckStringIn("xy", one.get());
    // Text 0 is the empty text, so an id of 0 would make the rows below test something else.
    ASSERT_TRUE(split && longInThree && longInOne && shortInOne);
    CProject project;
    project.setProjectHandle(three.get());
    const struct {
        const char* name;
        sPROJECT* image;
        WORD id;
        int length;
        int language;
        bool found;
        std::string expected;
    } cases[] = {
        {"one language of three", three.get(), split, 1024, 1, true, "B"},
        {"a language past the last", three.get(), split, 1024, 3, true, ""},
        {"three languages hold 780 characters", three.get(), longInThree, 1024, 0, true, longText.substr(0, 780)},
        {"one language holds 260", one.get(), longInOne, 1024, 0, true, longText.substr(0, 260)},
        {"a short text after a long one", one.get(), shortInOne, 1024, 0, true, "xy"},
        {"cut to the destination", three.get(), longInThree, 8, 0, true, "aaaaaaa"},
        {"text 0 is empty", one.get(), 0, 1024, 0, true, ""},
        {"a text the pool does not hold", one.get(), 0x7FF0, 1024, 0, false, ""},
    };
    // The rows share one project object and their order matters: a project with one language
    // follows one with three, and a short text follows a long one.
    for (const auto& c : cases) {
        // Bytes past the length are the caller's and stay as they were.
        std::vector<char> destination(static_cast<std::size_t>(c.length) + 4, 'x');
        // Null tells a text the pool does not hold from one that is merely empty, such as a
        // language past the last. The destination is cleared in both cases.
        const char* answer = project.mlBorrowString(c.id, c.image, destination.data(), c.length, c.language);
        EXPECT_EQ(answer, c.found ? destination.data() : nullptr) << c.name;
        EXPECT_EQ(std::string(destination.data(), strnlen(destination.data(), destination.size())), c.expected) << c.name;
        // With a length of 8, seven characters and the terminator fit. Every byte from the end of
        // the text up to the length must be zero, not just the first.
        for (std::size_t i = c.expected.size(); i < static_cast<std::size_t>(c.length); ++i)
            ASSERT_EQ(destination[i], '\0') << c.name << ", byte " << i;
        EXPECT_EQ(std::string(destination.end() - 4, destination.end()), "xxxx") << c.name;
    }
}

// Language fonts are the setup block's table of LOGFONTs; a language the
// table or its block does not reach has none.
TEST(ProjectTest, LanguageFontsComeFromTheSetupBlocksTable) {
    rptest::BareProject image;
    CProject project;
    EXPECT_EQ(project.GetLangFont(0), nullptr) << "no project";

    // The record points to the setup block, that to the table, and the table holds a count and the
    // address of the LOGFONT records.
    const VADDR setup = image.block(64);
    const VADDR table = image.block(8);
    const VADDR fonts = image.block(2 * sizeof(LOGFONT) + 30);  // two fonts and part of a third
    LOGFONT plain{}, central{};
    std::strcpy(plain.lfFaceName, "Arial");
    central.lfHeight = -13;
    central.lfCharSet = 238;
    // The face name fills its whole array, so the reader has to end it itself: one character fewer
    // than the array holds is expected back.
    std::memset(central.lfFaceName, 'C', sizeof central.lfFaceName);  // not terminated
    std::memcpy(image.bytes(fonts), &plain, sizeof plain);
    std::memcpy(image.bytes(fonts) + sizeof plain, &central, sizeof central);
    // The count claims four fonts while the block holds two and 30 bytes of a third, so the size
    // of the block has to be checked as well as the count.
    writeField<DWORD>(image.bytes(table), kLanguageFontCount, 4);
    writeField<DWORD>(image.bytes(table), kLanguageFontRecords, fonts);
    writeField<DWORD>(image.bytes(setup), kSetupLanguageFonts, table);
    image.setDword(kSetupBlock, setup);
    project.setProjectHandle(image.get());

    const LOGFONT* first = project.GetLangFont(0);
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->lfFaceName, "Arial");
    const LOGFONT* second = project.GetLangFont(1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->lfHeight, -13);
    EXPECT_EQ(second->lfCharSet, 238);
    EXPECT_EQ(std::string(second->lfFaceName), std::string(sizeof central.lfFaceName - 1, 'C'));
    // Asking for font 1 in between must not move or overwrite font 0, because a caller may still
    // hold its pointer.
    EXPECT_EQ(project.GetLangFont(0), first) << "a font handed out stays where it is";
    EXPECT_STREQ(first->lfFaceName, "Arial");
    // In turn: below the first, cut off by the end of the block, wholly behind the block, and not
    // below the count of 4.
    for (int language : {-1, 2, 3, 4}) EXPECT_EQ(project.GetLangFont(language), nullptr) << language;

    // Font 0 was handed out before, yet the answer is null now, so the table pointer in the record
    // is consulted again on each call.
    writeField<DWORD>(image.bytes(setup), kSetupLanguageFonts, 0);
    EXPECT_EQ(project.GetLangFont(0), nullptr) << "no table";
}

// SetString has no effect on this holder: after it the label still reports empty, and the getters
// answer with the fixed texts "Empty" and "Language".
TEST(ProjectTest, LabelHolderOfTheTouchDrawersStaysEmpty) {
    rpproject::CLightMLString label;
    label.SetString("Start");
    EXPECT_TRUE(label.IsEmpty());
    EXPECT_TRUE(label.IsEmptyInAllLanguages());
    EXPECT_TRUE(label.IsEmptyInCurrentLanguage());
    EXPECT_STREQ(label.GetString(), "Empty");
    EXPECT_STREQ(label.GetLanguage(1), "Language");
}

// A host that links this library reaches the multi-language string classes through it.
TEST(ProjectTest, MultiLanguageStringHelpersAreReachedThroughTheLibrary) {
    CLightMLStringBasic text(3);
    EXPECT_EQ(text.NumLanguages(), 3);
    // The cast is needed because 0xFF in a signed char would compare as -1.
    EXPECT_EQ(static_cast<unsigned char>(text.GetMLSeparator()), 0xFFu);
    CMLStringVector strings;
    // A null text is accepted and takes a place in the vector, and the copy keeps that place.
    strings.push_back(nullptr);
    CMLStringVector copy(strings);
    EXPECT_EQ(copy.size(), 1u);
}

// The panel model file is looked for beside the running program, so the
// check runs a copy of this program from a folder with and without one.
int lastErrorBesideCopy(bool withModelFile) {
    // The folder and the program copy in it exist until the function returns, which is after the
    // child has ended.
    testsupport::TempFolder folder;
    if (withModelFile) folder.write("Displays32.ini", "[Panel Model]\nMono 40=DTYPE7\n[DTYPE7]\nColumns=40\n");
    const std::filesystem::path copy = folder.path() / "reader_copy";
    std::filesystem::copy_file("/proc/self/exe", copy);
    std::filesystem::permissions(copy, std::filesystem::perms::owner_all);
    // The variable makes the child take the short branch of the test below. The filter holds that
    // test's name and must change with it, or the child would run no test and exit with 0.
    const std::string command = "cd '" + folder.path().string() + "' && RPPROJECT_LAST_ERROR_CHILD=1 '" +
                                copy.string() + "' --gtest_filter=ProjectTest.PanelModelFileDecidesTheLastError" +
                                " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    // The child exits with 40 plus the error code, which keeps the codes apart from gtest's own 0
    // and 1. An ordinary exit with 1 would give -39, and a child ended by a signal gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) - 40 : -1;
}

TEST(ProjectTest, PanelModelFileDecidesTheLastError) {
    if (std::getenv("RPPROJECT_LAST_ERROR_CHILD")) {
        // Installed before the project object is built, so that a message box during construction
        // is answered with OK instead of waiting for a user.
        win32::setMessageBoxPresenter([](const win32::MessageBoxRequest&) { return IDOK; });
        CProject project;
        // _Exit ends the child at once, so neither destructors nor gtest's own result can replace
        // the status the parent reads.
        std::_Exit(40 + project.getLastError());
    }
    EXPECT_EQ(lastErrorBesideCopy(false), RPPROJECT_NO_PANEL_MODEL);
    EXPECT_EQ(lastErrorBesideCopy(true), RPPROJECT_NO_ERROR);
}

}  // namespace
