// The insert item dialog: its caption by band, OK only after a choice, and
// the right double click that acts as OK.
#include "EditorFixture.h"
#include "reportitemdialogs/InsertItemDialog.h"
#include "reporteditor/resource.h"

namespace {

using InsertItemDialogTest = EditorFixture;

// Opens the insert dialog modally under a script and checks what it shows and what it leaves in
// its members. Each script is registered before DoModal, which does not return until the dialog is
// ended. Band kinds 1 to 4 have captions of their own, and the values on either side, 0 and 5,
// fall back to the general one.
TEST_F(InsertItemDialogTest, TheCaptionNamesTheBand) {
    const struct {
        int band;
        const char* caption;
    } cases[] = {{1, "Insert item in report header"}, {2, "Insert item in report footer"},
                 {3, "Insert item in section header"}, {4, "Insert item in section footer"},
                 {0, "Insert item"}, {5, "Insert item"}};
    for (const auto& c : cases) {
        CItemsDialog dialog;
        dialog.SetBandKind(c.band);
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            EXPECT_EQ(pilot.caption(), c.caption);
            pilot.press(IDCANCEL);
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    }
}

TEST_F(InsertItemDialogTest, OkWaitsForAChoice) {
    CItemsDialog dialog;
    dialog.SetBandKind(3);
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.items(IDC_ITEM_KIND_LIST),
                  (std::vector<std::string>{"Text", "Date", "Time", "Bitmap", "Line", "Page number"}));
        EXPECT_FALSE(pilot.isEnabled(IDOK));
        EXPECT_FALSE(pilot.isVisible(IDC_INSERT_TARGET));
        EXPECT_FALSE(pilot.isVisible(IDC_INSERT_TARGET_LABEL));
        pilot.press(IDOK);
        EXPECT_FALSE(pilot.ended()) << "a disabled OK does nothing";
        // Index 4 is the fifth entry, Line, which must come back as kLine; list order and
        // selection constants therefore have to change together.
        pilot.choose(IDC_ITEM_KIND_LIST, 4);
        EXPECT_TRUE(pilot.isEnabled(IDOK));
        savePicture(pilot.dialog(), "report-insert-item.png");
        pilot.press(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_nSelection, CItemsDialog::kLine);
    // The target controls are hidden in this use, and the target stays at -1.
    EXPECT_EQ(dialog.m_nTarget, -1);

    CItemsDialog doubleClicked;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        pilot.choose(IDC_ITEM_KIND_LIST, 0);
        pilot.doubleClick(IDC_ITEM_KIND_LIST);
    });
    EXPECT_EQ(doubleClicked.DoModal(), IDOK);
    EXPECT_EQ(doubleClicked.m_nSelection, CItemsDialog::kText);
}

// Zero stands for the dialog window itself; the other value is the list's control id.
TEST_F(InsertItemDialogTest, ARightDoubleClickActsAsOkEvenWithNothingChosen) {
    for (const int target : {0, IDC_ITEM_KIND_LIST}) {
        CItemsDialog dialog;
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            const HWND window = target == 0 ? pilot.dialog() : pilot.control(target);
            ::PostMessage(window, WM_RBUTTONDBLCLK, MK_RBUTTON, MAKELPARAM(5, 5));
            // The message was posted, not sent, so the queue has to run before the result can be
            // asked for.
            win32::DialogPilot::settle();
            EXPECT_TRUE(pilot.ended()) << target;
            // Ends a dialog that ignored the click, so that the test fails instead of waiting in
            // DoModal.
            if (!pilot.ended()) pilot.press(IDCANCEL);
        });
        EXPECT_EQ(dialog.DoModal(), IDOK) << target;
        // OK can thus arrive with a selection of -1, which a caller has to expect.
        EXPECT_EQ(dialog.m_nSelection, -1) << target;
    }
}

}  // namespace
