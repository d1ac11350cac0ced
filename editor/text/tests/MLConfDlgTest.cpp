// "Configure Languages": the language list edited in the dialog, the
// refusals, and the one undoable command that OK runs on the project.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PageCmdTestHost.h"
#include "afxui/Controls.h"
#include "model/project/MLImp.h"
#include "model/chunks/ProjectImage.h"
#include "modelservices/LanguageHost.h"
#include "StringFolder.h"
#include "projecttext/resource.h"
#include "testsupport/DialogPictures.h"
#include "projecttext/MLConfDlg.h"
#include "win32/memory.h"
#include "win32ui/application.h"
#include "controls/CXFontDialog.h"
#include "win32ui/testing.h"

namespace {

// Moves the page records' layers into language 0 as the utility library
// does when a project becomes multi-lingual.
class LanguageHost : public model::LanguageHost {
public:
    // The name text is read before the allocation and put back after it, so the record still
    // carries its language's name whatever the allocation writes there. When the allocation fails,
    // false goes back to the caller.
    bool DefaultToMultiLang(sPROJECT& project) override {
        sLANGREC* record = model::GetLanguageRecord(project, 0);
        const WORD name = record->nameText;
        if (!model::AllocLanguageRecord(*record, project.languagePageEntries, project.languageSpecialEntries))
            return false;
        record->nameText = name;
        return true;
    }
    // The way back to one language reports success and moves nothing, so a test that ends with one
    // language checks the table and the names, not the page layers.
    bool MultiLangToDefault(sPROJECT&) override { return true; }
};

// The document: its language table over the project image, and the
// commands it ran kept as its undo history.
class LanguageDocument : public pagecmdtest::FakePageHost, public LanguageCmdHost {
public:
    // The host is set and the language globals are cleared before the table loads. Both are shared
    // by the whole process, so a current language left by an earlier test would otherwise show up
    // in this one.
    LanguageDocument() : FakePageHost(3) {
        model::SetCurrentLanguageHost(&host);
        model::CurrentLanguageGlobals() = {};
        table.LoadFromImage(&image.Project());
    }
    // The registered host is a member of this object, so the global pointer is cleared before that
    // member is destroyed.
    ~LanguageDocument() override { model::SetCurrentLanguageHost(nullptr); }
    CMLImp* GetTextTable() override { return &table; }
    // The four null getters leave a command only the project image and the language table to work
    // on.
    CPageVector* GetPageVector() override { return nullptr; }
    CPageVector* GetSpecialPageVector() override { return nullptr; }
    CAlarmData* GetAlarmData() override { return nullptr; }
    model::KeyMacroLists* GetKeyMacroLists() override { return nullptr; }
    // Runs the command at once and takes ownership when Execute returns nonzero. A command that
    // returns zero never enters the history, so the history's size counts the commands that
    // succeeded.
    int DoCommand(CPavCmd* command) override {
        const int result = command->Execute();
        if (result) history.emplace_back(command);
        return result;
    }
    // A project of the languages named, the first the default.
    void MakeLanguages(const std::vector<std::string>& names) {
        // Enabling languages already provides language 0, so the loop starts with the second name
        // and language 0 gets its own name afterwards. A failed ASSERT leaves this helper but not
        // the calling test, which then goes on with fewer languages. The list must not be empty,
        // since names[0] is read.
        ASSERT_TRUE(table.EnableLanguages());
        for (std::size_t i = 1; i < names.size(); ++i) ASSERT_TRUE(table.InsertLanguage(-1, names[i], 0));
        ASSERT_TRUE(table.RenameLanguage(0, names[0]));
        table.LoadLanguageTexts();
    }
    // Replaces the page's name text: the old string is taken out of the project's strings first,
    // while the record still holds its handle, and then the handle of the new string is stored.
    void SetTitle(int page, const std::string& title) {
        sPAGEREC* record = model::GetPageRecord(image.Project(), page);
        RemoveString(record->nameText, &image.Project(), nullptr, 0, TRUE);
        record->nameText = CheckStringIn(title.c_str(), &image.Project());
    }

    // Members are destroyed in reverse order: the commands in the history first, then the table,
    // then the host.
    LanguageHost host;
    CEnhMLImp table;
    std::vector<std::unique_ptr<CPavCmd>> history;
};

// Each test gets a fresh document and a fresh message sink. The dialog is built inside Run, so a
// test that calls Run twice opens two separate dialogs on the same document.
class MLConfDlgTest : public ::testing::Test {
protected:
    // A GUI application has to exist before Run creates a dialog window.
    MLConfDlgTest() { win32::ensureGuiApplication(); }

    // Runs the dialog with the script; the dialog's result.
    INT_PTR Run(const std::function<void(CMLConfDlg&, win32::DialogPilot&)>& script) {
        // The script is queued before DoModal, because DoModal does not return until the dialog
        // ends. For the same reason a script has to finish by pressing OK or Cancel. The
        // references it captures stay valid, since dialog and script outlive the modal loop.
        CMLConfDlg dialog(&document, nullptr);
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) { script(dialog, pilot); });
        return dialog.DoModal();
    }
    // The texts of the message boxes so far, oldest first, as plain strings that EXPECT_EQ can
    // compare and print.
    std::vector<std::string> Shown() const {
        std::vector<std::string> texts;
        for (const auto& box : boxes.shown()) texts.push_back(box.text);
        return texts;
    }

    LanguageDocument document;
    // Message boxes land here instead of waiting for a user. Answers can be queued beforehand, and
    // clear() separates the messages of one step from those of the next.
    win32::MessageBoxSink boxes;
};

TEST_F(MLConfDlgTest, AOneLanguageProjectShowsOneRowNamedDefaultThatCannotBeRenamed) {
    const INT_PTR result = Run([&](CMLConfDlg& dialog, win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "Configure Languages");
        EXPECT_EQ(dialog.GetGrid().GetRowCount(), 1u);
        // Grid rows count from 1 and languages from 0, so row 1 is language 0. Column 1 holds the
        // name.
        EXPECT_EQ(dialog.GetGrid().GetValueRowCol(1, 1), "Default");
        EXPECT_EQ(pilot.text(IDC_MLCONF_DEFAULT), "Default");
        EXPECT_EQ(pilot.text(IDC_MLCONF_COUNT), "1");
        dialog.GetGrid().SetCurrentCell(1, 1);
        EXPECT_FALSE(dialog.GetGrid().SetCurrentCellText("English")) << "one language: no name to type";
        // The same refusal without the grid: the first argument is the language number counted
        // from 0. The two refused attempts leave one message between them, as the check after the
        // dialog shows.
        EXPECT_FALSE(dialog.CommitLanguageName(0, "English"));
        // The commands stay enabled even where they would be refused, because a refusal is told by
        // a message box and not by a grey button.
        for (int command : {ID_MLCONF_ADD, ID_MLCONF_DELETE, ID_MLCONF_MOVE_UP, ID_MLCONF_MOVE_DOWN,
                            ID_MLCONF_SET_DEFAULT, ID_MLCONF_CHOOSE_FONT})
            EXPECT_TRUE(pilot.isToolbarButtonEnabled(IDC_MLCONF_TOOLBAR, command)) << command;
        for (const auto& problem : win32::findLayoutProblems(pilot.dialog())) ADD_FAILURE() << problem;
        pilot.press(IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(Shown(), std::vector<std::string>{"Can't change the name,\r\nPlease Define one more language"})
        << "no question without the check box";
    // OK runs its command even when no language was added or changed, so the history holds one
    // entry while the count stays at 1.
    EXPECT_EQ(document.history.size(), 1u);
    EXPECT_EQ(document.table.GetLanguageCount(), 1);
}

TEST_F(MLConfDlgTest, AddedLanguagesAreNumberedAndOkGivesEveryTextACopyOfTheDefaultInOneStep) {
    // The title is set while the project still has one language, so copies in other languages can
    // only come from the command that OK runs.
    document.SetTitle(1, "Start");
    const INT_PTR result = Run([&](CMLConfDlg& dialog, win32::DialogPilot& pilot) {
        // The first added name carries no number. The next ones take the first free number from 2
        // on, so three presses give Langname, Langname (2) and Langname (3).
        for (int i = 0; i < 3; ++i) pilot.pressToolbarButton(IDC_MLCONF_TOOLBAR, ID_MLCONF_ADD);
        EXPECT_EQ(dialog.GetNames(),
                  (std::vector<std::string>{"Default", "Langname", "Langname (2)", "Langname (3)"}));
        EXPECT_EQ(pilot.text(IDC_MLCONF_COUNT), "4");
        for (ROWCOL row = 1; row <= 4; ++row) {
            // Column 2 shows the script and column 3 the font face. The added rows show the same
            // values as the default language in row 1.
            EXPECT_EQ(dialog.GetGrid().GetValueRowCol(row, 2), "Western") << row;
            EXPECT_EQ(dialog.GetGrid().GetValueRowCol(row, 3), "Arial") << row;
        }
        // The picture is written for people to look at. No check compares it, so a changed layout
        // does not fail here.
        win32::renderWindowToPng(pilot.dialog(), (testsupport::dialogPictureFolder() / "text-mlconf.png").string());
        pilot.press(IDOK);
    });
    ASSERT_EQ(result, IDOK);
    // Three languages were added, yet one entry is expected: edits stay in the dialog until OK
    // turns them into a single command, which is then one undo step.
    ASSERT_EQ(document.history.size(), 1u) << "one command for the whole change";
    EXPECT_EQ(document.table.GetLanguageCount(), 4);
    EXPECT_EQ(document.table.GetLanguageNames(),
              (std::vector<std::string>{"Default", "Langname", "Langname (2)", "Langname (3)"}));
    for (int language = 0; language < 4; ++language)
        EXPECT_EQ(document.table.GetPageTitleIn(1, language), "Start") << language;
    ASSERT_NE(document.table.GetLanguageFont(3), nullptr);
    // The stored font is a plain byte block laid out as a LOGFONT. The ASSERT before it stops the
    // test when there is no font, so the cast never reads through null.
    EXPECT_STREQ(reinterpret_cast<const LOGFONT*>(document.table.GetLanguageFont(3)->data())->lfFaceName, "Arial");
}

TEST_F(MLConfDlgTest, NamesAreTrimmedAndRefusedWhenEmptyTooLongOrTaken) {
    document.MakeLanguages({"English", "German"});
    Run([&](CMLConfDlg& dialog, win32::DialogPilot& pilot) {
        struct Case {
            std::string typed;
            bool accepted;
        };
        // The cases run in this order on the same language. The length limit is 40: 41 characters
        // are refused and 40 accepted. Blanks alone count as empty after trimming, and "English"
        // is taken by language 0. The last case stores "x", which the checks after the loop
        // expect.
        const Case cases[] = {
            {std::string(41, 'x'), false}, {"", false}, {"   ", false}, {"English", false},
            {std::string(40, 'y'), true},  {" x ", true},
        };
        for (const Case& c : cases) {
            // Cleared for each case, so a refusal is checked against its own message and not
            // against those of earlier cases.
            boxes.clear();
            EXPECT_EQ(dialog.CommitLanguageName(1, c.typed), c.accepted ? TRUE : FALSE) << '"' << c.typed << '"';
            if (!c.accepted) EXPECT_EQ(Shown(), std::vector<std::string>{"Language name unacceptable"}) << c.typed;
        }
        EXPECT_EQ(dialog.GetNames()[1], "x");
        EXPECT_EQ(dialog.GetGrid().GetValueRowCol(2, 1), "x");
        // Typed into the cell: stored trimmed, a refused name keeps editing.
        dialog.GetGrid().SetCurrentCell(2, 1);
        // Setting the text only fills the cell being edited. The name is trimmed and checked when
        // the cell is stored.
        ASSERT_TRUE(dialog.GetGrid().SetCurrentCellText("  Deutsch "));
        EXPECT_TRUE(dialog.GetGrid().StoreCurrentCell());
        EXPECT_EQ(dialog.GetGrid().GetValueRowCol(2, 1), "Deutsch");
        ASSERT_TRUE(dialog.GetGrid().SetCurrentCellText("English"));
        EXPECT_FALSE(dialog.GetGrid().StoreCurrentCell());
        EXPECT_TRUE(dialog.GetGrid().IsCurrentCellActive()) << "still editing";
        // A refused name leaves the cell in edit mode, so the edit is cancelled here. The row then
        // keeps "Deutsch", the name that OK writes to the table.
        dialog.GetGrid().CancelCurrentCell();
        // Fonts are looked up by language name, so each rename has to move the entry to the new
        // key. A leftover "German" entry would belong to no language.
        EXPECT_EQ(dialog.GetFonts().count("Deutsch"), 1u) << "the font follows the name";
        EXPECT_EQ(dialog.GetFonts().count("German"), 0u);
        pilot.press(IDOK);
    });
    EXPECT_EQ(document.table.GetLanguageNames(), (std::vector<std::string>{"English", "Deutsch"}));
}

TEST_F(MLConfDlgTest, TheDefaultAndTheCurrentLanguageAreNotDeletedAndTheLastOneLeftIsNamedDefault) {
    document.MakeLanguages({"English", "German", "French"});
    // Makes German, row 2 of the grid, the current language while English in row 1 stays the
    // default, so each of the two refusals has a row of its own.
    document.table.SetCurrentLanguage(1);
    Run([&](CMLConfDlg& dialog, win32::DialogPilot& pilot) {
        for (ROWCOL row : {1u, 2u}) {
            dialog.GetGrid().SelectRow(row);
            pilot.pressToolbarButton(IDC_MLCONF_TOOLBAR, ID_MLCONF_DELETE);
        }
        EXPECT_EQ(Shown(), (std::vector<std::string>{"Default Language can't be Deleted",
                                                     "Current Language can't be Deleted"}));
        EXPECT_EQ(dialog.GetLanguageCount(), 3);
        dialog.GetGrid().SelectRow(2);
        // Row 2 is now both default and current, which has a message of its own instead of one of
        // the two earlier ones.
        pilot.pressToolbarButton(IDC_MLCONF_TOOLBAR, ID_MLCONF_SET_DEFAULT);
        boxes.clear();
        pilot.pressToolbarButton(IDC_MLCONF_TOOLBAR, ID_MLCONF_DELETE);
        EXPECT_EQ(Shown(), std::vector<std::string>{"Current selection is Default & Current Language\r\nCan't be Deleted"});
        pilot.press(IDCANCEL);
    });
    EXPECT_TRUE(document.history.empty()) << "Cancel changes nothing";
    // The new default was chosen in the dialog only. After Cancel the table still names language
    // 0.
    EXPECT_EQ(document.table.GetLanguageOption(), 0);
    EXPECT_EQ(document.table.GetLanguageCount(), 3);

    // With German still current, the deletion of row 2 in the second dialog would be refused.
    document.table.SetCurrentLanguage(0);
    Run([&](CMLConfDlg& dialog, win32::DialogPilot& pilot) {
        // From the bottom up: removing row 3 leaves row 2 where it is, so both row numbers stay
        // right.
        for (ROWCOL row : {3u, 2u}) {
            dialog.GetGrid().SelectRow(row);
            pilot.pressToolbarButton(IDC_MLCONF_TOOLBAR, ID_MLCONF_DELETE);
        }
        // "English" is gone although that language was not deleted: a single remaining language
        // takes the fixed name, and its font entry moves to that name as well.
        EXPECT_EQ(dialog.GetNames(), std::vector<std::string>{"Default"});
        EXPECT_EQ(dialog.GetGrid().GetValueRowCol(1, 1), "Default");
        EXPECT_EQ(dialog.GetFonts().count("Default"), 1u);
        pilot.press(IDOK);
    });
    EXPECT_EQ(document.table.GetLanguageCount(), 1);
    // The cancelled dialog added no entry, so this one belongs to the second dialog.
    EXPECT_EQ(document.history.size(), 1u);
}

TEST_F(MLConfDlgTest, AMovedDefaultLanguageStaysTheDefaultAtItsNewPlace) {
    document.MakeLanguages({"English", "German"});
    document.SetTitle(1, "");
    // One string holds the texts of both languages. Its normalized form is what the page record
    // stores, so the title can be read back language by language.
    CLightMLStringBasic title(2);
    title.PutLanguage(0, CString("Hello"));
    title.PutLanguage(1, CString("Hallo"));
    document.SetTitle(1, title.GetNormalized().GetString());
    Run([&](CMLConfDlg& dialog, win32::DialogPilot& pilot) {
        dialog.GetGrid().SelectRow(1);
        pilot.pressToolbarButton(IDC_MLCONF_TOOLBAR, ID_MLCONF_MOVE_UP);
        EXPECT_EQ(dialog.GetNames()[0], "English") << "the first row does not move up";
        pilot.pressToolbarButton(IDC_MLCONF_TOOLBAR, ID_MLCONF_MOVE_DOWN);
        EXPECT_EQ(dialog.GetNames(), (std::vector<std::string>{"German", "English"}));
        // The default is kept as a position, so it has to move with its language: English goes
        // from 0 to 1 and the default with it.
        EXPECT_EQ(dialog.GetDefaultLanguage(), 1);
        CGXStyle style;
        dialog.GetGrid().GetStyleRowCol(2, 1, style);
        // The default language's row is drawn bold (700) and the others normal (400), so the style
        // has to follow the move too.
        EXPECT_EQ(style.weight, 700);
        dialog.GetGrid().GetStyleRowCol(1, 1, style);
        EXPECT_EQ(style.weight, 400);
        EXPECT_EQ(pilot.text(IDC_MLCONF_DEFAULT), "English");
        // No row is selected again before this press. The selection went along with English to row
        // 2; had it stayed on row 1, German would move down and the next check would fail.
        pilot.pressToolbarButton(IDC_MLCONF_TOOLBAR, ID_MLCONF_MOVE_DOWN);
        EXPECT_EQ(dialog.GetNames()[1], "English") << "the last row does not move down";
        pilot.press(IDOK);
    });
    EXPECT_EQ(document.table.GetLanguageNames(), (std::vector<std::string>{"German", "English"}));
    EXPECT_EQ(document.table.GetLanguageOption(), 1);
    // The texts are reordered with the languages: German is now language 0, so reading language 0
    // gives "Hallo", which was stored under 1.
    EXPECT_EQ(document.table.GetPageTitleIn(1, 0), "Hallo");
}

TEST_F(MLConfDlgTest, TheCheckBoxAsksBeforeObjectsTakeTheLanguageFonts) {
    document.MakeLanguages({"English", "German"});
    // Queued before the dialog runs, because the question comes up while OK is being handled.
    boxes.queueAnswer(IDNO);
    Run([&](CMLConfDlg&, win32::DialogPilot& pilot) {
        pilot.check(IDC_MLCONF_UPDATE_OBJECTS, true);
        pilot.press(IDOK);
    });
    EXPECT_EQ(Shown(), std::vector<std::string>{"Do you want to use multilanguage fonts for all objects in project?"});
    ASSERT_EQ(document.history.size(), 1u);
    // Answering No does not cancel OK: the command is in the history, but its executed count stays
    // at 0. The cast relies on the history holding only the command this dialog made.
    EXPECT_EQ(static_cast<CMLConfLangCmd*>(document.history[0].get())->ExecutedCount(), 0u);
}

TEST_F(MLConfDlgTest, TheChosenFontShowsItsScriptAndFaceAndGoesToTheLanguage) {
    document.MakeLanguages({"English", "Greek"});
    Run([&](CMLConfDlg& dialog, win32::DialogPilot& pilot) {
        dialog.GetGrid().SelectRow(2);
        // The font dialog opens inside the toolbar press and blocks it, so its script has to be
        // queued before the button is pressed.
        win32::scriptNextDialog([](win32::DialogPilot& font) {
            EXPECT_TRUE(font.isEnabled(IDC_XFONT_FACE)) << "the configuration's own dialog locks nothing";
            font.setText(IDC_XFONT_FACE, "DejaVu Sans");
            EXPECT_TRUE(font.chooseText(IDC_XFONT_SCRIPT, "Greek"));
            font.press(IDOK);
        });
        pilot.pressToolbarButton(IDC_MLCONF_TOOLBAR, ID_MLCONF_CHOOSE_FONT);
        EXPECT_EQ(dialog.GetGrid().GetValueRowCol(2, 2), "Greek");
        EXPECT_EQ(dialog.GetGrid().GetValueRowCol(2, 3), "DejaVu Sans");
        pilot.press(IDOK);
    });
    ASSERT_NE(document.table.GetLanguageFont(1), nullptr);
    // 161 is the Windows GREEK_CHARSET, the number behind the script name picked in the font
    // dialog. Row 2 of the grid is language 1 of the table.
    EXPECT_EQ(document.table.GetLanguageCharset(1), 161);
}

TEST_F(MLConfDlgTest, TheHundredAndTwentyEighthLanguageIsRefused) {
    Run([&](CMLConfDlg& dialog, win32::DialogPilot& pilot) {
        // Starts at 1 because the project already has one language: 126 additions give 127, and
        // the next call would make the 128th. The handler is called directly, without the toolbar.
        for (int i = 1; i < CMLConfDlg::kMaxLanguages; ++i) dialog.OnAddLanguage();
        EXPECT_EQ(dialog.GetLanguageCount(), 127);
        EXPECT_TRUE(boxes.shown().empty());
        dialog.OnAddLanguage();
        EXPECT_EQ(dialog.GetLanguageCount(), 127);
        EXPECT_EQ(Shown(), std::vector<std::string>{"No: of Languages can't be greater than 127"});
        pilot.press(IDCANCEL);
    });
}

// The codes are Windows character set numbers as a LOGFONT carries them. 7 is none of the named
// ones and stands for the rest.
TEST(MLConfScriptNames, EveryCharacterSetHasItsNameAndTheRestAreOther) {
    const std::pair<int, const char*> cases[] = {{0, "Western"}, {136, "ChineseBig5"}, {204, "Cyrillic"},
                                                 {238, "Central European"}, {255, "OEM"}, {7, "Other"}};
    for (const auto& [code, name] : cases) EXPECT_EQ(CMLConfDlg::ScriptName(code), name) << code;
}

}  // namespace

namespace {

TEST_F(MLConfDlgTest, ThePlaceOnObjectDialogListsTheLanguagesByNameAndNumber) {
    document.MakeLanguages({"English", "German", "French"});
    CComboBox names, numbers;
    // Top-level popups without an owner, so no parent window destroys them. The test does that
    // itself at the end.
    ASSERT_TRUE(names.CreateEx(0, "ComboBox", "", WS_POPUP | CBS_DROPDOWNLIST, CRect(0, 0, 90, 80), nullptr, 0));
    ASSERT_TRUE(numbers.CreateEx(0, "ComboBox", "", WS_POPUP | CBS_DROPDOWNLIST, CRect(0, 0, 90, 80), nullptr, 0));
    FillLanguageCombos(nullptr, names, numbers, 2);
    EXPECT_EQ(names.GetCount(), 0) << "nothing without a document";
    // The last argument counts languages from 1: 2 selects index 1 in both lists.
    FillLanguageCombos(&document, names, numbers, 2);
    const auto item = [](CComboBox& combo, int index) {
        // CB_GETLBTEXT copies the whole item with its terminating zero and knows no buffer size,
        // so the buffer must be larger than the longest item used here.
        char text[64] = {};
        combo.SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
        return std::string(text);
    };
    ASSERT_EQ(names.GetCount(), 3);
    ASSERT_EQ(numbers.GetCount(), 3);
    EXPECT_EQ(item(names, 2), "French");
    // The number items count from 1 and end in a blank.
    EXPECT_EQ(item(numbers, 0), "1 ");
    EXPECT_EQ(names.GetCurSel(), 1);
    EXPECT_EQ(numbers.GetCurSel(), 1);
    names.DestroyWindow();
    numbers.DestroyWindow();
}

}  // namespace
