// Property sheets over the window layer's tab control: pages made when first
// shown, leaving a page only when it agrees, OK and Cancel reaching every
// page, pages added and removed while the sheet runs, and child sheets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "afxui/afxwin.h"
#include "afxui_ids.h"
#include "testsupport/DialogPictures.h"
#include "win32ui/application.h"
#include "win32ui/testing.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {

// A log shared by the page classes below, written in the order their hooks run. It outlives a
// single test, so a test that reads it must clear it first.
std::vector<std::string> events;

class FirstPage : public CPropertyPage {
public:
    // No caption string is given here, so the tab's text "First" comes from the dialog template;
    // SecondPage names a string resource instead.
    FirstPage() : CPropertyPage(IDD_AFX_PAGE_ONE) {}
    CString value = "start";
    bool refuseToLeave = false;

protected:
    // The same call serves both directions: it fills the edit box from value and copies the typed
    // text back when the page's data is saved.
    void DoDataExchange(CDataExchange* exchange) override { DDX_Text(exchange, IDC_AFX_PAGE_EDIT, value); }
    BOOL OnSetActive() override {
        events.push_back("first active");
        return CPropertyPage::OnSetActive();
    }
    BOOL OnKillActive() override {
        events.push_back("first leaves");
        // A refusal skips the base class, so the sheet gets FALSE and stays on this page.
        return refuseToLeave ? FALSE : CPropertyPage::OnKillActive();
    }
    void OnOK() override {
        events.push_back("first ok");
        CPropertyPage::OnOK();
    }
    void OnCancel() override { events.push_back("first cancel"); }
};

class SecondPage : public CPropertyPage {
public:
    SecondPage() : CPropertyPage(IDD_AFX_PAGE_TWO, IDS_AFX_PAGE_TWO) {}

protected:
    BOOL OnSetActive() override {
        events.push_back("second active");
        return TRUE;
    }
    void OnOK() override { events.push_back("second ok"); }
};

std::vector<std::string> tabTexts(HWND sheet) { return win32::tabTexts(::GetDlgItem(sheet, AFX_IDC_TAB_CONTROL)); }

// Changes the tab as a user does: the sheet is asked, then told.
void chooseTab(HWND sheet, int index) {
    const HWND tab = ::GetDlgItem(sheet, AFX_IDC_TAB_CONTROL);
    // Asking the control where the tab lies lets the click hit its centre whatever the font or the
    // text width. An index with no tab would leave the rectangle empty and send the click to (0,
    // 0).
    RECT rect{};
    ::SendMessage(tab, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect));
    ::SendMessage(tab, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2));
    ::SendMessage(tab, WM_LBUTTONUP, 0, MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2));
    win32::DialogPilot::settle();
}

TEST(PropertySheet, PagesAreMadeWhenShownAndOkReachesEachMadePage) {
    events.clear();
    FirstPage first;
    SecondPage second;
    CPropertySheet sheet(IDS_AFX_SHEET);
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    // The script has to be registered before DoModal, which blocks until the sheet closes. It runs
    // while the sheet is open, so it may use the test's locals by reference.
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "Settings");
        EXPECT_EQ(tabTexts(pilot.dialog()), (std::vector<std::string>{"First", "Second"}));
        EXPECT_NE(first.m_hWnd, nullptr);
        // A page's window is made the first time the page is shown, so code that reads a page's
        // controls must first make sure that its handle isn't null.
        EXPECT_EQ(second.m_hWnd, nullptr) << "not shown yet";
        ::SetDlgItemText(first.m_hWnd, IDC_AFX_PAGE_EDIT, "typed");
        win32::renderWindowToPng(pilot.dialog(), (testsupport::dialogPictureFolder() / "afxui-property-sheet.png").string());
        chooseTab(pilot.dialog(), 1);
        EXPECT_EQ(sheet.GetActiveIndex(), 1);
        EXPECT_TRUE(::IsWindowVisible(second.m_hWnd));
        EXPECT_FALSE(::IsWindowVisible(first.m_hWnd));
        EXPECT_FALSE(pilot.isEnabled(ID_APPLY_NOW));
        // A page that is hidden by now can still report a change; Apply belongs to the sheet, not
        // to the page shown.
        first.SetModified();
        EXPECT_TRUE(pilot.isEnabled(ID_APPLY_NOW));
        // Tab order runs from the sheet's buttons into the page shown.
        const HWND check = ::GetDlgItem(second.m_hWnd, IDC_AFX_CHECK);
        // Apply is the last of the sheet's buttons, so the next stop is the first control of the
        // page shown. The line after it checks the same step backwards.
        EXPECT_EQ(::GetNextDlgTabItem(pilot.dialog(), ::GetDlgItem(pilot.dialog(), ID_APPLY_NOW), FALSE), check);
        EXPECT_EQ(::GetNextDlgTabItem(pilot.dialog(), check, TRUE), ::GetDlgItem(pilot.dialog(), ID_APPLY_NOW));
        pilot.press(IDOK);
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(first.value, "typed");
    // "first leaves" comes from the tab change, not from OK. On OK both pages are told in page
    // order, though the first is hidden. The second page's leaving isn't logged because SecondPage
    // doesn't override OnKillActive.
    EXPECT_EQ(events, (std::vector<std::string>{"first active", "first leaves", "second active", "first ok", "second ok"}));
    // The page objects outlive the sheet's run, but their windows don't.
    EXPECT_EQ(first.m_hWnd, nullptr);
}

// The title bar: the caption as given, or followed by "Properties" when the
// header asks for a properties title, also when the title changes later.
TEST(PropertySheet, APropertiesTitleFollowsTheCaption) {
    struct Case {
        const char* caption;
        DWORD flags;
        const char* shown;
        const char* retitled;  // after SetTitle("Pump", flags) while the sheet runs
    };
    const Case cases[] = {
        {"Settings", 0, "Settings", "Pump"},
        {"Simple", PSH_PROPTITLE, "Simple Properties", "Pump Properties"},
        {"", PSH_PROPTITLE, "Properties", "Pump Properties"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        FirstPage first;
        CPropertySheet sheet(c.caption);
        // The flag is added to those the constructor set, and before DoModal, because the caption
        // is built when the sheet opens.
        sheet.m_psh.dwFlags |= c.flags;
        sheet.AddPage(&first);
        std::string shown, retitled;
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            shown = pilot.caption();
            // The flags are passed again with the new title: with PSH_PROPTITLE "Pump" shows as
            // "Pump Properties", with 0 it stays "Pump".
            sheet.SetTitle("Pump", c.flags);
            retitled = pilot.caption();
            pilot.press(IDCANCEL);
        });
        sheet.DoModal();
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(retitled, c.retitled);
    }
}

// A wizard page that answers Back and Next as it is told and asks for the
// buttons it is given.
class WizardPage : public CPropertyPage {
public:
    // The parameter hides the member of the same name; in the initialiser, the outer buttons is
    // the member and the inner one the parameter.
    WizardPage(UINT templateId, DWORD buttons) : CPropertyPage(templateId), buttons(buttons) {}
    // Answers to the Back and Next buttons: 0 goes to the neighbouring page, -1 stays, and another
    // value is the template ID of the page to go to.
    LRESULT back = 0, next = 0;
    // FALSE keeps the wizard open when Finish is pressed.
    BOOL finish = TRUE;
    DWORD buttons;

protected:
    BOOL OnSetActive() override {
        // Set on each activation, because the buttons belong to the sheet and would otherwise keep
        // the state the previous page asked for.
        GetSheet()->SetWizardButtons(buttons);
        return TRUE;
    }
    LRESULT OnWizardBack() override { return back; }
    LRESULT OnWizardNext() override { return next; }
    BOOL OnWizardFinish() override { return finish; }
};

TEST(PropertySheet, AWizardFollowsItsPagesAnswersAndEndsWithFinish) {
    // The pages take the indexes 0, 1 and 2 in this order, which are the numbers checked below.
    // Only the last one asks for Finish.
    WizardPage first(IDD_AFX_PAGE_ONE, PSWIZB_NEXT), second(IDD_AFX_TEST, PSWIZB_BACK | PSWIZB_NEXT),
        last(IDD_AFX_PAGE_TWO, PSWIZB_BACK | PSWIZB_FINISH);
    first.next = IDD_AFX_PAGE_TWO;  // skips the second page
    last.back = -1;
    CPropertySheet sheet("Wizard");
    sheet.SetWizardMode();
    for (CPropertyPage* page : {static_cast<CPropertyPage*>(&first), static_cast<CPropertyPage*>(&second),
                                static_cast<CPropertyPage*>(&last)})
        sheet.AddPage(page);
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_EQ(::GetDlgItem(pilot.dialog(), AFX_IDC_TAB_CONTROL), nullptr);
        EXPECT_FALSE(pilot.isEnabled(ID_WIZBACK));
        EXPECT_TRUE(pilot.isEnabled(ID_WIZNEXT));
        EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(pilot.dialog(), ID_WIZFINISH)));
        pilot.press(ID_WIZNEXT);
        // The first page answered with the last page's template ID, so the wizard goes from index
        // 0 straight to 2.
        EXPECT_EQ(sheet.GetActiveIndex(), 2);
        EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(pilot.dialog(), ID_WIZFINISH)));
        EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(pilot.dialog(), ID_WIZNEXT)));
        pilot.press(ID_WIZBACK);
        EXPECT_EQ(sheet.GetActiveIndex(), 2) << "-1 keeps the page";
        last.back = 0;
        pilot.press(ID_WIZBACK);
        // An answer of 0 goes to the page before by position, not to the one visited before: the
        // wizard came from index 0 and now shows 1 for the first time.
        EXPECT_EQ(sheet.GetActiveIndex(), 1);
        EXPECT_TRUE(pilot.isEnabled(ID_WIZBACK));
        // The second page's next is still 0, so this leads to the neighbouring last page, where
        // Finish is tried.
        pilot.press(ID_WIZNEXT);
        last.finish = FALSE;
        pilot.press(ID_WIZFINISH);
        EXPECT_FALSE(pilot.ended());
        last.finish = TRUE;
        pilot.press(ID_WIZFINISH);
    });
    // A finished wizard returns the Finish button's ID, not IDOK, so callers have to compare with
    // ID_WIZFINISH.
    EXPECT_EQ(sheet.DoModal(), ID_WIZFINISH);
    EXPECT_EQ(second.m_hWnd, nullptr);
}

TEST(PropertySheet, APageThatRefusesToLeaveKeepsItsTab) {
    events.clear();
    win32::MessageBoxSink boxes;
    FirstPage first;
    SecondPage second;
    first.refuseToLeave = true;
    CPropertySheet sheet("Refusing");
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        chooseTab(pilot.dialog(), 1);
        EXPECT_EQ(sheet.GetActiveIndex(), 0);
        // The control's own selection is checked too: after a refused click it must agree with the
        // sheet, or the wrong tab would look chosen.
        EXPECT_EQ(::SendDlgItemMessage(pilot.dialog(), AFX_IDC_TAB_CONTROL, TCM_GETCURSEL, 0, 0), 0);
        // A change made from code asks the page just as a click does, and reports the refusal as
        // FALSE.
        EXPECT_FALSE(sheet.SetActivePage(1));
        // OK asks the active page first, so the refusal keeps the sheet open. Cancel doesn't need
        // the page's consent and is the way out here.
        pilot.press(IDOK);
        EXPECT_FALSE(pilot.ended());
        pilot.press(IDCANCEL);
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(second.m_hWnd, nullptr);
    // Searched for instead of comparing the whole log, since the refused attempts before it leave
    // their own entries.
    EXPECT_NE(std::find(events.begin(), events.end(), "first cancel"), events.end());
}

TEST(PropertySheet, PagesComeAndGoWhileTheSheetRuns) {
    FirstPage first;
    SecondPage second;
    SecondPage third;
    // The last argument is the index of the page to start on, so the second page is the one made
    // first.
    CPropertySheet sheet("Changing", nullptr, 1);
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_EQ(sheet.GetActiveIndex(), 1) << "the start page";
        sheet.AddPage(&third);
        EXPECT_EQ(tabTexts(pilot.dialog()).size(), 3u);
        sheet.RemovePage(&second);
        // The second and third pages share a class and so a tab text: after the removal "Second"
        // stands for the third page. That is why the next check compares page pointers.
        EXPECT_EQ(tabTexts(pilot.dialog()), (std::vector<std::string>{"First", "Second"}));
        EXPECT_EQ(sheet.GetActivePage(), &third) << "the next page takes the removed one's place";
        EXPECT_NE(third.m_hWnd, nullptr);
        // Removing a page in front of the active one moves the active index from 1 down to 0,
        // while the page shown stays the same.
        sheet.RemovePage(0);
        EXPECT_EQ(sheet.GetActiveIndex(), 0);
        EXPECT_EQ(sheet.GetPageCount(), 1);
        pilot.press(IDCANCEL);
    });
    sheet.DoModal();
    EXPECT_EQ(second.m_hWnd, nullptr);
}

// A page that, on leaving, replaces the page the sheet is about to show:
// the sheet shows the replacement, never the removed page.
class ReplacingPage : public FirstPage {
public:
    // Both pointers are set by the test and not owned here; while either is null the page behaves
    // like a plain FirstPage.
    CPropertySheet* sheet = nullptr;
    CPropertyPage* replacement = nullptr;

protected:
    BOOL OnKillActive() override {
        // The swap takes place while the sheet is waiting for the answer. With two pages, removing
        // index 1 and adding at the end puts the replacement at index 1 again. Clearing
        // replacement keeps a later call from swapping once more.
        if (sheet && replacement) {
            sheet->RemovePage(1);
            sheet->AddPage(replacement);
            replacement = nullptr;
        }
        return FirstPage::OnKillActive();
    }
};

TEST(PropertySheet, APageReplacedWhileTheSheetLeavesAnotherIsTheOneShown) {
    ReplacingPage first;
    SecondPage second, replacement;
    CPropertySheet sheet("Replace");
    first.sheet = &sheet;
    first.replacement = &replacement;
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    CPropertyPage* shown = nullptr;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        // The sheet must look up index 1 after the old page has agreed to leave; a page pointer
        // fetched earlier would still be the removed second page.
        EXPECT_TRUE(sheet.SetActivePage(1));
        // Recorded while the sheet runs and compared after DoModal, when the active page can no
        // longer be relied on.
        shown = sheet.GetActivePage();
        pilot.press(IDCANCEL);
    });
    sheet.DoModal();
    EXPECT_EQ(shown, &replacement);
    EXPECT_EQ(second.m_hWnd, nullptr) << "the removed page was never made";
}

TEST(PropertySheet, ControlPageKeysMoveBetweenPages) {
    FirstPage first;
    SecondPage second;
    CPropertySheet sheet("Keys");
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    std::vector<int> pages;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        const HWND edit = ::GetDlgItem(first.m_hWnd, IDC_AFX_PAGE_EDIT);
        // Starting from page 0, Page Down gives 1, the next Page Down wraps round to 0, and Page
        // Up wraps back to 1. The keys go to windows inside the pages, so this also covers their
        // way up to the sheet.
        for (Qt::Key key : {Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_PageUp}) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier);
            QCoreApplication::sendEvent(win32::widgetOfWindow(key == Qt::Key_PageUp ? second.m_hWnd : edit), &press);
            win32::DialogPilot::settle();
            pages.push_back(sheet.GetActiveIndex());
        }
        // Without Control the key belongs to the edit box and the index stays at 1, the last
        // number in the expected list.
        QKeyEvent plain(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
        QCoreApplication::sendEvent(win32::widgetOfWindow(edit), &plain);
        pages.push_back(sheet.GetActiveIndex());
        pilot.press(IDCANCEL);
    });
    sheet.DoModal();
    EXPECT_EQ(pages, (std::vector<int>{1, 0, 1, 1}));
}

TEST(PropertySheet, AChildSheetLivesInsideItsParentWithoutButtons) {
    WNDCLASS hostClass{};
    hostClass.lpfnWndProc = &DefWindowProc;
    hostClass.lpszClassName = "SheetHost";
    RegisterClass(&hostClass);
    const HWND host = CreateWindowEx(0, "SheetHost", "host", WS_POPUP, 0, 0, 500, 400, nullptr, nullptr, nullptr, nullptr);
    ::ShowWindow(host, SW_SHOW);
    CWnd parent;
    parent.Attach(host);
    FirstPage first;
    CPropertySheet sheet;
    sheet.AddPage(&first);
    // Create returns at once, unlike DoModal, so the checks follow directly and the test has to
    // destroy the sheet itself.
    ASSERT_TRUE(sheet.Create(&parent));
    EXPECT_EQ(::GetParent(sheet.m_hWnd), host);
    EXPECT_TRUE(sheet.GetStyle() & WS_CHILD);
    EXPECT_EQ(::GetDlgItem(sheet.m_hWnd, IDOK), nullptr);
    ASSERT_NE(first.m_hWnd, nullptr);
    const CRect area = sheet.GetPageRect();
    CRect page;
    first.GetWindowRect(&page);
    // GetWindowRect gives screen coordinates and GetPageRect the sheet's client coordinates, so
    // the page's rectangle is converted before the two are compared.
    sheet.ScreenToClient(&page);
    EXPECT_EQ(page, area);
    ASSERT_NE(sheet.GetTabControl(), nullptr);
    EXPECT_EQ(sheet.GetTabControl()->GetItemCount(), 1);
    sheet.DestroyWindow();
    // The host is taken back from the CWnd before it is destroyed through its handle, so that
    // parent is not left holding a dead window.
    parent.Detach();
    ::DestroyWindow(host);
}

}  // namespace
