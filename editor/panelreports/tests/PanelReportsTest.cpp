// The report set: defaults of a new report, field alignment, limits,
// escape sequence texts, print records, report deletion and the way back
// into an image.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "panelreports/PanelReports.h"
#include "panelreports/ReportImage.h"
#include "win32/memory.h"

namespace {

// Owns one image block and frees it at scope end, also when an ASSERT leaves the test early. Give
// an address to one holder only, as the destructor frees it.
struct ImageHolder {
    explicit ImageHolder(VADDR address) : address(address) {}
    ~ImageHolder() { FreeReportImageBlock(address); }
    // The reference points into the block, so it must not outlive the holder. The address is
    // dereferenced without a null check and has to name a live block.
    const sREPORTIMAGE& image() const { return *win32::resolveAs<sREPORTIMAGE>(address); }
    VADDR address;
};

// Pins the fields a new report gets for paper 80 wide. The date in column 71 stands where a
// right-aligned text of eight characters would: 80 - 1 - 8. The footer field in column 75 matches
// a text of four.
TEST(PanelReportsTest, ANewReportHasItsNameDateAndPageFields) {
    CReport report(3, 80, 1);
    EXPECT_EQ(report.name, "Report 3");
    EXPECT_EQ(report.settings.format, 0x45);
    EXPECT_EQ(report.settings.defaultFont, 1);
    EXPECT_EQ(report.settings.separator, 32);
    EXPECT_EQ(report.settings.margins.top, 1);
    ASSERT_EQ(report.header.fields.size(), 2u);
    EXPECT_EQ(report.header.fields[0].GetTypeName(), "Report Name");
    EXPECT_EQ(report.header.fields[0].text, "Report 3");
    EXPECT_EQ(report.header.fields[0].column, 1);
    EXPECT_EQ(report.header.fields[1].GetTypeName(), "Date - US");
    EXPECT_EQ(report.header.fields[1].column, 71);
    ASSERT_EQ(report.footer.fields.size(), 1u);
    EXPECT_EQ(report.footer.fields[0].row, 2u);
    EXPECT_EQ(report.footer.fields[0].column, 75);
    EXPECT_TRUE(report.printRecords.empty());
}

// The expected columns follow from the field's length. Right-aligned is paper width less margin
// less length; centred is half of what the length leaves of the printable width. For the
// eight-character date on 80 columns that is 80 - 1 - 8 = 71 and (80 - 2 - 8) / 2 = 35. On paper 8
// wide both results fall below 1 and are raised to 1.
TEST(PanelReportsTest, AlignmentPlacesAFieldInThePrintableWidth) {
    struct Case {
        WORD type;
        int alignment;
        int paperWidth;
        int column;
    } cases[] = {
        {REPORT_ITEM_DATE_AMERICAN, 2, 80, 71},
        {REPORT_ITEM_DATE_AMERICAN, 1, 80, 35},
        {REPORT_ITEM_DATE_AMERICAN, 0, 80, 1},
        {REPORT_ITEM_PRINTED_PAGE, 1, 80, 37},
        {REPORT_ITEM_LOGO, 2, 80, 69},
        {REPORT_ITEM_DATE_AMERICAN, 1, 8, 1},   // too wide: column 1, never 0 or below
        {REPORT_ITEM_DATE_AMERICAN, 2, 8, 1},
    };
    for (const Case& c : cases) {
        CHFRecord field(c.type, 1, c.alignment, c.paperWidth, 1, 1, std::nullopt, 1);
        EXPECT_EQ(field.column, c.column) << "type " << c.type << " alignment " << c.alignment;
    }
    CHFRecord label(REPORT_ITEM_LABEL, 1, 2, 80, 1, 1, std::string("ABCD"), 1);
    EXPECT_EQ(label.column, 75);
    // The alignment is still right, so a longer text moves the start from 75 to 71, keeping its
    // end against the margin.
    label.SetText("ABCDEFGH", 0, 1, 80, 1, 1);
    EXPECT_EQ(label.column, 71);
    // Alignment 3 is the custom column. Its limit depends on the paper and the margin: 79 + 1
    // reaches the paper width of 80 and is refused, 78 is accepted.
    label.SetAlignment(3, 80, 1, 1);
    EXPECT_EQ(label.SetColumn(79, 80, 1, 1), 0);
    EXPECT_EQ(label.SetColumn(78, 80, 1, 1), 1);
    label.SetText("A", 0, 1, 80, 1, 1);
    EXPECT_EQ(label.column, 78) << "a custom column stays";
    // A time field carries no text of its own, so the change of type drops the label's text.
    label.SetType(REPORT_ITEM_TIME_24, 1);
    EXPECT_FALSE(label.text.has_value());
}

// Setters return 1 when they take a value and 0 when they refuse it. Each limit is tried on both
// sides, one step apart, so a changed comparison shows up here.
TEST(PanelReportsTest, PaperAndSectionLimitsRefuseWhatDoesNotFit) {
    const VADDR empty = NewReportImage();
    ImageHolder holder(empty);
    CPanelReports set(holder.image(), 1);
    EXPECT_EQ(set.paper.SetWidth(0, set), 1) << "no report: any width of 0 or more";
    EXPECT_EQ(set.paper.SetWidth(-1, set), 0);
    // From here on there is a report whose margins and sections the paper has to hold, so a width
    // of 2 is no longer enough and 3 is the smallest accepted.
    set.reports.push_back(std::make_unique<CReport>(1, 80, 1));
    EXPECT_EQ(set.paper.SetWidth(2, set), 0);
    EXPECT_EQ(set.paper.SetWidth(3, set), 1);
    EXPECT_EQ(set.paper.SetWidth(80, set), 1);
    EXPECT_EQ(set.reports[0]->header.fields[1].column, 71) << "columns follow the width";
    EXPECT_EQ(set.paper.SetHeight(5, set), 0) << "header 2 + footer 2 + margins 2";
    EXPECT_EQ(set.paper.SetHeight(6, set), 1);

    CReport& report = *set.reports[0];
    EXPECT_EQ(report.header.SetHeight(4, 8, 2, 1, 1), 0) << "4 + 2 + 1 + 1 reaches the paper";
    // 3 + 2 + 1 + 1 = 7 leaves one of the 8 rows for the body. This is stricter than the paper
    // height above, which may equal the sum exactly.
    EXPECT_EQ(report.header.SetHeight(3, 8, 2, 1, 1), 1);
    EXPECT_EQ(report.header.SetHeight(0, 8, 2, 1, 1), 0) << "its fields sit on row 1";
    // Without fields nothing needs a row, and the same height of 0 that was refused is accepted.
    report.header.fields.clear();
    EXPECT_EQ(report.header.SetHeight(0, 8, 2, 1, 1), 1);
    CMargins& margins = report.settings.margins;
    // Top 5, bottom margin 1, header 2 and footer 2 make 10 and reach the paper; top 4 makes 9.
    // The left margin works the same way: 79 plus the right margin 1 reaches 80.
    EXPECT_EQ(margins.SetTop(5, 10, 2, 2), 0);
    EXPECT_EQ(margins.SetTop(4, 10, 2, 2), 1);
    EXPECT_EQ(margins.SetLeft(79, 80), 0);
    EXPECT_EQ(margins.SetLeft(78, 80), 1);
}

// Numbers are read as decimal digits and other characters only separate them, so "x1b" yields 1
// and not 27. A run of separators adds no element, but a lone comma yields a single 0.
TEST(PanelReportsTest, EscapeSequenceTexts) {
    struct Case {
        const char* text;
        std::vector<int> elements;
        const char* formatted;
    } cases[] = {
        {"27, 64", {27, 64}, "27, 64"},
        {"27,, 64 ", {27, 64}, "27, 64"},
        {",", {0}, "0"},
        {"", {}, ""},
        {"x1b 255", {1, 255}, "1, 255"},
    };
    for (const Case& c : cases) {
        CEscSeq sequence;
        EXPECT_TRUE(sequence.Parse(c.text));
        EXPECT_EQ(sequence.elements, c.elements) << c.text;
        EXPECT_EQ(sequence.Format(), c.formatted) << c.text;
    }
    CEscSeq kept;
    // A refused text must leave the earlier elements as they were, even though its first number,
    // 27, was valid.
    kept.Parse("27, 69");
    EXPECT_FALSE(kept.Parse("27, 300")) << "300 is no byte";
    EXPECT_EQ(kept.elements, (std::vector<int>{27, 69}));
    sESCSEQ node{};
    // The node gets a heap buffer of its own with a zero after the two bytes, which length does
    // not count. That is why three bytes are resolved, and why the test frees the buffer itself.
    ASSERT_TRUE(kept.ToNode(node));
    const auto bytes = win32::resolve(node.bytes, 3);
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(node.length, 2);
    EXPECT_EQ(bytes[0], 27);
    EXPECT_EQ(bytes[1], 69);
    EXPECT_EQ(bytes[2], 0);
    win32::heapFree(node.bytes);
}

// Free height is paper less margins, header and footer: 60 - 1 - 1 - 2 - 2 = 54. The 16 rows leave
// 38, split into 19 before and 19 after. On paper of 20 only 14 rows are free, so the rows are cut
// to 14; on 21 with a footer of 1 the 16 rows fit exactly and no spacing is left.
TEST(PanelReportsTest, APrintRecordSplitsTheFreeHeight) {
    CPrintRecord record(4, 16, 60, 1, 1, 2, 2);
    EXPECT_EQ(record.rows, 16);
    EXPECT_EQ(record.spacingBefore, 19);
    EXPECT_EQ(record.spacingAfter, 19);
    EXPECT_TRUE(record.IsPageBreak());
    CPrintRecord small(0, 16, 20, 1, 1, 2, 2);
    EXPECT_EQ(small.rows, 14) << "no more rows than the free height";
    EXPECT_EQ(small.spacingBefore + small.spacingAfter, 0);
    CPrintRecord odd(0, 16, 21, 1, 1, 2, 1);
    EXPECT_EQ(odd.spacingBefore, 0);
    EXPECT_EQ(odd.spacingAfter, 0);
    small.SetFont(7);
    EXPECT_EQ(small.font, 7);
    small.SetFont(8);
    EXPECT_EQ(small.font, 7) << "fonts are 0 to 7";
    small.SetGraphicMode(true);
    // Copying takes over the layout and the graphic mode but not the page, which stays 4.
    record.CopyFrom(small);
    EXPECT_EQ(record.page, 4);
    EXPECT_EQ(record.rows, 14);
    EXPECT_TRUE(record.IsGraphicMode());
}

// Triggers name their report by index, so deleting report 0 removes its trigger and moves 1 and 2
// down to 0 and 1. The current pointer does not own its report and must be cleared when that
// report goes.
TEST(PanelReportsTest, DeletingAReportDropsItsTriggers) {
    ImageHolder holder(NewReportImage());
    CPanelReports set(holder.image(), 1);
    for (int i = 1; i <= 3; ++i) set.reports.push_back(std::make_unique<CReport>(i, 80, 1));
    for (int report : {0, 1, 2}) set.triggers.emplace_back(report);
    set.current = set.reports[0].get();
    set.DeleteReport(0);
    ASSERT_EQ(set.triggers.size(), 2u);
    EXPECT_EQ(set.triggers[0].report, 0);
    EXPECT_EQ(set.triggers[1].report, 1);
    EXPECT_EQ(set.current, nullptr);
    EXPECT_EQ(set.reports[0]->name, "Report 2");
}

TEST(PanelReportsTest, ImageToSetToImageKeepsEverything) {
    // Counted before the first image exists. The inner block destroys the holders and sets before
    // the count is compared at the end, so one buffer left behind fails the test.
    const std::size_t live = win32::liveBlockCount();
    {
        ImageHolder empty(NewReportImage());
        CPanelReports plain(empty.image(), 1);
        ImageHolder again(plain.ToImage());
        sREPORTIMAGE a = empty.image(), b = again.image();
        // Two images have their own buffers at different addresses. These are cleared in the local
        // copies only; the images keep theirs and can still be freed.
        a.printer.name = b.printer.name = 0;
        for (int i = 0; i < REPORT_SLOT_COUNT; ++i) a.printer.escapes[i].bytes = b.printer.escapes[i].bytes = 0;
        EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << "the empty image's bytes, apart from its buffers";

        CPanelReports set(empty.image(), 2);
        set.reports.push_back(std::make_unique<CReport>(1, 80, 2));
        // Only language 1 is renamed; language 0 must still read "Report 1" after the round trip.
        set.reports[0]->Rename("Druck", 1, 2);
        set.reports[0]->header.fields.emplace_back(REPORT_ITEM_LABEL, 2, 1, 80, 1, 1, std::string("Plant"), 2);
        set.reports[0]->printRecords.push_back(std::make_unique<CPrintRecord>(2, 16, 60, 1, 1, 2, 2));
        set.reports[0]->printRecords.back()->SetFont(3);
        set.triggers.emplace_back(0);
        set.triggers.back().type = 1;
        set.triggers.back().hours = 23;
        set.printer.escapes[1].Parse("27, 69");
        set.printer.name = "laser";
        set.port.baudRate = 8;
        // Assigned directly, not through the setter, so the print record keeps the spacing worked
        // out for a height of 60. The 19 expected below shows that the round trip copies spacing
        // and does not recompute it for 72.
        set.paper.height = 72;

        ImageHolder built(set.ToImage());
        EXPECT_EQ(CheckReportImage(sPROJECT{}, nullptr), 1);
        CPanelReports back(built.image(), 2);
        EXPECT_EQ(back.paper.height, 72);
        EXPECT_EQ(back.port.baudRate, 8);
        EXPECT_EQ(back.printer, set.printer);
        ASSERT_EQ(back.triggers.size(), 1u);
        EXPECT_EQ(back.triggers[0].hours, 23);
        EXPECT_EQ(back.triggers[0].GetTypeName(), "Every day");
        ASSERT_EQ(back.reports.size(), 1u);
        const CReport& report = *back.reports[0];
        EXPECT_EQ(report.name, set.reports[0]->name);
        EXPECT_EQ(reporttext::LanguageOf(report.name, 1, 2), "Druck");
        EXPECT_EQ(reporttext::LanguageOf(report.name, 0, 2), "Report 1");
        ASSERT_EQ(report.header.fields.size(), 3u);
        EXPECT_EQ(report.header.fields[0].text, report.name) << "the name field carries every language";
        EXPECT_EQ(report.header.fields[2].GetText(1, 2), "Plant");
        EXPECT_EQ(report.header.fields[2].column, set.reports[0]->header.fields[2].column);
        ASSERT_EQ(report.printRecords.size(), 1u);
        EXPECT_EQ(report.printRecords[0]->page, 2);
        EXPECT_EQ(report.printRecords[0]->font, 3);
        EXPECT_EQ(report.printRecords[0]->spacingBefore, 19);
        // Reads the raw nodes as well, because a wrong count or length could go unnoticed if both
        // directions of the conversion shared the mistake. The text length leaves out any closing
        // zero.
        const sREPORT* node = win32::resolveAs<sREPORT>(built.image().firstReport);
        EXPECT_EQ(node->header.fieldCount, 3);
        const sHFRECORD* field = win32::resolveAs<sHFRECORD>(node->header.first);
        EXPECT_EQ(field->textLength, report.name.size());
    }
    EXPECT_EQ(win32::liveBlockCount(), live);
}

}  // namespace
