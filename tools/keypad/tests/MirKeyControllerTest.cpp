// The keypad controller edited as a user would through its commands and
// clicks: inserting on the grid, the limits of scaling, the grid change of
// the keyboard sheet with its undo, and the selection pane.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "keypad/MirButton.h"
#include "keypad/MirKeyController.h"
#include "keypad/MirKeyModel.h"
#include "keypad/ModelSheet.h"
#include "keypad/SymValue.h"
#include "win32ui/application.h"
#include "win32ui/testing.h"

using namespace keypad;

namespace {

// Fixture with a model, a viewport on it and a controller on the viewport, declared in that order
// because each is built from the one before. Status texts land in panes by index, and message
// boxes are collected in boxes instead of waiting for an answer.
class ControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        win32::ensureGuiApplication();
        // The panel size is set before the initial update, so the canvas is laid out for 320 x
        // 240. Writing the properties directly, without a command, leaves no undo step.
        model.Properties().Set(CMirKeyModel::PanelWidth, int32_t{320});
        model.Properties().Set(CMirKeyModel::PanelHeight, int32_t{240});
        viewport.OnInitialUpdate();
        controller.SetStatusSink([this](int pane, const std::string& text) { panes[pane] = text; });
    }
    // A key placed directly, bounds in panel pixels.
    CMirButton* key(diagram::ODRect bounds) {
        // The model owns the key and the returned pointer stays usable as long as the key remains
        // in it. SetBounds has to come last, because InitSymbol sets the bounds of the template
        // symbol.
        auto* button = static_cast<CMirButton*>(model.AppendChild(std::make_unique<CMirButton>()));
        button->InitSymbol(bounds.Width(), bounds.Height());
        button->SetBounds(bounds);
        return button;
    }
    std::vector<std::string> messages() const {
        std::vector<std::string> texts;
        for (const auto& box : boxes.shown()) texts.push_back(box.text);
        return texts;
    }

    CMirKeyModel model;  // grid 8 x 16
    CMirKeyViewport viewport{model};
    CMirKeyController controller{viewport};
    std::string panes[3];
    win32::MessageBoxSink boxes;
};

TEST_F(ControllerTest, aClickPlacesTheInsertedKeyOnTheNearestGridPointOrIsRefusedNearTheEdge) {
    struct Case {
        int32_t x, y;
        bool placed;
        int32_t left, top;
    } cases[] = {
        {13, 20, true, 16, 16},    // 13 / 8 rounds to 2 cells, 20 / 16 to 1
        {12, 24, true, 16, 32},    // halves go away from zero
        {315, 10, false, 0, 0},    // PanelWidth - 5: no room for the key
        {10, 239, false, 0, 0},    // PanelHeight - 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        boxes.clear();
        model.RemoveAllChildren();
        // A click ends inserting whether the key was placed or refused, so the command is given
        // again for each case.
        controller.OnInsertButton();
        controller.OnLButtonDown(c.x, c.y);
        EXPECT_FALSE(controller.IsInserting());
        if (!c.placed) {
            EXPECT_EQ(model.ChildCount(), 0u);
            EXPECT_EQ(messages(), std::vector<std::string>{"Out of bounds!"});
            continue;
        }
        ASSERT_EQ(model.ChildCount(), 1u);
        EXPECT_TRUE(boxes.shown().empty());
        EXPECT_EQ(model.GetChild(0)->GetBounds(), (diagram::ODRect{c.left, c.top, c.left + 48, c.top + 32}));
        // The new key shows up in the selection pane without a further click, so placing it also
        // selects it.
        EXPECT_EQ(panes[2], "x:" + std::to_string(c.left) + " y:" + std::to_string(c.top) + " w:48 h:32");
    }
}

TEST_F(ControllerTest, anInsertedValueBoxIsUndoneAndRedoneWhole) {
    controller.OnInsertValue();
    controller.OnLButtonDown(40, 40);
    ASSERT_EQ(model.ChildCount(), 1u);
    EXPECT_NE(dynamic_cast<CSymValue*>(model.GetChild(0)), nullptr);
    controller.OnUndo();
    EXPECT_EQ(model.ChildCount(), 0u);
    controller.OnRedo();
    ASSERT_EQ(model.ChildCount(), 1u);
    // The click at 40,40 lands on 40,48: 40 / 8 is exactly 5 cells, while 40 / 16 = 2.5 goes up to
    // 3. Redo must bring back these snapped bounds and not the raw click position.
    EXPECT_EQ(model.GetChild(0)->GetBounds(), (diagram::ODRect{40, 48, 88, 80}));
}

TEST_F(ControllerTest, scalingTakesOneSymbolAndShrinksAValueBoxFontWithItsHeight) {
    auto* box = static_cast<CSymValue*>(model.AppendChild(std::make_unique<CSymValue>()));
    box->InitSymbol(48, 96);
    box->SetBounds({0, 0, 48, 96});  // 6 rows of 16
    box->Properties().Set(CSymValue::FontSize, int32_t{3});
    CMirButton* button = key({64, 0, 112, 32});

    // Two symbols and an empty list are refused alike, with the same message and with neither
    // symbol changed.
    EXPECT_FALSE(controller.ScaleComponents({box, button}, 0.5, 0.5));
    EXPECT_FALSE(controller.ScaleComponents({}, 0.5, 0.5));
    EXPECT_EQ(messages(), (std::vector<std::string>{"Can not scale more components at once!",
                                                    "Can not scale more components at once!"}));
    EXPECT_EQ(box->GetBounds(), (diagram::ODRect{0, 0, 48, 96}));
    EXPECT_EQ(button->GetBounds(), (diagram::ODRect{64, 0, 112, 32}));

    // Half the height leaves 3 of the 6 rows, and the font drops from 3 to 1 in the same step.
    // That is why a single undo must restore both the bounds and the font.
    ASSERT_TRUE(controller.ScaleComponents({box}, 1.0, 0.5));
    EXPECT_EQ(box->GetGridRows(viewport), 3);
    EXPECT_EQ(box->Properties().GetInt(CSymValue::FontSize), 1);  // extra large -> large -> double
    controller.OnUndo();
    EXPECT_EQ(box->GetBounds(), (diagram::ODRect{0, 0, 48, 96}));
    EXPECT_EQ(box->Properties().GetInt(CSymValue::FontSize), 3);

    // Scaling keeps the left edge: 48 doubles to 96, so the right edge moves from 112 to 64 + 96 =
    // 160.
    ASSERT_TRUE(controller.ScaleComponents({button}, 2.0, 1.0));
    EXPECT_EQ(button->GetBounds(), (diagram::ODRect{64, 0, 160, 32}));
}

TEST_F(ControllerTest, aGridChangeOfTheSheetHalvesEveryKeyAndUndoRestoresKeysAndGrid) {
    CMirButton* first = key({16, 32, 64, 64});
    CMirButton* second = key({64, 64, 112, 96});
    controller.SetModelSheet([](CMirKeyModel& m) {
        // What OK of the sheet does with a new grid: one undoable step.
        auto step = std::make_unique<diagram::CODMacroCommand>();
        step->Add(std::make_unique<diagram::CODPropertyCommand>(std::vector<diagram::CODComponent*>{&m},
                                                                CMirKeyModel::GridWidth, int32_t{4}));
        step->Add(std::make_unique<diagram::CODPropertyCommand>(std::vector<diagram::CODComponent*>{&m},
                                                                CMirKeyModel::GridHeight, int32_t{8}));
        m.Do(std::move(step));
        return true;
    });
    // The callback changes nothing but the two grid properties, yet the keys have moved and the
    // viewport has the new grid when this returns. Keys keep their cells: the first covers columns
    // 2 to 8 and rows 2 to 4, which at 4 x 8 pixels is 8,16 to 32,32.
    controller.OnKeyboardProperties();
    EXPECT_EQ(first->GetBounds(), (diagram::ODRect{8, 16, 32, 32}));
    EXPECT_EQ(second->GetBounds(), (diagram::ODRect{32, 32, 56, 48}));
    EXPECT_EQ(viewport.GetGridWidth(), 4);
    EXPECT_EQ(viewport.GetGridHeight(), 8);

    // One undo has to take back the grid and the moved keys together. If they were separate steps,
    // the keys would be left at a size that doesn't fit the grid in force.
    controller.OnUndo();
    EXPECT_EQ(model.GetIntProperty(CMirKeyModel::GridWidth), 8);
    EXPECT_EQ(model.GetIntProperty(CMirKeyModel::GridHeight), 16);
    EXPECT_EQ(first->GetBounds(), (diagram::ODRect{16, 32, 64, 64}));
    EXPECT_EQ(second->GetBounds(), (diagram::ODRect{64, 64, 112, 96}));
    EXPECT_EQ(viewport.GetGridWidth(), 8);
    EXPECT_EQ(viewport.GetGridHeight(), 16);

    controller.OnRedo();
    EXPECT_EQ(first->GetBounds(), (diagram::ODRect{8, 16, 32, 32}));
    EXPECT_EQ(viewport.GetGridWidth(), 4);
}

// The keyboard sheet itself, answered as a user would: OK with a new grid
// is one undo step, and a grid on which a key would leave the panel is
// refused as a panel that would cut the keys is.
TEST_F(ControllerTest, theSheetsGridChangeIsOneUndoStepAndKeepsTheKeysOnThePanel) {
    model.Properties().Set(CMirKeyModel::PanelWidth, int32_t{640});
    model.Properties().Set(CMirKeyModel::PanelHeight, int32_t{400});
    // The properties were set behind the viewport's back, so it is told the new panel size here.
    viewport.SetPanelSize(640, 400);
    CMirButton* wide = key({272, 224, 360, 288});
    controller.SetModelSheet([this](CMirKeyModel& m) { return ShowModelProperties(m, viewport); });
    const auto setGrid = [](const char* width, const char* height) {
        // This just queues the answers for the next dialog, so setGrid must run before
        // OnKeyboardProperties opens the sheet. The texts are captured as pointers, which is fine
        // for the string literals passed in.
        win32::scriptNextDialog([=](win32::DialogPilot& sheet) {
            auto* pages = static_cast<CPropertySheet*>(CWnd::FromHandlePermanent(sheet.dialog()));
            // The page is activated and its messages settled before its handle is taken, because a
            // property page gets its window when it is first shown.
            pages->SetActivePage(2);
            win32::DialogPilot::settle();
            win32::DialogPilot panel(pages->GetPage(2)->GetSafeHwnd());
            panel.setText(CODMirModelPPPanel::GridWidthEdit, width);
            panel.setText(CODMirModelPPPanel::GridHeightEdit, height);
            sheet.press(IDOK);
        });
    };
    // The key covers columns 34 to 45 and rows 14 to 18. At 16 x 32 pixels it would reach 45 * 16
    // = 720 and 18 * 32 = 576, outside the 640 x 400 panel. The refusal must leave grid, key and
    // undo list as they were.
    setGrid("16", "32");
    controller.OnKeyboardProperties();
    EXPECT_EQ(messages(), std::vector<std::string>{"Keyboard too big"});
    EXPECT_EQ(model.GetIntProperty(CMirKeyModel::GridWidth), 8);
    EXPECT_EQ(model.GetIntProperty(CMirKeyModel::GridHeight), 16);
    EXPECT_EQ(wide->GetBounds(), (diagram::ODRect{272, 224, 360, 288}));
    EXPECT_EQ(model.GetTransactions().PeekUndo(), nullptr);

    // Now the same cells end at 45 * 4 = 180 and 18 * 8 = 144, which fits, so OK goes through.
    setGrid("4", "8");
    controller.OnKeyboardProperties();
    EXPECT_EQ(wide->GetBounds(), (diagram::ODRect{136, 112, 180, 144}));
    controller.OnUndo();
    EXPECT_EQ(model.GetIntProperty(CMirKeyModel::GridWidth), 8);
    EXPECT_EQ(model.GetIntProperty(CMirKeyModel::GridHeight), 16);
    EXPECT_EQ(wide->GetBounds(), (diagram::ODRect{272, 224, 360, 288}));
    EXPECT_EQ(model.GetTransactions().PeekUndo(), nullptr) << "one OK, one undo step";
}

TEST_F(ControllerTest, theCanvasFollowsThePanelSizeThroughTheSheetUndoAndRedo) {
    // The initial update hid both rulers, so the canvas starts at the corner.
    EXPECT_FALSE(viewport.HorzRuler().visible);
    EXPECT_FALSE(viewport.VertRuler().visible);
    EXPECT_EQ(viewport.CanvasLeft(), 0);
    EXPECT_EQ(viewport.CanvasTop(), 0);
    EXPECT_EQ(viewport.HorzRuler().upperDetail, 100);
    EXPECT_EQ(viewport.HorzRuler().lowerDetail, 10);
    // The canvas is one pixel larger than the panel in each direction, hence 321 for 320.
    EXPECT_EQ(viewport.GetVirtualWidth(), 321);
    EXPECT_EQ(viewport.GetVirtualHeight(), 241);
    model.Do(std::make_unique<diagram::CODPropertyCommand>(std::vector<diagram::CODComponent*>{&model},
                                                           CMirKeyModel::PanelWidth, int32_t{640}));
    // A command run on the model directly needs this call for the canvas to follow. Undo and redo
    // through the controller adjust the canvas themselves.
    viewport.SetPanelSize(640, 240);
    EXPECT_EQ(viewport.GetVirtualWidth(), 641);
    controller.OnUndo();
    EXPECT_EQ(viewport.GetVirtualWidth(), 321);
    controller.OnRedo();
    EXPECT_EQ(viewport.GetVirtualWidth(), 641) << "redo gives the canvas the new panel again";
    // A panel changed in the keyboard sheet sizes the canvas at once.
    controller.SetModelSheet([](CMirKeyModel& keyboard) {
        keyboard.Do(std::make_unique<diagram::CODPropertyCommand>(std::vector<diagram::CODComponent*>{&keyboard},
                                                                  CMirKeyModel::PanelHeight, int32_t{128}));
        return true;
    });
    // The callback makes no call to SetPanelSize, so the new height of 129 must come from the
    // controller once the sheet returns true. The width of 641 from the redo has to survive.
    controller.OnKeyboardProperties();
    EXPECT_EQ(viewport.GetVirtualWidth(), 641);
    EXPECT_EQ(viewport.GetVirtualHeight(), 129);
}

TEST_F(ControllerTest, theSelectionPaneNamesOnlyASingleSelectedSymbol) {
    CMirButton* first = key({16, 32, 64, 64});
    CMirButton* second = key({64, 64, 112, 96});
    controller.Select({first});
    EXPECT_EQ(panes[2], "x:16 y:32 w:48 h:32");
    controller.Select({first, second});
    EXPECT_EQ(panes[2], "-  -");
    controller.OnLButtonDown(300, 200);  // a click on the empty canvas
    EXPECT_EQ(panes[2], "-  -");
    // The point 70,70 lies inside the second key alone, as the first one ends at 64,64. The click
    // replaces the empty selection.
    controller.OnLButtonDown(70, 70);
    EXPECT_EQ(controller.GetSelection(), std::vector<diagram::CODComponent*>{second});
    // Moving the mouse writes pane 1 and must leave the selection text in pane 2 untouched.
    controller.OnMouseMove(5, 7);
    EXPECT_EQ(panes[1], "x:5 y:7");
    EXPECT_EQ(panes[2], "x:64 y:64 w:48 h:32");
}

TEST_F(ControllerTest, aRightDoubleClickTogglesEverySelectedKey) {
    CMirButton* first = key({16, 32, 64, 64});
    const auto before = first->GetState();
    // The command works on the selection, so the key has to be selected first. The state is
    // compared with the one noted before, which keeps the test independent of the state a new key
    // starts in.
    controller.Select({first});
    controller.OnToggleState();
    EXPECT_NE(first->GetState(), before);
}

}  // namespace
