// Character shapes on a graphic panel of the program folder as it ships are
// drawn in the panel's cells with the display type's own panel font: each
// cell shows the glyph of the shipped font file, pixel for pixel.
#include <filesystem>
#include <string>
#include <vector>

#include "EditorFixture.h"
#include "PageDrawing.h"
#include "afxui/Gdi.h"
#include "pageview/views/PageView.h"
#include "pageview/views/PanelWindow.h"
#include "shell/document/PavimoDoc.h"
#include "testsupport/FreeTypeReader.h"
#include "win32/ini.h"
#include "win32ui/gdi_dib.h"
#include "win32ui/testing.h"

namespace {

constexpr UINT kCharRectTool = 33021;
constexpr int kFirstCode = 32;

// A picture the size of the panel that an object is drawn into.
class Canvas {
public:
    Canvas(int width, int height) {
        memory = CreateCompatibleDC(nullptr);
        bitmap = CreateCompatibleBitmap(memory, width, height);
        old = SelectObject(memory, reinterpret_cast<HGDIOBJ>(bitmap));
        PatBlt(memory, 0, 0, width, height, WHITENESS);
        dc.Attach(memory);
    }
    ~Canvas() {
        dc.Detach();
        SelectObject(memory, old);
        DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
        DeleteDC(memory);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    COLORREF At(int x, int y) const { return GetPixel(memory, x, y); }

    HDC memory = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    CDC dc;
};

// The display types of the shipped graphic models, with their panel models.
struct GraphicModel {
    const char* file;
    int displayType;
    int code;
};

void PrintTo(const GraphicModel& model, std::ostream* out) { *out << model.file; }

class PanelTextCellsTest : public shelltest::EditorFixture, public ::testing::WithParamInterface<GraphicModel> {
protected:
    void SetUp() override {
        shipIniFiles();
        const GraphicModel& model = GetParam();
        std::string main = shelltest::shippedFile("Pavimo32.ini");
        main.replace(main.find("[Panel Setup]\n"), 14,
                     "[Panel Setup]\nDisplayType=" + std::to_string(model.displayType) + "\nModelFileName=" +
                         model.file + "\nModelCode=" + std::to_string(model.code) + "\n");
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

    // The shipped font file of the project's display type, as FreeType reads it.
    glyphs::testing::FreeTypeFont ShippedPanelFont(std::string& file) {
        const sDISPLAYREC& display = PanelWindow().display;
        const std::string section = display.sectionName;
        char name[64] = "";
        const std::string ini = (folder.path() / "DISPLAYS32.INI").string();
        GetPrivateProfileString(section.c_str(), "Font", "", name, sizeof name, ini.c_str());
        char fileName[64] = "";
        GetPrivateProfileString((section + " Fonts").c_str(), name, "", fileName, sizeof fileName, ini.c_str());
        file = (std::filesystem::path(win32::programFolder()) / fileName).string();
        return glyphs::testing::readWithFreeType(file, 256 - kFirstCode);
    }

    // Fails when the cell at (left, top) of the canvas is not the glyph:
    // every ink pixel of the glyph has one colour and every other pixel another.
    static void ExpectCellShowsGlyph(const Canvas& canvas, int left, int top, int width, int height,
                                     const std::vector<std::vector<unsigned char>>& rows, int code) {
        SCOPED_TRACE("code " + std::to_string(code));
        ASSERT_EQ(static_cast<int>(rows.size()), height);
        const auto ink = [&](int x, int y) { return (rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x / 8)] >> (7 - x % 8)) & 1; };
        COLORREF inkColour = CLR_INVALID, paperColour = CLR_INVALID;
        std::string drawn, expected;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const COLORREF pixel = canvas.At(left + x, top + y);
                COLORREF& colour = ink(x, y) ? inkColour : paperColour;
                if (colour == CLR_INVALID) colour = pixel;
                expected += ink(x, y) ? '#' : '.';
                drawn += pixel == inkColour && inkColour != CLR_INVALID ? '#' : (pixel == paperColour ? '.' : '?');
            }
            expected += '\n';
            drawn += '\n';
        }
        EXPECT_NE(inkColour, paperColour);
        EXPECT_EQ(drawn, expected);
    }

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
    const auto glyph = [&](int code) -> const std::vector<std::vector<unsigned char>>& {
        return font.glyphs[static_cast<std::size_t>(code - kFirstCode)];
    };
    // The frame of the first style: corners top left, top right, bottom
    // left, bottom right, then the horizontal and vertical edges.
    ExpectCellShowsGlyph(canvas, r.left, r.top, cellW, cellH, glyph(218), 218);
    ExpectCellShowsGlyph(canvas, r.right - cellW, r.top, cellW, cellH, glyph(191), 191);
    ExpectCellShowsGlyph(canvas, r.left, r.bottom - cellH, cellW, cellH, glyph(192), 192);
    ExpectCellShowsGlyph(canvas, r.right - cellW, r.bottom - cellH, cellW, cellH, glyph(217), 217);
    ExpectCellShowsGlyph(canvas, r.left + cellW, r.top, cellW, cellH, glyph(196), 196);
    ExpectCellShowsGlyph(canvas, r.left, r.top + cellH, cellW, cellH, glyph(179), 179);
}

INSTANTIATE_TEST_SUITE_P(ShippedModels, PanelTextCellsTest,
                         ::testing::Values(GraphicModel{"MG320.dat", 12, 320}, GraphicModel{"MC640.dat", 14, 640},
                                           GraphicModel{"MC800.dat", 16, 800}),
                         [](const ::testing::TestParamInfo<GraphicModel>& info) {
                             return std::string(info.param.file).substr(0, std::string(info.param.file).find('.'));
                         });

}  // namespace
