// The key-macro table of the image: the document's lists stored in table
// order with their codes and read back into the right lists, the cleaning
// of empty keys, and the firmware adaptation of packed actions.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ModelTestSupport.h"
#include "model/chunks/ProjectImage.h"
#include "model/macros/AttributePrimitive.h"
#include "model/macros/KeyMacroTables.h"
#include "model/macros/TrendPrimitives.h"
#include "sKEYMACRO.h"
#include "shell/project/KeyMacroLists.h"
#include "shell/project/MacroTexts.h"
#include "win32/memory.h"

namespace {

// Every test gets a fresh project image with four pages and a list set sized to match, so the same
// page numbers hold on both sides. The image is global memory and stays locked for the whole test,
// because project is a bare pointer into it.
class KeyMacroListsTest : public ::testing::Test {
protected:
    void SetUp() override {
        image = model::AllocProjectImage();
        project = static_cast<sPROJECT*>(GlobalLock(image));
        project->pageCount = 4;
        document.project = project;
        // The document gets its project before it becomes the current one, so code that asks for
        // the current document finds it complete.
        model::SetCurrentDoc(&document);
        lists.SetPageCount(4);
    }
    void TearDown() override {
        // The tables and the trigger header are heap blocks of their own that the image only
        // refers to. They are freed while the image is still locked, since project cannot be
        // followed after the unlock.
        FreeKeyMacroTables(*project);
        win32::heapFree(project->triggers);
        model::SetCurrentDoc(nullptr);
        // The count was set by hand with no page records behind it, so it goes back to 0 before
        // the image is released.
        project->pageCount = 0;
        GlobalUnlock(image);
        model::ReleaseProjectImage(image);
    }
    static void AddKey(CMacroKeyDataVector& list, WORD code) { list.Append(new CMacroKeyData(code)); }
    // Follows each table pointer without a null check, so it suits only a table fresh from
    // storing. After CleanKeyMacroTable an entry below the count can be null.
    std::vector<int> TableCodes() {
        std::vector<int> codes;
        for (int i = 0; i < project->keyMacroTableCount; ++i)
            codes.push_back(GetKeyMacroTable(*project, i)->tableId);
        return codes;
    }
    static std::vector<WORD> Codes(const CMacroKeyDataVector& list) {
        std::vector<WORD> codes;
        for (const CMacroKeyData* key : list.Keys()) codes.push_back(key->GetKeyCode());
        return codes;
    }
    // A trigger table naming the user key numbers.
    void Triggers(std::initializer_list<WORD> numbers) {
        // A record is 61 bytes with the key number as a 16-bit value at byte 18. A second record
        // would have its number at 61 + 18 = 79, an odd offset, which is why the values are copied
        // bytewise.
        const VADDR records = win32::heapCalloc(numbers.size() * 61);
        std::size_t i = 0;
        for (WORD n : numbers) std::memcpy(win32::resolve(records).data() + 61 * i++ + 18, &n, 2);
        // The header is 8 bytes: the record count in the first four, the address of the records in
        // the last four.
        project->triggers = win32::heapCalloc(8);
        const DWORD count = static_cast<DWORD>(numbers.size());
        std::memcpy(win32::resolve(project->triggers).data(), &count, 4);
        std::memcpy(win32::resolve(project->triggers).data() + 4, &records, 4);
        // Kept because TearDown frees just the header; a test that calls this frees the records
        // itself.
        triggerRecords = records;
    }

    HGLOBAL image = 0;
    sPROJECT* project = nullptr;
    FakeDocument document;
    CKeyMacroLists lists;
    VADDR triggerRecords = 0;
};

// An ordinary page's code is its number with the top bit set, so 3 gives 0x8003. The special pages
// have small codes that do not follow their numbers: 32814 gives 11 but 32818 gives 7. A number
// without a key table gives -1.
TEST(KeyTableCodeTest, PagesAndSpecialPagesHaveTheirCodes) {
    const std::pair<int, int> cases[] = {{3, 0x8003},  {128, 10},   {32812, 1},  {32813, 2}, {32814, 11},
                                         {32818, 7},   {32819, 8},  {32820, 9},  {32815, -1}, {32821, -1}};
    for (auto [number, code] : cases) EXPECT_EQ(GetKeyTableCode(number), code) << number;
}

TEST_F(KeyMacroListsTest, ListsAreFoundByPageOrCommand) {
    // Number 0 stands for the global keys and 1 to 4 for the pages set up by SetPageCount, so 5 is
    // the first one out of range and gives null.
    EXPECT_EQ(lists.GetKeyMacros(0), &lists.GlobalKeys());
    EXPECT_NE(lists.GetKeyMacros(4), nullptr);
    EXPECT_EQ(lists.GetKeyMacros(5), nullptr);
    EXPECT_EQ(lists.GetKeyMacros(32815), nullptr);  // the password page has no keys
    EXPECT_EQ(lists.GetKeyMacros(32819), lists.GetSpecialPageKeyMacros(32819));
    EXPECT_EQ(lists.GetSpecialPageKeyMacros(32816), nullptr);
}

TEST_F(KeyMacroListsTest, TheTableHoldsListsWithMacrosInOrder) {
    // Even an empty store allocates a block, so a non-null handle does not mean there are tables;
    // the count has to be checked.
    ASSERT_TRUE(lists.StoreKeyMacroTable(*project));  // nothing to store: the marker alone
    ASSERT_NE(HGLOBAL{project->keyMacroTables}, 0u);
    EXPECT_EQ(WORD{project->keyMacroTableCount}, 0);
    EXPECT_EQ(win32::resolve(project->keyMacroTables)[0], 0x4D);
    EXPECT_EQ(win32::resolve(project->keyMacroTables)[1], 0x4C);

    AddKey(lists.GlobalKeys(), 5);
    ASSERT_TRUE(lists.StoreKeyMacroTable(*project));
    EXPECT_EQ(TableCodes(), (std::vector<int>{10}));

    AddKey(*lists.GetKeyMacros(3), 7);
    AddKey(*lists.GetKeyMacros(32820), 8);
    AddKey(*lists.GetKeyMacros(32812), 9);
    AddKey(*lists.GetKeyMacros(32814), 30);
    ASSERT_TRUE(lists.StoreKeyMacroTable(*project));
    // Code 10 appears once although it was stored before, so a store rebuilds the table instead of
    // adding to it. The order does not depend on when keys were added: page 32820 was filled
    // before 32812, yet code 1 precedes 9. Pages 1, 2 and 4 have no keys and get no table.
    EXPECT_EQ(TableCodes(), (std::vector<int>{10, 0x8003, 1, 9, 11}));
    EXPECT_EQ(win32::resolve(project->keyMacroTables)[0], 0x4D);
}

TEST_F(KeyMacroListsTest, SystemAndExtendedKeysShareOneTableAndSeparateOnLoad) {
    Triggers({88});
    AddKey(*lists.GetSpecialPageKeyMacros(32814), 30);
    AddKey(lists.ExtendedKeys(), 600);
    AddKey(*lists.GetKeyMacros(2), 4);
    ASSERT_TRUE(lists.StoreKeyMacroTable(*project));
    // Three filled lists give two tables, because special page 32814 and the extended keys are
    // both written under code 11.
    EXPECT_EQ(TableCodes(), (std::vector<int>{0x8002, 11}));
    EXPECT_EQ(GetKeyMacroTable(*project, 1)->keyCount, 2);
    EXPECT_EQ(Codes(lists.ExtendedKeys()), (std::vector<WORD>{600}));  // still owned by their lists

    // A second list set does the reading, so keys left over in the first cannot make the checks
    // pass. It has to part the shared table by itself, 600 to the extended keys and 30 to the
    // special page.
    CKeyMacroLists loaded;
    loaded.SetPageCount(4);
    loaded.LoadKeyMacroTable(*project);
    EXPECT_EQ(Codes(loaded.ExtendedKeys()), (std::vector<WORD>{600}));
    EXPECT_EQ(Codes(*loaded.GetSpecialPageKeyMacros(32814)), (std::vector<WORD>{30}));
    EXPECT_EQ(Codes(*loaded.GetKeyMacros(2)), (std::vector<WORD>{4}));
    EXPECT_TRUE(loaded.GetKeyMacros(1)->Keys().empty());
    win32::heapFree(triggerRecords);
}

// A key code of 0 counts as no code. Tables 0 and 2 hold nothing else and are emptied, while table
// 1 keeps key 3. The count falls from 3 to 2, and table 1 keeps its index because the gap before
// it is not closed up.
TEST_F(KeyMacroListsTest, CleaningDropsKeysWithoutCodeAndEmptiedTables) {
    AddKey(lists.GlobalKeys(), 0);
    AddKey(*lists.GetKeyMacros(1), 3);
    AddKey(*lists.GetKeyMacros(1), 0);
    AddKey(*lists.GetKeyMacros(2), 0);
    ASSERT_TRUE(lists.StoreKeyMacroTable(*project));
    ASSERT_EQ(TableCodes(), (std::vector<int>{10, 0x8001, 0x8002}));
    // Counted after the store, so a lower number later means that cleaning gave memory back and
    // did not merely unlink the keys.
    const std::size_t before = win32::liveBlockCount();
    CleanKeyMacroTable(*project);
    EXPECT_EQ(WORD{project->keyMacroTableCount}, 2);  // the emptied last table goes
    EXPECT_EQ(GetKeyMacroTable(*project, 0), nullptr);  // an emptied middle one leaves a gap
    EXPECT_EQ(GetKeyMacroTable(*project, 1)->keyCount, 1);
    EXPECT_LT(win32::liveBlockCount(), before);
}

// A table with one key whose pressed macro holds the actions.
VADDR MacroBlock(const std::vector<std::vector<BYTE>>& actions) {
    // Builds an 8-byte header followed by the packed actions. The first word is the block's size
    // without that word itself, and the word at byte 6 is the number of actions. Actions of 8 and
    // 7 bytes make a block of 23 bytes with length 21 and count 2.
    std::vector<BYTE> bytes(8, 0);
    for (const auto& action : actions) bytes.insert(bytes.end(), action.begin(), action.end());
    const WORD length = static_cast<WORD>(bytes.size() - 2);
    const WORD count = static_cast<WORD>(actions.size());
    std::memcpy(bytes.data(), &length, 2);
    std::memcpy(bytes.data() + 6, &count, 2);
    const VADDR block = win32::heapCalloc(bytes.size());
    std::memcpy(win32::resolve(block).data(), bytes.data(), bytes.size());
    return block;
}

TEST_F(KeyMacroListsTest, ActionsOfOpcode173FollowTheFirmware) {
    AddKey(lists.GlobalKeys(), 5);
    ASSERT_TRUE(lists.StoreKeyMacroTable(*project));
    const auto* table = GetKeyMacroTable(*project, 0);
    // The table's keys field is the address of an array of addresses, so two steps lead to the
    // first key.
    auto* key = win32::resolveAs<sKEYMACROKEY>(win32::resolveAs<VADDR>(table->keys)[0]);
    // opcode 173 with 4 parameter bytes; opcode 12 with a 173 inside its parameters.
    const std::vector<BYTE> adapted{173, 0, 4, 0, 0xAA, 1, 0, 0xBB};
    const std::vector<BYTE> other{12, 0, 3, 0, 173, 0, 9};
    key->blocks[0] = MacroBlock({adapted, other});
    // Byte 5 of an action is its second parameter byte, after the opcode word and the length word.
    // The first action starts behind the 8-byte header, so this reads bytes 13 and 14 of the
    // block.
    auto wordAt5 = [&] {
        WORD value = 0;
        std::memcpy(&value, win32::resolve(key->blocks[0]).data() + 8 + 5, 2);
        return value;
    };
    const struct {
        int firmware;
        WORD expected;
    } cases[] = {{520, 1}, {530, 13}, {531, 174}};
    // The cases share one block, so each starts from the value the last one left: 1 stays at 520,
    // becomes 13 at 530, and 13 becomes 174 at 531.
    for (const auto& c : cases) {
        AdaptMacrosToFirmware(*project, c.firmware);
        EXPECT_EQ(wordAt5(), c.expected) << c.firmware;
        EXPECT_EQ(win32::resolve(key->blocks[0])[8], 173);  // the opcode stays
    }
    // This 173 is the first parameter byte of the second action. Code that searched for the value
    // instead of stepping over whole actions by their length would take it for an opcode.
    EXPECT_EQ(win32::resolve(key->blocks[0])[8 + 8 + 4], 173);  // other actions are left alone
}

// The texts of display-text actions go through the keyboard tables, each
// within its own action.
TEST_F(KeyMacroListsTest, DisplayTextsFollowTheKeyboardTablesWithinTheirActions) {
    AddKey(lists.GlobalKeys(), 5);
    ASSERT_TRUE(lists.StoreKeyMacroTable(*project));
    auto* key = win32::resolveAs<sKEYMACROKEY>(win32::resolveAs<VADDR>(GetKeyMacroTable(*project, 0)->keys)[0]);
    // A text of 2 inside its action; one that claims 9 characters but has 2;
    // another opcode with the same bytes.
    const std::vector<BYTE> text{81, 0, 5, 0, 0, 0, 2, 'a', 'b'};
    // The character count is at byte 6 and the text starts at byte 7. A parameter length of 5
    // leaves room for 5 - 3 = 2 characters, so the claimed 9 must be held to 2 or the translation
    // would run into the next action.
    const std::vector<BYTE> claimsMore{81, 0, 5, 0, 0, 0, 9, 'a', 'a'};
    const std::vector<BYTE> other{12, 0, 5, 0, 0, 0, 2, 'a', 'b'};
    key->blocks[0] = MacroBlock({text, claimsMore, other});
    auto bytesAt = [&](std::size_t at, std::size_t n) {
        const auto block = win32::resolve(key->blocks[0]);
        return std::string(block.begin() + static_cast<std::ptrdiff_t>(at), block.begin() + static_cast<std::ptrdiff_t>(at + n));
    };
    sDISPLAYREC display{};
    // The panel refers to this display and does not copy it, so the flag set on display further
    // down takes effect in the panel too. The letter b gets no entry in either table and is
    // expected to stay as it is.
    sPANELWINDOW panel{{}, display};
    panel.keyboardForward['a'] = 'X';
    panel.keyboardReverse['X'] = 'a';

    EXPECT_FALSE(TranslateMacroTexts(project, 0, panel)) << "the panel does not use the tables";
    EXPECT_EQ(bytesAt(8 + 7, 2), "ab");
    display.displayFlags = 0x0010;
    const struct {
        int direction;
        const char* first;
        const char* second;
    } cases[] = {{0, "Xb", "XX"}, {1, "ab", "aa"}};
    // The order matters: direction 1 turns back what direction 0 has just written. Each action is
    // 9 bytes, so the texts are at 8 + 7 and 8 + 9 + 7, and the third action starts at 8 + 18.
    for (const auto& c : cases) {
        EXPECT_TRUE(TranslateMacroTexts(project, c.direction, panel));
        EXPECT_EQ(bytesAt(8 + 7, 2), c.first) << c.direction;
        EXPECT_EQ(bytesAt(8 + 9 + 7, 2), c.second) << c.direction;
        EXPECT_EQ(bytesAt(8 + 18, 9), std::string(other.begin(), other.end())) << "other actions stay";
    }
}

}  // namespace

namespace {

// The opcodes of the actions a key still holds on its key-pressed event.
std::vector<SHORT> Opcodes(CMacroKeyDataVector& list, WORD code) {
    // A missing key and a key without actions both give an empty result.
    std::vector<SHORT> opcodes;
    CMacroKeyData* key = list.FindKey(code, FALSE);
    if (key == nullptr) return opcodes;
    for (const CPrimitiveData* action : key->GetPrimitiveList(KEY_EVENT_PRESSED)->Primitives())
        opcodes.push_back(action->GetOpcode());
    return opcodes;
}

}  // namespace

TEST_F(KeyMacroListsTest, AChangedPanelDropsTheActionsItCannotRunFromEveryList) {
    const SHORT trend = CPrimitiveTrendBuffer().GetOpcode();
    const SHORT attribute = CPrimitiveAttribute().GetOpcode();
    struct Case {
        WORD capabilities;
        std::vector<SHORT> kept;
    };
    const Case cases[] = {
        {DISPLAY_CAP_TRENDS, {trend, attribute}},
        {0, {attribute}},                                            // no trend support
        {DISPLAY_CAP_TRENDS | DISPLAY_CAP_PIXEL_ZORDER, {trend}},    // attributes are objects' there
    };
    for (const Case& test : cases) {
        // DeleteInvalid removes actions for good, so every case starts from new lists. The list
        // pointers below are fetched after this, once the pages exist again.
        lists.DeleteAll();
        lists.SetPageCount(4);
        // One list of each kind, with a different key code in each, so a failure message tells
        // which list was missed.
        const std::pair<CMacroKeyDataVector*, WORD> keys[] = {{&lists.GlobalKeys(), 20},
                                                              {lists.GetKeyMacros(2), 21},
                                                              {lists.GetSpecialPageKeyMacros(32819), 22},
                                                              {&lists.ExtendedKeys(), 512}};
        for (auto [list, code] : keys) {
            auto* key = new CMacroKeyData(code);
            key->GetPrimitiveList(KEY_EVENT_PRESSED)->Append(new CPrimitiveTrendBuffer);
            key->GetPrimitiveList(KEY_EVENT_PRESSED)->Append(new CPrimitiveAttribute);
            list->Append(key);
        }
        sDISPLAYREC display{};
        display.capabilities = test.capabilities;
        // The check has to come first: DeleteInvalid is not given the display and can only act on
        // what the check has noted.
        lists.CheckPanelCapabilities(&document, display);
        lists.DeleteInvalid(&document);
        for (auto [list, code] : keys) EXPECT_EQ(Opcodes(*list, code), test.kept) << test.capabilities << " key " << code;
    }
}
