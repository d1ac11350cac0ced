// "Passwords": what the rows show, what typing and ticking do, and the set
// OK leaves in the caller's copy or the message that keeps the dialog open.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "model/panel/PanelDisplayData.h"
#include "model/project/PasswordData.h"
#include "modelservices/EditorState.h"
#include "projectdlg/NewPasswordDlg.h"
#include "testsupport/DialogPictures.h"
#include "win32ui/testing.h"

namespace {

// Drives the password dialog over a CPasswordData and checks its rows, its message boxes and the
// data after OK. The fixture installs an editor state with twelve used pages, add() fills the
// data, and run() queues a script and shows the dialog on that same object. Row 0 is the system
// password with fixed rights; the later rows open once they hold a password. The time-out appears
// either as plain seconds or as hours, minutes and seconds, depending on the panel's firmware and
// the flags in the data, so the last two tests change the shared display record and put it back.
constexpr int kPages = 12;
constexpr int kSecondsEdit = 580;
constexpr int kHoursEdit = 581;

// Row and column both go through the dialog's own mapping, so the tests hold no control numbers
// for the grid. Rows count from 0.
int Id(int row, int column) { return CNewPasswordDlg::ControlId(row, column); }

// The dialog takes its page limit from the current editor state. UsedPageCount gives 12, which is
// why an empty row reads 1 to 12 and page 13 is refused.
class PagesState : public model::EditorState {
public:
    unsigned CurrentLayer() const override { return 0; }
    int SnapGridStep() const override { return 0; }
    model::CellSize PreviousCellSize() const override { return {6, 8}; }
    bool IsPixelMode() const override { return false; }
    int PageRowWord() const override { return 32; }
    int UsedPageCount() const override { return kPages; }
};

// Rights are a bit set. The tests below tie 0x01 to kConf, 0x08 to kPrint, 0x40 to automatic login
// and 0x80 to automatic logout; 0x1F is the fixed set of the system password.
sPASSWORDREC Record(const char* text, BYTE rights, WORD from, WORD to) {
    sPASSWORDREC record{};
    // For four digits strncpy writes no terminator, so the end of the text comes from the record
    // having been zeroed first.
    std::strncpy(record.password, text, 4);
    record.rights = rights;
    record.fromPage = from;
    record.toPage = to;
    return record;
}

std::string Text(const CPasswordRecord* record) { return std::string(record->Record().password); }

class NewPasswordDlgTest : public ::testing::Test {
protected:
    // The state must be in place before a dialog is built, because the dialog looks it up globally
    // instead of taking it as an argument.
    void SetUp() override { model::SetCurrentEditorState(&state_); }
    void TearDown() override {
        // state_ dies with the fixture, so the global pointer is cleared first; otherwise the next
        // user would follow a dangling one.
        model::SetCurrentEditorState(nullptr);
        // A script that was queued but not used would otherwise run in the next test's dialog.
        win32::clearDialogScripts();
    }
    void add(const sPASSWORDREC& record) {
        data_.Records().push_back(new CPasswordRecord(record));
        // The count is held apart from the vector and has to be brought into step after each push.
        data_.SetCount(static_cast<BYTE>(data_.Records().size()));
    }
    // The texts of the boxes shown while the script ran.
    std::vector<std::string> shownTexts() const {
        std::vector<std::string> texts;
        for (const auto& box : boxes_.shown()) texts.push_back(box.text);
        return texts;
    }
    INT_PTR run(const win32::DialogScript& script) {
        // IDCANCEL is the result for a script that returns without ending the dialog, so tests
        // that only look at the controls need no closing press.
        win32::scriptNextDialog(script, IDCANCEL);
        CNewPasswordDlg dialog(&data_);
        return dialog.DoModal();
    }

    // Password data of a panel that takes long time-outs (01:02:05 stored), one row set.
    static void loadLongTimeouts(CPasswordData& data) {
        sPASSWORDHEADER header{};
        header.flags = kPasswordLongTimeouts;
        // 3725 = 1 * 3600 + 2 * 60 + 5, the starting text 01:02:05 of both long time-out tests.
        header.timeout = 3725;
        data.LoadFromProject(header);
        data.Records().push_back(new CPasswordRecord(Record("1111", 0x1F, 1, kPages)));
        data.SetCount(1);
    }

    PagesState state_;
    CPasswordData data_;
    win32::MessageBoxSink boxes_;
};

TEST_F(NewPasswordDlgTest, TheRowsShowTheSetAndTheSystemPasswordKeepsItsFixedRights) {
    add(Record("1111", 0x1F, 1, kPages));
    // Two rights and a page range inside the project, so ticked and unticked boxes and both page
    // edits can be told from the values of an empty row.
    add(Record("2222", 0x01 | 0x40, 3, 4));
    run([&](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "Passwords");
        for (int column = CNewPasswordDlg::kConf; column <= CNewPasswordDlg::kPage; ++column) {
            // Ticked and disabled together: the system password's rights are shown but cannot be
            // changed.
            EXPECT_TRUE(pilot.isChecked(Id(0, column))) << column;
            EXPECT_FALSE(pilot.isEnabled(Id(0, column))) << column;
        }
        EXPECT_FALSE(pilot.isEnabled(Id(0, CNewPasswordDlg::kAutoLogin)));
        EXPECT_TRUE(pilot.isEnabled(Id(0, CNewPasswordDlg::kAutoLogout))) << "row 0 has a password";
        EXPECT_EQ(pilot.text(Id(0, CNewPasswordDlg::kToPage)), std::to_string(kPages));
        EXPECT_FALSE(pilot.isEnabled(Id(0, CNewPasswordDlg::kFromPage)));

        EXPECT_EQ(pilot.text(Id(1, CNewPasswordDlg::kPassword)), "2222");
        EXPECT_TRUE(pilot.isChecked(Id(1, CNewPasswordDlg::kConf)));
        EXPECT_TRUE(pilot.isChecked(Id(1, CNewPasswordDlg::kAutoLogin)));
        EXPECT_FALSE(pilot.isChecked(Id(1, CNewPasswordDlg::kTime)));
        EXPECT_EQ(pilot.text(Id(1, CNewPasswordDlg::kFromPage)), "3");
        EXPECT_TRUE(pilot.isEnabled(Id(1, CNewPasswordDlg::kToPage)));

        // An empty row: nothing ticked, all pages, nothing to edit.
        EXPECT_EQ(pilot.text(Id(2, CNewPasswordDlg::kFromPage)), "1");
        EXPECT_EQ(pilot.text(Id(2, CNewPasswordDlg::kToPage)), std::to_string(kPages));
        EXPECT_FALSE(pilot.isEnabled(Id(2, CNewPasswordDlg::kConf)));
        EXPECT_FALSE(pilot.isEnabled(Id(2, CNewPasswordDlg::kFromPage)));

        // No stored time-out reads as ten minutes.
        EXPECT_TRUE(pilot.isVisible(kSecondsEdit));
        EXPECT_FALSE(pilot.isVisible(kHoursEdit));
        EXPECT_EQ(pilot.text(kSecondsEdit), "600");
        for (const auto& problem : win32::findLayoutProblems(pilot.dialog())) ADD_FAILURE() << problem;
        win32::renderWindowToPng(pilot.dialog(), (testsupport::dialogPictureFolder() / "Pavimo_Passwords.png").string());
    });
}

TEST_F(NewPasswordDlgTest, AFifthDigitIsTakenBackAndTypingAPasswordOpensItsRow) {
    run([&](win32::DialogPilot& pilot) {
        // type sends the keys one by one, so the fifth digit really reaches the edit and has to be
        // removed again: 12345 ends as 1234.
        pilot.type(Id(0, CNewPasswordDlg::kPassword), "12345");
        EXPECT_EQ(pilot.text(Id(0, CNewPasswordDlg::kPassword)), "1234");
        EXPECT_TRUE(pilot.isEnabled(Id(0, CNewPasswordDlg::kAutoLogout)));
        pilot.type(Id(3, CNewPasswordDlg::kPassword), "98765");
        EXPECT_EQ(pilot.text(Id(3, CNewPasswordDlg::kPassword)), "9876");
        EXPECT_TRUE(pilot.isEnabled(Id(3, CNewPasswordDlg::kAutoLogout)));
        EXPECT_TRUE(pilot.isEnabled(Id(3, CNewPasswordDlg::kToPage)));
        // Emptied again, the row closes and forgets its ticks.
        pilot.check(Id(3, CNewPasswordDlg::kAck), true);
        pilot.setText(Id(3, CNewPasswordDlg::kPassword), "");
        EXPECT_FALSE(pilot.isChecked(Id(3, CNewPasswordDlg::kAck)));
        EXPECT_FALSE(pilot.isEnabled(Id(3, CNewPasswordDlg::kAck)));
    });
    // Dropping the extra digit and closing the row happen silently, without a message box.
    EXPECT_TRUE(boxes_.shown().empty());
}

TEST_F(NewPasswordDlgTest, OkStoresTheRowsWithoutGapsAndTheSystemPasswordWithEveryPage) {
    add(Record("1111", 0x1F, 1, kPages));
    const INT_PTR result = run([&](win32::DialogPilot& pilot) {
        pilot.check(Id(0, CNewPasswordDlg::kAutoLogout), true);
        // Row 1 stays empty on purpose. The password typed in row 2 must therefore end up as the
        // second record, not the third.
        pilot.setText(Id(2, CNewPasswordDlg::kPassword), "3333");
        pilot.check(Id(2, CNewPasswordDlg::kPrint), true);
        pilot.check(Id(2, CNewPasswordDlg::kAutoLogin), true);
        pilot.setText(Id(2, CNewPasswordDlg::kFromPage), "2");
        pilot.setText(Id(2, CNewPasswordDlg::kToPage), "5");
        pilot.setText(kSecondsEdit, "120");
        pilot.press(IDOK);
    });
    // On failure the first message box is printed, since it usually names the check that kept the
    // dialog from closing.
    ASSERT_EQ(result, IDOK) << (boxes_.shown().empty() ? "" : boxes_.shown().front().text);
    ASSERT_EQ(data_.Records().size(), 2u);
    EXPECT_EQ(data_.GetCount(), 2);
    EXPECT_EQ(Text(data_.Records()[0]), "1111");
    // The fixed 0x1F plus the ticked automatic logout 0x80 gives 0x9F.
    EXPECT_EQ(data_.Records()[0]->Record().rights, 0x1F | 0x80);
    EXPECT_EQ(data_.Records()[0]->Record().fromPage, 1);
    EXPECT_EQ(data_.Records()[0]->Record().toPage, kPages);
    EXPECT_EQ(Text(data_.Records()[1]), "3333");
    // Print 0x08 and automatic login 0x40 give 0x48, with no bit taken over from the system
    // password.
    EXPECT_EQ(data_.Records()[1]->Record().rights, 0x08 | 0x40);
    EXPECT_EQ(data_.Records()[1]->Record().fromPage, 2);
    EXPECT_EQ(data_.Records()[1]->Record().toPage, 5);
    EXPECT_EQ(data_.GetTimeout(), 120);
}

// Each case leaves the dialog open with its message; the set is untouched
// until a check passes the rows.
TEST_F(NewPasswordDlgTest, RefusedSetsKeepTheDialogOpenWithTheirMessage) {
    // Each case breaks one rule. The time-outs 5, 0 and 701 lie outside 10 to 700 while the
    // password is valid; the password cases use 600, so the time-out cannot be what refuses them.
    const struct Case {
        const char* what;
        std::vector<std::pair<int, std::string>> rows;  // row, password
        const char* timeout;
        const char* message;
    } cases[] = {
        {"five seconds", {{0, "1111"}}, "5", "For selected firmware version the timeout value must be between 10 and 700 seconds."},
        {"no time-out", {{0, "1111"}}, "0", "For selected firmware version the timeout value must be between 10 and 700 seconds."},
        {"too long", {{0, "1111"}}, "701", "For selected firmware version the timeout value must be between 10 and 700 seconds."},
        {"no system password", {{1, "2222"}}, "600",
         "The first password is referred to as the System password. This password has fixed attributes and must be "
         "defined before using other passwords."},
        {"three digits", {{0, "1111"}, {1, "222"}}, "600",
         "Passwords must be four digits long and the password \"9264\" is reserved."},
        {"equal passwords", {{0, "1111"}, {4, "1111"}}, "600", "Passwords are identical"},
    };
    for (const Case& c : cases) {
        // The sink lives as long as the fixture, so without this a message from the previous case
        // could satisfy the check below.
        boxes_.clear();
        bool stayedOpen = false;
        run([&](win32::DialogPilot& pilot) {
            for (const auto& [row, text] : c.rows) pilot.setText(Id(row, CNewPasswordDlg::kPassword), text);
            pilot.setText(kSecondsEdit, c.timeout);
            pilot.press(IDOK);
            // This has to be read inside the script: once it returns, the dialog is closed with
            // IDCANCEL and would look ended in any case.
            stayedOpen = !pilot.ended();
        });
        EXPECT_TRUE(stayedOpen) << c.what;
        ASSERT_FALSE(boxes_.shown().empty()) << c.what;
        // The last box is compared, so a message shown earlier while the rows were being filled
        // does not disturb the case.
        EXPECT_EQ(boxes_.shown().back().text, c.message) << c.what;
    }
}

TEST_F(NewPasswordDlgTest, AutomaticLoginAndLogoutExcludeEachOtherAndOnlyOneRowLogsIn) {
    add(Record("1111", 0x1F, 1, kPages));
    add(Record("2222", 0x40, 1, kPages));
    add(Record("3333", 0x80, 1, kPages));
    run([&](win32::DialogPilot& pilot) {
        // Row 2 holds automatic logout and row 1 automatic login, so this one tick breaks both
        // rules. The dialog first drops row 2's logout, then row 1's login, and shows a box for
        // each.
        pilot.check(Id(2, CNewPasswordDlg::kAutoLogin), true);
        EXPECT_FALSE(pilot.isChecked(Id(2, CNewPasswordDlg::kAutoLogout)));
        EXPECT_FALSE(pilot.isChecked(Id(1, CNewPasswordDlg::kAutoLogin))) << "the other login goes";
        EXPECT_TRUE(pilot.isChecked(Id(2, CNewPasswordDlg::kAutoLogin)));
        // The opposite direction: the newer tick wins again, so login goes and the third box
        // appears.
        pilot.check(Id(2, CNewPasswordDlg::kAutoLogout), true);
        EXPECT_FALSE(pilot.isChecked(Id(2, CNewPasswordDlg::kAutoLogin)));
    });
    EXPECT_EQ(shownTexts(), (std::vector<std::string>{"Password can not have both automatic login and logout enabled.",
                                                      "Only one password can have automatic login enabled",
                                                      "Password can not have both automatic login and logout enabled."}));
}

TEST_F(NewPasswordDlgTest, TheReservedPasswordAndPagesOutsideTheProjectAreNamed) {
    add(Record("1111", 0x1F, 1, kPages));
    run([&](win32::DialogPilot& pilot) {
        pilot.setText(Id(1, CNewPasswordDlg::kPassword), "9264");
        pilot.setText(Id(2, CNewPasswordDlg::kPassword), "4444");
        // 13 is one page past the twelve in use. The focus is then moved into this edit and out
        // again, because the page number is judged when the edit is left.
        pilot.setText(Id(2, CNewPasswordDlg::kToPage), "13");
        ::SetFocus(pilot.control(Id(2, CNewPasswordDlg::kToPage)));
        ::SetFocus(pilot.control(Id(2, CNewPasswordDlg::kPassword)));
        // Lets the messages caused by the focus change run before the script ends, so their box is
        // recorded.
        win32::DialogPilot::settle();
    });
    EXPECT_EQ(shownTexts(),
              (std::vector<std::string>{"Passwords must be four digits long and the password \"9264\" is reserved.",
                                        "Page numbers for data entry must be between (1) and the current number of "
                                        "pages used. The number of pages used is shown in the lower left corner of "
                                        "the status bar"}));
}

TEST_F(NewPasswordDlgTest, HoursMinutesAndSecondsStopAtNineHours) {
    // Panels from firmware 5.40 on take time-outs of up to nine hours.
    sDISPLAYREC& display = model::CurrentDisplayRecord();
    // The display record is shared by the whole program. This copy is written back at the end so
    // that other tests see the firmware version they expect.
    const sDISPLAYREC before = display;
    display.firmwareMajor = 5;
    display.firmwareMinor = 40;
    CPasswordData longTimeouts;
    loadLongTimeouts(longTimeouts);
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_TRUE(pilot.isVisible(kHoursEdit));
        EXPECT_FALSE(pilot.isVisible(kSecondsEdit));
        EXPECT_EQ(pilot.text(kHoursEdit), "01:02:05");
        // 09:30:15 is above the limit, so the text is cut to 09:00:00 and 9 * 3600 = 32400 is in
        // the data at once, before OK is pressed.
        pilot.setText(kHoursEdit, "09:30:15");
        EXPECT_EQ(pilot.text(kHoursEdit), "09:00:00");
        EXPECT_EQ(longTimeouts.GetTimeout(), 32400);
        // Five seconds can be entered, unlike a value above the limit, but it is under the minimum
        // of ten, so OK answers with the message and stays open.
        pilot.setText(kHoursEdit, "00:00:05");
        pilot.press(IDOK);
        EXPECT_FALSE(pilot.ended());
        pilot.setText(kHoursEdit, "02:00:00");
        pilot.press(IDOK);
    }, IDCANCEL);
    CNewPasswordDlg dialog(&longTimeouts);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // 2 * 3600 seconds; the refused five seconds have left no trace.
    EXPECT_EQ(longTimeouts.GetTimeout(), 7200);
    EXPECT_EQ(shownTexts(),
              (std::vector<std::string>{"For selected firmware version the timeout value must be between 10 sec and 9 hrs."}));
    display = before;
}

TEST_F(NewPasswordDlgTest, TypedDigitsOverwriteTheTimePlacesFromTheCaret) {
    // The time edit takes digits key by key over its places and steps over
    // the colons; other characters type nothing, Backspace empties a place.
    sDISPLAYREC& display = model::CurrentDisplayRecord();
    const sDISPLAYREC before = display;
    display.firmwareMajor = 5;
    display.firmwareMinor = 40;
    struct Case {
        const char* typed;
        const char* shown;
        int timeout;
    };
    // The cases start from 01:02:05 with the caret at the front. 0130 fills hours and minutes and
    // keeps the 05: 5405 seconds. Two Backspaces then empty the minutes: 3605. In -x02 the first
    // two characters type nothing, so 02 lands in the hours: 7325. Of 0000107 six digits fill the
    // places and the 7 finds none left: 10 seconds. 0930 would give 09:30:05 and is cut to nine
    // hours.
    const Case cases[] = {
        {"0130", "01:30:05", 5405},
        {"0130\b\b", "01:00:05", 3605},
        {"-x02", "02:02:05", 7325},
        {"0000107", "00:00:10", 10},
        {"0930", "09:00:00", 32400},
    };
    for (const Case& c : cases) {
        // Fresh data for each case, since typing overwrites single places and the expected text
        // depends on the digits left standing.
        CPasswordData data;
        loadLongTimeouts(data);
        std::string shown;
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            pilot.type(kHoursEdit, c.typed);
            // The text is taken before OK, because the edit no longer exists after DoModal
            // returns.
            shown = pilot.text(kHoursEdit);
            pilot.press(IDOK);
        }, IDCANCEL);
        CNewPasswordDlg dialog(&data);
        EXPECT_EQ(dialog.DoModal(), IDOK) << c.typed;
        EXPECT_EQ(shown, c.shown) << c.typed;
        EXPECT_EQ(data.GetTimeout(), c.timeout) << c.typed;
    }
    display = before;
}

}  // namespace
