// ValidateParSets and the multi-page recipe list, without windows.
#include <gtest/gtest.h>

#include <string>

#include "FolderTestSupport.h"
#include "MatrixEditor.h"
#include "StringFolder.h"
#include "UtilityFrame.h"
#include "ValueFolder.h"
#include "win32/memory.h"

namespace {

TEST(RecipeMatrix, ValidateGivesEverySetAValueCutsTextsAndDropsSetsPastTheCount) {
    pavutil1test::HostProject host;
    sMATRIXROW rows[2]{};
    // A text element of 3 characters, and a number element whose field
    // address names no block (read as a number element).
    rows[0].field = win32::heapCalloc(kFieldRecordBytes);
    win32::resolve(rows[0].field)[kFieldDataFormat] = kAsciiFormat;
    rows[0].maxTextLength = 3;
    pavutil1::workingFolder(rows[0])->kind = FOLDER_KIND_TEXT;
    pavutil1::workingFolder(rows[1])->kind = 1;
    ExpPlaceValueInFolder(pavutil1::workingFolder(rows[0]), 0, CheckStringIn("abcdef", host.get()), host.get());
    ExpPlaceValueInFolder(pavutil1::workingFolder(rows[0]), 5, CheckStringIn("late", host.get()), host.get());
    ExpPlaceValueInFolder(pavutil1::workingFolder(rows[1]), 1, 77, host.get());
    sMATRIXED record{};
    record.setCount = 3;
    record.rowCount = 2;
    record.rows = rows;
    record.host = host.get();
    EXPECT_TRUE(ValidateParSets(&record));

    const auto valueAt = [&](int row, SHORT set) -> std::string {
        DWORD value = 0;
        if (!ExpGetValueFromFolder(pavutil1::workingFolder(rows[row]), set, &value, 0)) return "-";
        if (row == 1) return std::to_string(value);
        char text[16] = {};
        return value == 0 ? "" : RemoveString(WORD(value), host.get(), text, sizeof text, FALSE);
    };
    EXPECT_EQ(valueAt(0, 0), "abc");
    EXPECT_EQ(valueAt(0, 1), "");
    EXPECT_EQ(valueAt(0, 2), "");
    EXPECT_EQ(valueAt(0, 5), "-");
    EXPECT_EQ(valueAt(1, 0), "0");
    EXPECT_EQ(valueAt(1, 1), "77");
    EXPECT_EQ(valueAt(1, 3), "-");
    for (sMATRIXROW& row : rows) ExpDeleteFolder(pavutil1::workingFolder(row), host.get());
    win32::heapFree(rows[0].field);
}

TEST(RecipeMatrix, TheMultiPageListGrowsAndShrinksThroughTheHostAllocator) {
    pavutil1test::HostProject host;
    const APPFMALLOCPROC before = GetAppFmalloc();
    SetAppFmalloc(nullptr);
    EXPECT_FALSE(pavutil1::setInMultiPageList(host.get(), 4, true));  // no allocator, no list
    SetAppFmalloc(AppFmallocExport);
    for (WORD recipe : {4, 9, 2}) EXPECT_TRUE(pavutil1::setInMultiPageList(host.get(), recipe, true));
    EXPECT_TRUE(pavutil1::inMultiPageList(host.get(), 9));
    EXPECT_TRUE(pavutil1::setInMultiPageList(host.get(), 9, false));
    EXPECT_FALSE(pavutil1::inMultiPageList(host.get(), 9));
    EXPECT_TRUE(pavutil1::inMultiPageList(host.get(), 2));
    // A damaged list is read as far as its blocks go.
    auto* outer = win32::resolveAs<sRECIPELISTREC>(host.get()->recipeList);
    auto* inner = win32::resolveAs<sRECIPELISTREC>(outer->entries);
    inner->count = 500;
    EXPECT_TRUE(pavutil1::inMultiPageList(host.get(), 4));
    EXPECT_FALSE(pavutil1::inMultiPageList(host.get(), 300));
    inner->count = 2;
    win32::heapFree(inner->entries);
    win32::heapFree(outer->entries);
    win32::heapFree(host.get()->recipeList);
    SetAppFmalloc(before);
}

}  // namespace
