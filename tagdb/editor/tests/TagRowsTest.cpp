// Tag rows from pasted text, their generated names and their records made
// through the dictionary's controller driver.
#include <cstring>

#include "TagBenchFixture.h"
#include "mdb/MDCTagItem.h"
#include "tagbench/resource.h"
#include "tagbench/TagStrings.h"
#include "win32/codepage.h"

namespace tagbenchtest {
namespace {

// Pushes tab-separated text through the dictionary manager of a program started on the sample
// database. Three tests go through ParseTagText, which turns rows into records in the shared items
// vector and prompts when a row has no name; two call SplitTagText directly and look at the rows
// before any record exists. The records are raw pointers owned by the fixture: a test that wants a
// fresh start frees and empties items itself, and TearDown deletes what is left.
class TagRowsTest : public TagBenchFixture {
protected:
    void SetUp() override {
        TagBenchFixture::SetUp();
        ASSERT_TRUE(start({"/nosplash", sampleDatabase()}));
    }
    void TearDown() override {
        for (MDCTagItem* item : items) delete item;
        TagBenchFixture::TearDown();
    }
    // A cancelled naming prompt gives FALSE, while refused addresses still give TRUE and are told
    // through the report.
    BOOL parse(const char* text, std::size_t length, TagConversionReport* report = nullptr) {
        return g_pDicMgr->ParseTagText("D1", items, text, length, 5, report);
    }
    std::vector<std::string> names() const {
        std::vector<std::string> v;
        for (const MDCTagItem* item : items) v.push_back(item->m_strTag.str());
        return v;
    }
    std::vector<MDCTagItem*> items;
};

// A row's address is kept exactly as typed when the driver accepts it, and
// a row without one stays without one; a row whose address the driver
// refuses is left out and named, never bound to the driver's own address.
TEST_F(TagRowsTest, PastedRowsBecomeRecordsWithTheDriversFormatsAndRefusedAddressesAreLeftOut) {
    struct Case {
        const char* name;
        const char* text;
        std::vector<std::vector<std::string>> records;  // name, address, format, comment
        std::vector<std::string> refused;                // "tag (address)"
    };
    // In the second case "first pump" is the third field, so it is read as a format; WORD(Bin)
    // takes its place and the comment stays empty. In the last case 40001 and XX9 are refused, and
    // N1 alone becomes a record.
    const std::vector<Case> cases = {
        {"an accepted address stays as typed", "N1\tDB10 DW5\tWORD(Bin)\tc\r\n",
         {{"N1", "DB10 DW5", "WORD(Bin)", "c"}}, {}},
        {"an unknown format becomes the preferred one", "N1\tDB10 DW5\tfirst pump\r\n",
         {{"N1", "DB10 DW5", "WORD(Bin)", ""}}, {}},
        {"no address stays empty", "N1\r\n", {{"N1", "", "WORD(Bin)", ""}}, {}},
        {"a refused address leaves its row out", "N1\tDB10 DW5\r\nPump1\t40001\tfirst pump\r\nN3\tXX9\tc\r\n",
         {{"N1", "DB10 DW5", "WORD(Bin)", ""}}, {"Pump1 (40001)", "N3 (XX9)"}},
    };
    for (const Case& c : cases) {
        // The cases share items. Clearing it matters as much as the deletes: a stale pointer would
        // be read in the next comparison and deleted a second time.
        for (MDCTagItem* item : items) delete item;
        items.clear();
        TagConversionReport report;
        ASSERT_TRUE(parse(c.text, std::strlen(c.text), &report)) << c.name;
        std::vector<std::vector<std::string>> got;
        for (const MDCTagItem* item : items)
            got.push_back({item->m_strTag.str(), item->m_strLogicalAddress.str(), item->m_strDataFormat.str(),
                           item->m_strComment.str()});
        EXPECT_EQ(got, c.records) << c.name;
        std::vector<std::string> refused;
        for (const TagConversionReport::Refused& row : report.refused)
            refused.push_back(row.tag.str() + " (" + row.address.str() + ")");
        EXPECT_EQ(refused, c.refused) << c.name;
        // Built from the report alone. It is empty without refusals, and otherwise must contain
        // each row in the "Pump1 (40001)" form used above; the words around the rows are left
        // open.
        const std::string message = RefusedAddressMessage(report).str();
        if (c.refused.empty()) {
            EXPECT_EQ(message, "") << c.name;
        }
        for (const std::string& row : c.refused)
            EXPECT_NE(message.find(row), std::string::npos) << c.name << ": " << message;
    }
}

TEST_F(TagRowsTest, TextIsSplitIntoRowsOfFourFieldsWithinItsLength) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t length;  // 0: the whole text
        std::vector<std::vector<std::string>> rows;  // name, address, format, comment
    };
    // Strings with a NUL inside are built with an explicit count, since the plain constructor
    // would stop at the NUL. A length of 5 cuts "abc, tab, def" after the d, so the address is
    // "d". Columns past the fourth are dropped and do not start a new row.
    const std::vector<Case> cases = {
        {"six columns keep four", "a\tb\tc\td\te\tf\r\ng\r\n", 0, {{"a", "b", "c", "d"}, {"g", "", "", ""}}},
        {"no break and no NUL keeps the line", "a\tb", 0, {{"a", "b", "", ""}}},
        {"a NUL ends the text", std::string("a\r\nb\0c\r\n", 8), 0, {{"a", "", "", ""}, {"b", "", "", ""}}},
        {"the length is honoured", "abc\tdef", 5, {{"abc", "d", "", ""}}},
        {"an empty line is a row", "a\r\n\r\nb\n", 0, {{"a", "", "", ""}, {"", "", "", ""}, {"b", "", "", ""}}},
        {"CR alone breaks a line", "a\rb\r", 0, {{"a", "", "", ""}, {"b", "", "", ""}}},
        {"a full row ends at a NUL", std::string("a\tb\tc\td\te\0x", 12), 0, {{"a", "b", "c", "d"}}},
    };
    for (const Case& c : cases) {
        const std::size_t length = c.length != 0 ? c.length : c.text.size();
        const std::vector<CTagStrings> rows = CDicMgr::SplitTagText(c.text.data(), length, 5);
        std::vector<std::vector<std::string>> got;
        for (const CTagStrings& row : rows) {
            // The four columns fill name, address, format and comment; the group is not taken from
            // the text.
            EXPECT_TRUE(row[kTagGroup].IsEmpty()) << c.name;
            got.push_back({row[kTagName].str(), row[kTagAddress].str(), row[kTagFormat].str(), row[kTagComment].str()});
        }
        EXPECT_EQ(got, c.rows) << c.name;
    }
}

TEST_F(TagRowsTest, DoubleByteCharactersAreNeverSplit) {
    // In Shift-JIS 0x81 leads a two-byte character whose trail byte may be
    // a tab's value.
    const UINT previous = GetACP();
    win32::setAnsiCodePage(932);
    // The six bytes are 81, tab, a, CR, LF, 81. The tab belongs to the first character, so it does
    // not end the name; the last 81 has no trail byte within the length and is kept alone.
    const std::vector<CTagStrings> rows = CDicMgr::SplitTagText("\x81\ta\r\n\x81", 6, 5);
    // Restored before the first ASSERT, which leaves the test on failure and would keep 932 set
    // for later tests.
    win32::setAnsiCodePage(previous);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][kTagName], CString("\x81\ta"));
    EXPECT_EQ(rows[1][kTagName], CString("\x81"));
}

TEST_F(TagRowsTest, RowsWithoutNamesAreNamedAfterOnePrompt) {
    std::vector<std::string> shownSample;
    // Scripted before parse is called, because the dialog opens and ends inside that call.
    win32::scriptNextDialog([&](win32::DialogPilot& dialog) {
        shownSample.push_back(dialog.text(IDC_NAME_SAMPLE));
        dialog.setText(IDC_NAME_PREFIX, "A");
        for (const char* refused : {"0", "1001"}) {
            dialog.setText(IDC_NAME_START, refused);
            dialog.press(IDOK);
            EXPECT_FALSE(dialog.ended()) << refused;
        }
        dialog.setText(IDC_NAME_START, "7");
        // Read before OK is pressed: the sample already follows the edited prefix and number.
        shownSample.push_back(dialog.text(IDC_NAME_SAMPLE));
        dialog.press(IDOK);
    });
    // Four rows, of which the first, third and fourth have no name. They take 7, 8 and 9 in order;
    // X keeps its name and uses up no number.
    const char text[] = "\tDB10 DW1\r\nX\r\n\tDB10 DW2\r\n\r\n";
    ASSERT_TRUE(parse(text, std::strlen(text)));
    EXPECT_EQ(names(), (std::vector<std::string>{"A7", "X", "A8", "A9"}));
    EXPECT_EQ(win32::pendingDialogScripts(), 0u);
    EXPECT_EQ(shownSample, (std::vector<std::string>{"The Tags will be named starting from TAG1",
                                                      "The Tags will be named starting from A7"}));
    EXPECT_EQ(boxes.shown().size(), 2u);  // the range message, once per refused number
}

TEST_F(TagRowsTest, CancelledNamingStopsWithTheRowsBefore) {
    win32::scriptNextDialog([](win32::DialogPilot& dialog) { dialog.press(IDCANCEL); });
    // The prompt comes at the empty second row. Cancelling it keeps the record already made for X
    // and never reaches Y.
    const char text[] = "X\r\n\r\nY\r\n";
    EXPECT_FALSE(parse(text, std::strlen(text)));
    EXPECT_EQ(names(), (std::vector<std::string>{"X"}));
    // A dictionary that is not open gives no records.
    EXPECT_TRUE(g_pDicMgr->ParseTagText("Nowhere", items, "Z\r\n", 3, 5));
    // Still the X from the first call: the unknown dictionary neither added a record nor emptied
    // the vector.
    EXPECT_EQ(items.size(), 1u);
}

}  // namespace
}  // namespace tagbenchtest
