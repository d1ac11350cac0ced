// The pages of the panel setup sheet, driven through the sheet as a user
// would drive them.
#include "PanelSetupFixture.h"

#include "setup/resource.h"
#include "setup/PanelDisplayPpg.h"
#include "setup/PanelExtDevicesPpg.h"
#include "setup/PanelMiscPpg.h"
#include "setup/PanelModelPpg.h"
#include "setup/PanelRPTPpg.h"
#include "setup/PanelSetupContext.h"
#include "testsupport/DialogPictures.h"
#include "win32ui/testing.h"

#include <QImage>
#include <optional>
#include <QWidget>
#include <tuple>

#include "afx/ResourceModules.h"
#include "win32/module.h"
#include "win32ui/application.h"

namespace setuptest {
namespace {

using PagesTest = PanelSetupFixture;
using setup::CPanelModelPpg;
using setup::CPanelRPTPpg;

// Runs the sheet with the script on the page of `pageIndex`, then OK.
INT_PTR runOnPage(setup::CPanelSetupDlg& sheet, int pageIndex, const std::function<void(win32::DialogPilot&)>& script,
                  bool pressOk = true) {
    // The script has to be queued before DoModal, which returns only when the dialog has closed.
    // The script runs inside that call, so it may capture the test's locals by reference.
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        sheet.SetActivePage(pageIndex);
        win32::DialogPilot::settle();
        // The page is a window of its own inside the sheet. A second pilot drives its controls,
        // while OK belongs to the sheet and is pressed through the first.
        win32::DialogPilot page(sheet.GetPage(pageIndex)->m_hWnd);
        script(page);
        if (pressOk) pilot.press(IDOK);
    });
    return sheet.DoModal();
}

// The layout is the page's (or the dialog's); the picture shows the sheet
// around a page.
// `hiddenAside` names the controls the template keeps outside the visible area.
void picture(HWND window, const char* name, HWND shown = nullptr, std::vector<std::string> hiddenAside = {}) {
    // A problem is excused when it says that a control lies outside the dialog and also names one
    // of hiddenAside. Any other problem with the same control still fails the test.
    for (const auto& problem : win32::findLayoutProblems(window)) {
        bool aside = false;
        for (const std::string& control : hiddenAside)
            aside |= problem.find("lies outside the dialog") != std::string::npos && problem.find(control) != std::string::npos;
        if (!aside) ADD_FAILURE() << name << ": " << problem;
    }
    EXPECT_TRUE(win32::renderWindowToPng(shown ? shown : window, (testsupport::dialogPictureFolder() / name).string()));
}

// ---- panel model page ----

TEST_F(PagesTest, TheModelPageShowsTheModelItsMemoryAndFirmware) {
    // The fixture writes no picture, though kAlpha names alpha.bmp; without this file there would
    // be nothing to show.
    writePanelPicture("alpha.bmp");
    // Code 3 leads to 32 x 8 - 1 = 255, the number of the item "256 KB;255" in kAlpha.
    targetSetup.GetRecord()->memoryCardCode = 3;
    auto sheet = makeSheet();
    std::vector<std::string> models, firmware;
    std::string memory, description;
    bool pictureShown = false;
    bool settingsMade = false, systemMenu = false;
    runOnPage(*sheet, 0, [&](win32::DialogPilot& page) {
        // Asked while the model page is the active one, so the window of page 1 must have been
        // made without a visit to it.
        settingsMade = sheet->GetPage(1)->m_hWnd != nullptr;
        systemMenu = (GetWindowLong(GetParent(page.dialog()), GWL_STYLE) & WS_SYSMENU) != 0;
        models = page.items(IDC_MODEL_COMBO);
        firmware = page.items(IDC_FIRMWARE_COMBO);
        // With nothing selected, at() throws instead of reading a wrong item.
        memory = page.items(IDC_MEMORY_COMBO).at(page.selection(IDC_MEMORY_COMBO));
        description = page.text(IDC_MODEL_DESCRIPTION);
        pictureShown = page.isVisible(IDC_PANEL_IMAGE);
        EXPECT_FALSE(page.isVisible(IDC_DISPLAY_TYPE_COMBO)) << "only for the generic model";
        picture(page.dialog(), "PanelSetup-372.png", GetParent(page.dialog()));
    });
    EXPECT_TRUE(settingsMade) << "the settings page exists before the model page is seen";
    EXPECT_TRUE(systemMenu);
    // The fixture's main ini sets UseDisplayOrder to 0. By the DisplayOrder keys Beta would come
    // first.
    EXPECT_EQ(models, (std::vector<std::string>{"Alpha", "Beta", "Generic"})) << "sorted by name";
    EXPECT_EQ(firmware, (std::vector<std::string>{"All", "4.00", "4.50"}));
    EXPECT_EQ(memory, "256 KB") << "card size code 3 is 32 x 8 - 1";
    EXPECT_EQ(description, "Alpha panel\r\nsecond line");
    EXPECT_TRUE(pictureShown);
    EXPECT_EQ(sheet->GetTablePage(0)->IsKindOf(RUNTIME_CLASS(CPanelModelPpg)), TRUE);
}

// The memory the user chose comes back when the sheet opens again on what
// it stored, whatever the driver and the trend buffers took of it: the
// driver's blocks come off only the small entry, and trend memory comes off
// the project memory byte.
TEST_F(PagesTest, TheChosenPanelMemoryIsShownAgainOnTheStoredProject) {
    writeModel("Alpha.dat", "[Model]\nModelName=Alpha\nMfgCode=10\n[Display]\nDisplayCode=7\n"
                            "[Attributes]\nVersions=450\nMemoryType=Flash;0\nTrendSupport=0|1:1\n"
                            "MemoryForTrends=64 kbyte\nPanelMemory=\"1 MByte\";31|\"2 MByte\";63|\"4 MByte\";127:1\n"
                            "InternalProjectMemory=27|59|123\nBlockSize=1|1|3\n");
    // A marker for the cases in which the project has no trends, kept apart from 0, which stands
    // for trends at the model's default size.
    constexpr LONG kNoTrends = -1;
    const struct Case {
        const char* memory;
        LONG trendKb;  // 0: the model's default
    } cases[] = {{"1 MByte", kNoTrends}, {"2 MByte", kNoTrends}, {"4 MByte", kNoTrends}, {"1 MByte", 0},
                 {"2 MByte", 0},         {"4 MByte", 0},         {"1 MByte", 128},       {"2 MByte", 1536},
                 {"4 MByte", 1024}};
    for (const Case& c : cases) {
        // Takes back what the case before stored, such as the trend bit and the project memory
        // byte.
        targetSetup.SetDefaults();
        if (c.trendKb != kNoTrends) targetSetup.GetRecord()->features1 |= 0x80;
        // Turns the marker -1 into 0, as the panel model should hold no negative size.
        panelModel.trendMemoryKb = std::max<LONG>(c.trendKb, 0);
        auto first = makeSheet();
        first->SetDriverSize(200 * 1024);
        runOnPage(*first, 0, [&](win32::DialogPilot& page) { page.chooseText(IDC_MEMORY_COMBO, c.memory); });
        // A second sheet over the same working copies can know the choice only from what the first
        // one stored. It gets the same driver size, because that size enters the memory sums.
        auto again = makeSheet();
        again->SetDriverSize(200 * 1024);
        std::string shown;
        runOnPage(*again, 0, [&](win32::DialogPilot& page) {
            shown = page.items(IDC_MEMORY_COMBO).at(page.selection(IDC_MEMORY_COMBO));
        });
        // Converted to int, as a BYTE would be printed as a character.
        EXPECT_EQ(shown, c.memory) << "trend memory " << c.trendKb << "K, project memory byte "
                                   << int(targetSetup.GetRecord()->projectMemory);
    }
}

TEST_F(PagesTest, UseDisplayOrderKeepsTheModelListsOrder) {
    // Replaces the fixture's ini before the sheet is made. The DisplayOrder keys are 1 for Beta, 2
    // for Alpha and 3 for Generic.
    writeMainIni("[Panel Setup]\nUseDisplayOrder=1\n");
    auto sheet = makeSheet();
    std::vector<std::string> models;
    runOnPage(*sheet, 0, [&](win32::DialogPilot& page) { models = page.items(IDC_MODEL_COMBO); });
    EXPECT_EQ(models, (std::vector<std::string>{"Beta", "Alpha", "Generic"}));
}

TEST_F(PagesTest, ShowOnlyVersionsLimitsTheFirmwareList) {
    // Beta lists the versions 300, 400 and 450 but has ShowOnlyVersions=450, so 4.50 is left
    // beside "All".
    panelModel.GetRecord()->mfgCode = 11;
    panelModel.GetRecord()->displayType = 9;
    auto sheet = makeSheet();
    std::vector<std::string> firmware;
    runOnPage(*sheet, 0, [&](win32::DialogPilot& page) { firmware = page.items(IDC_FIRMWARE_COMBO); });
    EXPECT_EQ(firmware, (std::vector<std::string>{"All", "4.50"}));
}

// Goes through Generic on the way to Beta: the generic model's controls must come and the name and
// code stored at the end must be Beta's.
TEST_F(PagesTest, ChoosingAModelFromTheListChangesItAndStoresItsName) {
    auto sheet = makeSheet();
    win32::MessageBoxSink boxes;
    boxes.queueAnswer(IDYES);  // Beta has 20 columns
    bool genericControls = false;
    ASSERT_EQ(runOnPage(*sheet, 0,
                        [&](win32::DialogPilot& page) {
                            page.chooseText(IDC_MODEL_COMBO, "Generic");
                            // Read before the next choice, since choosing Beta takes the generic
                            // controls away again.
                            genericControls = page.isVisible(IDC_DISPLAY_TYPE_COMBO) &&
                                              !page.isVisible(IDC_MODEL_DESCRIPTION);
                            page.chooseText(IDC_MODEL_COMBO, "Beta");
                        }),
              IDOK);
    EXPECT_TRUE(genericControls);
    EXPECT_STREQ(panelModel.GetRecord()->modelName, "Beta");
    EXPECT_EQ(panelModel.GetRecord()->mfgCode, 11);
    EXPECT_TRUE(sheet->IsPanelModelModified());
    // Beta's default memory entry (index 1): internal memory 40 leaves the
    // driver outside, so all 41 units are the project's.
    EXPECT_EQ(targetSetup.GetRecord()->projectMemory, 41);
}

TEST_F(PagesTest, AFirmwareChangeAsksFirstAndCancelKeepsTheVersion) {
    for (int answer : {IDCANCEL, IDOK}) {
        // Each round starts from 4.50 again, whatever the round before stored.
        panelModel.GetRecord()->firmwareMajor = 4;
        panelModel.GetRecord()->firmwareMinor = 50;
        auto sheet = makeSheet();
        win32::MessageBoxSink boxes;
        boxes.queueAnswer(answer);
        std::string shown;
        runOnPage(*sheet, 0, [&](win32::DialogPilot& page) {
            page.chooseText(IDC_FIRMWARE_COMBO, "4.00");
            shown = page.items(IDC_FIRMWARE_COMBO).at(page.selection(IDC_FIRMWARE_COMBO));
        });
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_NE(boxes.shown()[0].text.find("You are changing the panel firmware version number."), std::string::npos);
        // After Cancel the combo itself has to go back to 4.50, not just the record.
        EXPECT_EQ(shown, answer == IDOK ? "4.00" : "4.50");
        EXPECT_EQ(panelModel.GetRecord()->firmwareMinor, answer == IDOK ? 0 : 50);
    }
}

// The trend buffers the user set stay through a firmware change while the
// new version keeps trends; one without trends keeps no trend memory.
TEST_F(PagesTest, AFirmwareChangeKeepsTheTrendBuffersWhereTrendsStay) {
    // The section for version 4.00 alone switches trends off; 3.50 falls back on the general
    // "0|1:1". The model's default is 64, so the 96 set below can be told from a value that was
    // put back to the default.
    writeModel("Alpha.dat", "[Model]\nModelName=Alpha\nMfgCode=10\n[Display]\nDisplayCode=7\n"
                            "[Attributes]\nVersions=350,400,450\nTrendSupport=0|1:1\nMemoryForTrends=64 kbyte\n"
                            "PanelMemory=64 KB;63:0\nBlockSize=0\nInternalProjectMemory=10\n"
                            "[Attributes.v0400]\nTrendSupport=0\n");
    const struct Case {
        const char* version;
        LONG trendKb;
    } cases[] = {{"3.50", 96}, {"4.00", 0}};
    for (const Case& c : cases) {
        targetSetup.SetDefaults();
        // Set after SetDefaults, which rewrites the record. The bit 0x80 stands for the project's
        // use of trends.
        targetSetup.GetRecord()->features1 |= 0x80;
        panelModel.GetRecord()->firmwareMajor = 4;
        panelModel.GetRecord()->firmwareMinor = 50;
        panelModel.trendMemoryKb = 96;
        auto sheet = makeSheet();
        win32::MessageBoxSink boxes;
        boxes.queueAnswer(IDOK);
        runOnPage(*sheet, 0, [&](win32::DialogPilot& page) { page.chooseText(IDC_FIRMWARE_COMBO, c.version); });
        EXPECT_EQ(panelModel.trendMemoryKb, c.trendKb) << c.version;
    }
}

TEST_F(PagesTest, SwitchingToMonochromeWithBitmapsAsksAndNoKeepsTheSheetOpen) {
    // Beta has no "Colors": a change to it leaves a monochrome display.
    auto sheet = std::make_unique<setup::CPanelSetupDlg>(&targetSetup, &panelModel, &passthrough, &ethernet,
                                                         &nodeDrivers, &projectWord, &uploadPassword, TRUE);
    // This sheet does not come from makeSheet, so its folder has to be set here. Its last
    // constructor argument is TRUE, where makeSheet passes FALSE.
    sheet->SetPanelsFolder(programFolder);
    win32::MessageBoxSink boxes;
    // The answers are used in the order of the questions: the column change comes with the choice
    // of the model, the colour question with OK.
    boxes.queueAnswer(IDYES);  // columns 40 to 20
    boxes.queueAnswer(IDNO);   // monochrome
    bool open = false;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        win32::DialogPilot page(sheet->GetPage(0)->m_hWnd);
        page.chooseText(IDC_MODEL_COMBO, "Beta");
        pilot.press(IDOK);
        // Checked between the two presses: the No must have kept the sheet open. The Cancel after
        // it lets DoModal return.
        open = !pilot.ended();
        pilot.press(IDCANCEL);
    });
    EXPECT_EQ(sheet->DoModal(), IDCANCEL);
    EXPECT_TRUE(open);
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[0].text,
              "You are changing from 40 to 20 columns display. Some data may be lost. Proceed with reformatting ?");
    EXPECT_NE(boxes.shown()[1].text.find("You are switching to monochrome display."), std::string::npos);
}

// The second case has 200 bytes without the "BM" mark and is still expected to show. What hides
// the picture here is a file of 20 bytes, a folder in the name or a wildcard.
TEST_F(PagesTest, APictureThatIsNoBitmapOrNamesAnotherFolderIsHidden) {
    const struct Case {
        const char* value;
        std::size_t size;
        bool bitmap;
        bool shown;
    } cases[] = {
        {"alpha.bmp", 200, true, true},
        {"alpha.bmp", 200, false, false},
        {"alpha.bmp", 20, true, false},
        {"../alpha.bmp", 200, true, false},
        {"al*.bmp", 200, true, false},
    };
    for (const Case& c : cases) {
        // The file exists under its plain name in each case, so the last two are hidden because of
        // the name in the model file and not for want of a picture.
        writePicture("alpha.bmp", c.size, c.bitmap);
        writeModel("Alpha.dat", std::string("[Model]\nModelName=Alpha\nMfgCode=10\nPictureFile=") + c.value +
                                    "\n[Display]\nDisplayCode=7\n[Attributes]\nVersions=450\n");
        auto sheet = makeSheet();
        bool shown = false;
        runOnPage(*sheet, 0, [&](win32::DialogPilot& page) { shown = page.isVisible(IDC_PANEL_IMAGE); });
        EXPECT_EQ(shown, c.shown) << c.value << " " << c.size << " " << c.bitmap;
    }
}

// The dialog takes the code in m_nModelCode and hands back the brand of the chosen model in
// m_nBrand.
TEST_F(PagesTest, ChooseModelIsShownOnlyForSeveralModelsOfTheCode) {
    writeModel("Twin3.dat", "[Model]\nModelName=Twin Three\nMfgCode=20\nBrand=3\n");
    setup::CChooseModelDlg single(nullptr, (folder.path() / "Panels").string());
    single.m_nModelCode = 20;
    bool shown = false;
    // Queued to catch a dialog that should not appear. With one model of code 20, DoModal must
    // return IDOK by itself and leave shown false.
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        shown = true;
        pilot.press(IDCANCEL);
    });
    EXPECT_EQ(single.DoModal(), IDOK);
    EXPECT_EQ(single.m_nBrand, 3);
    // The script was not used up, so it is removed here; otherwise it would run on the next dialog
    // and cancel it.
    win32::clearDialogScripts();
    EXPECT_FALSE(shown);

    // A second model with the same code makes the choice necessary.
    writeModel("Twin5.dat", "[Model]\nModelName=Twin Five\nMfgCode=20\nBrand=5\n");
    setup::CChooseModelDlg choice(nullptr, (folder.path() / "Panels").string());
    choice.m_nModelCode = 20;
    std::vector<std::string> listed;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        listed = pilot.items(IDC_CHOOSE_MODEL_LIST);
        EXPECT_EQ(pilot.caption(), "Choose panel");
        picture(pilot.dialog(), "PanelSetup-553.png");
        // Index 1 is the second line, "Twin Five". The list is not sorted by name, or that line
        // would be the first.
        pilot.choose(IDC_CHOOSE_MODEL_LIST, 1);
        pilot.press(IDOK);
    });
    EXPECT_EQ(choice.DoModal(), IDOK);
    EXPECT_EQ(listed, (std::vector<std::string>{"Twin Three", "Twin Five"}));
    EXPECT_EQ(choice.m_nBrand, 5);
}

// ---- passthrough page ----

int rptPageIndex(setup::CPanelSetupDlg& sheet) {
    // The page table is filled by CreatePages, so that has to come before the search. Looking for
    // the class and not for a fixed position keeps the tests valid when a feature removes a page
    // before this one.
    sheet.CreatePages();
    for (int i = 0; i < sheet.GetPageTableCount(); ++i)
        if (sheet.GetTablePage(i)->IsKindOf(RUNTIME_CLASS(CPanelRPTPpg))) return i;
    return -1;
}

TEST_F(PagesTest, TypedCommandsAreStoredWithCarriageReturns) {
    writeModel("Alpha.dat", "[Model]\nModelName=Alpha\nMfgCode=10\n[Display]\nDisplayCode=7\n"
                            "[Attributes]\nVersions=450\nRemoteHWPassthroughSupport=1\nHWPassthroughSupport=1\n");
    // The start request can be typed in this mode; in mode 0 the command strings are emptied.
    passthrough.GetRecord()->mode = 1;
    auto sheet = makeSheet();
    const int index = rptPageIndex(*sheet);
    ASSERT_GE(index, 0);
    runOnPage(*sheet, index, [&](win32::DialogPilot& page) {
        EXPECT_TRUE(page.isEnabled(IDC_RPT_START_REQUEST));
        page.setText(IDC_RPT_START_REQUEST, "AT^MZ");
        picture(page.dialog(), "PanelSetup-377.png", GetParent(page.dialog()));
    });
    const char* stored = passthrough.GetRecord()->texts[4];
    // The two typed characters "^M" become the one byte 13, so five typed characters leave four
    // and the terminator.
    EXPECT_EQ(std::vector<char>(stored, stored + 5), (std::vector<char>{'A', 'T', 13, 'Z', 0}));
    EXPECT_TRUE(sheet->IsPassthroughModified());
}

TEST_F(PagesTest, HardwareModeEmptiesTheCommandStrings) {
    writeModel("Alpha.dat", "[Model]\nModelName=Alpha\nMfgCode=10\n[Display]\nDisplayCode=7\n"
                            "[Attributes]\nVersions=450\nRemoteHWPassthroughSupport=1\nHWPassthroughSupport=1\n");
    // A reference into the working copy, so after the sheet has closed it shows what was stored.
    sPASSTHROUGH& record = *passthrough.GetRecord();
    record.mode = 1;
    // Fills the texts 3 to 8, the ones the page empties in hardware mode. Text 0 gets a value as
    // well, to show that the page leaves it alone.
    for (int text = 3; text < 9; ++text) std::snprintf(record.texts[text], kPassThroughTextSize, "cmd%d", text);
    std::snprintf(record.texts[0], kPassThroughTextSize, "ATDT");
    auto sheet = makeSheet();
    runOnPage(*sheet, rptPageIndex(*sheet), [&](win32::DialogPilot& page) {
        page.check(IDC_RPT_HARDWARE, true);
        // Checked while the sheet is open: the field must be disabled by the click itself, not by
        // OK.
        EXPECT_FALSE(page.isEnabled(IDC_RPT_CFG_RESPONSE));
    });
    EXPECT_EQ(record.mode, 0);
    for (int text = 3; text < 9; ++text) EXPECT_STREQ(record.texts[text], "") << text;
    EXPECT_STREQ(record.texts[0], "ATDT") << "the dial string is not the page's";
}

// Loads a baud rate and a parity that the lists do not have. The two are treated differently at
// OK: the rate survives as 57600, the parity 9 is replaced by the 0 of the shown "None".
TEST_F(PagesTest, PortSettingsAndModesFollowTheRecordAndTheModel) {
    sPASSTHROUGH& record = *passthrough.GetRecord();
    record.mode = 1;
    record.baudRate = 57600;
    record.parity = 9;
    record.dataBits = 7;
    record.stopBits = 2;
    auto sheet = makeSheet();  // Alpha: "RemoteHWPassthroughSupport" 0
    std::string baud, parity;
    // Start values opposite to the expected ones make the test fail if the script never runs.
    bool remoteEnabled = true, remoteChecked = true;
    runOnPage(*sheet, rptPageIndex(*sheet), [&](win32::DialogPilot& page) {
        baud = page.text(IDC_RPT_BAUD);
        parity = page.text(IDC_RPT_PARITY);
        remoteEnabled = page.isEnabled(IDC_RPT_REMOTE);
        remoteChecked = page.isChecked(IDC_RPT_REMOTE);
        // The second line stands for 8 data bits, so this is the one port setting the user changes
        // here.
        page.choose(IDC_RPT_DATA_BITS, 1);
    });
    EXPECT_EQ(baud, "38400");
    EXPECT_EQ(parity, "None");
    EXPECT_FALSE(remoteEnabled);
    // The plain 0 in the model file wins over the stored mode 1.
    EXPECT_FALSE(remoteChecked);
    EXPECT_EQ(record.baudRate, 57600) << "a rate the list lacks is kept unless another is picked";
    EXPECT_EQ(record.parity, 0) << "the shown choice differs from the loaded value";
    EXPECT_EQ(record.dataBits, 8);
    EXPECT_EQ(record.stopBits, 2);
}

}  // namespace
}  // namespace setuptest

namespace setuptest {
namespace {

using setup::CPanelExtDevicesPpg;

// Takes the class as an argument and, like the search above, makes the pages first. It returns -1
// for a page the sheet does not have.
int pageIndexOf(setup::CPanelSetupDlg& sheet, const CRuntimeClass* pageClass) {
    sheet.CreatePages();
    for (int i = 0; i < sheet.GetPageTableCount(); ++i)
        if (sheet.GetTablePage(i)->IsKindOf(pageClass)) return i;
    return -1;
}

// ---- external devices page ----

TEST_F(PagesTest, TheExternalDevicesPageFollowsTheFeatureMask) {
    // The full table is model, settings, external devices, passthrough and miscellaneous, at 0 to
    // 4. Without the external devices the later pages move up by one, so the passthrough page goes
    // from 3 to 2.
    auto withPage = makeSheet();
    EXPECT_EQ(pageIndexOf(*withPage, RUNTIME_CLASS(CPanelExtDevicesPpg)), 2);
    EXPECT_EQ(withPage->FindPage(RUNTIME_CLASS(CPanelRPTPpg)), withPage->GetTablePage(3));
    EXPECT_EQ(withPage->GetPageTableCount(), 5);
    auto without = makeSheet();
    // Has to be set before pageIndexOf, because that call makes the pages and the mask decides
    // which ones there are.
    without->SetFeatureMask(setup::kDefaultFeatureMask & ~setup::kFeatureExternalDevices);
    EXPECT_EQ(pageIndexOf(*without, RUNTIME_CLASS(CPanelExtDevicesPpg)), -1);
    EXPECT_EQ(without->GetPageTableCount(), 4);
    EXPECT_EQ(pageIndexOf(*without, RUNTIME_CLASS(CPanelRPTPpg)), 2) << "the third page";
    EXPECT_EQ(without->GetTablePage(without->GetPageTableCount()), nullptr) << "the table ends with a null page";
}

TEST_F(PagesTest, WithoutTcpIpSupportTheEthernetBoxIsDisabledAndShowsTheBlock) {
    // An absent key fixes the box but gives it no value, so the tick must come from this byte.
    ethernet[setup::kEthernetInUse] = 1;
    auto sheet = makeSheet();  // Alpha names no "TcpIpSupport"
    bool enabled = true, checked = false;
    runOnPage(*sheet, pageIndexOf(*sheet, RUNTIME_CLASS(CPanelExtDevicesPpg)), [&](win32::DialogPilot& page) {
        enabled = page.isEnabled(IDC_EXT_ETHERNET);
        checked = page.isChecked(IDC_EXT_ETHERNET);
    });
    EXPECT_FALSE(enabled);
    EXPECT_TRUE(checked);
}

// A model with the board built in: the box shows it ticked and fixed, and
// the project has the board (with the model's gateway) once the page was
// shown and the sheet taken, as the download of an Ethernet controller
// asks.
TEST_F(PagesTest, ABoardTheModelBuildsInIsTheProjectsOnceThePageShowed) {
    // TcpIpSupport is a plain 1 here, not a list as in Beta. That ticks the box and takes the
    // choice away.
    writeModel("Delta.dat", "[Model]\nModelName=Delta\nMfgCode=12\nDisplayOrder=4\n[Display]\nDisplayCode=9\n"
                            "[Attributes]\nVersions=450\nTcpIpSupport=1\nGatewaySupport=1\n"
                            "PanelMemory=128 KB;127:0\nInternalProjectMemory=22\n");
    panelModel.GetRecord()->mfgCode = 12;
    panelModel.GetRecord()->displayType = 9;
    // Starts at 0, so the 1 expected at the end can only come from the page; the script reads the
    // box without clicking it.
    ethernet[setup::kEthernetInUse] = 0;
    auto sheet = makeSheet();
    bool enabled = true, checked = false;
    runOnPage(*sheet, pageIndexOf(*sheet, RUNTIME_CLASS(CPanelExtDevicesPpg)), [&](win32::DialogPilot& page) {
        enabled = page.isEnabled(IDC_EXT_ETHERNET);
        checked = page.isChecked(IDC_EXT_ETHERNET);
    });
    EXPECT_FALSE(enabled);
    EXPECT_TRUE(checked);
    EXPECT_EQ(ethernet[setup::kEthernetInUse], 1);
    EXPECT_EQ(ethernet[setup::kEthernetUseGateway], 1);
}

TEST_F(PagesTest, InTheNetworkCaseTheBoardDoesNotCountAsInUse) {
    panelModel.GetRecord()->mfgCode = 11;  // Beta: TCP/IP and gateway
    panelModel.GetRecord()->columns = 20;
    // These two values together make up the network case of this test. The model itself allows the
    // board, so the zeros expected below are due to the network.
    targetSetup.GetRecord()->networkKind = 1;
    projectWord = 1;
    auto sheet = makeSheet();
    std::string shown;
    bool addressShown = true;
    runOnPage(*sheet, pageIndexOf(*sheet, RUNTIME_CLASS(CPanelExtDevicesPpg)), [&](win32::DialogPilot& page) {
        page.check(IDC_EXT_ETHERNET, true);
        EXPECT_TRUE(page.isChecked(IDC_EXT_ETHERNET)) << "the box can be ticked";
        shown = page.text(IDC_EXT_IP_TEXT);
        addressShown = page.isVisible(IDC_EXT_IP);
    });
    // The tick is accepted on the page, yet the block must not record a board in use, nor a
    // gateway.
    EXPECT_EQ(ethernet[setup::kEthernetInUse], 0);
    EXPECT_EQ(ethernet[setup::kEthernetUseGateway], 0);
    EXPECT_EQ(shown, "Network IP Address");
    EXPECT_FALSE(addressShown);
}

TEST_F(PagesTest, TheEthernetSettingsSwitchTheGatewayOnAndThePortsAreStored) {
    panelModel.GetRecord()->mfgCode = 11;
    panelModel.GetRecord()->columns = 20;
    const BYTE ip[4] = {192, 168, 1, 20}, subnet[4] = {255, 255, 255, 0};
    std::copy_n(ip, 4, ethernet.begin() + setup::kEthernetIp);
    std::copy_n(subnet, 4, ethernet.begin() + setup::kEthernetSubnet);
    // A marker in a byte the page has no business with; it must come back unchanged.
    ethernet[20] = 0x5A;  // not the sheet's
    auto sheet = makeSheet();
    std::string ipText;
    runOnPage(*sheet, pageIndexOf(*sheet, RUNTIME_CLASS(CPanelExtDevicesPpg)), [&](win32::DialogPilot& page) {
        ipText = page.text(IDC_EXT_IP_TEXT);
        page.check(IDC_EXT_ETHERNET, true);
        EXPECT_EQ(ethernet[setup::kEthernetInUse], 1);
        EXPECT_EQ(ethernet[setup::kEthernetUseGateway], 1) << "Beta supports a gateway";
        // The tick has just set this byte. Clearing it by hand means that the 1 expected at the
        // end has to come from the Ethernet settings dialog.
        ethernet[setup::kEthernetUseGateway] = 0;
        page.choose(IDC_EXT_PLC_PORT, 2);
        page.choose(IDC_EXT_PC_PORT, 3);
        picture(page.dialog(), "PanelSetup-380.png", GetParent(page.dialog()));
        // Queued before the button is pressed, since the press opens a modal dialog and returns
        // after that has closed.
        win32::scriptNextDialog([&](win32::DialogPilot& dialog) {
            EXPECT_EQ(dialog.caption(), "Ethernet Settings");
            EXPECT_TRUE(dialog.isVisible(IDC_ETH_IP));
            picture(dialog.dialog(), "PanelSetup-381.png");
            dialog.press(IDOK);
        });
        page.press(IDC_EXT_ETHERNET_BUTTON);
    });
    // Each number is set right-aligned in three places, so 1 takes two blanks in front and 20
    // takes one.
    EXPECT_EQ(ipText, "192 . 168 .   1 .  20 ");
    EXPECT_EQ(ethernet[setup::kEthernetUseGateway], 1) << "even with the gateway 0.0.0.0";
    // Uses the plain offsets 1 and 10 and not the named constants, so a constant that moved would
    // be noticed.
    EXPECT_EQ(std::vector<BYTE>(ethernet.begin() + 1, ethernet.begin() + 5), std::vector<BYTE>(ip, ip + 4));
    EXPECT_EQ(std::vector<BYTE>(ethernet.begin() + 10, ethernet.begin() + 14), std::vector<BYTE>(subnet, subnet + 4));
    EXPECT_EQ(ethernet[20], 0x5A);
    // The PC port's choice 3 is in the upper four bits and the PLC port's choice 2 in the lower
    // four: 3 x 16 + 2 = 0x32.
    EXPECT_EQ(targetSetup.GetRecord()->serialInterface, 0x32);
}

}  // namespace
}  // namespace setuptest

namespace setuptest {
namespace {

using setup::CPanelMiscPpg;

// ---- miscellaneous page ----

int miscIndex(setup::CPanelSetupDlg& sheet) {
    // The page's position depends on the feature mask, so it too is looked up by class once the
    // pages exist.
    sheet.CreatePages();
    for (int i = 0; i < sheet.GetPageTableCount(); ++i)
        if (sheet.GetTablePage(i)->IsKindOf(RUNTIME_CLASS(CPanelMiscPpg))) return i;
    return -1;
}

TEST_F(PagesTest, TickingTheCommErrorPageWritesPageOneAtOnce) {
    auto sheet = makeSheet();
    const int index = miscIndex(*sheet);
    ASSERT_EQ(index, sheet->GetPageTableCount() - 1) << "the last page";
    std::string shown;
    WORD atOnce = 0;
    runOnPage(*sheet, index, [&](win32::DialogPilot& page) {
        EXPECT_FALSE(page.isEnabled(IDC_MISC_COMM_PAGE_EDIT));
        page.check(IDC_MISC_COMM_PAGE, true);
        shown = page.text(IDC_MISC_COMM_PAGE_EDIT);
        // Read inside the script, before OK, which shows that the tick itself writes the record.
        atOnce = targetSetup.GetRecord()->commErrorPage;
        picture(page.dialog(), "PanelSetup-646.png", GetParent(page.dialog()));
    });
    EXPECT_EQ(shown, "1");
    EXPECT_EQ(atOnce, 1);
    EXPECT_EQ(targetSetup.GetRecord()->commErrorPage, 1);
}

// As ticking writes page 1 at once, unticking has to take that value back; leaving the record
// alone at OK would not be enough.
TEST_F(PagesTest, UntickingTheCommErrorPageAgainStoresNoPage) {
    auto sheet = makeSheet();
    runOnPage(*sheet, miscIndex(*sheet), [&](win32::DialogPilot& page) {
        page.check(IDC_MISC_COMM_PAGE, true);
        page.check(IDC_MISC_COMM_PAGE, false);
    });
    EXPECT_EQ(targetSetup.GetRecord()->commErrorPage, 0);
}

TEST_F(PagesTest, TimeOutsKeepTheirStateAndTicksStoreTheSeconds) {
    sTARGSETUP& setup = *targetSetup.GetRecord();
    setup.commandMenuTimeout = 0;
    // The byte holds the top bit as well as the 20 seconds, 148 in all, and must come through OK
    // with both parts intact.
    setup.dataEntryTimeout = 0x80 | 20;
    auto sheet = makeSheet();
    bool menuChecked = true, dataEnabled = true, dataChecked = false;
    runOnPage(*sheet, miscIndex(*sheet), [&](win32::DialogPilot& page) {
        menuChecked = page.isChecked(IDC_MISC_MENU_TIMEOUT);
        dataEnabled = page.isEnabled(IDC_MISC_DATA_TIMEOUT);
        dataChecked = page.isChecked(IDC_MISC_DATA_TIMEOUT);
        // The password and the filling character do not go to this record: the first ends up in
        // the string given to the sheet, the second is asked from the sheet.
        page.setText(IDC_MISC_PASSWORD, "secret12");
        page.setText(IDC_MISC_FILL_CHAR, "#");
    });
    EXPECT_FALSE(menuChecked);
    EXPECT_EQ(setup.commandMenuTimeout, 0) << "a time-out of 0 stays 0";
    EXPECT_FALSE(dataEnabled) << "a plain 1 fixes the choice";
    EXPECT_TRUE(dataChecked);
    EXPECT_EQ(setup.dataEntryTimeout, 0x80 | 20);
    EXPECT_EQ(uploadPassword, "secret12");
    EXPECT_EQ(sheet->FillingCharacter(), '#');
}

// A plain "1" alone enables the radio buttons. The list "0|1:1" behaves like an absent key: the
// buttons are disabled and the byte goes from 0x01 | (7 << 3) = 57 to 0x01 | (2 << 3) = 17.
TEST_F(PagesTest, TheCommandMenuAccessFollowsTheModelsMacroOption) {
    const struct Case {
        const char* value;  // "CmdMenuMacroSupport"; null: absent
        bool pickMacroOnly;
        BYTE stored;
    } cases[] = {
        {"1", true, 0x01 | setup::kMenuMacroOnly | (7 << 3)},
        {"0|1:1", true, 0x01 | (2 << 3)},
        {nullptr, true, 0x01 | (2 << 3)},
    };
    for (const Case& c : cases) {
        std::string text = "[Model]\nModelName=Alpha\nMfgCode=10\n[Display]\nDisplayCode=7\n[Attributes]\nVersions=450\n";
        if (c.value) text += std::string("CmdMenuMacroSupport=") + c.value + "\n";
        writeModel("Alpha.dat", text);
        auto sheet = makeSheet();
        // Every case starts from the same byte, whose upper field is 7, so the change to 2 can be
        // seen.
        sheet->SetCommandMenuByte(0x01 | (7 << 3));
        bool radiosEnabled = false;
        runOnPage(*sheet, miscIndex(*sheet), [&](win32::DialogPilot& page) {
            // Asked before the button is clicked, so it reports the state the model file led to.
            radiosEnabled = page.isEnabled(IDC_MISC_MACRO_ONLY);
            if (c.pickMacroOnly) page.check(IDC_MISC_MACRO_ONLY, true);
        });
        EXPECT_EQ(radiosEnabled, c.value && std::string(c.value) == "1") << (c.value ? c.value : "absent");
        EXPECT_EQ(sheet->CommandMenuByte(), c.stored) << (c.value ? c.value : "absent");
    }
}

}  // namespace
}  // namespace setuptest

namespace setuptest {
namespace {

using setup::CPanelDisplayPpg;

// ---- display settings page ----

struct ListLine {
    // A copy of a line as it stood when it was read, so that a test can judge it after the page
    // has closed.
    std::string text;
    bool checked;
    bool enabled;
};

// Reads the control itself, so it has to be called from a script, while the page's window exists.
std::vector<ListLine> listLines(setup::CPanelSetupDlg& sheet) {
    // The page is found by its runtime class, which is what makes the static_cast valid.
    auto* page = static_cast<CPanelDisplayPpg*>(sheet.FindPage(RUNTIME_CLASS(CPanelDisplayPpg)));
    std::vector<ListLine> lines;
    setup::CSettingsListCtrl& list = page->SettingsList();
    for (int i = 0; i < list.GetItemCount(); ++i)
        lines.push_back({std::string(list.GetItemText(i, 0)), list.IsItemChecked(i), list.IsItemEnabled(i)});
    return lines;
}

// Returns a pointer into the given vector, valid as long as that is, or null for a missing line.
// Tests that expect a line whose presence is in doubt assert that first.
const ListLine* lineOf(const std::vector<ListLine>& lines, const std::string& text) {
    for (const ListLine& line : lines)
        if (line.text == text) return &line;
    return nullptr;
}

// Clicks the line of the list as the mouse would.
void clickLine(HWND page, const std::string& text) {
    // Sends the list a real button message instead of setting the tick, so that the page's own
    // reaction to a click, such as a question or a tied line, takes place.
    const HWND list = GetDlgItem(page, IDC_DISP_LIST);
    auto* sheetPage = dynamic_cast<CPanelDisplayPpg*>(CWnd::FromHandlePermanent(page));
    // A failed ASSERT leaves this helper alone; the calling script goes on.
    ASSERT_NE(sheetPage, nullptr);
    setup::CSettingsListCtrl& lines = sheetPage->SettingsList();
    for (int i = 0; i < lines.GetItemCount(); ++i) {
        if (std::string(lines.GetItemText(i, 0)) != text) continue;
        RECT rect{};
        // The message reads the wanted part of the item from left before it overwrites the
        // rectangle, so this must be set for each call.
        rect.left = LVIR_BOUNDS;
        SendMessage(list, LVM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&rect));
        // Four pixels from the left edge and halfway down the line, which is inside its box.
        SendMessage(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(rect.left + 4, (rect.top + rect.bottom) / 2));
        win32::DialogPilot::settle();
        return;
    }
    ADD_FAILURE() << "no line " << text;
}

TEST_F(PagesTest, TheSettingsListShowsWhatTheModelOffersOrForces) {
    // The buzzer bit starts clear although the model forces the option. The line has to show as
    // ticked while the record keeps its 0, because nothing in the list was changed.
    targetSetup.GetRecord()->panelBlockFlags &= static_cast<BYTE>(~0x10);
    panelModel.GetRecord()->colourCode = 0;
    auto sheet = makeSheet();
    std::vector<ListLine> lines;
    std::string colours;
    runOnPage(*sheet, 1, [&](win32::DialogPilot& page) {
        lines = listLines(*sheet);
        colours = page.text(IDC_DISP_COLOURS);
        // The memory type is kept outside the page: its label and its fixed text.
        picture(page.dialog(), "PanelSetup-374.png", GetParent(page.dialog()), {"\"Memory Type:\"", "\"SSFDC\""});
    });
    EXPECT_EQ(lineOf(lines, "TCA11 support"), nullptr) << "never listed, whatever the model says";
    // Asserted before use, since lineOf gives null for a line that is not there.
    ASSERT_NE(lineOf(lines, "Disable Buzzer"), nullptr);
    EXPECT_TRUE(lineOf(lines, "Disable Buzzer")->checked) << "a plain 1 forces it";
    EXPECT_FALSE(lineOf(lines, "Disable Buzzer")->enabled);
    ASSERT_NE(lineOf(lines, "Multi-Language"), nullptr);
    EXPECT_TRUE(lineOf(lines, "Multi-Language")->enabled) << "a list is a choice";
    EXPECT_FALSE(lineOf(lines, "Trends")->enabled) << "absent on a plain model";
    EXPECT_EQ(colours, "16 Colors") << "a colour count of 0 shows as 4";
    EXPECT_EQ(targetSetup.GetRecord()->panelBlockFlags & 0x10, 0) << "an untouched list writes nothing";
}

// The lines' boxes as drawn: a live box is dark, a fixed one grey. Another
// module of the program holds a bitmap of the same number (the network
// dialogs' two node marks) and comes first in the resource chain, as it does
// in the running editor.
TEST_F(PagesTest, TheSettingsListDrawsLiveAndFixedBoxesFromItsOwnPictures) {
    const HMODULE network = LoadLibrary("PavimoNetworkDialogs.dll");
    ASSERT_NE(network, nullptr);
    // The resource handle belongs to the whole program. It is kept here and put back after the
    // sheet has closed, so later tests look in the usual place.
    const HINSTANCE before = AfxGetResourceHandle();
    AfxSetResourceHandle(network);
    auto sheet = makeSheet();
    std::vector<ListLine> lines;
    // Per line shown whole: its text, whether it is live, whether a dark box is drawn.
    std::vector<std::tuple<std::string, bool, bool>> drawn;
    int pictures = 0;
    runOnPage(*sheet, 1, [&](win32::DialogPilot& page) {
        const std::vector<ListLine> lines = listLines(*sheet);
        const HWND list = GetDlgItem(page.dialog(), IDC_DISP_LIST);
        pictures = ImageList_GetImageCount(
            reinterpret_cast<HIMAGELIST>(SendMessage(list, LVM_GETIMAGELIST, LVSIL_STATE, 0)));
        const QImage shown = win32::widgetOfWindow(list)->grab().toImage();
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // The first field names the part of the item wanted and is then overwritten with its
            // left edge.
            RECT bounds{LVIR_BOUNDS, 0, 0, 0};
            SendMessage(list, LVM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&bounds));
            // The lines run downwards, so the first one cut off by the lower edge ends the check;
            // the rest cannot be seen in the picture.
            if (bounds.bottom > shown.height()) break;
            bool dark = false;
            for (int y = bounds.top; y < bounds.bottom; ++y)
                for (int x = bounds.left; x < bounds.left + 20; ++x) {
                    const QColor at = shown.pixelColor(x, y);
                    // The three parts of a colour add up to 765 at most. A single pixel below 200
                    // in the first 20 columns of the line counts as a dark box.
                    dark |= at.red() + at.green() + at.blue() < 200;
                }
            drawn.emplace_back(lines[i].text, lines[i].enabled, dark);
        }
    });
    AfxSetResourceHandle(before);
    EXPECT_EQ(pictures, 4) << "unchecked and checked, each fixed and live";
    // Guards the loop below, which would pass without checking anything if no line had been drawn
    // whole.
    EXPECT_GT(drawn.size(), 3u);
    for (const auto& [text, live, dark] : drawn) EXPECT_EQ(dark, live) << text;
}

// The model declares 256-colour objects with a fixed key; whether the
// project uses them is its own bit, and the line shows that bit.
TEST_F(PagesTest, The256ColourLineShowsWhatTheProjectHolds) {
    // The plain 1 of Object256ColorSupport in kAlpha does not tick this line, unlike the buzzer's.
    // Both states of the bit are tried, because one alone could match by chance.
    for (const bool stored : {false, true}) {
        SCOPED_TRACE(stored ? "bit 1" : "bit 0");
        WORD& word = panelModel.GetRecord()->capabilities;
        word = static_cast<WORD>(stored ? word | 0x8000 : word & ~0x8000);
        auto sheet = makeSheet();
        std::vector<ListLine> lines;
        runOnPage(*sheet, 1, [&](win32::DialogPilot&) { lines = listLines(*sheet); });
        const ListLine* line = lineOf(lines, "256C on Objects");
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->checked, stored);
        EXPECT_EQ((panelModel.GetRecord()->capabilities & 0x8000) != 0, stored) << "an untouched list writes nothing";
    }
}

TEST_F(PagesTest, AChangedListWritesEveryItemAsShown) {
    // Both bits start clear: 0x10 in panelBlockFlags for the forced buzzer and 0x10 in features1
    // for the line that is clicked. A single click must set the two, as a change writes the whole
    // list.
    targetSetup.GetRecord()->panelBlockFlags &= static_cast<BYTE>(~0x10);
    targetSetup.GetRecord()->features1 &= static_cast<BYTE>(~0x10);
    auto sheet = makeSheet();
    runOnPage(*sheet, 1, [&](win32::DialogPilot& page) { clickLine(page.dialog(), "Multi-Language"); });
    EXPECT_NE(targetSetup.GetRecord()->features1 & 0x10, 0);
    EXPECT_NE(targetSetup.GetRecord()->panelBlockFlags & 0x10, 0) << "the forced buzzer bit comes with the change";
}

TEST_F(PagesTest, TiedBackupsFollowEachOtherAndFreeTheirMemory) {
    // Sets both backup bits, 0x80 and 0x40, so the two lines start ticked.
    targetSetup.GetRecord()->panelBlockFlags |= 0xC0;
    auto sheet = makeSheet();
    LONG before = 0, after = -1;
    std::vector<ListLine> lines;
    runOnPage(*sheet, 1, [&](win32::DialogPilot& page) {
        before = sheet->Memory().backupMemory;
        clickLine(page.dialog(), "Recipe Backup");
        lines = listLines(*sheet);
        // Taken while the sheet is still open, so the memory must be freed by the click and not by
        // OK.
        after = sheet->Memory().backupMemory;
    });
    // The sizes come from kAlpha: 8 kbyte for recipes and 4 kbyte for events, 12288 bytes
    // together.
    EXPECT_EQ(before, 8192 + 4096);
    EXPECT_FALSE(lineOf(lines, "Recipe Backup")->checked);
    // Follows the recipe line without a click of its own, as RecipeEventBackupTied is 1.
    EXPECT_FALSE(lineOf(lines, "Events Backup")->checked);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(targetSetup.GetRecord()->panelBlockFlags & 0xC0, 0);
}

}  // namespace
}  // namespace setuptest

namespace setuptest {
namespace {

// ---- printer page ----

TEST_F(PagesTest, ThePrinterPageIsMadeByNameAndStoresNothing) {
    // The page is in no slot of the setup sheet's table, as the loop below checks, so it is made
    // from its class name. The pointer owns it and is declared before the printer sheet, which is
    // therefore destroyed first.
    std::unique_ptr<CObject> made(CRuntimeClass::CreateObject("CPanelPrinterPpg"));
    auto* page = dynamic_cast<setup::CPanelSetupPpg*>(made.get());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->IsKindOf(RUNTIME_CLASS(CPanelRPTPpg)), FALSE);
    auto sheet = makeSheet();
    sheet->CreatePages();
    for (int i = 0; i < sheet->GetPageTableCount(); ++i)
        EXPECT_EQ(std::string(sheet->GetTablePage(i)->GetRuntimeClass()->m_lpszClassName) == "CPanelPrinterPpg", false);
    // A copy of the whole record, to compare with it byte by byte after OK.
    const CTargetSetupData before(targetSetup);
    CPropertySheetExt printer("Printer");
    printer.AddPage(page);
    std::vector<std::string> parity;
    win32::scriptNextDialog([&](win32::DialogPilot& pilot) {
        win32::DialogPilot pagePilot(page->m_hWnd);
        parity = pagePilot.items(IDC_PRN_PARITY);
        picture(page->m_hWnd, "PanelSetup-376.png", pilot.dialog());
        pilot.press(IDOK);
    });
    EXPECT_EQ(printer.DoModal(), IDOK);
    EXPECT_EQ(parity, (std::vector<std::string>{"None", "Odd", "Even"}));
    EXPECT_TRUE(bytesOf(*targetSetup.GetRecord()) == bytesOf(*before.GetRecord()));
}

}  // namespace
}  // namespace setuptest

namespace setuptest {
namespace {

// The text a static combo shows while it is disabled: its companion's,
// the visible static laid over it; none when no companion shows.
std::optional<std::string> shownByCompanion(HWND dialog, HWND combo) {
    // Finds the companion by its place: CreateCompanion puts it at the combo's upper left corner.
    // While the combo is enabled its companion is hidden and is passed over, so the search ends
    // without a value.
    RECT at{};
    GetWindowRect(combo, &at);
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT rect{};
        GetWindowRect(child, &rect);
        if (child == combo || rect.left != at.left || rect.top != at.top || !IsWindowVisible(child)) continue;
        char text[64] = {};
        GetWindowText(child, text, sizeof text);
        return std::string(text);
    }
    return std::nullopt;
}

// A single item or a plain value is a fixed value shown as text; a list is
// a choice.
TEST_F(PagesTest, FixedValuesShowAsTextAndListsAsChoices) {
    // In the first case the alarms are a single item and the recipe sizes a list whose default
    // index 1 is "16 KB". In the second both are plain values, which add no lines to the combo, so
    // recipeItems is empty.
    const struct Case {
        const char* alarmsKey;
        const char* recipeKey;
        const char* alarmsShown;
        std::optional<std::string> recipeShownAsText;  // none: a choice
        std::vector<std::string> recipeItems;
    } cases[] = {
        {"\"256 Alarms\";256", "\"8 KB\";8|\"16 KB\";16:1", "256 Alarms", std::nullopt, {"8 KB", "16 KB"}},
        {"512", "32 KByte", "512", "32 KByte", {}},
    };
    for (const Case& c : cases) {
        writeModel("Alpha.dat", std::string("[Model]\nModelName=Alpha\nMfgCode=10\n[Display]\nDisplayCode=7\n"
                                            "[Attributes]\nVersions=450\nEventListSize=\"  500 events\"\n") +
                                    "AvailableAlarms=" + c.alarmsKey + "\nRecipeSize=" + c.recipeKey + "\n");
        auto sheet = makeSheet();
        std::string recipe, events;
        std::optional<std::string> alarmsShown, recipeShown;
        bool alarmsEnabled = true, recipeEnabled = false;
        std::vector<std::string> recipeItems;
        runOnPage(*sheet, 1, [&](win32::DialogPilot& page) {
            alarmsShown = shownByCompanion(page.dialog(), page.control(IDC_DISP_ALARMS));
            alarmsEnabled = page.isEnabled(IDC_DISP_ALARMS);
            recipe = page.text(IDC_DISP_RECIPE_SIZE);
            // Asks for the companion and not for the combo's own text, since a drop-down list does
            // not hold a text that is none of its lines.
            recipeShown = shownByCompanion(page.dialog(), page.control(IDC_DISP_RECIPE_SIZE));
            recipeEnabled = page.isEnabled(IDC_DISP_RECIPE_SIZE);
            recipeItems = page.items(IDC_DISP_RECIPE_SIZE);
            events = page.text(IDC_DISP_EVENT_LIST);
        });
        SCOPED_TRACE(c.recipeKey);
        EXPECT_EQ(alarmsShown, c.alarmsShown) << "shown by its static companion";
        EXPECT_FALSE(alarmsEnabled);
        EXPECT_EQ(recipeShown, c.recipeShownAsText);
        // A combo is enabled exactly when no companion covers it.
        EXPECT_EQ(recipeEnabled, !c.recipeShownAsText.has_value());
        EXPECT_EQ(recipeItems, c.recipeItems);
        if (!c.recipeShownAsText) {
            EXPECT_EQ(recipe, "16 KB") << "the list's default";
        }
        EXPECT_EQ(events, "500 events");
    }
}

}  // namespace
}  // namespace setuptest

namespace setuptest {
namespace {

// The project memory shown is the available memory less the trend memory,
// or less the model's default while none is chosen.
TEST_F(PagesTest, TrendMemoryComesOffTheProjectMemory) {
    // Both cases share 320 KB: less the default of 64 that leaves the 256K shown, less the chosen
    // 96 it leaves 224K.
    writeModel("Alpha.dat", "[Model]\nModelName=Alpha\nMfgCode=10\n[Display]\nDisplayCode=7\n"
                            "[Attributes]\nVersions=450\nTrendSupport=0|1:1\nMemoryForTrends=64 kbyte\n"
                            "PanelMemory=64 KB;63:0\nBlockSize=0\nInternalProjectMemory=10\n");
    // The trend control shows the default for 0; left where it was, the
    // choice and the stored project memory stay as they were.
    constexpr BYTE kStored = 3;
    const struct Case {
        LONG chosenKb;
        const char* shown;
        LONG storedKb;
        BYTE projectMemory;  // 32 KB units at OK
    } cases[] = {{0, "256K", 0, kStored}, {96, "224K", 96, kStored}};
    for (const Case& c : cases) {
        targetSetup.GetRecord()->features1 |= 0x80;
        // Three units of 32 KB are 96 KB, which fits neither of the shown sizes. If the byte is
        // still 3 after OK, nothing was computed anew.
        targetSetup.GetRecord()->projectMemory = kStored;
        panelModel.trendMemoryKb = c.chosenKb;
        auto sheet = makeSheet();
        std::string shown;
        bool trendEnabled = false;
        runOnPage(*sheet, 1, [&](win32::DialogPilot& page) {
            shown = page.text(IDC_DISP_PROJECT_MEMORY);
            trendEnabled = page.isEnabled(IDC_DISP_TREND_EDIT);
        });
        EXPECT_EQ(shown, c.shown) << c.chosenKb;
        EXPECT_TRUE(trendEnabled);
        EXPECT_EQ(panelModel.trendMemoryKb, c.storedKb);
        EXPECT_EQ(targetSetup.GetRecord()->projectMemory, c.projectMemory) << c.chosenKb;
    }
}

// What the settings page changes is kept and marked changed, so that the
// sheet's caller applies it to the project; what it leaves alone stays,
// unmarked: the sheet opens again on the kept values.
TEST_F(PagesTest, TheSettingsPageMarksWhatItChangesAndKeepsTheRest) {
    writeModel("Alpha.dat", "[Model]\nModelName=Alpha\nMfgCode=10\n[Display]\nDisplayCode=7\n"
                            "[Attributes]\nVersions=450\nTrendSupport=0|1:1\nMemoryForTrends=64 kbyte\n"
                            "PanelMemory=64 KB;63:0\nBlockSize=0\nInternalProjectMemory=10\n");
    // A stored byte no page computes: only a change may rewrite it.
    constexpr BYTE kStored = 3;
    enum class Act { None, TrendDown, TrendsOnAndDown, TwentyFourHours, MonthFirst };
    // One step of the spin button is 32 KB, from the default 64 down to 32. The project then has
    // 320 - 32 = 288 KB, which is 9 units. Trends mark both records, since the buffer size is in
    // the panel model and the project memory in the target setup; the date and time formats touch
    // just the latter.
    const struct Case {
        const char* name;
        Act act;
        LONG trendKb;        // the panel model's, after OK
        BYTE projectMemory;  // 32 KB units
        BYTE dateTimeFormat;
        bool panelModelMarked, targetSetupMarked;
        const char* trendShownAgain;
    } cases[] = {
        {"nothing touched", Act::None, 0, kStored, 0x00, false, false, "64 K"},
        {"trend buffers one step down", Act::TrendDown, 32, 9, 0x00, true, true, "32 K"},
        // The list's Trends turned on before the buffers were set.
        {"trends turned on, one step down", Act::TrendsOnAndDown, 32, 9, 0x00, true, true, "32 K"},
        {"24 hour time", Act::TwentyFourHours, 0, kStored, 0x01, false, true, "64 K"},
        {"month first date", Act::MonthFirst, 0, kStored, 0x10, false, true, "64 K"},
    };
    for (const Case& c : cases) {
        targetSetup.SetDefaults();
        targetSetup.GetRecord()->features1 |= 0x80;
        // Clears the bit set in the line above, so that the click on "Trends" turns the option on
        // and not off.
        if (c.act == Act::TrendsOnAndDown) targetSetup.GetRecord()->features1 &= static_cast<BYTE>(~0x80);
        targetSetup.GetRecord()->projectMemory = kStored;
        targetSetup.GetRecord()->dateTimeFormat = 0;
        panelModel.trendMemoryKb = 0;
        auto sheet = makeSheet();
        runOnPage(*sheet, 1, [&](win32::DialogPilot& page) {
            // The click comes before the spin button, as the buffers can be set only once the
            // project has trends.
            if (c.act == Act::TrendsOnAndDown) clickLine(page.dialog(), "Trends");
            if (c.act == Act::TrendDown || c.act == Act::TrendsOnAndDown) page.spin(IDC_DISP_TREND_SPIN, false);
            if (c.act == Act::TwentyFourHours) page.chooseText(IDC_DISP_TIME_FORMAT, "24 Hour");
            if (c.act == Act::MonthFirst) page.chooseText(IDC_DISP_DATE_FORMAT, "MM/DD/YY");
        });
        EXPECT_EQ(panelModel.trendMemoryKb, c.trendKb) << c.name;
        // The plus sign makes an int of the byte, so a failure prints a number and not a
        // character.
        EXPECT_EQ(+targetSetup.GetRecord()->projectMemory, +c.projectMemory) << c.name;
        EXPECT_EQ(+targetSetup.GetRecord()->dateTimeFormat, +c.dateTimeFormat) << c.name;
        EXPECT_EQ(sheet->IsPanelModelModified(), c.panelModelMarked) << c.name;
        EXPECT_EQ(sheet->IsTargetSetupModified(), c.targetSetupMarked) << c.name;
        // Opens a second sheet on the stored values: a stored 0 shows as the default "64 K", a
        // stored 32 as itself.
        auto again = makeSheet();
        std::string trendShown;
        runOnPage(*again, 1, [&](win32::DialogPilot& page) { trendShown = page.text(IDC_DISP_TREND_EDIT); });
        EXPECT_EQ(trendShown, c.trendShownAgain) << c.name;
    }
}

// For this model the display type is the user's choice, while the columns follow from the type
// that was chosen.
TEST_F(PagesTest, TheGenericModelsDisplayTypeIsChosenOnThePage) {
    auto sheet = makeSheet();
    win32::MessageBoxSink boxes;
    boxes.queueAnswer(IDYES);  // 20 columns
    runOnPage(*sheet, 0, [&](win32::DialogPilot& page) {
        page.chooseText(IDC_MODEL_COMBO, "Generic");
        // The two names come from Type7 and Type9 of the display file. DTYPE5 has no name there
        // and is not offered.
        EXPECT_EQ(page.items(IDC_DISPLAY_TYPE_COMBO), (std::vector<std::string>{"Graphic 40x16", "Text 20x8"}));
        page.chooseText(IDC_DISPLAY_TYPE_COMBO, "Text 20x8");
    });
    EXPECT_EQ(panelModel.GetRecord()->displayType, 9);
    EXPECT_EQ(panelModel.GetRecord()->columns, 20);
    EXPECT_STREQ(panelModel.GetRecord()->modelName, "Generic") << "the generic model keeps the file's name";
}

}  // namespace
}  // namespace setuptest

namespace setuptest {
namespace {

// Turning the touch screen off warns that the touch cells go; Cancel keeps it.
TEST_F(PagesTest, TurningTheTouchScreenOffAsksFirst) {
    // The key is a list, so the line can be clicked; a plain value would fix it.
    writeModel("Alpha.dat", "[Model]\nModelName=Alpha\nMfgCode=10\n[Display]\nDisplayCode=7\nTouchscreenSupport=0|1:1\n"
                            "[Attributes]\nVersions=450\n");
    for (int answer : {IDCANCEL, IDOK}) {
        // Set anew for each answer, so both rounds begin with the touch screen on.
        panelModel.GetRecord()->displayFlags |= DISPLAY_FLAG_TOUCH;
        auto sheet = makeSheet();
        win32::MessageBoxSink boxes;
        boxes.queueAnswer(answer);
        bool checked = false;
        runOnPage(*sheet, 1, [&](win32::DialogPilot& page) {
            clickLine(page.dialog(), "Touch Screen");
            // The list of lines is a temporary that lives to the end of this statement, so the
            // pointer from lineOf must not be kept any longer.
            checked = lineOf(listLines(*sheet), "Touch Screen")->checked;
        });
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].text,
                  "All touch cells in this project, along with the associated graphics and commands, will be deleted "
                  "if this option is turned off.");
        // Cancel has to leave the tick in the list as well as the flag in the record; OK clears
        // both.
        EXPECT_EQ(checked, answer == IDCANCEL);
        EXPECT_EQ((panelModel.GetRecord()->displayFlags & DISPLAY_FLAG_TOUCH) != 0, answer == IDCANCEL);
    }
}

}  // namespace
}  // namespace setuptest

namespace setuptest {
namespace {

// A project on a memory card of 16 MB: the trend buffers go no higher than
// the project file keeps (the default above it stays the default), and the
// project memory byte saturates rather than wrapping round.
TEST_F(PagesTest, OnAMemoryCardTheTrendBuffersStayWithinTheFileAndTheProjectMemorySaturates) {
    writeModel("Alpha.dat", "[Model]\nModelName=Alpha\nMfgCode=10\n[Display]\nDisplayCode=7\n"
                            "[Attributes]\nVersions=450\nMemoryType=SSFDC;1\nTrendSupport=1\nMemoryForTrends=2048 KByte\n"
                            "PanelMemory=\"8 MByte\";255|\"16 MByte\";511:1\nInternalProjectMemory=255|511\n"
                            "BlockSize=3|3\n");
    // The first step down from 2048 goes to 1024 and not to 2016, as the file keeps no chosen size
    // above that; the next one is the usual 32 less. The untouched default is stored as 0.
    const struct Case {
        int stepsDown;
        const char* shown;
        LONG storedKb;
    } cases[] = {{0, "2048 K", 0}, {1, "1024 K", 1024}, {2, "992 K", 992}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stepsDown);
        targetSetup.GetRecord()->features1 |= 0x80;
        // One code above the 3 of "256 KB" doubles the size: 32 x 16 - 1 = 511, the number of the
        // "16 MByte" item.
        targetSetup.GetRecord()->memoryCardCode = 4;
        // The highest value of a byte. 16 MB are 512 units of 32 KB, and with 64 of them gone for
        // 2048 KB of trends there are still far more than 255. A byte that wrapped round would
        // show a smaller number here.
        targetSetup.GetRecord()->projectMemory = 255;
        panelModel.trendMemoryKb = 0;
        auto sheet = makeSheet();
        std::string shown;
        runOnPage(*sheet, 1, [&](win32::DialogPilot& page) {
            for (int i = 0; i < c.stepsDown; ++i) page.spin(IDC_DISP_TREND_SPIN, false);
            shown = page.text(IDC_DISP_TREND_EDIT);
        });
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(panelModel.trendMemoryKb, c.storedKb);
        EXPECT_EQ(+targetSetup.GetRecord()->projectMemory, 255) << "more blocks than the byte holds";
    }
}

}  // namespace
}  // namespace setuptest
