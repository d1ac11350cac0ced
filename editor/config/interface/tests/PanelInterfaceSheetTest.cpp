// The sheet and its reserved data area page, driven as a user would, on the
// 3964R reference plug-in.
#include <cstring>
#include <map>

#include "InterfaceFixture.h"
#include "win32/memory.h"

#include "interface/resource.h"
#include "interface/IlockMailBoxPpg.h"
#include "interface/PanCtlrIfSheet.h"
#include "interface/PanelIOPpg.h"
#include "interface/RDASetupPpg.h"
#include "win32ui/application.h"

namespace interfacetest {
namespace {

using InterfaceSheetTest = InterfaceFixture;
using RdaPageTest = InterfaceFixture;
using panelif::CheckReferenceController;
using panelif::CPanCtlrIfSheet;

// The page captions, each page shown once.
std::vector<std::string> PageCaptions(CPanCtlrIfSheet& sheet) {
    std::vector<std::string> captions;
    // A property page gets its window when it is first activated, so every page is made active and
    // pending messages are settled before its handle is read. The sheet must therefore be open
    // when this runs, and it is left on its last page. A caption longer than 63 characters would
    // be cut to fit the buffer.
    for (int i = 0; i < sheet.GetPageCount(); ++i) {
        sheet.SetActivePage(i);
        win32::DialogPilot::settle();
        char text[64] = {};
        GetWindowText(sheet.GetPage(i)->m_hWnd, text, sizeof text);
        captions.push_back(text);
    }
    return captions;
}

// The two cases differ in one bit: 31 is 0x1F, and 31 & ~0x08 is 0x17. The third page can thus
// come and go only through that bit, while the first two stay in place and in order.
TEST_F(InterfaceSheetTest, ThePanelIoPageFollowsFeatureBit8) {
    struct Case {
        DWORD features;
        std::vector<std::string> captions;
    } cases[] = {
        {31, {"RDA Setup", "Interlock MailBox", "Panel I/O"}},
        {31 & ~0x08u, {"RDA Setup", "Interlock MailBox"}},
    };
    for (const Case& c : cases) {
        host.features = c.features;
        // The first round leaves a record behind, so the record is freed and its handle zeroed
        // before the next sheet is made. Otherwise the second case would find the record of the
        // first and the last check of the loop would fail.
        win32::heapFree(project->panelIo);
        project->panelIo = 0;
        auto sheet = makeSheet();
        std::vector<std::string> captions;
        std::string title;
        bool systemMenu = false;
        // The script has to be in place before DoModal, which returns only once the dialog is
        // closed. It runs inside that call and fills the locals it captured by reference; pressing
        // OK at its end is what lets DoModal return.
        win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
            title = pilot.caption();
            systemMenu = (GetWindowLong(pilot.dialog(), GWL_STYLE) & WS_SYSMENU) != 0;
            captions = PageCaptions(*sheet);
            pilot.press(IDOK);
        });
        EXPECT_EQ(sheet->DoModal(), IDOK);
        EXPECT_EQ(title, "Panel Controller Interface");
        EXPECT_TRUE(systemMenu);
        EXPECT_EQ(captions, c.captions);
        EXPECT_EQ(project->panelIo != 0, (c.features & 0x08) != 0) << "the I/O record is made only for its page";
    }
}

// Zero stands for a time not yet set. Both times become 10 in the project's own setup although the
// sheet is left by Cancel, and the host still counts no change, so this filling in must stay apart
// from the normal store on OK.
TEST_F(InterfaceSheetTest, CancellingStillStoresTheDefaultUpdateTimes) {
    project->targetSetup.keysAreaCycle = 0;
    project->targetSetup.panelAreaCycle = 0;
    auto sheet = makeSheet();
    EXPECT_EQ(runOnPage(*sheet, 0, [](win32::DialogPilot&) {}, IDCANCEL), IDCANCEL);
    EXPECT_EQ(project->targetSetup.keysAreaCycle, 10);
    EXPECT_EQ(project->targetSetup.panelAreaCycle, 10);
    EXPECT_EQ(host.changes, 0);
}

TEST_F(InterfaceSheetTest, HelpOpensTheSheetsTopic) {
    auto sheet = makeSheet();
    LRESULT answer = 0;
    // SendMessage returns after the message was handled, so the answer and both help requests are
    // recorded before Cancel closes the sheet.
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        answer = SendMessage(pilot.dialog(), WM_COMMANDHELP, 0, 0);
        SendMessage(pilot.dialog(), WM_COMMAND, 57670, 0);
        pilot.press(IDCANCEL);
    });
    sheet->DoModal();
    EXPECT_EQ(answer, TRUE);
    // The help message and the help command must lead to the same topic, hence the same context
    // twice, once for each.
    EXPECT_EQ(host.helpContexts, (std::vector<DWORD>{98501, 98501}));
}

TEST_F(InterfaceSheetTest, CheckReferenceControllerMovesToTheFirstControllerThatAllowsAreas) {
    constexpr WORD kNoAreas = 0x1001, kAllowing = 0x1003, kMissing = 0x1004;
    host.noAreaCodes = {kNoAreas, 0x1002};
    host.missingCodes = {kMissing};
    uPLCADR original{};
    // The pattern goes in before the code and the key, so it cannot overwrite them. It also
    // differs from the default address, which lets the last check tell a moved address from an
    // untouched one.
    std::memset(original.bytes, 0x11, 22);
    original.record.protocolCode = kNoAreas;
    original.record.nodeKey = 1;

    // A controller that allows reserved areas keeps the address.
    uPLCADR allowed = original;
    allowed.record.protocolCode = kAllowing;
    uPLCADR kept = allowed;
    EXPECT_TRUE(CheckReferenceController(kept, TRUE));
    EXPECT_EQ(std::memcmp(&kept, &allowed, sizeof kept), 0);

    // Without the move, or without a controller to move to, nothing moves.
    uPLCADR unmoved = original;
    // With FALSE the call succeeds even for a controller without reserved areas and leaves the
    // address alone. With TRUE the same address fails here because the list of controllers is
    // filled only further down; filling it earlier would turn this failure into a move.
    EXPECT_TRUE(CheckReferenceController(unmoved, FALSE));
    EXPECT_FALSE(CheckReferenceController(unmoved, TRUE));
    EXPECT_EQ(std::memcmp(&unmoved, &original, sizeof unmoved), 0);
    uPLCADR unserved = original;
    unserved.record.protocolCode = kMissing;
    EXPECT_FALSE(CheckReferenceController(unserved, TRUE));

    // The first entry that allows reserved areas gives its default address.
    host.controllers = {{0x1002, 2, false}, {kAllowing, 3, true}, {0x1005, 5, true}};
    uPLCADR moved = original;
    EXPECT_TRUE(CheckReferenceController(moved, TRUE));
    EXPECT_EQ(WORD{moved.record.protocolCode}, kAllowing);
    EXPECT_EQ(WORD{moved.record.nodeKey}, 3);
    EXPECT_EQ(std::memcmp(moved.bytes, defaults.address.bytes, 22), 0) << "the controller's default field address";
}

TEST_F(InterfaceSheetTest, APageThatCannotReadItsRecordMakesInitPagesFail) {
    // The record is marked as present, so the unusable handle is really looked up instead of being
    // taken for a project without a mailbox.
    project->mailboxPresent = 1;
    project->mailbox = 0x7FFF0000;  // names no block
    auto sheet = makeSheet();
    // InitPages is called directly here because its result is what counts: one page that cannot
    // load its record makes the whole call fail, yet the page's copy remains readable afterwards.
    EXPECT_FALSE(sheet->InitPages(project, host.reference, &defaults, 0, 0));
    const sMAILBOX& copy = sheet->MailboxPage()->Copy();
    EXPECT_EQ(std::memcmp(copy.mark, "\0\0\0\0", 4), 0) << "the page starts from zeros";
    // The made-up handle is taken out again, so that nothing running after this body finds it in
    // the project.
    project->mailbox = 0;
}

// ---- reserved data areas ----

TEST_F(RdaPageTest, WithoutNetworkTheKeyAndPanelTimesAreDisabledAndStoreOneSecond) {
    useModelAreas();
    project->targetSetup.keysAreaCycle = 10;
    project->targetSetup.panelAreaCycle = 10;
    project->targetSetup.networkKind = 0;
    auto sheet = makeSheet();
    // Each flag starts as the opposite of what is expected, so a script that did not run cannot
    // pass the checks.
    bool keysTime = true, panelTime = true, plcTime = false;
    // Without a closing button named, runOnPage ends with OK, so the page's values are stored. The
    // checks on the project below depend on that, which is why another result stops the test here.
    ASSERT_EQ(runOnPage(*sheet, 0,
                        [&](win32::DialogPilot& page) {
                            keysTime = page.isEnabled(IDC_RDA_KEYS_TIME);
                            panelTime = page.isEnabled(IDC_RDA_PANEL_TIME);
                            plcTime = page.isEnabled(IDC_RDA_PLC_TIME);
                            picture(page.dialog(), "PanelInterface-366.png", GetParent(page.dialog()));
                        }),
              IDOK);
    EXPECT_FALSE(keysTime);
    EXPECT_FALSE(panelTime);
    EXPECT_TRUE(plcTime);
    // Both times began at 10, so 129 must have been written in this run: a disabled time box does
    // not keep the old value from being replaced.
    EXPECT_EQ(project->targetSetup.keysAreaCycle, 129);
    EXPECT_EQ(project->targetSetup.panelAreaCycle, 129);
    EXPECT_EQ(host.changes, 1);
}

TEST_F(RdaPageTest, ADriverWithout64LedsOffersUpTo32AndCutsAStoredSizeOf8) {
    useModelAreas();
    // The stored size counts bytes with one bit for each LED: 8 bytes are 64 LEDs, more than the
    // list offers, so the page falls back to its largest entry, 32 LEDs, and OK stores 32 / 8 = 4.
    project->targetSetup.controllerAreaLeds = 8;
    auto sheet = makeSheet();
    std::vector<std::string> leds;
    std::string shown;
    runOnPage(*sheet, 0, [&](win32::DialogPilot& page) {
        leds = page.items(IDC_RDA_LED_COUNT);
        // The selection indexes the list read just before. With nothing selected, a negative index
        // would become a huge one and at() would throw rather than read past the end.
        shown = leds.at(static_cast<std::size_t>(page.selection(IDC_RDA_LED_COUNT)));
    });
    EXPECT_EQ(leds, (std::vector<std::string>{"0", "16", "32"}));
    EXPECT_EQ(shown, "32");
    EXPECT_EQ(project->targetSetup.controllerAreaLeds, 4);
}

TEST_F(RdaPageTest, AContinuousBlockOfKeysAndPlcIsEditedFromTheKeyReferenceOnly) {
    useModelAreas();
    sTARGSETUP& stored = project->targetSetup;
    stored.keepRdaContinuous = 1;
    // 0xFFFF marks an area as off, which leaves the keys and the PLC area in the block. The keys
    // come first and lead, so the PLC reference follows them and cannot be edited itself.
    stored.panelAreaOff = 0xFFFF;
    plcArea().record.tagListIndex = 5;
    auto sheet = makeSheet();
    std::map<int, bool> enabled;
    std::string plcText;
    runOnPage(*sheet, 0, [&](win32::DialogPilot& page) {
        for (int id : {IDC_RDA_KEYS_REF, IDC_RDA_KEYS_BROWSE, IDC_RDA_PANEL_REF, IDC_RDA_PLC_REF, IDC_RDA_PLC_BROWSE})
            enabled[id] = page.isEnabled(id);
        plcText = page.text(IDC_RDA_PLC_REF);
    });
    EXPECT_TRUE(enabled[IDC_RDA_KEYS_REF]);
    EXPECT_TRUE(enabled[IDC_RDA_KEYS_BROWSE]);
    EXPECT_FALSE(enabled[IDC_RDA_PANEL_REF]);
    EXPECT_FALSE(enabled[IDC_RDA_PLC_REF]);
    EXPECT_FALSE(enabled[IDC_RDA_PLC_BROWSE]);
    EXPECT_EQ(plcText, text(plcArea())) << "the plain address, not the tag";
    // rfind from position 0 matches only at the start of the text. The check is needed because the
    // comparison above would also hold for two empty texts.
    EXPECT_EQ(plcText.rfind("DB", 0), 0u) << plcText;
    EXPECT_EQ(WORD{plcArea().record.tagListIndex}, 0) << "the tag reference is dropped";
    // Dropping the reference must also release the string it named, and do so once; index 5 was
    // set above for this purpose.
    EXPECT_EQ(host.removedStrings, (std::vector<WORD>{5}));
}

TEST_F(RdaPageTest, ClearingEnableRdaTurnsEveryAreaOffAndTickingRestoresTheModelDefaults) {
    useModelAreas();
    // This is a copy by value, since OK writes the restored setup over the project's.
    const sTARGSETUP model = project->targetSetup;
    auto sheet = makeSheet();
    sTARGSETUP cleared{};
    runOnPage(*sheet, 0, [&](win32::DialogPilot& page) {
        page.check(IDC_RDA_ENABLE, false);
        // The page's working copy is saved between the two clicks. The project would show only the
        // final state, after ticking has undone the clearing.
        cleared = sheet->RdaPage()->Copy();
        page.check(IDC_RDA_ENABLE, true);
    });
    EXPECT_EQ(WORD{cleared.keysAreaOff}, 0xFFFF);
    EXPECT_EQ(WORD{cleared.panelAreaOff}, 0xFFFF);
    EXPECT_EQ(WORD{cleared.controllerAreaOff}, 0xFFFF);
    const BYTE sizes[] = {cleared.keysAreaSize, cleared.panelAreaTimeSize, cleared.panelAreaStatusSize,
                          cleared.panelAreaPageSize, cleared.controllerAreaPageRequestSize,
                          cleared.controllerAreaLeds, cleared.controllerAreaControlSize};
    for (BYTE size : sizes) EXPECT_EQ(size, 0);
    const sTARGSETUP& restored = project->targetSetup;
    EXPECT_EQ(WORD{restored.keysAreaOff}, 0);
    EXPECT_EQ(WORD{restored.controllerAreaOff}, 0);
    EXPECT_EQ(restored.keysAreaSize, model.keysAreaSize);
    EXPECT_EQ(restored.panelAreaTimeSize, model.panelAreaTimeSize);
    EXPECT_EQ(restored.controllerAreaLeds, model.controllerAreaLeds);
    // Switching an area back on is not enough: its address must also return to the model's, byte
    // for byte.
    EXPECT_EQ(std::memcmp(&restored.keysArea, &model.keysArea, sizeof model.keysArea), 0);
    EXPECT_EQ(std::memcmp(&restored.controllerArea, &model.controllerArea, sizeof model.controllerArea), 0);
}

TEST_F(RdaPageTest, InitClearsTheSizesOfAreasThatAreOff) {
    useModelAreas();
    sTARGSETUP& stored = project->targetSetup;
    stored.controllerAreaOff = 0xFFFF;
    stored.keysAreaOff = 0xFFFF;
    // No dialog is opened. Preparing the sheet alone clears the sizes, and it does so in the
    // project's own setup, which the reference above names.
    makeSheet();
    EXPECT_EQ(stored.controllerAreaPageRequestSize, 0);
    EXPECT_EQ(stored.controllerAreaLeds, 0);
    EXPECT_EQ(stored.controllerAreaControlSize, 0);
    EXPECT_EQ(stored.keysAreaSize, 0);
    EXPECT_EQ(stored.panelAreaTimeSize, 8) << "an area in use keeps its sizes";
}

TEST_F(RdaPageTest, ATypedReferencePlacesTheAreas) {
    useModelAreas();
    struct Case {
        BYTE continuous;
        const char* keys;
        const char* panel;  // where the panel area lands
    } cases[] = {
        {0, "DB20 DW0", "DB10 DW238"},  // each area is placed alone, at the top of its area
        {1, "DB20 DW0", "DB20 DW4"},  // the block follows its lead
    };
    for (const Case& c : cases) {
        // OK stored the typed address in the previous round, so the model areas are set up afresh
        // for each case.
        useModelAreas();
        project->targetSetup.keepRdaContinuous = c.continuous;
        auto sheet = makeSheet();
        runOnPage(*sheet, 0, [&](win32::DialogPilot& page) {
            page.setText(IDC_RDA_KEYS_REF, c.keys);
            leave(page, IDC_RDA_KEYS_REF);
        });
        EXPECT_EQ(text(keysArea()), c.keys);
        EXPECT_EQ(text(panelArea()), c.panel) << int{c.continuous};
    }
}

TEST_F(RdaPageTest, APlugInWithoutAddressExportsLeavesTheTextsBlankAndTheAreasWhereTheyAre) {
    useModelAreas();
    const sTARGSETUP before = project->targetSetup;
    // The code comes from the model's keys area, so this must follow useModelAreas, and it must
    // precede makeSheet so that the page meets this plug-in from the start.
    host.noAreaCodes = {keysArea().record.protocolCode};  // the test plug-in exports no 63, 64 or 67
    auto sheet = makeSheet();
    std::string keys;
    runOnPage(*sheet, 0, [&](win32::DialogPilot& page) {
        keys = page.text(IDC_RDA_KEYS_REF);
        page.setText(IDC_RDA_KEYS_REF, "DB20 DW0");
        leave(page, IDC_RDA_KEYS_REF);
        // Switching the time off and on ends with the same selection but makes the page place the
        // panel area again, so a changed address could only come from that placing.
        page.check(IDC_RDA_TIME, false);
        page.check(IDC_RDA_TIME, true);
    });
    EXPECT_EQ(keys, "");
    EXPECT_EQ(std::memcmp(&project->targetSetup.keysArea, &before.keysArea, sizeof before.keysArea), 0);
    EXPECT_EQ(std::memcmp(&project->targetSetup.panelArea, &before.panelArea, sizeof before.panelArea), 0);
}

TEST_F(RdaPageTest, EachReferenceEditsTipIsItsTextWithoutLeadingBlanks) {
    useModelAreas();
    project->targetSetup.keepRdaContinuous = 0;
    project->targetSetup.panelAreaOff = 0xFFFF;
    auto sheet = makeSheet();
    std::string keys, panel, typed, longTip;
    runOnPage(*sheet, 0, [&](win32::DialogPilot& page) {
        keys = win32::windowToolTip(page.control(IDC_RDA_KEYS_REF));
        panel = win32::windowToolTip(page.control(IDC_RDA_PANEL_REF));
        page.setText(IDC_RDA_PLC_REF, "   DB11 DW2");
        typed = win32::windowToolTip(page.control(IDC_RDA_PLC_REF));
        // The tip follows the text as it is typed, without the edit being left. 100 characters
        // come back as 79, which with the closing null makes 80, the length of the text buffer in
        // a Win32 tooltip notification.
        page.setText(IDC_RDA_PLC_REF, std::string(100, 'x'));
        longTip = win32::windowToolTip(page.control(IDC_RDA_PLC_REF));
    }, IDCANCEL);
    EXPECT_EQ(keys, "DB10 DW234");
    EXPECT_EQ(panel, "") << "an area not in use shows no text and no tip";
    EXPECT_EQ(typed, "DB11 DW2");
    EXPECT_EQ(longTip, std::string(79, 'x'));
}

TEST_F(RdaPageTest, TheBrowseButtonsOpenTheFieldDialogOnTheArea) {
    useModelAreas();
    // In a continuous block led by the keys the PLC browse button is disabled, so the areas must
    // stand alone for this press to reach the dialog.
    project->targetSetup.keepRdaContinuous = 0;
    host.fieldDialogAnswer = [](uPLCADR& address) {
        address.common.offset = 40;
        return true;
    };
    auto sheet = makeSheet();
    runOnPage(*sheet, 0, [&](win32::DialogPilot& page) { page.press(IDC_RDA_PLC_BROWSE); });
    // The count is asserted first because the checks below index the first entry.
    ASSERT_EQ(host.fieldDialogs.size(), 1u);
    EXPECT_EQ(host.fieldDialogs[0].options, 0x700000u);
    // 32 LEDs take 4 of the 8 bytes, which leaves 4 for page request and control together.
    EXPECT_EQ(host.fieldDialogs[0].areaSize, 8) << "page request, 32 LEDs and control";
    EXPECT_FALSE(host.fieldDialogs[0].areaOff);
}

}  // namespace
}  // namespace interfacetest
