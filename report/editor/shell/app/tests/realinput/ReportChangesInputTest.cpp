// Every command that changes what a template stores marks it changed, given
// as a person gives it (real mouse and keyboard in the started program): the
// caption shows the `*`, File > Exit asks, Yes saves, and the template read
// again in this process holds the change. A dialog's OK with nothing changed
// leaves the template as it was: no `*`, Exit asks nothing, the file stays.
// New template asks before it drops the open one's changes, and a Save As
// the file system refuses leaves the template's stored path as it was.
// The templates are made in this process, off the screen.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "reportitemdialogs/PageBandDialogs.h"
#include "reportlayout/ContentItems.h"
#include "reportshell/CFieldContainer.h"
#include "reportshell/CFontContainer.h"
#include "reportlayout/CRpTable.h"
#include "reporttableitems/TableItems.h"
#include "testsupport/CutWrite.h"
#include "testsupport/FailingSaves.h"
#include "testsupport/RealInput.h"

namespace reportapptest {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The printer's paper code of A4.
constexpr int kA4 = 9;

constexpr const char kUnchanged[] = "Report Pavimo - Untitled";
constexpr const char kChanged[] = "Report Pavimo* - Untitled";

// The body that the tree's section node inserts into: its section pages' body.
CElement* sectionBody(CReport& report, int section) {
    CPage* page = report.GetSection(section)->GetPage(1);
    for (int e = 0; e < page->GetElementCount(); ++e)
        if (page->GetElement(e)->GetKind() == CElement::kBody) return page->GetElement(e);
    return nullptr;
}

// The items of the template the rows change, in the order the tree shows them.
enum CoverItem { kText = 0, kDate = 1, kTime = 2, kPageNumber = 3, kLine = 4, kBitmap = 5 };

// A picture of 2 x 2 pixels, 24 bits: the header and the rows of a packed
// device-independent bitmap, as a .bmp file holds them after its own header.
std::string tinyDib() {
    std::string bytes;
    auto put = [&](std::uint32_t value, int width) {
        for (int i = 0; i < width; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xff);
    };
    put(40, 4), put(2, 4), put(2, 4), put(1, 2), put(24, 2), put(0, 4), put(16, 4);
    put(2835, 4), put(2835, 4), put(0, 4), put(0, 4);
    for (int row = 0; row < 2; ++row) bytes += std::string("\x20\x40\x80\x20\x40\x80\0\0", 8);
    return bytes;
}

// The same picture as a file that the bitmap's Browse can choose.
void writeBmpFile(const fs::path& file) {
    const std::string dib = tinyDib();
    std::string header = "BM";
    const std::uint32_t size = static_cast<std::uint32_t>(14 + dib.size()), offset = 54;
    for (int i = 0; i < 4; ++i) header += static_cast<char>((size >> (8 * i)) & 0xff);
    header += std::string(4, '\0');
    for (int i = 0; i < 4; ++i) header += static_cast<char>((offset >> (8 * i)) & 0xff);
    std::ofstream(file, std::ios::binary) << header << dib;
}

CBasicItem* coverItem(CReportPavimoDoc& doc, CoverItem which) { return sectionBody(*doc.m_pReport, 0)->GetItem(which); }

struct Row;

class ReportChangesInputTest : public AppFixture {
protected:
    void SetUp() override {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        AppFixture::SetUp();
    }

public:
    // The rows' commands drive the program through these.
    // A template with a text, a date and a time on the report's cover page
    // and an alarm table in the default table set, on A4 portrait.
    fs::path writeBase(const std::string& name, const fs::path& where = {}) {
        const fs::path file = where.empty() ? fs::path(path(name)) : where / name;
        EXPECT_TRUE(start());
        // A row before may have read a landscape or A5 template into this process.
        GetDeviceInfo().SetOrientation(DMORIENT_PORTRAIT);
        GetDeviceInfo().SetPaperSizeCode(kA4);
        CReport& report = *document()->m_pReport;
        CElement* cover = sectionBody(report, 0);
        auto* text = new CTextItem;
        text->SetText("Base text");
        // Named as the program names them: a text by its text.
        text->SetName("Base text");
        cover->AddItem(text);
        auto* date = new CDateItem;
        date->SetType(0);
        date->SetName("Date");
        cover->AddItem(date);
        auto* time = new CTimeItem;
        time->SetType(0);
        time->SetName("Time");
        cover->AddItem(time);
        auto* number = new CPagenumItem;
        number->SetName("Page number");
        cover->AddItem(number);
        // A line and a picture that the view fits to the cover's body when
        // it draws them: the line spans the band, the picture goes to its
        // top left corner.
        auto* line = new CLineItem;
        line->SetName("Line");
        cover->AddItem(line);
        auto* bitmap = new CBitmapItem;
        bitmap->SetName("Picture");
        const std::string dib = tinyDib();
        HGLOBAL image = GlobalAlloc(GMEM_MOVEABLE, dib.size());
        std::copy(dib.begin(), dib.end(), static_cast<char*>(GlobalLock(image)));
        GlobalUnlock(image);
        bitmap->SetImageWidth(2);
        bitmap->SetImageHeight(2);
        bitmap->SetEmbedded(1);
        bitmap->SetFileKind(CBitmapItem::kBmpFile);
        bitmap->SetImage(image);
        bitmap->SetPosition(20, 30, 40, 50);
        cover->AddItem(bitmap);
        // Full page width with a page break after the data set, as the
        // program inserts a table.
        CBasicItem* table = tableitems::CreateTableItem(0);
        table->GetTable()->SetFullPageWidth(1);
        table->GetTable()->SetPageBreakAfter(1);
        sectionBody(report, 1)->AddItem(table);
        // A second table set after the default one, for the drag that
        // orders the sections, made as Insert section makes one.
        auto* second = new CSection("Second set", CSection::kOrdinary);
        auto page = [](const char* name, int kind, std::initializer_list<std::pair<const char*, int>> bands) {
            auto* made = new CPage(name, kind);
            for (const auto& [bandName, bandKind] : bands) made->AddElement(new CElement(bandName, bandKind));
            return made;
        };
        second->AddPage(page("Cover Page", CPage::kCoverPage, {{"Cover Page -Virtual Body", CElement::kBody}}));
        second->AddPage(page("Section Pages", CPage::kSectionPages, {{"Section Pages -Virtual Body", CElement::kBody}}));
        second->AddPage(page("Section Header and Footer", CPage::kHolder,
                             {{"Section Header", CElement::kSectionHeader}, {"Section Footer", CElement::kSectionFooter}}));
        report.InsertSection(2, second);
        // A second table, for the drag that orders them.
        CBasicItem* passwords = tableitems::CreateTableItem(9);
        passwords->GetTable()->SetFullPageWidth(1);
        passwords->GetTable()->SetPageBreakAfter(1);
        sectionBody(report, 1)->AddItem(passwords);
        EXPECT_TRUE(document()->SaveTemplateAs(file.string().c_str()));
        close();
        return file;
    }

    // What the row's value reads from the template, read in this process.
    std::string valueOf(const fs::path& file, const std::function<std::string(CReportPavimoDoc&)>& value) {
        EXPECT_TRUE(start({"/t", file.string(), "/nosplash"}));
        const std::string read = document() != nullptr && document()->m_pReport != nullptr ? value(*document()) : "";
        close();
        return read;
    }

    realinput::Program startOn(const fs::path& file, realinput::Window& main) {
        realinput::Program report = display.start("ReportPavimo", {"/t", file.string(), "/nosplash"});
        main = display.waitForWindow("^Report Pavimo - Untitled$");
        if (main != 0) display.activate(main);
        EXPECT_TRUE(report.waitUntilResting()) << "the template is not opened";
        return report;
    }

    // The keyboard focus in the tree with its root selected, then the keys.
    void inTree(realinput::Window main, const std::string& keys) {
        display.click(main, kReportX, kBelowRowsY);
        display.key("Home");
        if (!keys.empty()) display.key(keys);
    }

    // The selected node's menu (the Menu key), its second command:
    // Properties on every item, page and band.
    realinput::Window properties(realinput::Window main, const std::string& nodeKeys, const std::string& title) {
        inTree(main, nodeKeys);
        display.key("Menu");
        display.key("Down Down Return");
        const realinput::Window dialog = display.waitForWindow(title, 30s);
        if (dialog != 0) display.activate(dialog);
        return dialog;
    }

    // The OK buttons of the page's and the report band's properties.
    static constexpr int kPageOkX = 272, kPageOkY = 223, kBandOkX = 135, kBandOkY = 140;

    static constexpr int kPageNumberOkX = 238, kPageNumberOkY = 141;
    // The line style page's thickness, the bitmap file page's Browse and
    // the item sheets' OK.
    static constexpr int kLineThicknessX = 171, kLineThicknessY = 95, kBrowseX = 387, kBrowseY = 114;
    static constexpr int kSheetItemOkX = 218, kSheetItemOkY = 307;

    // The preference sheet opened by its shortcut, active.
    realinput::Window preferences(const std::string& keys) {
        display.key(keys);
        const realinput::Window sheet = display.waitForWindow("^Preferences$", 30s);
        if (sheet != 0) display.activate(sheet);
        return sheet;
    }
    // The sheet's OK, inside the sheet.
    static constexpr int kSheetOkX = 251, kSheetOkY = 422;

    bool titleIs(realinput::Window main, const std::string& title) {
        return realinput::Display::waitUntil([&] { return display.title(main) == title; }, 30s);
    }

    // The report's row at the top of the tree, a point of the tree below its
    // rows, and the rows' height, in the maximised window.
    static constexpr int kReportX = 60, kReportY = 58, kBelowRowsY = 600, kRow = 18;
    realinput::Display display;

    // The rows of the change table, which drive the program through the above.
    static const std::vector<Row>& changeRows();
};

struct Row {
    const char* name;
    // The command, given to the program on the template.
    std::function<void(ReportChangesInputTest&, realinput::Window main)> command;
    // False: an OK that changes nothing.
    bool changes;
    // What the command changes, read from the template.
    std::function<std::string(CReportPavimoDoc&)> value;
};

std::string coverText(CReportPavimoDoc& doc) {
    return static_cast<CTextItem*>(coverItem(doc, kText))->GetText().GetString();
}
std::string stampType(CReportPavimoDoc& doc, CoverItem which) {
    return std::to_string(static_cast<CTimeStampItem*>(coverItem(doc, which))->GetType());
}
std::string paper(CReportPavimoDoc&) {
    return std::to_string(GetDeviceInfo().GetPaperSizeCode()) + " " + std::to_string(GetDeviceInfo().GetOrientation());
}

std::string alarmPageBreak(CReportPavimoDoc& doc) {
    CBasicItem* table = sectionBody(*doc.m_pReport, 1)->GetItem(0);
    return table->GetTable() != nullptr ? std::to_string(table->GetTable()->GetPageBreakAfter()) : "none";
}

std::string firstStyleSpacing(CReportPavimoDoc&) {
    return GetFontContainer() != nullptr ? std::to_string(GetFontContainer()->GetSpacingFactor(0)) : "none";
}
// The fields page's tenth field, which the user fills.
std::string author(CReportPavimoDoc&) {
    constexpr int kAuthor = 9;
    return GetFieldContainer() != nullptr ? std::string(GetFieldContainer()->GetFieldValue(kAuthor).GetString()) : "none";
}

// Whether the default table set's cover page shows the report header.
std::string tableSetCoverHeader(CReportPavimoDoc& doc) {
    int header = 0, footer = 0;
    doc.m_pReport->GetSection(1)->GetPage(0)->GetReportHeadFoot(&header, &footer);
    return std::to_string(header);
}

std::string reportHeaderHeight(CReportPavimoDoc& doc) {
    const CElement* band = FindBand(ReportHeadFootPage(doc.m_pReport), CElement::kReportHeader);
    return band != nullptr ? std::to_string(band->GetHeight()) : "none";
}

std::string pageNumberScope(CReportPavimoDoc& doc) {
    return std::to_string(static_cast<CPagenumItem*>(coverItem(doc, kPageNumber))->GetScope());
}
std::string lineThickness(CReportPavimoDoc& doc) {
    int width = 0, style = 0, end = 0;
    COLORREF colour = 0;
    static_cast<CLineItem*>(coverItem(doc, kLine))->GetStyle(width, style, colour, end);
    return std::to_string(width);
}
std::string pictureFile(CReportPavimoDoc& doc) {
    return static_cast<CBitmapItem*>(coverItem(doc, kBitmap))->GetFilePath().GetString();
}
std::string firstTableName(CReportPavimoDoc& doc) {
    return sectionBody(*doc.m_pReport, 1)->GetItem(0)->GetName().GetString();
}

// Tree keys from the root: the cover section, opened, and its n-th item;
// the default table set, its section pages opened, and their table.
std::string coverItemKeys(int n) {
    std::string keys = "Down Right";
    for (int i = 0; i <= n; ++i) keys += " Down";
    return keys;
}
constexpr const char kTableSetCoverKeys[] = "Down Down Right Down";
constexpr const char kReportHeaderKeys[] = "Down Down Down Down Down";
constexpr const char kAlarmTableKeys[] = "Down Down Right Down Down Right Down";

}  // namespace

namespace {

// The table: each row starts the program on a template of its own.
const std::vector<Row>& ReportChangesInputTest::changeRows() {
    using T = ReportChangesInputTest;
    static const std::vector<Row> rows = {
        // The view draws the line and the picture fitted to their band: an
        // OK with nothing changed still leaves the template as it was.
        {"line properties, another thickness",
         [](T& t, realinput::Window main) {
             const realinput::Window dialog = t.properties(main, coverItemKeys(kLine), "^Line Properties$");
             ASSERT_NE(dialog, 0u);
             t.display.click(dialog, kLineThicknessX, kLineThicknessY);
             t.display.key("ctrl+a");
             t.display.type("4");
             // OK by Return, the focus still in the thickness.
             t.display.key("Return");
         },
         true, lineThickness},
        {"line properties, OK with nothing changed",
         [](T& t, realinput::Window main) {
             ASSERT_NE(t.properties(main, coverItemKeys(kLine), "^Line Properties$"), 0u);
             t.display.key("Return");
         },
         false, lineThickness},
        {"bitmap properties, a picture file chosen",
         [](T& t, realinput::Window main) {
             const fs::path picture = t.folder.path() / "dot.bmp";
             writeBmpFile(picture);
             const realinput::Window dialog = t.properties(main, coverItemKeys(kBitmap), "^Bitmap Properties$");
             ASSERT_NE(dialog, 0u);
             t.display.click(dialog, kBrowseX, kBrowseY);
             ASSERT_TRUE(realinput::Display::waitUntil([&] { return t.display.activeWindow() != dialog; }, 30s))
                 << "no file dialog";
             t.display.key("ctrl+a");
             t.display.type(picture.string());
             t.display.key("Return");
             ASSERT_TRUE(realinput::Display::waitUntil([&] { return t.display.activeWindow() == dialog; }, 30s));
             t.display.click(dialog, kSheetItemOkX, kSheetItemOkY);
         },
         true, pictureFile},
        {"bitmap properties, OK with nothing changed",
         [](T& t, realinput::Window main) {
             const realinput::Window dialog = t.properties(main, coverItemKeys(kBitmap), "^Bitmap Properties$");
             ASSERT_NE(dialog, 0u);
             t.display.click(dialog, kSheetItemOkX, kSheetItemOkY);
         },
         false, pictureFile},
        {"text properties, the text typed",
         [](T& t, realinput::Window main) {
             const realinput::Window dialog = t.properties(main, coverItemKeys(kText), "^Text Properties$");
             ASSERT_NE(dialog, 0u);
             constexpr int kTextFieldX = 269, kTextFieldY = 60;
             t.display.click(dialog, kTextFieldX, kTextFieldY);
             t.display.key("End");
             t.display.type(" changed");
             t.display.key("Return");
         },
         true, coverText},
        {"text properties, OK with nothing changed",
         [](T& t, realinput::Window main) {
             ASSERT_NE(t.properties(main, coverItemKeys(kText), "^Text Properties$"), 0u);
             t.display.key("Return");
         },
         false, coverText},
        {"the tree's double click on the text, the text typed",
         [](T& t, realinput::Window main) {
             t.inTree(main, "Down Right");
             t.display.doubleClick(main, kReportX + 60, kReportY + 2 * kRow);
             const realinput::Window dialog = t.display.waitForWindow("^Text Properties$", 30s);
             ASSERT_NE(dialog, 0u);
             t.display.activate(dialog);
             t.display.click(dialog, 269, 60);
             t.display.key("End");
             t.display.type(" clicked");
             t.display.key("Return");
         },
         true, coverText},
        {"date properties, another kind of date",
         [](T& t, realinput::Window main) {
             ASSERT_NE(t.properties(main, coverItemKeys(kDate), "^Date Properties$"), 0u);
             t.display.key("Down");  // the kind's list has the focus
             t.display.key("Return");
         },
         true, [](CReportPavimoDoc& doc) { return stampType(doc, kDate); }},
        {"time properties, another kind of time",
         [](T& t, realinput::Window main) {
             ASSERT_NE(t.properties(main, coverItemKeys(kTime), "^Time Properties$"), 0u);
             t.display.key("Down");
             t.display.key("Return");
         },
         true, [](CReportPavimoDoc& doc) { return stampType(doc, kTime); }},
        {"time properties, OK with nothing changed",
         [](T& t, realinput::Window main) {
             ASSERT_NE(t.properties(main, coverItemKeys(kTime), "^Time Properties$"), 0u);
             t.display.key("Return");
         },
         false, [](CReportPavimoDoc& doc) { return stampType(doc, kTime); }},
        {"table properties, the page break after unticked",
         [](T& t, realinput::Window main) {
             const realinput::Window dialog = t.properties(main, kAlarmTableKeys, "^Alarms Table Properties$");
             ASSERT_NE(dialog, 0u);
             constexpr int kPageBreakX = 113, kPageBreakY = 164;
             t.display.click(dialog, kPageBreakX, kPageBreakY);
             t.display.key("Return");
         },
         true, alarmPageBreak},
        {"page number properties, the section's pages",
         [](T& t, realinput::Window main) {
             const realinput::Window dialog =
                 t.properties(main, coverItemKeys(kPageNumber), "^Page number Properties$");
             ASSERT_NE(dialog, 0u);
             constexpr int kSectionX = 61, kSectionY = 69;
             t.display.click(dialog, kSectionX, kSectionY);
             t.display.click(dialog, kPageNumberOkX, kPageNumberOkY);
         },
         true, pageNumberScope},
        {"page number properties, OK with nothing changed",
         [](T& t, realinput::Window main) {
             const realinput::Window dialog =
                 t.properties(main, coverItemKeys(kPageNumber), "^Page number Properties$");
             ASSERT_NE(dialog, 0u);
             t.display.click(dialog, kPageNumberOkX, kPageNumberOkY);
         },
         false, pageNumberScope},
        // A dropped node goes after the node it is dropped on.
        {"the tree, the first table dragged onto the second",
         [](T& t, realinput::Window main) {
             t.inTree(main, "Down Down Right Down Down Right");  // the section pages' tables shown
             constexpr int kTablesX = kReportX + 70, kAlarmsY = kReportY + 5 * kRow, kPasswordsY = kAlarmsY + kRow;
             t.display.drag(main, kTablesX, kAlarmsY, kTablesX, kPasswordsY, 8);
         },
         true, firstTableName},
        // A section lands next to the one it is dropped on, on the side it
        // came from: onto the cover section, the second set goes first.
        {"the tree, the second set dragged onto the report's cover section",
         [](T& t, realinput::Window main) {
             t.inTree(main, "");
             constexpr int kSectionsX = kReportX + 40, kCoverY = kReportY + kRow, kSecondY = kReportY + 3 * kRow;
             t.display.drag(main, kSectionsX, kSecondY, kSectionsX, kCoverY, 8);
         },
         true, [](CReportPavimoDoc& doc) { return std::string(doc.m_pReport->GetSection(1)->GetName().GetString()); }},
        {"table properties, OK with nothing changed",
         [](T& t, realinput::Window main) {
             ASSERT_NE(t.properties(main, kAlarmTableKeys, "^Alarms Table Properties$"), 0u);
             t.display.key("Return");
         },
         false,
         [](CReportPavimoDoc& doc) {
             CBasicItem* table = sectionBody(*doc.m_pReport, 1)->GetItem(0);
             return table->GetTable() != nullptr ? std::to_string(table->GetTable()->GetPageBreakAfter()) : "none";
         }},
        {"page properties, the report header not shown",
         [](T& t, realinput::Window main) {
             const realinput::Window dialog = t.properties(main, kTableSetCoverKeys, "^Page Properties$");
             ASSERT_NE(dialog, 0u);
             constexpr int kReportHeaderX = 64, kReportHeaderY = 134;
             t.display.click(dialog, kReportHeaderX, kReportHeaderY);
             t.display.click(dialog, kPageOkX, kPageOkY);
         },
         true, tableSetCoverHeader},
        // A dialog's Alt+letter reaches its control from an edit too.
        {"page properties, Alt+H in the top margin, the report header shown",
         [](T& t, realinput::Window main) {
             const realinput::Window dialog = t.properties(main, kTableSetCoverKeys, "^Page Properties$");
             ASSERT_NE(dialog, 0u);
             constexpr int kTopMarginX = 125, kTopMarginY = 44;
             t.display.click(dialog, kTopMarginX, kTopMarginY);
             t.display.key("alt+h");  // &Header
             t.display.click(dialog, kPageOkX, kPageOkY);
         },
         true, tableSetCoverHeader},
        {"page properties, OK with nothing changed",
         [](T& t, realinput::Window main) {
             const realinput::Window dialog = t.properties(main, kTableSetCoverKeys, "^Page Properties$");
             ASSERT_NE(dialog, 0u);
             t.display.click(dialog, kPageOkX, kPageOkY);
         },
         false, tableSetCoverHeader},
        {"report header properties, another height",
         [](T& t, realinput::Window main) {
             const realinput::Window dialog = t.properties(main, kReportHeaderKeys, "^Report Property dialog$");
             ASSERT_NE(dialog, 0u);
             constexpr int kHeightX = 119, kHeightY = 48;
             t.display.click(dialog, kHeightX, kHeightY);
             t.display.key("ctrl+a");
             t.display.type("25");
             t.display.click(dialog, kBandOkX, kBandOkY);
         },
         true, reportHeaderHeight},
        {"report header properties, OK with nothing changed",
         [](T& t, realinput::Window main) {
             const realinput::Window dialog = t.properties(main, kReportHeaderKeys, "^Report Property dialog$");
             ASSERT_NE(dialog, 0u);
             t.display.click(dialog, kBandOkX, kBandOkY);
         },
         false, reportHeaderHeight},
        // The paper page applies a choice at once: Cancel keeps it.
        {"the paper page, Landscape, then Cancel",
         [](T& t, realinput::Window main) {
             t.display.key("alt+p");
             const realinput::Window sheet = t.display.waitForWindow("^Preferences$", 30s);
             ASSERT_NE(sheet, 0u);
             t.display.activate(sheet);
             constexpr int kLandscapeX = 46, kLandscapeY = 247;
             t.display.click(sheet, kLandscapeX, kLandscapeY);
             t.display.key("Escape");
             ASSERT_TRUE(t.display.waitForNoWindow("^Preferences$"));
             t.display.activate(main);
         },
         true, paper},
        {"the toolbar's paper list, another paper",
         [](T& t, realinput::Window main) {
             constexpr int kPaperListX = 193, kPaperListY = 33;
             t.display.click(main, kPaperListX, kPaperListY);
             t.display.key("Down");
             t.display.key("Return");
         },
         true, paper},
        {"the styles page, another spacing of the first style",
         [](T& t, realinput::Window main) {
             const realinput::Window sheet = t.preferences("alt+t");  // Text styles
             ASSERT_NE(sheet, 0u);
             constexpr int kSpacingX = 395, kSpacingY = 82;
             t.display.click(sheet, kSpacingX, kSpacingY);
             t.display.key("Up");
             t.display.key("Return");
             t.display.click(sheet, kSheetOkX, kSheetOkY);
             ASSERT_TRUE(t.display.waitForNoWindow("^Preferences$"));
         },
         true, firstStyleSpacing},
        {"the styles page, OK with nothing changed",
         [](T& t, realinput::Window) {
             ASSERT_NE(t.preferences("alt+t"), 0u);
             t.display.key("Return");
             ASSERT_TRUE(t.display.waitForNoWindow("^Preferences$"));
         },
         false, firstStyleSpacing},
        {"the fields page, the author typed",
         [](T& t, realinput::Window main) {
             const realinput::Window sheet = t.preferences("alt+f");  // Edit fields
             ASSERT_NE(sheet, 0u);
             constexpr int kAuthorX = 48, kAuthorY = 212, kValueX = 395, kValueY = 97;
             t.display.click(sheet, kAuthorX, kAuthorY);
             t.display.click(sheet, kValueX, kValueY);
             t.display.type("Ann");
             t.display.click(sheet, kSheetOkX, kSheetOkY);
             ASSERT_TRUE(t.display.waitForNoWindow("^Preferences$"));
         },
         true, author},
        {"the fields page, OK with nothing changed",
         [](T& t, realinput::Window) {
             ASSERT_NE(t.preferences("alt+f"), 0u);
             t.display.click(t.display.activeWindow(), kSheetOkX, kSheetOkY);
             ASSERT_TRUE(t.display.waitForNoWindow("^Preferences$"));
         },
         false, author},
        {"the preferences, OK with nothing changed",
         [](T& t, realinput::Window) {
             t.display.key("alt+t");
             const realinput::Window sheet = t.display.waitForWindow("^Preferences$", 30s);
             ASSERT_NE(sheet, 0u);
             t.display.activate(sheet);
             t.display.key("Return");
             ASSERT_TRUE(t.display.waitForNoWindow("^Preferences$"));
         },
         false, paper},
        {"Print Setup, landscape in the printer's properties",
         [](T& t, realinput::Window) {
             t.display.key("alt+v");  // Alt+F is Edit fields: the File menu is left of View
             t.display.sync();  // the View menu is open before Left moves on
             t.display.key("Left");
             t.display.key("r");  // P&rint Setup...
             const realinput::Window setup = t.display.waitForWindow("^Print Setup$", 30s);
             ASSERT_NE(setup, 0u);
             t.display.activate(setup);
             t.display.key("alt+r");  // P&roperties
             const realinput::Window printer = t.display.waitForWindow("^Printer Properties$", 30s);
             ASSERT_NE(printer, 0u);
             t.display.activate(printer);
             constexpr int kLandscapeX = 40, kLandscapeY = 238;
             t.display.click(printer, kLandscapeX, kLandscapeY);
             t.display.key("Return");
             ASSERT_TRUE(t.display.waitForNoWindow("^Printer Properties$"));
             t.display.activate(setup);
             t.display.key("Return");
             ASSERT_TRUE(t.display.waitForNoWindow("^Print Setup$"));
         },
         true, paper},
        // OK takes the printer chosen again: the same printer and paper.
        {"Print Setup, OK with nothing changed",
         [](T& t, realinput::Window) {
             t.display.key("alt+v");  // Alt+F is Edit fields: the File menu is left of View
             t.display.sync();  // the View menu is open before Left moves on
             t.display.key("Left");
             t.display.key("r");  // P&rint Setup...
             const realinput::Window setup = t.display.waitForWindow("^Print Setup$", 30s);
             ASSERT_NE(setup, 0u);
             t.display.activate(setup);
             t.display.key("Return");
             ASSERT_TRUE(t.display.waitForNoWindow("^Print Setup$"));
         },
         false, paper},
    };
    return rows;
}

// A row's name as a test's name: its words run together, each capitalised.
std::string rowTestName(const testing::TestParamInfo<std::size_t>& info) {
    std::string name;
    bool wordStart = true;
    for (const char c : std::string(ReportChangesInputTest::changeRows()[info.param].name)) {
        if (c == '\'') continue;  // "the tree's" is one word
        if (std::isalnum(static_cast<unsigned char>(c)) == 0) {
            wordStart = true;
            continue;
        }
        name += wordStart ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        wordStart = false;
    }
    return name;
}

}  // namespace

// Each row is a test of its own, so that a slow machine gives every row
// the time a test has and a failure names its row.
class ReportChangeRowTest : public ReportChangesInputTest, public testing::WithParamInterface<std::size_t> {};

TEST_P(ReportChangeRowTest, MarksTheTemplateChangedAndTheSaveKeepsIt) {
    const Row& row = changeRows()[GetParam()];
    const int n = static_cast<int>(GetParam()) + 1;
    const fs::path tpl = writeBase("T" + std::to_string(GetParam()) + ".tpl");
    const std::string before = bytesOf(tpl), valueBefore = valueOf(tpl, row.value);
    realinput::Window main = 0;
    realinput::Program report = startOn(tpl, main);
    ASSERT_NE(main, 0u);
    row.command(*this, main);
    if (HasFatalFailure()) {
        display.screenshot(std::string("failed-") + std::to_string(n));
        report.kill();
        return;
    }
    ASSERT_TRUE(report.waitUntilResting());
    display.activate(main);
    const std::string shot = "row-" + std::to_string(n);
    if (row.changes) {
        const bool marked = titleIs(main, kChanged);
        display.screenshot(shot);
        EXPECT_TRUE(marked) << "no change marked: " << display.title(main);
        // File > Exit asks; Yes saves where the template came from.
        display.key("alt+v");  // Alt+F is Edit fields: the File menu is left of View
        display.sync();  // the View menu is open before Left moves on
        display.key("Left");
        display.key("x");
        const bool asked = realinput::Display::waitUntil(
            [&] { return !report.running() || display.activeWindow() != main; }, 30s) && report.running();
        EXPECT_TRUE(asked) << "Exit asked nothing";
        if (asked) display.key("Return");
        ASSERT_TRUE(report.waitForExit(30s)) << "the program still runs";
        EXPECT_NE(valueOf(tpl, row.value), valueBefore) << "the saved template lost the change";
    } else {
        display.sync();
        EXPECT_EQ(display.title(main), kUnchanged);
        display.key("alt+v");  // Alt+F is Edit fields: the File menu is left of View
        display.sync();  // the View menu is open before Left moves on
        display.key("Left");
        display.key("x");
        const bool ended = report.waitForExit(30s);
        if (!ended) {
            display.screenshot(shot + "-asked");
            display.key("n");
        }
        EXPECT_TRUE(ended) << "Exit asked with nothing changed";
        ASSERT_TRUE(report.waitForExit(30s));
        EXPECT_TRUE(bytesOf(tpl) == before) << "the template was written";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryCommandThatChangesTheTemplate, ReportChangeRowTest,
                         testing::Range<std::size_t>(0, ReportChangesInputTest::changeRows().size()), rowTestName);

// New template with the open template changed asks first; No, and the new
// empty template has no changes and no file: Save template asks where.
TEST_F(ReportChangesInputTest, NewTemplateAsksBeforeItDropsTheChangesAndTheEmptyOneHasNoFile) {
    const fs::path tpl = writeBase("N.tpl");
    const std::string before = bytesOf(tpl);
    realinput::Window main = 0;
    realinput::Program report = startOn(tpl, main);
    ASSERT_NE(main, 0u);
    inTree(main, "");
    display.key("Menu");
    display.key("Down Return");  // Insert section
    ASSERT_TRUE(titleIs(main, kChanged)) << display.title(main);

    display.key("alt+n");  // New template...
    ASSERT_TRUE(realinput::Display::waitUntil([&] { return display.windowsOf(report).size() == 2; }, 30s));
    display.screenshot("new-asked");
    const std::string first = display.title(display.activeWindow());
    const bool asked = display.findWindows("^Select the way how to create new report").empty();
    EXPECT_TRUE(asked) << "New template asked nothing before its own dialog";
    if (asked) display.key("n");  // the changes are dropped
    const realinput::Window start = display.waitForWindow("^Select the way how to create new report", 30s);
    ASSERT_NE(start, 0u) << "first window: " << first;
    display.activate(start);
    display.key("Return");  // a new, empty template
    ASSERT_TRUE(display.waitForNoWindow("^Select the way how to create new report"));
    ASSERT_TRUE(report.waitUntilResting());
    display.sync();
    EXPECT_EQ(display.title(main), kUnchanged);

    display.activate(main);
    display.key("alt+s");  // Save template: an empty template has no file yet
    const bool saveAs = realinput::Display::waitUntil([&] { return !display.findWindows("^Save As$").empty(); }, 30s);
    display.screenshot("new-saved");
    EXPECT_TRUE(saveAs) << "Save template wrote without asking where";
    if (saveAs) display.key("Escape");
    EXPECT_TRUE(bytesOf(tpl) == before) << "the empty template was written over the earlier file";
    display.activate(main);
    display.key("alt+v");  // Alt+F is Edit fields: the File menu is left of View
    display.sync();  // the View menu is open before Left moves on
    display.key("Left");
    display.key("x");
    EXPECT_TRUE(report.waitForExit(30s)) << "Exit asked about an empty template";
    report.kill();
}

// Save template as onto a disk with no room (the program's file-size limit,
// which holds for root too; a write-protected folder the save dialog refuses
// itself): one message, and the template keeps its own path, which the next
// Save stores.
TEST_F(ReportChangesInputTest, ARefusedSaveAsKeepsTheTemplatesStoredPath) {
    const fs::path tpl = writeBase("R.tpl");
    const fs::path refused = folder.path() / "full";
    fs::create_directory(refused);
    std::optional<testsupport::IgnoredFileSizeSignal> ignored;
    ignored.emplace();
    realinput::Program report = display.start("ReportPavimo", {"/t", tpl.string(), "/nosplash"});
    ignored.reset();
    const realinput::Window main = display.waitForWindow("^Report Pavimo - Untitled$");
    ASSERT_NE(main, 0u);
    display.activate(main);
    ASSERT_TRUE(report.waitUntilResting());
    ASSERT_TRUE(testsupport::setFileSizeLimit(report.pid(), 16));

    display.key("alt+v");  // Alt+F is Edit fields: the File menu is left of View

    display.sync();  // the View menu is open before Left moves on
    display.key("Left");
    display.key("a");  // Save template as...
    ASSERT_TRUE(realinput::Display::waitUntil([&] { return display.activeWindow() != main; }, 30s)) << "no file dialog";
    display.key("ctrl+a");
    display.type((refused / "New.tpl").string());
    display.key("Return");
    ASSERT_TRUE(realinput::Display::waitUntil([&] { return display.windowsOf(report).size() == 2; }, 30s))
        << "the refusal said nothing";
    display.screenshot("refused");
    display.key("Return");
    ASSERT_TRUE(realinput::Display::waitUntil([&] { return display.activeWindow() == main; }, 30s))
        << "more than one message: " << display.title(display.activeWindow());
    ASSERT_TRUE(testsupport::setFileSizeLimit(report.pid(), RLIM_INFINITY));
    EXPECT_TRUE(testsupport::namesUnder(refused).empty()) << "the refused Save As left a file";

    // A change, and Save template writes the opened file.
    inTree(main, "");
    display.key("Menu");
    display.key("Down Return");  // Insert section
    ASSERT_TRUE(titleIs(main, kChanged)) << display.title(main);
    const std::string before = bytesOf(tpl);
    display.key("alt+s");
    ASSERT_TRUE(titleIs(main, kUnchanged)) << display.title(main);
    EXPECT_TRUE(bytesOf(tpl) != before) << "Save template did not write the opened template";
    display.key("alt+v");  // Alt+F is Edit fields: the File menu is left of View
    display.sync();  // the View menu is open before Left moves on
    display.key("Left");
    display.key("x");
    ASSERT_TRUE(report.waitForExit(30s));

    EXPECT_EQ(valueOf(tpl, [](CReportPavimoDoc& doc) { return std::string(doc.m_strTemplatePath.GetString()); }),
              tpl.string());
}

}  // namespace reportapptest
