// The text entry pieces: the delayed change notice, the drop edit's drops
// and clipboard, the string prompt, the sorted string array and the coded
// combo entries.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "afxui/COleDropTarget.h"
#include "afxui/Controls.h"
#include "controls/CDelayEdit.h"
#include "controls/CDropEdit.h"
#include "controls/CInputString.h"
#include "controls/CSortStringArray.h"
#include "controls/ListFromCombo.h"
#include "modelservices/PanelTextHost.h"
#include "testsupport/DialogPictures.h"
#include "win32/memory.h"
#include "win32ui/application.h"
#include "win32ui/clipboard.h"
#include "win32ui/commctrl.h"
#include "win32ui/controls.h"
#include "win32ui/imm.h"
#include "win32ui/messages.h"
#include "win32ui/testing.h"

namespace {

// Drives text controls by window messages, manual timers, the clipboard and a scripted dialog, and
// checks what reaches the parent, the clipboard and the control's own text. Where a control has to
// exist, the test creates a plain child of the fixture's host window and attaches the C++ object
// to it by id. Those objects are locals, so they are detached at the end of the test body, before
// the fixture destroys the host and its children. The timer mode and the current panel text host
// are global, and the fixture's destructor resets both.
constexpr UINT kUnicodeText = 13;

// A window that hosts the controls and counts the change notices.
class Host : public CWnd {
public:
    // A notice the edit keeps for itself is not the parent's.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        // The base class goes first: whatever it reports as handled never reaches the counter.
        if (CWnd::OnCommand(wParam, lParam)) return TRUE;
        // The high word holds the notification code and the low word the control id, so a change
        // in any child counts.
        if (HIWORD(wParam) == EN_CHANGE) ++changes;
        return TRUE;
    }
    int changes = 0;
};

// Keyboard tables that raise the letter a to b on the way to the panel.
class TranslatingHost : public model::PanelTextHost {
public:
    bool KeyboardTranslationOn() const override { return true; }
    // Only direction 0 is altered, and only the letter a: "abc" becomes "bbc". Any other direction
    // returns the text unchanged.
    std::string TranslateKbdText(int direction, const std::string& text) const override {
        std::string out = text;
        for (char& c : out)
            if (direction == 0 && c == 'a') c = 'b';
        return out;
    }
};

class TextEntryTest : public ::testing::Test {
protected:
    TextEntryTest() {
        win32::ensureGuiApplication();
        // Set before any control exists, so a delay ends only when a test fires the timer, not by
        // waiting.
        win32::setManualTimers(true);
        // EXPECT and not ASSERT, because a fatal assertion returns from its function and cannot be
        // used in a constructor.
        EXPECT_TRUE(host.CreateEx(0, "STATIC", "", WS_POPUP, CRect(0, 0, 300, 200), nullptr, 0));
    }
    ~TextEntryTest() override {
        host.DestroyWindow();
        win32::setManualTimers(false);
        // The drop test installs a host that is local to its body, so the pointer must not survive
        // into the next test.
        model::SetCurrentPanelTextHost(nullptr);
    }
    // For a child window the menu argument carries the control id, which SubclassDlgItem later
    // looks up.
    HWND Child(const char* className, DWORD style, int id) {
        return ::CreateWindowEx(0, className, "", WS_CHILD | WS_VISIBLE | style, 0, 0, 200, 20, host.GetSafeHwnd(),
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    }
    std::string Text(CWnd& window) {
        CString text;
        window.GetWindowText(text);
        return text.GetString();
    }
    // Replaces the clipboard's content with one block, or adds a format beside it when empty is
    // false. Once SetClipboardData takes the block the system owns it, hence no GlobalFree. A
    // failed ASSERT leaves only this helper; the calling test goes on.
    void PutOnClipboard(UINT format, const void* bytes, std::size_t size, bool empty = true) {
        ASSERT_TRUE(OpenClipboard(host.GetSafeHwnd()));
        if (empty) EmptyClipboard();
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
        std::memcpy(GlobalLock(block), bytes, size);
        GlobalUnlock(block);
        SetClipboardData(format, block);
        CloseClipboard();
    }
    // Copies the bytes while the block is locked, since the handle still belongs to the clipboard.
    // The result is empty both when the clipboard cannot be opened and when the format is absent.
    // GlobalSize may exceed the size asked for, so callers check a minimum length.
    std::vector<BYTE> FromClipboard(UINT format) {
        std::vector<BYTE> bytes;
        if (!OpenClipboard(host.GetSafeHwnd())) return bytes;
        if (HGLOBAL block = GetClipboardData(format)) {
            const auto* data = static_cast<const BYTE*>(GlobalLock(block));
            bytes.assign(data, data + GlobalSize(block));
            GlobalUnlock(block);
        }
        CloseClipboard();
        return bytes;
    }

    Host host;
};

TEST_F(TextEntryTest, ABurstOfKeystrokesReachesTheParentAsOneChangeAfterTheDelay) {
    ASSERT_NE(Child("EDIT", ES_AUTOHSCROLL, 100), nullptr);
    CDelayEdit edit;
    ASSERT_TRUE(edit.SubclassDlgItem(100, &host));
    win32::DialogPilot pilot(host.GetSafeHwnd());
    pilot.type(100, "12345");
    EXPECT_EQ(host.changes, 0) << "still typing";
    EXPECT_TRUE(win32::isTimerActive(edit.GetSafeHwnd(), 77));
    EXPECT_EQ(win32::timerInterval(edit.GetSafeHwnd(), 77), 700u);
    win32::fireTimer(edit.GetSafeHwnd(), 77);
    win32::DialogPilot::settle();
    EXPECT_EQ(host.changes, 1);
    // The timer is gone after firing once, so one burst cannot give a second notice.
    EXPECT_FALSE(win32::isTimerActive(edit.GetSafeHwnd(), 77));
    EXPECT_EQ(pilot.text(100), "12345");
    edit.UnsubclassWindow();
}

TEST_F(TextEntryTest, ADropGoesAfterTheTextOnlyWhileItFitsTheLimitTranslatedTowardsThePanel) {
    ASSERT_NE(Child("EDIT", ES_AUTOHSCROLL, 100), nullptr);
    CDropEdit edit;
    ASSERT_TRUE(edit.SubclassDlgItem(100, &host));
    CEditDropTarget target;
    edit.SetWindowText("xy");
    // With "xy" in place, three more characters just reach the limit of 5, while the four of
    // "abcd" would make 6.
    edit.SendMessage(EM_LIMITTEXT, 5);
    COleDataObject fits = COleDataObject::WithText("abc");
    COleDataObject tooLong = COleDataObject::WithText("abcd");
    COleDataObject noText;
    EXPECT_EQ(target.OnDragOver(&edit, &fits, 0, CPoint(1, 1)), static_cast<DROPEFFECT>(DROPEFFECT_COPY));
    EXPECT_EQ(target.OnDragOver(&edit, &noText, 0, CPoint(1, 1)), static_cast<DROPEFFECT>(DROPEFFECT_NONE));
    EXPECT_FALSE(target.OnDrop(&edit, &tooLong, DROPEFFECT_COPY, CPoint(1, 1)));
    EXPECT_EQ(Text(edit), "xy") << "a drop past the limit changes nothing";
    EXPECT_FALSE(target.OnDrop(&edit, &noText, DROPEFFECT_COPY, CPoint(1, 1)));
    TranslatingHost translation;
    model::SetCurrentPanelTextHost(&translation);
    EXPECT_TRUE(target.OnDrop(&edit, &fits, DROPEFFECT_COPY, CPoint(1, 1)));
    // The text lands at the end although the drop point is (1, 1), and "abc" arrives as "bbc".
    EXPECT_EQ(Text(edit), "xybbc");
    edit.UnsubclassWindow();
}

TEST_F(TextEntryTest, TheClipboardCarriesTheTextInItsCodePageAndInUtf16) {
    ASSERT_NE(Child("EDIT", ES_AUTOHSCROLL, 100), nullptr);
    CDropEdit edit;
    ASSERT_TRUE(edit.SubclassDlgItem(100, &host));
    edit.SetCodePage(1251);

    // "Привет" as UTF-16 is stored as its 1251 bytes.
    const std::u16string privet = u"\u041f\u0440\u0438\u0432\u0435\u0442";
    // Six UTF-16 units plus the terminator, two bytes each: 14 bytes.
    PutOnClipboard(kUnicodeText, privet.c_str(), (privet.size() + 1) * 2);
    edit.SendMessage(WM_PASTE);
    EXPECT_EQ(Text(edit), "\xcf\xf0\xe8\xe2\xe5\xf2");

    // Copy offers both forms of the selection.
    edit.SetSel(0, 2);
    edit.SendMessage(WM_COPY);
    const std::vector<BYTE> plain = FromClipboard(CF_TEXT);
    // Two single-byte characters and a terminator; the UTF-16 form below needs twice that, 6
    // bytes.
    ASSERT_GE(plain.size(), 3u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(plain.data())), "\xcf\xf0");
    const std::vector<BYTE> wide = FromClipboard(kUnicodeText);
    ASSERT_GE(wide.size(), 6u);
    // UTF-16 is stored low byte first, so 0x1f and 0x04 join to 0x041f.
    EXPECT_EQ(wide[0] | (wide[1] << 8), 0x041f);
    EXPECT_EQ(wide[2] | (wide[3] << 8), 0x0440);
    EXPECT_EQ(wide[4] | (wide[5] << 8), 0);

    // OEM text alone goes in as it is; a block without a terminator is read
    // up to its end only.
    edit.SetWindowText("");
    const char oem[] = {'\x81', '\x82', 'z'};
    // The helper empties the clipboard first, so the forms left by the copy above cannot be pasted
    // instead.
    PutOnClipboard(CF_OEMTEXT, oem, sizeof oem);
    edit.SendMessage(WM_PASTE);
    // Only three bytes are compared, because the allocated block may be longer than the three
    // requested.
    EXPECT_EQ(Text(edit).substr(0, 3), std::string(oem, 3));
    edit.UnsubclassWindow();
}

TEST_F(TextEntryTest, InputMethodResultsAreConvertedWithTheCodePageAndCutAt1024Bytes) {
    ASSERT_NE(Child("EDIT", ES_AUTOHSCROLL, 100), nullptr);
    CDropEdit edit;
    ASSERT_TRUE(edit.SubclassDlgItem(100, &host));
    edit.SetCodePage(1251);
    const std::u16string privet = u"\u041f\u0440\u0438\u0432\u0435\u0442";
    EXPECT_TRUE(win32::ui::commitInputMethodText(edit.GetSafeHwnd(), privet.data(), privet.size()))
        << "the edit takes the text itself";
    EXPECT_EQ(Text(edit), "\xcf\xf0\xe8\xe2\xe5\xf2");

    edit.SetWindowText("");
    // 600 units are 1200 bytes; the cut at 1024 leaves 512 units, each one byte in code page 1251.
    const std::u16string longer(600, u'\u0430');
    EXPECT_TRUE(win32::ui::commitInputMethodText(edit.GetSafeHwnd(), longer.data(), longer.size()));
    EXPECT_EQ(Text(edit), std::string(512, '\xe0')) << "1024 bytes of UTF-16 at most";

    // In panel-keyboard mode the control inserts the text as usual.
    edit.SetKeyTranslation(true);
    EXPECT_FALSE(win32::ui::commitInputMethodText(edit.GetSafeHwnd(), privet.data(), privet.size()));
    edit.UnsubclassWindow();
}

TEST_F(TextEntryTest, TheStringPromptShowsItsCaptionAndHandsBackTheText) {
    CInputString prompt("New printer file");
    // Registered before DoModal, which blocks until the dialog closes. The checks inside are
    // non-fatal, so a failure still lets the script reach IDOK.
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "New printer file");
        EXPECT_EQ(pilot.text(IDC_INPUT_STRING_TEXT), "");
        EXPECT_EQ(::GetFocus(), pilot.control(IDC_INPUT_STRING_TEXT));
        pilot.setText(IDC_INPUT_STRING_TEXT, "Epson");
        // The typed text is available while the dialog is still open, and again after it has
        // closed.
        EXPECT_EQ(prompt.GetText(), "Epson");
        prompt.SetCaption("Other");
        EXPECT_EQ(pilot.caption(), "Other");
        for (const auto& problem : win32::findLayoutProblems(pilot.dialog())) ADD_FAILURE() << problem;
        win32::renderWindowToPng(pilot.dialog(),
                                 (testsupport::dialogPictureFolder() / "controls-input-string.png").string());
        pilot.press(IDOK);
    });
    ASSERT_EQ(prompt.DoModal(), IDOK);
    EXPECT_EQ(prompt.GetText(), "Epson");
}

TEST(SortStringArray, SortsWithoutCaseAndComparesWithCase) {
    CSortStringArray names;
    // "A" and "a" tie when case is ignored; the expected order is also the order they are added
    // in.
    for (const char* name : {"b", "A", "a"}) names.Add(name);
    names.Sort();
    ASSERT_EQ(names.GetSize(), 3);
    EXPECT_EQ(names[0], "A");
    EXPECT_EQ(names[1], "a");
    EXPECT_EQ(names[2], "b");
    CSortStringArray same, other, empty1, empty2;
    for (const char* name : {"A", "a", "b"}) same.Add(name);
    // Differs from the sorted names only in the case of its first entry, enough to make the arrays
    // unequal.
    for (const char* name : {"a", "a", "b"}) other.Add(name);
    EXPECT_TRUE(names == same);
    EXPECT_TRUE(names != other);
    EXPECT_TRUE(empty1 == empty2);
    EXPECT_TRUE(names != empty1);
}

TEST_F(TextEntryTest, CodedComboEntriesLoseTheirNumberToTheItemData) {
    // No CBS_SORT, so entries keep the order they are added in and the indexes below hold.
    ASSERT_NE(Child("COMBOBOX", CBS_DROPDOWNLIST, 101), nullptr);
    ASSERT_NE(Child(WC_LISTVIEW, LVS_REPORT, 102), nullptr);
    CComboBox combo;
    CListCtrl list;
    ASSERT_TRUE(combo.SubclassDlgItem(101, &host));
    ASSERT_TRUE(list.SubclassDlgItem(102, &host));
    // Only "B/W;1" and "16 Colors;4" count as coded. The others lack a name, have a negative
    // number or have no number at all.
    const char* entries[] = {"B/W;1", ";4", "16 Colors;4", "X;-1", "Plain"};
    for (const char* entry : entries) combo.AddString(entry);
    list.InsertItem(0, "old");
    // Must run before the codes are stripped: no item data is set yet, so the numbers can come
    // only from the text.
    EXPECT_EQ(FillListFromCombo(list, combo), 2);
    ASSERT_EQ(list.GetItemCount(), 2) << "the old item went";
    // List rows are packed: combo entry 2 becomes row 1 because ";4" is skipped.
    EXPECT_EQ(std::string(list.GetItemText(1, 0).GetString()), "16 Colors");
    EXPECT_EQ(list.GetItemData(1), 4u);

    StripCodedCombo(combo);
    const auto item = [&](int index) {
        // CB_GETLBTEXT is given no buffer size; the longest entry, "16 Colors;4", needs 12 bytes
        // with its terminator.
        char text[64] = {};
        combo.SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
        return std::string(text);
    };
    // Stripping removes no entry: those without a valid code stay in place with their text
    // untouched.
    ASSERT_EQ(combo.GetCount(), 5);
    EXPECT_EQ(item(0), "B/W");
    EXPECT_EQ(combo.GetItemData(0), 1u);
    EXPECT_EQ(item(1), ";4");
    EXPECT_EQ(item(2), "16 Colors");
    EXPECT_EQ(combo.GetItemData(2), 4u);
    EXPECT_EQ(item(3), "X;-1");
    EXPECT_EQ(item(4), "Plain");
    list.UnsubclassWindow();
    combo.UnsubclassWindow();
}

}  // namespace
