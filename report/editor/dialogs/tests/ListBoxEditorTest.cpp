// The protected list editor: refusals of the built-in entries, and the
// messages that keep the owner's array in step with the list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reportdialogs/SECListBoxEditorEx.h"
#include "reporteditor/resource.h"
#include "test_dialogs.h"
#include "win32ui/application.h"
#include "win32ui/testing.h"

namespace {

struct Heard {
    UINT message;
    WPARAM index;
    std::string text;
    int countThen;  // entries in the list when the message came
};

// A dialog owning the list, recording what the editor tells it.
class ListOwner : public CDialog {
public:
    ListOwner() : CDialog(IDD_TEST_LIST_OWNER) {}
    std::vector<Heard> heard;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message >= LBE_ENTRY_DELETING && message <= LBE_ENTRY_RENAMED) {
            const auto count = static_cast<int>(SendDlgItemMessage(IDC_TEST_LIST, LB_GETCOUNT));
            heard.push_back({message, wParam, lParam != 0 ? reinterpret_cast<const char*>(lParam) : "", count});
            return 0;
        }
        return CDialog::WindowProc(message, wParam, lParam);
    }
};

class ListBoxEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        win32::ensureGuiApplication();
        ASSERT_TRUE(owner.Create(IDD_TEST_LIST_OWNER));
        owner.ShowWindow(SW_SHOW);
        for (int i = 0; i < 20; ++i)
            owner.SendDlgItemMessage(IDC_TEST_LIST, LB_ADDSTRING, 0,
                                     reinterpret_cast<LPARAM>(("E" + std::to_string(i)).c_str()));
        ASSERT_TRUE(editor.Initialize(&owner, IDC_TEST_LIST, LBE_REPORT_STYLE_FLAGS));
        editor.SetProtection(16, 16, TRUE);
    }
    void TearDown() override { owner.DestroyWindow(); }

    std::vector<std::string> entries() {
        win32::DialogPilot pilot(owner.m_hWnd);
        return pilot.items(IDC_TEST_LIST);
    }
    std::vector<std::string> shownTexts() {
        std::vector<std::string> texts;
        for (const auto& box : boxes.shown()) texts.push_back(box.text);
        return texts;
    }

    ListOwner owner;
    SECListBoxEditorEx editor{7, 7, TRUE};
    win32::MessageBoxSink boxes;
};

TEST_F(ListBoxEditorTest, DeletingHonoursTheProtectedCountAndTellsTheOwnerFirst) {
    EXPECT_FALSE(editor.DeleteEntry(15));
    EXPECT_EQ(shownTexts(), std::vector<std::string>{"Default entries can not be deleted."});
    EXPECT_TRUE(owner.heard.empty());
    EXPECT_EQ(entries().size(), 20u);

    EXPECT_TRUE(editor.DeleteEntry(16));
    ASSERT_EQ(owner.heard.size(), 1u);
    EXPECT_EQ(owner.heard[0].message, LBE_ENTRY_DELETING);
    EXPECT_EQ(owner.heard[0].index, 16u);
    EXPECT_EQ(owner.heard[0].countThen, 20) << "the owner hears before the entry goes";
    const auto left = entries();
    ASSERT_EQ(left.size(), 19u);
    EXPECT_EQ(left[16], "E17");
    EXPECT_FALSE(editor.DeleteEntry(19)) << "no such entry: nothing asked, nothing shown";
    EXPECT_EQ(boxes.shown().size(), 1u);
}

TEST_F(ListBoxEditorTest, AddedAndRenamedEntriesReachTheOwnerWithIndexAndText) {
    EXPECT_EQ(editor.NewEntry("Fresh"), 20);
    EXPECT_EQ(editor.NewEntry(""), -1) << "an empty name adds nothing";
    EXPECT_FALSE(editor.RenameEntry(15, "Not allowed"));
    EXPECT_TRUE(editor.RenameEntry(16, "Renamed"));
    ASSERT_EQ(owner.heard.size(), 2u);
    EXPECT_EQ(owner.heard[0].message, LBE_ENTRY_ADDED);
    EXPECT_EQ(owner.heard[0].index, 20u);
    EXPECT_EQ(owner.heard[0].text, "Fresh");
    EXPECT_EQ(owner.heard[1].message, LBE_ENTRY_RENAMED);
    EXPECT_EQ(owner.heard[1].index, 16u);
    EXPECT_EQ(owner.heard[1].text, "Renamed");
    EXPECT_EQ(shownTexts(), std::vector<std::string>{"Default entries can not be renamed."});
    const auto now = entries();
    EXPECT_EQ(now[16], "Renamed");
    EXPECT_EQ(now[20], "Fresh");
}

TEST_F(ListBoxEditorTest, NoMoveFlagRefusesEveryMove) {
    const auto before = entries();
    editor.NewEntry("Mine");
    const struct {
        int index;
        BOOL up;
    } moves[] = {{0, FALSE}, {15, TRUE}, {16, FALSE}, {18, TRUE}, {20, TRUE}};
    for (const auto& move : moves) EXPECT_FALSE(editor.MoveEntry(move.index, move.up)) << move.index;
    EXPECT_EQ(shownTexts(), std::vector<std::string>(std::size(moves), "Default entries can not be moved."));
    auto expected = before;
    expected.push_back("Mine");
    EXPECT_EQ(entries(), expected);

    editor.SetProtection(16, 16, FALSE);
    EXPECT_TRUE(editor.MoveEntry(17, TRUE));
    EXPECT_FALSE(editor.MoveEntry(0, TRUE)) << "nothing above the first entry";
    EXPECT_EQ(entries()[16], "E17");
    EXPECT_EQ(entries()[17], "E16");
}

// The same rules through the editing bar and the in-place edit.
TEST_F(ListBoxEditorTest, BarButtonsAndInPlaceEditFollowTheRules) {
    owner.SendDlgItemMessage(IDC_TEST_LIST, LB_SETCURSEL, 3);
    ::SendMessage(::GetDlgItem(editor.m_hWnd, SECListBoxEditorEx::kDeleteButton), BM_CLICK, 0, 0);
    ::SendMessage(::GetDlgItem(editor.m_hWnd, SECListBoxEditorEx::kUpButton), BM_CLICK, 0, 0);
    EXPECT_EQ(shownTexts(), (std::vector<std::string>{"Default entries can not be deleted.",
                                                       "Default entries can not be moved."}));

    win32::DialogPilot pilot(owner.m_hWnd);
    pilot.doubleClick(IDC_TEST_LIST);
    EXPECT_FALSE(editor.IsEditing()) << "entry 3 is built in";

    pilot.choose(IDC_TEST_LIST, 17);
    pilot.doubleClick(IDC_TEST_LIST);
    ASSERT_TRUE(editor.IsEditing());
    ::SetWindowText(editor.GetEditWindow(), "Edited");
    editor.EndEdit(TRUE);
    EXPECT_FALSE(editor.IsEditing());
    EXPECT_EQ(entries()[17], "Edited");

    ::SendMessage(::GetDlgItem(editor.m_hWnd, SECListBoxEditorEx::kNewButton), BM_CLICK, 0, 0);
    ASSERT_TRUE(editor.IsEditing());
    ::SetWindowText(editor.GetEditWindow(), "Typed");
    editor.EndEdit(TRUE);
    EXPECT_EQ(entries().back(), "Typed");

    ::SendMessage(::GetDlgItem(editor.m_hWnd, SECListBoxEditorEx::kNewButton), BM_CLICK, 0, 0);
    ::SetWindowText(editor.GetEditWindow(), "Dropped");
    editor.EndEdit(FALSE);
    EXPECT_EQ(entries().size(), 21u) << "a cancelled edit adds nothing";

    // Leaving the edit takes its text, as Enter does.
    ::SendMessage(::GetDlgItem(editor.m_hWnd, SECListBoxEditorEx::kNewButton), BM_CLICK, 0, 0);
    ::SetWindowText(editor.GetEditWindow(), "Left");
    ::SetFocus(owner.GetDlgItem(IDC_TEST_LIST)->m_hWnd);
    win32::DialogPilot::settle();
    EXPECT_FALSE(editor.IsEditing());
    EXPECT_EQ(entries().back(), "Left");

    ASSERT_EQ(owner.heard.size(), 3u);
    EXPECT_EQ(owner.heard[0].message, LBE_ENTRY_RENAMED);
    EXPECT_EQ(owner.heard[1].message, LBE_ENTRY_ADDED);
    EXPECT_EQ(owner.heard[1].index, 20u);
    EXPECT_EQ(owner.heard[2].index, 21u);
}

}  // namespace
