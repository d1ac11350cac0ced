// The window classes over the window layer: message maps and their order,
// reflected notifications, permanent and temporary objects, dialogs with
// data exchange, the application profile and the resource chain.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "afxui/afxwin.h"
#include "afxui_ids.h"
#include "win32/registry.h"
#include "win32ui/testing.h"

namespace {

// A list control that takes its own column clicks (the parent never hears of
// them) and lets item changes pass on to the parent.
class ReflectingList : public CListCtrl {
public:
    std::vector<int> clickedColumns;
    int changesSeen = 0;

protected:
    void OnColumnClick(NMHDR* header, LRESULT* result) {
        // The header is the first member of the larger structure this notification carries, so the
        // cast reaches the column number.
        clickedColumns.push_back(reinterpret_cast<NMLISTVIEW*>(header)->iSubItem);
        *result = 0;
    }
    // Returning FALSE says the change is not used up here, so the parent's own map gets it too;
    // TRUE would keep it from the parent.
    BOOL OnItemChanged(NMHDR*, LRESULT*) {
        ++changesSeen;
        return FALSE;
    }
    DECLARE_MESSAGE_MAP()
};

// The plain reflect entry always counts as handled, so column clicks end here; the EX entry lets
// its handler's return value decide.
BEGIN_MESSAGE_MAP(ReflectingList, CListCtrl)
    ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, OnColumnClick)
    ON_NOTIFY_REFLECT_EX(LVN_ITEMCHANGED, OnItemChanged)
END_MESSAGE_MAP()

class BaseTestDialog : public CDialog {
public:
    BaseTestDialog() : CDialog(IDD_AFX_TEST) {}
    // Base and derived handlers write to the same list, so it shows which of them ran and in what
    // order.
    std::vector<std::string> heard;

protected:
    void OnApply() { heard.push_back("base apply"); }
    void OnChecked() { heard.push_back("base checked"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(BaseTestDialog, CDialog)
    ON_BN_CLICKED(IDC_AFX_APPLY, OnApply)
    ON_BN_CLICKED(IDC_AFX_CHECK, OnChecked)
END_MESSAGE_MAP()

// Data exchange with every kind of control, a derived map that overrides one
// entry of its base, and notifications from a subclassed list.
class TestDialog : public BaseTestDialog {
public:
    // These starting values must show in the controls: radio 1 is the second button of the group
    // and kind 2 the third line of the box.
    CString name = "first";
    int count = 5;
    int checked = 1;
    int radio = 1;
    int kind = 2;
    ReflectingList list;
    std::vector<int> parentNotifications;
    // Runs at the end of OnInitDialog, when the list has its window and its columns.
    std::function<void(TestDialog&)> onInit;

protected:
    BOOL OnInitDialog() override {
        // The lines must be in the box before the base call, which sends the values to the
        // controls; index 2 cannot be selected in an empty box.
        for (const char* text : {"zero", "one", "two"})
            SendDlgItemMessage(IDC_AFX_KIND, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        CDialog::OnInitDialog();
        // Columns can be added only now: the exchange run by the base call is what ties the list
        // object to its control.
        list.InsertColumn(0, "Name", LVCFMT_LEFT, 80);
        list.InsertColumn(1, "Value", LVCFMT_LEFT, 80);
        if (onInit) onInit(*this);
        return TRUE;
    }
    void DoDataExchange(CDataExchange* exchange) override {
        DDX_Control(exchange, IDC_AFX_LIST, list);
        DDX_Text(exchange, IDC_AFX_NAME, name);
        DDX_Text(exchange, IDC_AFX_COUNT, count);
        // Checks the number that the line above has just exchanged, so it has to follow it
        // directly. Both limits are allowed: 99 passes, 100 does not.
        DDV_MinMaxInt(exchange, count, 0, 99);
        DDX_Check(exchange, IDC_AFX_CHECK, checked);
        // Only the first button is named; the value is the index within its group.
        DDX_Radio(exchange, IDC_AFX_RADIO_A, radio);
        DDX_CBIndex(exchange, IDC_AFX_KIND, kind);
    }
    void OnApplyHere() { heard.push_back("derived apply"); }
    // Serves both list notifications and keeps the code, so a test can tell which of them reached
    // the parent.
    void OnListNotify(NMHDR* header, LRESULT* result) {
        parentNotifications.push_back(static_cast<int>(header->code));
        *result = 0;
    }
    DECLARE_MESSAGE_MAP()
};

// The search starts in this map and goes on to the base one. Apply is found here first; the check
// box has no entry here and falls through to the base handler.
BEGIN_MESSAGE_MAP(TestDialog, BaseTestDialog)
    ON_BN_CLICKED(IDC_AFX_APPLY, OnApplyHere)
    ON_NOTIFY(LVN_COLUMNCLICK, IDC_AFX_LIST, OnListNotify)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_AFX_LIST, OnListNotify)
END_MESSAGE_MAP()

TEST(WindowClasses, DataGoesToTheControlsAndBackOnOk) {
    TestDialog dialog;
    // The script has to be set before DoModal, which does not return until the dialog has ended.
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.text(IDC_AFX_NAME), "first");
        EXPECT_EQ(pilot.text(IDC_AFX_COUNT), "5");
        EXPECT_TRUE(pilot.isChecked(IDC_AFX_CHECK));
        EXPECT_TRUE(pilot.isChecked(IDC_AFX_RADIO_B));
        EXPECT_EQ(pilot.selection(IDC_AFX_KIND), 2);
        pilot.setText(IDC_AFX_NAME, "second");
        pilot.setText(IDC_AFX_COUNT, "42");
        pilot.check(IDC_AFX_CHECK, false);
        pilot.check(IDC_AFX_RADIO_A, true);
        pilot.choose(IDC_AFX_KIND, 0);
        pilot.press(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.name, "second");
    EXPECT_EQ(dialog.count, 42);
    EXPECT_EQ(dialog.checked, 0);
    EXPECT_EQ(dialog.radio, 0);
    EXPECT_EQ(dialog.kind, 0);
    EXPECT_EQ(dialog.m_hWnd, nullptr) << "the object lets go of the destroyed window";
}

TEST(WindowClasses, FailedValidationKeepsTheDialogOpen) {
    struct Case {
        // "100" breaks the upper limit, "abc" and the empty text are not numbers, and "99" is the
        // largest value let through.
        const char* count;
        bool accepted;
    } cases[] = {{"100", false}, {"abc", false}, {"", false}, {"99", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        win32::MessageBoxSink boxes;
        TestDialog dialog;
        bool endedByOk = false;
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            pilot.setText(IDC_AFX_COUNT, c.count);
            pilot.press(IDOK);
            // Read straight after the press, so it tells whether OK itself ended the dialog and
            // not a later cancel.
            endedByOk = pilot.ended();
        }, IDCANCEL);
        dialog.DoModal();
        EXPECT_EQ(endedByOk, c.accepted);
        EXPECT_EQ(boxes.shown().size(), c.accepted ? 0u : 1u);
    }
}

TEST(WindowClasses, DerivedEntriesComeBeforeTheBaseOnes) {
    TestDialog dialog;
    win32::scriptNextDialog([](win32::DialogPilot& pilot) {
        pilot.press(IDC_AFX_APPLY);
        pilot.check(IDC_AFX_CHECK, false);
        pilot.press(IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.heard, (std::vector<std::string>{"derived apply", "base checked"}));
    // The box was cleared on the screen, yet the member keeps its starting value.
    EXPECT_EQ(dialog.checked, 1) << "Cancel exchanges nothing";
}

TEST(WindowClasses, ReflectedNotificationsStayWithTheControlUnlessItPassesThem) {
    TestDialog dialog;
    dialog.onInit = [](TestDialog& d) {
        d.list.InsertItem(0, "a");
        d.list.InsertItem(1, "b");
        // A column click made by hand and sent to the parent, the way a control reports one; the
        // parent has to hand it back to the list named in hwndFrom.
        NMLISTVIEW click{};
        click.hdr.hwndFrom = d.list.m_hWnd;
        click.hdr.idFrom = IDC_AFX_LIST;
        click.hdr.code = LVN_COLUMNCLICK;
        click.iSubItem = 1;
        d.SendMessage(WM_NOTIFY, IDC_AFX_LIST, reinterpret_cast<LPARAM>(&click));
        // This change is real, so the control sends its own notification. Others may come with it,
        // which is why the test asks for at least one.
        d.list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    };
    win32::scriptNextDialog([](win32::DialogPilot& pilot) { pilot.press(IDCANCEL); });
    dialog.DoModal();
    EXPECT_EQ(dialog.list.clickedColumns, std::vector<int>{1});
    EXPECT_GE(dialog.list.changesSeen, 1);
    ASSERT_FALSE(dialog.parentNotifications.empty());
    // A column click code among these would mean that the reflected click had also reached the
    // parent.
    for (int code : dialog.parentNotifications) EXPECT_EQ(code, static_cast<int>(LVN_ITEMCHANGED));
}

TEST(WindowClasses, TemporaryObjectsStandInForWindowsWithoutOne) {
    TestDialog dialog;
    HWND editWindow = nullptr;
    dialog.onInit = [&](TestDialog& d) {
        CWnd* edit = d.GetDlgItem(IDC_AFX_NAME);
        editWindow = edit->m_hWnd;
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(CWnd::FromHandlePermanent(edit->m_hWnd), nullptr);
        EXPECT_EQ(d.GetDlgItem(IDC_AFX_NAME), edit) << "the same temporary until the map is emptied";
        EXPECT_EQ(CWnd::FromHandle(d.list.m_hWnd), &d.list) << "a permanent object wins";
        EXPECT_EQ(CWnd::FromHandle(d.m_hWnd), &d);
        EXPECT_EQ(edit->GetParent(), &d);
        EXPECT_EQ(CWnd::FromHandle(nullptr), nullptr);
    };
    TestDialog inner;
    CWnd* kept = nullptr;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        // Looked up again here, because the temporary seen during onInit may have been dropped
        // since; the inner dialog must not drop this one.
        kept = CWnd::FromHandle(editWindow);
        win32::scriptNextDialog([](win32::DialogPilot& innerPilot) { innerPilot.press(IDCANCEL); });
        inner.DoModal();
        EXPECT_EQ(CWnd::FromHandle(editWindow), kept) << "an inner modal loop leaves the outer one's temporaries";
        pilot.press(IDCANCEL);
    });
    dialog.DoModal();
}

// A dialog made without a parent belongs to the main window, as the class
// library picks its owner: the main window is disabled while it runs, and
// the dialog, whose template gives no position, is centred over it. One
// opened from it belongs to it in turn.
TEST(WindowClasses, ADialogWithoutAParentBelongsToTheMainWindow) {
    CWinApp app("OwnerTest");
    const HWND main = CreateWindowEx(0, "Static", "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 80, 700, 500,
                                     nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(main, nullptr);
    CWnd frame;
    ASSERT_TRUE(frame.Attach(main));
    // This is where a dialog without a parent finds its owner.
    app.m_pMainWnd = &frame;
    const auto middle = [](HWND window) {
        RECT rect{};
        GetWindowRect(window, &rect);
        return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    };
    TestDialog dialog;
    TestDialog inner;
    HWND outerWindow = nullptr;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        outerWindow = pilot.dialog();
        EXPECT_EQ(GetWindow(outerWindow, GW_OWNER), main);
        EXPECT_FALSE(IsWindowEnabled(main));
        // Halving whole numbers can lose half a pixel on either window, so the centres may differ
        // by one.
        EXPECT_LE(std::abs(middle(outerWindow).x - middle(main).x), 1);
        EXPECT_LE(std::abs(middle(outerWindow).y - middle(main).y), 1);
        win32::scriptNextDialog([&](win32::DialogPilot& innerPilot) {
            EXPECT_EQ(GetWindow(innerPilot.dialog(), GW_OWNER), outerWindow);
            EXPECT_FALSE(IsWindowEnabled(outerWindow));
            innerPilot.press(IDCANCEL);
        });
        // The inner dialog names no parent either; with the outer one active, that is the owner it
        // should get, not the main window.
        SetActiveWindow(outerWindow);
        inner.DoModal();
        // Ending the inner dialog enables its own owner only; the main window waits for the outer
        // one to end.
        EXPECT_TRUE(IsWindowEnabled(outerWindow));
        EXPECT_FALSE(IsWindowEnabled(main));
        pilot.press(IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(IsWindowEnabled(main));
    // The application and the object let go of the window before it is destroyed, so neither is
    // left holding a dead handle.
    app.m_pMainWnd = nullptr;
    frame.Detach();
    DestroyWindow(main);
}

TEST(WindowClasses, AnObjectGoneBeforeItsWindowGivesTheWindowBack) {
    const HWND top = CreateWindowEx(0, "Static", "top", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(top, nullptr);
    // Kept to show that the window gets exactly this procedure back after the object has gone.
    const auto original = GetWindowLongPtr(top, GWLP_WNDPROC);
    {
        CWnd object;
        ASSERT_TRUE(object.SubclassWindow(top));
        EXPECT_NE(GetWindowLongPtr(top, GWLP_WNDPROC), original);
        EXPECT_FALSE(CWnd().Attach(top)) << "one permanent object per window";
    }
    // A window still pointing at the object's procedure would send its next message to an object
    // that no longer exists.
    EXPECT_EQ(GetWindowLongPtr(top, GWLP_WNDPROC), original);
    EXPECT_EQ(CWnd::FromHandlePermanent(top), nullptr);
    DestroyWindow(top);
}

// An object that deletes itself when its window goes, as frames do.
class SelfDeleting : public CWnd {
public:
    // The flag belongs to the caller and must outlive the object, whose destructor writes to it.
    explicit SelfDeleting(bool* deleted) : deleted_(deleted) {}
    ~SelfDeleting() override { *deleted_ = true; }

protected:
    // Nothing may touch the object after this, and it must have been made with new.
    void PostNcDestroy() override { delete this; }

private:
    bool* deleted_;
};

TEST(WindowClasses, DestroyingTheWindowDetachesAndEndsTheObject) {
    bool deleted = false;
    auto* object = new SelfDeleting(&deleted);
    ASSERT_TRUE(object->CreateEx(0, "Static", "self", WS_POPUP, CRect(0, 0, 50, 50), nullptr, 0));
    // The handle is copied first, since the object can no longer be asked for it once its window
    // is gone.
    const HWND window = object->m_hWnd;
    ::DestroyWindow(window);
    EXPECT_TRUE(deleted);
    EXPECT_EQ(CWnd::FromHandlePermanent(window), nullptr);
}

TEST(WindowClasses, ProfileKeepsValuesUnderTheApplicationKey) {
    CWinApp app("ProfileTest");
    app.SetRegistryKey("Quen\\");
    EXPECT_EQ(app.GetProfileInt("Settings", "Missing", 7), 7u);
    EXPECT_TRUE(app.WriteProfileInt("Settings", "Number", 12));
    EXPECT_EQ(app.GetProfileInt("Settings", "Number", 0), 12u);
    EXPECT_TRUE(app.WriteProfileString("Settings", "Text", "abc"));
    EXPECT_EQ(app.GetProfileString("Settings", "Text"), "abc");
    // The zero in the middle shows that the value is kept by its length and not cut off like a
    // string.
    const BYTE bytes[] = {1, 2, 0, 4};
    EXPECT_TRUE(app.WriteProfileBinary("Window", "Bytes", bytes, sizeof bytes));
    BYTE* read = nullptr;
    UINT size = 0;
    ASSERT_TRUE(app.GetProfileBinary("Window", "Bytes", &read, &size));
    // The buffer comes from new[] and is the caller's to free.
    std::unique_ptr<BYTE[]> owned(read);
    ASSERT_EQ(size, sizeof bytes);
    EXPECT_EQ(std::vector<BYTE>(read, read + size), std::vector<BYTE>(bytes, bytes + sizeof bytes));
    // "Text" was written under "Settings", so "Window" has none. The failed read also sets the
    // pointer to null; the first buffer is not lost, as it already has its owner.
    EXPECT_FALSE(app.GetProfileBinary("Window", "Text", &read, &size));
    EXPECT_EQ(read, nullptr);
    HKEY key = nullptr;
    // Opens the key by its full path, which shows how it is built: registry key, application name,
    // then section.
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Quen\\ProfileTest\\Window", 0, KEY_READ, &key), ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(AfxGetApp(), &app);
}

TEST(WindowClasses, ResourcesAreFoundAlongTheChain) {
    char text[64] = {};
    EXPECT_TRUE(AfxLoadString(IDS_AFX_GREETING, text, sizeof text));
    EXPECT_STREQ(text, "Hello from the test program");
    // No string has this id, so the search through the chain must end in failure.
    EXPECT_FALSE(AfxLoadString(9999, text, sizeof text));
    EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCE(IDD_AFX_TEST), RT_DIALOG), AfxGetResourceHandle());
}

}  // namespace
