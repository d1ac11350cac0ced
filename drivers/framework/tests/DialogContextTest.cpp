/*
 * Checks that a pointer stored for a dialog window can be read back through the window's DWLP_USER
 * slot and is gone once the window is destroyed, using a bare popup of the system dialog class.
 */
#include <gtest/gtest.h>

#include "plcframework/DialogContext.h"
#include "win32ui/application.h"
#include "win32ui/window.h"

namespace {

struct Dialog {
    Dialog() : handle(CreateWindowEx(0, "#32770", "context", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr)) {}
    ~Dialog() {
        if (handle) DestroyWindow(handle);
    }
    HWND handle;
};

}  // namespace

TEST(DialogContext, IsKeptInTheDialogsUserSlotForItsLife) {
    win32::ensureGuiApplication();
    Dialog dialog;
    ASSERT_NE(dialog.handle, nullptr);
    EXPECT_EQ(plc::GetDlgContext(dialog.handle), nullptr) << "no context before one is stored";

    long record = 42;
    EXPECT_EQ(plc::SetDlgContext(dialog.handle, &record), 0);
    EXPECT_EQ(plc::GetDlgContext(dialog.handle), &record);
    EXPECT_EQ(reinterpret_cast<void*>(GetWindowLongPtr(dialog.handle, DWLP_USER)), &record);

    // The handle is copied so that dialog.handle can be cleared; otherwise the destructor would
    // destroy the same window again.
    HWND gone = dialog.handle;
    DestroyWindow(gone);
    dialog.handle = nullptr;
    EXPECT_EQ(plc::GetDlgContext(gone), nullptr) << "a closed dialog has no context";
}
