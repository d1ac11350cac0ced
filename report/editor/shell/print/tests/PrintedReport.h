// What the printing tests of the report editor share: a report of two
// table sets as users build one, and what a printed page of it must show.
#pragma once

#include <algorithm>
#include <cctype>
#include <vector>
#include <string>

#include <gtest/gtest.h>

#include "PdfPages.h"
#include "afxui/CPreviewView.h"
#include "reportlayout/ReportTree.h"
#include "reporttableitems/DisplayPreviewItem.h"
#include "reporttableitems/TableItems.h"

namespace printedreport {

constexpr int kAlarmKind = 0, kPanelSetupKind = 8, kContentsKind = 11;

// A table set laid out as the default one, inserted as section 2.
inline CSection* addTableSet(CReport& report, const char* name) {
    auto* section = new CSection(name, CSection::kOrdinary);
    auto* cover = new CPage("Cover page", CPage::kCoverPage);
    cover->AddElement(new CElement("Cover page", CElement::kBody));
    auto* pages = new CPage("Section pages", CPage::kSectionPages);
    pages->AddElement(new CElement("Section pages", CElement::kBody));
    auto* headFoot = new CPage("Section header and footer", CPage::kHolder);
    headFoot->AddElement(new CElement("Section header", CElement::kSectionHeader));
    headFoot->AddElement(new CElement("Section footer", CElement::kSectionFooter));
    section->AddPage(cover);
    section->AddPage(pages);
    section->AddPage(headFoot);
    report.InsertSection(2, section);
    return section;
}

inline CElement& bodyOf(CReport& report, int section) { return *report.GetSection(section)->GetPage(1)->GetElement(0); }

// The first table set lists the alarms, the panel setup and the contents;
// the second shows the display preview with its pictures and data fields.
inline void buildTwoTableSets(CReport& report) {
    CElement& first = bodyOf(report, 1);
    for (const int kind : {kAlarmKind, kPanelSetupKind, kContentsKind}) first.AddItem(tableitems::CreateTableItem(kind));
    addTableSet(report, "Displays");
    auto* preview = new CTableMirakPageViewItem();
    int* flags = preview->GetDataSets().flags;
    for (int k = 0; k < PageViewDataSets::kFlagCount; ++k) flags[k] = 0;
    flags[0] = 1;  // pictures
    flags[1] = 1;  // page picture
    flags[2] = 1;  // variables: the data fields
    bodyOf(report, 2).AddItem(preview);
}

inline std::string squeezed(const std::string& text) {
    std::string result;
    for (const char c : text)
        if (!std::isspace(static_cast<unsigned char>(c))) result.push_back(c);
    return result;
}

// What a table prints at its start for its contents entry: the title, but
// a panel page's picture heads with "Page n:" and a special page's with its name.
inline std::string printedHeading(const std::string& title) {
    const std::string panelPage = "Panel page ", special = "Display Preview, ";
    if (title.rfind(panelPage, 0) == 0) return "Page " + title.substr(panelPage.size()) + ":";
    if (title.rfind(special, 0) == 0) return title.substr(special.size());
    return title;
}

// The page guides are red; paper has none.
inline bool hasRed(const pdfpages::Raster& page) {
    for (const unsigned pixel : page.pixels) {
        const unsigned red = pixel >> 16, green = (pixel >> 8) & 0xFF, blue = pixel & 0xFF;
        if (red > 200 && green < 80 && blue < 80) return true;
    }
    return false;
}

inline bool blank(const pdfpages::Raster& page) {
    for (const unsigned pixel : page.pixels)
        if (pixel != 0xFFFFFF) return false;
    return true;
}

// Ink of one page picture with no ink of the other within a pixel of it:
// two rasterisers smooth glyph edges differently, nothing more. `shown` is
// the picture's pixels row by row, `width` pixels a row.
inline int unmatchedInk(const std::vector<DWORD>& shown, int width, const pdfpages::Raster& printed, bool fromShown) {
    const int height = std::min<int>(static_cast<int>(shown.size()) / std::max(width, 1), printed.height);
    const int across = std::min(width, printed.width);
    auto shownDark = [&](int x, int y) { return (shown[static_cast<std::size_t>(y) * width + x] & 0xFF) < 128; };
    auto printedDark = [&](int x, int y) { return (printed.at(x, y) & 0xFF) < 128; };
    int count = 0;
    for (int y = 1; y + 1 < height; ++y)
        for (int x = 1; x + 1 < across; ++x) {
            if (!(fromShown ? shownDark(x, y) : printedDark(x, y))) continue;
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx) near = fromShown ? printedDark(x + dx, y + dy) : shownDark(x + dx, y + dy);
            count += !near;
        }
    return count;
}

inline int inkOf(const std::vector<DWORD>& shown) {
    int count = 0;
    for (const DWORD pixel : shown) count += (pixel & 0xFF) < 128;
    return count;
}

// Every page the preview shows has the printed page's size and ink: no
// more than one inked pixel in fifty without a counterpart either way.
inline void ExpectPreviewMatchesPrint(CPreviewView& preview, const std::vector<pdfpages::Raster>& printed) {
    ASSERT_EQ(preview.GetPageCount(), printed.size());
    for (UINT n = 1; n <= preview.GetPageCount(); ++n) {
        std::vector<DWORD> pixels;
        SIZE size{};
        ASSERT_TRUE(preview.RenderPage(n, pixels, size));
        const pdfpages::Raster& page = printed[n - 1];
        ASSERT_NEAR(size.cx, page.width, 2);
        ASSERT_NEAR(size.cy, page.height, 2);
        const int inked = inkOf(pixels);
        EXPECT_GT(inked, 0) << "page " << n;
        EXPECT_LE(unmatchedInk(pixels, size.cx, page, true), inked / 50) << "page " << n;
        EXPECT_LE(unmatchedInk(pixels, size.cx, page, false), inked / 50) << "page " << n;
    }
}

}  // namespace printedreport
