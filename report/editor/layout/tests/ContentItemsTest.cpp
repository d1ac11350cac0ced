// Content items: dates and times in their styles (judged against Python's
// time.strftime in the C locale), field texts, page numbers, bitmap sizes and
// drawing, line styles, alignment locks, and text styles that go away.
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "Canvas.h"
#include "TreeHost.h"
#include "reportlayout/ContentItems.h"
#include "reportlayout/ImageBMP.h"
#include "reportshell/CDeviceInfo.h"
#include "reportshell/CFieldContainer.h"
#include "testsupport/FixedClock.h"
#include "reportshell/DateTimeFormat.h"
#include "win32/memory.h"

namespace {

// A moment, the separators, and the texts that Python's time.strftime gives
// for each style in the C locale with "#" replaced (data/make_strftime_cases.py).
struct StrftimeCase {
    // The year is the full one and the month counts from 1, but weekday and yearDay count from 0
    // as in std::tm, because record() copies them unchanged.
    int year, month, day, hour, minute, second, weekday, yearDay;
    const char* dateSeparator;
    const char* timeSeparator;
    // The index is the style number, so 12 is the first unknown date style and 4 the first unknown
    // time style.
    const char* dates[12];
    const char* times[4];
};

// The order of the rows matters: other tests take row 0 as 2 March 2004 and row 2 as 31 December
// 1999.
const StrftimeCase kStrftime[] = {
#include "data/StrftimeCases.inc"
};

// std::tm counts years from 1900 and months from 0, so March 2004 becomes 104 and 2. The daylight
// saving flag stays 0, which a caller that passes the record to mktime has to change.
std::tm record(const StrftimeCase& c) {
    std::tm r{};
    r.tm_year = c.year - 1900;
    r.tm_mon = c.month - 1;
    r.tm_mday = c.day;
    r.tm_hour = c.hour;
    r.tm_min = c.minute;
    r.tm_sec = c.second;
    r.tm_wday = c.weekday;
    r.tm_yday = c.yearDay;
    return r;
}

TEST(ContentItems, DatesAndTimesFormatAsTheCLibraryDoesInTheCLocale) {
    for (const StrftimeCase& row : kStrftime) {
        // One item goes through all twelve styles, so Format must replace the text of the style
        // before and not add to it.
        CDateItem date;
        date.SetRecord(record(row));
        date.SetSeparator(row.dateSeparator);
        for (int style = 0; style < 12; ++style) {
            date.SetStyle(style);
            date.Format();
            EXPECT_EQ(date.GetText(), row.dates[style]) << row.year << "-" << row.month << "-" << row.day << " date style " << style;
        }
        CTimeItem time;
        time.SetRecord(record(row));
        time.SetSeparator(row.timeSeparator);
        for (int style = 0; style < 4; ++style) {
            time.SetStyle(style);
            time.Format();
            EXPECT_EQ(time.GetText(), row.times[style]) << row.hour << ":" << row.minute << ":" << row.second << " time style " << style;
        }
    }
}

// The free functions take a time value as local time; the fields use them.
TEST(ContentItems, TimeValuesFormatAsTheirLocalTime) {
    for (const StrftimeCase& row : kStrftime) {
        std::tm local = record(row);
        // -1 lets mktime find out whether daylight saving applies. With 0, a summer moment could
        // come back an hour off and its row would be skipped.
        local.tm_isdst = -1;
        // mktime also normalises the record in place, which the comparison below uses: a second of
        // 60 turns into 0 of the next minute and no longer equals the row's.
        const std::time_t value = std::mktime(&local);
        // A leap second, or a moment that the local clock skips, is no time value of its own.
        if (local.tm_mday != row.day || local.tm_hour != row.hour || local.tm_sec != row.second) continue;
        for (int style = 0; style < 12; ++style)
            EXPECT_EQ(FormatDate(value, style, row.dateSeparator), row.dates[style]) << row.year << " style " << style;
        for (int style = 0; style < 4; ++style)
            EXPECT_EQ(FormatTime(value, style, row.timeSeparator), row.times[style]) << row.hour << " style " << style;
    }
    EXPECT_EQ(FormatDate(0, 12, "/"), "");
    EXPECT_EQ(FormatTime(0, -1, ":"), "");
}

TEST(ContentItems, UnknownStylesAndRecordsOutOfRangeGiveNoText) {
    const std::tm good = record(kStrftime[0]);
    EXPECT_EQ(FormatDateRecord(good, 12, "/"), "");
    EXPECT_EQ(FormatDateRecord(good, -1, "/"), "");
    EXPECT_EQ(FormatTimeRecord(good, 4, ":"), "");
    // A pointer to member lets one loop spoil a single field of a good record at a time, so an
    // empty text can only come from that field.
    struct Broken {
        int std::tm::*field;
        int value;
    };
    // All but the last value lie just outside what std::tm allows, such as month 12 where 0 to 11
    // are valid, or second 61 where 60 still stands for a leap second. The last is a weekday far
    // below zero.
    const Broken broken[] = {{&std::tm::tm_mon, 12},  {&std::tm::tm_mon, -1},   {&std::tm::tm_wday, 7},
                             {&std::tm::tm_mday, 0},  {&std::tm::tm_hour, 24},  {&std::tm::tm_min, 60},
                             {&std::tm::tm_sec, 61},  {&std::tm::tm_yday, 366}, {&std::tm::tm_wday, -2147483647}};
    for (const Broken& b : broken) {
        std::tm bad = good;
        bad.*b.field = b.value;
        // Both functions check the whole record: a month of 12 also leaves the time empty, and an
        // hour of 24 the date.
        EXPECT_EQ(FormatDateRecord(bad, 5, "/"), "") << b.value;
        EXPECT_EQ(FormatTimeRecord(bad, 2, ":"), "") << b.value;
    }
}

TEST(ContentItems, OnlyATodayDateTakesTheRefreshsDate) {
    CDateItem stored, other, today;
    stored.SetRecord(record(kStrftime[0]));
    other.SetRecord(record(kStrftime[2]));
    today.SetRecord(record(kStrftime[0]));
    today.SetType(kToday);
    // The clock must stand before the items are rebuilt, since the rebuild is where a today date
    // takes the current day. The text expected below puts the day first: 9 July gives 09/07.
    const testsupport::FixedClock clock{2026, 7, 9, 23, 59, 59};
    for (CDateItem* date : {&stored, &other, &today}) date->RebuildFromProject(nullptr);
    // Only the two stored dates are formatted here. The today item gets no Format call, so its
    // rebuild has to make the text as well.
    stored.Format();
    other.Format();
    EXPECT_EQ(stored.GetText(), "02/03/2004");
    EXPECT_EQ(other.GetText(), "31/12/1999");
    EXPECT_EQ(today.GetText(), "09/07/2026");
    // The cast picks the GetType of the base class, the kind of tree node. SetType(kToday) above
    // must not have changed it.
    EXPECT_EQ(static_cast<CBasicItem&>(today).GetType(), kDateItemNode) << "the date type is not the node's";
}

TEST(ContentItems, ATextItemPrintsItsLinkedField) {
    CFieldContainer fields;
    // Field 9 of a new container is the one named Author, as the first case below shows by finding
    // this value through the name.
    fields.GetFields()[9]->m_strValue = "Ann";
    CTextItem item;
    item.SetText("kept");
    item.SetFieldLink("Author");
    item.RefreshFieldText();
    EXPECT_EQ(item.GetText(), "kept") << "the item does not use the field";
    item.SetUsesField(1);
    struct Case {
        CFieldContainer* container;
        const char* link;
        BYTE printName;
        const char* expected;
    };
    // An unknown field and a container that is not there behave alike: the value is empty, and the
    // name is still printed when asked for. The kept text is replaced even then, by an empty one
    // if no name is printed.
    const Case cases[] = {{&fields, "Author", 0, "Ann"},
                          {&fields, "Author", 1, "Author: Ann"},
                          {&fields, "Nobody", 1, "Nobody: "},
                          {&fields, "Nobody", 0, ""},
                          {nullptr, "Author", 1, "Author: "}};
    for (const Case& c : cases) {
        SetFieldContainer(c.container);
        item.SetFieldLink(c.link);
        item.SetPrintFieldName(c.printName);
        item.RefreshFieldText();
        EXPECT_EQ(item.GetText(), c.expected);
    }
    // The current container is a global pointer to a local of this test, so it is cleared before
    // the local goes away.
    SetFieldContainer(nullptr);
}

TEST(ContentItems, APageNumberDrawsItsValue) {
    Canvas canvas(50, 50);
    CPagenumItem item;
    EXPECT_EQ(item.GetText(), "Page number");
    item.SetScope(1);
    item.SetStyle(0);
    // The value reaches GetGeneratedText only. GetText is compared before and after drawing,
    // because a number left in it would end up in the template.
    item.SetValue(7);
    EXPECT_EQ(item.GetText(), "Page number");
    EXPECT_EQ(item.GetGeneratedText(), "7");
    // The number drawn is the page's: the item keeps its own text for the template.
    item.Draw(canvas.dc);
    EXPECT_EQ(item.GetText(), "Page number");
}

TEST(ContentItems, AlignmentLocksOutsideTheirRangeBecomeNone) {
    CTextItem text;
    // Each direction is checked by itself: the horizontal 5 becomes 0 while the vertical 2 stays.
    text.SetAlignment(5, 2);
    EXPECT_EQ(std::make_pair(text.GetHorizontalAlignment(), text.GetVerticalAlignment()), std::make_pair(0, 2));
    CLineItem line;
    EXPECT_EQ(line.GetVerticalAlignment(), 1);
    line.SetAlignment(3, -1);
    EXPECT_EQ(std::make_pair(line.GetHorizontalAlignment(), line.GetVerticalAlignment()), std::make_pair(3, 0));

    CBitmapItem bitmap;
    // Each row holds the position number, then the horizontal and vertical lock expected. Numbers
    // 1 to 9 run row by row through a grid of three by three: 7 gives (7 - 1) % 3 + 1 = 1 across
    // and (7 - 1) / 3 + 1 = 3 down. Numbers outside 1 to 9 give no lock.
    const int grid[][3] = {{0, 0, 0}, {1, 1, 1}, {5, 2, 2}, {9, 3, 3}, {7, 1, 3}, {10, 0, 0}, {-4, 0, 0}};
    for (const auto& g : grid) {
        bitmap.SetAlignment(g[0]);
        EXPECT_EQ(bitmap.GetHorizontalAlignment(), g[1]) << g[0];
        EXPECT_EQ(bitmap.GetVerticalAlignment(), g[2]) << g[0];
    }
}

TEST(ContentItems, SizesKeepTheTopLeftCorner) {
    CTextItem text;
    text.SetPosition(10, 20, 30, 25);
    // The height comes first here, unlike in CTableCell::SetSize: right is 10 + 50 = 60 and bottom
    // 20 + 8 = 28.
    text.SetSize(8, 50);
    float left, top, right, bottom, height, width;
    text.GetPosition(left, top, right, bottom);
    EXPECT_EQ(std::vector<float>({left, top, right, bottom}), std::vector<float>({10, 20, 60, 28}));
    text.GetSize(height, width);
    EXPECT_EQ(std::make_pair(height, width), std::make_pair(8.0f, 50.0f));
    CLineItem line;
    line.SetPosition(5, 5, 5, 5);
    // The sum is made positive, not the width: 5 - 20 = -15 gives 15, where 5 + 20 would give 25.
    line.SetSize(0, -20);
    line.GetPosition(left, top, right, bottom);
    EXPECT_EQ(right, 15.0f) << "|left + width|";
}

TEST(ContentItems, OnlyATextItemThatFitsToItsTextIsResized) {
    Canvas canvas(400, 100);
    const auto widthAfterFitting = [&](BYTE fit) {
        CTextItem item;
        item.ApplyMapping(CMappingRecord{25.4f, 25.4f, 100, 0, 0});
        item.SetText("Hi");
        item.SetFitToText(fit);
        item.FitToText(canvas.dc, 150.0f);
        float height, width;
        item.GetSize(height, width);
        return width;
    };
    // A new item is 160 mm wide, more than the limit of 150 passed to FitToText, so an unchanged
    // 160 shows that the limit was not applied either.
    EXPECT_EQ(widthAfterFitting(0), 160.0f);
    EXPECT_LT(widthAfterFitting(1), 60.0f);
}

TEST(ContentItems, ABitmapMeasuresItsImageAtTheViewsResolution) {
    CBitmapItem item;
    item.SetImageWidth(200);
    item.SetImageHeight(100);
    // The sizes below hold only at 96 dots per inch, so another resolution stops the test here.
    ASSERT_EQ(GetDeviceInfo().GetScreenDpiX(), 96);
    // 200 * 25.4 / 96 = 52.9 and 100 * 25.4 / 96 = 26.5; the fraction is cut off, not rounded.
    EXPECT_EQ(item.GetOriginalWidthMm(), 52);
    EXPECT_EQ(item.GetOriginalHeightMm(), 26);
}

TEST(ContentItems, ABitmapDrawsOnlyAnEmbeddedImageThatConverts) {
    // A red picture, packed.
    Canvas source(8, 8);
    const RECT all{0, 0, 8, 8};
    const HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(source.dc, &all, red);
    DeleteObject(reinterpret_cast<HGDIOBJ>(red));
    // The bitmap leaves its context while it is packed, because GDI does not promise to read the
    // bits of a bitmap that is selected. It is selected again afterwards, and previous is renewed,
    // so that the destructor of Canvas finds the state it expects.
    SelectObject(source.dc, source.previous);
    const HGLOBAL dib = DibFromBitmap(source.bitmap, BI_RGB, nullptr);
    source.previous = SelectObject(source.dc, reinterpret_cast<HGDIOBJ>(source.bitmap));
    ASSERT_NE(dib, 0u);

    const CMappingRecord mapping{};
    // Each call draws on a new white canvas, so the count holds the red of that one drawing only.
    const auto drawn = [&](CBitmapItem& item) {
        Canvas canvas(300, 300);
        item.ApplyMapping(mapping);
        item.DrawImage(canvas.dc, CTableCell::kStretched);
        return canvas.count(qRgb(255, 0, 0));
    };
    CBitmapItem item;
    item.SetPosition(0, 0, 20, 20);
    item.SetImage(dib);
    EXPECT_EQ(drawn(item), 0) << "not embedded";
    item.SetEmbedded(1);
    EXPECT_GT(drawn(item), 1000);
    EXPECT_GT(drawn(item), 1000) << "each drawing converts again";

    CBitmapItem garbage;
    // Twelve bytes are fewer than the 40 of a BITMAPINFOHEADER, so this block cannot be converted
    // although it is marked as embedded.
    const std::vector<BYTE> bytes(12, 0xFF);
    garbage.SetImage(win32::globalCopy(bytes));
    garbage.SetEmbedded(1);
    EXPECT_EQ(drawn(garbage), 0);
}

TEST(ContentItems, LineStylesMapThePagesListsToPens) {
    struct Case {
        int styleIndex, capIndex, pen, cap, styleBack, capBack;
    };
    // Style indexes 0 to 4 are the pen styles themselves, and caps 0, 1 and 2 become 0, 0x100 and
    // 0x200. An index out of range becomes 0 without touching the other: 5 with 1 gives pen 0 but
    // keeps cap 0x100.
    const Case cases[] = {{0, 0, 0, 0, 0, 0},         {1, 1, 1, 0x100, 1, 1}, {4, 2, 4, 0x200, 4, 2},
                          {7, 3, 0, 0, 0, 0},         {-1, -1, 0, 0, 0, 0},   {5, 1, 0, 0x100, 0, 1}};
    for (const Case& c : cases) {
        CLineItem item;
        item.SetStyle(3, c.styleIndex, RGB(1, 2, 3), c.capIndex);
        int width, pen, cap;
        COLORREF colour;
        item.GetLine().GetStyle(width, pen, colour, cap);
        EXPECT_EQ(std::make_pair(pen, cap), std::make_pair(c.pen, c.cap)) << c.styleIndex << "/" << c.capIndex;
        // The item translates the pen back into list indexes. A replaced index comes back as 0,
        // not as the number passed in.
        int styleIndex, capIndex;
        item.GetStyle(width, styleIndex, colour, capIndex);
        EXPECT_EQ(std::make_pair(styleIndex, capIndex), std::make_pair(c.styleBack, c.capBack));
        EXPECT_EQ(width, 3);
        EXPECT_EQ(colour, RGB(1, 2, 3));
    }
}

TEST(ContentItems, TextItemsFollowTheStylesWhenOneIsRemoved) {
    CReport report;
    CReportGraph graph;
    graph.BuildDefaultReport(nullptr, &report);
    CElement& body = *report.GetSection(1)->GetPage(1)->GetElement(0);
    const auto styled = [&](int number) {
        // The band takes the item over, and the pointer returned stays usable while the report
        // lives. A date item serves here because it is a text item too and must be found as one.
        auto* item = new CDateItem;
        item->GetCell().SetUseStyle(1);
        item->GetCell().SetStyleNumber(number);
        body.AddItem(item);
        return item;
    };
    CTextItem* below = styled(3);
    CTextItem* removed = styled(8);
    CTextItem* above = styled(9);
    // A line item in another section has no text style, so the walk through the report has to pass
    // over it.
    report.GetSection(3)->GetPage(0)->GetElement(0)->AddItem(new CLineItem);
    // Removing style 8 moves the later styles down by one. An item with 3 is untouched, one with 8
    // stops using a style, and one with 9 must now say 8 to keep its look.
    ForgetRemovedStyle(report, 8);
    EXPECT_EQ(below->GetCell().GetStyleNumber(), 3);
    EXPECT_EQ(below->GetCell().GetUseStyle(), 1);
    EXPECT_EQ(removed->GetCell().GetUseStyle(), 0);
    EXPECT_EQ(above->GetCell().GetStyleNumber(), 8);
    EXPECT_EQ(above->GetCell().GetUseStyle(), 1);
}

TEST(ContentItems, ItemsHangBelowTheNodesOfTheirBands) {
    CReport report;
    CReportGraph graph;
    graph.BuildDefaultReport(nullptr, &report);
    // The three numbers choose section, page and band. The default report must already be built,
    // since the bands are looked up and not created.
    const auto add = [&](int section, int page, int band, CBasicItem* item, const char* name) {
        item->SetName(name);
        report.GetSection(section)->GetPage(page)->GetElement(band)->AddItem(item);
    };
    add(0, 1, 0, new CBitmapItem, "Logo");
    add(1, 0, 0, new CTextItem, "Title");
    add(1, 1, 0, new CDateItem, "Today");
    add(1, 2, 1, new CPagenumItem, "Number");
    add(2, 0, 0, new CTimeItem, "Clock");
    add(3, 0, 0, new CLineItem, "Rule");
    // A body band in the header and footer holder, as a template may have one.
    auto* stray = new CElement("Stray", CElement::kBody);
    report.GetSection(3)->GetPage(0)->AddElement(stray);
    // The default page has a header and a footer band, so the added one is at index 2.
    add(3, 0, 2, new CTextItem, "Astray");
    TreeHost host;
    // The tree is filled after all items are in place, so that one pass has to hang each of them
    // below the right node.
    graph.FillTree(host.tree);
    const HTREEITEM root = host.tree.GetRootItem();
    const HTREEITEM tables = host.childNamed(root, "Default table set");
    EXPECT_EQ(host.children(host.childNamed(root, "Report Cover Page")), std::vector<std::string>{"Logo"});
    EXPECT_EQ(host.children(host.childNamed(tables, "Cover Page")), std::vector<std::string>{"Title"});
    EXPECT_EQ(host.children(host.childNamed(tables, "Section Pages")), (std::vector<std::string>{"Today", "Astray"}))
        << "the last page shown holds a holder section's body items";
    EXPECT_EQ(host.children(host.childNamed(tables, "Section Footer")), std::vector<std::string>{"Number"});
    EXPECT_EQ(host.children(host.childNamed(root, "Report Last Page")), std::vector<std::string>{"Clock"});
    EXPECT_EQ(host.children(host.childNamed(root, "Report Header")), std::vector<std::string>{"Rule"});

    const HTREEITEM today = host.childNamed(host.childNamed(tables, "Section Pages"), "Today");
    // The item data of a tree entry is a pointer to its ITreeItem, and that node leads back to the
    // very object in the report, not to a copy.
    auto* node = reinterpret_cast<ITreeItem*>(host.tree.GetItemData(today));
    EXPECT_EQ(node->GetType(), kDateItemNode);
    EXPECT_EQ(node->GetObject(), report.GetSection(1)->GetPage(1)->GetElement(0)->GetItem(0));
    // Both start at -1, so a call that filled in neither would not pass for image 8.
    int image = -1, selected = -1;
    host.tree.GetItemImage(today, image, selected);
    EXPECT_EQ(std::make_pair(image, selected), std::make_pair(8, 8));
}

}  // namespace
