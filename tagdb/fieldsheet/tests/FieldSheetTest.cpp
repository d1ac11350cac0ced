// The field property sheet around the plug-in's own field dialog.
#include "FieldSheetFixture.h"
#include "fieldsheet/FieldPropertySheet.h"
#include "fieldsheet/PavMsg.h"
#include "fieldsheet/resource.h"
#include "testsupport/DialogPictures.h"

namespace fieldsheettest {
namespace {

using SheetTest = FieldFixture;

// The plug-in's dialog inside the controller page: a child dialog that is
// not one of the page's own controls.
HWND driverDialogOf(HWND page) {
    // Walks the direct children in window order and takes the first one that has a child window of
    // its own. The display format control is passed over by its id, since a combo box can hold
    // child windows too and would otherwise pass for the dialog.
    for (HWND child = GetWindow(page, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
        if (GetWindow(child, GW_CHILD) != nullptr && GetDlgCtrlID(child) != IDC_FIELD_DISPLAY_FORMAT) return child;
    return nullptr;
}

TEST_F(SheetTest, TheControllerPageHostsThePluginsDialog) {
    CFieldPropertySheet sheet(context.get(), &driver, "Field");
    CFieldDriverPpg* page = sheet.AddControllerPage(FALSE, TRUE);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->HasDriverDialogTemplate()) << "the plug-in answered through the dialog callback";
    // Starts false and is set only inside the script, so the check after DoModal also fails when
    // the script never ran.
    bool hosted = false;
    // The script has to be registered before DoModal, which returns only once the sheet has
    // closed. It runs while the sheet is open, and what it captures by reference is still alive
    // then.
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        const HWND pageWindow = pageWith(pilot.dialog(), IDC_FIELD_SIGNED);
        ASSERT_NE(pageWindow, nullptr);
        hosted = page->GetDriverDialog() != nullptr && GetParent(page->GetDriverDialog()) == pageWindow;
        EXPECT_TRUE(win32::renderWindowToPng(
            pilot.dialog(), (testsupport::dialogPictureFolder() / "FieldSheet-383.png").string()));
        pilot.press(IDOK);
    });
    // OK gives 1, the value of IDOK. A cancelled sheet gives 0 and not IDCANCEL, as the later
    // tests check.
    EXPECT_EQ(sheet.DoModal(), 1);
    EXPECT_TRUE(hosted);
}

TEST_F(SheetTest, TheDeleteButtonEndsTheSheetOnlyWhenConfirmed) {
    struct Case {
        int answer;
        bool ends;
    } cases[] = {{IDCANCEL, false}, {IDOK, true}};
    // Each case builds its own sheet, because a DoModal run ends with the answer under test.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        CFieldPropertySheet sheet(context.get(), &driver, "Field");
        sheet.AddControllerPage(FALSE, TRUE);
        win32::MessageBoxSink boxes;
        // The answer is queued before the sheet runs, since the question comes up inside the
        // SendMessage of the script.
        boxes.queueAnswer(c.answer);
        bool open = false;
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            // SendMessage returns only after the command is handled, so the question is already
            // answered when the next line asks whether the sheet has ended.
            SendMessage(pilot.dialog(), WM_COMMAND, fieldsheet::kDeleteFieldButton, 0);
            open = !pilot.ended();
            // After a refused delete the sheet is still open and the script must close it, or
            // DoModal would not return. With IDCANCEL as the answer, open is true and the result
            // is 0; with IDOK, open is false and the result is kDeleteField.
            if (open) pilot.press(IDCANCEL);
        });
        const INT_PTR result = sheet.DoModal();
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].text, "Delete the current field?");
        EXPECT_EQ(open, !c.ends);
        EXPECT_EQ(result, c.ends ? fieldsheet::kDeleteField : 0);
    }
}

// Leaves out the button and its question: the value given to EndDialog must come out of DoModal
// unchanged.
TEST_F(SheetTest, ASheetEndedWithTheDeleteValueDirectlyReturnsIt) {
    CFieldPropertySheet sheet(context.get(), &driver, "Field");
    sheet.AddControllerPage(FALSE, TRUE);
    win32::scriptNextDialog([](win32::DialogPilot& pilot) { EndDialog(pilot.dialog(), fieldsheet::kDeleteField); });
    EXPECT_EQ(sheet.DoModal(), fieldsheet::kDeleteField);
}

// Only the address of this function matters here: it is stored as a hook and compared with what
// GetHook gives back.
LRESULT CALLBACK someHook(HWND, UINT, WPARAM, LPARAM) { return 0; }

// The callbacks are static and find their sheet by the number from GetCallbackNumber. Their result
// tells whether the number named a sheet, not whether the hook was kept: page type 8 gives 1, yet
// GetHook(8) stays null.
TEST_F(SheetTest, HooksAreKeptForPageTypesZeroToSevenOnly) {
    CFieldPropertySheet sheet(context.get(), &driver, "Field");
    const DWORD number = sheet.GetCallbackNumber();
    const auto hook = reinterpret_cast<LONG_PTR>(&someHook);
    EXPECT_EQ(CFieldPropertySheet::HookCallback(7, hook, number), 1);
    EXPECT_EQ(CFieldPropertySheet::HookCallback(8, hook, number), 1);
    EXPECT_EQ(CFieldPropertySheet::HookCallback(-1, hook, number), 1);
    EXPECT_EQ(sheet.GetHook(7), &someHook);
    EXPECT_EQ(sheet.GetHook(8), nullptr);
    EXPECT_EQ(CFieldPropertySheet::HookCallback(1, hook, number + 1), 0) << "a number that names no sheet";
    // With an unknown number neither callback may touch this sheet, so the hook for type 1 is
    // still null afterwards.
    EXPECT_EQ(CFieldPropertySheet::DialogCallback(nullptr, "x", nullptr, nullptr, 0, number + 1), 0);
    EXPECT_EQ(sheet.GetHook(1), nullptr);
}

TEST_F(SheetTest, SwitchingToSignedStoresTheLimitsTheDriverNarrowed) {
    field->display.minimum = 0;
    field->display.maximum = 65535;
    // The complement is computed as an int, so it is cast back to BYTE before it masks the flags.
    field->display.flags &= static_cast<BYTE>(~kDispSigned);
    DWORD expectMax = 65535, expectMin = 0;
    {
        // The expected limits come from the driver itself, run on a copy with the signed flag set.
        // The field's own record must still be unsigned when the sheet opens.
        sDISPFORMAT display = field->display;
        display.flags |= kDispSigned;
        driver.ValidateMaxMin(&display, &expectMax, &expectMin, &field->address, 0, 0);
    }
    // If the driver left 65535 as it is, the checks below would pass without any narrowing, so the
    // test stops here.
    ASSERT_NE(expectMax, 65535u) << "the plug-in narrows an unsigned word's maximum for a signed one";
    CFieldPropertySheet sheet(context.get(), &driver, "Field");
    CFieldDriverPpg* page = sheet.AddControllerPage(FALSE, TRUE);
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        // The click goes to the page's window, the parent of the control, and is handled before OK
        // is pressed.
        SendMessage(page->m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_FIELD_SIGNED, BN_CLICKED), 0);
        pilot.press(IDOK);
    });
    EXPECT_EQ(sheet.DoModal(), 1);
    EXPECT_NE(field->display.flags & kDispSigned, 0);
    // Copied into plain variables first, because EXPECT_EQ takes its arguments by reference and
    // these are members of the record.
    const DWORD maximum = field->display.maximum, minimum = field->display.minimum;
    EXPECT_EQ(maximum, expectMax);
    EXPECT_EQ(minimum, expectMin);
}

TEST_F(SheetTest, TheDisplayFormatChoiceSetsTheDataFormatAndKeepsTheFormatFlags) {
    field->indexFlags = fieldsheet::kDisplayFormatChoice;
    field->display.displayType = 0;
    // The signed flag and a base value of 2 share one byte. The whole byte is remembered, so a
    // change to either of them shows up at the end.
    field->display.flags = kDispSigned | (2 << kDispBaseShift);
    const BYTE flags = field->display.flags;
    CFieldPropertySheet sheet(context.get(), &driver, "Field");
    CFieldDriverPpg* page = sheet.AddControllerPage(FALSE, TRUE);
    std::vector<std::string> items;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        // The list belongs to the page's window, so it gets a pilot of its own; the outer pilot
        // presses OK on the sheet.
        win32::DialogPilot pagePilot(page->m_hWnd);
        items = pagePilot.items(IDC_FIELD_DISPLAY_FORMAT);
        EXPECT_TRUE(pagePilot.isVisible(IDC_FIELD_DISPLAY_FORMAT));
        // Chooses only when the second entry exists. A wrong count is then reported by the ASSERT
        // after the sheet has closed.
        if (items.size() == 2) pagePilot.choose(IDC_FIELD_DISPLAY_FORMAT, 1);
        pilot.press(IDOK);
    });
    EXPECT_EQ(sheet.DoModal(), 1);
    ASSERT_EQ(items.size(), 2u) << "the plug-in offers its ASCII format";
    // The entry at position 1 stores display type 2, so the position in the list is not the stored
    // value.
    EXPECT_EQ(field->display.displayType, 2);
    EXPECT_EQ(field->display.flags, flags);
}

// Every window below the sheet keeps the field messages it gets.
std::vector<UINT>* g_seen = nullptr;
// The procedure that recordingProc replaced. It must be set before the replacement, since each
// message is passed on to it.
WNDPROC g_previous = nullptr;
LRESULT CALLBACK recordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if ((message == fieldsheet::kFieldChanged || message == fieldsheet::kFieldDetaching) && g_seen != nullptr)
        g_seen->push_back(message);
    return CallWindowProc(g_previous, window, message, wParam, lParam);
}

TEST_F(SheetTest, AttachingARecordTellsEveryWindowBeforeAndAfter) {
    HGLOBAL otherBlock = GlobalAlloc(GHND, sizeof(tagFIELDREC));
    auto* other = static_cast<tagFIELDREC*>(GlobalLock(otherBlock));
    std::memcpy(other, field, sizeof(tagFIELDREC));
    // The copy differs from the fixture's record in this key, so a node code of 7 proves that the
    // sheet reads the attached record.
    other->address.record.nodeKey = 7;
    CFieldPropertySheet sheet(context.get(), &driver, "Field");
    sheet.AddControllerPage(FALSE, TRUE);
    std::vector<UINT> seen;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        // One window deep below the sheet: the controller page.
        const HWND page = pageWith(pilot.dialog(), IDC_FIELD_SIGNED);
        ASSERT_NE(page, nullptr);
        g_previous = reinterpret_cast<WNDPROC>(GetWindowLongPtr(page, GWLP_WNDPROC));
        SetWindowLongPtr(page, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&recordingProc));
        // Recording is on only during AttachRecord, so field messages from opening or closing the
        // sheet are not counted.
        g_seen = &seen;
        sheet.AttachRecord(other);
        g_seen = nullptr;
        SetWindowLongPtr(page, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_previous));
        pilot.press(IDCANCEL);
    });
    EXPECT_EQ(sheet.DoModal(), 0);
    // The vectors are compared in order: detaching must come before changed, each exactly once.
    EXPECT_EQ(seen, (std::vector<UINT>{fieldsheet::kFieldDetaching, fieldsheet::kFieldChanged}));
    // The context keeps pointing at the attached record although the sheet was cancelled.
    EXPECT_EQ(context->field, win32::addressOf(other));
    EXPECT_EQ(sheet.GetNodeCode(), 7);
    // GHND memory is movable, and the pointer holds only while the block is locked. It is released
    // after the last use of the sheet and the record.
    GlobalUnlock(otherBlock);
    GlobalFree(otherBlock);
}

// The sheet's owner gets the page's change reports as the two values of the
// plug-in's report.
std::vector<std::pair<DWORD, DWORD>>* g_reports = nullptr;
LRESULT CALLBACK ownerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NOTIFY && g_reports != nullptr) {
        const auto* block = reinterpret_cast<const CPavMsg::Block*>(lParam);
        // The code is checked before the data is read, because only this report is known to carry
        // two DWORDs.
        if (block->header.code == fieldsheet::kFieldChanged) {
            const auto* values = static_cast<const DWORD*>(block->data);
            g_reports->emplace_back(values[0], values[1]);
        }
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

TEST_F(SheetTest, ChangeReportsReachTheOwnerAsFieldMessages) {
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = ownerProc;
    windowClass.lpszClassName = "FieldSheetOwner";
    RegisterClass(&windowClass);
    HWND owner = CreateWindowEx(0, "FieldSheetOwner", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    CWnd ownerWnd;
    ownerWnd.Attach(owner);
    std::vector<std::pair<DWORD, DWORD>> reports;
    CFieldPropertySheet sheet(context.get(), &driver, "Field", &ownerWnd);
    CFieldDriverPpg* page = sheet.AddControllerPage(FALSE, TRUE);
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        g_reports = &reports;
        CFieldChangedMsg changed(1);
        // Sent from the plug-in's dialog to the page, not to the owner, so a recorded pair shows
        // that the page passed it on. CFieldChangedMsg(1) arrives as the pair 1 and 0.
        changed.SendNotify(page->GetDriverDialog(), page->m_hWnd);
        g_reports = nullptr;
        pilot.press(IDCANCEL);
    });
    sheet.DoModal();
    // Detached before the window is destroyed, so that ownerWnd no longer holds the handle when it
    // goes out of scope.
    ownerWnd.Detach();
    DestroyWindow(owner);
    EXPECT_EQ(reports, (std::vector<std::pair<DWORD, DWORD>>{{1, 0}}));
}

}  // namespace
}  // namespace fieldsheettest
