// An image that leaves the editor for a panel that draws no TrueType text
// carries its TrueType texts as images: equal texts on two pages share
// number 1; the encoder's free step takes them away again.
#include "TouchProjectFixture.h"
#include "encoding/ImagePreparation.h"
#include "model/pages/PageData.h"
#include "model/pages/PageVector.h"
#include "model/text/StaticText.h"
#include "sDISPLAYREC.h"
#include "shell/document/DocumentChunks.h"
#include "shell/document/PavimoDoc.h"
#include "shell/project/ProjectData.h"
#include "shell/project/TrueTypeImages.h"

namespace {

class TrueTypeImagesTest : public shelltest::TouchProjectFixture {};

// Puts a TrueType text on a page and returns it for later checks; the page holds the object, so
// the caller must not delete it. A page number that is not found gives null. The rectangle is 60
// by 20 whatever the left edge: left 4 gives 4 to 64, top 10 to 30.
CTTFText* AddText(CPavimoDoc& doc, int pageNumber, const char* text, LONG left) {
    CPageData* page = doc.GetPageVector()->FindPage(pageNumber);
    if (page == nullptr) return nullptr;
    auto* object = new CTTFText(text);
    object->SetFontKind(CHUNK_FONT_TRUETYPE);
    object->SetRectExact({left, 10, left + 60, 30});
    page->AddObject(doc.GetServices(), object, false, true);
    return object;
}

TEST_F(TrueTypeImagesTest, TheCommitOfAnExportDrawsEachTextOnce) {
    CPavimoDoc* doc = NewProject(true);
    ASSERT_NE(doc, nullptr);
    // This record is shared beyond the test, so the flag set here is taken back at the end.
    model::CurrentDisplayRecord().displayFlags |= DISPLAY_FLAG_TRUETYPE_TEXT;
    ASSERT_TRUE(doc->GetPageVector()->InsertPage(1));
    CTTFText* first = AddText(*doc, 1, "Pump", 4);
    CTTFText* second = AddText(*doc, 2, "Pump", 80);
    CTTFText* other = AddText(*doc, 2, "Valve", 4);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);

    // Export mode has to be on before the commit, which builds the image table checked below.
    doc->SetImageExport(TRUE);
    ASSERT_TRUE(doc->CommitToImage(doc->GetCommitTarget()));
    const VADDR table = encoding::TrueTypeImageTable(*g_pProject);
    ASSERT_NE(table, 0u);
    // Three texts give two images, since both "Pump" texts share one.
    EXPECT_EQ(encoding::ImageCount(table), 2u);
    const encoding::sIMAGEENTRY* image = encoding::ImageAt(table, 0, 0);
    ASSERT_NE(image, nullptr);
    const auto dib = win32::resolve(image->image);
    ASSERT_GE(dib.size(), sizeof(BITMAPINFOHEADER));
    BITMAPINFOHEADER header;
    std::memcpy(&header, dib.data(), sizeof header);
    // The bitmap has the size of the text's rectangle: 64 - 4 = 60 wide, 30 - 10 = 20 high.
    EXPECT_EQ(header.biWidth, 60);
    EXPECT_EQ(header.biHeight, 20);
    // The image number lies in two record bytes, low byte first: bytes 1 and 0 give 1. The shift
    // binds tighter than the bitwise or.
    auto number = [](const CTTFText& text) { return text.RecordByte(281) | text.RecordByte(282) << 8; };
    EXPECT_EQ(number(*first), 1);
    EXPECT_EQ(number(*second), 1);
    EXPECT_EQ(number(*other), 2);

    doc->SetImageExport(FALSE);
    // The encoder's free step after the encoding.
    FreeTrueTypeImages(*g_pProject);
    EXPECT_EQ(encoding::TrueTypeImageTable(*g_pProject), 0u);
    // The complement is computed as int, hence the cast back to WORD.
    model::CurrentDisplayRecord().displayFlags &= static_cast<WORD>(~DISPLAY_FLAG_TRUETYPE_TEXT);
}

}  // namespace
