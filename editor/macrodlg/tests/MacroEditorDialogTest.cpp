// The macro editor (dialog 622) driven headlessly: the tool bars of each
// context, the commands hidden for the panel, inserting through the
// commands' dialogs, editing the list and switching key states.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "macrodlg/CMacroDlgAddMacro.h"
#include "macrodlg/MacroParamDialogSet.h"
#include "model/panel/PanelDisplayData.h"
#include "model/macros/MacroKeyData.h"
#include "model/macros/PrimitiveDataVector.h"
#include "model/macros/PrimitiveKinds.h"
#include "modelservices/PanelDisplayProperties.h"
#include "testsupport/DialogPictures.h"
#include "testsupport/StripPictures.h"
#include "win32ui/commctrl.h"
#include "win32ui/testing.h"

namespace {

using win32::DialogPilot;

// Control id of the list of macro lines. Its selection counts from 0 and reads -1 once the list is
// empty.
constexpr int kList = 1164;

// The display record and panel properties are globals that the editor reads, so the fixture puts
// them back after each test. Tests may then change firmware numbers and flags freely.
class MacroEditor : public ::testing::Test {
protected:
    // The record is copied before firmwareMajor is set to 6. With the two swapped, the destructor
    // would write the 6 back and leave it for later tests.
    MacroEditor() {
        macrodlg::InstallMacroParamDialogs();
        saved = model::CurrentDisplayRecord();
        model::CurrentDisplayRecord().firmwareMajor = 6;
    }
    // Panel properties go back to their default value, not to a saved copy. Scripts that no dialog
    // took are dropped as well, so that they cannot drive a dialog of the next test.
    ~MacroEditor() override {
        model::CurrentDisplayRecord() = saved;
        model::CurrentPanelDisplayProperties() = {};
        win32::clearDialogScripts();
    }
    // Runs the editor on the macro; the script drives it.
    INT_PTR Run(CPrimitiveDataVector& macro, int context, int eventType, std::function<void(DialogPilot&)> script,
                CMacroKeyData* keyMacro = nullptr, bool touchKey = false) {
        CMacroDlgAddMacro dialog(&macro, 0, context, 33, eventType, nullptr);
        dialog.m_nTouchKeyMode = touchKey;
        // The key's macros are optional: only with a key given does the editor get its key state
        // mode and the pointer. Both must be set before DoModal, because the script runs while
        // that call is in progress.
        if (keyMacro) {
            dialog.m_nKeyStateMode = 1;
            dialog.m_pKeyMacro = keyMacro;
        }
        // Queued first, since DoModal does not return until the dialog has ended.
        win32::scriptNextDialog([script](DialogPilot& pilot) { script(pilot); }, IDCANCEL);
        return dialog.DoModal();
    }
    // Returns the ids in the order probed here, so expected lists must use the same order. Bar
    // 131, whose buttons delete and move lines, is not probed and therefore never shows up in the
    // result.
    static std::vector<int> ToolBars(DialogPilot& pilot) {
        std::vector<int> present;
        for (int id : {287, 154, 477, 158, 160, 162, 157, 156, 159, 541, 542, 493})
            if (pilot.control(id)) present.push_back(id);
        return present;
    }
    // The message takes the button's command id, not its position in the bar.
    static bool Hidden(DialogPilot& pilot, int toolBar, int command) {
        return ::SendMessage(pilot.control(toolBar), TB_ISBUTTONHIDDEN, static_cast<WPARAM>(command), 0) != 0;
    }
    static void Picture(DialogPilot& pilot, const std::string& name) {
        // Layout problems are non-fatal failures, so the picture is still written and can be
        // looked at.
        for (const auto& problem : win32::findLayoutProblems(pilot.dialog())) ADD_FAILURE() << name << ": " << problem;
        win32::renderWindowToPng(pilot.dialog(), (testsupport::dialogPictureFolder() / (name + ".png")).string());
    }
    std::vector<std::string> Boxes() const {
        std::vector<std::string> texts;
        for (const auto& box : sink.shown()) texts.push_back(box.text);
        return texts;
    }

    // Copy of the global record as the test found it; the destructor writes it back.
    sDISPLAYREC saved{};
    // Built anew with the fixture, so each test sees only its own message boxes.
    win32::MessageBoxSink sink;
};

// The bitmap shares the tool bar's id and holds one 16 x 15 picture per command, side by side. Bar
// 287 with 22 commands thus needs an image of 352 x 15. A command added to a bar needs both a new
// picture and a higher count here.
TEST(MacroCommandPictures, EveryButtonOfACommandBarHasAPictureOfItsOwn) {
    // Each bar's picture count: its commands without the separators.
    const std::pair<int, int> bars[] = {{287, 22}, {154, 25}, {477, 8},  {158, 14}, {160, 7},  {162, 5}, {157, 12},
                                        {156, 6},  {159, 1},  {541, 19}, {542, 14}, {493, 10}, {618, 3}};
    for (const auto& [id, count] : bars) {
        const QImage image = testsupport::ResourceBitmapImage(id);
        EXPECT_EQ(image.size(), QSize(16 * count, 15)) << id;
        testsupport::ExpectPicturesTellApart(image, 16, "command bar " + std::to_string(id));
    }
}

// Context, event type and the touch key flag together choose the bars. Context 32814 shows it:
// event type 8 gives 541 and 542, event type 2 gives 159, and the touch key flag with event type 2
// gives 493.
TEST_F(MacroEditor, EachContextGetsItsToolBars) {
    struct Case {
        int context, eventType;
        bool touchKey;
        std::vector<int> bars;
        const char* picture;
    };
    const Case cases[] = {
        {3, 2, false, {287, 154, 477}, "macro-622-pages"},
        {32814, 8, false, {541, 542}, "macro-622-power-up"},
        {32814, 2, false, {159}, "macro-622-system"},
        {32812, 2, false, {158}, "macro-622-data-entry"},
        {32813, 2, false, {160}, "macro-622-command-menu"},
        {32818, 2, false, {162}, "macro-622-time-date"},
        {32819, 2, false, {157}, "macro-622-alarm-page"},
        {32820, 2, false, {156}, "macro-622-event-page"},
        {32814, 2, true, {493}, "macro-622-touch-key"},
    };
    for (const Case& c : cases) {
        CPrimitiveDataVector macro;
        // Filled by the script and compared after Run, when the dialog is gone.
        std::vector<int> bars;
        Run(macro, c.context, c.eventType, [&](DialogPilot& pilot) {
            bars = ToolBars(pilot);
            // This holds by itself wherever the first bar is not 287, so command 32885 is really
            // tested in the pages case alone.
            EXPECT_TRUE(Hidden(pilot, c.bars.front(), 32885) || c.bars.front() != 287);
            Picture(pilot, c.picture);
            pilot.press(IDCANCEL);
        }, nullptr, c.touchKey);
        EXPECT_EQ(bars, c.bars) << c.picture;
    }
}

// Both runs use one macro and differ in global settings only, so the second editor has to read the
// settings again. Firmware 5.29 hides three commands of bar 477 that 5.30 shows, while two
// commands on the other bars go the opposite way once the pixel objects flag is set.
TEST_F(MacroEditor, PanelPropertiesHideCommands) {
    CPrimitiveDataVector macro;
    model::CurrentDisplayRecord().firmwareMajor = 5;
    model::CurrentDisplayRecord().firmwareMinor = 29;
    Run(macro, 1, 2, [&](DialogPilot& pilot) {
        EXPECT_FALSE(Hidden(pilot, 287, 32891));
        EXPECT_FALSE(Hidden(pilot, 154, 32783));
        EXPECT_TRUE(Hidden(pilot, 477, 33107));
        EXPECT_TRUE(Hidden(pilot, 477, 33108));
        EXPECT_TRUE(Hidden(pilot, 477, 33235));
        pilot.press(IDCANCEL);
    });
    model::CurrentPanelDisplayProperties().flags = model::kDisplayPixelObjects;
    // The major number is still the 5 set above, which makes this 5.30.
    model::CurrentDisplayRecord().firmwareMinor = 30;
    Run(macro, 1, 2, [&](DialogPilot& pilot) {
        EXPECT_TRUE(Hidden(pilot, 287, 32891));
        EXPECT_TRUE(Hidden(pilot, 154, 32783));
        EXPECT_FALSE(Hidden(pilot, 477, 33107));
        EXPECT_FALSE(Hidden(pilot, 477, 33108));
        EXPECT_FALSE(Hidden(pilot, 477, 33235));
        pilot.press(IDCANCEL);
    });
}

TEST_F(MacroEditor, ToggleKeyOnlyOnceAndCancelledDialogsInsertNothing) {
    CPrimitiveDataVector macro;
    // One line of another kind is enough to have the toggle command refused. The macro takes over
    // the new object; the test does not delete it.
    macro.Append(new CPrimitiveTrendWindow);
    Run(macro, 32814, 2, [&](DialogPilot& pilot) {
        pilot.pressToolbarButton(159, 32915);
        EXPECT_EQ(pilot.items(kList).size(), 1u);
        pilot.press(IDOK);
    });
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Key can be set as toggle only once."});
    EXPECT_EQ(macro.GetCount(), 1);

    // The wait command's number dialog: cancelled, then confirmed.
    CPrimitiveDataVector page;
    std::vector<std::string> lines;
    // Built by hand instead of through Run, which queues a single script and would leave no place
    // for those of the number dialogs.
    CMacroDlgAddMacro dialog(&page, 0, 3, 33, 2, nullptr);
    win32::DialogScript editor = [&](DialogPilot& pilot) {
        // The number dialog opens and ends inside this call, so the next line already sees the
        // outcome of the cancel.
        pilot.pressToolbarButton(287, 32881);
        EXPECT_TRUE(pilot.items(kList).empty());
        pilot.pressToolbarButton(287, 32881);
        lines = pilot.items(kList);
        EXPECT_EQ(pilot.selection(kList), 0);
        pilot.press(IDOK);
    };
    // The editor takes the first script, the two number dialogs the others.
    win32::scriptNextDialog(editor);
    win32::scriptNextDialog([](DialogPilot& pilot) { pilot.press(IDCANCEL); });
    win32::scriptNextDialog([](DialogPilot& pilot) {
        pilot.setText(2108, "7");
        pilot.press(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // Fatal on failure, because the first primitive is read below.
    ASSERT_EQ(page.GetCount(), 1);
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_EQ(page.Primitives()[0]->GetOpcode(), 99);
}

// The three actions serve as marks. Moving the last line up turns 0, 3, 4 into 0, 4, 3, and
// deleting the first leaves 4, 3. Reading the macro afterwards proves that the commands moved
// along with the lines shown.
TEST_F(MacroEditor, DeleteAndMoveKeepLinesAndActionsInStep) {
    CPrimitiveDataVector macro;
    for (WORD action : {WORD{0}, WORD{3}, WORD{4}}) {
        auto* window = new CPrimitiveTrendWindow;
        window->SetParameters(action, 1, 0);
        macro.Append(window);
    }
    Run(macro, 3, 2, [&](DialogPilot& pilot) {
        // The editor opens with the last line selected.
        EXPECT_EQ(pilot.selection(kList), 2);
        pilot.pressToolbarButton(131, 33285);  // down on the last line: nothing
        EXPECT_EQ(pilot.selection(kList), 2);
        pilot.pressToolbarButton(131, 33284);
        // The selection travels with the moved line.
        EXPECT_EQ(pilot.selection(kList), 1);
        pilot.choose(kList, 0);
        pilot.pressToolbarButton(131, 33284);  // up on the first line: nothing
        pilot.pressToolbarButton(131, 33283);
        // After a delete the selection stays at the same index, now on the line that followed.
        EXPECT_EQ(pilot.selection(kList), 0);
        EXPECT_EQ(pilot.items(kList).size(), 2u);
        pilot.press(IDOK);
    });
    ASSERT_EQ(macro.GetCount(), 2);
    EXPECT_EQ(dynamic_cast<CPrimitiveTrendWindow*>(macro.Primitives()[0])->GetAction(), 4);
    EXPECT_EQ(dynamic_cast<CPrimitiveTrendWindow*>(macro.Primitives()[1])->GetAction(), 3);

    // Deleting the only line leaves nothing to select, and OK accepts an empty macro.
    CPrimitiveDataVector single;
    single.Append(new CPrimitiveTrendWindow);
    Run(single, 3, 2, [&](DialogPilot& pilot) {
        pilot.pressToolbarButton(131, 33283);
        EXPECT_TRUE(pilot.items(kList).empty());
        EXPECT_EQ(pilot.selection(kList), -1);
        pilot.press(IDOK);
    });
    EXPECT_TRUE(single.IsEmpty());
}

// Each key state has a list of its own, and the differing lengths (one line in list 2, two in list
// 6) tell which one is shown.
TEST_F(MacroEditor, KeyStatesSwitchBetweenTheKeysMacros) {
    CMacroKeyData key(33);
    key.GetPrimitiveList(2)->Append(new CPrimitiveTrendWindow);
    key.GetPrimitiveList(6)->Append(new CPrimitiveTrendWindow);
    key.GetPrimitiveList(6)->Append(new CPrimitiveTrendWindow);
    // The macro passed is the key's own list 2, so the editor starts on a state that belongs to
    // the key and its radio button is checked.
    Run(*key.GetPrimitiveList(2), 3, 2, [&](DialogPilot& pilot) {
        EXPECT_TRUE(pilot.isChecked(6396));
        EXPECT_TRUE(pilot.isVisible(1393));
        EXPECT_EQ(pilot.items(kList).size(), 1u);
        pilot.check(1392, true);
        EXPECT_EQ(pilot.items(kList).size(), 2u);
        // Deletes from list 6 and then leaves that state without pressing OK first; the edit must
        // survive the switch.
        pilot.pressToolbarButton(131, 33283);
        pilot.check(1393, true);
        EXPECT_TRUE(pilot.items(kList).empty());
        Picture(pilot, "macro-622-key-states");
        pilot.press(IDOK);
    }, &key);
    // List 6 lost one line and list 2 kept its own, so the delete reached only the state shown at
    // the time.
    EXPECT_EQ(key.GetPrimitiveList(6)->GetCount(), 1);
    EXPECT_EQ(key.GetPrimitiveList(2)->GetCount(), 1);
}

}  // namespace
