/*
 * Checks the table of multipage recipe sets and the table of one page's recipes against a project
 * record assembled in memory. A test writes strings, a page and, where needed, multipage sets into
 * the image; the record is then attached, the table filled and its cells compared. Layout,
 * grouping and page have to be chosen before the fill, since they shape the rows. Further tests
 * cover projects without recipes, a fill that took long and settings read back from older
 * templates.
 */
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>

#include "TablesFixture.h"
#include "afx/CMemFile.h"
#include "reportshell/CMultiTimer.h"
#include "reporttables/RecipeTables.h"

namespace {

using namespace tablestest;
using namespace projectrecord;

constexpr std::size_t kField = sizeof(tagFIELDREC);

// Recipe pages and multipage sets of a bare project record.
class RecipeTablesTest : public TablesTest {
protected:
    // The timer is a local object of the test that uses it, so the global pointer is cleared even
    // when an ASSERT ends that test early.
    void TearDown() override { g_pMultiTimer = nullptr; }

    // Writes the texts and a table with one entry for each, numbered from 0 in the order given.
    // Fields refer to a text by that number, so the page name comes first in the lists used here.
    void strings(std::initializer_list<const char*> texts) {
        const VADDR table = image_.block(texts.size() * kStringEntrySize);
        WORD i = 0;
        for (const char* t : texts) {
            // The extra byte stays zero and ends the text, as the copy below leaves the terminator
            // out.
            const VADDR block = image_.block(std::strlen(t) + 1);
            std::memcpy(image_.bytes(block), t, std::strlen(t));
            writeField<DWORD>(image_.bytes(table) + i * kStringEntrySize, kStringEntryText, block);
            ++i;
        }
        image_.setWord(kStringCount, i);
        image_.setDword(kStringTable, table);
    }
    // Page index `page` of `pageCount` has `sets` data sets and one text
    // recipe field whose value in set s is string s - 1.
    void recipePage(WORD pageCount, WORD page, WORD sets) {
        // Room is made for all pages but one record is filled. The others stay zero and so serve
        // as pages without recipes.
        const VADDR block = image_.block(pageCount * sizeof(sPAGEREC));
        BYTE* record = image_.bytes(block) + page * sizeof(sPAGEREC);
        writeField<WORD>(record, 0, 0);  // the page's name: string 0
        writeField<WORD>(record, 60, sets);
        const VADDR fields = image_.block(kField);
        writeField<WORD>(record, 50, 1);
        writeField<DWORD>(record, 52, fields);
        BYTE* field = image_.bytes(fields);
        field[95] = 2;
        // A value takes 16 bytes with its string number at offset 4. Set 0 gets string 1, set 1
        // gets string 2, so the strings A, B, C follow the page name in step with the sets.
        const VADDR values = image_.block(sets * 16);
        for (WORD s = 0; s < sets; ++s) writeField<WORD>(image_.bytes(values) + s * 16, 4, static_cast<WORD>(s + 1));
        writeField<WORD>(field, 40, sets);
        writeField<DWORD>(field, 42, values);
        writeField<WORD>(field, 46, 0);
        image_.setWord(kPageCount, pageCount);
        image_.setDword(kPages, block);
    }
    // Multipage sets, each the list of its page identifiers.
    void multipageSets(std::initializer_list<std::initializer_list<WORD>> sets) {
        // The table and each group share one form: a count at offset 4 and an address at offset 6.
        // The table leads to the groups, and a group leads to its page identifiers, two bytes
        // each.
        const VADDR table = image_.block(10);
        const VADDR groups = image_.block(sets.size() * 10);
        writeField<WORD>(image_.bytes(table), 4, static_cast<WORD>(sets.size()));
        writeField<DWORD>(image_.bytes(table), 6, groups);
        std::size_t g = 0;
        for (const auto& pages : sets) {
            const VADDR ids = image_.block(pages.size() * 2);
            std::size_t i = 0;
            for (WORD id : pages) writeField<WORD>(image_.bytes(ids), 2 * i++, id);
            writeField<WORD>(image_.bytes(groups) + 10 * g, 4, static_cast<WORD>(pages.size()));
            writeField<DWORD>(image_.bytes(groups) + 10 * g, 6, ids);
            ++g;
        }
        image_.setDword(kRecipeGroups, table);
    }
    // Call this after the record has been written. The page is an index from 0, whereas multipage
    // sets name pages from 1. The same table_ is filled again on a second call.
    CTableRecipesList& list(int layout, int page = 0) {
        attachBare();
        table_.SetLayout(layout);
        table_.SetPage(page);
        table_.FillFromProject(&project_);
        return table_;
    }
    std::string at(int row, int column) { return text(table_, row, column); }

    CTableRecipesList table_;
};

TEST_F(RecipeTablesTest, MultipageSetsListTheirPages) {
    strings({"Page 1", "A"});
    recipePage(3, 0, 1);
    multipageSets({{3}, {1, 2, 3}});
    attachBare();
    CTableRecipes table;
    table.FillFromProject(&project_);
    EXPECT_EQ(text(table, 0, 0), "Multipage Recipes");
    EXPECT_EQ(table.GetColumnCount(), 6);  // the grid look by default
    // Two heading rows, then two rows for each set: its title and its pages. A single page is
    // named alone, several are joined in one list.
    ASSERT_EQ(table.GetRowCount(), 2 + 4);
    EXPECT_EQ(text(table, 2, 0), "Multipage recipe set 1");
    EXPECT_EQ(text(table, 3, 0), "Page 3");
    EXPECT_EQ(text(table, 4, 0), "Multipage recipe set 2");
    EXPECT_EQ(text(table, 5, 0), "Pages: 1,2,3");
    EXPECT_EQ(table.m_bEmpty, 0);
    EXPECT_FALSE(table.CheckEmpty(&project_));
    EXPECT_EQ(table.GetPageBreakAfter(), 1);

    CTableRecipes byPage;
    byPage.SetGroupingMode(0);
    byPage.FillFromProject(&project_);
    EXPECT_EQ(byPage.GetColumnCount(), 3);
}

// The page does have a recipe here; what is missing is a multipage set, and that alone makes this
// table empty.
TEST_F(RecipeTablesTest, NoSetsAndNoProject) {
    strings({"Page 1", "A"});
    recipePage(1, 0, 1);
    attachBare();
    CTableRecipes table;
    table.FillFromProject(&project_);
    EXPECT_EQ(text(table, table.GetRowCount() - 1, 0), "Recipes are not defined.");
    EXPECT_EQ(table.m_bEmpty, 1);

    CProject none;
    CTableRecipes unloaded;
    unloaded.FillFromProject(&none);
    EXPECT_EQ(text(unloaded, unloaded.GetRowCount() - 1, 0), kNotLoadedText);
    EXPECT_TRUE(unloaded.CheckEmpty(&none));
}

// Row 3 takes the first four values, columns 2 to 5. Four sets leave row 4 blank and a fifth puts
// E there, so both cases end with five rows.
TEST_F(RecipeTablesTest, TheGridPutsFourValuesInARow) {
    strings({"Page 1", "A", "B", "C", "D", "E"});
    for (WORD sets : {WORD{4}, WORD{5}}) {
        SCOPED_TRACE(sets);
        recipePage(1, 0, sets);
        CTableRecipesList& table = list(1);
        EXPECT_EQ(table.GetColumnCount(), 6);
        EXPECT_EQ(at(2, 1), "Multipage recipe = OFF");
        EXPECT_EQ(at(3, 1), "00, 00, 00, 00, 00");
        for (int column = 2; column <= 5; ++column) EXPECT_EQ(at(3, column), std::string(1, 'A' + column - 2));
        ASSERT_EQ(table.GetRowCount(), 5);
        EXPECT_EQ(at(4, 2), sets == 4 ? "" : "E");
        EXPECT_FALSE(table.CheckEmpty(&project_));
        EXPECT_EQ(table.m_bHasData, 1);
    }
}

TEST_F(RecipeTablesTest, ByFieldLeavesAnEmptyRowAfterTheValues) {
    strings({"Page 2", "A", "B"});
    recipePage(2, 1, 2);
    // Identifier 2 is the page with index 1, so the page counts as part of a multipage set and row
    // 2 reads ON.
    multipageSets({{2, 5}});
    CTableRecipesList& table = list(2, 1);
    EXPECT_EQ(table.GetColumnCount(), 3);
    EXPECT_EQ(at(2, 1), "Multipage recipe = ON");
    EXPECT_EQ(at(3, 1), "00, 00, 00, 00, 00");
    EXPECT_EQ(at(3, 2), "DS1: A");
    EXPECT_EQ(at(4, 2), "DS2: B");
    ASSERT_EQ(table.GetRowCount(), 6);
    EXPECT_EQ(at(5, 2), "");
}

// Each set takes a title row and one row for its single field: rows 3 and 4 for the first, 5 and 6
// for the second, seven rows in all.
TEST_F(RecipeTablesTest, ByDataSetListsEachSetWithItsFields) {
    strings({"Page 1", "A", "B"});
    recipePage(1, 0, 2);
    CTableRecipesList& table = list(0);
    EXPECT_EQ(at(2, 0), "Multipage recipe = OFF");
    EXPECT_EQ(at(3, 0), "RecipeDataSet 1");
    EXPECT_EQ(at(4, 1), "00, 00, 00, 00, 00: A");
    EXPECT_EQ(at(5, 0), "RecipeDataSet 2");
    EXPECT_EQ(at(6, 1), "00, 00, 00, 00, 00: B");
    EXPECT_EQ(table.GetRowCount(), 7);
}

TEST_F(RecipeTablesTest, APageWithoutRecipesAndThePlaceholder) {
    strings({"Page 1", "A"});
    recipePage(2, 0, 1);
    CTableRecipesList& table = list(1, 1);
    EXPECT_EQ(at(table.GetRowCount() - 1, 0), "Recipes are not defined.");
    EXPECT_EQ(table.m_bEmpty, 1);
    EXPECT_TRUE(table.CheckEmpty(&project_));

    // Page -1 gives the same two rows whether or not the project is loaded.
    for (bool loaded : {false, true}) {
        CProject none;
        CTableRecipesList placeholder;
        placeholder.SetPage(-1);
        placeholder.FillFromProject(loaded ? &project_ : &none);
        EXPECT_EQ(placeholder.GetRowCount(), 2);
        EXPECT_EQ(text(placeholder, 0, 0), "Recipes");
        EXPECT_EQ(text(placeholder, 1, 0), kNotLoadedText);
        EXPECT_TRUE(placeholder.CheckEmpty(loaded ? &project_ : &none));
    }
}

TEST_F(RecipeTablesTest, ASlowFillIsNotRepeated) {
    strings({"Page 1", "A", "B"});
    recipePage(1, 0, 2);
    // The two clock readings lie 600 apart, which makes the fill look slow enough to freeze the
    // table.
    SteppedClock clock({1000, 1600});
    CMultiTimer timer(16, std::ref(clock));
    g_pMultiTimer = &timer;
    CTableRecipesList& table = list(2);
    const int rows = table.GetRowCount();
    EXPECT_EQ(table.m_bFrozen, 1);
    CProject unloaded;
    // A real refill from this project would leave the not-loaded notice. An unchanged row count
    // shows that the frozen rows were kept, and clearing both flags below lets the refill happen.
    table.FillFromProject(&unloaded);
    EXPECT_EQ(table.GetRowCount(), rows);
    table.m_bBuilt = table.m_bFrozen = 0;
    table.FillFromProject(&unloaded);
    EXPECT_EQ(at(table.GetRowCount() - 1, 0), kNotLoadedText);
}

// An expected -1 stands for the class's default. Version 46 gives the default although 0 is
// stored, 47 takes 0 and 2 as stored, and the out-of-range 7 and -1 fall back to the default.
TEST_F(RecipeTablesTest, StoredLayoutsAndGroupingModes) {
    struct Case {
        int version;
        LONG stored;
        int expected;
    } cases[] = {{46, 0, -1}, {47, 0, 0}, {47, 2, 2}, {47, 7, -1}, {50, -1, -1}};
    for (const Case& c : cases) {
        // The version and the stored value share one number: 47 with 2 reads 4702, and 50 with -1
        // reads 4999.
        SCOPED_TRACE(c.version * 100 + c.stored);
        CTableRecipes sets;
        CTableRecipesList page;
        sets.SetGroupingMode(c.stored);
        page.SetLayout(c.stored);
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            sets.Serialize(ar);
            page.Serialize(ar);
        }
        file.SeekToBegin();
        SetTemplateFileVersion(c.version);
        CArchive ar(&file, CArchive::load);
        CTableRecipes readSets;
        CTableRecipesList readPage;
        readSets.Serialize(ar);
        if (c.version >= 47) readPage.Serialize(ar);
        EXPECT_EQ(readSets.GetGroupingMode(), c.expected < 0 ? CTableRecipes::kDefaultGrouping : c.expected);
        if (c.version >= 47) {
            EXPECT_EQ(readPage.GetLayout(), c.expected < 0 ? CTableRecipesList::kDefaultLayout : c.expected);
        }
    }
    // The version is global, so it is put back to 50 for the tests that follow.
    SetTemplateFileVersion(50);
}

}  // namespace
