// The table model: result codes, whole-millimetre cell edges, margins, row
// measuring, merged blocks, texts and pictures drawn into memory pictures,
// a large grid, and the stored properties.
#include <gtest/gtest.h>

#include <QImage>
#include <cstring>

#include "afx/CMemFile.h"
#include "reportlayout/CRpTable.h"
#include "reportshell/CFontContainer.h"
#include "reportshell/CStoredSetting.h"
#include "reportshell/DeviceMapping.h"
#include "win32ui/application.h"
#include "Canvas.h"

namespace {

// Each test starts with the device mapping at 254 dots an inch, so a millimetre is 10 pixels and
// edges in hundredths of a millimetre are ten times the pixel edges. The mapping is one object
// reached by reference for the whole process. Tests that need another resolution assign it
// themselves, and TearDown puts back the default so that no value leaks into the next test.
class TableTest : public ::testing::Test {
protected:
    void SetUp() override {
        win32::ensureGuiApplication();
        GetReportDeviceMapping() = CReportDeviceMapping{254.0f, 254.0f, 0, 0};  // 10 pixels a millimetre
    }
    void TearDown() override { GetReportDeviceMapping() = CReportDeviceMapping{}; }
};

TEST_F(TableTest, OperationsAnswerTheirResultCodes) {
    CRpTable table;
    // Before CreateGrid the missing grid is reported ahead of any index check, and DrawRows
    // answers without touching its null device context.
    EXPECT_EQ(table.SetCellText(0, 0, "x"), kRpNoGrid);
    EXPECT_EQ(table.SetRowHeight(0, 5, 1), kRpNoGrid);
    // Without a grid the height reads 1.0; with a grid, a row outside it reads 2.0, as checked
    // further down.
    EXPECT_EQ(table.GetRowHeight(0), 1.0f);
    EXPECT_EQ(table.DrawRows(nullptr, -1, -1), kRpNoGrid);
    table.CreateGrid(2, 3);
    struct Case {
        const char* what;
        int result;
        int expected;
    };
    CBitmap* none = nullptr;
    // The calls run while this array is filled, in the order written and on the same table; the
    // loop below only compares the kept codes. A new case therefore sees what the earlier ones
    // changed.
    const Case cases[] = {
        {"row past the grid", table.SetCellText(2, 0, "x"), kRpBadRow},
        {"column past the grid", table.SetCellText(0, 3, "x"), kRpBadColumn},
        {"negative row", table.SetCellNumber(-1, 0, 5), kRpBadRow},
        {"bad scope", table.SetTextStyle(7, 0, 0, 1), kRpBadScope},
        {"row scope checks the row", table.SetTextAlignment(kScopeRow, 5, 99, 1), kRpBadRow},
        {"column scope ignores the row", table.SetTextAlignment(kScopeColumn, 99, 1, 1), kRpDone},
        {"column scope checks the column", table.SetAutoHeight(kScopeColumn, 0, 3, 0), kRpBadColumn},
        {"bad band", table.SetAlternateShading(3, 0, 0, 1, 0, 1), kRpBadBand},
        {"bitmap that does not load", table.SetCellBitmapId(0, 0, 65000, 1, 0), kRpBitmapNotLoaded},
        {"no bitmap", table.SetCellBitmap(0, 0, none, 1, 0), kRpNoBitmap},
        {"no packed bitmap", table.SetCellDib(0, 0, 0, 1, 0), kRpNoBitmap},
        {"row height past the grid", table.SetRowHeight(2, 5, 1), kRpIndexTooLarge},
        {"column width past the grid", table.SetColumnWidth(3, 5), kRpIndexTooLarge},
        {"cell borders", table.SetCellBorders(1, 2, 15, 0, 1, 0), kRpDone},
    };
    for (const Case& c : cases) EXPECT_EQ(c.result, c.expected) << c.what;
    EXPECT_EQ(table.GetRowHeight(5), 2.0f);
    EXPECT_EQ(table.GetColumnWidth(3), 2.0f);
    // A row of -1 stands for no limit on that side, but a real index must lie in the grid: with
    // two rows, 2 is refused both as last and as first row.
    EXPECT_EQ(table.DrawRows(nullptr, -1, 2), kRpBadRow);
    EXPECT_EQ(table.DrawRows(nullptr, 2, -1), kRpBadRow);
}

TEST_F(TableTest, CellEdgesFallOnWholeMillimetresAndMarginsOnWholeUnits) {
    CRpTable table;
    table.CreateGrid(2, 2);
    // Row -1 means every row. With 0 as the last argument the heights are stored but the cell
    // edges stay as they were; setting a column width below brings both directions up to date.
    table.SetRowHeight(-1, 5.5f, 0);
    EXPECT_EQ(table.GetCell(1, 0)->m_top, 0);  // not laid out yet
    table.SetColumnWidth(0, 10.6f);
    table.SetColumnWidth(1, 10.6f);
    const CSimpleTableCell& second = *table.GetCell(1, 1);
    EXPECT_EQ(second.m_left, 1000);
    EXPECT_EQ(second.m_right, 2100);
    EXPECT_EQ(second.m_top, 500);
    EXPECT_EQ(second.m_bottom, 1100);
    EXPECT_EQ(second.left, 100);
    EXPECT_EQ(second.right, 210);

    // The four margins are left, top, right and bottom. 2.7 is cut to 2 mm, the top keeps its
    // earlier 1 mm, and 41 is held at the maximum. The 2 mm on the left move the inner box by 20
    // pixels at this resolution.
    EXPECT_EQ(table.SetCellMargins(kScopeAll, 0, 0, 2.7f, 0.0f, 0.5f, 41.0f, 0), kRpDone);
    const CSimpleTableCell& cell = *table.GetCell(0, 0);
    EXPECT_EQ(cell.m_marginLeft, 200);
    EXPECT_EQ(cell.m_marginTop, 100);    // 0 is not stored
    EXPECT_EQ(cell.m_marginRight, 0);    // above 0, stored truncated
    EXPECT_EQ(cell.m_marginBottom, CSimpleTableCell::kMaxMargin);
    EXPECT_EQ(cell.m_inner.left, cell.left + 20);
    // A last argument of 1 takes the margins in inches: 1.0 is stored as 2540 hundredths of a
    // millimetre.
    table.SetCellMargins(kScopeCell, 0, 0, 1.0f, 0, 0, 0, 1);
    EXPECT_EQ(table.GetCell(0, 0)->m_marginLeft, 2540);
}

TEST_F(TableTest, AppendedRowsTakeTheLastHeightAndStayInStepWithTheCells) {
    CRpTable table;
    table.CreateGrid(1, 3);
    table.SetRowHeight(0, 7.8f, 1);
    // AppendRows answers the index of the first new row. A height of 0 means the last row's height
    // in whole millimetres, so 7.8 gives 7.0; another height, such as the 4 below, is used as
    // given.
    EXPECT_EQ(table.AppendRows(2, 0), 1);
    EXPECT_EQ(table.GetFirstAppendedRow(), 1);
    EXPECT_EQ(table.GetRowCount(), 3);
    EXPECT_EQ(table.GetRowHeight(2), 7.0f);
    EXPECT_EQ(table.AppendRows(1, 4), 3);
    EXPECT_EQ(table.GetRowHeight(3), 4.0f);
    EXPECT_EQ(table.SetCellText(3, 2, "last"), kRpDone);
    // Here the flag reaches from row 1 to the end of the grid, although the third argument is 0:
    // row 3 gets it and row 0 before the start does not.
    table.SetKeepWithNext(2, 1, 0, 1);
    EXPECT_EQ(table.GetKeepWithNext(0), 0);
    EXPECT_EQ(table.GetKeepWithNext(3), 1);
    table.SetKeepWithNext(1, 0, 9, 1);  // last outside: nothing
    EXPECT_EQ(table.GetKeepWithNext(0), 0);
}

// At 25.4 dots an inch a pixel is a millimetre, and the device offset of 7 is added to every edge.
// Row 3 starts at 20 + 3 * 10 = 50. BeginRows(3, 5) wants it at 20 + 5 = 25, so it lowers the
// vertical offset by 25, and the rows after it move along. EndRows must follow, because the offset
// belongs to the shared mapping and would otherwise shift whatever is laid out next.
TEST_F(TableTest, BeginRowsPutsTheFirstRowAtTheGivenDistanceBelowTheOrigin) {
    GetReportDeviceMapping() = CReportDeviceMapping{25.4f, 25.4f, 0, 7};
    CRpTable table;
    table.CreateGrid(5, 1);
    table.SetColumnWidth(0, 10.0f);
    table.SetRowHeight(-1, 10.0f, 1);
    table.SetOrigin(0.0f, 20.0f);
    EXPECT_EQ(table.GetCell(3, 0)->top, 7 + 50);
    table.BeginRows(3, 5.0f);
    EXPECT_EQ(table.GetCell(3, 0)->top, 7 + 25);
    EXPECT_EQ(table.GetCell(4, 0)->top, 7 + 35);
    EXPECT_EQ(GetReportDeviceMapping().offsetY, 7 - 25);
    table.EndRows();
    EXPECT_EQ(GetReportDeviceMapping().offsetY, 7);
    EXPECT_EQ(table.GetCell(3, 0)->top, 7 + 50);
}

TEST_F(TableTest, RowsAreMeasuredFromTheirCellsUnlessEveryCellKeepsItsHeight) {
    Canvas canvas(10, 10);
    CFontContainer styles;
    // The container is a local object behind a process-wide pointer, so the pointer is cleared at
    // the end of the test, before the object is gone.
    SetFontContainer(&styles);
    CRpTable table;
    table.CreateGrid(3, 2);
    table.SetColumnWidth(-1, 80.0f);
    table.SetRowHeight(-1, 9.0f, 1);
    table.SetCellText(0, 0, "short");
    std::string words;
    for (int i = 0; i < 100; ++i) words += "word, ";
    table.SetCellText(1, 0, words);
    table.SetAutoHeight(kScopeRow, 2, 0, 0);
    table.FitRowHeights(canvas.dc);
    // A cell without a style of its own is measured in style 3. The 2 mm on top of the line are
    // the default margins, 1 mm above and 1 mm below.
    EXPECT_NEAR(table.GetRowHeight(0), styles.GetLinesHeightMm(3, 0, 1) + 2.0f, 0.001f);
    // The 600 characters cannot fit into two lines of 80 mm, so the row must be higher than two
    // lines and its margins. Row 2 has automatic height off in both cells and keeps its 9 mm.
    EXPECT_GT(table.GetRowHeight(1), styles.GetLinesHeightMm(3, 0, 2) + 1.99f);
    EXPECT_EQ(table.GetRowHeight(2), 9.0f);
    SetFontContainer(nullptr);
}

// Rows measured from their texts, as the alarm list's legend, whose cell
// edges fall on whole millimetres up to one above the measured bottom: every
// text keeps all its ink, a one-line text its lower part (the descenders were
// cut), a text wrapped over several lines in a cell font every line. The same
// texts drawn unclipped are the judge.
TEST_F(TableTest, MeasuredRowsKeepTheWholeOfTheirTexts) {
    GetReportDeviceMapping() = CReportDeviceMapping{96.0f, 96.0f, 0, 0};
    CFontContainer styles;
    SetFontContainer(&styles);
    const char* const legend[] = {"Alarm requires acknowledgement", "Print acknowledge time", "Enable log to event list",
                                  "Print alarm ON", "Print alarm OFF", "Message only"};
    const char* const wrapped =
        "A message typed in its own font, long enough to go on over two lines or three: happy gypsy jiggy puppy";
    constexpr int kRows = 7, kWrappedRow = 0;
    // The height stays 0 here. The judge below uses 14 pixels, which is therefore the height the
    // table has to draw this font in.
    LOGFONT font{};
    std::strcpy(font.lfFaceName, "Helvetica");
    CRpTable table;
    table.CreateGrid(kRows, 1);
    table.SetColumnWidth(0, 70.0f);
    for (int r = 1; r < kRows; ++r) table.SetCellText(r, 0, legend[r - 1]);
    table.SetCellText(kWrappedRow, 0, wrapped);
    table.SetCellFont(kWrappedRow, 0, font);
    Canvas canvas(300, 400);
    table.FitRowHeights(canvas.dc);
    EXPECT_EQ(table.DrawRows(canvas.dc, -1, -1), kRpDone);
    const QImage drawn = canvas.image();
    // Counts the pixels darker than middle grey. The box is cut to the picture first, since a cell
    // may reach past it and pixel() needs valid coordinates. The explicit int is needed because
    // RECT holds LONG values.
    const auto inkIn = [](const QImage& picture, const RECT& box) {
        int n = 0;
        for (int y = std::max<int>(box.top, 0); y < std::min<int>(box.bottom, picture.height()); ++y)
            for (int x = std::max<int>(box.left, 0); x < std::min<int>(box.right, picture.width()); ++x)
                n += qGray(picture.pixel(x, y)) < 128;
        return n;
    };
    bool shortened = false;
    for (int r = 0; r < kRows; ++r) {
        const CSimpleTableCell& cell = *table.GetCell(r, 0);
        // Cutting edges to whole millimetres can make a cell lower than its measured row: heights
        // of 6.6 mm give edges at 0, 6 and 13, so the first cell has only 6. The flag records that
        // at least one row was in this case; otherwise the comparison would prove nothing about
        // cut texts.
        shortened |= (cell.bottom - cell.top) < static_cast<int>(table.GetRowHeight(r) * 96.0f / 25.4f);
        Canvas alone(400, 200);
        HFONT made = nullptr;
        HGDIOBJ previous = nullptr;
        if (r == kWrappedRow) {
            LOGFONT forced = font;
            forced.lfHeight = -14;
            made = CreateFontIndirect(&forced);
            previous = SelectObject(alone.dc, reinterpret_cast<HGDIOBJ>(made));
        } else {
            styles.SelectStyle(alone.dc, 3, 1);
        }
        // The width is that of the cell's inner box, so the wrapped text breaks at the same words
        // as in the table. The 10 pixels to the left and above leave room for ink outside the box,
        // which DT_NOCLIP lets through.
        RECT box{10, 10, 10 + cell.m_inner.Width(), 190};
        const std::string text = r == kWrappedRow ? wrapped : legend[r - 1];
        const UINT format = (r == kWrappedRow ? DT_WORDBREAK : DT_SINGLELINE) | DT_NOPREFIX | DT_NOCLIP;
        DrawText(alone.dc, text.c_str(), static_cast<int>(text.size()), &box, format);
        if (made) {
            // The font has to leave the device context before it is deleted, as GDI does not
            // delete a selected object. The other branch pairs SelectStyle with ReleaseStyle.
            SelectObject(alone.dc, previous);
            DeleteObject(reinterpret_cast<HGDIOBJ>(made));
        } else {
            styles.ReleaseStyle();
        }
        const int expected = inkIn(alone.image(), RECT{0, 0, 400, 200});
        // Guards against two empty pictures agreeing with each other.
        EXPECT_GT(expected, 0) << text;
        // The comparison is of ink counts, not positions: too few pixels mean a cut text, too many
        // mean ink of a neighbouring row in this cell.
        EXPECT_EQ(inkIn(drawn, RECT{cell.left, cell.top, cell.right, cell.bottom}), expected)
            << text << ": a cell " << cell.bottom - cell.top << " pixels high for " << table.GetRowHeight(r) << " mm";
    }
    EXPECT_TRUE(shortened) << "no row lies on edges below its measured height";
    SetFontContainer(nullptr);
}

TEST_F(TableTest, AMergedRowDrawsOneFrameAndItsTextAcross) {
    GetReportDeviceMapping() = CReportDeviceMapping{25.4f, 25.4f, 0, 0};  // a pixel a millimetre
    CRpTable table;
    table.CreateGrid(2, 9);
    // Nine columns of 20 mm make the table 180 pixels wide, with row 0 from y 0 to 20 and row 1
    // from 20 to 40. The pixels tested below follow from this: x 40 is an inner column edge, x 0
    // and x 180 are the outer frame.
    table.SetColumnWidth(-1, 20.0f);
    table.SetRowHeight(-1, 20.0f, 1);
    table.SetTableBorders(31, 0, 1, 0);
    table.SetCellText(0, 0, "A merged heading that runs far over the first column");
    table.SetCellText(0, 4, "hidden");
    EXPECT_EQ(table.MergeCells(0, 0, 0, 8), kRpDone);
    Canvas canvas(200, 50);
    EXPECT_EQ(table.DrawRows(canvas.dc, -1, -1), kRpDone);
    const QImage image = canvas.image();
    const QRgb black = qRgb(0, 0, 0);
    EXPECT_NE(image.pixel(40, 2), black);  // no inner line in the merged row
    EXPECT_EQ(image.pixel(40, 30), black);  // but in the next
    EXPECT_EQ(image.pixel(0, 10), black);
    EXPECT_EQ(image.pixel(180, 10), black);
    int inkRight = 0;
    // The area lies inside the merged row, clear of its frame and right of the first column's edge
    // at 20, so black pixels here are text and not lines.
    for (int x = 25; x < 170; ++x)
        for (int y = 3; y < 18; ++y) inkRight += image.pixel(x, y) == black;
    EXPECT_GT(inkRight, 20);  // the master's text runs across
    // Relaying out merges again.
    table.RecalcLayout();
    EXPECT_EQ(table.GetCell(0, 4)->m_merge, CSimpleTableCell::kCovered);
}

TEST_F(TableTest, ALeadingTabIsDroppedUnlessPanelFontsAreOn) {
    GetReportDeviceMapping() = CReportDeviceMapping{96.0f, 96.0f, 0, 0};
    // Gives both the picture and the fitted row height, since a tab that was not drawn could still
    // have widened or heightened the text when measured.
    auto draw = [](const char* text) {
        CRpTable table;
        table.CreateGrid(1, 1);
        table.SetColumnWidth(0, 60.0f);
        table.SetRowHeight(0, 10.0f, 1);
        table.SetCellText(0, 0, text);
        Canvas canvas(240, 40);
        table.FitRowHeights(canvas.dc);
        table.DrawRows(canvas.dc, -1, -1);
        return std::pair(canvas.image(), table.GetRowHeight(0));
    };
    const auto plain = draw("ABC");
    const auto tabbed = draw("\tABC");
    EXPECT_EQ(tabbed.first, plain.first);
    EXPECT_EQ(tabbed.second, plain.second);

    CStoredSetting settings;
    // The setting is a local object behind a global pointer. The pointer is cleared right after
    // the one drawing that needs it, before the comparisons.
    g_pStoredSetting = &settings;
    settings.SetUsePanelFont(1);
    const auto panel = draw("\tABC");  // without a project: nothing drawn
    settings.SetUsePanelFont(0);
    g_pStoredSetting = nullptr;
    EXPECT_NE(panel.first, plain.first);
    EXPECT_GE(panel.second, 6.0f);
}

TEST_F(TableTest, AKeptProportionsPictureIsReducedToItsAspect) {
    GetReportDeviceMapping() = CReportDeviceMapping{25.4f, 25.4f, 0, 0};
    QImage picture(200, 100, QImage::Format_RGB32);
    picture.fill(qRgb(0, 0, 255));
    auto* bitmap = new CBitmap;
    bitmap->Attach(reinterpret_cast<HGDIOBJ>(win32::bitmapFromImage(picture)));
    CRpTable table;
    table.CreateGrid(1, 1);
    table.SetColumnWidth(0, 50.0f);
    table.SetRowHeight(0, 50.0f, 1);
    // Set on the cell directly, because SetCellMargins does not store a 0. Without margins the
    // whole 50 by 50 pixels are open to the picture.
    table.GetCell(0, 0)->SetMargins(0, 0, 0, 0);
    EXPECT_EQ(table.SetCellBitmap(0, 0, bitmap, CSimpleTableCell::kStretch, 0), kRpDone);
    Canvas canvas(60, 60);
    table.DrawRows(canvas.dc, -1, -1);
    // The picture is 200 by 100, so at the full width of 50 its height is 50 * 100 / 200 = 25.
    EXPECT_EQ(canvas.count(qRgb(0, 0, 255)), 50 * 25);
    table.ReleaseContent();  // the cell deletes the bitmap's object
    EXPECT_EQ(bitmap->GetSafeHandle(), nullptr);
    // ReleaseContent deletes only the graphics object inside; the CBitmap itself still belongs to
    // the caller.
    delete bitmap;
}

TEST_F(TableTest, TextsOfAnyBytesAreMeasuredAndDrawn) {
    std::string bytes;
    // Every tenth byte is a space, so that lines can break. The others run through all byte
    // values, as 37 and 256 share no factor. The first byte is 0: a text taken to end there would
    // be empty and miss the height expected below.
    for (int i = 0; i < 3000; ++i) bytes.push_back(i % 10 == 9 ? ' ' : static_cast<char>((i * 37) % 256));
    CRpTable table;
    table.CreateGrid(2, 1);
    table.SetColumnWidth(0, 30.0f);
    table.SetCellText(0, 0, bytes);
    // A lone tab is the edge case of dropping a leading tab: no text is left to measure or draw.
    table.SetCellText(1, 0, std::string(1, '\t'));
    Canvas canvas(400, 400);
    table.FitRowHeights(canvas.dc);
    EXPECT_EQ(table.DrawRows(canvas.dc, -1, -1), kRpDone);
    EXPECT_GT(table.GetRowHeight(0), 10.0f);
}

TEST_F(TableTest, AGridBeyondTheOldFixedLimitsWorks) {
    CRpTable table;
    // Row 39999 is above 32767, so an index held in a signed 16-bit number anywhere on the way
    // would fail here.
    table.CreateGrid(40000, 40);
    EXPECT_EQ(table.SetColumnWidth(39, 5.0f), kRpDone);
    EXPECT_EQ(table.SetRowHeight(39999, 3.0f, 0), kRpDone);
    EXPECT_EQ(table.SetCellText(39999, 39, "last"), kRpDone);
    table.SetKeepWithNext(0, 39990, 39999, 1);
    EXPECT_EQ(table.GetKeepWithNext(39999), 1);
    EXPECT_EQ(table.AppendRows(10, 0), 40000);
    EXPECT_EQ(table.GetRowHeight(40009), 3.0f);
    EXPECT_EQ(table.SetCellText(40009, 39, "after"), kRpDone);
}

TEST_F(TableTest, TheSpacingListOffersTheSixSpacingsWithTheTablesSelected) {
    const HWND window = CreateWindowEx(0, "COMBOBOX", "", WS_POPUP | CBS_DROPDOWNLIST, 0, 0, 100, 100, nullptr, nullptr,
                                       nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    CComboBox combo;
    combo.Attach(window);
    // An entry left from before must disappear: the list is compared as a whole, and the line
    // spacing 3 is used directly as the index of the selection.
    combo.AddString("stale");
    CRpTable table;
    table.SetLineSpacing(3);
    EXPECT_EQ(table.FillSpacingCombo(&combo), 6);
    std::vector<std::string> texts;
    for (int i = 0; i < combo.GetCount(); ++i) {
        // CB_GETLBTEXT takes no buffer size, so the buffer must be longer than the longest entry.
        char text[64] = "";
        combo.SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        texts.emplace_back(text);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"Single line", "1 1/4 lines", "1 1/2 lines", "1 3/4 lines", "2 lines",
                                               "2.5 lines"}));
    EXPECT_EQ(combo.GetCurSel(), 3);
    combo.DestroyWindow();
}

TEST_F(TableTest, PropertiesAreStoredAndOldTemplatesReadAFullWidth) {
    CRpTable table;
    table.SetAlignment(1).SetFullPageWidth(0).SetPageBreakAfter(1).SetLineSpacing(4).SetWidthPercent(80);
    CMemFile file;
    {
        // The inner block closes the archive, which writes its buffer to the file; only then is
        // the length right. Five properties of 4 bytes make 20.
        CArchive ar(&file, CArchive::store);
        table.Serialize(ar);
    }
    EXPECT_EQ(file.GetLength(), 20u);
    // The same bytes are read under two template versions. From 44 on the stored 80 counts; in 43
    // the width becomes 100. The 55 set before loading shows that an old template really resets
    // the value and does not just leave it alone.
    for (const auto& [version, percent] : {std::pair{44, 80}, std::pair{43, 100}}) {
        SetTemplateFileVersion(version);
        file.SeekToBegin();
        CArchive ar(&file, CArchive::load);
        CRpTable read;
        read.SetWidthPercent(55);
        read.Serialize(ar);
        EXPECT_EQ(read.GetWidthPercent(), percent) << version;
        EXPECT_EQ(read.GetAlignment(), 1);
        EXPECT_EQ(read.GetLineSpacing(), 4);
    }
    // The version is shared by the process. A high number stays behind, so that later loads are
    // not treated as old templates.
    SetTemplateFileVersion(1000);
}

}  // namespace
