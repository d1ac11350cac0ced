// The list and combo helpers on the real controls of a dialog, dialog folding
// and centring.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialogWindowPlacement.h"
#include "FolderTestSupport.h"
#include "LanguageListBox.h"
#include "ListComboHelpers.h"
#include "StringFolder.h"
#include "window_test_ids.h"
#include "win32ui/application.h"
#include "win32ui/testing.h"
#include "win32ui/windows.h"

namespace {

INT_PTR CALLBACK quietProcedure(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

// The helpers of one box kind, so every case runs on combo and list boxes.
struct BoxKind {
    const char* name;
    int id;
    BOOL (*fill)(HWND, UINT, const LONG*);
    LONG (*selectionData)(HWND);
    BOOL (*select)(HWND, UINT);
    BOOL (*textOf)(HWND, UINT, LPSTR);
    UINT count;
    UINT getData;
    UINT getCurrent;
    UINT add;
    UINT setData;
};

const BoxKind kBoxKinds[] = {
    {"combo box", IDC_HELPER_COMBO, SetCBStrings, GetCBSelectionData, SelectCBItem, GetCBStringForSelectionData,
     CB_GETCOUNT, CB_GETITEMDATA, CB_GETCURSEL, CB_ADDSTRING, CB_SETITEMDATA},
    {"list box", IDC_HELPER_LIST, SetLBStrings, GetLBSelectionData, SelectLBItem, GetLBStringForSelectionData,
     LB_GETCOUNT, LB_GETITEMDATA, LB_GETCURSEL, LB_ADDSTRING, LB_SETITEMDATA},
};

class ListComboHelpers : public ::testing::Test {
protected:
    static void SetUpTestSuite() { win32::ensureGuiApplication(); }
    void SetUp() override {
        dialog_ = CreateDialogParam(nullptr, MAKEINTRESOURCE(IDD_HELPERS), nullptr, quietProcedure, 0);
        ASSERT_NE(dialog_, nullptr);
    }
    void TearDown() override { DestroyWindow(dialog_); }
    HWND box(const BoxKind& kind) const { return GetDlgItem(dialog_, kind.id); }
    std::vector<std::string> lines(const BoxKind& kind) const { return win32::DialogPilot(dialog_).items(kind.id); }
    std::vector<LRESULT> codes(const BoxKind& kind) const {
        std::vector<LRESULT> result;
        const LRESULT count = SendMessage(box(kind), kind.count, 0, 0);
        for (LRESULT i = 0; i < count; ++i) result.push_back(SendMessage(box(kind), kind.getData, i, 0));
        return result;
    }
    void addLine(const BoxKind& kind, const char* text, LPARAM data) const {
        const LRESULT line = SendMessage(box(kind), kind.add, 0, reinterpret_cast<LPARAM>(text));
        SendMessage(box(kind), kind.setData, line, data);
    }
    HWND dialog_ = nullptr;
};

TEST_F(ListComboHelpers, FillAddsOneLinePerTableEntryWithItsOffsetAsCode) {
    struct Case {
        std::vector<LONG> table;
        std::vector<std::string> lines;
        std::vector<LRESULT> codes;
    };
    const Case cases[] = {
        {{0, 2, 5, -1}, {"Model A", "Model B", "Model C"}, {0, 2, 5}},
        {{7, -2, 5, -1}, {"Model D"}, {7}},  // -2 ends the table after the first entry
        {{-1}, {}, {}},
    };
    for (const BoxKind& kind : kBoxKinds) {
        for (const Case& c : cases) {
            SendMessage(box(kind), kind.id == IDC_HELPER_COMBO ? CB_RESETCONTENT : LB_RESETCONTENT, 0, 0);
            EXPECT_TRUE(kind.fill(box(kind), IDS_TABLE_BASE, c.table.data()));
            EXPECT_EQ(lines(kind), c.lines) << kind.name;
            EXPECT_EQ(codes(kind), c.codes) << kind.name;
        }
    }
}

TEST_F(ListComboHelpers, SelectionIsReadAndSetByCode) {
    for (const BoxKind& kind : kBoxKinds) {
        SCOPED_TRACE(kind.name);
        EXPECT_EQ(kind.select(box(kind), 2), FALSE);  // an empty box
        addLine(kind, "two", 2);
        addLine(kind, "five", 0x10005);  // only the low 16 bits are the code
        addLine(kind, "five again", 5);
        EXPECT_EQ(kind.selectionData(box(kind)), -1);
        EXPECT_TRUE(kind.select(box(kind), 5));
        EXPECT_EQ(SendMessage(box(kind), kind.getCurrent, 0, 0), 1);
        EXPECT_EQ(kind.selectionData(box(kind)), 0x10005);
        EXPECT_FALSE(kind.select(box(kind), 7));
        EXPECT_FALSE(kind.select(box(kind), 0x10005));  // codes above 65535 never match
        char text[60] = {};
        EXPECT_TRUE(kind.textOf(box(kind), 5, text));
        EXPECT_STREQ(text, "five");
        EXPECT_FALSE(kind.textOf(box(kind), 9, text));
    }
}

TEST_F(ListComboHelpers, LongLinesAreCutToTheTableStringSizeWhenReadBack) {
    const BoxKind& combo = kBoxKinds[0];
    const std::string line(200, 'x');
    addLine(combo, line.c_str(), 3);
    std::string buffer(80, '#');
    EXPECT_TRUE(GetCBStringForSelectionData(box(combo), 3, buffer.data()));
    EXPECT_EQ(std::string(buffer.c_str()), std::string(59, 'x'));
    EXPECT_EQ(buffer[60], '#');
}

TEST_F(ListComboHelpers, CheckAcceptsOnlyExactlyTheTablesLinesAndCodes) {
    const BoxKind& combo = kBoxKinds[0];
    const LONG table[] = {0, 2, -1};
    struct Case {
        const char* why;
        std::vector<std::pair<const char*, LPARAM>> lines;
        BOOL expected;
    };
    const Case cases[] = {
        {"the same lines", {{"Model A", 0}, {"Model B", 2}}, TRUE},
        {"one line more", {{"Model A", 0}, {"Model B", 2}, {"Model C", 5}}, FALSE},
        {"a line missing", {{"Model A", 0}}, FALSE},
        {"another code", {{"Model A", 0}, {"Model B", 3}}, FALSE},
        {"another text", {{"Model A", 0}, {"Model Z", 2}}, FALSE},
    };
    for (const Case& c : cases) {
        SendMessage(box(combo), CB_RESETCONTENT, 0, 0);
        for (const auto& [text, code] : c.lines) addLine(combo, text, code);
        EXPECT_EQ(CheckCBStrings(box(combo), IDS_TABLE_BASE, table), c.expected) << c.why;
    }
}

TEST_F(ListComboHelpers, ClearEditBoxEmptiesTheEdit) {
    SetDlgItemText(dialog_, IDC_HELPER_EDIT, "12345");
    ClearEditBox(dialog_, IDC_HELPER_EDIT);
    EXPECT_EQ(GetWindowTextLength(GetDlgItem(dialog_, IDC_HELPER_EDIT)), 0);
}

TEST_F(ListComboHelpers, FoldButtonTextSwapsItsArrows) {
    struct Case {
        const char* text;
        bool folded;
        const char* expected;
    };
    const Case cases[] = {
        {"More >>", true, "More <<"}, {"More <<", false, "More >>"}, {"<<Less", false, "Less>>"},
        {">>", true, "<<"},           {"Options", true, "Options<<"},
    };
    for (const Case& c : cases) EXPECT_EQ(pavutil1::foldButtonText(c.text, c.folded), c.expected) << c.text;
}

TEST_F(ListComboHelpers, FoldingCutsTheDialogAtTheMarkerAndRecentresIt) {
    struct Case {
        int marker;
        BOOL horizontal;
        BOOL folded;
        const char* button;
    };
    const Case cases[] = {{IDC_NARROW_MARKER, TRUE, TRUE, "More <<"}, {IDC_LOW_MARKER, FALSE, FALSE, "More >>"}};
    const HWND button = GetDlgItem(dialog_, IDC_FOLD_BUTTON);
    for (const Case& c : cases) {
        RECT before{};
        GetWindowRect(dialog_, &before);
        RECT marker{};
        GetWindowRect(GetDlgItem(dialog_, c.marker), &marker);
        ASSERT_TRUE(XDialogFold(dialog_, c.marker, c.horizontal, c.folded, button));
        RECT after{};
        GetWindowRect(dialog_, &after);
        if (c.horizontal) {
            EXPECT_EQ(after.right - after.left, marker.right + 4 * GetSystemMetrics(SM_CXDLGFRAME) - before.left);
            EXPECT_EQ(after.bottom - after.top, before.bottom - before.top);
        } else {
            EXPECT_EQ(after.bottom - after.top, marker.bottom + 4 * GetSystemMetrics(SM_CYDLGFRAME) - before.top);
        }
        EXPECT_EQ(after.left % 8, 0);
        char text[64] = {};
        GetWindowText(button, text, sizeof text);
        EXPECT_STREQ(text, c.button);
    }
    EXPECT_FALSE(XDialogFold(dialog_, IDC_NO_SUCH_MARKER, TRUE, TRUE, button));
}

TEST_F(ListComboHelpers, CentringKeepsTheSizeAndPutsTheLeftEdgeOnTheByteGrid) {
    MoveWindow(dialog_, 3, 5, 301, 123, FALSE);
    ASSERT_TRUE(CenterDialogBox(dialog_));
    RECT rect{};
    GetWindowRect(dialog_, &rect);
    EXPECT_EQ(rect.right - rect.left, 301);
    EXPECT_EQ(rect.bottom - rect.top, 123);
    EXPECT_EQ(rect.left % 8, 0);
    EXPECT_EQ(rect.top, (GetSystemMetrics(SM_CYSCREEN) - 123) / 2);
}

TEST_F(ListComboHelpers, LanguageListBoxGetsOneLinePerProjectLanguage) {
    pavutil1test::HostProject host;
    sPROJECT& project = *host.get();
    project.languageCount = 2;
    project.languages = GlobalAlloc(GHND, 2 * 11);
    const WORD english = CheckStringIn("English", host.get());
    *win32::resolveAs<WORD>(project.languages) = english;
    const HWND list = GetDlgItem(dialog_, IDC_HELPER_LIST);
    InitLangListBox(0, list, host.get(), 0);
    EXPECT_EQ(win32::DialogPilot(dialog_).items(IDC_HELPER_LIST), (std::vector<std::string>{"English", ""}));
    GlobalFree(project.languages);
}

}  // namespace
