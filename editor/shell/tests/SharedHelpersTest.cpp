// The shared helpers: flat arrays, ampersands, text steps, combo boxes from
// INI sections, block copies, the optional-elements test, panel-font checks
// and the program's exports.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "afxui/afxwin.h"
#include "kernel/objects/PanelWindow.h"
#include "shell/app/SharedHelpers.h"
#include "testsupport/TempFolder.h"
#include "win32/memory.h"
#include "win32ui/testing.h"

namespace {

// Calls the helpers directly with small inputs and checks both their results and what they leave
// untouched when they refuse. Several of them read shared state, such as the panel window's cell
// size, fonts and capabilities or the LCD colours, so those tests set the fields they depend on
// before each call. The tests also release the arrays, global blocks and windows they create.
std::vector<int> contents(const int* array, int count) { return std::vector<int>(array, array + count); }

TEST(SharedHelpers, RemovingAnElementMovesTheRestDown) {
    int values[] = {1, 2, 3, 4};
    // The result is 0 for a removal and 1 for a refusal. The helper gets the count by value, so
    // the caller lowers it: 4 here, 3 in the next call.
    EXPECT_EQ(RemoveArrayElement(values, 1, sizeof(int), 4), 0);
    EXPECT_EQ(contents(values, 3), (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(RemoveArrayElement(values, 2, sizeof(int), 3), 0) << "the last one moves nothing";
    EXPECT_EQ(contents(values, 2), (std::vector<int>{1, 3}));
    EXPECT_EQ(RemoveArrayElement(values, 2, sizeof(int), 2), 1) << "index = count";
    EXPECT_EQ(RemoveArrayElement(values, 0, sizeof(int), 0), 1) << "empty";
}

TEST(SharedHelpers, InsertingGrowsTheArrayBySixteen) {
    void* array = nullptr;
    WORD count = 0;
    for (int i = 0; i < 17; ++i) {
        const int value = i * 10;
        // An index equal to the count appends. The array may move when it grows, so the returned
        // pointer replaces the old one; the seventeenth element is the first that needs a second
        // step of sixteen.
        array = InsertArrayElement(array, count, sizeof(int), &value, count);
        ASSERT_NE(array, nullptr);
        ++count;
    }
    const int first = -1;
    // Inserting at the front moves all 17 elements up one place, so the 160 stored at index 16 is
    // found at 17.
    array = InsertArrayElement(array, 0, sizeof(int), &first, count);
    ++count;
    const auto* values = static_cast<int*>(array);
    EXPECT_EQ(values[0], -1);
    EXPECT_EQ(values[1], 0);
    EXPECT_EQ(values[17], 160);
    std::free(array);

    // An array made elsewhere with exactly its elements grows when it must.
    auto* exact = static_cast<int*>(std::malloc(3 * sizeof(int)));
    exact[0] = 1, exact[1] = 2, exact[2] = 3;
    const int middle = 9;
    // The block has no room for a fourth element although 3 is no multiple of sixteen, so the
    // count alone cannot tell the helper whether to grow.
    exact = static_cast<int*>(InsertArrayElement(exact, 1, sizeof(int), &middle, 3));
    EXPECT_EQ(contents(exact, 4), (std::vector<int>{1, 9, 2, 3}));
    // Beyond the count, or a full 16-bit count, changes nothing.
    EXPECT_EQ(InsertArrayElement(exact, 6, sizeof(int), &middle, 4), exact);
    // One more than 0xFFFF would wrap a WORD count to 0. The block really holds four elements, so
    // the refusal has to come before anything is moved.
    EXPECT_EQ(InsertArrayElement(exact, 0, sizeof(int), &middle, 0xFFFF), exact);
    EXPECT_EQ(contents(exact, 4), (std::vector<int>{1, 9, 2, 3}));
    std::free(exact);
}

TEST(SharedHelpers, AmpersandsAreEscapedOrRemoved) {
    // Removing drops a single ampersand and turns a pair into one. Escaping doubles each one,
    // paired or not, so the three in "a&b&&c" take the text from 6 to 9 characters.
    const struct {
        BOOL remove;
        const char* text;
        const char* expected;
    } cases[] = {{TRUE, "a&&b&c", "a&bc"}, {FALSE, "a&b&&c", "a&&b&&&&c"}, {TRUE, "&", ""}, {FALSE, "none", "none"}};
    for (const auto& c : cases) {
        char buffer[64];
        std::strcpy(buffer, c.text);
        EXPECT_STREQ(EscapeAmpersands(c.remove, buffer, sizeof buffer), c.expected) << c.text;
    }
    // The escaped "a&&b" needs 5 bytes with its terminator, one more than the buffer has.
    char tight[4] = "a&b";
    EXPECT_STREQ(EscapeAmpersands(FALSE, tight, sizeof tight), "a&b") << "a text that does not fit stays";
}

TEST(SharedHelpers, TextStepsFollowTheCharacterCell) {
    // Code 2 depends on the height: 16 and 15 both give a vertical step of 8, while 14 gives the
    // full 14. Codes 1 and 3 give 4 and 2, and codes 4 and 0 give 1.
    const struct {
        int code;
        WORD width, height;
        int x, y;
    } cases[] = {{2, 8, 16, 8, 8},  {2, 8, 15, 8, 8}, {2, 8, 14, 8, 14}, {1, 8, 16, 4, 4},
                 {3, 8, 16, 2, 2},  {4, 8, 16, 1, 1}, {0, 8, 16, 1, 1}};
    for (const auto& c : cases) {
        PanelWindow().display.charWidth = c.width;
        PanelWindow().display.charHeight = c.height;
        int x = 0, y = 0;
        GetTextSizeStep(c.code, x, y);
        EXPECT_EQ(x, c.x) << c.code << " " << c.height;
        EXPECT_EQ(y, c.y) << c.code << " " << c.height;
    }
}

TEST(SharedHelpers, ACopiedBlockHoldsTheSameBytes) {
    EXPECT_EQ(DuplicateGlobalBlock(0), 0u);
    // A moveable block is known by a handle, not an address, so its bytes are reached between
    // GlobalLock and GlobalUnlock.
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 5);
    std::memcpy(GlobalLock(block), "abcde", 5);
    GlobalUnlock(block);
    const HGLOBAL copy = DuplicateGlobalBlock(block);
    ASSERT_NE(copy, 0u);
    // The copy is a block of its own, so both handles are freed below.
    EXPECT_NE(copy, block);
    EXPECT_EQ(GlobalSize(copy), 5u);
    EXPECT_EQ(std::memcmp(GlobalLock(copy), "abcde", 5), 0);
    GlobalUnlock(copy);
    GlobalFree(copy);
    GlobalFree(block);
}

TEST(SharedHelpers, OptionalElementsAreSeenInTheRootAndItsBlock) {
    // A zeroed byte buffer stands in for the project root, so one byte can be set at an exact
    // offset.
    std::vector<BYTE> root(1024, 0);
    const auto project = [&] { return reinterpret_cast<const sPROJECT*>(root.data()); };
    EXPECT_FALSE(HasOptionalProjectElements(project()));
    EXPECT_FALSE(HasOptionalProjectElements(nullptr));
    for (std::size_t offset : {714u, 715u, 734u, 769u}) {
        // Cleared on each pass so that the byte of the previous offset cannot give the answer.
        std::fill(root.begin(), root.end(), 0);
        root[offset] = 1;
        EXPECT_TRUE(HasOptionalProjectElements(project())) << offset;
    }
    std::fill(root.begin(), root.end(), 0);
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 64);
    // The root keeps the block's handle at offset 472. Having a block is not enough: the zeroed
    // one still gives FALSE, and only its byte 58 changes the result.
    std::memcpy(root.data() + 472, &block, sizeof(VADDR));
    EXPECT_FALSE(HasOptionalProjectElements(project()));
    static_cast<BYTE*>(GlobalLock(block))[58] = 1;
    GlobalUnlock(block);
    EXPECT_TRUE(HasOptionalProjectElements(project()));
    GlobalFree(block);
}

TEST(SharedHelpers, SmallHelpers) {
    EXPECT_EQ(RoundUpTo16(0), 0u);
    EXPECT_EQ(RoundUpTo16(1), 16u);
    EXPECT_EQ(RoundUpTo16(32), 32u);
    EXPECT_TRUE(IsPanelCode12(12));
    EXPECT_FALSE(IsPanelCode12(13));
    // The first colour is the foreground: 10 against 200 in the last component makes it the darker
    // one.
    LcdColours() = {{{0, 0, 10}, {0, 0, 200}}};
    EXPECT_TRUE(IsForeColorDarker());
    LcdColours() = {{{255, 255, 255}, {0, 0, 0}}};
    EXPECT_FALSE(IsForeColorDarker());
    // Zero from a dialog hook leaves the message to the dialog's default handling.
    EXPECT_EQ(CenterDlgHookProc(nullptr, WM_COMMAND, 0, 0), 0u);
}

TEST(SharedHelpers, TheProgramsExportsAreFoundByName) {
    for (const char* name : {"AppFmallocExport", "CenterDlgHookProc", "GetCreateControlFont", "ExpValidateAllAddressesForNetwork"})
        EXPECT_NE(dlsym(RTLD_DEFAULT, name), nullptr) << name;
}

TEST(SharedHelpers, TheControlFontIsMadeOnceFromThePanelFont) {
    // A font left by an earlier call would be kept, so it is deleted before the panel font is set
    // up.
    DeleteControlFont();
    std::strcpy(PanelWindow().fonts[0].faceName, "Courier");
    PanelWindow().fonts[0].height = 8;
    ControlFontCellSize() = {8, 6};
    ASSERT_TRUE(GetCreateControlFont());
    const HFONT font = GetControlFont();
    EXPECT_TRUE(GetCreateControlFont());
    // The second call succeeds without making another font: the handle is unchanged.
    EXPECT_EQ(GetControlFont(), font);
    EXPECT_EQ(PanelWindow().fonts[0].height, 8) << "the panel font keeps its size";
    DeleteControlFont();
}

TEST(SharedHelpers, AFontHeightThatDoesNotSuitThePanelIsRefused) {
    win32::MessageBoxSink boxes;
    // Two combinations are refused: height 16 during a load with capability bit 0x4000 clear, and
    // height 15 outside a load with the bit set. Height 8 passes even during a load.
    const struct {
        WORD height;
        bool fifteenPixelPanel;
        BOOL loading;
        BOOL refused;
    } cases[] = {{16, false, TRUE, TRUE}, {16, true, TRUE, FALSE}, {15, true, FALSE, TRUE},
                 {15, false, FALSE, FALSE}, {16, false, FALSE, FALSE}, {8, false, TRUE, FALSE}};
    for (const auto& c : cases) {
        PanelWindow().display.charHeight = c.height;
        PanelWindow().display.capabilities = c.fifteenPixelPanel ? 0x4000 : 0;
        boxes.clear();
        EXPECT_EQ(CheckFontHeightForPanel(nullptr, nullptr, c.loading), c.refused) << c.height;
        // A refusal shows exactly one message box, and an accepted height shows none.
        EXPECT_EQ(boxes.shown().size(), c.refused ? 1u : 0u);
    }
    PanelWindow().display.charHeight = 16;
    PanelWindow().display.capabilities = 0;
    boxes.clear();
    CheckFontHeightForPanel(nullptr, nullptr, TRUE);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "Can not change the font. This panel requires 15 pixels high character font. Load "
                                     "the correct font to avoid potential loss of data.");
}

TEST(SharedHelpers, CombosAreFilledWithTheKeysOfASection) {
    testsupport::TempFolder folder;
    // The combo takes the key names, not the values, and the two spellings of "std" test how a
    // prefix is compared.
    const std::string ini = folder.write("list.ini", "[Fonts]\nStd=1\nBig=2\nstdBold=3\n[Empty]\n").string();
    const HWND window = CreateWindowEx(0, "COMBOBOX", "", WS_POPUP | CBS_DROPDOWNLIST, 0, 0, 100, 100, nullptr, nullptr,
                                       nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    CComboBox combo;
    combo.Attach(window);
    const auto lines = [&] {
        std::vector<std::string> out;
        for (int i = 0; i < combo.GetCount(); ++i) {
            char text[64] = "";
            combo.SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            out.emplace_back(text);
        }
        return out;
    };
    // Without a prefix each key is added in file order, and -1 ends with the last line selected,
    // index 2 of three.
    FillComboFromIniSection(combo, -1, nullptr, ini.c_str(), "Fonts");
    EXPECT_EQ(lines(), (std::vector<std::string>{"Std", "Big", "stdBold"}));
    EXPECT_EQ(combo.GetCurSel(), 2);
    combo.ResetContent();
    // The prefix ignores case, so "STD" keeps both "Std" and "stdBold" and drops "Big".
    FillComboFromIniSection(combo, 0, "STD", ini.c_str(), "Fonts");
    EXPECT_EQ(lines(), (std::vector<std::string>{"Std", "stdBold"}));
    EXPECT_EQ(combo.GetCurSel(), 0);
    for (const char* prefix : {static_cast<const char*>(nullptr), "", "x"}) {
        combo.ResetContent();
        FillComboFromIniSection(combo, -1, prefix, ini.c_str(), "Empty");
        EXPECT_EQ(combo.GetCount(), 0) << "an empty section adds nothing";
    }
    // Detached first, so that the combo object no longer holds the window when it is destroyed.
    combo.Detach();
    DestroyWindow(window);
}

}  // namespace
