// Dialog, menu and toolbar templates from damaged bytes held in global blocks:
// every reader returns a window, menu or toolbar, or refuses cleanly, and
// never reads past the block or hangs in a modal loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <span>
#include <vector>

#include "dialog_ids.h"
#include "testsupport/Mutations.h"
#include "win32/memory.h"
#include "win32/resources.h"
#include "win32ui/commctrl.h"
#include "win32ui/menus.h"
#include "win32ui/testing.h"
#include "win32ui/windows.h"

namespace {

using testsupport::MutatedBytes;
using testsupport::Mutator;

// Hands damaged dialog, menu and toolbar templates to their readers and checks that each is
// refused or gives something usable. The valid bytes come from the program's resources or from the
// builders below, and Mutator alters or shortens them. For dialogs and menus, withBlock places
// each result in a global block of its own before the reader sees it. openModeless, openModal and
// loadMenu each run one input and remove what it left behind, so the loops can try many in a row.
INT_PTR CALLBACK quietProcedure(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

LRESULT CALLBACK swatchProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(window, message, wParam, lParam);
}

// The test dialogs hold a control of this program's own class.
class HostileDialogTemplate : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite. A dialog template naming a window class that
    // is not registered fails to open, so without this even the undamaged template would be
    // refused.
    static void SetUpTestSuite() {
        WNDCLASS swatch{};
        swatch.lpfnWndProc = swatchProcedure;
        swatch.lpszClassName = "TestSwatch";
        // A global class is found whatever module instance the control is created under.
        swatch.style = CS_GLOBALCLASS;
        RegisterClass(&swatch);
    }
};

// Copies the resource, because the bytes are to be altered and resource memory is not for writing.
MutatedBytes dialogTemplate(int id) {
    const HRSRC found = FindResource(nullptr, MAKEINTRESOURCE(id), RT_DIALOG);
    const auto* data = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, found)));
    return MutatedBytes(data, data + SizeofResource(nullptr, found));
}

// The bytes in a global block of exactly their size, locked for the call.
template <typename Use>
auto withBlock(const MutatedBytes& bytes, Use use) {
    // A template cut to nothing still gets a block of one byte, so there is an address to lock and
    // pass on.
    const HGLOBAL block = GlobalAlloc(0, std::max<std::size_t>(bytes.size(), 1));
    auto* data = static_cast<BYTE*>(GlobalLock(block));
    std::copy(bytes.begin(), bytes.end(), data);
    // The block is freed right after this, so the result must not point into it. A window or menu
    // handle is fine.
    const auto result = use(data);
    GlobalUnlock(block);
    GlobalFree(block);
    return result;
}

// True when the template opened a dialog.
bool openModeless(const MutatedBytes& bytes) {
    const HWND dialog = withBlock(bytes, [](const BYTE* data) {
        // The call takes a bare pointer and no length; only the block around the bytes tells where
        // they end.
        return CreateDialogIndirectParam(nullptr, reinterpret_cast<LPCDLGTEMPLATE>(data), nullptr, quietProcedure, 0);
    });
    if (dialog != nullptr) {
        EXPECT_TRUE(DestroyWindow(dialog));
    }
    return dialog != nullptr;
}

void openModal(const MutatedBytes& bytes) {
    // A modal call returns only when its dialog ends, so an answer is set up beforehand. The
    // script itself does nothing, and 7 is the result expected from a dialog that opened; -1 is
    // the one for a refused template.
    win32::scriptNextDialog([](win32::DialogPilot&) {}, 7);
    const INT_PTR result = withBlock(bytes, [](const BYTE* data) {
        return DialogBoxIndirectParam(nullptr, reinterpret_cast<LPCDLGTEMPLATE>(data), nullptr, quietProcedure, 0);
    });
    EXPECT_TRUE(result == 7 || result == -1) << result;
    // A refused template shows no dialog to use up the script, so it is cleared before it can
    // answer a later one.
    win32::clearDialogScripts();
}

TEST_F(HostileDialogTemplate, DamagedTemplatesOpenOrAreRefused) {
    Mutator mutator(91);
    for (int id : {IDD_CLASSIC, IDD_EXTENDED}) {
        SCOPED_TRACE(id);
        const MutatedBytes valid = dialogTemplate(id);
        ASSERT_FALSE(valid.empty());
        // Whether a damaged template opens is left open here. What counts is that the call comes
        // back and that an opened dialog can be destroyed.
        for (int i = 0; i < 150; ++i) openModeless(mutator.mutate(valid));
        for (int i = 0; i < 20; ++i) openModal(mutator.mutate(valid));
    }
}

TEST_F(HostileDialogTemplate, EveryCutIsRefusedOrOpens) {
    for (int id : {IDD_CLASSIC, IDD_EXTENDED}) {
        SCOPED_TRACE(id);
        const MutatedBytes whole = dialogTemplate(id);
        // The whole template must open, or the refusals below would say nothing about the cuts.
        EXPECT_TRUE(openModeless(whole));
        // Shorter than the classic header (18 bytes): nothing to open.
        for (const MutatedBytes& cut : Mutator::truncations(whole)) {
            const bool opened = openModeless(cut);
            // The header is style 4, extended style 4, item count 2, and position and size 8,
            // which makes 18 bytes. From there on a cut may open or be refused.
            if (cut.size() < 18) {
                EXPECT_FALSE(opened) << "cut to " << cut.size() << " bytes";
            }
        }
    }
}

// Template builders for the two menu forms.
void appendWord(MutatedBytes& bytes, WORD value) {
    // Low byte first: 0x1234 is stored as 34 12.
    bytes.push_back(static_cast<BYTE>(value));
    bytes.push_back(static_cast<BYTE>(value >> 8));
}
void appendDword(MutatedBytes& bytes, DWORD value) {
    appendWord(bytes, static_cast<WORD>(value));
    appendWord(bytes, static_cast<WORD>(value >> 16));
}
void appendText(MutatedBytes& bytes, const char* text) {
    // Each character becomes one 16-bit unit. The cast to BYTE keeps a character above 127 from
    // being widened as a negative number.
    for (; *text; ++text) appendWord(bytes, static_cast<BYTE>(*text));
    appendWord(bytes, 0);
}

// Two top-level items, File and Exit. File holds Open, an entry without text and More, which holds
// Deep. A pop-up entry has flags and text but no id, and its children follow at once. MF_END marks
// the last entry of each level, so the one on More closes File and the one on Deep closes More.
MutatedBytes classicMenu() {
    MutatedBytes bytes;
    appendWord(bytes, 0);
    appendWord(bytes, 0);
    appendWord(bytes, MF_POPUP);
    appendText(bytes, "&File");
    appendWord(bytes, 0);
    appendWord(bytes, 100);
    appendText(bytes, "&Open");
    appendWord(bytes, MF_GRAYED);
    appendWord(bytes, 0);
    appendText(bytes, "");
    appendWord(bytes, MF_POPUP | MF_END);
    appendText(bytes, "More");
    appendWord(bytes, MF_END | MF_CHECKED);
    appendWord(bytes, 101);
    appendText(bytes, "Deep");
    appendWord(bytes, MF_END);
    appendWord(bytes, 102);
    appendText(bytes, "E&xit");
    return bytes;
}

// Writes type, state (0 here), id, info and text, then pads to a multiple of four. The first item
// starts at 8; 14 bytes of fields and 12 of "&Edit" lead to 34, padding to 36, and the help id
// ends at 40. In info, 0x01 means children follow and 0x80 means last of its level.
void appendExtendedItem(MutatedBytes& bytes, DWORD type, DWORD id, WORD info, const char* text) {
    appendDword(bytes, type);
    appendDword(bytes, 0);
    appendDword(bytes, id);
    appendWord(bytes, info);
    appendText(bytes, text);
    while (bytes.size() % 4) bytes.push_back(0);
    // Only an item with children carries a help id; one written after a plain item would be read
    // as the start of the next.
    if (info & 0x01) appendDword(bytes, 0);
}

MutatedBytes extendedMenu() {
    MutatedBytes bytes;
    appendWord(bytes, 1);
    // The distance to the first item, counted from the end of this word: 4 steps over the help id
    // that follows.
    appendWord(bytes, 4);
    appendDword(bytes, 0);
    appendExtendedItem(bytes, 0, 0, 0x01, "&Edit");
    appendExtendedItem(bytes, 0, 200, 0, "&Copy");
    appendExtendedItem(bytes, MFT_SEPARATOR, 0, 0, "");
    appendExtendedItem(bytes, 0, 201, 0x81, "Nested");
    appendExtendedItem(bytes, 0, 202, 0x80, "Inner");
    appendExtendedItem(bytes, 0, 203, 0x80, "&Paste");
    return bytes;
}

// A menu that loads holds only menus and items that can be walked.
void expectWalkable(HMENU menu, int depth = 0) {
    // Bounds the recursion, so a menu that led back to itself would fail the test instead of
    // running on until the stack is used up.
    ASSERT_LT(depth, 64);
    const int count = GetMenuItemCount(menu);
    ASSERT_GE(count, 0);
    for (int i = 0; i < count; ++i)
        if (const HMENU sub = GetSubMenu(menu, i)) expectWalkable(sub, depth + 1);
}

// The top-level item count of the loaded menu, -1 when it is refused.
int loadMenu(const MutatedBytes& bytes) {
    const HMENU menu = withBlock(bytes, [](const BYTE* data) { return LoadMenuIndirect(data); });
    if (menu == nullptr) return -1;
    expectWalkable(menu);
    const int count = GetMenuItemCount(menu);
    EXPECT_TRUE(DestroyMenu(menu));
    return count;
}

TEST(HostileMenuTemplate, DamagedTemplatesLoadOrAreRefused) {
    Mutator mutator(92);
    for (const MutatedBytes& valid : {classicMenu(), extendedMenu()}) {
        // Both builders give 2 here. A refused cut counts as -1, so it meets the limit below as
        // well.
        const int whole = loadMenu(valid);
        ASSERT_GT(whole, 0);
        for (int i = 0; i < 1500; ++i) loadMenu(mutator.mutate(valid));
        // A cut loads no item the whole template does not hold.
        for (const MutatedBytes& cut : Mutator::truncations(valid))
            EXPECT_LE(loadMenu(cut), whole) << "cut to " << cut.size() << " bytes";
    }
}

TEST(HostileMenuTemplate, ATemplateWithoutItsEndIsReadNoFurtherThanItsBlock) {
    // The last item lacks its end mark: the reader must stop at the block's end.
    MutatedBytes open;
    // Header 4 bytes, flags 2, id 2 and text 10: the block ends at 18, just where the reader would
    // look for the next item. The result must be no menu at all, not a menu with one item.
    appendWord(open, 0);
    appendWord(open, 0);
    appendWord(open, 0);
    appendWord(open, 100);
    appendText(open, "Open");
    const HMENU menu = withBlock(open, [](const BYTE* data) { return LoadMenuIndirect(data); });
    EXPECT_EQ(menu, nullptr);
}

TEST(HostileToolbarResource, DamagedResourcesParseConsistentlyOrAreRefused) {
    MutatedBytes valid;
    // Version, button width, button height and command count, then the four commands, where 0 is a
    // separator: 16 bytes in all.
    for (WORD word : {1, 16, 15, 4, 100, 0, 101, 102}) appendWord(valid, word);
    Mutator mutator(93);
    std::vector<MutatedBytes> inputs = Mutator::truncations(valid);
    for (int i = 0; i < 2000; ++i) inputs.push_back(mutator.mutate(valid));
    for (const MutatedBytes& bytes : inputs) {
        const auto toolbar = win32::parseToolbarResource(bytes);
        if (!toolbar) continue;
        EXPECT_GT(toolbar->buttonWidth, 0);
        EXPECT_GT(toolbar->buttonHeight, 0);
        // Four header words take 8 bytes and each command 2, so the valid input gives 8 + 4 * 2 =
        // 16. A count raised by damage must not produce commands the bytes do not hold.
        EXPECT_LE(8 + toolbar->commands.size() * 2, bytes.size());
    }
}

}  // namespace
