/*
 * Builds project images in memory, field by field, and checks the texts and counts that CProject
 * reads out of them for report printing and pass-through. The fixture owns the image and a report
 * folder block inside it; a test fills records, links them by image address, and then attaches the
 * image to the project. Several tests change the image after attaching and expect the next call to
 * see the change, so the getters must read live data. The recurring theme is bad input: wrong
 * counts, cyclic chains, lengths past a block and indexes out of range.
 */
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "ProjectFixture.h"
#include "_sReportFolder.h"
#include "win32/messagebox.h"

namespace {

using namespace projectrecord;

// Mode 0 gives hex, mode 1 decimal padded to two digits, and mode 2 characters, with bytes such as
// 0x07, 0x80 and 0xC8 in bracketed hex. Mode 2 also doubles an ampersand, so "A& " becomes "A&& ".
// No bytes at all give "n.a.", while an unknown mode gives an empty text.
TEST(EscapeSequenceTest, ThreeModes) {
    const struct {
        std::string bytes;
        int mode;
        const char* text;
    } cases[] = {{"\x1B\x40", 0, "0x1B, 0x40"},   {"\x1B\x40", 1, "27, 64"},  {"\x1B\x40", 2, "[Esc]@"},
                 {"\x07\xC8", 2, "[0x07][0xC8]"}, {"\x05\x7F", 1, "05, 127"}, {"A&\x20", 2, "A&& "},
                 {"\x80", 2, "[0x80]"},           {"", 0, "n.a."},          {"\x1B", 3, ""}};
    for (const auto& c : cases)
        EXPECT_STREQ(CProject::EscapeSequenceText(reinterpret_cast<const BYTE*>(c.bytes.data()), c.bytes.size(), c.mode),
                     c.text)
            << c.bytes << " " << c.mode;
}

class Reports : public ::testing::Test {
protected:
    Reports() {
        // Answers every message box with OK, so no test waits for a user. The previous presenter
        // is kept because the replacement outlives the fixture unless the destructor puts it back.
        saved_ = win32::setMessageBoxPresenter([](const win32::MessageBoxRequest&) { return IDOK; });
        folderAddress_ = image_.block(sizeof(_sReportFolder));
        image_.setDword(kReportSettings, folderAddress_);
        // The trigger getters report nothing while this address is zero, so a block must exist
        // even for tests that only set a trigger count.
        image_.setDword(kReportMarks[2], image_.block(4));
    }
    ~Reports() override { win32::setMessageBoxPresenter(saved_); }

    _sReportFolder& folder() { return *reinterpret_cast<_sReportFolder*>(image_.bytes(folderAddress_)); }
    // Reserves a block for one record, hands out a pointer for filling it and returns the image
    // address for linking it. Tests keep using earlier pointers after reserving more blocks, so
    // block() must not move bytes already handed out. Fields a test leaves alone count as zero.
    template <typename T>
    VADDR element(T*& out) {
        const VADDR address = image_.block(sizeof(T));
        out = reinterpret_cast<T*>(image_.bytes(address));
        return address;
    }
    // Copies the characters without their terminator and relies on the extra byte of the block
    // being zero already.
    VADDR text(const char* value) {
        const VADDR address = image_.block(std::strlen(value) + 1);
        std::memcpy(image_.bytes(address), value, std::strlen(value));
        return address;
    }
    void attach() { project_.setProjectHandle(image_.get()); }

    win32::MessageBoxPresenter saved_;
    // Declared before project_, so it is destroyed after it and the project never outlives the
    // image it was attached to.
    rptest::BareProject image_;
    VADDR folderAddress_ = 0;
    CProject project_;
};

TEST_F(Reports, FolderAndPrinterTexts) {
    folder().pageWidth = 80;
    folder().pageLength = 66;
    folder().baudRateIndex = 6;
    folder().dataBits = 1;
    folder().parity = 2;
    folder().lineEnd = 1;
    folder().ratioNumerator = 3;
    folder().ratioDenominator = 2;
    // An entry starts with its length and ends with the address of its bytes. Entry 0 stays zero,
    // which is why it reads "n.a." below.
    folder().escapes[1] = {2, 0, text("\x1B\x45")};
    folder().escapes[2] = {9, 0, text("\x1B")};  // a length past its bytes
    attach();

    EXPECT_TRUE(project_.REPIsReportFolder());
    // No printer name has been stored yet, so the generic name stands in until the address is set
    // at the end of the test.
    EXPECT_STREQ(project_.REPGetPrinterName(), "Generic/text only device");
    EXPECT_STREQ(project_.REPPaperDimensions(), "80 x 66 characters");
    EXPECT_STREQ(project_.REPCommunicationPort(), "9600 baud, 8 data bits, parity even, 1 stop bit");
    EXPECT_STREQ(project_.REPAutoLF(), "CR/LF");
    EXPECT_STREQ(project_.REPLineTermination(), "Use 'Line feed' characters");
    EXPECT_STREQ(project_.REPGraphicCapabilities(), "No");
    EXPECT_STREQ(project_.REPGraphicsToTextRatio(), "3 / 2");
    EXPECT_STREQ(project_.REPEscapeSequenceName(1), "Bold set:");
    EXPECT_STREQ(project_.REPEscapeSequenceName(20), "Select font 8:");
    EXPECT_STREQ(project_.REPEscapeSequence(1, 0), "0x1B, 0x45");
    EXPECT_STREQ(project_.REPEscapeSequence(0, 0), "n.a.");
    EXPECT_STREQ(project_.REPEscapeSequence(2, 1), "27, 00");  // the block's terminating zero, then its end
    // Sequences run from 0 to 20, so these are the nearest indexes outside on either side.
    for (int index : {-1, 21}) {
        EXPECT_STREQ(project_.REPEscapeSequence(index, 0), "") << index;
        EXPECT_STREQ(project_.REPEscapeSequenceName(index), "") << index;
    }
    folder().printerName = text("Matrix 24");
    EXPECT_STREQ(project_.REPGetPrinterName(), "Matrix 24");
}

TEST_F(Reports, TriggersStopAtTheirCount) {
    _sTriggerRecord* first = nullptr;
    _sTriggerRecord* second = nullptr;
    folder().firstTrigger = element(first);
    first->next = element(second);
    second->mode = 2;
    second->hour = 7;
    second->minute = 5;
    second->report = 1;
    second->next = folder().firstTrigger;  // a cycle
    folder().triggerCount = 2;
    attach();

    EXPECT_EQ(project_.REPGetNumOfTriggers(), 2);
    EXPECT_STREQ(project_.REPGetTriggerType(0), "Cyclic");
    EXPECT_STREQ(project_.REPGetTriggerType(1), "Daily");
    EXPECT_STREQ(project_.REPGetTriggerTime(1), "07:05.00");
    EXPECT_EQ(project_.REPGetAttachedReport(1), 1);
    // Index 2 is the telling one: following the cycle would reach the first trigger again and
    // answer "Cyclic", so the count has to end the walk.
    for (int trigger : {2, -1, 100}) EXPECT_STREQ(project_.REPGetTriggerType(trigger), "") << trigger;
    // Without the trigger block there are no triggers.
    image_.setDword(kReportMarks[2], 0);
    // The folder still says 2 triggers; the missing block overrides that count.
    EXPECT_EQ(project_.REPGetNumOfTriggers(), 0);
    EXPECT_STREQ(project_.REPGetTriggerType(0), "");
}

TEST_F(Reports, ReportSettingsTexts) {
    _sReport* first = nullptr;
    _sReport* second = nullptr;
    folder().firstReport = element(first);
    first->next = element(second);
    folder().reportCount = 2;
    // The two reports set opposite bits of three pairs, 0x01/0x02, 0x08/0x10 and 0x20/0x40, so a
    // getter testing the wrong bit shows up in one of them.
    first->flags = 0x0001 | 0x0008 | 0x0020;
    first->lineOptions = 0x0001;
    second->flags = 0x0002 | 0x0010 | 0x0040;
    // Bit 0 selects wrapping and the bits above it hold the packing count: 2 << 1 is 4, so bit 0
    // is clear (truncate) and two rows are packed into one.
    second->lineOptions = 2 << 1;
    // Attribute choices take two bits each, lowest first: 0 skip, 1 bold, 2 italic, 3 underline.
    // 0x0024 holds 0, 1, 2 and answers kinds 3 to 5; 0x0039 below holds 1, 2, 3 and answers kinds
    // 0 to 2.
    second->reportValues[0] = 0x0024;
    second->attributeTranslations = 0x0039;  // underline 1, reverse 2, blink 3
    second->reportValues[2] = ';';
    // The stored order differs from the order in the text, which puts bottom second; four distinct
    // values expose a swap.
    second->margins[0] = 1;  // top
    second->margins[1] = 2;  // left
    second->margins[2] = 3;  // right
    second->margins[3] = 4;  // bottom
    second->header.height = 3;
    second->footer.height = 2;
    second->name = text("Shift report");
    attach();

    EXPECT_EQ(project_.REPGetNumOfReports(), 2);
    EXPECT_STREQ(project_.REPGetFormFeed(0), "Insert 'Form feed' after each page");
    EXPECT_STREQ(project_.REPGetFormFeed(1), "Insert 'Form feed' after report");
    EXPECT_STREQ(project_.REPGetSpecialFormats(0), "Condensed printing");
    EXPECT_STREQ(project_.REPGetSpecialFormats(1), "Enlarged printing");
    EXPECT_STREQ(project_.REPGetNonPrintableTrans(0), "Transform to blank spaces");
    EXPECT_STREQ(project_.REPGetNonPrintableTrans(1), "Transform to asterisks");
    EXPECT_STREQ(project_.REPGetWrapping(0), "Add rest of printed row to next row");
    EXPECT_STREQ(project_.REPGetWrapping(1), "Truncate too long rows");
    EXPECT_STREQ(project_.REPGetPacking(0), "No packing");
    EXPECT_STREQ(project_.REPGetPacking(1), "Packing of 2 panel rows to one printed row");
    const char* attributes[] = {"Convert to BOLD",  "Convert to ITALIC", "Convert to underline",
                                "Skip conversion", "Convert to BOLD",   "Convert to ITALIC"};
    for (int kind = 0; kind < 6; ++kind) EXPECT_STREQ(project_.REPGetAttrTrans(1, kind), attributes[kind]) << kind;
    EXPECT_STREQ(project_.REPGetAttrTrans(1, 6), "");
    EXPECT_STREQ(project_.REPGetSeparator(1), "ASCII = ';', Hex = 3b, Dec = 059");
    EXPECT_STREQ(project_.REPGetMargins(1), "Top = 1, bottom = 4, left = 2, right = 3");
    // The second argument picks the part: 1 is the header, 0 the footer. REPEnumHeaderItems uses
    // the same convention.
    EXPECT_STREQ(project_.REPGetHeight(1, 1), "3 characters");
    EXPECT_STREQ(project_.REPGetHeight(1, 0), "2 characters");
    EXPECT_STREQ(project_.REPGetReportName(1), "Shift report");
    EXPECT_STREQ(project_.REPGetReportName(0), "");
    // Past the count, and a count larger than the chain.
    EXPECT_STREQ(project_.REPGetFormFeed(2), "");
    // Index 3 is now within the count but beyond the two linked reports, so the walk must also
    // stop at a zero address.
    folder().reportCount = 5;
    EXPECT_STREQ(project_.REPGetFormFeed(3), "");
}

TEST_F(Reports, RecordsAndHeaderItems) {
    _sReport* report = nullptr;
    folder().firstReport = element(report);
    folder().reportCount = 1;
    _sPrintRecord* first = nullptr;
    _sPrintRecord* second = nullptr;
    report->firstRecord = element(first);
    first->next = element(second);
    report->printRecordCount = 4;  // more than the chain holds
    first->panelPage = 3;
    first->flags = 0x01 | PRINT_RECORD_GRAPHICS;
    first->firstRow = 3;
    first->rowCount = 5;
    first->blankLinesBefore = 1;
    first->blankLinesAfter = 2;
    first->recordValue = 4;

    // Header items of every type, then one of an unknown type.
    const struct {
        WORD type;
        const char* typeText;
        const char* argument;
        BYTE present;
    } kinds[] = {{0, "Printed page number", "", 0},
                 {1, "Date", "American date format", 1},
                 {2, "Date", "European date format", 1},
                 {3, "Time", "12 hours mode", 1},
                 {4, "Time", "24 hours mode", 1},
                 {5, "User defined label", "Line 4", 1},
                 {6, "Report name", "", 0},
                 {7, "Logo field", "", 1},
                 {8, "Panel page number", "Number of first panel page on printout page", 1},
                 {9, "Panel page number", "Number of last panel page on printout page", 1},
                 {10, "Panel page number", "Numbers of all panel pages on printout page", 1},
                 {11, "", "", 0}};
    // Points at the address slot to fill next: first the header's own, then the next field of the
    // item just added. This keeps the chain in table order.
    VADDR* link = &report->header.first;
    for (const auto& k : kinds) {
        _sHFrecord* item = nullptr;
        *link = element(item);
        item->type = k.type;
        item->row = 2;
        item->column = 10;
        if (k.type == REPORT_ITEM_LABEL) item->text = text("Line 4");
        link = &item->next;
    }
    report->header.itemCount = static_cast<WORD>(std::size(kinds));
    attach();

    // The item of unknown type is counted and returned as well, only with empty type and argument
    // texts.
    ASSERT_EQ(project_.REPEnumHeaderItems(0, 1), static_cast<int>(std::size(kinds)));
    for (const auto& k : kinds) {
        const CRepHFItem* item = project_.REPGetNextHFItem();
        ASSERT_NE(item, nullptr) << k.type;
        EXPECT_STREQ(item->side, "Left header/footer side");
        EXPECT_STREQ(item->position, "2, 10");
        EXPECT_STREQ(item->type, k.typeText) << k.type;
        EXPECT_STREQ(item->argument, k.argument) << k.type;
        EXPECT_EQ(item->argumentPresent, k.present) << k.type;
        EXPECT_EQ(item->languageTexts != nullptr, k.type == REPORT_ITEM_LABEL) << k.type;
    }
    EXPECT_EQ(project_.REPGetNextHFItem(), nullptr);
    EXPECT_EQ(project_.REPEnumHeaderItems(0, 0), 0);  // no footer items

    ASSERT_EQ(project_.REPEnumHeaderItems(0, 1), static_cast<int>(std::size(kinds)));
    // Enumerating records discards the header items just collected, so the item getter has nothing
    // left although none was fetched.
    ASSERT_EQ(project_.REPEnumReportRecords(0), 2);
    EXPECT_EQ(project_.REPGetNextHFItem(), nullptr);
    const CRepRecord* record = project_.REPGetNextReportRecord();
    ASSERT_NE(record, nullptr);
    // The text counts pages from 1 while pageNumber keeps the stored 3. The name is empty because
    // the image has no such page.
    EXPECT_STREQ(record->panelPage, "Page 4: ''");
    EXPECT_STREQ(record->pageBreak, "Yes");
    EXPECT_STREQ(record->printMode, "Graphics");
    EXPECT_EQ(record->pageNumber, 3);
    EXPECT_EQ(record->fontNumber, 4);
    EXPECT_EQ(record->spacingBefore, 1);
    EXPECT_EQ(record->startLine, 3);
    // The last line is inclusive: 3 + 5 - 1 = 7.
    EXPECT_EQ(record->endLine, 7);
    EXPECT_EQ(record->spacingAfter, 2);
    record = project_.REPGetNextReportRecord();
    ASSERT_NE(record, nullptr);
    EXPECT_STREQ(record->pageBreak, "No");
    EXPECT_STREQ(record->printMode, "Text");
    EXPECT_EQ(project_.REPGetNextReportRecord(), nullptr);

    // A chain that runs into itself stops at the count.
    second->next = report->firstRecord;
    // Two records visited twice make up the stored count of 4.
    EXPECT_EQ(project_.REPEnumReportRecords(0), 4);
    EXPECT_EQ(project_.REPEnumReportRecords(1), 0);
}

TEST_F(Reports, PassThroughTexts) {
    attach();
    image_.setByte(869, 8);
    image_.setByte(870, 1);
    image_.setByte(868, 2);
    // A baud rate of zero means the port is not set up, even though data bits, stop bits and
    // parity already have values.
    EXPECT_STREQ(project_.RPTCommunicationPort(), "Not specified");
    image_.setWord(866, 9600);
    EXPECT_STREQ(project_.RPTCommunicationPort(), "9600 Baud, 8 Data bit(s), 1 Stop bit(s), parity even");
    EXPECT_STREQ(project_.RPTOptions(), "Hardware pass through");
    image_.setByte(865, 1);
    EXPECT_STREQ(project_.RPTOptions(), "Remote hardware pass through");
    EXPECT_STREQ(project_.RPTModemConnection(), "No");
    image_.setWord(872, 250);
    EXPECT_STREQ(project_.RPTMirNETDelay(), "250");
    EXPECT_STREQ(project_.RPTDialString(), "Not specified");
}

// With no image attached, texts are empty and counts zero, but REPGetReportNameExt answers null,
// so its callers must check the pointer.
TEST(ReportsWithoutProject, AnswerEmpty) {
    CProject project;
    EXPECT_FALSE(project.REPIsReportFolder());
    EXPECT_EQ(project.REPGetNumOfReports(), 0);
    EXPECT_STREQ(project.REPGetPrinterName(), "");
    EXPECT_EQ(project.REPEnumReportRecords(0), 0);
    EXPECT_EQ(project.REPGetReportNameExt(0), nullptr);
    EXPECT_STREQ(project.RPTCommunicationPort(), "");
}

}  // namespace
