// The report template file: the bytes a new report is saved as, a report
// read back whole, files of older versions written by
// data/make_old_templates.py from the format's description, and damaged files.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "afx/CArchive.h"
#include "afx/CMemFile.h"
#include "reportlayout/ContentItems.h"
#include "reportlayout/ImageBMP.h"
#include "reportlayout/TemplateFile.h"
#include "reportshell/CDeviceInfo.h"
#include "reportshell/CFieldContainer.h"
#include "reportshell/CFontContainer.h"
#include "reporttableitems/DisplayPreviewItem.h"
#include "reporttableitems/TableItems.h"
#include "win32/memory.h"
#include "win32ui/print.h"
#include "win32ui/testing.h"

namespace {

using reporttemplate::LoadedTemplate;
using reporttemplate::LoadResult;

// An empty CObject is enough here: the archive needs only the document's address, to give it an
// object index.
class TestDocument : public CObject {};

// Reads a whole data file in binary mode. A file that cannot be opened gives an empty vector and
// no error, so a caller that must tell the two apart checks for emptiness.
std::vector<BYTE> fileBytes(const std::string& name) {
    std::ifstream in(std::string(TEMPLATE_DATA_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class TemplateFileTest : public ::testing::Test {
protected:
    // GetDeviceInfo() is shared between tests, and a load writes the file's orientation into it.
    // Setting the printer, paper and orientation here gives each test the same start, with
    // portrait as the value a load has to change.
    void SetUp() override {
        win32::setInstalledPrintersForTesting(std::vector<std::string>{"PDF"});
        ASSERT_TRUE(GetDeviceInfo().UseDefaultPrinter());
        GetDeviceInfo().SetPaperSizeCode(9);
        GetDeviceInfo().SetOrientation(DMORIENT_PORTRAIT);
        graph.BuildDefaultReport(nullptr, &report);
    }
    // Takes back the printer list installed by SetUp. The device settings stay as the test left
    // them, and the next SetUp sets them again.
    void TearDown() override { win32::setInstalledPrintersForTesting(std::nullopt); }

    std::vector<BYTE> save() {
        CMemFile file;
        {
            // The inner scope ends the archive before the length is taken. Its destructor flushes
            // the buffer into the memory file; without that the last bytes would be absent from
            // the result.
            CArchive ar(&file, CArchive::store);
            // The path given here is written into the file, and the read-back test expects the
            // same text in LoadedTemplate::path.
            reporttemplate::StoreTemplate(ar, {&document, &graph, &report, "C:\\t\\a.tpl", &styles, &fields});
        }
        std::vector<BYTE> bytes(static_cast<std::size_t>(file.GetLength()));
        // Storing leaves the file position at the end, so without this the read below would get
        // nothing.
        file.SeekToBegin();
        file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
        return bytes;
    }
    // Loads the bytes; the archive failure's cause, or -1 when none was raised.
    int load(std::vector<BYTE> bytes, LoadedTemplate& loaded, LoadResult* result = nullptr) {
        // The memory file works directly on this by-value vector. The caller's bytes are therefore
        // untouched and can serve for further cases, and the buffer outlives the archive that
        // reads it.
        CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
        CArchive ar(&file, CArchive::load);
        TestDocument reading;
        try {
            const LoadResult answer = reporttemplate::LoadTemplate(ar, reading, loaded);
            // Written only when LoadTemplate returns. After an exception the caller's variable
            // keeps the value it had before.
            if (result) *result = answer;
        } catch (CArchiveException* e) {
            // The exception is freed by Delete, so its cause has to be copied first.
            const int cause = e->m_cause;
            e->Delete();
            // Abort closes the archive without raising a further exception, which leaves the
            // destructor nothing to do on a stream that has already failed.
            ar.Abort();
            return cause;
        }
        // Also reached when LoadTemplate turns the bytes down by its return value, so -1 alone
        // does not prove that a report was loaded. Tests pass a result or check loaded.report for
        // that.
        return -1;
    }
    // Gives the first element of the first page of the first section. Nothing is checked for null,
    // so a loaded tree may be passed only after its load has succeeded.
    static CElement& bodyOf(CReport& tree) { return *tree.GetSection(0)->GetPage(0)->GetElement(0); }

    TestDocument document;
    CReportGraph graph;
    CReport report;
    CFontContainer styles;
    CFieldContainer fields;
};

TEST_F(TemplateFileTest, ANewReportBeginsWithTheMagicTheVersionsAndTheStructureObject) {
    const std::vector<BYTE> bytes = save();
    // Four magic bytes, then 0x32 = 50 twice as little-endian 32-bit numbers. After them comes the
    // archive's header for a class seen for the first time: tag 0xFFFF, schema 0 and name length
    // 0x0C = 12. That makes 4 + 4 + 4 + 2 + 2 + 2 = 18 bytes.
    const BYTE head[] = {0x3B, 0xA3, 0xCB, 0x01, 0x32, 0, 0, 0, 0x32, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0x0C, 0};
    // 18 + 18 = 36 is the end of the furthest range compared below, so a shorter file has to stop
    // the test here.
    ASSERT_GT(bytes.size(), sizeof head + 18);
    EXPECT_EQ(std::vector<BYTE>(bytes.begin(), bytes.begin() + sizeof head), std::vector<BYTE>(std::begin(head), std::end(head)));
    // The class name is stored without a terminator: 12 letters from byte 18 up to byte 30.
    EXPECT_EQ(std::string(bytes.begin() + 18, bytes.begin() + 30), "CReportGraph");
    const BYTE graphRecord[] = {0x02, 0, 0, 0, 0x01, 0x00};  // version 2, the document at index 1
    EXPECT_EQ(std::vector<BYTE>(bytes.begin() + 30, bytes.begin() + 36),
              std::vector<BYTE>(std::begin(graphRecord), std::end(graphRecord)));

    // Index 1 the document, 2 and 3 the structure class and object, 4 and 5
    // the report's, 6 the section class: the second section names it.
    const std::string sectionName(report.GetSection(1)->GetName().GetString());
    // A class already met is written as its index with the top bit set: 0x8000 | 6 = 0x8006, or
    // the bytes 06 80. The section's own data follows, beginning with its name behind a one-byte
    // length, which holds for names shorter than 255 characters.
    const std::string secondSection = std::string("\x06\x80", 2) + static_cast<char>(sectionName.size()) + sectionName;
    EXPECT_NE(std::string(bytes.begin(), bytes.end()).find(secondSection), std::string::npos);
}

TEST_F(TemplateFileTest, AReportReadBackIsTheReportSaved) {
    auto* text = new CTextItem;
    // 255 is the shortest length that no longer fits the one-byte prefix of a stored string, so
    // this text takes the longer form.
    text->SetText(CString(std::string(255, 'x').c_str()));
    text->SetPosition(10, 20, 110, 26);
    auto* references = new CTableCrossReferenceItem;
    references->GetKindTable().m_nSortFlag = 0;
    // 75 differs from the 100 that the older files below give, so a width that was not restored
    // would show.
    references->GetKindTable().SetWidthPercent(75);
    auto* line = new CLineItem;
    line->SetStyle(3, 2, RGB(1, 2, 3), 1);
    bodyOf(report).AddItem(text);
    CElement& tableBand = *report.GetSection(1)->GetPage(1)->GetElement(0);
    tableBand.AddItem(references);
    tableBand.AddItem(line);
    report.GetSection(1)->GetPage(1)->SetMargins(21, 11, 16, 17);
    report.GetSection(1)->GetPage(1)->GetElement(0)->SetHeight(33.5f);
    fields.GetFields()[0]->m_strValue = "Plant north";
    // Saved as landscape and set back to portrait before the load, so that the landscape found at
    // the end can only come from the file.
    GetDeviceInfo().SetOrientation(DMORIENT_LANDSCAPE);

    const std::vector<BYTE> bytes = save();
    const std::string all(bytes.begin(), bytes.end());
    // The long form is the marker FF followed by a 16-bit length, 255 = FF 00, and then the
    // characters.
    EXPECT_NE(all.find(std::string("\xFF\xFF\x00", 3) + std::string(255, 'x')), std::string::npos) << "the long text";

    GetDeviceInfo().SetOrientation(DMORIENT_PORTRAIT);
    LoadedTemplate loaded;
    ASSERT_EQ(load(bytes, loaded), -1);
    ASSERT_NE(loaded.report, nullptr);
    // The loaded graph has to point at the very report object handed out, not at a second copy.
    EXPECT_EQ(loaded.graph->GetReport(), loaded.report.get());
    EXPECT_EQ(loaded.path, "C:\\t\\a.tpl");
    CReport& read = *loaded.report;
    // The counts are asserted rather than expected, here and for pages and elements, because the
    // loops index both trees by the saved one's counts.
    ASSERT_EQ(read.GetSectionCount(), report.GetSectionCount());
    for (int s = 0; s < report.GetSectionCount(); ++s) {
        const CSection& a = *report.GetSection(s);
        const CSection& b = *read.GetSection(s);
        EXPECT_EQ(b.GetName(), a.GetName());
        EXPECT_EQ(b.GetKind(), a.GetKind());
        EXPECT_EQ(b.IsHidden(), a.IsHidden());
        ASSERT_EQ(b.GetPageCount(), a.GetPageCount());
        for (int p = 0; p < a.GetPageCount(); ++p) {
            const CPage& pa = *a.GetPage(p);
            const CPage& pb = *b.GetPage(p);
            EXPECT_EQ(pb.GetName(), pa.GetName());
            EXPECT_EQ(pb.GetKind(), pa.GetKind());
            int h1, f1, h2, f2;
            pa.GetReportHeadFoot(&h1, &f1);
            pb.GetReportHeadFoot(&h2, &f2);
            EXPECT_EQ(h1, h2);
            EXPECT_EQ(f1, f2);
            EXPECT_EQ(pb.GetTopMargin(), pa.GetTopMargin());
            EXPECT_EQ(pb.GetLeftMargin(), pa.GetLeftMargin());
            EXPECT_EQ(pb.GetRightMargin(), pa.GetRightMargin());
            EXPECT_EQ(pb.GetBottomMargin(), pa.GetBottomMargin());
            ASSERT_EQ(pb.GetElementCount(), pa.GetElementCount());
            for (int e = 0; e < pa.GetElementCount(); ++e) {
                EXPECT_EQ(pb.GetElement(e)->GetName(), pa.GetElement(e)->GetName());
                EXPECT_EQ(pb.GetElement(e)->GetKind(), pa.GetElement(e)->GetKind());
                EXPECT_EQ(pb.GetElement(e)->GetHeight(), pa.GetElement(e)->GetHeight());
                EXPECT_EQ(pb.GetElement(e)->GetItemCount(), pa.GetElement(e)->GetItemCount());
            }
        }
    }
    auto* textRead = dynamic_cast<CTextItem*>(bodyOf(read).GetItem(0));
    ASSERT_NE(textRead, nullptr);
    EXPECT_EQ(textRead->GetText().GetLength(), 255);
    float l, t, r, b;
    textRead->GetPosition(l, t, r, b);
    EXPECT_EQ(l, 10);
    EXPECT_EQ(b, 26);
    CElement& tablesRead = *read.GetSection(1)->GetPage(1)->GetElement(0);
    // The two items were added last, so they are found by counting back from the end, whatever the
    // default report already holds in this element.
    auto* referencesRead = dynamic_cast<CTableCrossReferenceItem*>(tablesRead.GetItem(tablesRead.GetItemCount() - 2));
    ASSERT_NE(referencesRead, nullptr);
    EXPECT_EQ(referencesRead->GetName(), "Cross Reference");
    EXPECT_EQ(referencesRead->GetKindTable().m_nSortFlag, 0);
    EXPECT_EQ(referencesRead->GetTable()->GetWidthPercent(), 75);
    auto* lineRead = dynamic_cast<CLineItem*>(tablesRead.GetItem(tablesRead.GetItemCount() - 1));
    ASSERT_NE(lineRead, nullptr);
    int width, style, cap;
    COLORREF colour;
    lineRead->GetStyle(width, style, colour, cap);
    EXPECT_EQ(width, 3);
    EXPECT_EQ(style, 2);
    EXPECT_EQ(colour, RGB(1, 2, 3));
    EXPECT_EQ(cap, 1);
    EXPECT_EQ(read.GetSection(1)->GetPage(1)->GetTopMargin(), 11);
    // 33.5 has an exact binary form, so the float can be compared without a tolerance.
    EXPECT_EQ(read.GetSection(1)->GetPage(1)->GetElement(0)->GetHeight(), 33.5f);

    ASSERT_NE(loaded.styles, nullptr);
    ASSERT_EQ(loaded.styles->GetCount(), styles.GetCount());
    for (int i = 0; i < styles.GetCount(); ++i) EXPECT_EQ(loaded.styles->GetStyle(i)->m_strName, styles.GetStyle(i)->m_strName);
    ASSERT_EQ(loaded.fields->GetCount(), fields.GetCount());
    EXPECT_EQ(loaded.fields->GetFields()[0]->m_strValue, "Plant north");
    EXPECT_EQ(GetDeviceInfo().GetOrientation(), DMORIENT_LANDSCAPE) << "the printer record";
}

TEST_F(TemplateFileTest, OlderVersionsReadWithTheirDefaults) {
    LoadedTemplate v42;
    ASSERT_EQ(load(fileBytes("v42.tpl"), v42), -1);
    // The cast also checks the class: an item read as another type gives null and stops the test
    // before it is used.
    auto* draft = dynamic_cast<CTableDraftPageViewItem*>(bodyOf(*v42.report).GetItem(0));
    ASSERT_NE(draft, nullptr);
    EXPECT_EQ(draft->GetKindTable().m_bShowNormalPages, 1);
    EXPECT_EQ(draft->GetKindTable().m_bShowSpecialPages, 1);
    EXPECT_EQ(draft->GetKindTable().m_nPicturesPerRow, 3);
    EXPECT_EQ(draft->GetTable()->GetWidthPercent(), 100);
    EXPECT_EQ(v42.report->GetName(), "Old report");
    EXPECT_EQ(bodyOf(*v42.report).GetHeight(), 42.5f);
    EXPECT_EQ(v42.report->GetSection(0)->GetPage(0)->GetLeftMargin(), 21.0f);
    EXPECT_EQ(v42.styles->GetStyle(0)->m_strName, "Heading");
    EXPECT_EQ(v42.fields->GetFieldValue(0), "North");
    // SetUp chose portrait, so landscape here was read from the file.
    EXPECT_EQ(GetDeviceInfo().GetOrientation(), DMORIENT_LANDSCAPE);

    LoadedTemplate v43;
    ASSERT_EQ(load(fileBytes("v43.tpl"), v43), -1);
    auto* references = dynamic_cast<CTableCrossReferenceItem*>(bodyOf(*v43.report).GetItem(0));
    auto* setup = dynamic_cast<CTablePanelSetupItem*>(bodyOf(*v43.report).GetItem(1));
    ASSERT_NE(references, nullptr);
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(references->GetTable()->GetWidthPercent(), 100);
    EXPECT_EQ(references->GetKindTable().m_nSortFlag, 0);
    EXPECT_EQ(setup->GetKindTable().m_nYesSymbolStyle, 0);
    EXPECT_EQ(setup->GetKindTable().m_nNoSymbolStyle, 2);

    LoadedTemplate v45;
    ASSERT_EQ(load(fileBytes("v45.tpl"), v45), -1);
    auto* macros = dynamic_cast<CTableGlobalMacrosItem*>(bodyOf(*v45.report).GetItem(0));
    ASSERT_NE(macros, nullptr);
    EXPECT_EQ(macros->GetName(), "Global Key Macros") << "nothing read for the macros item";
    // The item after the macros shows that the reader is still in step. Had the macros item
    // consumed any bytes, this record would begin at the wrong place and its name and values would
    // not match.
    auto* after = dynamic_cast<CTableCrossReferenceItem*>(bodyOf(*v45.report).GetItem(1));
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->GetName(), "References");
    EXPECT_EQ(after->GetTable()->GetWidthPercent(), 70);
    // Unlike the 0 expected from version 43, a flag of 1 shows that the record's own sort flag was
    // read.
    EXPECT_EQ(after->GetKindTable().m_nSortFlag, 1);
}

TEST_F(TemplateFileTest, AVersion47DisplayPreviewHoldsFiveDataSets) {
    LoadedTemplate v47;
    ASSERT_EQ(load(fileBytes("v47.tpl"), v47), -1);
    auto* preview = dynamic_cast<CTableMirakPageViewItem*>(bodyOf(*v47.report).GetItem(0));
    ASSERT_NE(preview, nullptr);
    const PageViewDataSets& sets = preview->GetDataSets();
    // The five stored flags alternate 0, 1, 0, 1, 0, so a set read one place too early or too late
    // fails at once.
    EXPECT_EQ(sets.flags[CTableMirakPageViewItem::kPagePicture], 0);
    EXPECT_EQ(sets.flags[CTableMirakPageViewItem::kPictures], 1);
    EXPECT_EQ(sets.flags[CTableMirakPageViewItem::kVariables], 0);
    EXPECT_EQ(sets.flags[CTableMirakPageViewItem::kTouchCells], 1);
    EXPECT_EQ(sets.flags[CTableMirakPageViewItem::kKeyMacros], 0);
    EXPECT_EQ(sets.flags[CTableMirakPageViewItem::kRecipes], 1) << "not in the file: the default";
    EXPECT_EQ(sets.layout, 1);
    EXPECT_EQ(preview->GetLayoutSettings().GetWidthPercent(), 65);
    EXPECT_EQ(preview->GetSpecialPagesPage().m_nAllPages, 1) << "a loaded item prints every special page";
    // As in the version 45 file, a correct second item shows that the preview consumed exactly its
    // own bytes.
    auto* after = dynamic_cast<CTableCrossReferenceItem*>(bodyOf(*v47.report).GetItem(1));
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->GetName(), "References");
}

// The colour of the pixel at (x, y) from the top of a packed 24-bit picture.
COLORREF pixelOf(HGLOBAL dib, int x, int y) {
    // The handle must not be null, which the callers assert first. The header is copied out with
    // memcpy, so the block's alignment does not matter.
    const auto* bytes = static_cast<const BYTE*>(GlobalLock(dib));
    BITMAPINFOHEADER header;
    std::memcpy(&header, bytes, sizeof header);
    // A positive height means that the rows are stored from the bottom up: in a picture 2 rows
    // high, y = 0 is stored row 1. With a negative height the rows are already in top-down order.
    const int row = header.biHeight > 0 ? header.biHeight - 1 - y : y;
    // Rows are padded to a multiple of four bytes. Two pixels of 24 bits are 48 bits, and (48 +
    // 31) / 32 * 4 gives 8 bytes, not 6.
    const int stride = (header.biWidth * header.biBitCount + 31) / 32 * 4;
    // Pictures of up to 8 bits have a colour table of four-byte entries before the pixels, and a
    // biClrUsed of 0 means the full table, 256 * 4 = 1024 bytes at 8 bits. For 24 bits nothing is
    // skipped.
    const std::size_t table = header.biBitCount <= 8 ? (header.biClrUsed ? header.biClrUsed : 1u << header.biBitCount) * 4 : 0;
    const BYTE* pixel = bytes + sizeof header + table + row * stride + x * (header.biBitCount / 8);
    // The bytes lie in the order blue, green, red, so they are taken in reverse for RGB.
    const COLORREF colour = RGB(pixel[2], pixel[1], pixel[0]);
    GlobalUnlock(dib);
    return colour;
}

TEST_F(TemplateFileTest, BitmapsOfOlderFilesBecomePackedBitmaps) {
    LoadedTemplate v48;
    ASSERT_EQ(load(fileBytes("v48.tpl"), v48), -1);
    auto* device = dynamic_cast<CBitmapItem*>(bodyOf(*v48.report).GetItem(0));
    ASSERT_NE(device, nullptr);
    ASSERT_NE(device->GetImage(), HGLOBAL{});
    // The size is checked against the global block before pixelOf reads from it, since pixelOf
    // does no bounds check of its own.
    ASSERT_TRUE(DibFits(GlobalLock(device->GetImage()), GlobalSize(device->GetImage())));
    // Releases the lock taken inside the assertion above.
    GlobalUnlock(device->GetImage());
    EXPECT_EQ(pixelOf(device->GetImage(), 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(pixelOf(device->GetImage(), 1, 1), RGB(255, 255, 255));
    EXPECT_EQ(device->GetAlignment(), 5);

    LoadedTemplate v49;
    ASSERT_EQ(load(fileBytes("v49.tpl"), v49), -1);
    CElement& body = bodyOf(*v49.report);
    auto* packed = dynamic_cast<CBitmapItem*>(body.GetItem(0));
    ASSERT_NE(packed, nullptr);
    ASSERT_NE(packed->GetImage(), HGLOBAL{});
    EXPECT_EQ(pixelOf(packed->GetImage(), 0, 0), RGB(255, 0, 0));
    // Red beside green on the same row shows that neither the colour bytes nor the columns are
    // swapped.
    EXPECT_EQ(pixelOf(packed->GetImage(), 1, 0), RGB(0, 255, 0));
    auto* broken = dynamic_cast<CBitmapItem*>(body.GetItem(1));
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(broken->GetImage(), HGLOBAL{}) << "a header that does not fit its size gives no image";
    auto* after = dynamic_cast<CTableCrossReferenceItem*>(body.GetItem(2));
    ASSERT_NE(after, nullptr) << "the broken picture was passed over by its size";
    EXPECT_EQ(after->GetName(), "References");
}

TEST_F(TemplateFileTest, DamagedFilesFailAndGiveNothing) {
    const struct {
        const char* file;
        int cause;
    } cases[] = {
        {"second_version_41.tpl", CArchiveException::badSchema},
        {"graph_version_3.tpl", CArchiveException::badSchema},
        {"unknown_class.tpl", CArchiveException::badClass},
        {"cut.tpl", CArchiveException::endOfFile},
    };
    for (const auto& sample : cases) {
        std::vector<BYTE> bytes = fileBytes(sample.file);
        // An absent data file would read as empty and could end in the same endOfFile that cut.tpl
        // expects, so it has to fail here instead.
        ASSERT_FALSE(bytes.empty()) << sample.file;
        // A fresh object for each case, so that the null report below cannot be left over from an
        // earlier one.
        LoadedTemplate loaded;
        EXPECT_EQ(load(bytes, loaded), sample.cause) << sample.file;
        EXPECT_EQ(loaded.report, nullptr) << sample.file;
    }

    std::vector<BYTE> versionTooNew = save();
    // Byte 4, just after the magic, is the low byte of the first version number. save() writes 50
    // there, so 51 is the first version too new to read.
    versionTooNew[4] = 51;
    LoadedTemplate loaded;
    EXPECT_EQ(load(versionTooNew, loaded), CArchiveException::badSchema);
}

TEST_F(TemplateFileTest, AFileWithoutTheMagicIsNoTemplate) {
    std::vector<BYTE> bytes = save();
    bytes[0] = 0;
    // Must exist before the load, because it collects the message boxes shown while it lives.
    win32::MessageBoxSink boxes;
    LoadedTemplate loaded;
    // Starts as the opposite of the expected answer, so the check below passes only if the load
    // really reported a result.
    LoadResult result = LoadResult::kLoaded;
    // A wrong magic is answered by the return value and a message box, not by an archive
    // exception.
    EXPECT_EQ(load(bytes, loaded, &result), -1);
    EXPECT_EQ(result, LoadResult::kNotATemplate);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "This file is not Report Pavimo template file!");
    EXPECT_EQ(loaded.report, nullptr);
}

TEST_F(TemplateFileTest, AnObjectOwnedTwiceOrTheDocumentIsRefused) {
    // The second section of the report made a reference to the first
    // section (index 7), or to the document (index 1).
    const std::vector<BYTE> saved = save();
    const std::string all(saved.begin(), saved.end());
    const std::string sectionName(report.GetSection(1)->GetName().GetString());
    // The same byte pattern as in the first test; at is the position of the second section's class
    // tag.
    const std::size_t at = all.find(std::string("\x06\x80", 2) + static_cast<char>(sectionName.size()) + sectionName);
    ASSERT_NE(at, std::string::npos);
    // The document is an object of another class than the list's.
    const struct {
        BYTE index;
        int cause;
    } cases[] = {{0x07, CArchiveException::badIndex}, {0x01, CArchiveException::badClass}};
    for (const auto& sample : cases) {
        std::vector<BYTE> bytes = saved;
        bytes[at] = sample.index;
        // Clearing the high byte removes the class bit: 0x8006 becomes 0x0007, a plain reference
        // to an object already read. The rest of the section's record stays behind it, but the
        // load has to fail at the reference.
        bytes[at + 1] = 0x00;
        LoadedTemplate loaded;
        // The index is a BYTE and would print as a character without the cast.
        EXPECT_EQ(load(bytes, loaded), sample.cause) << int(sample.index);
        EXPECT_EQ(loaded.report, nullptr);
    }
}

TEST_F(TemplateFileTest, AnItemThatNamesARecordStillBeingReadIsRefused) {
    // The body's first item made a reference to the report (index 5) or to
    // the first section (index 7), both still being read: owning either would
    // free it twice when the read fails.
    bodyOf(report).AddItem(new CTextItem);
    const std::vector<BYTE> saved = save();
    const std::string all(saved.begin(), saved.end());
    // The name is spelled out only where the class first appears, so the first match belongs to
    // the item just added.
    const std::size_t name = all.find("CTextItem");
    ASSERT_NE(name, std::string::npos);
    const std::size_t tag = name - 6;  // new-class tag, schema, name length
    // Makes sure that the six bytes counted back really end at the 0xFFFF tag before they are
    // overwritten.
    ASSERT_EQ(saved[tag], 0xFF);
    for (const BYTE index : {BYTE{0x05}, BYTE{0x07}}) {
        std::vector<BYTE> bytes = saved;
        // Turns the new-class tag into a reference by index, FF FF into 05 00 or 07 00.
        bytes[tag] = index;
        bytes[tag + 1] = 0x00;
        LoadedTemplate loaded;
        EXPECT_EQ(load(bytes, loaded), CArchiveException::badIndex) << int(index);
        EXPECT_EQ(loaded.report, nullptr);
    }
}

}  // namespace
