// The multi-line drop edit: picked characters and dropped text go where the
// mouse points; the drag's effect follows the Ctrl key.
#include <gtest/gtest.h>

#include <string>

#include "afxui/COleDropTarget.h"
#include "projecttext/MultiLineDropEdit.h"
#include "win32ui/application.h"
#include "win32ui/controls.h"
#include "win32ui/messages.h"
#include "win32ui/testing.h"
#include "win32ui/window.h"

namespace {

class MultiLineDropEditTest : public ::testing::Test {
protected:
    MultiLineDropEditTest() {
        win32::ensureGuiApplication();
        // The host is a real visible window, because the tests ask the edit control for character
        // positions and move the mouse over it.
        EXPECT_TRUE(host.CreateEx(0, "STATIC", "", WS_POPUP | WS_VISIBLE, CRect(40, 40, 400, 300), nullptr, 0));
        const HWND window = ::CreateWindowEx(0, "EDIT", "", WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_WANTRETURN | WS_VSCROLL,
                                             0, 0, 300, 80, host.GetSafeHwnd(), reinterpret_cast<HMENU>(100), nullptr, nullptr);
        EXPECT_NE(window, nullptr);
        // The wrapper takes over the existing EDIT control through its ID 100, so that ID has to
        // match the one given when the control was created.
        EXPECT_TRUE(edit.SubclassDlgItem(100, &host));
        edit.SetWindowText("first line\r\nsecond line\r\nthird");
        // Lets pending window messages run, so the text is laid out before a test asks where a
        // character is.
        win32::DialogPilot::settle();
    }
    ~MultiLineDropEditTest() override {
        // The wrapper lets go of the control before the host is destroyed, because destroying the
        // host destroys its child windows too.
        edit.UnsubclassWindow();
        host.DestroyWindow();
    }
    std::string Text() {
        CString text;
        edit.GetWindowText(text);
        return text.GetString();
    }
    // A client point inside the character at the index (Qt's positions: one
    // per line break).
    CPoint PointOf(int index) {
        // The position comes back as two packed 16-bit values. The casts to short keep the sign,
        // since a character scrolled out of view can have a negative coordinate. The small offsets
        // move the point from the corner into the character.
        const LRESULT at = edit.SendMessage(EM_POSFROMCHAR, static_cast<WPARAM>(index));
        return CPoint(static_cast<short>(LOWORD(at)) + 1, static_cast<short>(HIWORD(at)) + 3);
    }

    CWnd host;
    CMultiLineDropEdit edit;
};

TEST_F(MultiLineDropEditTest, APickedCharacterGoesWhereTheMousePointsAndStaysSelected) {
    // The middle of the second line: "second" begins at 11.
    CPoint point = PointOf(14);
    EXPECT_EQ(edit.CharacterAt(point), 14);
    // InsertCharacters takes no position and uses the mouse, so the real cursor is put over the
    // character, in screen coordinates.
    POINT screen = point;
    ::ClientToScreen(edit.GetSafeHwnd(), &screen);
    ::SetCursorPos(screen.x, screen.y);
    edit.InsertCharacters("#");
    EXPECT_EQ(Text(), "first line\r\nsec#ond line\r\nthird");
    DWORD start = 0, end = 0;
    edit.SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    // One character went in at 14, so the selection runs from 14 to 15. These positions count a
    // line break as one, while the window text holds it as two characters.
    EXPECT_EQ(start, 14u);
    EXPECT_EQ(end, 15u);
    EXPECT_TRUE(edit.SendMessage(EM_CANUNDO)) << "an edit that can be undone";
}

TEST_F(MultiLineDropEditTest, DropsNeedPlainTextAndCopyWithCtrlElseMove) {
    CMultiLineDropTarget& target = edit.GetDropTarget();
    COleDataObject text = COleDataObject::WithText("XY");
    COleDataObject files(std::vector<std::string>{"/tmp/a.txt"});
    // Even plain text is refused before Register, so the later refusal of the file list can only
    // be due to its contents.
    EXPECT_EQ(target.OnDragEnter(&edit, &text, 0, CPoint(5, 5)), static_cast<DROPEFFECT>(DROPEFFECT_NONE))
        << "not registered as a drop target yet";
    ASSERT_TRUE(edit.Register(CMultiLineDropEdit::kDropTarget));
    EXPECT_FALSE(edit.Register(CMultiLineDropEdit::kDropTarget)) << "once per edit";

    EXPECT_EQ(target.OnDragEnter(&edit, &files, 0, CPoint(5, 5)), static_cast<DROPEFFECT>(DROPEFFECT_NONE));
    EXPECT_FALSE(target.OnDrop(&edit, &files, DROPEFFECT_COPY, CPoint(5, 5)));
    EXPECT_EQ(target.OnDragEnter(&edit, &text, MK_CONTROL, CPoint(5, 5)), static_cast<DROPEFFECT>(DROPEFFECT_COPY));
    EXPECT_TRUE(target.IsDragOver());
    const CPoint middle = PointOf(14);
    // No key is held, so the effect changes from copy to move within the same drag.
    EXPECT_EQ(target.OnDragOver(&edit, &text, 0, middle), static_cast<DROPEFFECT>(DROPEFFECT_MOVE));
    DWORD start = 0, end = 0;
    edit.SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 14u) << "the caret follows the mouse";

    RECT client{};
    ::GetClientRect(edit.GetSafeHwnd(), &client);
    // Three pixels above the lower edge the scroll flag is added to the copy effect and does not
    // replace it.
    const DROPEFFECT nearBottom = target.OnDragOver(&edit, &text, MK_CONTROL, CPoint(40, client.bottom - 3));
    EXPECT_EQ(nearBottom, static_cast<DROPEFFECT>(DROPEFFECT_SCROLL | DROPEFFECT_COPY));

    // The drop uses the point it is given. "XY" goes in at 14 and is selected up to 16, and the
    // drag state ends with the drop.
    EXPECT_TRUE(target.OnDrop(&edit, &text, DROPEFFECT_MOVE, middle));
    EXPECT_EQ(Text(), "first line\r\nsecXYond line\r\nthird");
    edit.SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 14u);
    EXPECT_EQ(end, 16u) << "the dropped text is selected";
    EXPECT_FALSE(target.IsDragOver());
}

}  // namespace
