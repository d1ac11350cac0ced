/*
 * Checks how CProject decodes key macros: key names, the descriptions of single commands, and the
 * walk from page to key to state to command. Small helpers build command records byte by byte, and
 * the larger tests link blocks by address inside a BareProject. The selection calls depend on
 * their order: SelectPage, then SelectKey, then Update, after which states and commands can be
 * queried. The last test covers blanking touch titles in the edit buffer.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ProjectFixture.h"
#include "win32/messagebox.h"

namespace {

using namespace projectrecord;

// A display type that the panel model file does not describe.
constexpr BYTE kUndescribedDisplayType = 99;

// Grows the vector with zero bytes when the value does not fit, so fields can be written in any
// order and gaps read as 0. Callers name T explicitly because a plain literal would be written as
// a four-byte int. memcpy is used since record offsets need not be aligned.
template <typename T>
void put(std::vector<BYTE>& bytes, std::size_t offset, T value) {
    if (bytes.size() < offset + sizeof value) bytes.resize(offset + sizeof value);
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

// Same for memory inside an image block. Nothing grows here, so the block must already be large
// enough for offset plus value.
template <typename T>
void put(BYTE* bytes, std::size_t offset, T value) {
    std::memcpy(bytes + offset, &value, sizeof value);
}

// A command record: opcode, parameter length, parameters.
std::vector<BYTE> command(WORD op, std::vector<BYTE> params) {
    std::vector<BYTE> bytes;
    put<WORD>(bytes, 0, op);
    put<WORD>(bytes, 2, static_cast<WORD>(params.size()));
    bytes.insert(bytes.end(), params.begin(), params.end());
    return bytes;
}

std::vector<BYTE> trendParams(WORD sub, WORD window, DWORD value) {
    std::vector<BYTE> p;
    put<WORD>(p, 0, sub);
    put<WORD>(p, 2, window);
    put<DWORD>(p, 4, value);
    return p;
}

std::vector<BYTE> writeParams(DWORD value) {
    // Zero-filled, so every field other than the value at byte 111 reads as 0.
    std::vector<BYTE> p(sizeof(tagFIELDREC) + 12, 0);
    put<DWORD>(p, 111, value);
    return p;
}

class MacrosTest : public ::testing::Test {
protected:
    MacrosTest() {
        saved_ = win32::setMessageBoxPresenter([](const win32::MessageBoxRequest&) { return IDOK; });
        project_.setProjectHandle(image_.get());
    }
    ~MacrosTest() override { win32::setMessageBoxPresenter(saved_); }

    // GetPrimitiveStringDefinition allocates both strings and leaves them to the caller, so the
    // texts are copied out before the deletes.
    CString describe(const std::vector<BYTE>& bytes, CString* variableOut = nullptr) {
        CString* description = nullptr;
        CString* variable = nullptr;
        project_.GetPrimitiveStringDefinition(bytes.data(), bytes.size(), description, variable);
        const CString text = *description;
        if (variableOut) *variableOut = *variable;
        delete description;
        delete variable;
        return text;
    }

    win32::MessageBoxPresenter saved_;
    rptest::BareProject image_;
    CProject project_;
};

TEST(KeyNameTest, KeyCodes) {
    const struct {
        WORD code;
        const char* name;
    } cases[] = {{0x0207, "Touch area 7"}, {0x0105, "ENTER"}, {0x0400, "Unknown key"}, {0x0121, "F1"},
                 {0x0143, "F35"},          {9, "0"},          {18, "9"},           {30, "F"},
                 {0, "Unknown key"},       {0xFFFF, "Unknown key"}, {100, "HOME"}};
    for (const auto& c : cases) EXPECT_STREQ(CProject::KeyName(c.code), c.name) << c.code;
}

TEST_F(MacrosTest, CommandDescriptions) {
    const struct {
        std::vector<BYTE> bytes;
        const char* text;
    } cases[] = {
        {command(5, {}), "*** 5 - NO_DESCRIPTION ***"},
        {command(146, {}), "*** 146 - NO_DESCRIPTION ***"},
        {command(145, {}), "*** not implemented ***"},
        {command(200, {}), "*** not implemented ***"},
        {command(0, {}), "*** not implemented ***"},
        {command(111, {}), ""},
        {command(26, {}), "Cancel data entry "},
        {command(79, {3, 0}), "go to page 3"},
        {command(105, {2, 0, 7, 0}), "Download recipe set 7, on page 2"},
        {command(148, {4, 0, 1, 0}), "Recipe menu (menu 1, recipe4)"},
        {command(156, trendParams(7, 2, 99)), "Zoom-in X-axis in trend window 2 by 99 [%]"},
        {command(156, trendParams(7, 2, 100)), "Zoom X-axis in trend window 2 by 100 [%]"},
        {command(156, trendParams(7, 2, 101)), "Zoom-out X-axis in trend window 2 by 101 [%]"},
        {command(156, trendParams(8, 1, 100)), "Zoom Y-axis in trend window 1 by 100 [%]"},
        {command(156, trendParams(9, 2, 5)), "Print trend curve 5 in trend window 2"},
        {command(156, trendParams(12, 2, 5)), ""},
        // Shorter than the row reads: empty texts.
        {command(156, {7, 0, 2, 0}), ""},
        {command(105, {2, 0}), ""},
        {command(91, std::vector<BYTE>(50, 0)), ""},
    };
    // The low opcode byte is enough to label a failure, as the opcodes in the table are all below
    // 256.
    for (const auto& c : cases) EXPECT_STREQ(describe(c.bytes), c.text) << int(c.bytes[0]);
}

TEST_F(MacrosTest, WriteValueWithoutPlugin) {
    CString variable;
    const CString negative = describe(command(91, writeParams(static_cast<DWORD>(-5))), &variable);
    // The first 12 characters are "Write -5 to "; the remainder must equal the variable text
    // returned separately.
    EXPECT_STREQ(negative.Left(12), "Write -5 to ");
    EXPECT_FALSE(variable.IsEmpty());
    EXPECT_STREQ(negative.Mid(12), variable);
    // 40000 is not shown as an integer. The text matches its bits read as a float, about 5.6e-41,
    // which prints as 0.000000 with six decimals.
    EXPECT_STREQ(describe(command(91, writeParams(40000))).Left(18), "Write 0.000000 to ");
    const CString step = describe(command(122, writeParams(4)), &variable);
    EXPECT_STREQ(step, "Step up " + variable + " ,step size 4, limit 0");
}

TEST_F(MacrosTest, PagesKeysAndStates) {
    // Two pages.
    const VADDR pages = image_.block(2 * 76);
    // Byte 49 of the second 76-byte page record, read back below as the page's 12 lines.
    image_.bytes(pages)[76 + 49] = 12;
    image_.setWord(kPageCount, 2);
    image_.setDword(kPages, pages);

    // An action with three commands, the last one running past the block.
    std::vector<BYTE> action(8, 0);
    put<WORD>(action, 2, 2);
    put<WORD>(action, 6, 3);
    for (const auto& c : {command(1, {}), command(111, {})}) action.insert(action.end(), c.begin(), c.end());
    std::vector<BYTE> tail = command(2, {});
    // The length claims 400 parameter bytes but none follow. Reading must stop before this
    // command, so 2 of the 3 announced commands are reported.
    put<WORD>(tail, 2, 400);
    action.insert(action.end(), tail.begin(), tail.end());
    const VADDR actionBlock = image_.block(action.size());
    std::memcpy(image_.bytes(actionBlock), action.data(), action.size());
    const VADDR ignored = image_.block(16);
    put<WORD>(image_.bytes(ignored), 2, 9);  // event type 9

    const VADDR key = image_.block(34);
    // A key record starts with its code, followed by the addresses of its actions from byte 2 on.
    // The action of event type 9 comes first and must be skipped, which leaves one state,
    // "Pressed", from event type 2.
    put<WORD>(image_.bytes(key), 0, 0x0105);
    put<DWORD>(image_.bytes(key), 2, ignored);
    put<DWORD>(image_.bytes(key), 6, actionBlock);
    const VADDR keys = image_.block(4);
    put<DWORD>(image_.bytes(keys), 0, key);
    const VADDR normal = image_.block(10), special = image_.block(10);
    // A page entry holds the page number, the key count at 2 and the address of its key list at 6.
    // The top bit marks a special page, so 0x800A is special page 10.
    put<WORD>(image_.bytes(normal), 0, 2);
    put<WORD>(image_.bytes(normal), 2, 1);
    put<DWORD>(image_.bytes(normal), 6, keys);
    put<WORD>(image_.bytes(special), 0, 0x800A);
    const VADDR table = image_.block(10);
    put<DWORD>(image_.bytes(table), 2, normal);
    put<DWORD>(image_.bytes(table), 6, special);
    image_.setWord(595, 2);
    image_.setDword(597, table);
    // The fixture attached the image while it was still empty, so it is attached again now that
    // the tables are in place.
    project_.setProjectHandle(image_.get());

    page_desc desc;
    // The index counts from 0 and the reported number from 1; index 2 is already past the two
    // pages.
    ASSERT_EQ(project_.GetPageData(1, &desc), &desc);
    EXPECT_EQ(desc.number, 2);
    EXPECT_EQ(desc.lines, 12);
    EXPECT_EQ(project_.GetPageData(2, &desc), nullptr);
    EXPECT_STREQ(project_.GetPageName(0x8003), "System page");
    EXPECT_STREQ(CProject::GetSpecialPageName(0x8010), "");
    EXPECT_EQ(project_.GetSpecialPagesMask(), 0);

    EXPECT_TRUE(project_.IsMacrosDefined());
    EXPECT_EQ(project_.GetNumberOfPages(0), 1);
    EXPECT_EQ(project_.GetNumberOfPages(1), 1);
    // Page 1 exists in the project but has no entry in the macro table, so it cannot be selected.
    EXPECT_FALSE(project_.SelectPage(1, 0));
    EXPECT_TRUE(project_.SelectPage(10, 1));
    EXPECT_FALSE(project_.SelectKey(0));  // the special page has no keys
    ASSERT_TRUE(project_.SelectPage(2, 0));
    ASSERT_EQ(project_.GetNumOfKeysOnPage(), 1);
    EXPECT_FALSE(project_.SelectKey(1));
    // 0x8005 is no index into a list of one key, yet it finds the key stored as 0x0105; the two
    // share the low byte 5.
    ASSERT_TRUE(project_.SelectKey(0x8005));
    EXPECT_STREQ(project_.GetKeyCodeString(), "ENTER");
    ASSERT_TRUE(project_.Update());
    ASSERT_EQ(project_.GetNumOfKeyStates(), 1);
    EXPECT_STREQ(project_.GetStateName(0), "Pressed");
    ASSERT_EQ(project_.GetNumberOfDefinedPrimitives(0), 2);
    EXPECT_STREQ(project_.GetPrimitiveName(0, 0), "Go to next page");
    // Command 111 exists but has no name, so it reads as an empty text; "****" is kept for indexes
    // out of range.
    EXPECT_STREQ(project_.GetPrimitiveName(0, 1), "");
    EXPECT_STREQ(project_.GetPrimitiveName(0, 2), "****");
    EXPECT_STREQ(project_.GetStateName(1), "****");
    EXPECT_STREQ(project_.GetPrimitiveVariableName(-1, 0), "****");
}

TEST_F(MacrosTest, TouchTitlesBlankOnlyTheirCells) {
    // A version 3 touch object at column 79, row 249 of an 80-column panel
    // (a display type no model describes: the default columns), three cells
    // wide and high: the cells past the panel's edge stay.
    const VADDR block = image_.block(66);
    // The chain runs from this descriptor, with its version at 6, to an entry, then to a pointer
    // list and finally to the touch record. The entry count at 56 and the record count at 4 of the
    // entry are both 1.
    put<WORD>(image_.bytes(block), 6, 3);
    const VADDR entry = image_.block(10);
    put<WORD>(image_.bytes(entry), 4, 1);
    const VADDR pointers = image_.block(4);
    put<DWORD>(image_.bytes(entry), 6, pointers);
    const VADDR record = image_.block(316);
    BYTE* r = image_.bytes(record);
    r[0] = 2;
    put<DWORD>(r, 54, 79);
    put<DWORD>(r, 58, 249);
    put<DWORD>(r, 62, 3);
    put<DWORD>(r, 66, 3);
    put<DWORD>(image_.bytes(pointers), 0, record);
    put<WORD>(image_.bytes(block), 56, 1);
    put<DWORD>(image_.bytes(block), 58, entry);
    image_.setDword(kObjectFlags, 1);
    image_.setDword(kTouchDescriptor, block);
    image_.setWord(kPageCount, 1);
    image_.setByte(kOptionByte7, kUndescribedDisplayType);
    project_.setProjectHandle(image_.get());
    // Every cell gets a visible character, so blanked cells stand out from untouched ones.
    for (std::size_t i = 0; i < CProject::kEditBufferCells; ++i) project_.editBuffer()[i].character = 'x';
    const int columns = project_.GetDisplaySize().second;
    // The cell arithmetic below relies on 80 columns, so a different width ends the test here.
    ASSERT_EQ(columns, 80);
    project_.RemoveTcTitleFromEditbuffer(0);
    BYTE cells[CProject::kEditBufferCells];
    for (std::size_t i = 0; i < CProject::kEditBufferCells; ++i) cells[i] = project_.editBuffer()[i].character;
    // Positions count from 1, so column 79, row 249 is cell 248 * 80 + 78. Three cells of width
    // reach columns 78, 79 and 80, and the last is off the panel. Without a check at the edge it
    // would land on 248 * 80 + 80, which is the first cell of row 249.
    EXPECT_EQ(cells[248 * 80 + 78], ' ');
    EXPECT_EQ(cells[248 * 80 + 79], ' ');
    EXPECT_EQ(cells[249 * 80 + 0], 'x');  // not wrapped onto the next row
    EXPECT_EQ(cells[249 * 80 + 78], ' ');
    // The row just above the object must stay as it was.
    EXPECT_EQ(cells[247 * 80 + 78], 'x');
}

}  // namespace
