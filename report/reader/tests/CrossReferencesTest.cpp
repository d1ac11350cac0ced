/*
 * Checks how the places where controller variables are used are collected and turned into
 * printable lines. The first tests take the string order, the sort and the merging of references
 * on their own; the fixture then builds a project image with fields, touch objects, key macros,
 * alarms, areas and jobs. The Add methods of CProject gather references into refs_, and
 * CompactData turns them into name and text lines in the project's variable list. The arrays hold
 * plain pointers, so whoever fills one also has to delete its entries.
 */
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ProjectFixture.h"
#include "win32/messagebox.h"

namespace {

using namespace projectrecord;

constexpr std::size_t kFieldSize = sizeof(tagFIELDREC);

// Copies by memcpy because the record offsets are often unaligned. The template argument sets how
// many bytes are written, so it is spelled out at the calls instead of being left to the literal's
// type.
template <typename T>
void put(BYTE* bytes, std::size_t offset, T value) {
    std::memcpy(bytes + offset, &value, sizeof value);
}

TEST(StringOrderTest, SignedBytesAndPrefixes) {
    // Where one text is the start of the other, neither counts as before the other: "AB" and "ABC"
    // give false both ways, and so does "" against "A". Bytes compare as signed, so \xE9 is -23
    // and comes before 'A', which is 65.
    const struct {
        const char* a;
        const char* b;
        bool before;
    } cases[] = {{"AB", "ABC", false}, {"ABC", "AB", false}, {"AB", "AB", false}, {"\xE9", "A", true},
                 {"A", "\xE9", false}, {"AA", "AB", true},   {"B", "AZ", false}, {"", "A", false}};
    for (const auto& c : cases) EXPECT_EQ(CProject::isStringBefore(c.a, c.b), c.before) << c.a << " " << c.b;
}

// Lines made by hand: the sort moves names and texts, never the entries.
TEST(SortReferencesTest, NamesAndTextsMoveTogether) {
    CProject project;
    CObArray lines;
    const std::pair<const char*, const char*> made[] = {{"C", "Page: 3"}, {"A", "Global: Alarms"}, {"B", "Page: 2"}};
    UINT mark = 0;
    for (const auto& [name, text] : made) {
        auto* line = new CVarPagesList;
        line->name = name;
        line->text = text;
        // The mark records the slot a line was created in. After sorting, slot 0 must show name
        // "A", made in slot 1, but still mark 0: only the strings have been exchanged.
        line->pages.Add(mark++);
        lines.Add(line);
    }
    project.SortReferencesList(&lines);
    const std::pair<const char*, const char*> sorted[] = {{"A", "Global: Alarms"}, {"B", "Page: 2"}, {"C", "Page: 3"}};
    for (INT_PTR i = 0; i < 3; ++i) {
        const auto* line = static_cast<CVarPagesList*>(lines.GetAt(i));
        EXPECT_STREQ(line->name, sorted[i].first) << i;
        EXPECT_STREQ(line->text, sorted[i].second) << i;
        EXPECT_EQ(line->pages.GetAt(0), static_cast<UINT>(i)) << i;
    }
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) delete lines.GetAt(i);
}

TEST(MacroPosDescTest, PositionsOnceAndCompaction) {
    CMacroPosDescArray refs;
    refs.AddMacroDesc("X", 1u);
    refs.AddMacroDesc("Y", XREF_RDA);
    // The same name and page as before, so it must not show up twice in the text.
    refs.AddMacroDesc("X", 1u);
    refs.AddMacroDesc("X", XREF_TRANSFER_JOBS);
    refs.AddMacroDesc("X", "Data entry page");
    // A value above the page numbers that matches no category still takes its place, with an empty
    // text; hence the two commas in a row in the expected line of "Y".
    refs.AddMacroDesc("Y", 0x10009u);  // no category of its own
    refs.AddMacroDesc("Y", XREF_TREND_BUFFERS);
    ASSERT_EQ(refs.GetSize(), 2);

    CObArray lines;
    lines.Add(new CVarPagesList);  // held before: replaced
    // The result counts variables, 2, while the array gets 3 lines: pages and global uses of one
    // name go on separate lines, with the pages first. The size also shows that the line added
    // before is gone.
    EXPECT_EQ(refs.CompactData(&lines, ""), 2);
    const std::pair<const char*, const char*> expected[] = {
        {"X", "Page: 1, Data entry page"}, {"X", "Global: Transfer jobs"}, {"Y", "Global: RDA, , Trend buffers"}};
    ASSERT_EQ(lines.GetSize(), 3);
    for (INT_PTR i = 0; i < 3; ++i) {
        const auto* line = static_cast<CVarPagesList*>(lines.GetAt(i));
        EXPECT_STREQ(line->name, expected[i].first) << i;
        EXPECT_STREQ(line->text, expected[i].second) << i;
    }
    // The lines and the references are separate objects, so both arrays have to be cleared.
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) delete lines.GetAt(i);
    for (INT_PTR i = 0; i < refs.GetSize(); ++i) delete refs.GetAt(i);
}

class CrossReferences : public ::testing::Test {
protected:
    CrossReferences() {
        saved_ = win32::setMessageBoxPresenter([](const win32::MessageBoxRequest&) { return IDOK; });
        // Reserved areas off unless a test enables one.
        for (std::size_t word : kAreaDisable) image_.setWord(word, 1);
    }
    ~CrossReferences() override {
        // refs_ does not belong to the project, so the fixture deletes the entries that the Add
        // methods put there.
        for (INT_PTR i = 0; i < refs_.GetSize(); ++i) delete refs_.GetAt(i);
        win32::setMessageBoxPresenter(saved_);
    }

    // The address text of a controller reference whose first byte is `b`.
    CString variable(BYTE b) {
        uPLCADR address{};
        reinterpret_cast<BYTE*>(&address)[0] = b;
        return project_.referenceText(address);
    }

    // Pages with data fields of the given first address bytes (kind 2, numeric).
    BYTE* pages(const std::vector<std::vector<BYTE>>& fields) {
        const VADDR table = image_.block(fields.size() * sizeof(sPAGEREC));
        for (std::size_t p = 0; p < fields.size(); ++p) {
            BYTE* page = image_.bytes(table) + p * sizeof(sPAGEREC);
            // An empty list leaves the page without field count and table, but the page still
            // counts, so later pages keep their numbers.
            if (fields[p].empty()) continue;
            const VADDR records = image_.block(fields[p].size() * kFieldSize);
            for (std::size_t f = 0; f < fields[p].size(); ++f) {
                BYTE* field = image_.bytes(records) + f * kFieldSize;
                put<WORD>(field, 4, 2);
                // The address starts at byte 63 of the field record; a different first byte is
                // enough to make a different variable.
                field[63] = fields[p][f];
            }
            put<WORD>(page, 50, static_cast<WORD>(fields[p].size()));
            put<DWORD>(page, 52, records);
        }
        image_.setWord(kPageCount, static_cast<WORD>(fields.size()));
        image_.setDword(kPages, table);
        return image_.bytes(table);
    }

    void alarmBlock(BYTE b) {
        const VADDR blocks = image_.block(118);
        // The block's reference starts at byte 12.
        image_.bytes(blocks)[12] = b;
        image_.setByte(kAlarmBlockCount, 1);
        image_.setDword(kAlarmBlocks, blocks);
    }

    // A push button (kind 2) with its reference's first byte.
    VADDR pushButton(BYTE b) {
        const VADDR record = image_.block(316);
        image_.bytes(record)[0] = 2;
        image_.bytes(record)[236] = b;
        return record;
    }
    VADDR touchEntry(WORD page, VADDR record) {
        const VADDR entry = image_.block(10);
        const VADDR pointers = image_.block(4);
        // The entry does not point at the record itself but at an array of record addresses, here
        // with a single element.
        put<DWORD>(image_.bytes(pointers), 0, record);
        put<WORD>(image_.bytes(entry), 2, page);
        put<WORD>(image_.bytes(entry), 4, 1);
        put<DWORD>(image_.bytes(entry), 6, pointers);
        return entry;
    }
    // Touch objects: one on page index 0, one on the data entry page.
    void touches(BYTE onPage, BYTE onDataEntryPage) {
        const VADDR block = image_.block(66);
        put<WORD>(image_.bytes(block), 6, 3);
        // Two separate slots lead to touch entries, at 16 and at 58. The page word 0x8001 has bit
        // 15 set and stands for the data entry page, while 0 is an ordinary page index and is
        // listed as "Page: 1".
        put<DWORD>(image_.bytes(block), 16, touchEntry(0x8001, pushButton(onDataEntryPage)));
        put<WORD>(image_.bytes(block), 56, 1);
        put<DWORD>(image_.bytes(block), 58, touchEntry(0, pushButton(onPage)));
        image_.setDword(kObjectFlags, 1);
        image_.setDword(kTouchDescriptor, block);
    }

    // A key on page `pageId` (bit 15: a special page) whose pressed action writes to a variable.
    void keyMacro(BYTE b, WORD pageId = 1) { macroTable({macroPage(b, pageId)}); }

    // The macro page table with the given entries, in that order.
    void macroTable(const std::vector<VADDR>& entries) {
        const VADDR table = image_.block(2 + 4 * entries.size());
        // The addresses follow a leading word, so entry i lies at 2 + 4 * i: 2, 6, 10 and so on.
        for (std::size_t i = 0; i < entries.size(); ++i) put<DWORD>(image_.bytes(table), 2 + 4 * i, entries[i]);
        image_.setWord(kKeyMacroCount, static_cast<WORD>(entries.size()));
        image_.setDword(kKeyMacros, table);
    }

    // A macro page entry of one key, as keyMacro describes it.
    VADDR macroPage(BYTE b, WORD pageId) {
        // The action begins with 8 bytes of its own, and the command is appended directly behind
        // them in the same block.
        std::vector<BYTE> action(8, 0);
        put<WORD>(action.data(), 2, 2);
        put<WORD>(action.data(), 6, 1);
        std::vector<BYTE> command(4 + kFieldSize + 12, 0);
        put<WORD>(command.data(), 0, 91);
        // The stored length covers only what follows the command's 4-byte head: a field record and
        // 12 more bytes. The variable's address is inside that field record, so its first byte is
        // at 4 + 63 = 67.
        put<WORD>(command.data(), 2, static_cast<WORD>(kFieldSize + 12));
        command[4 + 63] = b;
        action.insert(action.end(), command.begin(), command.end());
        const VADDR actionBlock = image_.block(action.size());
        std::memcpy(image_.bytes(actionBlock), action.data(), action.size());
        const VADDR key = image_.block(34);
        put<WORD>(image_.bytes(key), 0, 0x0105);
        put<DWORD>(image_.bytes(key), 2, actionBlock);
        // As with touch entries, the page entry leads to an array of key addresses, not to the
        // key.
        const VADDR keys = image_.block(4);
        put<DWORD>(image_.bytes(keys), 0, key);
        const VADDR entry = image_.block(10);
        put<WORD>(image_.bytes(entry), 0, pageId);
        put<WORD>(image_.bytes(entry), 2, 1);
        put<DWORD>(image_.bytes(entry), 6, keys);
        return entry;
    }

    void attach() { project_.setProjectHandle(image_.get()); }

    std::vector<std::pair<CString, CString>> compact() {
        // Works on the project's own list, replacing what PrepareVariablesCrossReference left
        // there. From then on GetNumOfDiffVariables counts lines, so a variable used both on pages
        // and globally counts twice.
        refs_.CompactData(project_.GetVariableListArray(), "");
        std::vector<std::pair<CString, CString>> lines;
        for (int i = 0; i < project_.GetNumOfDiffVariables(); ++i)
            lines.emplace_back(project_.GetDiffVariableName(i), project_.GetDiffVariablePages(i));
        return lines;
    }

    win32::MessageBoxPresenter saved_;
    rptest::BareProject image_;
    CProject project_;
    CMacroPosDescArray refs_;
};

TEST_F(CrossReferences, PagesOnceAndAlarmsAsGlobal) {
    // 0x11 is on page 1 twice and must be listed there once.
    pages({{0x11, 0x11}, {0x22}, {0x11}});
    alarmBlock(0x11);
    attach();
    CUIntArray chosen;
    // Chosen pages are given as numbers from 1, not as indexes.
    for (UINT p : {1u, 2u, 3u}) chosen.Add(p);
    project_.PrepareVariablesCrossReference(&chosen, refs_);
    // Before compaction the list already holds one entry for each variable, here with only the
    // heading as its text; the page texts come from refs_.
    ASSERT_EQ(project_.GetNumOfDiffVariables(), 2);
    EXPECT_STREQ(project_.GetDiffVariablePages(0), "Data field on page(s): ");
    project_.AddAlarmReferencesToList(refs_);

    const auto lines = compact();
    const std::pair<CString, CString> expected[] = {
        {variable(0x11), "Page: 1, 3"}, {variable(0x11), "Global: Alarms"}, {variable(0x22), "Page: 2"}};
    ASSERT_EQ(lines.size(), std::size(expected));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_STREQ(lines[i].first, expected[i].first) << i;
        EXPECT_STREQ(lines[i].second, expected[i].second) << i;
    }
    // Three lines were made, so index 3 is just past the end and must give an empty name.
    EXPECT_STREQ(project_.GetDiffVariableName(3), "");
}

TEST_F(CrossReferences, LinesKeepTheOrderOfArrival) {
    BYTE* table = pages({{0x01}, {0x04}});
    // Page 2 holds a recipe field with one value for its one recipe set.
    BYTE* recipe = image_.bytes(readField<DWORD>(table + sizeof(sPAGEREC), 52));
    recipe[95] = 2;
    const VADDR values = image_.block(16);
    put<WORD>(recipe, 40, 1);
    put<DWORD>(recipe, 42, values);
    put<WORD>(recipe, 46, 1);
    put<WORD>(table + sizeof(sPAGEREC), 60, 1);
    touches(0x02, 0x08);
    keyMacro(0x03);
    alarmBlock(0x05);
    // Switches the first area back on, which the fixture had turned off, and gives it a variable.
    image_.setWord(kAreaDisable[0], 0);  // keys area
    image_.setByte(kArea[0], 0x06);
    const VADDR jobs = image_.block(kJobRecordSize);
    image_.bytes(jobs)[kJobSourceReference] = 0x07;
    image_.setWord(kJobCount, 1);
    image_.setDword(kJobs, jobs);
    attach();

    CUIntArray chosen;
    // Only page 1 is chosen, so variable 0x04 on page 2 cannot come from the data fields; it has
    // to arrive through the recipe.
    chosen.Add(1);
    project_.PrepareVariablesCrossReference(&chosen, refs_);
    project_.AddTouchesReferencesToList(refs_);
    project_.AddMacrosReferencesToList(refs_);
    // Builds the lists of recipe pages, so it has to run before the recipe references are added.
    ASSERT_TRUE(project_.RCPPrepareAll());
    project_.AddRecipeReferencesToList(refs_);
    project_.AddAlarmReferencesToList(refs_);
    project_.AddRDAReferencesToList(refs_);
    project_.AddTJobReferencesToList(refs_);

    const auto lines = compact();
    // The order is that of the calls above, not of names or pages: 0x08 from the touch objects
    // stands before 0x03 from the key macros.
    const std::pair<CString, CString> expected[] = {
        {variable(0x01), "Page: 1"},          {variable(0x02), "Page: 1"},
        {variable(0x08), "Page: Data entry page"}, {variable(0x03), "Global: Key macros"},
        {variable(0x04), "Page: 2"},          {variable(0x05), "Global: Alarms"},
        {variable(0x06), "Global: RDA"},      {variable(0x07), "Global: Transfer jobs"}};
    ASSERT_EQ(lines.size(), std::size(expected));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_STREQ(lines[i].first, expected[i].first) << i;
        EXPECT_STREQ(lines[i].second, expected[i].second) << i;
    }
}

// A special page's key macros are listed under its name, whatever the number of ordinary pages.
TEST_F(CrossReferences, KeyMacroOfASpecialPage) {
    pages({{}});
    keyMacro(0x09, 0x8005);
    attach();
    project_.AddMacrosReferencesToList(refs_);
    const auto lines = compact();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_STREQ(lines[0].first, variable(0x09));
    EXPECT_STREQ(lines[0].second, "Page: Direct access page");
}

// The counts of pages and macro pages are taken from the file; the walk goes
// by the entries the table holds, in page order, the first entry of a page
// number winning, and ends at once when both counts are far beyond the file.
TEST_F(CrossReferences, KeyMacrosGoByTheEntriesTheTableHolds) {
    pages({{}});
    // Page 3 is stored before page 1, yet page 1 must be listed first. The second entry for page
    // 1, with 0x0A, must be ignored, and the special page comes last.
    macroTable({macroPage(0x03, 3), macroPage(0x01, 1), macroPage(0x0A, 1), macroPage(0x09, 0x8005)});
    // Set after the builders, because those store the true counts, 1 page and 4 entries.
    image_.setWord(kPageCount, 0xFFFF);
    image_.setWord(kKeyMacroCount, 0xFFFF);
    attach();
    project_.AddMacrosReferencesToList(refs_);
    const auto lines = compact();
    const std::pair<CString, CString> expected[] = {{variable(0x01), "Global: Key macros"},
                                                    {variable(0x03), "Global: Key macros"},
                                                    {variable(0x09), "Page: Direct access page"}};
    ASSERT_EQ(lines.size(), std::size(expected));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_STREQ(lines[i].first, expected[i].first) << i;
        EXPECT_STREQ(lines[i].second, expected[i].second) << i;
    }
}

TEST_F(CrossReferences, NothingWithoutAProject) {
    CProject empty;
    CUIntArray chosen;
    chosen.Add(1);
    // With no image attached, the calls must leave refs_ empty even though a page was chosen.
    empty.PrepareVariablesCrossReference(&chosen, refs_);
    empty.AddTouchesReferencesToList(refs_);
    empty.AddMacrosReferencesToList(refs_);
    empty.AddRecipeReferencesToList(refs_);
    empty.AddAlarmReferencesToList(refs_);
    empty.AddRDAReferencesToList(refs_);
    empty.AddTJobReferencesToList(refs_);
    EXPECT_EQ(refs_.GetSize(), 0);
    EXPECT_EQ(empty.GetNumOfDiffVariables(), 0);
}

}  // namespace
