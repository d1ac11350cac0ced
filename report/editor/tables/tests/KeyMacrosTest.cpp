// The key macro tables of a page and of the global set, from macro sets
// built in memory: keys with states and commands, and touch-area keys.
#include <vector>

#include "TablesFixture.h"
#include "reporttables/KeyMacroGroups.h"

namespace {

using namespace tablestest;
using namespace projectrecord;

// The two codes differ in the high byte. The first is printed as ENTER, while the second gets no
// row in either macro table.
constexpr WORD kEnterKey = 0x0105, kTouchArea7 = 0x0207;

class KeyMacros : public TablesTest {
protected:
    // A set is a page number followed by its keys, and a key is its code followed by the number of
    // commands in each state. Page numbers count from 1, so set 1 belongs to SetPage(0).
    void macroSets(const std::vector<MacroSet>& sets) {
        writeMacroSets(image_, sets);
        attachBare();
    }
};

TEST_F(KeyMacros, AKeyGroupStartsWithCodeStateAndCommand) {
    // One key with two states: three commands in the first and none in the second.
    macroSets({{1, {{kEnterKey, {3, 0}}}}});
    CTablePanelKeyMacros table;
    table.SetPage(0);
    table.FillFromProject(&project_);
    // Two heading rows, three rows for the commands of the first state and one for the second
    // state, which is listed although it has no command.
    ASSERT_EQ(table.GetRowCount(), 2 + 4);
    EXPECT_EQ(text(table, 0, 0), "Panel Key Macros");
    EXPECT_EQ(table.GetCell(0, 0)->m_style, 1);
    EXPECT_EQ(table.m_nContentsLevel, 2);
    EXPECT_EQ(text(table, 1, 0), "");
    // The expected names are read from the project. Page and key have to be selected and updated,
    // in this order, before the state and command names refer to this key.
    ASSERT_TRUE(project_.SelectPage(1, keymacros::kNormalPageKind));
    ASSERT_TRUE(project_.SelectKey(0));
    ASSERT_TRUE(project_.Update());
    const std::string command = project_.GetPrimitiveName(0, 0).GetString();
    const std::string first = project_.GetStateName(0).GetString(), second = project_.GetStateName(1).GetString();
    ASSERT_FALSE(command.empty());
    const struct {
        const char* code;
        std::string state;
        std::string command;
    } rows[] = {{"ENTER", first, command}, {"", "", command}, {"", "", command}, {"", second, ""}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(text(table, 2 + i, 0), rows[i].code) << i;
        EXPECT_EQ(text(table, 2 + i, 1), rows[i].state) << i;
        EXPECT_EQ(text(table, 2 + i, 2), rows[i].command) << i;
    }
    EXPECT_EQ(table.GetCell(2, 0)->m_style, 7);
    EXPECT_EQ(table.GetCell(5, 1)->m_style, 2);
    EXPECT_FALSE(table.m_bEmpty);
    EXPECT_FALSE(table.CheckEmpty(&project_));
}

// Touch-area keys are skipped, so the page prints the notice under its two heading rows and counts
// as empty.
TEST_F(KeyMacros, APageOfTouchAreasOnlyHasNoMacros) {
    macroSets({{1, {{kTouchArea7, {1}}}}});
    CTablePanelKeyMacros table;
    table.SetPage(0);
    table.FillFromProject(&project_);
    ASSERT_EQ(table.GetRowCount(), 3);
    EXPECT_EQ(text(table, 2, 0), "There are no macros defined for this page");
    EXPECT_TRUE(table.m_bEmpty);
    EXPECT_TRUE(table.CheckEmpty(&project_));
}

TEST_F(KeyMacros, ASpecialPageIsSelectedByItsNumber) {
    // Special page 3 has a key; a normal page numbered 3 would be page index 2.
    macroSets({{0x8003, {{kEnterKey, {1}}}}, {4, {{kEnterKey, {1}}}}});
    CTablePanelKeyMacros special;
    special.SetPage(0x8003);
    special.FillFromProject(&project_);
    EXPECT_EQ(text(special, 2, 0), "ENTER");
    EXPECT_FALSE(special.CheckEmpty(&project_));
    CTablePanelKeyMacros normal;
    normal.SetPage(2);  // page index 2 is set 3: none
    normal.FillFromProject(&project_);
    EXPECT_EQ(text(normal, 2, 0), "There are no macros defined for this page");
    EXPECT_TRUE(normal.CheckEmpty(&project_));
    // The same table is filled again for index 3, which is set 4. Both the rows and the empty
    // state must follow the new page.
    normal.SetPage(3);
    normal.FillFromProject(&project_);
    EXPECT_EQ(text(normal, 2, 0), "ENTER");
    EXPECT_FALSE(normal.CheckEmpty(&project_));
}

// A page of -1 with a project attached gives the same placeholder as no project at all.
TEST_F(KeyMacros, WithoutPageOrProjectThePlaceholderShows) {
    attachBare();
    CTablePanelKeyMacros table;
    table.SetPage(-1);
    for (CProject* project : {&project_, static_cast<CProject*>(nullptr)}) {
        table.FillFromProject(project);
        ASSERT_EQ(table.GetRowCount(), 2);
        EXPECT_EQ(text(table, 1, 0), kNotLoadedText);
        EXPECT_TRUE(table.m_bEmpty);
        EXPECT_TRUE(table.CheckEmpty(project));
    }
}

TEST_F(KeyMacros, GlobalTouchKeysOnlyPrintNoMacrosButAreNotEmpty) {
    // The global set is stored under the number 0x800A.
    macroSets({{0x800A, {{kTouchArea7, {1}}}}});
    CTableGlobalMacros table;
    table.FillFromProject(&project_);
    ASSERT_EQ(table.GetRowCount(), 3);
    EXPECT_EQ(text(table, 0, 0), "Global Key Macros");
    EXPECT_EQ(text(table, 2, 0), "There are no global macros defined.");
    EXPECT_EQ(table.GetKeepWithNext(0), 1);
    EXPECT_EQ(table.GetKeepWithNext(1), 1);
    // Emptiness depends on whether a global set exists and not on the printed rows, so a set of
    // touch keys alone is not empty. The page table, in contrast, counts as empty in that case.
    EXPECT_FALSE(table.CheckEmpty(&project_));
}

TEST_F(KeyMacros, GlobalKeysAreListed) {
    macroSets({{0x800A, {{kEnterKey, {2}}}}});
    CTableGlobalMacros table;
    table.FillFromProject(&project_);
    // Two heading rows and one row for each of the two commands; the code stands on the first
    // only.
    ASSERT_EQ(table.GetRowCount(), 4);
    EXPECT_EQ(text(table, 2, 0), "ENTER");
    EXPECT_EQ(text(table, 3, 0), "");
    EXPECT_FALSE(table.CheckEmpty(&project_));
}

// The global table keeps both heading rows without a project, so its notice is in row 2, while the
// page table puts it in row 1.
TEST_F(KeyMacros, GlobalWithoutProjectHasTheNoticeInRowTwo) {
    CTableGlobalMacros table;
    table.FillFromProject(nullptr);
    ASSERT_EQ(table.GetRowCount(), 3);
    EXPECT_EQ(text(table, 1, 0), "");
    EXPECT_EQ(text(table, 2, 0), kNotLoadedText);
    EXPECT_TRUE(table.CheckEmpty(nullptr));
    // A project without a global set.
    attachBare();
    // A table that showed the notice can be filled again once a project is attached.
    table.FillFromProject(&project_);
    EXPECT_EQ(text(table, 2, 0), "There are no global macros defined.");
    EXPECT_TRUE(table.CheckEmpty(&project_));
}

}  // namespace
