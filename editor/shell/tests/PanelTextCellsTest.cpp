// Character shapes on a graphic panel of the program folder as it ships are
// drawn in the panel's cells with the display type's own panel font: each
// cell shows the glyph of the shipped font file, pixel for pixel.
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "EditorFixture.h"
#include "PageDrawing.h"
#include "PanelCells.h"
#include "pageview/views/PageView.h"
#include "kernel/objects/PanelWindow.h"
#include "shell/document/PavimoDoc.h"
#include "shell/project/ProjectData.h"
#include "shell/project/ProjectDataFile.h"
#include "win32ui/testing.h"

namespace {

using shelltest::Canvas;
using shelltest::ExpectCellShowsGlyph;
using shelltest::ShippedPanelFont;

constexpr UINT kCharRectTool = 33021;

// The display types of the shipped graphic models, with their panel models.
struct GraphicModel {
    const char* file;
    int displayType;
    int code;
    int version = 0;  // firmware version the main INI file names, 0 for none
};

void PrintTo(const GraphicModel& model, std::ostream* out) { *out << model.file; }

class PanelTextCellsTest : public shelltest::EditorFixture, public ::testing::WithParamInterface<GraphicModel> {
protected:
    void SetUp() override {
        shipIniFiles();
        const GraphicModel& model = GetParam();
        std::string main = shelltest::mainIniWithPanelSetup(
            "DisplayType=" + std::to_string(model.displayType) + "\nModelFileName=" + model.file +
            "\nModelCode=" + std::to_string(model.code) + "\n" +
            (model.version ? "ModelSWVersion=" + std::to_string(model.version) + "\n" : ""));
        writeIni("Pavimo32.ini", main);
        writeIni(std::string("Panels/") + model.file, shelltest::shippedFile(std::string("Panels/") + model.file));
        ASSERT_TRUE(start());
        newProjectThroughWizard("Cells");
        doc = app->GetCurrentDoc();
        ASSERT_NE(doc, nullptr);
    }
    void TearDown() override {
        win32::clearDialogScripts();
        EditorFixture::TearDown();
    }

    CPageView* View() { return shelltest::pageViewOf(doc); }

    void Draw(UINT tool, int x1, int y1, int x2, int y2) { shelltest::dragWithTool(View(), tool, x1, y1, x2, y2); }

    CPavOb* ObjectOfKind(UINT kind) { return shelltest::objectOfKind(View(), kind); }

    CPavimoDoc* doc = nullptr;
};

// A framed character rectangle drawn with the tool shows the font's frame
// characters in its corner and edge cells, not a desktop face's rendering
// of their code-page codes.
TEST_P(PanelTextCellsTest, ACharacterRectangleShowsThePanelFontsFrameGlyphs) {
    std::string file;
    const glyphs::testing::FreeTypeFont font = ShippedPanelFont(file);
    ASSERT_TRUE(font.loaded) << file;
    const sDISPLAYREC& display = PanelWindow().display;
    const int cellW = display.charWidth, cellH = display.charHeight;
    ASSERT_GT(cellW, 0);
    Draw(kCharRectTool, 2 * cellW + 2, 2 * cellH + 2, 8 * cellW - 2, 6 * cellH - 2);
    CPavOb* rect = ObjectOfKind(kCharRectTool);
    ASSERT_NE(rect, nullptr);
    const model::Rect r = rect->GetChunk()->GetRect().Normalized();
    ASSERT_GE(r.right - r.left, 3 * cellW);
    ASSERT_GE(r.bottom - r.top, 3 * cellH);

    Canvas canvas(r.right + cellW, r.bottom + cellH);
    // The crop marks at the corners are the editor's, not the panel's.
    rect->SetCropMarks(0);
    rect->Draw(&canvas.dc);
    // The frame of the first style: corners top left, top right, bottom
    // left, bottom right, then the horizontal and vertical edges.
    ExpectCellShowsGlyph(canvas, r.left, r.top, cellW, cellH, font, 218);
    ExpectCellShowsGlyph(canvas, r.right - cellW, r.top, cellW, cellH, font, 191);
    ExpectCellShowsGlyph(canvas, r.left, r.bottom - cellH, cellW, cellH, font, 192);
    ExpectCellShowsGlyph(canvas, r.right - cellW, r.bottom - cellH, cellW, cellH, font, 217);
    ExpectCellShowsGlyph(canvas, r.left + cellW, r.top, cellW, cellH, font, 196);
    ExpectCellShowsGlyph(canvas, r.left, r.top + cellH, cellW, cellH, font, 179);
}

INSTANTIATE_TEST_SUITE_P(ShippedModels, PanelTextCellsTest,
                         ::testing::Values(GraphicModel{"MG320.dat", 12, 320}, GraphicModel{"MC640.dat", 14, 640},
                                           GraphicModel{"MC800.dat", 16, 800}),
                         [](const ::testing::TestParamInfo<GraphicModel>& info) {
                             return std::string(info.param.file).substr(0, std::string(info.param.file).find('.'));
                         });

// A project saved here names its panel font and opens without a word; a
// project file that names none, opened, tells the user once that the font
// last used is taken (here the display type's), and its image then names it.
class FontInformationTest : public PanelTextCellsTest {
protected:
    // The panel font name the project image keeps: the bitmap font's on
    // panels that show one, the download characters' on the others.
    static char* FontNameIn(sPROJECT& project) {
        const bool bitmapFont = (PanelWindow().display.displayFlags & SETUP_BITMAP_FONT_DISPLAY) != 0;
        return reinterpret_cast<char*>(&project) + (bitmapFont ? 734 : 494);
    }
    std::string DisplayTypeFont() {
        char name[64] = "";
        GetPrivateProfileString(PanelWindow().display.sectionName, "Font", "", name, sizeof name,
                                (folder.path() / "DISPLAYS32.INI").string().c_str());
        return name;
    }
    std::vector<std::string> Shown() {
        std::vector<std::string> texts;
        for (const auto& box : boxes.shown()) texts.push_back(box.text);
        return texts;
    }
};

TEST_P(FontInformationTest, AProjectNamingNoFontIsToldWhichFontItIsGiven) {
    EXPECT_EQ(Shown(), std::vector<std::string>{}) << "a new project names its font without a word";
    const std::string path = doc->GetPathName().GetString();
    ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
    doc->OnCloseDocument();
    app->OpenDocumentFile(path.c_str());
    doc = app->GetCurrentDoc();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(Shown(), std::vector<std::string>{}) << "a saved project names its font";
    const std::string font = DisplayTypeFont();
    ASSERT_FALSE(font.empty());
    EXPECT_EQ(std::string(FontNameIn(*doc->GetProject()), 0, 8), font.substr(0, 8));

    // The same project's data file as an earlier editor wrote it, without
    // the font's name.
    doc->CommitToImage(doc->GetCommitTarget());
    std::memset(FontNameIn(*doc->GetProject()), 0, 8);
    const std::string data = std::filesystem::path(path).replace_extension(".mpr").string();
    ASSERT_TRUE(std::filesystem::exists(data));
    // (Written beside it: the open project keeps its files locked.)
    ASSERT_TRUE(WriteProjectDataFile(data + ".old", g_hProject)) << ::testing::PrintToString(Shown());
    doc->OnCloseDocument();
    std::filesystem::rename(data + ".old", data);
    boxes.clear();
    app->OpenDocumentFile(path.c_str());
    doc = app->GetCurrentDoc();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(Shown(), std::vector<std::string>{"The Project does not contain the Font information. Previously used "
                                                "font will be selected"});
    EXPECT_EQ(PanelWindow().fonts[0].faceName, font) << "the display type's font is drawn with";
    EXPECT_EQ(std::string(FontNameIn(*doc->GetProject()), 0, 8), font.substr(0, 8));

}

INSTANTIATE_TEST_SUITE_P(ShippedModels, FontInformationTest,
                         ::testing::Values(GraphicModel{"MK40.dat", 1, 40, 120}, GraphicModel{"MG320.dat", 12, 320, 250},
                                           GraphicModel{"MC800.dat", 16, 800, 600}),
                         [](const ::testing::TestParamInfo<GraphicModel>& info) {
                             return std::string(info.param.file).substr(0, std::string(info.param.file).find('.'));
                         });

}  // namespace
