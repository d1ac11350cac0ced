// A text typed with the keyboard onto a graphic panel's page in the started
// editor, the model chosen in Panel Setup and the text tool taken from the
// Insert menu with the mouse: saved, the project opened again shows the
// typed characters in the panel's cells, each the glyph of the shipped
// panel font as FreeType reads it.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "../EditorFixture.h"
#include "../PageDrawing.h"
#include "../PanelCells.h"
#include "PavimoSession.h"
#include "model/text/StaticText.h"
#include "testsupport/RealInput.h"
#include "testsupport/TempFolder.h"

namespace {

using namespace std::chrono_literals;

constexpr UINT kTextTool = 33019;
constexpr char kTyped[] = "Pump 7";

using pavimoinput::GraphicModel;

class PanelTextInputTest : public shelltest::EditorFixture, public ::testing::WithParamInterface<GraphicModel> {
};

TEST_P(PanelTextInputTest, TypedTextIsDrawnInThePanelFontsCells) {
    testsupport::TempFolder projects;
    {
        const pavimoinput::KeptEditorSettings settings;
        realinput::Display display;
        realinput::Program pavimo = display.start("Pavimo");
        const realinput::Window project = pavimoinput::newProject(display, projects.path());
        ASSERT_NE(project, 0u) << "the new project did not open";
        ASSERT_TRUE(pavimoinput::choosePanelModel(display, project, GetParam().listPosition));
        display.activate(project);
        // Insert > Text, then a click in the middle of the page, where the
        // text is typed at once.
        pavimoinput::clickOnScreen(display, project, 143, 28);
        display.sync();
        pavimoinput::clickOnScreen(display, project, 162, 48);
        pavimoinput::clickOnScreen(display, project, 760, 520);
        display.type(kTyped);
        display.screenshot("typed");
        const bool saved = pavimoinput::saveByKey(display, project);
        EXPECT_TRUE(saved) << "the title still says changed: " << display.title(project);
        display.screenshot("saved");
        display.key("alt+F4");
        ASSERT_TRUE(pavimo.waitForExit(60s)) << "Pavimo still runs after its window was closed";
        EXPECT_EQ(pavimo.exitCode(), 0);
    }
    CPavimoDoc* doc = openOnShippedFolder(projects.path() / "Demo.ppr");
    ASSERT_NE(doc, nullptr);
    CPageView* view = shelltest::pageViewOf(doc);
    CPavOb* text = shelltest::objectOfKind(view, kTextTool);
    ASSERT_NE(text, nullptr) << "no text on the page";
    const auto* chunk = dynamic_cast<const CStaticText*>(text->GetChunk());
    ASSERT_NE(chunk, nullptr);
    EXPECT_EQ(chunk->GetText(0), kTyped);

    std::string file;
    const glyphs::testing::FreeTypeFont font = shelltest::ShippedPanelFont(file);
    ASSERT_TRUE(font.loaded) << file;
    const int cellW = PanelWindow().display.charWidth, cellH = PanelWindow().display.charHeight;
    const model::Rect r = text->GetChunk()->GetRect().Normalized();
    ASSERT_GE(r.right - r.left, static_cast<LONG>(std::strlen(kTyped)) * cellW);
    // A colour panel's text is light on the page's colour, which it leaves.
    shelltest::Canvas canvas(r.right + cellW, r.bottom + cellH, RGB(0, 0, 128));
    text->SetCropMarks(0);
    text->Draw(&canvas.dc);
    for (std::size_t i = 0; i < std::strlen(kTyped); ++i)
        if (kTyped[i] != ' ')
            shelltest::ExpectCellShowsGlyph(canvas, r.left + static_cast<int>(i) * cellW, r.top, cellW, cellH, font,
                                            static_cast<unsigned char>(kTyped[i]));
}

INSTANTIATE_TEST_SUITE_P(ShippedModels, PanelTextInputTest,
                         ::testing::Values(GraphicModel{"MG320", 2}, GraphicModel{"MC640", 0}, GraphicModel{"MC800", 1}),
                         [](const ::testing::TestParamInfo<GraphicModel>& info) { return std::string(info.param.name); });

}  // namespace
