// The keyboard property sheet driven as a user would: the predefined panel
// models, a panel too small for the keys, what undo takes back, the settings
// an older file lacks, and a bitmap that does not load. The pages are also
// written as "pages/108.png", "pages/3003.png" and "pages/3004.png".
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "keypad/MirButton.h"
#include "keypad/MirKeyModel.h"
#include "keypad/ModelSheet.h"
#include "win32ui/application.h"
#include "win32ui/controls.h"
#include "win32ui/messages.h"
#include "win32ui/testing.h"

using namespace keypad;
using M = CMirKeyModel;

namespace {

// Each test gets a fresh model, a folder of its own with a small displays.ini, and a sink that
// records message boxes for the test to read. The sheet itself lives only inside run, so a script
// has to copy out whatever the test wants to check afterwards.
class ModelSheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        win32::ensureGuiApplication();
        // The process id in the name keeps test processes that run at the same time out of each
        // other's folder.
        folder = std::filesystem::temp_directory_path() / ("keypad-sheet-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        // The first section maps each offered name to the section with its numbers. "Small" points
        // to a section MS that is not written, so the list can be checked with an entry that has
        // no numbers. The temporary stream closes at the end of the statement, so the file is
        // complete before a sheet reads it.
        std::ofstream(folder / "displays.ini") << "[Panel Model]\nText 40x16=MT40\nSmall=MS\n"
                                                  "[MT40]\nRows=16\nColumns=40\nCharWidth=6\nCharHeight=8\n";
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Runs the sheet with the script on it; true when OK ended it.
    bool run(const std::function<void(CODMirModelPropSheet&, win32::DialogPilot&)>& script) {
        CODMirModelPropSheet sheet(model, viewport);
        // The file has to be set before DoModal, because the page reads its list while the dialog
        // is up.
        sheet.m_panel.m_modelsFile = folder / "displays.ini";
        // The script is registered first, since DoModal does not return until the dialog has
        // ended. It holds references to the sheet and the script, both of which outlive the
        // dialog.
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) { script(sheet, pilot); });
        // Any result but OK leaves here, so a cancelled sheet never reaches ApplyChanges.
        if (sheet.DoModal() != IDOK) return false;
        sheet.ApplyChanges();
        return true;
    }
    static HWND page(CODMirModelPropSheet& sheet, int index) {
        // A property page gets its window when it is first activated, so the page is made active
        // and pending messages are worked off before its handle is asked for.
        sheet.SetActivePage(index);
        win32::DialogPilot::settle();
        return sheet.GetPage(index)->GetSafeHwnd();
    }
    std::vector<std::string> messages() const {
        std::vector<std::string> texts;
        for (const auto& box : boxes.shown()) texts.push_back(box.text);
        return texts;
    }

    std::filesystem::path folder;
    M model;  // panel 640 x 400, grid 8 x 16, 16 colours
    diagram::CODViewport viewport;
    // Takes the message boxes in place of a user, so a refusal or a failed load does not stop the
    // test waiting for a click.
    win32::MessageBoxSink boxes;
};

TEST_F(ModelSheetTest, aPredefinedModelSetsGridAndPanelFromItsCharacterCells) {
    std::vector<std::string> offered;
    ASSERT_TRUE(run([&](CODMirModelPropSheet& sheet, win32::DialogPilot& pilot) {
        std::filesystem::create_directories("pages");
        win32::renderWindowToPng(page(sheet, 0), "pages/108.png");
        win32::renderWindowToPng(page(sheet, 1), "pages/3003.png");
        // The controls belong to the page window, so they need a pilot of their own; OK belongs to
        // the sheet and is pressed through the outer one.
        win32::DialogPilot panel(page(sheet, 2));
        offered = panel.items(CODMirModelPPPanel::ModelList);
        panel.chooseText(CODMirModelPPPanel::ModelList, "Text 40x16");
        win32::renderWindowToPng(panel.dialog(), "pages/3004.png");
        pilot.press(IDOK);
    }));
    EXPECT_EQ(offered, (std::vector<std::string>{"Text 40x16", "Small"}));
    // The grid takes the size of one character, 6 x 8, and the panel follows from the cell counts:
    // 40 columns x 6 = 240 wide and 16 rows x 8 = 128 high.
    EXPECT_EQ(model.GetIntProperty(M::GridWidth), 6);
    EXPECT_EQ(model.GetIntProperty(M::GridHeight), 8);
    EXPECT_EQ(model.GetIntProperty(M::PanelWidth), 240);
    EXPECT_EQ(model.GetIntProperty(M::PanelHeight), 128);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(ModelSheetTest, aPanelSmallerThanTheKeysIsRefusedWhileTheGridChangeApplies) {
    auto* key = static_cast<CMirButton*>(model.AppendChild(std::make_unique<CMirButton>()));
    key->InitSymbol(48, 32);
    // The key ends at x = 144 on the old grid, so a panel 100 wide could not hold it even before
    // the grid grows.
    key->SetBounds({96, 64, 144, 96});
    ASSERT_TRUE(run([&](CODMirModelPropSheet& sheet, win32::DialogPilot& pilot) {
        win32::DialogPilot panel(page(sheet, 2));
        panel.setText(CODMirModelPPPanel::GridWidthEdit, "16");
        panel.setText(CODMirModelPPPanel::PanelWidthEdit, "100");
        pilot.press(IDOK);
    }));
    // The refusal covers the panel size alone: OK still ends the sheet, the grid width becomes 16,
    // and the panel keeps its 640.
    EXPECT_EQ(messages(), std::vector<std::string>{"Keyboard too big"});
    EXPECT_EQ(model.GetIntProperty(M::GridWidth), 16);
    EXPECT_EQ(model.GetIntProperty(M::PanelWidth), 640);
}

TEST_F(ModelSheetTest, undoTakesBackGridPanelColoursNameAndBitmapButNotTheDirectSettings) {
    // Nothing creates this file in the fresh folder, so loading it is sure to fail.
    const auto bitmap = (folder / "missing.bmp").string();
    ASSERT_TRUE(run([&](CODMirModelPropSheet& sheet, win32::DialogPilot& pilot) {
        win32::DialogPilot general(page(sheet, 0));
        general.setText(CODMirModelPPGeneral::NameEdit, "Numbers");
        general.chooseText(CODMirModelPPGeneral::ColorsList, "2");
        general.check(CODMirModelPPGeneral::AvoidCheck, true);
        general.chooseText(CODMirModelPPGeneral::HorzAlignList, "Right");
        win32::DialogPilot background(page(sheet, 1));
        background.setText(CODMirModelPPBgnd::BitmapEdit, bitmap);
        background.check(CODMirModelPPBgnd::BorderCheck, true);
        win32::DialogPilot panel(page(sheet, 2));
        panel.setText(CODMirModelPPPanel::GridHeightEdit, "8");
        panel.setText(CODMirModelPPPanel::PanelHeightEdit, "200");
        pilot.press(IDOK);
    }));
    // The path stays although the picture did not load.
    EXPECT_EQ(messages(), std::vector<std::string>{"Can't load bitmap:" + bitmap});
    EXPECT_EQ(model.Properties().GetText(M::BackgroundBitmap), bitmap);
    EXPECT_FALSE(model.GetBackgroundImage().has_value());
    EXPECT_EQ(model.GetIntProperty(M::NumColors), 2);
    EXPECT_EQ(model.GetPalette().GetColorCount(), 2);
    EXPECT_EQ(model.Properties().GetText(M::KeyboardName), "Numbers");
    EXPECT_EQ(model.GetIntProperty(M::HorzAlignment), 2);

    // Undo returns false once the history is empty. Running it dry keeps the test free of how many
    // steps the sheet recorded.
    while (model.Undo()) {}
    EXPECT_EQ(model.GetIntProperty(M::GridHeight), 16);
    EXPECT_EQ(model.GetIntProperty(M::PanelHeight), 400);
    EXPECT_EQ(model.GetIntProperty(M::NumColors), 16);
    EXPECT_EQ(model.Properties().GetText(M::KeyboardName), "Keyboard");
    EXPECT_EQ(model.Properties().GetText(M::BackgroundBitmap), "");
    EXPECT_EQ(model.GetIntProperty(M::AvoidField), 1);
    // Border and alignment are written past the undo history, so they keep the values set in the
    // sheet even after everything else is back.
    EXPECT_EQ(model.GetIntProperty(M::Border), 1);
    EXPECT_EQ(model.GetIntProperty(M::HorzAlignment), 2);
}

TEST_F(ModelSheetTest, settingsAnOlderFileLacksAreAddedWithTheirDefaultsWhenTheSheetOpens) {
    // Removing the settings leaves the model as if it had been read from a file that never stored
    // them.
    for (int id : {M::KeyboardName, M::BackgroundBitmap, M::AbsoluteCoordinates, M::Border, M::BorderFaceColor,
                   M::BorderShadowColor, M::BorderLineColor, M::BackColor})
        model.Properties().Remove(id);
    LRESULT faceColour = -1;
    std::string name;
    // The sheet is cancelled on purpose: the settings found below must have been added when it
    // opened, not by OK.
    EXPECT_FALSE(run([&](CODMirModelPropSheet& sheet, win32::DialogPilot& pilot) {
        name = win32::DialogPilot(page(sheet, 0)).text(CODMirModelPPGeneral::NameEdit);
        const HWND face = win32::DialogPilot(page(sheet, 1)).control(CODMirModelPPBgnd::FaceList);
        // The combo keeps the colour of each line as item data, so the colour is read from the
        // selected line and not from its text.
        faceColour = SendMessage(face, CB_GETITEMDATA, SendMessage(face, CB_GETCURSEL, 0, 0), 0);
        pilot.press(IDCANCEL);
    }));
    // This default comes from the sheet and differs from the "Keyboard" that a new model starts
    // with.
    EXPECT_EQ(name, "Default Kbd Name");
    // The fallback -1 tells a missing setting from one stored as 0, which matters for the line
    // colour and the border.
    EXPECT_EQ(model.Properties().GetInt(M::BorderFaceColor, -1), 0xC0C0C0);
    EXPECT_EQ(model.Properties().GetInt(M::BorderShadowColor, -1), 0x505050);
    EXPECT_EQ(model.Properties().GetInt(M::BorderLineColor, -1), 0);
    EXPECT_EQ(model.Properties().GetInt(M::BackColor, -1), 0xFFFFFF);
    EXPECT_EQ(model.Properties().GetInt(M::Border, -1), 0);
    // The face combo shows the palette's silver.
    EXPECT_EQ(faceColour & 0xFFFFFF, 0xC0C0C0);  // a palette entry carries its palette flag
}

// The settings OK sets outside the undo history still make the keypad one to
// save, each on its own; an OK with nothing touched makes none. (Exit then
// asks, as the real-input day shows for the fields a person reaches.)
TEST_F(ModelSheetTest, eachDirectSettingChangedMarksTheKeypadChangedAndAnUntouchedOkDoesNot) {
    // One row stands for one run of the sheet: the page to open, the single change to make there,
    // and the setting that must differ afterwards.
    struct Row {
        const char* field;
        int page;  // 0 General, 1 Background
        std::function<void(win32::DialogPilot&)> change;
        int property;  // the setting that changes, -1 for none
    };
    // Each change takes the other state or line than the one shown.
    const auto toggle = [](int id) { return [id](win32::DialogPilot& p) { p.check(id, !p.isChecked(id)); }; };
    const auto otherLine = [](int id) {
        return [id](win32::DialogPilot& p) { ASSERT_TRUE(p.choose(id, p.selection(id) == 1 ? 0 : 1)); };
    };
    using G = CODMirModelPPGeneral;
    using B = CODMirModelPPBgnd;
    const Row rows[] = {
        {"nothing touched", 0, [](win32::DialogPilot&) {}, -1},
        {"Avoid field", 0, toggle(G::AvoidCheck), M::AvoidField},
        {"Absolute coordinates", 0, toggle(G::AbsoluteCheck), M::AbsoluteCoordinates},
        {"horizontal alignment", 0, otherLine(G::HorzAlignList), M::HorzAlignment},
        {"horizontal origin", 0, otherLine(G::HorzFromList), M::HorzFrom},
        {"vertical alignment", 0, otherLine(G::VertAlignList), M::VertAlignment},
        {"vertical origin", 0, otherLine(G::VertFromList), M::VertFrom},
        // A click on a line of the multiple-choice list turns that kind over.
        {"Associated Fields", 0, [](win32::DialogPilot& g) { ASSERT_TRUE(g.choose(G::FieldList, 2)); },
         M::AssociatedFields},
        {"Border", 1, toggle(B::BorderCheck), M::Border},
        {"back colour", 1, otherLine(B::ColorList), M::BackColor},
        {"face colour", 1, otherLine(B::FaceList), M::BorderFaceColor},
        {"shadow colour", 1, otherLine(B::ShadowList), M::BorderShadowColor},
        {"line colour", 1, otherLine(B::LineList), M::BorderLineColor},
        {"transparent colour", 1, otherLine(B::TransparentList), M::TransparentColor},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.field);
        // The rows share one model and their changes add up, so the flag is cleared before each
        // run.
        model.SetModified(false);
        // This is a copy, not a reference, so it keeps the values from before this row while the
        // sheet changes the model.
        const diagram::CODPropertyContainer before = model.Properties();
        ASSERT_TRUE(run([&](CODMirModelPropSheet& sheet, win32::DialogPilot& pilot) {
            // Both pages shown, so OK applies both.
            page(sheet, 1);
            win32::DialogPilot changed(page(sheet, row.page));
            row.change(changed);
            pilot.press(IDOK);
        }));
        EXPECT_EQ(model.IsModified(), row.property >= 0);
        // Each setting is compared, so a control wired to a second setting is caught as well. In
        // the untouched row the property is -1, which matches no id, and all settings must stay
        // equal.
        for (const auto& [id, value] : before.Items()) {
            const diagram::ODPropertyValue* now = model.Properties().Find(id);
            ASSERT_NE(now, nullptr) << "setting " << id;
            if (id == row.property) EXPECT_NE(*now, value) << "the change was not applied";
            else EXPECT_EQ(*now, value) << "setting " << id << " changed too";
        }
    }
}

TEST(PanelModels, aMissingFileOrSectionGivesNoneAndMissingNumbersAreZero) {
    EXPECT_TRUE(ReadPanelModels("/nonexistent/displays.ini").empty());
    const auto file = std::filesystem::temp_directory_path() / ("keypad-models-" + std::to_string(::getpid()) + ".ini");
    // "Bare" names a section that is not in the file. The entry is still listed, with its numbers
    // left at zero.
    std::ofstream(file) << "[Panel Model]\nBare=Nothing\n";
    const auto models = ReadPanelModels(file);
    ASSERT_EQ(models.size(), 1u);
    EXPECT_EQ(models[0].name, "Bare");
    EXPECT_EQ(models[0].rows + models[0].columns + models[0].charWidth + models[0].charHeight, 0);
    std::filesystem::remove(file);
}

}  // namespace
