// The report settings block: read into the report image and written back
// byte for byte; a block cut anywhere is refused and leaves nothing behind.
#include <gtest/gtest.h>

#include <string>

#include "ReportImageBlock.h"
#include "win32/memory.h"

namespace {

using mprj::BodyOutput;

void Text16(BodyOutput& out, const std::string& text) {
    out.u16(static_cast<WORD>(text.size()));
    out.text(text);
}

// A block with a named printer, one sequence, one trigger and one report
// with a label in its header and two print records.
std::vector<BYTE> RichBlock() {
    // Values are appended in call order, so the order of these statements is the layout of the
    // block. Moving or resizing one shifts everything the reader takes after it.
    BodyOutput out;
    for (WORD value : {132, 72}) out.u16(value);
    out.zeros(20);
    for (WORD value : {2, 1, 1, 1, 8}) out.u16(value);
    out.zeros(30);
    Text16(out, "laser");
    out.u32(7);
    // The third word, 250, is read back as the form feed delay and the last, 5, as the graphic
    // ratio. The byte 0x9C that follows becomes the printer flags.
    for (WORD value : {0, 1, 250, 3, 1, 1, 2, 5}) out.u16(value);
    out.u8(0x9C);
    out.zeros(41);
    // All 21 escape slots are written, an unused one as a bare zero length. Only slot 1 has
    // content, two bytes, so a reader that miscounts the slots finds it in the wrong place.
    for (int slot = 0; slot < 21; ++slot) Text16(out, slot == 1 ? std::string("\x1b\x45") : std::string());
    out.zeros(300);
    out.u16(1);
    out.zeros(20);
    for (WORD value : {0, 1, 23, 30, 0}) out.u16(value);
    out.zeros(20);
    out.zeros(20);
    out.u16(1);
    Text16(out, "Shift report");
    for (WORD value : {0x45, 3, 1, 2, 4, 1, 2, 3, 4}) out.u16(value);
    out.u8('-');
    out.zeros(41);
    out.u16(3);  // header: height, one label
    out.u16(1);
    out.zeros(20);
    out.zeros(20);
    for (WORD value : {2, 10, 5, 1}) out.u16(value);
    Text16(out, "Plant");
    out.u16(2);  // footer: height, no fields
    out.u16(0);
    out.zeros(20);
    out.u16(2);
    out.zeros(20);
    for (int line = 0; line < 2; ++line) {
        // The first word is the page, so the records carry pages 4 and 5. The different values let
        // the round trip test tell the last record from the first.
        for (int value : {line + 4, 6, 1, 2, 1, 16, 0, 0, 3}) out.u16(static_cast<WORD>(value));
        out.zeros(20);
    }
    return out.bytes();
}

TEST(ReportImageBlockTest, ARichBlockBecomesTheImageAndComesBackByteForByte) {
    const std::size_t live = win32::liveBlockCount();
    const std::vector<BYTE> stored = RichBlock();
    {
        // The blocks of the image belong to this object and are freed when the inner scope ends.
        // The image must therefore be checked and written back inside that scope, and the live
        // count compared after it.
        mprj::Allocations blocks(&AppFmallocExport);
        mprj::BodyCursor in(stored);
        const VADDR address = mprj::ReadReportImage(in, blocks);
        // Reading must use up the whole block; bytes left over would mean that the reader and the
        // stored layout disagree.
        EXPECT_EQ(in.position(), stored.size());
        const sREPORTIMAGE* image = win32::resolveAs<sREPORTIMAGE>(address);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->paperWidth, 132);
        EXPECT_EQ(image->paperHeight, 72);
        EXPECT_EQ(image->baudRateIndex, 8);
        EXPECT_EQ(image->printer.formFeedDelay, 250);
        EXPECT_EQ(image->printer.reverseBitmap, 1);
        EXPECT_EQ(image->printer.ratioGraphic, 5);
        EXPECT_EQ(image->printer.printerFlags, 0x9C);
        EXPECT_EQ(image->printer.escapes[1].length, 2);
        EXPECT_EQ(win32::resolve(image->printer.escapes[1].bytes)[1], 0x45);
        ASSERT_EQ(image->triggerCount, 1);
        EXPECT_EQ(win32::resolveAs<sTRIGGER>(image->firstTrigger)->minutes, 30);
        ASSERT_EQ(image->reportCount, 1);
        const sREPORT* report = win32::resolveAs<sREPORT>(image->firstReport);
        EXPECT_EQ(report->settings.separator, '-');
        EXPECT_EQ(report->settings.bottomMargin, 4);
        ASSERT_EQ(report->header.fieldCount, 1);
        const sHFRECORD* label = win32::resolveAs<sHFRECORD>(report->header.first);
        EXPECT_EQ(label->column, 10);
        EXPECT_EQ(label->textLength, 5);
        EXPECT_STREQ(reinterpret_cast<const char*>(win32::resolve(label->text).data()), "Plant");
        ASSERT_EQ(report->printRecordCount, 2);
        // The list's last pointer must reach the second record, which has page 5; the first one
        // has page 4.
        EXPECT_EQ(win32::resolveAs<sPRINTRECORD>(report->lastRecord)->page, 5);

        BodyOutput written;
        mprj::WriteReportImage(written, address);
        EXPECT_EQ(written.bytes(), stored);
    }
    EXPECT_EQ(win32::liveBlockCount(), live) << "the allocations own what was read";
}

TEST(ReportImageBlockTest, ACutBlockIsRefusedAndFreesWhatItBuilt) {
    const std::size_t live = win32::liveBlockCount();
    const std::vector<BYTE> stored = RichBlock();
    // Cuts start at 0, so an empty block has to be refused too, and the step of 7 lets them fall
    // inside different parts of the layout while keeping the run short.
    for (std::size_t cut = 0; cut < stored.size(); cut += 7) {
        // A fresh owner in each round frees whatever was built before the throw. The count after
        // the loop then shows a block left over from any round.
        mprj::Allocations blocks(&AppFmallocExport);
        mprj::BodyCursor in(std::span<const BYTE>(stored).first(cut));
        EXPECT_THROW(mprj::ReadReportImage(in, blocks), mprj::BodyFault) << cut;
    }
    EXPECT_EQ(win32::liveBlockCount(), live);
}

TEST(ReportImageBlockTest, NoImageWritesTheDefaultSettings) {
    BodyOutput written;
    // Address 0 stands for no image. Writing it must give the same bytes as writing an image built
    // by DefaultReportImage, so a project without report settings is stored just like one holding
    // the defaults.
    mprj::WriteReportImage(written, 0);
    mprj::Allocations blocks(&AppFmallocExport);
    const VADDR address = mprj::DefaultReportImage(blocks);
    BodyOutput again;
    mprj::WriteReportImage(again, address);
    EXPECT_EQ(written.bytes(), again.bytes());
    const sREPORTIMAGE* image = win32::resolveAs<sREPORTIMAGE>(address);
    EXPECT_EQ(image->paperHeight, 60);
    EXPECT_EQ(image->printer.formFeedDelay, 100);
    // The default printer has no name, which the image expresses as address 0 instead of an empty
    // text block.
    EXPECT_EQ(image->printer.name, 0u);
}

}  // namespace
