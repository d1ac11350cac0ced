// A new project on each panel model of the program folder as it ships, the
// model chosen in Panel Setup with the mouse: the Insert menu offers every
// object the model's file allows and greys the rest, as the screen shows
// it; the project saved and opened again keeps the model.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../EditorFixture.h"
#include "PavimoSession.h"
#include "../ShippedModels.h"
#include "testsupport/RealInput.h"
#include "testsupport/TempFolder.h"

namespace {

using namespace std::chrono_literals;

using shelltest::expectedInsertMenu;
using shelltest::ShippedModel;

std::string Pattern(const std::vector<bool>& items) {
    std::string out;
    for (bool on : items) out += on ? '+' : '-';
    return out;
}

class ModelToolsInputTest : public shelltest::EditorFixture, public ::testing::WithParamInterface<ShippedModel> {
protected:
    // The saved project opened by an editor of this process with the
    // shipped INI files and panel models: its model's name.
    std::string reopenedModel(const std::filesystem::path& project) {
        shipIniFiles();
        const std::filesystem::path panels = std::filesystem::path(win32::programFolder()) / "Panels";
        for (const auto& entry : std::filesystem::directory_iterator(panels))
            writeIni("Panels/" + entry.path().filename().string(),
                     shelltest::shippedFile("Panels/" + entry.path().filename().string()));
        if (!start()) return {};
        app->OpenDocumentFile(project.string().c_str());
        CPavimoDoc* reopened = app->GetCurrentDoc();
        return reopened ? reopened->GetPanelModelChunk()->GetRecord()->modelName : "";
    }
};

TEST_P(ModelToolsInputTest, TheInsertMenuOffersWhatTheChosenModelAllows) {
    const ShippedModel& model = GetParam();
    testsupport::TempFolder projects;
    {
        const pavimoinput::KeptEditorSettings settings;
        realinput::Display display;
        realinput::Program pavimo = display.start("Pavimo");
        const realinput::Window project = pavimoinput::newProject(display, projects.path());
        ASSERT_NE(project, 0u) << "the new project did not open";
        ASSERT_TRUE(pavimoinput::choosePanelModel(display, project, model.listPosition));
        // The Insert title of the menu bar, clicked: its pop-up opens with no
        // item under the pointer.
        display.activate(project);
        pavimoinput::clickOnScreen(display, project, 143, 28);
        display.sync();
        const std::vector<bool> shown = pavimoinput::shownMenuItems(display.screenshot("insert-menu"), 143, 28);
        display.key("Escape");
        EXPECT_EQ(Pattern(shown), Pattern(expectedInsertMenu(model)))
            << "Insert menu: Text Line Rectangle SVG-Line SVG-Rectangle Oval Color-Box Bitmap | six fields "
               "Dynamic-Graphics Recipe-Menu | seven touch buttons Meter Trend-Window Trend-Time-Field Video | Special-Characters Import";
        pavimoinput::saveByKey(display, project);
        display.key("alt+F4");
        ASSERT_TRUE(pavimo.waitForExit(60s)) << "Pavimo still runs after its window was closed";
        EXPECT_EQ(pavimo.exitCode(), 0);
    }
    EXPECT_EQ(reopenedModel(projects.path() / "Demo.ppr"), model.name);
}

INSTANTIATE_TEST_SUITE_P(ShippedModels, ModelToolsInputTest,
                         ::testing::Values(shelltest::kMK40, shelltest::kMG320, shelltest::kMC640,
                                           shelltest::kMC800),
                         [](const ::testing::TestParamInfo<ShippedModel>& info) { return std::string(info.param.name); });

}  // namespace
