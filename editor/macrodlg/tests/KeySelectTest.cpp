// The panel key strip and dialog 1650: where the strip starts, how scrolling
// and clicking move it, what the dialog answers and when it offers Delete.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>

#include "macrodlg/KeySelect.h"
#include "modelservices/PanelDisplayProperties.h"
#include "testsupport/DialogPictures.h"
#include "testsupport/StripPictures.h"
#include "win32ui/controls.h"
#include "win32ui/messages.h"
#include "win32ui/testing.h"

namespace {

using win32::DialogPilot;

// Control ids in dialog 1650: the key strip and the Delete button.
constexpr int kStrip = 3181;
constexpr int kDelete = 1653;

class KeySelect : public ::testing::Test {
protected:
    // The Delete button depends on this process-wide value. With 1, it is offered for an assigned
    // key, so tests that don't care about the value start from that state.
    KeySelect() { model::CurrentPanelDisplayProperties().keyDialogValue = 1; }
    // The display properties and queued dialog scripts outlive the fixture, so both are reset
    // here. Otherwise a value set in one test would decide what the next one sees.
    ~KeySelect() override {
        model::CurrentPanelDisplayProperties() = {};
        win32::clearDialogScripts();
    }
    // Runs the dialog; the script gets the pilot and the strip.
    INT_PTR Run(sKEYSELECTPARAM& block, std::function<void(DialogPilot&, HWND)> script) {
        // The script is captured by value and the strip is looked up only once the dialog runs,
        // because no window exists when the script is queued.
        win32::scriptNextDialog([script](DialogPilot& pilot) { script(pilot, pilot.control(kStrip)); }, IDCANCEL);
        return macrodlg::RunKeySelectDialog(nullptr, block);
    }
    static void Picture(DialogPilot& pilot) {
        // Each layout problem is reported as a non-fatal failure of its own, so the picture is
        // still written when the layout is wrong.
        for (const auto& problem : win32::findLayoutProblems(pilot.dialog())) ADD_FAILURE() << problem;
        win32::renderWindowToPng(pilot.dialog(), (testsupport::dialogPictureFolder() / "macro-1650-key-select.png").string());
    }
    // WM_HSCROLL carries the scroll code in the low word of wParam and the position in the high
    // word. The position matters only for thumb codes such as SB_THUMBPOSITION.
    static void Scroll(HWND strip, int code, int position = 0) {
        ::SendMessage(strip, WM_HSCROLL, MAKEWPARAM(code, position), 0);
    }
};

// The image keys' pictures, enabled (1041) and disabled (553): nine keys a
// user tells apart by their pictures.
TEST(KeyStripPictures, EveryImageKeyHasAPictureOfItsOwn) {
    for (UINT id : {1041u, 553u}) {
        const QImage image = testsupport::ResourceBitmapImage(id);
        EXPECT_EQ(image.size(), QSize(16 * 9, 15)) << id;
        testsupport::ExpectPicturesTellApart(image, 16, "key strip " + std::to_string(id));
    }
}

TEST_F(KeySelect, StripStartsAtTheEntryKeyAndScrollsWithinTheMap) {
    struct Case {
        SHORT entry;
        int selected, first;
    };
    // The selected key comes up as the eighth visible one when there is room to scroll: 35 - 28 =
    // 7 and 65 - 58 = 7. Entry 0 lands on position 0, the same place as key 33.
    for (const Case& c : {Case{68, 35, 28}, Case{0, 0, 0}, Case{33, 0, 0}, Case{101, 65, 58}}) {
        sKEYSELECTPARAM block{1, c.entry, 0};
        // No case expects -2, so a script that never ran fails the comparisons.
        int selected = -2, first = -2;
        Run(block, [&](DialogPilot& pilot, HWND strip) {
            selected = macrodlg::KeyStripSelection(strip);
            first = macrodlg::KeyStripFirstVisible(strip);
            pilot.press(IDCANCEL);
        });
        EXPECT_EQ(selected, c.selected) << c.entry;
        EXPECT_EQ(first, c.first) << c.entry;
    }
}

TEST_F(KeySelect, ScrollingSelectsAndOkAnswersTheKey) {
    sKEYSELECTPARAM block{1, 68, 0};
    const INT_PTR answer = Run(block, [](DialogPilot& pilot, HWND strip) {
        // SB_BOTTOM goes to the last position, 65, which holds key 101. One more step right must
        // stay there.
        Scroll(strip, SB_BOTTOM);
        EXPECT_EQ(macrodlg::KeyStripSelection(strip), 65);
        EXPECT_EQ(macrodlg::KeyStripFirstVisible(strip), 58);
        Scroll(strip, SB_LINERIGHT);
        EXPECT_EQ(macrodlg::KeyStripSelection(strip), 65);
        Picture(pilot);
        pilot.press(IDOK);
    });
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(block.chosenKey, 101);

    sKEYSELECTPARAM paged{1, 33, 0};
    Run(paged, [](DialogPilot& pilot, HWND strip) {
        // From position 0 the page step reaches 8, which pushes the first visible key to 1. The
        // line step back gives 7, still inside the view 1 to 8.
        Scroll(strip, SB_PAGERIGHT);
        Scroll(strip, SB_LINELEFT);
        EXPECT_EQ(macrodlg::KeyStripSelection(strip), 7);
        EXPECT_EQ(macrodlg::KeyStripFirstVisible(strip), 1);  // moving back inside the view keeps it
        Scroll(strip, SB_THUMBPOSITION, 40);
        pilot.press(IDOK);
    });
    EXPECT_EQ(paged.chosenKey, 19);  // position 40: "."
}

TEST_F(KeySelect, DisplayOnlyStripIgnoresScrolling) {
    // The leading 0 makes the strip display-only. Key 37 sits at position 4, and OK still answers
    // it after the ignored scroll.
    sKEYSELECTPARAM block{0, 37, 0};
    Run(block, [](DialogPilot& pilot, HWND strip) {
        Scroll(strip, SB_BOTTOM);
        EXPECT_EQ(macrodlg::KeyStripSelection(strip), 4);
        pilot.press(IDOK);
    });
    EXPECT_EQ(block.chosenKey, 37);
}

TEST_F(KeySelect, DeleteAnswersOneWithNoKeyAndIsOfferedOnlyForAnAssignedKey) {
    sKEYSELECTPARAM block{1, 40, 0};
    bool offered = false;
    const INT_PTR answer = Run(block, [&](DialogPilot& pilot, HWND) {
        offered = pilot.isVisible(kDelete);
        pilot.press(kDelete);
    });
    EXPECT_TRUE(offered);
    // Delete ends the dialog with 1, just as OK does. Only a chosenKey of -1 tells the caller that
    // the assignment is to be removed.
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(block.chosenKey, -1);

    struct Case {
        SHORT entry;
        SHORT displayValue;
        bool offered;
    };
    // With key 40 assigned, display values 0 and 2 hide Delete while 3 shows it, as 1 did above.
    // An entry of -1 hides it even with value 1.
    for (const Case& c : {Case{-1, 1, false}, Case{40, 0, false}, Case{40, 2, false}, Case{40, 3, true}}) {
        model::CurrentPanelDisplayProperties().keyDialogValue = c.displayValue;
        sKEYSELECTPARAM other{1, c.entry, 0};
        // Starts as true so that the cases expecting a hidden button fail if the script never
        // runs.
        bool shown = true;
        std::string caption;
        EXPECT_EQ(Run(other, [&](DialogPilot& pilot, HWND) {
                      shown = pilot.isVisible(kDelete);
                      caption = pilot.caption();
                      pilot.press(IDCANCEL);
                  }),
                  0);
        EXPECT_EQ(shown, c.offered) << c.entry << "/" << c.displayValue;
        if (c.entry == -1) {
            EXPECT_EQ(caption, "Change/View Panel Key Assignment - No key assigned");
        }
    }
}

TEST_F(KeySelect, ProceduresAreFoundByNameInTheProcess) {
    // dlsym looks for the exact exported name, so these functions need C linkage and must stay in
    // the dynamic symbol table.
    for (const char* name : {"KeySelectWndProc", "KeyDrawWndProc", "KeySelectDlg", "BuildPanelKeyMap"})
        EXPECT_NE(dlsym(RTLD_DEFAULT, name), nullptr) << name;
    sPANELKEYMAPENTRY map[PANEL_KEY_MAP_SIZE];
    BuildPanelKeyMap(map);
    // Codes don't follow positions by a fixed offset: position 0 holds 33 but position 65 holds
    // 101, and position 40 holds 19. Look codes up in the map instead of calculating them.
    EXPECT_EQ(map[0].keyCode, 33);
    EXPECT_EQ(map[65].keyCode, 101);
}

}  // namespace
