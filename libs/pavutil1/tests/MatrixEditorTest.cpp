// The recipe matrix editor, driven headlessly: set counts, copy, cut and
// paste through the clipboard, the recipe-name field, OK and Cancel, and
// ValidateParSets.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "CustomControls.h"
#include "FolderTestSupport.h"
#include "MatrixEditor.h"
#include "StringFolder.h"
#include "UtilityFrame.h"
#include "ValueFolder.h"
#include "pavutil1/resource.h"
#include "testsupport/DialogPictures.h"
#include "win32/memory.h"
#include "win32/module.h"
#include "win32/resources.h"
#include "win32ui/application.h"
#include "win32ui/testing.h"
#include "win32ui/windows.h"

namespace {

void numberText(sMATRIXROW*, DWORD value, LPSTR text) { std::snprintf(text, 256, "%lu", static_cast<unsigned long>(value)); }
void textNumber(sMATRIXROW*, DWORD* value, LPCSTR text) { *value = std::strtoul(text, nullptr, 10); }
void rowName(sMATRIXROW* row, LPSTR text) { std::snprintf(text, 256, "Element %d", row->caller20[0]); }

int cell(int row, int column) { return IDC_MX_CELL0 + 10 * column + row; }

class MatrixEditor : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        win32::ensureGuiApplication();
        SetAppFmalloc(AppFmallocExport);
    }
    void TearDown() override {
        for (sMATRIXROW& row : rows_) {
            if (auto* folder = win32::resolveAs<sFOLDER>(row.folder)) ExpDeleteFolder(folder, host_.get());
            win32::heapFree(row.folder);
            win32::heapFree(row.field);
        }
    }
    // Elements of the matrix: text ones have the ASCII format and a length.
    void addElement(bool text, BYTE maxLength = 8) {
        sMATRIXROW row{};
        row.folder = win32::heapCalloc(FOLDER_DUPLICATED_BYTES);
        win32::resolveAs<sFOLDER>(row.folder)->kind = text ? FOLDER_KIND_TEXT : 1;
        row.field = win32::heapCalloc(kFieldRecordBytes);
        win32::resolve(row.field)[kFieldDataFormat] = text ? kAsciiFormat : 0;
        row.maxTextLength = maxLength;
        row.caller20[0] = static_cast<BYTE>(rows_.size() + 1);
        rows_.push_back(row);
        record_.rowCount = static_cast<SHORT>(rows_.size());
        record_.rows = rows_.data();
    }
    sFOLDER& folderOf(int element) { return *win32::resolveAs<sFOLDER>(rows_[element].folder); }
    void place(int element, int set, DWORD value) { ExpPlaceValueInFolder(&folderOf(element), SHORT(set), value, host_.get()); }
    void placeText(int element, int set, const char* text) { place(element, set, CheckStringIn(text, host_.get())); }
    std::string valueAt(int element, int set) {
        DWORD value = 0;
        if (!ExpGetValueFromFolder(&folderOf(element), SHORT(set), &value, 0)) return "-";
        if (folderOf(element).kind != FOLDER_KIND_TEXT) return std::to_string(value);
        char text[256] = {};
        return value == 0 ? "" : RemoveString(WORD(value), host_.get(), text, sizeof text, FALSE) ? text : "?";
    }
    BOOL run(const std::function<void(win32::DialogPilot&)>& script) {
        win32::scriptNextDialog([&](win32::DialogPilot& p) { script(p); });
        const BOOL result = StartMatrixEd(nullptr, &record_);
        EXPECT_EQ(win32::pendingDialogScripts(), 0u) << "the dialog ended before its script ran";
        win32::clearDialogScripts();
        return result;
    }
    static void leaveSetCount(win32::DialogPilot& p) {
        SendMessage(p.dialog(), WM_COMMAND, MAKEWPARAM(IDC_MX_SET_COUNT, EN_KILLFOCUS),
                    reinterpret_cast<LPARAM>(p.control(IDC_MX_SET_COUNT)));
        win32::DialogPilot::settle();
    }
    static void step(win32::DialogPilot& p, LPARAM direction) {
        SendMessage(p.dialog(), kSpinStepMessage, reinterpret_cast<WPARAM>(p.control(IDC_MX_SET_SPIN)), direction);
    }
    static void putOnClipboard(HWND owner, const std::string& text) {
        ASSERT_TRUE(OpenClipboard(owner));
        EmptyClipboard();
        const HGLOBAL block = GlobalAlloc(GHND, text.size() + 1);
        std::memcpy(GlobalLock(block), text.c_str(), text.size() + 1);
        GlobalUnlock(block);
        SetClipboardData(CF_TEXT, block);
        CloseClipboard();
    }
    static std::string clipboardText(HWND owner) {
        if (!OpenClipboard(owner)) return "?";
        const HGLOBAL block = GetClipboardData(CF_TEXT);
        std::string text = block ? static_cast<const char*>(GlobalLock(block)) : "";
        CloseClipboard();
        return text;
    }

    pavutil1test::HostProject host_;
    std::vector<sMATRIXROW> rows_;
    WORD sets_ = 3;
    sMATRIXED record_{&sets_, 0, 0, 0, 0, nullptr, numberText, textNumber, rowName, "Recipe", "First", "Second",
                      7, 0, 0, host_.get(), 0, {}, nullptr, 0, nullptr};
    win32::MessageBoxSink boxes_;
};

TEST_F(MatrixEditor, OpensWithTheCallersValuesAndCancelChangesNothing) {
    addElement(false);
    addElement(true);
    place(0, 0, 11);
    place(0, 1, 12);
    placeText(1, 0, "red");
    sets_ = 0;
    const std::vector<std::string> before = {valueAt(0, 0), valueAt(0, 1), valueAt(1, 0)};
    EXPECT_FALSE(run([&](win32::DialogPilot& p) {
        EXPECT_EQ(p.caption(), "Recipe");
        EXPECT_EQ(p.text(IDC_MX_SET_COUNT), "1");  // 0 sets open as 1
        EXPECT_EQ(p.text(cell(0, 0)), "11");
        EXPECT_EQ(p.text(cell(1, 0)), "red");
        EXPECT_FALSE(p.isEnabled(cell(0, 1)));
        EXPECT_FALSE(p.isEnabled(cell(2, 0)));
        EXPECT_EQ(p.text(IDC_MX_ROW_NAME0 + 1), "Element 2");
        EXPECT_EQ(p.text(IDC_MX_ROW_BUTTON0 + 1), "2");
        p.setText(cell(0, 0), "99");
        SendMessage(p.dialog(), WM_COMMAND, MAKEWPARAM(cell(0, 0), EN_KILLFOCUS), 0);
        p.setText(IDC_MX_SET_COUNT, "5");
        leaveSetCount(p);
        p.press(IDCANCEL);
    }));
    EXPECT_EQ(sets_, 0);
    EXPECT_EQ((std::vector<std::string>{valueAt(0, 0), valueAt(0, 1), valueAt(1, 0)}), before);
}

TEST_F(MatrixEditor, TheSetCountWrapsWhenSteppedAndIsClampedWhenTyped) {
    addElement(false);
    struct Case {
        WORD start;
        std::function<void(win32::DialogPilot&)> change;
        WORD expected;
    };
    const Case cases[] = {
        {255, [](auto& p) { step(p, kSpinUp); }, 1},
        {1, [](auto& p) { step(p, kSpinDown); }, 255},
        {4, [](auto& p) { step(p, kSpinUp); }, 5},
        {4, [](auto& p) { p.setText(IDC_MX_SET_COUNT, "300"); leaveSetCount(p); }, 255},
        {4, [](auto& p) { p.setText(IDC_MX_SET_COUNT, "0"); leaveSetCount(p); }, 1},
    };
    for (const Case& c : cases) {
        sets_ = c.start;
        ASSERT_TRUE(run([&](win32::DialogPilot& p) {
            c.change(p);
            p.press(IDOK);
        }));
        EXPECT_EQ(sets_, c.expected) << c.start;
    }
}

TEST_F(MatrixEditor, FewerSetsRemoveTheirValuesAndMoreSetsStartAtZero) {
    addElement(false);
    addElement(true);
    sets_ = 8;
    for (int set = 0; set < 8; ++set) {
        place(0, set, 100 + set);
        placeText(1, set, ("t" + std::to_string(set)).c_str());
    }
    ASSERT_TRUE(run([](win32::DialogPilot& p) {
        p.setText(IDC_MX_SET_COUNT, "3");
        leaveSetCount(p);
        p.press(IDOK);
    }));
    EXPECT_EQ(sets_, 3);
    for (int set = 0; set < 8; ++set) {
        EXPECT_EQ(valueAt(0, set), set < 3 ? std::to_string(100 + set) : "-") << set;
        EXPECT_EQ(valueAt(1, set), set < 3 ? "t" + std::to_string(set) : "-") << set;
    }
    ASSERT_TRUE(run([](win32::DialogPilot& p) {
        step(p, kSpinUp);
        p.press(IDOK);
    }));
    EXPECT_EQ(valueAt(0, 3), "0");
    EXPECT_EQ(valueAt(1, 3), "");
}

TEST_F(MatrixEditor, CopyGivesTabSeparatedValuesInCrLfEndedLines) {
    addElement(false);
    addElement(false);
    for (int set = 0; set < 3; ++set) {
        place(0, set, 1 + set);
        place(1, set, 4 + set);
    }
    std::string copied;
    run([&](win32::DialogPilot& p) {
        p.press(IDC_MX_CORNER);
        p.press(IDC_MX_COPY);
        copied = clipboardText(p.dialog());
        p.press(IDCANCEL);
    });
    EXPECT_EQ(copied, "1\t2\t3\r\n4\t5\t6\r\n");
}

TEST_F(MatrixEditor, OneLinePastedIntoOneColumnRunsDownItsRows) {
    for (int i = 0; i < 5; ++i) addElement(false);
    sets_ = 2;
    ASSERT_TRUE(run([&](win32::DialogPilot& p) {
        putOnClipboard(p.dialog(), "7\t8\t9");
        EXPECT_TRUE(p.isEnabled(IDC_MX_PASTE));
        p.press(IDC_MX_SET_BUTTON0 + 1);
        p.press(IDC_MX_PASTE);
        EXPECT_EQ(p.text(cell(2, 1)), "9");
        p.press(IDOK);
    }));
    EXPECT_EQ((std::vector<std::string>{valueAt(0, 1), valueAt(1, 1), valueAt(2, 1), valueAt(3, 1), valueAt(4, 1)}),
              (std::vector<std::string>{"7", "8", "9", "0", "0"}));
    EXPECT_EQ(valueAt(0, 0), "0");
}

TEST_F(MatrixEditor, ABlockWithEmptyCellsPastesBackUnchanged) {
    addElement(true);
    addElement(true, 3);
    placeText(0, 0, "a");
    placeText(0, 2, "c");
    placeText(1, 1, "e");
    std::string copied;
    ASSERT_TRUE(run([&](win32::DialogPilot& p) {
        p.press(IDC_MX_CORNER);
        p.press(IDC_MX_CUT);
        copied = clipboardText(p.dialog());
        EXPECT_EQ(p.text(cell(0, 0)), "");
        p.press(IDC_MX_CORNER);
        p.press(IDC_MX_PASTE);
        p.press(IDOK);
    }));
    EXPECT_EQ(copied, "a\t\tc\r\n\te\t\r\n");
    EXPECT_EQ((std::vector<std::string>{valueAt(0, 0), valueAt(0, 1), valueAt(0, 2), valueAt(1, 0), valueAt(1, 1),
                                        valueAt(1, 2)}),
              (std::vector<std::string>{"a", "", "c", "", "e", ""}));
}

TEST_F(MatrixEditor, PastedTextIsCutToTheCellsLength) {
    addElement(true, 3);
    ASSERT_TRUE(run([&](win32::DialogPilot& p) {
        putOnClipboard(p.dialog(), "abcdef\r\n");
        p.press(IDC_MX_CORNER);
        p.press(IDC_MX_PASTE);
        p.press(IDOK);
    }));
    EXPECT_EQ(valueAt(0, 0), "abc");
}

TEST_F(MatrixEditor, OnlyATextElementCanNameTheRecipe) {
    addElement(false);
    addElement(true);
    char expected[256] = {};
    LoadString(GetModuleHandle("P32PAVUTIL1.dll"), IDS_RECIPE_NAME_ASCII, expected, sizeof expected);
    ASSERT_TRUE(run([&](win32::DialogPilot& p) {
        p.press(IDC_MX_ROW_BUTTON0);
        p.press(IDC_MX_RECIPE_NAME);
        p.press(IDC_MX_ROW_BUTTON0 + 1);
        p.press(IDC_MX_RECIPE_NAME);
        EXPECT_EQ(p.text(IDC_MX_ROW_NAME0 + 1), "Element 2 *");
        p.check(IDC_MX_MULTIPAGE, true);
        p.press(IDOK);
    }));
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.shown()[0].text, expected);
    EXPECT_STREQ(expected, "Only ASCII field can be recipe name!");
    EXPECT_EQ(win32::resolve(rows_[0].field)[kFieldRecipeName], 0);
    EXPECT_EQ(win32::resolve(rows_[1].field)[kFieldRecipeName], 1);
    EXPECT_TRUE(pavutil1::inMultiPageList(host_.get(), 7));
    ASSERT_TRUE(run([&](win32::DialogPilot& p) {
        EXPECT_TRUE(p.isChecked(IDC_MX_MULTIPAGE));
        p.check(IDC_MX_MULTIPAGE, false);
        p.press(IDOK);
    }));
    EXPECT_FALSE(pavutil1::inMultiPageList(host_.get(), 7));
}

TEST_F(MatrixEditor, RendersToAPictureWithItsControlsInsideAndApart) {
    for (int i = 0; i < 12; ++i) addElement(i % 3 == 2);
    sets_ = 7;
    place(0, 0, 42);
    placeText(2, 1, "blue");
    const std::filesystem::path folder = testsupport::dialogPictureFolder();
    std::filesystem::create_directories(folder);
    run([&](win32::DialogPilot& p) {
        const auto problems = win32::findLayoutProblems(p.dialog());
        EXPECT_TRUE(problems.empty()) << problems.front();
        EXPECT_TRUE(win32::renderWindowToPng(p.dialog(), (folder / "P32PAVUTIL1-MATRIX_ED.png").string()));
        p.press(IDCANCEL);
    });
    EXPECT_TRUE(std::filesystem::exists(folder / "P32PAVUTIL1-MATRIX_ED.png"));
}

}  // namespace
