// A project image on a USB stick replaces the open project: the user picks
// the panel model the image does not name, the panel on the transfer link
// tells its touch screen and objects, and the project is saved under the
// name the user gives. A damaged image leaves the open project as it was.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "EditorFixture.h"
#include "PanelImageFiles.h"
#include "model/alarms/AlarmBlock.h"
#include "model/alarms/AlarmData.h"
#include "model/pages/PageData.h"
#include "model/pages/PageVector.h"
#include "model/chunks/ProjectChunks.h"
#include "model/fields/NumericFields.h"
#include "panellink/LinkTiming.h"
#include "shell/app/Managers.h"
#include "shell/document/DocumentChunks.h"
#include "shell/document/PavimoDoc.h"
#include "shell/project/ProjectData.h"
#include "simpanel/SimPanel.h"
#include "testsupport/DialogPictures.h"

namespace {

constexpr const char* kCorrupted = "This project file is corrupted. It can not be opened.";
constexpr int kModelChoiceList = 6437;

class UsbUploadTest : public shelltest::EditorFixture {
protected:
    void SetUp() override {
        shipIniFiles();
        for (const char* model : {"Panels/MK40.dat", "Panels/MG320.dat"}) writeIni(model, shelltest::shippedFile(model));
        // A second model of the character display, listed after MK40.
        std::string second = shelltest::shippedFile("Panels/MK40.dat");
        second.replace(second.find("ModelName=MK40"), 14, "ModelName=MK42");
        second.replace(second.find("MfgCode=40"), 10, "MfgCode=42");
        second.replace(second.find("DisplayOrder=10"), 15, "DisplayOrder=11");
        writeIni("Panels/MK42.dat", second);
        ASSERT_TRUE(start());
        previousPresenter = AfxSetFileDialogPresenter([this](CFileDialog& dialog) -> INT_PTR {
            saveDialogs.push_back(dialog.m_strTitle.GetString());
            if (saveAnswer.empty()) return IDCANCEL;
            dialog.m_strFileName = saveAnswer.c_str();
            return IDOK;
        });
    }
    void TearDown() override {
        AfxSetFileDialogPresenter(previousPresenter);
        panellink::setWaitDivisor(1);
        EditorFixture::TearDown();
    }

    // A project of a character panel with one numeric field, as the panel
    // image a USB stick carries; the project is closed afterwards.
    std::vector<BYTE> usbImageOfProject(BYTE displayType = 1) {
        newProjectThroughWizard("Source");
        CPavimoDoc* doc = app->GetCurrentDoc();
        if (doc == nullptr) return {};
        g_pProject->targetSetup.displayType = displayType;
        CPageData* page = doc->GetPageVector()->FindPage(1);
        auto* field = new CNumericField();
        field->Init();
        field->SetRectExact({1, 1, 5, 2});
        page->AddObject(doc->GetServices(), field, false, true);
        doc->SetImageExport(TRUE);
        doc->CommitToImage(doc->GetCommitTarget());
        doc->SetImageExport(FALSE);
        const std::vector<BYTE> image = shelltest::encodeImage(g_hProject);
        doc->OnCloseDocument();
        return image;
    }

    // The open project the upload replaces: a new one without fields.
    CPavimoDoc* openProject() {
        newProjectThroughWizard("Open");
        return app->GetCurrentDoc();
    }

    std::filesystem::path stick() const { return folder.path() / "stick" / "MIRAK"; }
    std::filesystem::path projects() const { return folder.path() / "projects"; }

    std::size_t fieldsOnFirstPage(CPavimoDoc* doc) const {
        CPageData* page = doc->GetPageVector()->FindPage(1);
        return page != nullptr ? page->GetList(model::PageList::Fields).size() : 0;
    }

    FileDialogPresenter previousPresenter;
    std::vector<std::string> saveDialogs;
    std::string saveAnswer;
};

TEST_F(UsbUploadTest, TheStickProjectReplacesTheOpenOneWithTheChosenModelAndThePanelsCapabilities) {
    const std::vector<BYTE> image = usbImageOfProject();
    ASSERT_GT(image.size(), 37u);
    shelltest::writeFile(stick() / "project.rom", image);

    // The panel on the serial line: a touch screen, and dynamic objects.
    simpanel::SimPanel panel;
    ASSERT_TRUE(panel.startSerial());
    setenv("PAVIMO_COM7", panel.serialDevice().c_str(), 1);
    simpanel::Bytes identification(65, 0);
    identification[38] = 1;
    identification[58] = 0x20;
    panel.setIdentification(identification);
    panellink::setWaitDivisor(2);
    ASSERT_NE(g_pOptionsMgr, nullptr);
    g_pOptionsMgr->nTransferPort = 0;
    g_pOptionsMgr->nCommPort = 6;

    CPavimoDoc* doc = openProject();
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(fieldsOnFirstPage(doc), 0u);
    const HGLOBAL openImage = g_hProject;

    // The image names no installed panel model: the user picks one of its
    // display code ("Generic" comes last).
    std::vector<std::string> offered;
    win32::scriptNextDialog([&offered](win32::DialogPilot& dialog) {
        EXPECT_EQ(dialog.caption(), "Panel Model Selection");
        offered = dialog.items(kModelChoiceList);
        EXPECT_EQ(dialog.selection(kModelChoiceList), 0);
        dialog.chooseText(kModelChoiceList, "MK42");
        win32::renderWindowToPng(dialog.dialog(),
                                 (testsupport::dialogPictureFolder() / "Pavimo_PanelModelOption.png").string());
        dialog.press(IDOK);
    });
    saveAnswer = (projects() / "Uploaded.ppr").string();
    boxes.clear();
    ASSERT_TRUE(doc->UploadFromUsb(stick().string().c_str()));
    for (const auto& box : boxes.shown()) EXPECT_NE(box.text, kCorrupted);

    EXPECT_EQ(offered, (std::vector<std::string>{"MK40", "MK42", "Generic"}));
    ASSERT_TRUE(doc->HasProject());
    EXPECT_NE(g_hProject, openImage);
    EXPECT_EQ(fieldsOnFirstPage(doc), 1u);
    const BYTE* block = model::GetPanelModelBlock(*g_pProject);
    ASSERT_NE(block, nullptr);
    WORD number = 0, modelFlags = 0;
    std::memcpy(&number, block + 4, sizeof number);
    std::memcpy(&modelFlags, block + 112, sizeof modelFlags);
    EXPECT_EQ(number, 42);
    EXPECT_STREQ(reinterpret_cast<const char*>(block + 20), "MK42");
    EXPECT_EQ(modelFlags & 0x0008, 0x0008);
    EXPECT_EQ(g_pProject->targetSetup.features1 & 0xC0, 0xC0);
    EXPECT_EQ(g_pProject->targetSetup.features2 & 0x03, 0x03);
    EXPECT_EQ(CPanelMgr::GetTouchLevel(), 3);
    EXPECT_EQ(CPanelMgr::GetTouchBit(), 1);
    EXPECT_EQ(panel.requests().size(), 1u);

    // Saved through Save As under the name the user gave.
    EXPECT_EQ(saveDialogs.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(projects() / "Uploaded.ppr"));
    EXPECT_TRUE(std::filesystem::exists(projects() / "Uploaded.mpr"));
    EXPECT_EQ(std::filesystem::path(doc->GetPathName().str()), projects() / "Uploaded.ppr");

    // The saved project keeps the model the user chose.
    doc->OnCloseDocument();
    app->OpenDocumentFile((projects() / "Uploaded.ppr").string().c_str());
    ASSERT_NE(app->GetCurrentDoc(), nullptr);
    std::memcpy(&number, model::GetPanelModelBlock(*g_pProject) + 4, sizeof number);
    EXPECT_EQ(number, 42);
}

TEST_F(UsbUploadTest, WithoutAModelOfItsDisplayOnlyGenericIsOfferedAndTheModelStaysUnnamed) {
    const std::vector<BYTE> image = usbImageOfProject(7);
    ASSERT_GT(image.size(), 37u);
    shelltest::writeFile(stick() / "project.rom", image);
    g_pOptionsMgr->nTransferPort = 2;  // the MPI link: no adapter, no panel asked
    CPavimoDoc* doc = openProject();
    ASSERT_NE(doc, nullptr);
    doc->OnFileSave();
    ASSERT_TRUE(std::filesystem::exists(projects() / "Open.ppr"));
    ASSERT_TRUE(saveDialogs.empty());

    std::vector<std::string> offered;
    int selection = 0;
    win32::scriptNextDialog([&](win32::DialogPilot& dialog) {
        offered = dialog.items(kModelChoiceList);
        selection = dialog.selection(kModelChoiceList);
        dialog.press(IDOK);
    });
    // The user gives no name: the project stays open, changed and unsaved.
    ASSERT_TRUE(doc->UploadFromUsb(stick().string().c_str()));
    EXPECT_EQ(offered, std::vector<std::string>{"Generic"});
    EXPECT_EQ(selection, -1);
    ASSERT_TRUE(doc->HasProject());
    EXPECT_EQ(fieldsOnFirstPage(doc), 1u);
    WORD number = 0xFFFF;
    std::memcpy(&number, model::GetPanelModelBlock(*g_pProject) + 4, sizeof number);
    EXPECT_NE(number, 40);
    EXPECT_NE(number, 42);
    EXPECT_EQ(saveDialogs.size(), 1u);
    EXPECT_TRUE(doc->IsModified());
    // Nor does a plain Save write it over the project that was open.
    EXPECT_TRUE(doc->GetPathName().IsEmpty());
    const auto openedBefore = std::filesystem::last_write_time(projects() / "Open.ppr");
    doc->OnFileSave();
    EXPECT_EQ(saveDialogs.size(), 2u);
    EXPECT_EQ(std::filesystem::last_write_time(projects() / "Open.ppr"), openedBefore);
}

TEST_F(UsbUploadTest, ADamagedStickImageLeavesTheOpenProjectAsItWas) {
    const std::vector<BYTE> image = usbImageOfProject();
    ASSERT_GT(image.size(), 37u);
    std::vector<BYTE> noEnd = image;
    std::memset(noEnd.data() + 34, 0, 3);
    std::vector<BYTE> endPastFile = image;
    endPastFile.resize(image.size() / 2);
    std::vector<BYTE> noise(image.size());
    for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<BYTE>(i * 37 + 11);
    const struct {
        const char* name;
        std::vector<BYTE> bytes;
        bool written;
    } cases[] = {
        {"no image on the stick", {}, false},
        {"empty", {}, true},
        {"shorter than the image head", std::vector<BYTE>(image.begin(), image.begin() + 20), true},
        {"image cut short", endPastFile, true},
        {"no end pointer", noEnd, true},
        {"noise", noise, true},
    };

    g_pOptionsMgr->nTransferPort = 2;  // no panel is asked on a failed upload anyway
    CPavimoDoc* doc = openProject();
    ASSERT_NE(doc, nullptr);
    const HGLOBAL openImage = g_hProject;
    const int pages = doc->GetPageVector()->GetPageCount();
    for (const auto& damaged : cases) {
        SCOPED_TRACE(damaged.name);
        std::filesystem::remove(stick() / "project.rom");
        if (damaged.written) shelltest::writeFile(stick() / "project.rom", damaged.bytes);
        boxes.clear();
        EXPECT_FALSE(doc->UploadFromUsb(stick().string().c_str()));
        ASSERT_FALSE(boxes.shown().empty());
        EXPECT_EQ(boxes.shown().back().text, kCorrupted);
        EXPECT_EQ(g_hProject, openImage);
        EXPECT_EQ(g_pProject, doc->GetProject());
        EXPECT_EQ(doc->GetPageVector()->GetPageCount(), pages);
        EXPECT_TRUE(saveDialogs.empty());
    }
}

// The editor's "Dow&nload to USB" writes the open project onto the stick the
// drive choice offers; "Uploa&d from USB" reads it back into the document.
TEST_F(UsbUploadTest, TheUsbCommandsWriteTheProjectOntoTheStickAndReadItBack) {
    newProjectThroughWizard("Source");
    CPavimoDoc* doc = app->GetCurrentDoc();
    ASSERT_NE(doc, nullptr);
    CPageData* page = doc->GetPageVector()->FindPage(1);
    auto* field = new CNumericField();
    field->Init();
    field->SetRectExact({1, 1, 5, 2});
    page->AddObject(doc->GetServices(), field, false, true);
    // An external memory: the stick holds the image in "project.rom".
    reinterpret_cast<BYTE*>(g_pProject)[404] = 1;
    // "Disable time and date display" ticked, with the alarm block that
    // carries the alarm options in the image.
    CAlarmData& alarms = doc->GetChunks()->alarms;
    alarms.GetOptions().timeDateOff = 1;
    auto* block = new CAlarmBlock;
    block->AddRecords(16);
    block->GetRecord(1)->PutLanguageText(0, "Pump");
    ASSERT_TRUE(alarms.AddBlock(block));

    const std::filesystem::path volume = folder.path() / "volume";
    std::filesystem::create_directories(volume);
    setenv("PAVIMO_REMOVABLE_VOLUMES", volume.string().c_str(), 1);
    win32::scriptNextDialog([](win32::DialogPilot& dialog) {
        EXPECT_EQ(dialog.caption(), "Download USB Files");
        dialog.press(IDOK);
    });
    // No firmware folder is installed: only "<Do not update>" is offered.
    win32::scriptNextDialog([](win32::DialogPilot& dialog) { dialog.press(IDOK); });
    boxes.clear();
    app->m_pMainWnd->SendMessage(WM_COMMAND, 33301);
    EXPECT_EQ(win32::pendingDialogScripts(), 0u);
    for (const char* name : {"project.rom", "project.app", "project.xrm"})
        EXPECT_TRUE(std::filesystem::exists(volume / "Mirak" / name)) << name;
    EXPECT_GT(std::filesystem::file_size(volume / "Mirak" / "project.rom"), 37u);
    EXPECT_FALSE(std::filesystem::exists(volume / "Mirak" / "FIRM.BIN"));

    // The upload: a document of its own, the stick's project in it.
    doc->OnCloseDocument();
    CPavimoDoc* target = openProject();
    ASSERT_NE(target, nullptr);
    ASSERT_EQ(fieldsOnFirstPage(target), 0u);
    g_pOptionsMgr->nTransferPort = 2;
    win32::scriptNextDialog([](win32::DialogPilot& dialog) {
        EXPECT_EQ(dialog.caption(), "Upload from USB");
        dialog.press(IDOK);
    });
    win32::scriptNextDialog([](win32::DialogPilot& dialog) {
        EXPECT_EQ(dialog.caption(), "Panel Model Selection");
        dialog.chooseText(kModelChoiceList, "MK40");
        dialog.press(IDOK);
    });
    saveAnswer = (projects() / "FromStick.ppr").string();
    boxes.clear();
    app->m_pMainWnd->SendMessage(WM_COMMAND, 33302);
    for (const auto& box : boxes.shown()) EXPECT_NE(box.text, kCorrupted);
    EXPECT_EQ(win32::pendingDialogScripts(), 0u);
    EXPECT_EQ(fieldsOnFirstPage(app->GetCurrentDoc()), 1u);
    EXPECT_TRUE(std::filesystem::exists(projects() / "FromStick.ppr"));
    unsetenv("PAVIMO_REMOVABLE_VOLUMES");
    // The saved upload, opened again, keeps the ticked box in both copies.
    app->GetCurrentDoc()->OnCloseDocument();
    app->OpenDocumentFile((projects() / "FromStick.ppr").string().c_str());
    ASSERT_NE(app->GetCurrentDoc(), nullptr);
    EXPECT_EQ(app->GetCurrentDoc()->GetChunks()->alarms.GetOptions().timeDateOff, 1);
    EXPECT_EQ(app->GetCurrentDoc()->GetChunks()->chunks.alarmOptions.timeDateOff, 1);
}

}  // namespace
