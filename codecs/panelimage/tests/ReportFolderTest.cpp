// The panel printer's report folder in the image: the parts and where they
// go, the trigger order, the page fitting of print records, the printer port
// settings in the project, and the folder an upload rebuilds.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "P32SAVEGET.h"
#include "PageFixtures.h"
#include "PassState.h"
#include "ReportFolder.h"
#include "_sReportFolder.h"
#include "ProjectRecordOffsets.h"
#include "win32/memory.h"

namespace savegettest {
namespace {

using projectrecord::readField;

// Builds a printer report folder as linked blocks in a test project, encodes it, and checks either
// the image bytes or the folder that an upload makes from them. FolderBuilder fills the folder and
// hangs triggers, reports, items and print records on their lists through this helper, which links
// a block behind the last one and also sets the list's first address when the list was empty. The
// lists hold addresses, so each step resolves them again. Reports must exist before items and
// records are added, and the whole folder before encode() runs.
template <class Node>
void append(VADDR& first, VADDR& last, VADDR block) {
    Node* node = win32::resolveAs<Node>(block);
    node->previous = last;
    if (last) win32::resolveAs<Node>(last)->next = block;
    else first = block;
    last = block;
}

// A report folder in a test project, built as the report editor keeps it.
class FolderBuilder {
public:
    // Gives the folder valid defaults and enters it in the project: the marker value 1 at byte 822
    // and the block's address at 834. A test changes only the settings it is about, then encodes.
    explicit FolderBuilder(TestProject& project) : project_(project) {
        block_ = project.keep(sizeof(_sReportFolder));
        _sReportFolder& f = folder();
        f.pageLength = 60;
        f.pageWidth = 80;
        f.dataBits = 1;
        f.baudRateIndex = 6;
        f.lineEnd = 1;
        f.pageEnd = 1;
        f.folderValue = 100;
        f.ratioNumerator = 1;
        f.ratioDenominator = 1;
        f.settingsFlags = 12;
        std::memcpy(project.bytes() + 822, "\1\0\0\0", 4);
        std::memcpy(project.bytes() + 834, &block_, 4);
    }
    _sReportFolder& folder() { return *win32::resolveAs<_sReportFolder>(block_); }

    // Copies the text with its closing zero, hence the extra byte. Lengths stored beside such a
    // block leave the zero out.
    VADDR text(const std::string& value) {
        const VADDR block = project_.keep(value.size() + 1);
        std::memcpy(win32::resolve(block).data(), value.c_str(), value.size() + 1);
        return block;
    }
    // A sequence is counted by its length, not ended by a zero. There are 21 places, so index runs
    // from 0 to 20.
    void escape(int index, const std::string& bytes) {
        folder().escapes[index].length = static_cast<WORD>(bytes.size());
        folder().escapes[index].bytes = text(bytes);
    }
    void trigger(WORD mode, WORD hour, WORD minute, WORD report = 0, WORD triggerByte = 0) {
        // The record is filled before it is linked, because this assignment overwrites the whole
        // record, link fields included. Its member order is report, mode, hour, minute, unlike the
        // parameter order.
        const VADDR block = project_.keep(sizeof(_sTriggerRecord));
        *win32::resolveAs<_sTriggerRecord>(block) = {report, mode, hour, minute, triggerByte, 0, 0, 0};
        append<_sTriggerRecord>(folder().firstTrigger, folder().lastTrigger, block);
        ++folder().triggerCount;
    }
    // The returned reference points into the project's block, so a caller can set flags, margins
    // and lists after the report has been linked.
    _sReport& report(const std::string& name) {
        const VADDR block = project_.keep(sizeof(_sReport));
        win32::resolveAs<_sReport>(block)->name = text(name);
        append<_sReport>(folder().firstReport, folder().lastReport, block);
        ++folder().reportCount;
        return *win32::resolveAs<_sReport>(block);
    }
    // Works for a header or a footer list. Without a label, text and textLength are not touched,
    // as for dates and page numbers, which carry no text of their own.
    void item(_sHFList& list, WORD type, WORD row, WORD column, const std::string& label = {}) {
        const VADDR block = project_.keep(sizeof(_sHFrecord));
        _sHFrecord& item = *win32::resolveAs<_sHFrecord>(block);
        item.type = type;
        item.row = row;
        item.column = column;
        if (!label.empty()) {
            item.text = text(label);
            item.textLength = static_cast<WORD>(label.size());
        }
        append<_sHFrecord>(list.first, list.last, block);
        ++list.itemCount;
    }
    // Blank line counts are words here, but tests also pass 0xFF and 0x80 to stand for negative
    // byte values. The record is returned so that fields without a parameter, such as recordValue,
    // can be set.
    _sPrintRecord& record(_sReport& report, WORD page, WORD rows, WORD before, WORD after, BYTE flags = 0) {
        const VADDR block = project_.keep(sizeof(_sPrintRecord));
        _sPrintRecord& r = *win32::resolveAs<_sPrintRecord>(block);
        r.panelPage = page;
        r.rowCount = rows;
        r.blankLinesBefore = before;
        r.blankLinesAfter = after;
        r.flags = flags;
        append<_sPrintRecord>(report.firstRecord, report.lastRecord, block);
        ++report.printRecordCount;
        return r;
    }

private:
    TestProject& project_;
    VADDR block_ = 0;
};

// The range must lie inside the image; nothing here checks it.
std::vector<BYTE> slice(const std::vector<BYTE>& image, DWORD at, DWORD count) {
    return {image.begin() + at, image.begin() + at + count};
}

std::string zeroEnded(VADDR block) {
    const auto bytes = win32::resolve(block);
    return bytes.empty() ? "<none>" : std::string(reinterpret_cast<const char*>(bytes.data()));
}

class ReportFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(fixture.codec.getProject, nullptr);
        // The option bit is needed for the folder to be written at all, so it is set for every
        // test; tests of the other case clear it again.
        fixture.setPages({{"One", {}}});
        fixture.callbacks.optionFlagsA |= kOptionReportFolder;
    }
    std::vector<BYTE> encode() {
        // The log catches message boxes during the save, but unlike a size of 0 they do not fail
        // the test.
        MessageLog log;
        EXPECT_GT(fixture.save(), 0);
        return fixture.bytes();
    }
    // Position of the folder element, or 0 when the image has none.
    DWORD head(const std::vector<BYTE>& image) { return DirectorySlot(image, 84); }
    PageProject fixture;
    // Must stay declared after the fixture: members are built in this order, and the builder
    // writes into the fixture's project as soon as it is constructed.
    FolderBuilder builder{fixture.project};
};

TEST_F(ReportFolderTest, WrittenOnlyWhenAskedAndPresent) {
    fixture.callbacks.optionFlagsA &= static_cast<BYTE>(~kOptionReportFolder);
    EXPECT_EQ(head(encode()), 0u);
    fixture.callbacks.optionFlagsA |= kOptionReportFolder;
    EXPECT_NE(head(encode()), 0u);
    // Clears bytes 822 to 833 and stops just short of the address at 834. The folder block is
    // still referenced, so the test shows that the marker decides and not the address.
    std::memset(fixture.project.bytes() + 822, 0, 12);  // no folder markers: no folder
    EXPECT_EQ(head(encode()), 0u);
}

TEST_F(ReportFolderTest, EmptyFolderGivesHeadSettingsAndEmptyTriggerPart) {
    const auto image = encode();
    // The head takes 14 bytes: far pointers of 3 bytes to the settings at 6 and to the triggers at
    // 9, the report count at 12. Report pointers, 3 bytes each, would follow from 14; with no
    // reports the settings start there.
    const DWORD h = head(image);
    ASSERT_NE(h, 0u);
    EXPECT_EQ(slice(image, h, 6), std::vector<BYTE>(6, 0));
    EXPECT_EQ(U16(image, h + 12), 0);
    const DWORD settings = FarPtr(image, h + 6);
    EXPECT_EQ(settings, h + 14);
    // 51 fixed bytes, no printer name, 21 empty sequences.
    const DWORD triggers = FarPtr(image, h + 9);
    // An empty sequence still takes one byte, so the settings part is 51 + 21 = 72 bytes long.
    EXPECT_EQ(triggers, settings + 51 + 21);
    EXPECT_EQ(slice(image, triggers, 6), std::vector<BYTE>(6, 0));
    // Ratio 1:1 gives code 7; CR/LF line end sets bit 1.
    EXPECT_EQ(image[settings + 3], 7);
    EXPECT_EQ(image[settings + 4], 0x02);
    EXPECT_EQ(image[settings + 5], 60);
    EXPECT_EQ(image[settings + 6], 80);
    EXPECT_EQ(image[settings + 49], 0x11);
    // The 21 words from 7 on hold the place of each sequence, counted from the start of the 32 KB
    // page. The page start is added back before comparing with the absolute position.
    for (DWORD i = 0; i < 21; ++i)
        EXPECT_EQ(settings / 0x8000 * 0x8000 + U16(image, settings + 7 + 2 * i), settings + 51 + i) << i;
}

TEST_F(ReportFolderTest, TriggersAreWrittenCyclicFirstEachByTime) {
    // The triggers are added in neither of the two orders, so the result depends on real sorting.
    // The daily one at 8:00 is the earliest of all and must still come last.
    builder.trigger(REPORT_TRIGGER_DAILY, 8, 0, 2, 0x31);
    builder.trigger(REPORT_TRIGGER_CYCLIC, 10, 0, 0, 0x32);
    builder.trigger(REPORT_TRIGGER_CYCLIC, 9, 30, 1, 0x33);
    const auto image = encode();
    const DWORD triggers = FarPtr(image, head(image) + 9);
    EXPECT_EQ(U16(image, triggers + 4), 3);
    // In each 9-byte entry, byte 3 is the trigger byte, then hour and minute. Byte 6 is the report
    // number counted from 1, so report 1 is written as 2, and the last byte is 1 for cyclic and 0
    // for daily.
    const std::vector<std::vector<BYTE>> expected = {
        {0, 0, 0, 0x33, 9, 30, 2, 0, 1},
        {0, 0, 0, 0x32, 10, 0, 1, 0, 1},
        {0, 0, 0, 0x31, 8, 0, 3, 0, 0},
    };
    // Entries start behind the 6-byte head of the trigger part, whose count sits at 4.
    for (DWORD i = 0; i < 3; ++i) EXPECT_EQ(slice(image, triggers + 6 + 9 * i, 9), expected[i]) << i;
}

TEST_F(ReportFolderTest, PortSettingsGoToTheProjectBytes) {
    struct Case {
        WORD pageEnd, lineEnd;
        BYTE bits;  // byte 3, bits 6 and 7
    };
    // All four combinations, to show that the two bits are independent: a page end of 1 sets 0x80,
    // a line end of 1 sets 0x40.
    const Case cases[] = {{0, 0, 0x00}, {1, 0, 0x80}, {0, 1, 0x40}, {1, 1, 0xC0}};
    for (const Case& c : cases) {
        builder.folder().pageEnd = c.pageEnd;
        builder.folder().lineEnd = c.lineEnd;
        builder.folder().portMode = 2;
        builder.folder().baudRateIndex = 7;
        builder.folder().parity = 2;
        builder.folder().stopBits = 1;
        builder.folder().dataBits = 0;
        builder.folder().pageWidth = 132;
        builder.folder().pageLength = 72;
        encode();
        // Encoding writes these settings back into the project itself, not only into the image, so
        // the project's bytes are read here.
        const BYTE* p = fixture.project.bytes();
        EXPECT_EQ(p[3] & 0xC0, c.bits) << c.pageEnd << "/" << c.lineEnd;
        // The port mode shares byte 3 with the two end bits and must come through in the low six.
        EXPECT_EQ(p[3] & 0x3F, 2);
        EXPECT_EQ(p[2], 0x07 | 0x40 | 0x80);
        EXPECT_EQ(p[4], 132);
        EXPECT_EQ(p[5], 72);
    }
    // A value outside its list leaves its bits alone.
    fixture.project.bytes()[2] = 0x05;
    // The loop left 7 in the low four bits and the line above replaced it with 5. Finding 5
    // afterwards rules out both a stale value and the index 12 written as it is.
    builder.folder().baudRateIndex = 12;
    encode();
    EXPECT_EQ(fixture.project.bytes()[2] & 0x0F, 0x05);
}

TEST_F(ReportFolderTest, ReportPartLayout) {
    _sReport& report = builder.report("Shift");
    // Written as 0x0C: the two form-feed bits are replaced by the folder's page end, here 0, which
    // leaves 0x08, and the folder's line end of 1 adds bit 2.
    report.flags = 0x0A;  // form feed after the report, condensed
    report.lineOptions = 3;
    report.attributeTranslations = 0x1B;
    report.reportValues[0] = 4;
    report.reportValues[1] = 5;
    report.reportValues[2] = 6;
    report.margins[0] = 1;
    report.margins[1] = 2;
    report.margins[2] = 3;
    report.margins[3] = 9;
    report.header.height = 2;
    builder.item(report.header, REPORT_ITEM_LABEL, 1, 5, "Plant");
    builder.item(report.header, REPORT_ITEM_DATE_EUROPEAN, 1, 40);
    // Type 42 has no counterpart in the image. It must vanish from the item count too, which is
    // why the header below says 2 items and not 3.
    builder.item(report.header, 42, 1, 50);  // no code for it: left out
    builder.item(report.footer, REPORT_ITEM_PRINTED_PAGE, 0, 70);
    builder.record(report, 4, 10, 1, 2);
    builder.folder().pageEnd = 0;
    const auto image = encode();
    const DWORD h = head(image);
    ASSERT_EQ(U16(image, h + 12), 1);
    const DWORD r = FarPtr(image, h + 14);
    // The places of header, footer and body are words relative to this 32 KB page start, not to
    // the report.
    const DWORD page = r / 0x8000 * 0x8000;
    // Form feed bits carry the folder's page end, bit 2 its line end.
    EXPECT_EQ(slice(image, r, 14), (std::vector<BYTE>{0, 0, 0, 0, 0x0C, 3, 0x1B, 4, 1, 9, 2, 3, 5, 6}));
    // The name's count byte includes the closing zero, 6 for "Shift". With the 26 fixed bytes the
    // name therefore ends at 26 + 1 + 6 = 33, where the header list starts.
    EXPECT_EQ(slice(image, r + 26, 7), (std::vector<BYTE>{6, 'S', 'h', 'i', 'f', 't', 0}));
    const DWORD header = page + U16(image, r + 14);
    EXPECT_EQ(header, r + 33);
    // A list head is 6 bytes, with the height at 4 and the item count at 5. Items have 5 bytes,
    // row and column at 2 and 3 and the code at 4; a label adds its text and a zero, and this date
    // adds one more byte. That makes 6 + 11 + 6 = 23.
    EXPECT_EQ(slice(image, header, 6 + 5 + 6 + 6), (std::vector<BYTE>{0, 0, 0, 0, 2, 2,                  //
                                                                      0, 0, 1, 5, 1, 'P', 'l', 'a', 'n', 't', 0,  //
                                                                      0, 0, 1, 40, 4, 1}));
    const DWORD footer = page + U16(image, r + 16);
    EXPECT_EQ(footer, header + 23);
    EXPECT_EQ(slice(image, footer, 11), (std::vector<BYTE>{0, 0, 0, 0, 0, 1, 0, 0, 0, 70, 3}));
    const DWORD body = page + U16(image, r + 18);
    EXPECT_EQ(body, footer + 11);
    // Behind a 6-byte head with the record count comes one 12-byte record. Panel page 4 is written
    // as 5. Bytes 6, 8 and 9 are the fitted values for blank lines before, rows and blank lines
    // after; the last two bytes repeat the project's own 1 and 2.
    EXPECT_EQ(slice(image, body, 18), (std::vector<BYTE>{0, 0, 0, 0, 1, 0, 0, 0, 5, 0, 0, 0, 1, 0, 10, 2, 1, 2}));
    // The project's report keeps its own form-feed choice.
    EXPECT_EQ(report.flags, 0x0A);
}

// Page length 20, header and footer of 2 lines, margins 1 and 4 of 1 line:
// 14 lines for the records.
TEST_F(ReportFolderTest, PageFittingOfPrintRecords) {
    builder.folder().pageLength = 20;
    _sReport& report = builder.report("Fit");
    report.header.height = 2;
    report.footer.height = 2;
    report.margins[0] = 1;
    report.margins[3] = 1;
    struct Case {
        WORD rows, before, after;
        BYTE flags;
        BYTE effectiveBefore, writtenRows, effectiveAfter, writtenFlags;
    };
    // The first two records take 1 + 5 + 1 = 7 lines each and fill the 14 exactly. The third is
    // cut to 14 rows and loses its blank lines. In the fourth, 0xFF is -1 as a signed byte and
    // comes out as 0.
    const Case cases[] = {
        {5, 1, 1, 0, 1, 5, 1, 0},                                          // fits beside the next one
        {5, 1, 1, 0, 1, 5, 1, 0},                                          // does not fit beside the next
        {20, 1, 2, 0, 0, 14, 0, 0},                                        // taller than the page
        {3, 0xFF, 2, PRINT_RECORD_NEW_PAGE, 0, 3, 0, PRINT_RECORD_NEW_PAGE | PRINT_RECORD_FITTED},
        {4, 0, 0x80, 0, 0, 4, 0, 0},                                       // a negative after becomes 0
    };
    // The pointers lead to the project's own records, so that after encoding both sides can be
    // compared: what the image got and what was stored back.
    std::vector<_sPrintRecord*> records;
    for (const Case& c : cases) records.push_back(&builder.record(report, 0, c.rows, c.before, c.after, c.flags));
    const auto image = encode();
    const DWORD r = FarPtr(image, head(image) + 14);
    const DWORD body = r / 0x8000 * 0x8000 + U16(image, r + 18);
    ASSERT_EQ(U16(image, body + 4), 5);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        // Records are 12 bytes apart behind the 6-byte body head.
        const DWORD at = body + 6 + 12 * static_cast<DWORD>(i);
        EXPECT_EQ(image[at + 4], c.writtenFlags) << i;
        EXPECT_EQ(image[at + 6], c.effectiveBefore) << i;
        EXPECT_EQ(image[at + 8], c.writtenRows) << i;
        EXPECT_EQ(image[at + 9], c.effectiveAfter) << i;
        // The fitted blank lines are stored back into the project's records, while the rows are
        // not: the third record keeps its 20 although the image says 14.
        EXPECT_EQ(records[i]->effectiveBlankBefore, c.effectiveBefore) << i;
        EXPECT_EQ(records[i]->effectiveBlankAfter, c.effectiveAfter) << i;
        EXPECT_EQ(records[i]->rowCount, c.rows) << i;  // the project keeps its rows
    }
}

TEST_F(ReportFolderTest, FolderComesBack) {
    // Nearly every setting is moved away from the builder's default, so a value that upload merely
    // filled in by itself would not match.
    _sReportFolder& f = builder.folder();
    f.printerName = builder.text("LX-300");
    builder.escape(0, "\x1b@");
    // The last of the 21 sequences is used together with the first, with empty ones between them,
    // to show that each returns to its own place.
    builder.escape(20, "\x1bk1");
    f.ratioNumerator = 3;
    f.ratioDenominator = 2;
    f.printerOptionCode = 5;
    f.graphicCapabilities = 1;
    f.pageLength = 66;
    f.pageWidth = 96;
    f.parity = 1;
    f.baudRateIndex = 8;
    builder.trigger(REPORT_TRIGGER_CYCLIC, 6, 15, 1, 7);
    builder.trigger(REPORT_TRIGGER_DAILY, 22, 45, 0, 0);
    _sReport& first = builder.report("Morning");
    first.flags = 0x21;
    first.margins[3] = 4;
    first.header.height = 3;
    builder.item(first.header, REPORT_ITEM_REPORT_NAME, 0, 10, "Morning");
    builder.item(first.header, REPORT_ITEM_ALL_PANEL_PAGES, 2, 0);
    builder.item(first.footer, REPORT_ITEM_TIME_12, 0, 60);
    builder.record(first, 0, 8, 1, 1, PRINT_RECORD_GRAPHICS).recordValue = 9;
    builder.record(first, 3, 4, 0, 2);
    builder.report("Evening");

    const auto image = encode();
    // The upload returns a new global block, which this test has to free; the addresses inside it
    // can be followed after locking.
    const HGLOBAL decoded = fixture.upload(image);
    ASSERT_NE(decoded, 0u);
    BYTE* p = static_cast<BYTE*>(GlobalLock(decoded));
    EXPECT_EQ(readField<DWORD>(p, 822), 1u);
    const auto* folder = win32::resolveAs<_sReportFolder>(readField<VADDR>(p, 834));
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(zeroEnded(folder->printerName), "LX-300");
    EXPECT_EQ(folder->escapes[0].length, 2);
    // Compared over the stored length, since a sequence has no closing zero to rely on.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(win32::resolve(folder->escapes[0].bytes, 2).data()), 2), "\x1b@");
    EXPECT_EQ(folder->escapes[20].length, 3);
    EXPECT_EQ(folder->escapes[5].length, 0);
    EXPECT_EQ(folder->ratioNumerator, 3);
    EXPECT_EQ(folder->ratioDenominator, 2);
    EXPECT_EQ(folder->printerOptionCode, 5);
    EXPECT_EQ(folder->graphicCapabilities, 1);
    EXPECT_EQ(folder->lineEnd, 1);
    EXPECT_EQ(folder->pageEnd, 1);
    EXPECT_EQ(folder->pageLength, 66);
    EXPECT_EQ(folder->pageWidth, 96);
    EXPECT_EQ(folder->parity, 1);
    EXPECT_EQ(folder->baudRateIndex, 8);
    EXPECT_EQ(folder->dataBits, 1);
    EXPECT_EQ(folder->folderValue, 100);

    ASSERT_EQ(folder->triggerCount, 2);
    const auto* t = win32::resolveAs<_sTriggerRecord>(folder->firstTrigger);
    // The report number is 1 again: the 1 added for the image has been taken off on the way back.
    ASSERT_NE(t, nullptr);
    EXPECT_EQ((std::vector<int>{t->report, t->mode, t->hour, t->minute, t->triggerByte}),
              (std::vector<int>{1, REPORT_TRIGGER_CYCLIC, 6, 15, 7}));
    t = win32::resolveAs<_sTriggerRecord>(t->next);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ((std::vector<int>{t->report, t->mode, t->hour, t->minute}), (std::vector<int>{0, REPORT_TRIGGER_DAILY, 22, 45}));
    EXPECT_EQ(t->next, 0u);
    // The last address of a list must be the node reached by walking it; otherwise a later append
    // would link behind the wrong block.
    EXPECT_EQ(folder->lastTrigger, win32::addressOf(t));

    ASSERT_EQ(folder->reportCount, 2);
    const auto* r = win32::resolveAs<_sReport>(folder->firstReport);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(zeroEnded(r->name), "Morning");
    // The report had 0x21. The page end of 1 leaves bit 0 set and the line end of 1 adds 0x04,
    // which makes 0x25. The flags do not return unchanged when the folder's settings differ from
    // the report's.
    EXPECT_EQ(r->flags, 0x25);  // the page end in the form-feed bits, the line end in bit 2
    EXPECT_EQ(r->margins[3], 4);
    EXPECT_EQ(r->header.height, 3);
    ASSERT_EQ(r->header.itemCount, 2);
    const auto* item = win32::resolveAs<_sHFrecord>(r->header.first);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->type, REPORT_ITEM_REPORT_NAME);
    EXPECT_EQ(item->column, 10);
    EXPECT_EQ(zeroEnded(item->text), "Morning");
    EXPECT_EQ(item->textLength, 7);
    item = win32::resolveAs<_sHFrecord>(item->next);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->type, REPORT_ITEM_ALL_PANEL_PAGES);
    EXPECT_EQ(item->row, 2);
    ASSERT_EQ(r->footer.itemCount, 1);
    EXPECT_EQ(win32::resolveAs<_sHFrecord>(r->footer.first)->type, REPORT_ITEM_TIME_12);
    ASSERT_EQ(r->printRecordCount, 2);
    const auto* record = win32::resolveAs<_sPrintRecord>(r->firstRecord);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->panelPage, 0);
    EXPECT_EQ(record->rowCount, 8);
    EXPECT_EQ(record->recordValue, 9);
    EXPECT_EQ(record->flags & PRINT_RECORD_GRAPHICS, PRINT_RECORD_GRAPHICS);
    record = win32::resolveAs<_sPrintRecord>(record->next);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->panelPage, 3);
    EXPECT_EQ(record->blankLinesAfter, 2);
    EXPECT_EQ(r->lastRecord, win32::addressOf(record));
    r = win32::resolveAs<_sReport>(r->next);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(zeroEnded(r->name), "Evening");
    EXPECT_EQ(r->previous, folder->firstReport);
    // Unlocked before the block is handed on for encoding, but not freed until the second image
    // has been made.
    GlobalUnlock(decoded);

    // Encoded again, the folder gives the same element.
    const auto again = fixture.encodeProject(decoded);
    ASSERT_FALSE(again.empty());
    const DWORD h = head(image);
    // Far pointers hold absolute positions, so the bytes can be compared only if the element
    // starts at the same place in both images.
    ASSERT_EQ(head(again), h);
    // The last report part ("Evening"): 26 fixed bytes, its name, two empty lists, an empty body.
    const DWORD end = FarPtr(image, h + 14 + 3) + 26 + 9 + 6 + 6 + 6;
    EXPECT_EQ(slice(again, h, end - h), slice(image, h, end - h));
    GlobalFree(decoded);
}

TEST_F(ReportFolderTest, APartThatWouldCrossAPageStartsOnTheNext) {
    builder.folder().printerName = builder.text(std::string(200, 'P'));
    // This test calls the writer directly, because only then can the element's start be placed
    // right in front of a page boundary.
    std::vector<BYTE> buffer(0x10000);
    saveget::Image image(buffer, 0x10000);
    // No save has run to fill the state of the pass, so the option is set by hand.
    saveget::CurrentPass().optionFlagsA = kOptionReportFolder;
    // The head ends at 0x7F9C + 14 = 0x7FAA. The settings need 51 + 200 + 21 = 272 bytes, but only
    // 86 are left on the page, so they begin at 0x8000.
    const DWORD start = 0x8000 - 100;  // the 14-byte head fits, the 272-byte settings part does not
    const DWORD end = saveget::WriteReportFolder(fixture.project.project(), image, start);
    EXPECT_EQ(saveget::CurrentPass().elementStart, start);
    EXPECT_EQ(FarPtr(buffer, start + 6), 0x8000u);
    EXPECT_EQ(buffer[start + 14], 0xFF);  // the rest of the page is filled
    EXPECT_EQ(buffer[0x8000 + 50], 200);
    // The first sequence follows the 51 fixed bytes and the 200 characters of the name. The offset
    // counts from the new page, not from the element's start.
    EXPECT_EQ(U16(buffer, 0x8000 + 7), 51 + 200);  // in-page offset of the first sequence
    EXPECT_EQ(FarPtr(buffer, start + 9), 0x8000u + 272);
    // The empty trigger part is just its 6-byte head, and the writer returns the position right
    // behind it.
    EXPECT_EQ(end, 0x8000u + 272 + 6);
}

// Damaged counts and pointers of an uploaded folder: what fits is read, the
// rest is left out.
TEST_F(ReportFolderTest, DamagedElementsAreReadAsFarAsTheyHold) {
    _sReport& report = builder.report("One");
    builder.item(report.header, REPORT_ITEM_LOGO, 0, 0);
    builder.record(report, 1, 2, 0, 0);
    builder.report("Two");
    builder.trigger(REPORT_TRIGGER_DAILY, 1, 2);
    const auto image = encode();
    const DWORD h = head(image);
    const DWORD first = FarPtr(image, h + 14);
    // All positions are taken from the sound image before any damage, so they stay valid for each
    // copy.
    const DWORD page = first / 0x8000 * 0x8000;
    const DWORD header = page + U16(image, first + 14);
    const DWORD body = page + U16(image, first + 18);
    // One patch for each case: the bytes replace those at an absolute image position, and the four
    // counts are what upload should still find. Undamaged, they would be 2, 1, 1 and 1.
    struct Case {
        const char* what;
        DWORD at;
        std::vector<BYTE> bytes;
        int reports, triggers, items, records;  // -1: not checked
    };
    // A report count of 0x8002 gives no reports at all, while 0x7FFF still yields at least the two
    // real ones. A single bad report pointer costs only that report, and a bad header offset only
    // the header's items, not the print records. The trigger is found even when the reports are
    // not.
    const Case cases[] = {
        {"report count with its top bit", h + 12, {0x02, 0x80}, 0, 1, -1, -1},
        {"report count beyond the pointers", h + 12, {0xFF, 0x7F}, -2, 1, 1, 1},
        {"report pointer past the image", h + 14, {0xFF, 0xFF, 0xFF}, 1, 1, -1, -1},
        {"trigger count past the image", FarPtr(image, h + 9) + 4, {0xFF, 0xFF}, 2, -2, 1, 1},
        {"item count past the list", header + 5, {0xFF}, 2, 1, 1, 1},
        {"header list past the image", first + 14, {0xFF, 0x7F}, 2, 1, 0, 1},
        {"record count past the image", body + 4, {0xFF, 0xFF}, 2, 1, 1, -2},
    };
    for (const Case& c : cases) {
        // Each case starts from the sound image, so damage does not add up.
        std::vector<BYTE> damaged = image;
        std::copy(c.bytes.begin(), c.bytes.end(), damaged.begin() + c.at);
        // Has to come after the patch, as it works on the bytes as they are then.
        Resum(damaged);
        const HGLOBAL decoded = fixture.upload(damaged);
        ASSERT_NE(decoded, 0u) << c.what;
        const BYTE* p = static_cast<BYTE*>(GlobalLock(decoded));
        const auto* folder = win32::resolveAs<_sReportFolder>(readField<VADDR>(p, 834));
        ASSERT_NE(folder, nullptr) << c.what;
        // -2: at least what was written, fewer than the count claims (the
        // bytes behind the head read as pointers).
        if (c.reports == -2) EXPECT_GE(folder->reportCount, 2) << c.what;
        else EXPECT_EQ(folder->reportCount, c.reports) << c.what;
        // The exact number depends on the bytes that happen to follow, so only the claimed count
        // is ruled out.
        if (c.triggers == -2) EXPECT_LT(folder->triggerCount, 0xFFFF) << c.what;
        else EXPECT_EQ(folder->triggerCount, c.triggers) << c.what;
        // With no reports there is no first one to look at, and a negative item count skips the
        // check where the first report is not the one written first.
        if (const auto* r = win32::resolveAs<_sReport>(folder->firstReport); r && c.items >= 0) {
            EXPECT_EQ(r->header.itemCount, c.items) << c.what;
            if (c.records == -2) EXPECT_LT(r->printRecordCount, 0xFFFF) << c.what;
            else if (c.records >= 0) EXPECT_EQ(r->printRecordCount, c.records) << c.what;
        }
        GlobalUnlock(decoded);
        GlobalFree(decoded);
    }
}

// Reports that all name one part get no more items and print records between
// them than the image has bytes for; the first of them gets its own.
TEST_F(ReportFolderTest, ReportsThatShareAPartTakeNoMoreThanTheImageHolds) {
    // One report of 200 records and 299 without any: the image is small, but the pointer table has
    // 300 entries.
    _sReport& first = builder.report("First");
    for (WORD k = 0; k < 200; ++k) builder.record(first, 0, 1, 0, 0);
    for (int k = 0; k < 299; ++k) builder.report("R");
    auto image = encode();
    const DWORD h = head(image);
    ASSERT_EQ(U16(image, h + 12), 300);
    // Every entry gets the first report's 3-byte pointer. Read without a limit, this would give
    // 300 x 200 = 60000 records, or 720000 bytes at 12 bytes each.
    for (DWORD i = 1; i < 300; ++i) std::copy_n(image.begin() + h + 14, 3, image.begin() + h + 14 + 3 * i);
    Resum(image);
    const HGLOBAL decoded = fixture.upload(image);
    ASSERT_NE(decoded, 0u);
    const BYTE* p = static_cast<BYTE*>(GlobalLock(decoded));
    const auto* folder = win32::resolveAs<_sReportFolder>(readField<VADDR>(p, 834));
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(folder->reportCount, 300);
    std::size_t records = 0;
    const auto* report = win32::resolveAs<_sReport>(folder->firstReport);
    ASSERT_NE(report, nullptr);
    // The limit must not cut the first report, since its 200 records are really there.
    EXPECT_EQ(report->printRecordCount, 200);
    // Stops at the end of the list or at the folder's count, whichever comes first, so a wrong
    // link cannot make the walk endless.
    for (int i = 0; report && i < folder->reportCount; ++i, report = win32::resolveAs<_sReport>(report->next))
        records += report->printRecordCount;
    // Each record takes 12 bytes in the image, so all records together may not stand for more
    // bytes than it has.
    EXPECT_LE(records * 12, image.size());
    GlobalUnlock(decoded);
    GlobalFree(decoded);
}

TEST_F(ReportFolderTest, WithoutTheElementUploadMakesTheDefaultFolder) {
    fixture.callbacks.optionFlagsA &= static_cast<BYTE>(~kOptionReportFolder);
    // These three differ from the builder's 1, 1 and 80. Finding them after the upload shows that
    // they came through the image, even though the folder element itself was not written.
    builder.folder().pageEnd = 0;
    builder.folder().lineEnd = 0;
    builder.folder().pageWidth = 40;
    const auto image = encode();
    ASSERT_EQ(head(image), 0u);
    const HGLOBAL decoded = fixture.upload(image);
    ASSERT_NE(decoded, 0u);
    BYTE* p = static_cast<BYTE*>(GlobalLock(decoded));
    EXPECT_EQ(readField<DWORD>(p, 822), 1u);
    const auto* folder = win32::resolveAs<_sReportFolder>(readField<VADDR>(p, 834));
    ASSERT_NE(folder, nullptr);
    // Reports and triggers are stored only in the folder element, so the default folder starts
    // without them.
    EXPECT_EQ(folder->reportCount, 0);
    EXPECT_EQ(folder->triggerCount, 0);
    EXPECT_EQ(folder->folderValue, 100);
    EXPECT_EQ(folder->settingsFlags, 12);
    // Port settings and page size from the panel setup's copy of bytes 2-5.
    EXPECT_EQ(folder->pageWidth, 40);
    // Length 60 and baud rate index 6 are the builder's defaults; they arrive by the same way as
    // the changed width.
    EXPECT_EQ(folder->pageLength, 60);
    EXPECT_EQ(folder->baudRateIndex, 6);
    EXPECT_EQ(folder->pageEnd, 0);
    EXPECT_EQ(folder->lineEnd, 0);
    GlobalUnlock(decoded);
    GlobalFree(decoded);
}

}  // namespace
}  // namespace savegettest
