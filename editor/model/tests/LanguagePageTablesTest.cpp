/*
 * Checks where page layers and texts live when a project has one language or several, and how the
 * tables grow, shrink, copy and fail. With one language a layer handle sits in the page record;
 * with several, character and attribute layers move to a page entry per language while colours
 * stay in the page record. Tests write through the model functions and compare with the raw
 * records behind them. The table allocator and the current-language globals are shared state, so
 * they are put back after use. A second fixture fills rectangles in a plain cell grid and needs no
 * project.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "ModelTestSupport.h"
#include "StringFolder.h"
#include "model/text/LanguagePageTables.h"
#include "model/pages/PageLayers.h"
#include "model/chunks/ProjectImage.h"
#include "modelservices/LanguageHost.h"
#include "win32/memory.h"

namespace {

using model::EditCell;

// A layer block: count word N and N coded bytes.
VADDR MakeLayer(DWORD n, BYTE fill = 7) {
    // The block is four bytes longer than the layer: n = 10 gives 14 bytes, a size the copy test
    // checks.
    const VADDR block = win32::heapCalloc(sizeof(DWORD) + n);
    BYTE* bytes = win32::resolve(block).data();
    std::memcpy(bytes, &n, sizeof n);
    std::memset(bytes + sizeof n, fill, n);
    return block;
}

class LanguagePageTablesTest : public ::testing::Test {
protected:
    // Tests install allocators that capture a local counter by reference, so the default must
    // return before the next test allocates.
    ~LanguagePageTablesTest() override { model::SetLanguageTableAllocator(nullptr); }

    sPROJECT& Project() { return image.Project(); }
    // Page numbers here count from 0, as in GetPageBuffer, while GetPageRecord counts from 1:
    // entry 2 belongs to record 3.
    sLANGTEXTENTRY* PageEntry(int page, int language) { return model::GetPageTextEntry(Project(), page, language); }

    ModelEnvironment env;
    TestImage image{env.document, 5};
};

TEST_F(LanguagePageTablesTest, SingleLanguageLayersLieInThePageRecord) {
    sPAGEREC* record = model::GetPageRecord(Project(), 5);
    ASSERT_NE(record, nullptr);
    record->charLayer = MakeLayer(2);
    // Language 3 does not exist here, yet the call succeeds: with a single language the language
    // argument does not matter.
    EXPECT_EQ(model::GetPageBuffer(0, 4, 3), +record->charLayer);
    model::SetPageBuffer(1, 4, 0, MakeLayer(1));
    EXPECT_EQ(model::GetPageBuffer(1, 4, 2), +record->attributeLayer);
    EXPECT_EQ(model::GetPageBuffer(3, 4, 0), 0u) << "only kinds 0 to 2 exist";
    // Without language tables there is nothing to insert or remove, so both calls report 1, even
    // for index 9 in a project of five pages. The entry count must stay 0 afterwards.
    EXPECT_EQ(model::InsertPageIntoLanguages(&Project(), 0), 1);
    EXPECT_EQ(model::RemovePageFromLanguages(&Project(), 9), 1);
    EXPECT_TRUE(model::AllocSpecialTables(&Project()));
    EXPECT_EQ(+Project().languagePageEntries, 0);
}

TEST_F(LanguagePageTablesTest, SeveralLanguagesKeepTheirOwnTextLayersAndShareColours) {
    image.AddLanguages(3);
    sPAGEREC* record = model::GetPageRecord(Project(), 3);
    record->colourLayer = MakeLayer(1);
    for (int language = 0; language < 3; ++language) {
        SCOPED_TRACE(language);
        // Kind 2, the colours, gives the page record's handle whichever language asks.
        EXPECT_EQ(model::GetPageBuffer(2, 2, language), +record->colourLayer);
        model::SetPageBuffer(0, 2, language, MakeLayer(1));
        EXPECT_EQ(model::GetPageBuffer(0, 2, language), +PageEntry(2, language)->charLayer);
        model::SetPageCellByte(2, language, static_cast<BYTE>(10 + language));
        EXPECT_EQ(model::GetPageCellByte(2, language), 10 + language);
    }
    EXPECT_NE(model::GetPageBuffer(0, 2, 0), model::GetPageBuffer(0, 2, 1));
    // With several languages the setter writes to the language's entry and must leave the page
    // record's own handle at 0.
    EXPECT_EQ(+record->charLayer, 0u);
}

TEST_F(LanguagePageTablesTest, PagesComeAndGoInEveryLanguage) {
    image.AddLanguages(2);
    ASSERT_EQ(+Project().languagePageEntries, 5);
    // Marks page 0 of language 1, so that the row number shows where this entry goes as pages are
    // inserted and removed.
    PageEntry(0, 1)->firstRow = 4;
    PageEntry(0, 1)->charLayer = MakeLayer(3);

    EXPECT_EQ(model::InsertPageIntoLanguages(&Project(), 0), 1);
    EXPECT_EQ(+Project().languagePageEntries, 6);
    for (int language = 0; language < 2; ++language) {
        // The whole entry is compared with zero bytes. A handle left behind from the entry that
        // moved up would give one layer block two owners.
        const sLANGTEXTENTRY zero{};
        EXPECT_EQ(std::memcmp(PageEntry(0, language), &zero, sizeof zero), 0);
    }
    // The marked entry has moved from page 0 to page 1.
    EXPECT_EQ(+PageEntry(1, 1)->firstRow, 4);

    // Six entries have indexes 0 to 5, so 6 is just past the end: the call returns 0 and changes
    // nothing.
    EXPECT_EQ(model::RemovePageFromLanguages(&Project(), 6), 0);
    EXPECT_EQ(+Project().languagePageEntries, 6);
    EXPECT_EQ(model::RemovePageFromLanguages(&Project(), 1), 1);
    EXPECT_EQ(+Project().languagePageEntries, 5);
    // Removing page 1 took the marked entry out, and the unmarked one from page 2 slid into its
    // place.
    EXPECT_EQ(+PageEntry(1, 1)->firstRow, 0);
}

TEST_F(LanguagePageTablesTest, FailedPageInsertionRestoresTheEarlierLanguages) {
    image.AddLanguages(3);
    PageEntry(2, 0)->firstRow = 9;
    int calls = 0;
    // The second request gets 0, so the insertion breaks off after an earlier allocation has
    // already succeeded.
    model::SetLanguageTableAllocator([&](std::size_t bytes) { return ++calls == 2 ? 0 : win32::heapCalloc(bytes); });
    EXPECT_EQ(model::InsertPageIntoLanguages(&Project(), 2), 0);
    EXPECT_EQ(+Project().languagePageEntries, 5);
    // Insertion at 2 would push this entry to 3. Finding the 9 still at 2 shows that language 0
    // was put back as well as the count.
    EXPECT_EQ(+PageEntry(2, 0)->firstRow, 9);
}

TEST_F(LanguagePageTablesTest, FailedSpecialTablesFreeWhatWasMade) {
    image.AddLanguages(3);
    // Taken after the languages exist, so the comparisons below count just the blocks of the
    // special tables.
    const std::size_t before = win32::liveBlockCount();
    int calls = 0;
    model::SetLanguageTableAllocator([&](std::size_t bytes) { return ++calls == 2 ? 0 : win32::heapCalloc(bytes); });
    EXPECT_FALSE(model::AllocSpecialTables(&Project()));
    EXPECT_EQ(+Project().languageSpecialEntries, 0);
    EXPECT_EQ(+model::GetLanguageRecord(Project(), 0)->specialEntries, 0u);
    EXPECT_EQ(win32::liveBlockCount(), before);

    // The same project is tried again with the default allocator: a failed attempt must leave it
    // in a state from which a later one can succeed.
    model::SetLanguageTableAllocator(nullptr);
    EXPECT_TRUE(model::AllocSpecialTables(&Project()));
    EXPECT_EQ(+Project().languageSpecialEntries, LANGUAGE_SPECIAL_ENTRIES);
    EXPECT_EQ(model::FreeSpecialTables(&Project()), 1);
    EXPECT_EQ(+Project().languageSpecialEntries, 0);
    EXPECT_EQ(win32::liveBlockCount(), before);
}

TEST_F(LanguagePageTablesTest, CopiedEntryOwnsItsLayers) {
    // These records stand outside any project, which is why they are freed below with a null
    // project.
    sLANGREC source{}, copy{};
    ASSERT_EQ(model::InitLanguageEntry(&source, 2, 1), 1);
    ASSERT_EQ(model::InitLanguageEntry(&copy, 2, 1), 1);
    auto* entries = reinterpret_cast<sLANGTEXTENTRY*>(win32::resolve(source.pageEntries).data());
    entries[0].charLayer = MakeLayer(10);
    entries[0].texts[3] = 5;
    // 77 is no string the test entered; it is there to show that the copy does not take over the
    // name index.
    source.nameText = 77;

    ASSERT_EQ(model::CopyLanguageEntry(&copy, &source, 2, 1), 1);
    const auto* copied = reinterpret_cast<const sLANGTEXTENTRY*>(win32::resolve(copy.pageEntries).data());
    EXPECT_NE(+copied[0].charLayer, entries[0].charLayer);
    // Four bytes of count word and ten coded bytes.
    EXPECT_EQ(win32::resolve(+copied[0].charLayer).size(), 14u);
    EXPECT_EQ(+copied[0].texts[3], 5);
    EXPECT_EQ(+copy.nameText, 0);

    // Cleared before the release, because no string was entered under 77 and no project is passed
    // that could hold it.
    source.nameText = 0;
    model::FreeLanguageEntry(nullptr, &source, 2, 1);
    EXPECT_EQ(win32::resolve(+copied[0].charLayer).size(), 14u) << "the copy survives its source";
    model::FreeLanguageEntry(nullptr, &copy, 2, 1);
}

TEST_F(LanguagePageTablesTest, CopyTakesOnlyTheBytesALayerHolds) {
    sLANGREC source{}, copy{};
    model::InitLanguageEntry(&source, 1, 0);
    model::InitLanguageEntry(&copy, 1, 0);
    auto* entry = reinterpret_cast<sLANGTEXTENTRY*>(win32::resolve(source.pageEntries).data());
    entry->charLayer = MakeLayer(4);
    const DWORD lie = 100000;  // a count word beyond its block
    std::memcpy(win32::resolve(entry->charLayer).data(), &lie, sizeof lie);
    EXPECT_EQ(model::CopyLanguageEntry(&copy, &source, 1, 0), 1);
    const auto* copied = reinterpret_cast<const sLANGTEXTENTRY*>(win32::resolve(copy.pageEntries).data());
    // The source block has 4 + 4 = 8 bytes. The copy must be bounded by that size and not by the
    // count word of 100000, which would read far past the block.
    EXPECT_LE(win32::resolve(copied->charLayer).size(), 8u);
    model::FreeLanguageEntry(nullptr, &source, 1, 0);
    model::FreeLanguageEntry(nullptr, &copy, 1, 0);
}

TEST_F(LanguagePageTablesTest, FreeingTheTablesReleasesTheNames) {
    image.AddLanguages(3);
    // A start language other than 0 shows that it is reset once one language is left.
    Project().startLanguage = 2;
    std::vector<WORD> names;
    for (int language = 0; language < 3; ++language) {
        names.push_back(CheckStringIn(("Language " + std::to_string(language)).c_str(), &Project()));
        model::GetLanguageRecord(Project(), language)->nameText = names.back();
    }
    EXPECT_EQ(model::FreeLanguagePageTables(&Project()), 1);
    EXPECT_EQ(+Project().languageCount, 1);
    EXPECT_EQ(+Project().startLanguage, 0);
    EXPECT_EQ(+Project().languagePageEntries, 0);
    EXPECT_EQ(+Project().languages, 0u);
    // The final FALSE asks for a lookup without removal. A null result means that the name's index
    // no longer leads to a string.
    for (WORD name : names) EXPECT_EQ(RemoveString(name, &Project(), nullptr, 0, FALSE), nullptr);
}

TEST_F(LanguagePageTablesTest, SpecialPageParametersFollowTheLanguage) {
    // In a single-language project the parameters are kept with the overlay records, so the flag,
    // the table and record 3 must be there before the setter runs.
    Project().overlayTablePresent = 1;
    Project().overlayTable = win32::heapCalloc(sizeof(sOVLTABLE));
    win32::resolveAs<sOVLTABLE>(Project().overlayTable)->records[3] = win32::heapCalloc(sizeof(sOVLREC));
    // 70000 does not fit in 16 bits; a WORD would give back 4464.
    model::SetSpecialPageParam1(3, 0, 70000);
    EXPECT_EQ(model::GetSpecialPageParam1(3, 0), 70000u) << "32 bits in a single-language project";

    image.AddLanguages(2);
    // AllocSpecialTables has not been called here: the setter makes the tables itself on first
    // use, as the entry count shows.
    model::SetSpecialPageParam2(3, 1, 12);
    EXPECT_EQ(+Project().languageSpecialEntries, LANGUAGE_SPECIAL_ENTRIES);
    EXPECT_EQ(model::GetSpecialPageParam2(3, 1), 12u);
    EXPECT_EQ(model::GetSpecialPageBuffer(0, 3, 0), 0u) << "language 0 has no special entries";
    model::SetSpecialPageBuffer(0, 3, 1, MakeLayer(2));
    EXPECT_NE(model::GetSpecialPageBuffer(0, 3, 1), 0u);
    EXPECT_EQ(model::FreeSpecialBuffers(&Project(), 3), 1);
    EXPECT_EQ(model::GetSpecialPageBuffer(0, 3, 1), 0u);
}

TEST_F(LanguagePageTablesTest, PageNameIsEnteredForEveryLanguage) {
    const WORD single = model::AddLanguageText(&Project(), "Start");
    std::array<char, 64> text{};
    ASSERT_NE(RemoveString(single, &Project(), text.data(), text.size(), FALSE), nullptr);
    EXPECT_STREQ(text.data(), "Start");

    image.AddLanguages(3);
    const std::string longName(300, 'x');
    const WORD multi = model::AddLanguageText(&Project(), longName);
    ASSERT_NE(multi, 0);
    // Three names of 300 characters need 900 bytes, and the larger buffer leaves room for what the
    // combined form adds.
    std::vector<char> stored(4096);
    ASSERT_NE(RemoveString(multi, &Project(), stored.data(), static_cast<int>(stored.size()), FALSE), nullptr);
    EXPECT_GE(std::strlen(stored.data()), 3 * longName.size()) << "every language holds the whole name";
    EXPECT_EQ(model::AddLanguageText(&Project(), longName), multi) << "an equal text keeps its identifier";
}

TEST_F(LanguagePageTablesTest, CurrentLanguageFollowsStructuralEdits) {
    model::LanguageGlobals& globals = model::CurrentLanguageGlobals();
    globals = {2, 1};
    // Current 2 lies after the deleted language and drops to 1. Second is 1, the deleted index
    // itself, and stays.
    model::AdjustCurrentLanguageOnDelete(1);
    EXPECT_EQ(globals.current, 1);
    EXPECT_EQ(globals.second, 1);
    // Both indexes are 1, the place of insertion, so both move up to 2.
    model::AdjustCurrentLanguageOnInsert(1);
    EXPECT_EQ(globals.current, 2);
    EXPECT_EQ(globals.second, 2);
    // The globals outlive this test and have to go back to zero for the next one.
    globals = {};
}

// ---- cell fill ----------------------------------------------------------------

class FillCharCellsTest : public ::testing::Test {
protected:
    FillCharCellsTest() : cells(180 * 4) {
        // The background differs from the fill cell in character, attribute and colour, so a
        // touched cell can be told from an untouched one.
        for (EditCell& cell : cells) cell = {1, 32, 0x81, 0, 0, 0x5A, 0};
    }
    const EditCell& At(int row, int column) const { return cells[row * 180 + column]; }

    std::vector<EditCell> cells;
    const EditCell field{CELL_FIELD, 'A', 0x0F, 0, 3, 0x21, 0};
};

TEST_F(FillCharCellsTest, DoubleSizeFieldCellsNumberTheirQuarters) {
    // Column 2, row 1, four wide, two high, size 3, in rows of 180 cells.
    model::FillCharCells(2, 1, 4, 2, 3, 180, cells.data(), cells.size(), field, 0);
    // Quarters are counted from the rectangle's corner, 1 and 2 in the upper row, 3 and 4 below,
    // and go into the attribute's high four bits. The last cell gets 4, so its attribute is 0x4F.
    const int expected[2][4] = {{1, 2, 1, 2}, {3, 4, 3, 4}};
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 4; ++j) {
            SCOPED_TRACE(testing::Message() << "row " << i << " column " << j);
            EXPECT_EQ(At(1 + i, 2 + j).attribute, (expected[i][j] << 4) | 0x0F);
            EXPECT_EQ(At(1 + i, 2 + j).colour, 0x21);
            EXPECT_EQ(At(1 + i, 2 + j).character, 'A');
        }
    }
    EXPECT_EQ(At(1, 1).character, 32) << "cells outside the rectangle stay";
    EXPECT_EQ(At(3, 2).character, 32);
}

TEST_F(FillCharCellsTest, OtherSizesKeepTheFillAttributeAndFlagKeepsColours) {
    // Size 2 adds no quarter number, so 0x0F stays as it is. The final 1 keeps the background
    // colour 0x5A instead of the fill's 0x21.
    model::FillCharCells(0, 0, 3, 1, 2, 180, cells.data(), cells.size(), field, 1);
    for (int j = 0; j < 3; ++j) {
        EXPECT_EQ(At(0, j).attribute, 0x0F);
        EXPECT_EQ(At(0, j).colour, 0x5A);
    }
}

TEST_F(FillCharCellsTest, RectangleBeyondTheGridIsClipped) {
    // Of five columns from 178 just 178 and 179 exist, and of four rows from 3 just row 3. Column
    // 180 of that row would be index 720, the first one past the 720 cells.
    model::FillCharCells(178, 3, 5, 4, 1, 180, cells.data(), cells.size(), field, 0);
    EXPECT_EQ(At(3, 179).character, 'A');
    EXPECT_EQ(At(3, 0).character, 32) << "no wrap into the next row";
}

}  // namespace
