// The resizing engine on a dialog of the test program's own resources: how
// controls follow a change of size, the size bounds, the grip, transparent
// group boxes and the stored placement.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "mec/CResize.h"
#include "testsupport/DialogPictures.h"
#include "win32/registry.h"
#include "win32ui/testing.h"
#include "window_classes_dialog.h"

namespace {

// A resizable dialog whose controls the test registers once it exists.
class ResizableDialog : public CResizeDialog {
public:
    explicit ResizableDialog(UINT flags = 0) : CResizeDialog(IDD_WC_TEST, nullptr, flags) {}
    CResize& engine() { return m_resize; }
    std::function<void(ResizableDialog&)> registerControls;

protected:
    BOOL OnInitDialog() override {
        CResizeDialog::OnInitDialog();
        if (registerControls) registerControls(*this);
        return TRUE;
    }
};

CRect childRect(const CWnd& parent, int id) {
    CRect rect;
    const HWND control = ::GetDlgItem(parent.m_hWnd, id);
    ::GetWindowRect(control, &rect);
    ::MapWindowPoints(nullptr, parent.m_hWnd, reinterpret_cast<POINT*>(static_cast<RECT*>(&rect)), 2);
    return rect;
}

CRect windowRect(const CWnd& window) {
    CRect rect;
    window.GetWindowRect(&rect);
    return rect;
}

void resizeBy(CWnd& window, int dx, int dy) {
    const CRect now = windowRect(window);
    window.SetWindowPos(nullptr, 0, 0, now.Width() + dx, now.Height() + dy, SWP_NOMOVE | SWP_NOZORDER);
}

TEST(Resize, FactorsOfOneControlAddUp) {
    ResizableDialog dialog;
    dialog.registerControls = [](ResizableDialog& d) {
        d.engine().SetResize(IDC_WC_EDIT, 0, 0, 0.5f, 0);
        d.engine().SetResize(IDC_WC_EDIT, REALRECT{0, 0, 0.5f, 0});
        d.engine().SetResize(9999, 1, 1, 1, 1);  // no such control: nothing
    };
    ASSERT_TRUE(dialog.Create(IDD_WC_TEST));
    ASSERT_EQ(dialog.engine().GetItemCount(), 2) << "the grip and the edit box";
    const CResize::CItem* edit = dialog.engine().GetItem(1);
    EXPECT_EQ(edit->m_rcFactors.left, 0.0f);
    EXPECT_EQ(edit->m_rcFactors.right, 1.0f);
    dialog.DestroyWindow();
}

TEST(Resize, ControlsFollowTheirShareOfTheChange) {
    ResizableDialog dialog;
    dialog.registerControls = [](ResizableDialog& d) {
        d.engine().SetResize(IDOK, 1, 1, 1, 1);
        d.engine().SetResize(IDC_WC_EDIT, 0, 0, 1, 0);
        d.engine().SetResize(IDC_WC_BUTTON, 0.5f, 0, 0.5f, 0);
        SIZING table[] = {{IDC_WC_LIST, {0, 0, 1, 1}},
                          {IDC_WC_LISTBOX, {1, 0, 1, 0}},
                          {IDC_WC_GROUP, {0, 0, 0, 0}},
                          {IDC_WC_LABEL, {0, 0, 0, 0}}};
        d.engine().SetResize(table);
    };
    ASSERT_TRUE(dialog.Create(IDD_WC_TEST));
    dialog.ShowWindow(SW_SHOW);
    const CRect ok = childRect(dialog, IDOK);
    const CRect edit = childRect(dialog, IDC_WC_EDIT);
    const CRect button = childRect(dialog, IDC_WC_BUTTON);
    const CRect list = childRect(dialog, IDC_WC_LIST);
    const CRect grip = childRect(dialog, MEC_SIZE_GRIP_ID);

    resizeBy(dialog, 100, 40);
    win32::DialogPilot::settle();
    EXPECT_EQ(childRect(dialog, IDOK), CRect(ok.left + 100, ok.top + 40, ok.right + 100, ok.bottom + 40));
    EXPECT_EQ(childRect(dialog, IDC_WC_EDIT), CRect(edit.left, edit.top, edit.right + 100, edit.bottom));
    EXPECT_EQ(childRect(dialog, IDC_WC_BUTTON), CRect(button.left + 50, button.top, button.right + 50, button.bottom));
    EXPECT_EQ(childRect(dialog, IDC_WC_LIST), CRect(list.left, list.top, list.right + 100, list.bottom + 40));
    EXPECT_EQ(childRect(dialog, MEC_SIZE_GRIP_ID).BottomRight().x, grip.BottomRight().x + 100);

    // A control that went is skipped, but its edges still follow.
    ::DestroyWindow(::GetDlgItem(dialog.m_hWnd, IDC_WC_EDIT));
    resizeBy(dialog, 20, 0);
    EXPECT_EQ(childRect(dialog, IDOK).left, ok.left + 120);
    dialog.DestroyWindow();
}

// Pictures of a dialog laid out the usual way, before and after the user
// made it larger.
TEST(Resize, PicturesBeforeAndAfterResizing) {
    ResizableDialog dialog;
    dialog.registerControls = [](ResizableDialog& d) {
        SIZING table[] = {{IDC_WC_EDIT, {0, 0, 1, 0}},
                          {IDC_WC_COMBO, {1, 0, 1, 0}},
                          {IDC_WC_LISTBOX, {0, 0, 1, 0}},
                          {IDC_WC_LIST, {0, 0, 1, 1}}};
        d.engine().SetResize(table);
        for (int id : {IDC_WC_BUTTON, IDOK, IDCANCEL}) d.engine().SetResize(id, 1, 1, 1, 1);
    };
    ASSERT_TRUE(dialog.Create(IDD_WC_TEST));
    dialog.ShowWindow(SW_SHOW);
    const std::filesystem::path folder = testsupport::dialogPictureFolder();
    EXPECT_TRUE(win32::renderWindowToPng(dialog.m_hWnd, (folder / "mec-resizable-before.png").string()));
    resizeBy(dialog, 160, 90);
    win32::DialogPilot::settle();
    for (const std::string& problem : win32::findLayoutProblems(dialog.m_hWnd)) ADD_FAILURE() << problem;
    EXPECT_TRUE(win32::renderWindowToPng(dialog.m_hWnd, (folder / "mec-resizable-after.png").string()));
    dialog.DestroyWindow();
}

TEST(Resize, TheGripSitsInTheCornerUnlessItIsLeftOut) {
    for (const UINT flags : {0u, 0x01u}) {
        SCOPED_TRACE(flags);
        ResizableDialog dialog(flags);
        ASSERT_TRUE(dialog.Create(IDD_WC_TEST));
        const HWND grip = ::GetDlgItem(dialog.m_hWnd, MEC_SIZE_GRIP_ID);
        EXPECT_EQ(grip != nullptr, flags == 0);
        if (grip != nullptr) {
            CRect client;
            dialog.GetClientRect(&client);
            EXPECT_EQ(childRect(dialog, MEC_SIZE_GRIP_ID), CRect(client.right - 16, client.bottom - 16, client.right, client.bottom));
        }
        EXPECT_TRUE(dialog.GetStyle() & WS_THICKFRAME);
        EXPECT_TRUE(dialog.GetStyle() & WS_CLIPCHILDREN);
        dialog.DestroyWindow();
    }
}

TEST(Resize, SizeBoundsFollowTheFlags) {
    struct Case {
        UINT flags;
        bool widthFixed;
        bool heightFixed;
        bool minimum;
    } cases[] = {{0, false, false, true}, {0x02, true, false, true}, {0x04, false, true, true}, {0x08, false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        ResizableDialog dialog(c.flags);
        ASSERT_TRUE(dialog.Create(IDD_WC_TEST));
        const CRect initial = windowRect(dialog);
        MINMAXINFO info{};
        info.ptMaxTrackSize = POINT{5000, 5000};
        info.ptMaxSize = POINT{5000, 5000};
        dialog.SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
        EXPECT_EQ(info.ptMinTrackSize.x, c.minimum ? initial.Width() : 0);
        EXPECT_EQ(info.ptMaxTrackSize.x, c.widthFixed ? initial.Width() : 5000);
        EXPECT_EQ(info.ptMaxTrackSize.y, c.heightFixed ? initial.Height() : 5000);
        resizeBy(dialog, 60, 30);
        EXPECT_EQ(windowRect(dialog).Width(), initial.Width() + (c.widthFixed ? 0 : 60));
        resizeBy(dialog, -200, 0);
        if (c.minimum) {
            EXPECT_GE(windowRect(dialog).Width(), initial.Width());
        }
        dialog.DestroyWindow();
    }
}

TEST(Resize, GroupBoxesBecomeTransparentButTabStopsNever) {
    for (const UINT flags : {0u, 0x20u}) {
        SCOPED_TRACE(flags);
        ResizableDialog dialog(flags);
        dialog.registerControls = [](ResizableDialog& d) {
            for (int id : {IDC_WC_GROUP, IDC_WC_CHECK, IDC_WC_BUTTON, IDOK, IDC_WC_EDIT}) d.engine().SetResize(id, 0, 0, 0, 0);
        };
        ASSERT_TRUE(dialog.Create(IDD_WC_TEST));
        auto transparent = [&](int id) {
            return (::GetWindowLong(::GetDlgItem(dialog.m_hWnd, id), GWL_EXSTYLE) & WS_EX_TRANSPARENT) != 0;
        };
        EXPECT_EQ(transparent(IDC_WC_GROUP), flags == 0);
        EXPECT_EQ(transparent(IDC_WC_CHECK), flags == 0) << "a check box without a tab stop";
        EXPECT_FALSE(transparent(IDC_WC_BUTTON));
        EXPECT_FALSE(transparent(IDOK));
        EXPECT_FALSE(transparent(IDC_WC_EDIT));
        dialog.DestroyWindow();
    }
}

TEST(Resize, PlacementIsSavedAndRestoredAndAWrongSizeIgnored) {
    CWinApp app("ResizeTest");
    app.SetRegistryKey("Quen\\");
    ResizableDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_WC_TEST));
    dialog.SetWindowPos(nullptr, 40, 50, 500, 320, SWP_NOZORDER);
    const CRect saved = windowRect(dialog);
    dialog.engine().SavePlacement("X");
    BYTE* bytes = nullptr;
    UINT size = 0;
    ASSERT_TRUE(app.GetProfileBinary("X", "WindowPlacement", &bytes, &size));
    delete[] bytes;
    EXPECT_EQ(size, 44u);

    dialog.SetWindowPos(nullptr, 90, 95, 450, 300, SWP_NOZORDER);
    dialog.engine().LoadPlacement("X");
    EXPECT_EQ(windowRect(dialog), saved);

    const BYTE shortValue[40] = {};
    app.WriteProfileBinary("Y", "WindowPlacement", shortValue, sizeof shortValue);
    dialog.engine().LoadPlacement("Y");
    dialog.engine().LoadPlacement("missing");
    EXPECT_EQ(windowRect(dialog), saved);
    dialog.DestroyWindow();
}

}  // namespace

namespace {

// A form of the test dialog's controls whose edit box and list follow the frame.
class ResizableForm : public CResizeFormView {
public:
    ResizableForm() : CResizeFormView(IDD_WC_TEST) {}
    void OnInitialUpdate() override {
        CResizeFormView::OnInitialUpdate();
        m_resize.SetResize(IDC_WC_EDIT, 0, 0, 1, 0);
        m_resize.SetResize(IDOK, 1, 1, 1, 1);
    }
};

TEST(Resize, AFormFollowsItsFrame) {
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "Form frame", WS_OVERLAPPEDWINDOW, CRect(10, 10, 200, 150)));
    ResizableForm form;
    ASSERT_TRUE(form.Create(frame));
    EXPECT_EQ(::GetParent(form.m_hWnd), frame->m_hWnd);
    EXPECT_FALSE(form.GetStyle() & WS_CAPTION);
    frame->InitialUpdateFrame();
    CRect formRect;
    form.GetWindowRect(&formRect);
    CRect frameClient;
    frame->GetClientRect(&frameClient);
    EXPECT_EQ(frameClient.Size().cx, formRect.Width()) << "the frame fits the form";
    EXPECT_EQ(form.GetTotalSize().cx, 0) << "no scrolling";
    EXPECT_EQ(::GetDlgItem(form.m_hWnd, MEC_SIZE_GRIP_ID), nullptr);
    const CRect edit = childRect(form, IDC_WC_EDIT);
    const CRect ok = childRect(form, IDOK);
    CRect frameRect;
    frame->GetWindowRect(&frameRect);
    frame->SetWindowPos(nullptr, 0, 0, frameRect.Width() + 70, frameRect.Height() + 30, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(childRect(form, IDC_WC_EDIT).Width(), edit.Width() + 70);
    EXPECT_EQ(childRect(form, IDOK), CRect(ok.left + 70, ok.top + 30, ok.right + 70, ok.bottom + 30));
    frame->DestroyWindow();
    delete frame;
}

}  // namespace
