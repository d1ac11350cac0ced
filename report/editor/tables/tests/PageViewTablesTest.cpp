/*
 * Checks the two tables that show panel pages as pictures: the draft view, with several small
 * pictures in a row, and the view of a single page. The draft view lays out slots from the project
 * first and makes its bitmaps at the first drawing, then keeps them; the single page view makes
 * its bitmap for each drawing and frees it afterwards. Layout tests read the grid directly, while
 * drawing tests fit the row heights, draw on a canvas or a PDF printer and count dark pixels
 * inside a cell. The fixture replaces the global device mapping, font container and displays file
 * path, and puts them back or resets them after each test.
 */
#include <QImage>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "Canvas.h"
#include "TablesFixture.h"
#include "afx/CMemFile.h"
#include "reportshell/CFontContainer.h"
#include "reportshell/DeviceMapping.h"
#include "reporttables/PageViewTables.h"
#include "sOVLREC.h"
#include "rpproject/CDisplaysInfo.h"
#include "glyphs/FonWriter.h"
#include "testsupport/TempFolder.h"
#include "win32ui/print.h"

namespace {

using namespace tablestest;
using namespace projectrecord;

class PageViewTablesTest : public TablesTest {
protected:
    PageViewTablesTest() {
        GetReportDeviceMapping() = CReportDeviceMapping{101.6f, 101.6f, 0, 0};  // 4 pixels a millimetre
        SetFontContainer(&styles_);
    }
    // Runs before the members are destroyed, so the global font container never points at a dead
    // styles_.
    ~PageViewTablesTest() override {
        SetFontContainer(nullptr);
        GetReportDeviceMapping() = CReportDeviceMapping{};
    }
    // Special pages of the given numbers are defined in `record`.
    void specialPages(sPROJECT* record, std::initializer_list<int> numbers) {
        const VADDR table = image_.block(52);
        // The address of special page n stands at offset 10 + 4 * (n - 1): page 2 at 14, page 5 at
        // 26. The 52 bytes have room for numbers 1 to 10.
        for (int number : numbers)
            writeField<DWORD>(image_.bytes(table), 10 + 4 * (number - 1), image_.block(sizeof(sOVLREC)));
        writeField<DWORD>(record, kSpecialPagesPresent, 1);
        writeField<DWORD>(record, kSpecialPages, table);
    }
    // Dark pixels inside the cell's rectangle of the last drawing.
    static int ink(const QImage& picture, const CSimpleTableCell& cell) {
        // The loops are clipped to the picture, so a cell that lies outside it counts 0 instead of
        // reading invalid pixels.
        int n = 0;
        for (int y = std::max(cell.top, 0); y < std::min(cell.bottom, picture.height()); ++y)
            for (int x = std::max(cell.left, 0); x < std::min(cell.right, picture.width()); ++x)
                n += qGray(picture.pixel(x, y)) < 128;
        return n;
    }

    // The project's panel: a model of 40 x 16 cells of 8 x 16 under the
    // display code the synthetic project names (0), and the panel font
    // "PANEL.FON", both in a folder of the test's own.
    void panel(sPROJECT* record) {
        const std::string ini = (panelFolder_.path() / "Displays32.ini").string();
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before LoadModels reads it.
        std::ofstream(ini) << "[Panel Model]\nColor 40=DTYPE0\n[DTYPE0]\nColumns=40\nRows=16\n"
                              "CharHeight=16\nCharWidth=8\nScreenBgrColor=200,210,220\n";
        // The path is global; the old one is kept here for TearDown.
        savedIni_ = CDisplaysInfo::GetDisplaysIniPath();
        CDisplaysInfo::SetDisplaysIniPath(ini.c_str());
        // Must follow the change of path, or the models would come from the previous file.
        project_.GetDisplayInfo()->LoadModels();
        glyphs::FonFontSpec font;
        font.width = 8;
        font.height = 16;
        panelFolder_.write("PANEL.FON", glyphs::writeFon(glyphs::FonFileSpec{{font}}).bytes);
        project_.displayFontFolder = (panelFolder_.path().string() + "/").c_str();
        // The name field takes eight bytes, so the five letters are padded with zeros. It names
        // the font file written above.
        std::memcpy(reinterpret_cast<BYTE*>(record) + kPanelFontName, "PANEL\0\0\0", 8);
        // The project gets the record last, when the models, font folder and font name are in
        // place.
        project_.setProjectHandle(record);
    }
    void TearDown() override {
        // savedIni_ stays empty in tests that do not call panel(), and then the path is left
        // alone.
        if (!savedIni_.IsEmpty()) CDisplaysInfo::SetDisplaysIniPath(savedIni_);
    }

    CFontContainer styles_;
    // Lives as long as the fixture, so the displays file and the font stay readable while a test
    // draws.
    testsupport::TempFolder panelFolder_;
    CString savedIni_;
};

// Four pages at three in a row need two row pairs, each a picture row with a name row below it.
// With the title that makes 1 + 2 * 2 = 5 rows, and the fourth page's name stands in row 4, column
// 0.
TEST_F(PageViewTablesTest, DraftViewRowsOfThreePicturesWithTheirNames) {
    attachSynthetic(4, 1);
    CTableDraftPageView table;
    table.PreparePages(&project_);
    ASSERT_EQ(table.GetColumnCount(), 3);
    ASSERT_EQ(table.GetRowCount(), 5);
    // rfind with position 0 tests for a prefix; the title may go on after these words.
    EXPECT_EQ(text(table, 0, 0).rfind("Draft Pages View", 0), 0u);
    std::unique_ptr<CStringArray> first(project_.GetPageNameExt(0)), fourth(project_.GetPageNameExt(3));
    EXPECT_EQ(text(table, 2, 0), std::string(first->GetAt(0).GetString()));
    EXPECT_EQ(text(table, 4, 0), std::string(fourth->GetAt(0).GetString()));
    EXPECT_FALSE(text(table, 2, 2).empty());
    // Places left over in the last pair stay blank.
    EXPECT_EQ(text(table, 4, 1), "");
    EXPECT_FLOAT_EQ(table.GetRowHeight(1), 50);
    EXPECT_FLOAT_EQ(table.GetRowHeight(3), 50);
    EXPECT_FLOAT_EQ(table.GetRowHeight(0), 20);
    EXPECT_EQ(table.GetCell(2, 0)->m_style, 2);
    EXPECT_EQ(table.GetPageBreakAfter(), 1);
    EXPECT_EQ(table.PictureCount(), 0u);  // pictures wait for the first drawing
}

// Three normal pages fill the first pair, so special pages 2 and 5 open the second. Slots are
// listed in the same order, normal pages first, and hold a special page as 0x8000 plus its number.
TEST_F(PageViewTablesTest, SpecialPagesFollowInTheNextRowPair) {
    sPROJECT* record = attachSynthetic(3, 1);
    specialPages(record, {2, 5});
    CTableDraftPageView table;
    table.PreparePages(&project_);
    ASSERT_EQ(table.GetRowCount(), 5);
    EXPECT_EQ(text(table, 4, 0), "Command menu page");
    EXPECT_EQ(text(table, 4, 1), "Direct access page");
    EXPECT_EQ(text(table, 4, 2), "");
    ASSERT_EQ(table.Slots().size(), 5u);
    EXPECT_EQ(table.Slots()[3].page, 0x8002);
    EXPECT_EQ(table.Slots()[4].column, 1);

    // Without the normal pages the special pages start the first pair.
    CTableDraftPageView specialOnly;
    specialOnly.m_bShowNormalPages = 0;
    specialOnly.PreparePages(&project_);
    EXPECT_EQ(text(specialOnly, 2, 0), "Command menu page");
    EXPECT_EQ(specialOnly.GetRowCount(), 3);

    // A selection's special entries are skipped.
    CUIntArray selection;
    // Selections count normal pages from 1 and slots from 0, so entry 2 becomes slot page 1.
    selection.Add(2);
    selection.Add(0x8001 + 1);
    CTableDraftPageView selected;
    selected.m_bShowSpecialPages = 0;
    selected.PreparePages(&project_, &selection);
    EXPECT_EQ(selected.Slots().size(), 1u);
    EXPECT_EQ(selected.Slots()[0].page, 1);
}

TEST_F(PageViewTablesTest, DraftPicturesAreMadeOnTheFirstDrawingInEveryLanguage) {
    attachSynthetic(2, 2);
    CTableDraftPageView table;
    table.PreparePages(&project_);
    ASSERT_EQ(project_.EnumSelectedLanguages(), 2);
    // Two pages in two languages make four slots. All pages of the first language come before
    // those of the second, which start on a lower row.
    ASSERT_EQ(table.Slots().size(), 4u);
    EXPECT_EQ(table.Slots()[2].language, 1);
    EXPECT_GT(table.Slots()[2].row, table.Slots()[0].row);
    Canvas canvas(800, 1400);
    // The heights are fitted to the device before drawing, as in the other drawing tests here.
    table.FitRowHeights(canvas.dc);
    ASSERT_EQ(table.DrawRows(canvas.dc, -1, -1), kRpDone);
    ASSERT_EQ(table.PictureCount(), 4u);
    for (const auto& slot : table.Slots()) EXPECT_NE(table.GetCell(slot.row, slot.column)->m_pBitmap, nullptr);
    // The second drawing must reuse the bitmaps: same count and same pointer.
    CBitmap* kept = table.GetCell(table.Slots()[0].row, 0)->m_pBitmap;
    table.DrawRows(canvas.dc, -1, -1);
    EXPECT_EQ(table.PictureCount(), 4u);
    EXPECT_EQ(table.GetCell(table.Slots()[0].row, 0)->m_pBitmap, kept);
    EXPECT_GT(ink(canvas.image(), *table.GetCell(table.Slots()[0].row, 0)), 0);

    // A project with nothing attached gives title and notice and no slots, so drawing makes no
    // pictures.
    CProject none;
    CTableDraftPageView unloaded;
    unloaded.PreparePages(&none);
    EXPECT_EQ(unloaded.GetRowCount(), 2);
    EXPECT_EQ(text(unloaded, 1, 0), kNotLoadedText);
    EXPECT_EQ(text(unloaded, 0, 0), "Draft Panel Pages View");
    unloaded.DrawRows(canvas.dc, -1, -1);
    EXPECT_EQ(unloaded.PictureCount(), 0u);
}

TEST_F(PageViewTablesTest, DraftSettingsAreReadFromVersion43On) {
    CTableDraftPageView stored;
    // Both values differ from the defaults of 1 and 3, so the result shows whether the stored
    // settings were read or skipped.
    stored.m_bShowNormalPages = 0;
    stored.m_nPicturesPerRow = 4;
    for (int version : {42, 44}) {
        CMemFile file;
        {
            // The archive must be closed by the end of this scope, or its buffered data would be
            // missing when the file is rewound.
            CArchive ar(&file, CArchive::store);
            stored.Serialize(ar);
        }
        file.SeekToBegin();
        SetTemplateFileVersion(version);
        CArchive ar(&file, CArchive::load);
        CTableDraftPageView read;
        read.Serialize(ar);
        EXPECT_EQ(read.m_bShowNormalPages, version == 42 ? 1 : 0);
        EXPECT_EQ(read.m_bShowSpecialPages, 1);
        EXPECT_EQ(read.m_nPicturesPerRow, version == 42 ? 3 : 4);
    }
    // A count no view offers reads as the default.
    for (int perRow : {0, 5, 1000000000}) {
        stored.m_nPicturesPerRow = perRow;
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            stored.Serialize(ar);
        }
        file.SeekToBegin();
        SetTemplateFileVersion(50);
        CArchive ar(&file, CArchive::load);
        CTableDraftPageView read;
        read.Serialize(ar);
        EXPECT_EQ(read.m_nPicturesPerRow, 3) << perRow;
    }
    SetTemplateFileVersion(50);
}

// ---- picture of one page

TEST_F(PageViewTablesTest, OnePictureRowPerLanguageUnderItsCaption) {
    // Each round builds its own project, since the number of languages is fixed when the synthetic
    // project is made.
    for (int languages : {1, 3}) {
        SCOPED_TRACE(languages);
        CProject project;
        testsupport::SyntheticProjectSpec spec;
        spec.pages = 5;
        spec.fieldsPerPage = 1;
        spec.languages = languages;
        spec.recipes = false;
        HGLOBAL synthetic = testsupport::BuildSyntheticProject(spec);
        project.setProjectHandle(static_cast<sPROJECT*>(GlobalLock(synthetic)));
        if (languages > 1) {
            // The script has to be registered before DoUserSelection opens the dialog, which would
            // otherwise have nobody to answer it.
            win32::scriptNextDialog([](win32::DialogPilot& dialog) {
                dialog.press(724);
                dialog.press(723);
            });
            ASSERT_TRUE(project.DoUserSelection());
            project.AddLanguageAfterString(true);
        }
        CTableMirakPageView table;
        table.SetPage(4).FillFromProject(&project);
        // A caption row and a picture row per language: three languages give six rows, with
        // language k in rows 2k and 2k + 1.
        ASSERT_EQ(table.GetRowCount(), 2 * languages);
        EXPECT_FLOAT_EQ(table.GetColumnWidth(0), 120);
        std::unique_ptr<CStringArray> names(project.GetPageNameExt(4));
        for (int k = 0; k < languages; ++k) {
            EXPECT_FLOAT_EQ(table.GetRowHeight(2 * k), 14);
            EXPECT_FLOAT_EQ(table.GetRowHeight(2 * k + 1), 110);
            // Keeps the caption on the same sheet as its picture.
            EXPECT_EQ(table.GetKeepWithNext(2 * k), 1);
            const std::string suffix = datatable::LanguageSuffix(project, k).GetString();
            // The caption contains a real backslash before each quotation mark, unlike the heading
            // made by CTableDummy.
            EXPECT_EQ(text(table, 2 * k, 0), "Page 5: \\\"" + std::string(names->GetAt(k).GetString()) + "\\\" " + suffix);
            if (languages > 1) {
                const std::string name = project.GetLanguageName(project.GetSelectedLanguage(k), true).GetString();
                // The suffix brings its own leading space, so two spaces stand between the closing
                // quote and the bracket.
                EXPECT_EQ(suffix, " (" + name + ")");
            }
        }
        EXPECT_STREQ(table.m_strTitle, "Panel page 5");
        EXPECT_EQ(table.GetAlignment(), 1);
        GlobalUnlock(synthetic);
        testsupport::ReleaseProject(synthetic);
    }
}

TEST_F(PageViewTablesTest, SpecialPagesAndThePlaceholder) {
    attachSynthetic(2, 1);
    CTableMirakPageView special;
    special.SetPage(0x8008).FillFromProject(&project_);
    EXPECT_STREQ(special.m_strTitle, "Display Preview, Alarm list page");
    // The caption ends in a space because the language suffix is appended after it and is empty
    // for a single language.
    EXPECT_EQ(text(special, 0, 0), "Alarm list page ");
    EXPECT_FALSE(special.CheckEmpty(&project_));

    // Frozen from the start: a second fill keeps the grid.
    special.SetPage(0).FillFromProject(&project_);
    EXPECT_EQ(text(special, 0, 0), "Alarm list page ");

    CTableMirakPageView none;
    // Without a page there is no caption and no picture row, and the notice takes row 0.
    none.SetPage(-1).FillFromProject(&project_);
    EXPECT_EQ(none.GetRowCount(), 1);
    EXPECT_EQ(text(none, 0, 0), kNotLoadedText);
    EXPECT_TRUE(none.CheckEmpty(&project_));
    EXPECT_EQ(none.m_nNotFilled, 0);
}

TEST_F(PageViewTablesTest, APagePictureIsDrawnForTheDrawingAndFreedAfterIt) {
    // The panel model and font are set up here because this test really draws the page.
    panel(attachSynthetic(2, 1));
    CTableMirakPageView table;
    table.SetPage(0).FillFromProject(&project_);
    Canvas canvas(600, 700);
    table.FitRowHeights(canvas.dc);
    ASSERT_EQ(table.DrawRows(canvas.dc, -1, -1), kRpDone);
    // The bitmap lives for the length of the drawing. The cell's pointer must be reset along with
    // it, or it would refer to a freed bitmap.
    EXPECT_EQ(table.PictureCount(), 0u);
    EXPECT_EQ(table.GetCell(1, 0)->m_pBitmap, nullptr);
    const QImage picture = canvas.image();
    // Saved for looking at by eye; no check depends on the file.
    picture.save(QString::fromStdString((std::filesystem::temp_directory_path() / "panel_page_picture_table.png").string()));
    EXPECT_GT(ink(picture, *table.GetCell(1, 0)), 100);

    // Without a project the picture row says so and nothing is drawn.
    CProject unloaded;
    CTableMirakPageView empty;
    empty.SetPage(0).FillFromProject(&unloaded);
    Canvas blank(600, 700);
    empty.FitRowHeights(blank.dc);
    empty.DrawRows(blank.dc, -1, -1);
    EXPECT_EQ(text(empty, 1, 0), kNotLoadedText);
    EXPECT_TRUE(empty.CheckEmpty(&unloaded));
}

// The table printed into a PDF, and the PDF rasterised by poppler's
// pdftoppm, which shares nothing with our drawing: the picture is there.
TEST_F(PageViewTablesTest, APrintedPagePictureIsNotBlank) {
    panel(attachSynthetic(2, 1));
    CTableMirakPageView table;
    table.SetPage(0).FillFromProject(&project_);
    // A printer named PDF is put in the list, so the test does not depend on the printers of the
    // machine.
    win32::setInstalledPrintersForTesting(std::vector<std::string>{"PDF"});
    testsupport::TempFolder folder;
    const std::string pdf = (folder.path() / "page.pdf").string();
    HDC dc = CreateDC("WINSPOOL", "PDF", pdf.c_str(), nullptr);
    ASSERT_NE(dc, nullptr);
    DOCINFO document{};
    document.cbSize = sizeof document;
    document.lpszDocName = "page picture";
    document.lpszOutput = pdf.c_str();
    ASSERT_GT(StartDoc(dc, &document), 0);
    ASSERT_GT(StartPage(dc), 0);
    // The heights are fitted to the printer's device context and not to a screen canvas, as the
    // cell rectangles used below come from this drawing.
    table.FitRowHeights(dc);
    EXPECT_EQ(table.DrawRows(dc, -1, -1), kRpDone);
    EndPage(dc);
    // The document is ended and the context deleted before the rasteriser opens the file, so that
    // the PDF is complete.
    EndDoc(dc);
    DeleteDC(dc);
    win32::setInstalledPrintersForTesting(std::nullopt);
    const CSimpleTableCell& cell = *table.GetCell(1, 0);

    const std::string raster = (folder.path() / "page").string();
    // With -singlefile pdftoppm adds just .png to the given name, without a page number. A missing
    // tool gives a nonzero result and fails here.
    ASSERT_EQ(std::system(("pdftoppm -r 96 -png -singlefile " + pdf + " " + raster).c_str()), 0);
    const QImage printed(QString::fromStdString(raster + ".png"));
    ASSERT_FALSE(printed.isNull());
    printed.save(QString::fromStdString((std::filesystem::temp_directory_path() / "panel_page_picture_pdf.png").string()));
    // The printer's margins move the page; the caption stays above the band.
    int dark = 0;
    // The search starts 60 pixels below the cell's top, so that a shifted caption is not counted
    // as picture, and reaches 100 pixels past its right edge to allow for the margin.
    for (int y = cell.top + 60; y < std::min(cell.bottom, printed.height()); ++y)
        for (int x = std::max(cell.left, 0); x < std::min(cell.right + 100, printed.width()); ++x)
            dark += qGray(printed.pixel(x, y)) < 128;
    EXPECT_GT(dark, 100);
}

}  // namespace
