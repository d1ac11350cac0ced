// The resizing engine when the window layer refuses a control in the batch of
// moves: nothing moves, and the next change of size puts every control where
// its share of the whole change places it. The program's own DeferWindowPos
// stands in front of the window layer's (the engine's library binds the
// program's definition first) and refuses one chosen window.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include "mec/CResize.h"
#include "win32ui/testing.h"
#include "window_classes_dialog.h"

namespace {

HWND refused = nullptr;

}  // namespace

extern "C" HDWP DeferWindowPos(HDWP batch, HWND window, HWND after, int x, int y, int cx, int cy, UINT flags) {
    using Layer = HDWP (*)(HDWP, HWND, HWND, int, int, int, int, UINT);
    static const auto layer = reinterpret_cast<Layer>(dlsym(RTLD_NEXT, "DeferWindowPos"));
    // The layer fails a batch for a window that is no window, and frees it.
    return layer(batch, window == refused ? nullptr : window, after, x, y, cx, cy, flags);
}

namespace {

class ResizableDialog : public CResizeDialog {
public:
    ResizableDialog() : CResizeDialog(IDD_WC_TEST, nullptr, 0x01) {}

protected:
    BOOL OnInitDialog() override {
        CResizeDialog::OnInitDialog();
        m_resize.SetResize(IDC_WC_EDIT, 0, 0, 1, 0);
        m_resize.SetResize(IDC_WC_BUTTON, 1, 0, 1, 0);
        m_resize.SetResize(IDOK, 1, 1, 1, 1);
        return TRUE;
    }
};

CRect childRect(const CWnd& parent, int id) {
    CRect rect;
    ::GetWindowRect(::GetDlgItem(parent.m_hWnd, id), &rect);
    ::MapWindowPoints(nullptr, parent.m_hWnd, reinterpret_cast<POINT*>(static_cast<RECT*>(&rect)), 2);
    return rect;
}

void resizeBy(CWnd& window, int dx, int dy) {
    CRect now;
    window.GetWindowRect(&now);
    window.SetWindowPos(nullptr, 0, 0, now.Width() + dx, now.Height() + dy, SWP_NOMOVE | SWP_NOZORDER);
    win32::DialogPilot::settle();
}

TEST(ResizeBatch, ARefusedControlMovesNothingAndTheNextSizeCatchesUp) {
    ResizableDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_WC_TEST));
    const CRect edit = childRect(dialog, IDC_WC_EDIT);
    const CRect button = childRect(dialog, IDC_WC_BUTTON);
    const CRect ok = childRect(dialog, IDOK);

    // The second control of the batch is refused: the batch is not applied.
    refused = ::GetDlgItem(dialog.m_hWnd, IDC_WC_BUTTON);
    resizeBy(dialog, 60, 30);
    EXPECT_EQ(childRect(dialog, IDC_WC_EDIT), edit);
    EXPECT_EQ(childRect(dialog, IDC_WC_BUTTON), button);
    EXPECT_EQ(childRect(dialog, IDOK), ok);

    // Once the layer takes them again, every control, also those after the
    // refused one, follows both changes.
    refused = nullptr;
    resizeBy(dialog, 10, 5);
    EXPECT_EQ(childRect(dialog, IDC_WC_EDIT), CRect(edit.left, edit.top, edit.right + 70, edit.bottom));
    EXPECT_EQ(childRect(dialog, IDC_WC_BUTTON), CRect(button.left + 70, button.top, button.right + 70, button.bottom));
    EXPECT_EQ(childRect(dialog, IDOK), CRect(ok.left + 70, ok.top + 35, ok.right + 70, ok.bottom + 35));
    dialog.DestroyWindow();
}

}  // namespace
