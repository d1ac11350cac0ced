// "Panel Setup..." as a user runs it in the started editor: a project of the
// 640 x 480 panel is moved to the 320 x 240 one through the panel setup
// sheet; the pages, the display model and the image follow, and save and
// reopen keep the new panel. Then the refusals (no "Panels" folder,
// Cancel), the network node list and the panel resources of a connected
// panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <filesystem>
#include <string>

#include "EditorFixture.h"
#include "NetworkFolder.h"
#include "model/pages/PageData.h"
#include "model/panel/PanelFile.h"
#include "model/pages/BitmapData.h"
#include "model/project/TransferPlcData.h"
#include "model/macros/AttributePrimitive.h"
#include "model/macros/TrendPrimitives.h"
#include "controllers/KeptProtocolModule.h"
#include "mec/MECPlcDriver.h"
#include "model/chunks/ProjectChunks.h"
#include "model/panel/SecProtocolData.h"
#include "model/alarms/AlarmBlock.h"
#include "model/alarms/AlarmData.h"
#include "pageview/views/MirakWindow.h"
#include "pageview/views/PageView.h"
#include "kernel/objects/PanelWindow.h"
#include "pageview/commands/SetupCmds.h"
#include "setup/PanelSetupDlg.h"
#include "shell/document/DocumentChunks.h"
#include "shell/app/Managers.h"
#include "shell/panel/PanelAdaptation.h"
#include "shell/document/ShellCommands.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestDibs.h"
#include "win32ui/testing.h"

namespace {

// The control ids of the sheet's model page.
constexpr int kModelCombo = 1152;

class PanelSetupCommandTest : public shelltest::EditorFixture {
protected:
    void SetUp() override {
        std::string main = shelltest::mainIniWithPanelSetup(
            "DisplayType=14\nModelFileName=MC640.dat\nModelCode=640\nModelSWVersion=100\n");
        writeIni("Pavimo32.ini", main);
        for (const char* model : {"MC640.dat", "MG320.dat", "MK40.dat"})
            writeIni(std::string("Panels/") + model, shelltest::shippedFile(std::string("Panels/") + model));
        shipIniFiles();
        ASSERT_TRUE(start());
        newProjectThroughWizard("Line1");
        doc = app->GetCurrentDoc();
        ASSERT_NE(doc, nullptr);
        ASSERT_NE(doc->GetChunks(), nullptr);
    }
    void command(UINT id) { app->m_pMainWnd->SendMessage(WM_COMMAND, id); }
    const sDISPLAYREC& record() { return *doc->GetPanelModelChunk()->GetRecord(); }
    BYTE* projectByte(std::size_t offset) { return reinterpret_cast<BYTE*>(doc->GetProject()) + offset; }

    // Runs Panel Setup with the script on the sheet's model page, then
    // presses the button.
    void runPanelSetup(const std::function<void(win32::DialogPilot&)>& onModelPage, int button = IDOK) {
        win32::scriptNextDialog([&](win32::DialogPilot& sheet) {
            win32::DialogPilot::settle();
            // The model page is the one whose combo lists the models.
            for (HWND child = GetWindow(sheet.dialog(), GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
                win32::DialogPilot page(child);
                if (GetDlgItem(child, kModelCombo) == nullptr) continue;
                const auto items = page.items(kModelCombo);
                if (std::find(items.begin(), items.end(), "MC640") == items.end()) continue;
                onModelPage(page);
                break;
            }
            sheet.press(button);
        });
        command(ID_PANEL_SETUP);
    }

    CPavimoDoc* doc = nullptr;
};

TEST_F(PanelSetupCommandTest, ChangingThePanelModelAdaptsTheProjectAndSaveKeepsIt) {
    ASSERT_STREQ(record().modelName, "MC640");
    ASSERT_EQ(int(record().columns), 80);
    CPageData* page = doc->GetChunks()->chunks.pages.FindPage(1);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->GetColumns(), 80);
    // The 640 x 480 panel has special pages; the editor shows a second page.
    model::ProjectChunks& chunks = doc->GetChunks()->chunks;
    ASSERT_EQ(chunks.specialPages.size(), 9u);
    ASSERT_TRUE(chunks.pages.InsertPage(1));
    doc->SetCurrentPage(2);
    doc->SetModifiedFlag(FALSE);
    const std::size_t shown = boxes.shown().size();
    std::vector<std::string> models;
    boxes.queueAnswer(IDYES);  // 80 to 40 columns
    runPanelSetup([&](win32::DialogPilot& page) {
        models = page.items(kModelCombo);
        page.chooseText(kModelCombo, "MG320");
    });
    EXPECT_EQ(models, (std::vector<std::string>{"MC640", "MG320", "MK40"}));
    ASSERT_GT(boxes.shown().size(), shown);
    EXPECT_NE(boxes.shown()[shown].text.find("from 80 to 40 columns"), std::string::npos);

    // The document, the display model and the image take the new panel.
    EXPECT_STREQ(record().modelName, "MG320");
    EXPECT_EQ(int(record().columns), 40);
    EXPECT_EQ(int(record().charHeight), 8);
    EXPECT_EQ(int(PanelWindow().display.columns), 40) << "the page views read the same record";
    EXPECT_EQ(page->GetColumns(), 40) << "the pages adapted to the new panel";
    EXPECT_EQ(page->GetRows(), 30);
    // The 320 x 240 panel is a graphic panel too: its special pages stay,
    // adapted to it, and so does the page the editor shows.
    EXPECT_EQ(chunks.specialPages.size(), 9u);
    EXPECT_EQ(DWORD(doc->GetProject()->overlayTablePresent), 1u);
    EXPECT_EQ(doc->GetCurrentPage(), 2);
    EXPECT_EQ(PanelWindow().editOptions & EDIT_SPECIAL_PAGE, 0);
    EXPECT_STREQ(doc->GetChunks()->chunks.panelModel.GetRecord()->modelName, "MG320");
    EXPECT_EQ(std::filesystem::path(doc->GetChunks()->chunks.panelModel.GetModelFileName()).filename(), "MG320.dat");
    ASSERT_NE(doc->GetMirakWindow()->GetPanelFile(), nullptr);
    EXPECT_EQ(std::filesystem::path(doc->GetMirakWindow()->GetPanelFile()->Path()).filename(), "MG320.dat");
    EXPECT_EQ(g_pProjectMgr->GetPanelMgr()->GetFirmwareType(), 12) << "MG320 lists firmware type 12";
    const BYTE* block = model::GetPanelModelBlock(*doc->GetProject());
    ASSERT_NE(block, nullptr);
    EXPECT_STREQ(reinterpret_cast<const char*>(block + 20), "MG320");
    EXPECT_TRUE(doc->IsModified());
    // Setup changes cannot be undone: nothing is left to undo.
    EXPECT_EQ(doc->UndoCount(), 0u);
    EXPECT_FALSE(shelltest::enabledInMenu(app->m_pMainWnd->m_hWnd, ID_EDIT_UNDO_ACTION));

    CPavimoDoc* reopened = saveCloseReopen(doc);
    ASSERT_NE(reopened, nullptr);
    doc = reopened;
    EXPECT_STREQ(record().modelName, "MG320");
    EXPECT_EQ(int(record().columns), 40);
    EXPECT_EQ(int(record().rows), 30);
}

// After a change of model the page is drawn at the zoom that fits it in the
// window, and the zoom the editor names (its zoom box, Best Fit) is the one
// the page is drawn at: both ways between the panels of different sizes.
TEST_F(PanelSetupCommandTest, AModelChangeDrawsThePageAtTheFitZoomItNames) {
    writeIni("Panels/MC800.dat", shelltest::shippedFile("Panels/MC800.dat"));
    auto* view = dynamic_cast<CPageView*>(doc->GetViews().front());
    ASSERT_NE(view, nullptr);
    for (const char* model : {"MC800", "MK40", "MC640"}) {
        boxes.queueAnswer(IDYES);  // fewer columns or lines, where asked
        boxes.queueAnswer(IDYES);
        runPanelSetup([&](win32::DialogPilot& page) { page.chooseText(kModelCombo, model); });
        ASSERT_STREQ(record().modelName, model);
        EXPECT_EQ(PanelWindow().zoom, doc->GetFitZoom()) << model;
        EXPECT_EQ(view->GetMapping().zoom, PanelWindow().zoom) << model << ": drawn at another zoom than named";
    }
}

// An object keeps its place and size in character cells when the model
// changes: from cells of 8 x 16 to the 8 x 8 cells of the 320 x 240 panel.
TEST_F(PanelSetupCommandTest, AnObjectKeepsItsCellsThroughAChangeOfModel) {
    ASSERT_EQ(int(record().charWidth), 8);
    ASSERT_EQ(int(record().charHeight), 16);
    CDocumentChunks& chunks = *doc->GetChunks();
    auto* bitmap = new CBitmapData();
    bitmap->SetDibHandle(testsupport::SeededDib(1));
    bitmap->SetRectExact({80, 80, 104, 112});  // columns 10 to 13, rows 5 to 7
    ASSERT_TRUE(chunks.chunks.pages.FindPage(1)->AddObject(&chunks, bitmap, false, false));
    boxes.queueAnswer(IDYES);  // 80 to 40 columns
    runPanelSetup([&](win32::DialogPilot& page) { page.chooseText(kModelCombo, "MG320"); });
    ASSERT_STREQ(record().modelName, "MG320");
    ASSERT_EQ(int(record().charHeight), 8);
    const auto& bitmaps = doc->GetChunks()->chunks.pages.FindPage(1)->GetList(model::PageList::Bitmaps);
    ASSERT_EQ(bitmaps.size(), 1u);
    const model::Rect rect = bitmaps.front()->GetRect();
    EXPECT_EQ(rect.left, 80);
    EXPECT_EQ(rect.top, 40);
    EXPECT_EQ(rect.right, 104);
    EXPECT_EQ(rect.bottom, 56);
}

// The 320 x 240 panel is the small panel type: blocks of 200 and 60 alarms
// (208 + 64 table entries) are more than its 256, so the first block alone
// stays, with all its alarms; the saved project keeps the one block.
TEST_F(PanelSetupCommandTest, MovingToTheSmallPanelTypeKeepsOnlyTheFirstAlarmBlockWhenTheTableIsTooSmall) {
    ASSERT_NE(int(record().displayType), 12);
    CAlarmData& alarms = doc->GetChunks()->alarms;
    for (int count : {200, 60}) {
        auto* block = new CAlarmBlock;
        block->AddRecords(count);
        block->GetRecord(1)->PutLanguageText(0, CString(("Block of " + std::to_string(count)).c_str()));
        alarms.AddBlock(block);
    }
    boxes.queueAnswer(IDYES);  // 80 to 40 columns
    runPanelSetup([&](win32::DialogPilot& page) { page.chooseText(kModelCombo, "MG320"); });
    ASSERT_EQ(int(record().displayType), 12);
    ASSERT_EQ(alarms.GetBlockCount(), 1);
    EXPECT_EQ(alarms.GetBlock(1)->GetRecordCount(), 200);

    doc = saveCloseReopen(doc);
    ASSERT_NE(doc, nullptr);
    CAlarmData& reopened = doc->GetChunks()->alarms;
    EXPECT_EQ(reopened.GetBlockCount(), 1) << "the reduced set is what the project keeps";
}

// The driver reload after the panel's protocol code changed: the project's
// protocol becomes the one the code's network entry names; on a panel with
// two protocols a code with the second-protocol bit turns the second protocol
// on with that entry's protocol and a copy of its folder, and a later code
// without the bit turns it off again and frees its folder.
TEST_F(PanelSetupCommandTest, TheDriverReloadTakesTheEntrysProtocolAndSwitchesTheSecondProtocol) {
    constexpr std::size_t kEntryProtocolAt = 50;
    // The entry names the protocol of the plug-in the project was made with.
    HMODULE plugIn = controllers::KeptFirstProtocolModule().Get();
    ASSERT_NE(plugIn, nullptr);
    const WORD kEntryProtocol = MECPlcDriver(plugIn).GetPlcType();
    sPROJECT& project = *doc->GetProject();
    // Entry 5 is served by plug-in 160 and reaches one controller of its own.
    sNETNODEREC entry{};
    entry.nodeId = 5;
    std::memcpy(reinterpret_cast<BYTE*>(&entry) + kEntryProtocolAt, &kEntryProtocol, sizeof kEntryProtocol);
    sNETNODEREC controller{};
    controller.nodeId = 1;
    ASSERT_TRUE(ExpRegisterNetNodeData(&entry, &controller));
    ASSERT_TRUE(ExpRegisterNetNodeData(&project.network, &entry));  // the folder owns the entry's tree now
    const sDISPLAYREC kept = PanelWindow().display;
    PanelWindow().display.capabilities |= DISPLAY_CAP_DOUBLE_PROTOCOL;
    CPanelMgr& panels = *g_pProjectMgr->GetPanelMgr();
    CSecProtocolData& second = doc->GetChunks()->secondProtocol;
    const auto firstFolder = [&] { return reinterpret_cast<const sNETNODEREC*>(project.targetSetup.plcSetup); };
    const auto secondFolder = [&] { return reinterpret_cast<const sNETNODEREC*>(&second.setup); };

    struct Step {
        WORD code;
        WORD protocol;        // the project's protocol number after it
        bool secondUsed;
        WORD secondChildren;  // controllers in the second protocol's folder
    };
    const WORD before = 14;
    project.targetSetup.protocolNumber = before;
    const Step steps[] = {
        {9, before, false, 0},              // no entry 9: nothing is loaded, nothing changes
        {0x1005, kEntryProtocol, true, 1},  // entry 5 for both protocols
        {5, kEntryProtocol, false, 0},      // the second protocol goes off
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(::testing::Message() << "code " << step.code);
        EXPECT_TRUE(panels.ReloadProtocolDrivers(project, step.code));
        EXPECT_EQ(WORD{project.targetSetup.protocolNumber}, step.protocol);
        EXPECT_EQ(int(second.used), step.secondUsed ? 1 : 0);
        EXPECT_EQ(WORD{secondFolder()->childCount}, step.secondChildren);
        if (step.secondUsed) {
            EXPECT_EQ(int(second.multiPort), 3);
            EXPECT_EQ(second.controllerType, kEntryProtocol);
            EXPECT_NE(HGLOBAL{secondFolder()->children}, HGLOBAL{firstFolder()->children}) << "each protocol has a tree of its own";
        }
        if (step.protocol == kEntryProtocol) EXPECT_EQ(WORD{firstFolder()->childCount}, 1);
    }
    PanelWindow().display = kept;
}

TEST_F(PanelSetupCommandTest, CancelOrAnUnchangedSheetLeaveTheModelAndOnlyTcpIpAndPasswordAreWritten) {
    doc->SetDataChanged(FALSE);
    doc->SetModifiedFlag(FALSE);
    const sDISPLAYREC before = record();
    boxes.queueAnswer(IDYES);  // 80 to 40 columns
    runPanelSetup([](win32::DialogPilot& page) { page.chooseText(kModelCombo, "MK40"); }, IDCANCEL);
    EXPECT_EQ(std::memcmp(&record(), &before, sizeof before), 0);
    EXPECT_FALSE(doc->IsModified());

    // OK with nothing changed: the password and TCP/IP commands run, the
    // password field keeps its bytes and nothing else is broadcast.
    std::memcpy(projectByte(kUploadPasswordAt), "pw\0XYZWQ", kUploadPasswordSize);
    runPanelSetup([](win32::DialogPilot&) {});
    EXPECT_EQ(std::memcmp(projectByte(kUploadPasswordAt), "pw\0XYZWQ", kUploadPasswordSize), 0);
    EXPECT_EQ(std::memcmp(&record(), &before, sizeof before), 0);
}

// Panel Setup's questions bear the program's name, as its other boxes do.
TEST_F(PanelSetupCommandTest, TheFewerColumnsQuestionBearsTheProgramsName) {
    const std::size_t before = boxes.shown().size();
    boxes.queueAnswer(IDYES);  // 80 to 40 columns
    runPanelSetup([](win32::DialogPilot& page) { page.chooseText(kModelCombo, "MK40"); });
    ASSERT_EQ(boxes.shown().size(), before + 1);
    const auto& question = boxes.shown().back();
    EXPECT_EQ(question.text.rfind("You are changing from 80 to 40 columns display.", 0), 0u) << question.text;
    ASSERT_NE(app->m_pszAppName, nullptr);
    EXPECT_EQ(question.caption, app->m_pszAppName);
    EXPECT_NE(question.caption, "Error");
}

// A setting changed on the Settings page alone reaches the project and
// marks it changed, so that Save writes it.
TEST_F(PanelSetupCommandTest, ATimeFormatChosenAloneMarksTheProjectChanged) {
    constexpr int kTimeFormatCombo = 1153;
    doc->SetDataChanged(FALSE);
    doc->SetModifiedFlag(FALSE);
    bool chosen = false;
    win32::scriptNextDialog([&](win32::DialogPilot& sheet) {
        win32::DialogPilot::settle();
        // The Settings page is the one whose combo of that id offers it.
        for (HWND child = GetWindow(sheet.dialog(), GW_CHILD); child != nullptr && !chosen;
             child = GetWindow(child, GW_HWNDNEXT))
            if (GetDlgItem(child, kTimeFormatCombo) != nullptr)
                chosen = win32::DialogPilot(child).chooseText(kTimeFormatCombo, "24 Hour");
        sheet.press(IDOK);
    });
    command(ID_PANEL_SETUP);
    ASSERT_TRUE(chosen) << "no Settings page";
    EXPECT_EQ(doc->GetProject()->targetSetup.dateTimeFormat & 0x0F, 1);
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(PanelSetupCommandTest, WithoutAPanelsFolderTheSheetIsNotOpened) {
    std::filesystem::remove_all(folder.path() / "Panels");
    static bool opened = false;
    win32::scriptNextDialog([](win32::DialogPilot& sheet) {
        opened = true;
        sheet.press(IDCANCEL);
    });
    const std::size_t shown = boxes.shown().size();
    command(ID_PANEL_SETUP);
    win32::clearDialogScripts();
    EXPECT_FALSE(opened);
    ASSERT_EQ(boxes.shown().size(), shown + 1);
    EXPECT_EQ(boxes.shown().back().text, "\"Panels\" folder does not exist in the Pavimo Installation folder.");
}

TEST_F(PanelSetupCommandTest, ANodeWithoutPlugInIsListedUnknown) {
    sPROJECT& project = *doc->GetProject();
    sNETNODEREC node{};
    node.nodeId = 4;
    BYTE* bytes = reinterpret_cast<BYTE*>(&node);
    bytes[50] = 250;  // a driver no plug-in serves
    bytes[62] = 7;
    ASSERT_TRUE(ExpRegisterNetNodeData(&project.network, &node));
    const std::vector<sNETNODEID> nodes = CPanelMgr::BuildNetNodeIds(project);
    ASSERT_EQ(nodes.size(), 1u);
    WORD key = 0, protocol = 0;
    std::memcpy(&key, nodes[0].data(), 2);
    std::memcpy(&protocol, nodes[0].data() + 2, 2);
    EXPECT_EQ(key, 4);
    EXPECT_EQ(protocol, 250);
    EXPECT_EQ(nodes[0][4], 1);
    EXPECT_STREQ(reinterpret_cast<const char*>(nodes[0].data() + 6), "Unknown");
    EXPECT_STREQ(reinterpret_cast<const char*>(nodes[0].data() + 70), "");
    ExpDeleteNetworkFolder(&project.network);
}

// ---- panel resources of a connected panel ----

TEST(PanelResourcesRules, TheMemoryCodeMapsToTheSetupsCode) {
    const struct {
        int panel, setup;
    } cases[] = {{0, 1}, {128, 1}, {129, 2}, {130, 3}, {131, 4}, {135, 8}, {138, 11}, {139, 3}, {7, 3}};
    for (const auto& c : cases) EXPECT_EQ(PanelMemoryCode(static_cast<BYTE>(c.panel)), c.setup) << c.panel;
}

TEST(PanelResourcesRules, AnUnlistedFirmwareTakesTheNextListedOne) {
    testsupport::TempFolder folder;
    const struct {
        const char* versions;
        int panel, settled;
        bool warn;
    } cases[] = {
        {"530,540", 532, 540, true},
        {"530,535", 531, 535, false},
        {"530,540", 530, 530, false},
        {"500,510", 520, 510, true},  // none above: the latest, in another tenth
        {"500,515", 518, 515, false},
        {"400,450", 520, 450, true},
    };
    for (const auto& c : cases) {
        const auto path = folder.write("M.dat", std::string("[Model]\nModelName=M\nMfgCode=5\n[Display]\nDisplayCode=1\n"
                                                            "[Attributes]\nVersions=") + c.versions + "\n");
        bool warn = false;
        EXPECT_EQ(SettleFirmwareVersion(model::CPanelFile(path.string()), c.panel, warn), c.settled) << c.versions;
        EXPECT_EQ(warn, c.warn) << c.versions << " " << c.panel;
    }
    EXPECT_EQ(FirmwareReplacedMessage(532, 540),
              "\"Firmware Version\" 5. 32\" is not defined in the internal Panel Database. So, FW version is set as "
              "\"5.40\". Please select the appropriate Firmware Version  as some information may be different "
              "from the target Panel. ");
}

TEST_F(PanelSetupCommandTest, ResourcesOfAPanelWithFewerColumnsAskFirstAndNoChangesNothing) {
    doc->SetDataChanged(FALSE);
    doc->SetModifiedFlag(FALSE);
    const std::size_t shown = boxes.shown().size();
    const sDISPLAYREC before = record();
    PanelResources resources;
    resources.description.modelNumber = 12;  // 40 columns
    resources.description.firmwareVersion = 100;
    resources.description.modelFile = "MG320.dat";
    boxes.queueAnswer(IDNO);
    doc->ApplyPanelResources(resources);
    ASSERT_EQ(boxes.shown().size(), shown + 1);
    EXPECT_EQ(boxes.shown().back().text,
              "You are changing from 80 to 40 column display.Some data will be lost, Do you want to Continue?");
    EXPECT_EQ(std::memcmp(&record(), &before, sizeof before), 0);
    EXPECT_FALSE(doc->IsModified());

    resources.identification[15] = 'p';
    resources.identification[16] = 130;
    boxes.queueAnswer(IDYES);
    doc->ApplyPanelResources(resources);
    EXPECT_STREQ(record().modelName, "MG320");
    EXPECT_EQ(int(record().columns), 40);
    EXPECT_EQ(int(doc->GetProject()->targetSetup.memoryCardCode), 3);
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(PanelSetupCommandTest, APanelFirmwareTheModelFileLacksBecomesTheNextListedOne) {
    // The connected panel runs 5.32 and 5.31; its model file lists 5.30
    // and 5.40, or 5.30 and 5.35.
    const struct {
        const char* versions;
        int panel, taken;
        bool told;
    } cases[] = {{"v530,v540", 532, 540, true}, {"v530,v535", 531, 535, false}};
    for (const auto& c : cases) {
        std::string model = shelltest::shippedFile("Panels/MC640.dat");
        model.replace(model.find("Versions=v100"), 13, std::string("Versions=") + c.versions);
        writeIni("Panels/Other640.dat", model);
        const std::size_t shown = boxes.shown().size();
        PanelResources resources;
        resources.description.modelNumber = 14;  // the same 80 columns: no question
        resources.description.firmwareVersion = static_cast<WORD>(c.panel);
        resources.description.modelFile = "Other640.dat";
        doc->ApplyPanelResources(resources);
        EXPECT_EQ(record().firmwareMajor * 100 + record().firmwareMinor, c.taken) << c.versions;
        EXPECT_EQ(boxes.shown().size(), shown + (c.told ? 1 : 0)) << c.versions;
        if (c.told && boxes.shown().size() > shown)
            EXPECT_EQ(boxes.shown().back().text, FirmwareReplacedMessage(c.panel, c.taken));
    }
}

// A project of the graphic colour panel moved to a character panel with
// half the columns, no trends and a single cyclic transfer: the picture and
// the key action the panel cannot show or run go, the cyclic jobs past the
// limit go on request, and save and reopen keep all of it.
TEST_F(PanelSetupCommandTest, ACharacterPanelWithFewerCyclicTransfersDropsWhatItCannotHoldAndSaveKeepsIt) {
    std::string model = shelltest::shippedFile("Panels/MK40.dat");
    model.replace(model.find("TrendSupport=0"), 14, "TrendSupport=0\nExtNumCyclicDataTfr=1");
    writeIni("Panels/MK40.dat", model);

    CDocumentChunks& chunks = *doc->GetChunks();
    for (int i = 0; i < 3; ++i) {
        auto* job = new CPlc2PlcJob;
        job->cyclic = 1;
        job->cycleTime = 5;
        job->transferSize = 2;
        ASSERT_EQ(chunks.transferJobs.InsertJob(job, i), 1);
    }
    const SHORT attribute = CPrimitiveAttribute().GetOpcode();
    auto* key = new CMacroKeyData(20);
    key->GetPrimitiveList(KEY_EVENT_PRESSED)->Append(new CPrimitiveTrendBuffer);
    key->GetPrimitiveList(KEY_EVENT_PRESSED)->Append(new CPrimitiveAttribute);
    chunks.KeyMacros().GlobalKeys().Append(key);
    // A picture a character panel cannot show.
    auto* bitmap = new CBitmapData();
    bitmap->SetDibHandle(testsupport::SeededDib(1));
    bitmap->SetRectExact({0, 0, 8, 8});
    ASSERT_TRUE(chunks.chunks.pages.FindPage(1)->AddObject(&chunks, bitmap, false, false));
    ASSERT_EQ(chunks.GetBitmapDB()->size(), 1u);

    const std::size_t shown = boxes.shown().size();
    boxes.queueAnswer(IDYES);  // 80 to 40 columns
    runPanelSetup([&](win32::DialogPilot& page) { page.chooseText(kModelCombo, "MK40"); });
    ASSERT_STREQ(record().modelName, "MK40");
    ASSERT_EQ(int(record().columns), 40);
    std::vector<std::string> texts;
    for (std::size_t i = shown; i < boxes.shown().size(); ++i) texts.push_back(boxes.shown()[i].text);
    EXPECT_NE(std::find(texts.begin(), texts.end(),
                        "You are switching to Panel setup that supports less number of cyclical data transfer. "
                        "Excess 'Cyclic' data transfer job mode changed to 'On Request'."),
              texts.end());

    auto expectAdapted = [&](CPavimoDoc& document, const char* when) {
        CDocumentChunks& adapted = *document.GetChunks();
        const CTransferPlcData& jobs = adapted.transferJobs;
        ASSERT_EQ(jobs.GetJobCount(), 3) << when;
        EXPECT_EQ(jobs.GetJob(1)->cyclic, 1) << when;
        for (int position : {2, 3}) {
            EXPECT_EQ(jobs.GetJob(position)->cyclic, 0) << when << " job " << position;
            EXPECT_EQ(jobs.GetJob(position)->cycleTime, 0) << when << " job " << position;
        }
        CMacroKeyData* kept = adapted.KeyMacros().GlobalKeys().FindKey(20, FALSE);
        ASSERT_NE(kept, nullptr) << when;
        std::vector<SHORT> opcodes;
        for (const CPrimitiveData* action : kept->GetPrimitiveList(KEY_EVENT_PRESSED)->Primitives())
            opcodes.push_back(action->GetOpcode());
        EXPECT_EQ(opcodes, std::vector<SHORT>{attribute}) << when << ": the panel has no trends";
        EXPECT_TRUE(adapted.chunks.pages.FindPage(1)->GetList(model::PageList::Bitmaps).empty()) << when;
        EXPECT_EQ(adapted.GetBitmapDB()->size(), 0u) << when;
    };
    expectAdapted(*doc, "adapted");

    CPavimoDoc* reopened = saveCloseReopen(doc);
    ASSERT_NE(reopened, nullptr);
    doc = reopened;
    EXPECT_STREQ(record().modelName, "MK40");
    expectAdapted(*doc, "reopened");
}

}  // namespace

#include "model/macros/PasswordPrimitives.h"
#include "shell/project/KeyMacroLists.h"

namespace {

// The entry opcodes of the "enter password if needed" actions the image's
// key-macro table holds.
std::vector<WORD> EntryOpcodesInImage(sPROJECT& project) {
    std::vector<WORD> opcodes;
    ForEachImageMacroAction(project, [&](WORD opcode, std::span<BYTE> action) {
        WORD entry = 0;
        if (opcode == 173 && action.size() >= 7) std::memcpy(&entry, action.data() + 5, sizeof entry);
        if (opcode == 173) opcodes.push_back(entry);
    });
    return opcodes;
}

// A panel with firmware 5.40 runs the password entry of opcode 174 for the
// project's "enter password if needed" action: in the image the panel gets,
// in the saved project and after reopening it.
TEST_F(PanelSetupCommandTest, APanelAbove530KeepsTheNewPasswordEntryThroughSaveAndReopen) {
    auto* key = new CMacroKeyData(20);
    auto* action = new CPrimitiveEnterPasswordIfNeeded;
    action->SetMask(0x03);
    key->GetPrimitiveList(KEY_EVENT_PRESSED)->Append(action);
    doc->GetChunks()->KeyMacros().GlobalKeys().Append(key);

    std::string model = shelltest::shippedFile("Panels/MC640.dat");
    model.replace(model.find("Versions=v100"), 13, "Versions=v530,v540");
    writeIni("Panels/MC640.dat", model);
    PanelResources resources;
    resources.description.modelNumber = 14;  // the same 80 columns: no question
    resources.description.firmwareVersion = 540;
    resources.description.modelFile = "MC640.dat";
    doc->ApplyPanelResources(resources);
    ASSERT_EQ(record().firmwareMajor * 100 + record().firmwareMinor, 540);

    ASSERT_TRUE(doc->CommitToImage(doc->GetCommitTarget()));
    EXPECT_EQ(EntryOpcodesInImage(*doc->GetProject()), std::vector<WORD>{174}) << "committed";

    CPavimoDoc* reopened = saveCloseReopen(doc);
    ASSERT_NE(reopened, nullptr);
    doc = reopened;
    ASSERT_EQ(record().firmwareMajor * 100 + record().firmwareMinor, 540);
    EXPECT_EQ(EntryOpcodesInImage(*doc->GetProject()), std::vector<WORD>{174}) << "reopened";
    ASSERT_TRUE(doc->CommitToImage(doc->GetCommitTarget()));
    EXPECT_EQ(EntryOpcodesInImage(*doc->GetProject()), std::vector<WORD>{174}) << "committed after reopening";
}

}  // namespace

namespace {

// The trend buffers set on the Settings page reach the project's model block
// and come back from the saved project, on a panel whose project lies on a
// memory card as on one with its memory built in.
TEST_F(PanelSetupCommandTest, TheTrendBuffersSetOnTheSettingsPageAreSavedAndComeBack) {
    constexpr int kTrendSpin = 6184, kTrendEdit = 6183;
    writeIni("Panels/MC800.dat", shelltest::shippedFile("Panels/MC800.dat"));
    for (const char* name : {"MC640", "MC800"}) {
        SCOPED_TRACE(name);
        boxes.queueAnswer(IDYES);
        boxes.queueAnswer(IDYES);
        runPanelSetup([&](win32::DialogPilot& page) { page.chooseText(kModelCombo, name); });
        ASSERT_STREQ(record().modelName, name);
        const model::CPanelFile file((folder.path() / "Panels" / (std::string(name) + ".dat")).string());
        const int version = record().firmwareMajor * 100 + record().firmwareMinor;
        const LONG modelDefault = file.GetSize("MemoryForTrends", version).value_or(0) / 1024;
        std::string shown;
        win32::scriptNextDialog([&](win32::DialogPilot& sheet) {
            win32::DialogPilot::settle();
            for (HWND child = GetWindow(sheet.dialog(), GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
                if (GetDlgItem(child, kTrendSpin) == nullptr) continue;
                win32::DialogPilot page(child);
                page.spin(kTrendSpin, false);
                page.spin(kTrendSpin, false);
                shown = page.text(kTrendEdit);
            }
            sheet.press(IDOK);
        });
        command(ID_PANEL_SETUP);
        // The project file keeps at most 1024 K: the first step down from a
        // larger default lands there.
        const LONG chosen = modelDefault > 1024 ? 1024 - 32 : modelDefault - 64;
        EXPECT_EQ(shown, std::to_string(chosen) + " K");
        EXPECT_EQ(doc->GetPanelModelChunk()->trendMemoryKb, chosen);
        const auto blockTrend = [&] {
            const BYTE* block = model::GetPanelModelBlock(*doc->GetProject());
            return block == nullptr ? -1 : block[122] | block[123] << 8;
        };
        EXPECT_EQ(blockTrend(), chosen) << "the project's model block";
        CPavimoDoc* reopened = saveCloseReopen(doc);
        ASSERT_NE(reopened, nullptr);
        doc = reopened;
        EXPECT_EQ(blockTrend(), chosen) << "saved and opened again";
        EXPECT_EQ(doc->GetPanelModelChunk()->trendMemoryKb, chosen);
    }
}

}  // namespace
