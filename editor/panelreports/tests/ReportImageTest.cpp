// The report image: its empty form, the consistency check, page renumbering,
// report and trigger deletion, and freeing damaged images.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "panelreports/ReportImage.h"
#include "win32/memory.h"

namespace {

// Reads a value at a byte offset by copying, which works for unaligned offsets too. The caller
// keeps the offset within the block.
template <typename T>
T At(const BYTE* bytes, std::size_t offset) {
    T value{};
    std::memcpy(&value, bytes + offset, sizeof value);
    return value;
}

// Starts each test with an empty image in a project of 10 pages and requires at the end that
// freeing the image returns the heap to its earlier block count. Tests that damage links must
// therefore mend them, and free what they cut loose, before they finish.
class ReportImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Taken before the image is created, so its own blocks count as well.
        live_ = win32::liveBlockCount();
        project_ = std::make_unique<sPROJECT>();
        project_->pageCount = 10;
        ASSERT_EQ(CreateReportImage(*project_), 1);
        // Borrowed from the project; FreeReportImage releases it in TearDown.
        image_ = GetReportImage(*project_);
        ASSERT_NE(image_, nullptr);
    }
    void TearDown() override {
        FreeReportImage(*project_);
        EXPECT_EQ(win32::liveBlockCount(), live_) << "every record and text of the image is freed";
    }

    // A report with a header of `headerHeight` lines and no fields, printing
    // the given pages.
    void AddReportPrinting(std::vector<int> pages, int headerHeight = 2) {
        sREPORTSETTINGS settings{0x45, 0, 0, 0, 1, ' ', 1, 1, 1, 1};
        sHFLIST header{static_cast<WORD>(headerHeight), 0, 0, 0};
        sHFLIST footer{2, 0, 0, 0};
        ReportPageContext context;
        // AddReport makes the first print record itself from this page, so the loop starts at the
        // second entry. An empty list still gives one record, for page 0. The further records go
        // to the report just added, which is the current one.
        context.page = pages.empty() ? 0 : pages.front();
        ASSERT_EQ(AddReport(*project_, settings, header, footer, "R", context), 1);
        for (std::size_t i = 1; i < pages.size(); ++i) {
            sPRINTRECORD record{};
            record.page = static_cast<WORD>(pages[i]);
            record.rows = 16;
            ASSERT_EQ(AppendPrintRecord(*project_, record), 1);
        }
    }
    // Follows the links without a guard against loops or bad addresses, so use it on intact lists
    // and with an index that exists.
    std::vector<int> PagesOf(int report) {
        std::vector<int> pages;
        VADDR at = image_->firstReport;
        for (int i = 0; i < report; ++i) at = win32::resolveAs<sREPORT>(at)->next;
        for (VADDR r = win32::resolveAs<sREPORT>(at)->firstRecord; r; r = win32::resolveAs<sPRINTRECORD>(r)->next)
            pages.push_back(win32::resolveAs<sPRINTRECORD>(r)->page);
        return pages;
    }
    sREPORT* Report(int index) {
        VADDR at = image_->firstReport;
        for (int i = 0; i < index; ++i) at = win32::resolveAs<sREPORT>(at)->next;
        return win32::resolveAs<sREPORT>(at);
    }
    std::string Check() {
        char buffer[256] = {};
        // One byte less than the zeroed buffer is offered to the stream, so the text stays
        // terminated even when it fills it.
        FILE* stream = fmemopen(buffer, sizeof buffer - 1, "w");
        const int result = CheckReportImage(*project_, stream);
        // Closing flushes the stream; before that the message may not be in the buffer yet.
        std::fclose(stream);
        return result ? "pass" : std::string(buffer);
    }
    void AddTrigger(int report) {
        sTRIGGER trigger{};
        trigger.report = static_cast<WORD>(report);
        ASSERT_EQ(AppendTrigger(*project_, trigger), 1);
    }
    std::vector<int> TriggerReports() {
        std::vector<int> reports;
        // Like PagesOf, this relies on an intact list that ends in 0.
        for (VADDR t = image_->firstTrigger; t; t = win32::resolveAs<sTRIGGER>(t)->next)
            reports.push_back(win32::resolveAs<sTRIGGER>(t)->report);
        return reports;
    }

    std::size_t live_ = 0;
    std::unique_ptr<sPROJECT> project_;
    sREPORTIMAGE* image_ = nullptr;
};

// Checks by byte offset rather than by member, so a shift in the structure's layout fails even if
// the code still agrees with itself.
TEST_F(ReportImageTest, AnEmptyImageHoldsThePanelDefaults) {
    const BYTE* bytes = reinterpret_cast<const BYTE*>(image_);
    EXPECT_EQ(At<WORD>(bytes, 22), 60);
    EXPECT_EQ(At<WORD>(bytes, 24), 80);
    EXPECT_EQ(At<WORD>(bytes, 28), 1);
    EXPECT_EQ(At<WORD>(bytes, 34), 6);
    for (std::size_t offset : {36, 38, 214, 216}) EXPECT_EQ(At<WORD>(bytes, offset), 1) << offset;
    EXPECT_EQ(At<WORD>(bytes, 208), 100);
    EXPECT_EQ(bytes[220], 12);
    // An empty sequence still has a buffer: length 0, but one byte holding zero, not a null
    // address.
    for (const sESCSEQ& sequence : image_->printer.escapes) {
        EXPECT_EQ(sequence.length, 0);
        const auto buffer = win32::resolve(sequence.bytes, 1);
        ASSERT_FALSE(buffer.empty());
        EXPECT_EQ(buffer[0], 0);
    }
    EXPECT_EQ(At<DWORD>(reinterpret_cast<const BYTE*>(project_.get()), 822), 1u);
    EXPECT_EQ(Check(), "pass");
}

TEST_F(ReportImageTest, TheCheckStopsAtTheFirstFaultWithItsMessage) {
    image_->paperWidth = 501;
    EXPECT_EQ(Check(), "   Paper width not in limits!\n");
    // 500 is the highest width allowed. With it the check gets past the width and reports the
    // height instead.
    image_->paperWidth = 500;
    image_->paperHeight = 1001;
    EXPECT_EQ(Check(), "   Paper Height not in limits!\n");
    image_->paperHeight = 60;
    // Without a stream the check still gives its result and just writes no message.
    EXPECT_EQ(CheckReportImage(*project_, nullptr), 1);
}

TEST_F(ReportImageTest, SectionsAndPrintRecordsPassUpToAnExactFit) {
    AddReportPrinting({0}, 0);
    EXPECT_EQ(Check(), "pass") << "a height-0 header without fields";
    // A field needs a header line to sit on.
    sHFRECORD field{};
    field.row = 1;
    // The field is allocated on the same heap as the image's records because, once linked in, it
    // is freed with the image.
    const VADDR address = win32::heapCalloc(sizeof field);
    *win32::resolveAs<sHFRECORD>(address) = field;
    sREPORT* report = Report(0);
    // Height 0, one field, and the same address as both ends of a list of one.
    report->header = {0, 1, address, address};
    EXPECT_EQ(Check(), "   Header height is 0 but it has records!\n");
    report->header.height = 1;
    EXPECT_EQ(Check(), "pass") << "a field in the last row";
    // Row 2 lies below a header of height 1. Each fault is undone before the next is made, so the
    // message belongs to the newest change.
    win32::resolveAs<sHFRECORD>(address)->row = 2;
    EXPECT_EQ(Check(), "   Header record not inside limits!\n");
    win32::resolveAs<sHFRECORD>(address)->row = 1;
    win32::resolveAs<sHFRECORD>(address)->type = 11;
    EXPECT_EQ(Check(), "   Header record type not inside limits!\n");
    win32::resolveAs<sHFRECORD>(address)->type = 0;

    sPRINTRECORD* record = win32::resolveAs<sPRINTRECORD>(report->firstRecord);
    // Header 1 and footer 2 are taken off the paper's 60 along with the spacing. The margins do
    // not enter this sum, so rows can fill what they would take; one row more is refused.
    record->rows = 60 - 1 - 2 - record->spacingBefore - record->spacingAfter;
    EXPECT_EQ(Check(), "pass") << "rows, spacing and sections fill the paper exactly";
    ++record->rows;
    EXPECT_EQ(Check(), "   Print record height too big for paper!\n");
    --record->rows;
    // Pages are indexed from 0, so with 10 pages the last valid index is 9.
    record->page = 10;
    EXPECT_EQ(Check(), "   Print record points to Mirak page that doesn't exist!\n") << "page index = page count";
    record->page = 9;
    EXPECT_EQ(Check(), "pass");
}

TEST_F(ReportImageTest, TheCheckCountsReportsAndTriggers) {
    AddReportPrinting({0});
    AddTrigger(0);
    EXPECT_EQ(Check(), "pass");
    // Type 8 is the last one accepted, which the next step relies on to reach the report index.
    win32::resolveAs<sTRIGGER>(image_->firstTrigger)->type = 9;
    EXPECT_EQ(Check(), "   Trigger type does not exist!\n");
    win32::resolveAs<sTRIGGER>(image_->firstTrigger)->type = 8;
    win32::resolveAs<sTRIGGER>(image_->firstTrigger)->report = 1;
    EXPECT_EQ(Check(), "   Trigger points to non existing report!\n") << "report index = report count";
    win32::resolveAs<sTRIGGER>(image_->firstTrigger)->report = 0;
    image_->reportCount = 2;
    EXPECT_EQ(Check(), "   Nr of reports in report file not correct!\n");
    // Put back to the true count, so the image is consistent again when TearDown frees it.
    image_->reportCount = 1;
}

// Paper 60 less margins 1 + 1, header 2 and footer 2 leaves 54 rows; 54 - 16 = 38 gives 19 on each
// side.
TEST_F(ReportImageTest, AddReportCentresItsFirstRecordInTheFreeHeight) {
    AddReportPrinting({3});
    const sPRINTRECORD* record = win32::resolveAs<sPRINTRECORD>(Report(0)->firstRecord);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->page, 3);
    EXPECT_EQ(record->rows, 16);
    EXPECT_EQ(record->spacingBefore, 19);
    EXPECT_EQ(record->spacingAfter, 19);
    EXPECT_EQ(record->flags, PRINT_PAGE_BREAK);
    EXPECT_EQ(record->startRow, 1);
    EXPECT_EQ(Report(0)->reserved6, 0xFFFF);
}

// Deleting page 3 drops its records and lowers higher pages: 0, 3, 3, 4, 2, 5 becomes 0, 3, 2, 4.
// In the second report the first record goes, so its list must get a new start.
TEST_F(ReportImageTest, PageChangesRenumberThePrintRecords) {
    AddReportPrinting({0, 3, 3, 4, 2, 5});
    AddReportPrinting({3, 1});
    OnPageDeleted(*project_, 3);
    EXPECT_EQ(PagesOf(0), (std::vector<int>{0, 3, 2, 4})) << "both consecutive records of page 3 go";
    EXPECT_EQ(PagesOf(1), (std::vector<int>{1}));
    EXPECT_EQ(Report(0)->printRecordCount, 4);
    EXPECT_EQ(Check(), "pass");

    // Inserting at 2 raises pages from 2 upwards. Moving page 0 to 4 then turns 0 into 4 and
    // lowers pages 1 to 4 by one, while 5 lies outside the moved range and stays.
    OnPageInserted(*project_, 2);
    EXPECT_EQ(PagesOf(0), (std::vector<int>{0, 4, 3, 5}));
    OnPageMoved(*project_, 0, 4);
    EXPECT_EQ(PagesOf(0), (std::vector<int>{4, 3, 2, 5})) << "the moved page keeps its record";
    EXPECT_EQ(PagesOf(1), (std::vector<int>{0}));
}

// Triggers 0, 1, 2, 0 lose the first and the last entry, and 1 and 2 become 0 and 1. Index 3
// equals the report count and is refused.
TEST_F(ReportImageTest, DeletingAReportTakesItsTriggersAndMovesLaterOnesDown) {
    for (int i = 0; i < 3; ++i) AddReportPrinting({i});
    for (int report : {0, 1, 2, 0}) AddTrigger(report);
    EXPECT_EQ(DeleteReport(*project_, 3), 0);
    ASSERT_EQ(DeleteReport(*project_, 0), 1);
    EXPECT_EQ(image_->reportCount, 2);
    EXPECT_EQ(TriggerReports(), (std::vector<int>{0, 1}));
    EXPECT_EQ(image_->triggerCount, 2);
    EXPECT_EQ(PagesOf(0), (std::vector<int>{1}));
    EXPECT_EQ(AppendPrintRecord(*project_, sPRINTRECORD{}), 0) << "the deleted report was current";
    EXPECT_EQ(Check(), "pass");
}

// A record starting at row 5 with 8 rows ends at 5 + 8 - 1 = 12. With 11 panel rows it no longer
// fits and is reset to start at row 1 with all 11 rows, not moved up with its 8.
TEST_F(ReportImageTest, ClippingResetsRecordsThatRunPastThePanelRows) {
    AddReportPrinting({0, 1});
    SetCurrentReport(*project_, 0);
    sPRINTRECORD* second = win32::resolveAs<sPRINTRECORD>(Report(0)->lastRecord);
    second->startRow = 5;
    second->rows = 8;
    ClipPrintRecordsToRows(*project_, 12);
    EXPECT_EQ(second->startRow, 5) << "rows 5 to 12 fit";
    ClipPrintRecordsToRows(*project_, 11);
    EXPECT_EQ(second->startRow, 1);
    EXPECT_EQ(second->rows, 11);
}

TEST_F(ReportImageTest, DamagedListsAreCutNotFollowed) {
    AddReportPrinting({0, 1});
    AddReportPrinting({2});
    // The last report leads back to the first; the count says three.
    Report(1)->next = image_->firstReport;
    image_->reportCount = 3;
    // Two different reports are in the ring. The walk must stop on coming back to the first one,
    // so it finds two where the count says three.
    EXPECT_EQ(Check(), "   Nr of reports in report file not correct!\n");
    // A print record links to no block: renumbering stops there.
    sPRINTRECORD* first = win32::resolveAs<sPRINTRECORD>(Report(0)->firstRecord);
    // Kept because the broken link is about to make this record unreachable from its report.
    const VADDR second = first->next;
    first->next = 0xDEAD0000;
    OnPageDeleted(*project_, 0);
    EXPECT_EQ(Report(0)->printRecordCount, 1);
    EXPECT_EQ(win32::resolveAs<sPRINTRECORD>(second)->page, 1) << "not reached";
    // Mends the image for TearDown: the report gets an empty list, the record cut loose is freed
    // by hand, and the ring of reports is opened with its true count.
    Report(0)->firstRecord = Report(0)->lastRecord = 0;
    Report(0)->printRecordCount = 0;
    win32::heapFree(second);
    Report(1)->next = 0;
    image_->reportCount = 2;
}

}  // namespace
