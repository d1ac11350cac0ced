// The key macro tables of a page and of the global set, from macro sets
// built in memory: keys with states and commands, and touch-area keys.
#include <vector>

#include "TablesFixture.h"
#include "reporttables/KeyMacroTables.h"

namespace {

using namespace tablestest;
using namespace projectrecord;

// Where the project keeps its macro sets: their count and their table.
constexpr std::size_t kMacroSetCount = 595, kMacroSets = 597;
constexpr WORD kEnterKey = 0x0105, kTouchArea7 = 0x0207;

struct Key {
    WORD code;
    std::vector<int> commandsPerState;  // one entry per state
};

struct MacroSet {
    WORD id;  // page index + 1, or bit 15 and the special or global number
    std::vector<Key> keys;
};

class KeyMacros : public TablesTest {
protected:
    void macroSets(const std::vector<MacroSet>& sets) {
        const VADDR table = image_.block(2 + 4 * sets.size());
        for (std::size_t s = 0; s < sets.size(); ++s) {
            const VADDR keys = image_.block(4 * sets[s].keys.size() + 4);
            for (std::size_t k = 0; k < sets[s].keys.size(); ++k)
                writeField<DWORD>(image_.bytes(keys), 4 * k, keyRecord(sets[s].keys[k]));
            const VADDR entry = image_.block(10);
            writeField<WORD>(image_.bytes(entry), 0, sets[s].id);
            writeField<WORD>(image_.bytes(entry), 2, static_cast<WORD>(sets[s].keys.size()));
            writeField<DWORD>(image_.bytes(entry), 6, keys);
            writeField<DWORD>(image_.bytes(table), 2 + 4 * s, entry);
        }
        image_.setWord(kMacroSetCount, static_cast<WORD>(sets.size()));
        image_.setDword(kMacroSets, table);
        attachBare();
    }

    // A key whose state i is event i + 1 with "Go to next page" commands.
    VADDR keyRecord(const Key& key) {
        const VADDR record = image_.block(34);
        writeField<WORD>(image_.bytes(record), 0, key.code);
        for (std::size_t state = 0; state < key.commandsPerState.size(); ++state) {
            const int commands = key.commandsPerState[state];
            const VADDR action = image_.block(8 + 4 * commands);
            writeField<WORD>(image_.bytes(action), 2, static_cast<WORD>(state + 1));
            writeField<WORD>(image_.bytes(action), 6, static_cast<WORD>(commands));
            for (int c = 0; c < commands; ++c) writeField<WORD>(image_.bytes(action), 8 + 4 * c, 1);
            writeField<DWORD>(image_.bytes(record), 2 + 4 * state, action);
        }
        return record;
    }
};

TEST_F(KeyMacros, AKeyGroupStartsWithCodeStateAndCommand) {
    macroSets({{1, {{kEnterKey, {3, 0}}}}});
    CTablePanelKeyMacros table;
    table.SetPage(0);
    table.FillFromProject(&project_);
    ASSERT_EQ(table.GetRowCount(), 2 + 4);
    EXPECT_EQ(text(table, 0, 0), "Panel Key Macros");
    EXPECT_EQ(table.GetCell(0, 0)->m_style, 1);
    EXPECT_EQ(table.m_nContentsLevel, 2);
    EXPECT_EQ(text(table, 1, 0), "");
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
    normal.SetPage(3);
    normal.FillFromProject(&project_);
    EXPECT_EQ(text(normal, 2, 0), "ENTER");
    EXPECT_FALSE(normal.CheckEmpty(&project_));
}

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
    macroSets({{0x800A, {{kTouchArea7, {1}}}}});
    CTableGlobalMacros table;
    table.FillFromProject(&project_);
    ASSERT_EQ(table.GetRowCount(), 3);
    EXPECT_EQ(text(table, 0, 0), "Global Key Macros");
    EXPECT_EQ(text(table, 2, 0), "There are no global macros defined.");
    EXPECT_EQ(table.GetKeepWithNext(0), 1);
    EXPECT_EQ(table.GetKeepWithNext(1), 1);
    EXPECT_FALSE(table.CheckEmpty(&project_));
}

TEST_F(KeyMacros, GlobalKeysAreListed) {
    macroSets({{0x800A, {{kEnterKey, {2}}}}});
    CTableGlobalMacros table;
    table.FillFromProject(&project_);
    ASSERT_EQ(table.GetRowCount(), 4);
    EXPECT_EQ(text(table, 2, 0), "ENTER");
    EXPECT_EQ(text(table, 3, 0), "");
    EXPECT_FALSE(table.CheckEmpty(&project_));
}

TEST_F(KeyMacros, GlobalWithoutProjectHasTheNoticeInRowTwo) {
    CTableGlobalMacros table;
    table.FillFromProject(nullptr);
    ASSERT_EQ(table.GetRowCount(), 3);
    EXPECT_EQ(text(table, 1, 0), "");
    EXPECT_EQ(text(table, 2, 0), kNotLoadedText);
    EXPECT_TRUE(table.CheckEmpty(nullptr));
    // A project without a global set.
    attachBare();
    table.FillFromProject(&project_);
    EXPECT_EQ(text(table, 2, 0), "There are no global macros defined.");
    EXPECT_TRUE(table.CheckEmpty(&project_));
}

}  // namespace
