// The dialogs of the string import: which file columns may go into which
// project languages, and the error list's copied rows.
#include <gtest/gtest.h>

#include "ModelTestSupport.h"
#include "afxui/COleDataSource.h"
#include "model/MLImp.h"
#include "text/StringImportDialogs.h"
#include "win32/memory.h"
#include "win32ui/clipboard.h"
#include "win32ui/testing.h"

namespace {

void Header(CStringArray& header, std::initializer_list<const char*> languages) {
    header.Add("Details");
    header.Add("Size");
    for (const char* name : languages) header.Add(name);
}

TEST(StringImportDialogs, OneLanguageOnBothSidesDisablesEveryChoice) {
    CStringArray header;
    Header(header, {"Default"});
    CStringImportDlg dialog;
    dialog.m_pHeader = &header;
    bool checked = false;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.caption(), "Import strings");
        EXPECT_FALSE(pilot.isEnabled(1277));
        EXPECT_FALSE(pilot.isEnabled(6149));
        EXPECT_FALSE(pilot.isEnabled(6150));
        EXPECT_EQ(pilot.items(6150), std::vector<std::string>{"Default"});
        checked = true;
        pilot.press(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(checked);
    EXPECT_EQ(dialog.m_nColumn, 2);
    EXPECT_EQ(dialog.m_nLanguage, 0);
}

TEST(StringImportDialogs, CopyRowsOfOneRow) {
    CCSVImportErrDlg dialog({{7, "Text", 2, 26, "Duplicate Object ID"}, {9, "", 0, 0, "Object not found in project"}});
    std::string copied;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        EXPECT_EQ(pilot.selection(6385), 0) << "the first row is selected";
        COleDataSource source;
        dialog.GetList().CopyRows(source);
        HGLOBAL block = source.GetGlobalData(CF_TEXT);
        ASSERT_TRUE(block != 0);
        copied = static_cast<const char*>(::GlobalLock(block));
        ::GlobalUnlock(block);
        pilot.press(IDCANCEL);
    });
    dialog.DoModal();
    EXPECT_EQ(copied,
              "LineNo\tObject Description\tPage Num\tObject ID\tError Detail\t\r\n\n"
              "  7\tText\t  2\t 26\tDuplicate Object ID\t\r\n");
}

}  // namespace
