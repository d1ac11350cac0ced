// A save under the ROM extension in the started editor: the ROM file of the
// memory card, written after the checks of an image for the panel, into a
// folder of its name when no such file exists, without renaming the
// document.
// Before any header that brings Qt (its "slots" macro).
#include "model/touch/PushTouchCellData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "TouchProjectFixture.h"
#include "afxui/CFileDialog.h"
#include "controllers/KeptProtocolModule.h"
#include "model/pages/PageData.h"
#include "shell/document/DocumentChunks.h"
#include "shell/app/Managers.h"
#include "shell/options/OptionsMgr.h"
#include "shell/document/PavimoDoc.h"
#include "shell/project/ProjectData.h"
#include "modelservices/TagServices.h"
#include "sTAGREC.h"
#include "shell/transfer/RomFileWrite.h"
#include "testsupport/TempFolder.h"
#include "win32/module.h"
#include "win32ui/testing.h"

namespace {

constexpr const char* kTooLow =
    "Touch cells are defined with invalid height. Please Validate Project data and Resize before downloading.";
constexpr const char* kUploadQuestion =
    "Upload info is not being transferred. You will not be able to Upload this project in future. Do you want to "
    "continue?";
constexpr UINT kFileSaveAs = 57604;
// The panel's memory is external: the builder asks no ROM options.
constexpr std::size_t kMemoryKind = 404;

class RomFileWriteTest : public shelltest::TouchProjectFixture {
protected:
    void SetUp() override {
        TouchProjectFixture::SetUp();
        doc = NewProject(false);
        ASSERT_NE(doc, nullptr);
        reinterpret_cast<BYTE*>(g_pProject)[kMemoryKind] = 1;
        projectPath = doc->GetPathName().GetString();
        ASSERT_FALSE(projectPath.empty());
        cards = folder.path() / "card";
        std::filesystem::create_directories(cards);
        previousDialogs = AfxSetFileDialogPresenter([this](CFileDialog& dialog) -> INT_PTR {
            if (answer.empty()) return IDCANCEL;
            dialog.m_strFileName = answer.c_str();
            return IDOK;
        });
    }
    void TearDown() override {
        AfxSetFileDialogPresenter(previousDialogs);
        if (g_pOptionsMgr != nullptr) g_pOptionsMgr->bDisableUpload = FALSE;
        TouchProjectFixture::TearDown();
    }
    // Save As through the menu, the dialog answered with the path.
    void saveAs(const std::filesystem::path& path) {
        answer = path.string();
        app->m_pMainWnd->SendMessage(WM_COMMAND, kFileSaveAs);
        answer.clear();
    }
    void addTouchCell(model::Rect rect, WORD align) {
        CPageData* page = doc->GetChunks()->chunks.pages.FindPage(1);
        ASSERT_NE(page, nullptr);
        auto* button = new CPushTouchCellData;
        button->SetRect(rect);
        ASSERT_TRUE(page->AddObject(doc->GetChunks(), button, false, false));
        button->GetTouchRecord().verticalAlign = align;
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> shown;
        for (const auto& box : boxes.shown()) shown.push_back(box.text);
        return shown;
    }

    CPavimoDoc* doc = nullptr;
    std::string projectPath;
    std::filesystem::path cards;
    std::string answer;
    FileDialogPresenter previousDialogs;
    win32::MessageBoxSink boxes;
};

// Save As "Panel1.rom" with no such file makes the folder Panel1.rom holding
// Panel1.rom; an existing ROM file is written where it is. Either way the
// document keeps its own path.
TEST_F(RomFileWriteTest, SaveAsARomNameWritesTheRomFileAndKeepsTheDocumentsPath) {
    saveAs(cards / "Panel1.rom");
    EXPECT_TRUE(std::filesystem::is_directory(cards / "Panel1.rom"));
    const std::filesystem::path rom = cards / "Panel1.rom" / "Panel1.rom";
    ASSERT_TRUE(std::filesystem::is_regular_file(rom)) << (texts().empty() ? "" : texts().front());
    EXPECT_GT(std::filesystem::file_size(rom), 36u);
    EXPECT_EQ(std::string(doc->GetPathName().GetString()), projectPath);
    // Saved again under that name, the file in the folder is written again.
    std::filesystem::remove(rom);
    saveAs(cards / "Panel1.rom");
    EXPECT_TRUE(std::filesystem::is_regular_file(rom));

    folder.write("card/Old.rom", "an older ROM file");
    ASSERT_TRUE(doc->OnSaveDocument((cards / "Old.rom").string().c_str()));
    EXPECT_TRUE(std::filesystem::is_regular_file(cards / "Old.rom"));
    EXPECT_NE(std::filesystem::file_size(cards / "Old.rom"), std::string("an older ROM file").size());
    EXPECT_EQ(std::string(doc->GetPathName().GetString()), projectPath);
}

// A ROM file that cannot be written fails the save with the builder's message.
TEST_F(RomFileWriteTest, AFileThatCannotBeWrittenFailsTheSave) {
    const std::filesystem::path target = cards / "missing" / "P.rom";
    boxes.clear();
    EXPECT_FALSE(doc->OnSaveDocument(target.string().c_str()));
    ASSERT_FALSE(texts().empty());
    EXPECT_EQ(texts().back().rfind("Can not open file", 0), 0u) << texts().back();
    EXPECT_FALSE(std::filesystem::exists(cards / "missing"));
    EXPECT_FALSE(doc->IsImageExport()) << "the export flag is cleared on the failed path too";
    EXPECT_EQ(std::string(doc->GetPathName().GetString()), projectPath);
}

// The controller-tag step runs inside the export's commit: a tag list the
// panel's tag folder cannot hold is reported once and writes no ROM file.
TEST_F(RomFileWriteTest, ATagListTheFolderCannotHoldStopsTheWriteOnce) {
    CTagVector& tags = *doc->GetChunks()->GetTagVector();
    tags.DeleteAll();
    for (int i = 0; i < TAG_FOLDER_MAX_RECORDS + 1; ++i) {
        uPLCADR address{};
        address.record.protocolCode = 4;
        tags.AddTag("T" + std::to_string(i), address, 0, 0);
    }
    // A first protocol whose panel driver reads its tags from the folder, on node 4.
    g_pProject->targetSetup.protocolNumber = 96;
    const WORD node = 4;
    std::memcpy(reinterpret_cast<BYTE*>(g_pProject) + 409, &node, sizeof node);
    boxes.clear();
    EXPECT_FALSE(doc->OnSaveDocument((cards / "Tags.rom").string().c_str()));
    ASSERT_EQ(texts().size(), 1u);
    EXPECT_NE(texts().front().find("1451"), std::string::npos) << texts().front();
    EXPECT_FALSE(std::filesystem::exists(cards / "Tags.rom" / "Tags.rom"));
    EXPECT_EQ(int{g_pProject->tagFolder.tagCount}, 0);
}

// Without the upload information the user is asked first; No writes nothing.
TEST_F(RomFileWriteTest, NoToTheUploadQuestionWritesNothing) {
    ASSERT_NE(g_pOptionsMgr, nullptr);
    g_pOptionsMgr->bDisableUpload = TRUE;
    boxes.queueAnswer(IDNO);
    EXPECT_FALSE(doc->OnSaveDocument((cards / "Panel1.rom").string().c_str()));
    EXPECT_EQ(texts(), std::vector<std::string>{kUploadQuestion});
    EXPECT_FALSE(std::filesystem::exists(cards / "Panel1.rom"));

    boxes.clear();
    boxes.queueAnswer(IDYES);
    EXPECT_TRUE(doc->OnSaveDocument((cards / "Panel1.rom").string().c_str()));
    EXPECT_TRUE(std::filesystem::is_regular_file(cards / "Panel1.rom" / "Panel1.rom"));
}

// A fixed-font touch cell no taller than a character cell stops the write
// with 10412; two cells high it passes.
TEST_F(RomFileWriteTest, TooLowFixedFontTouchCellsStopTheWrite) {
    const struct {
        const char* name;
        model::Rect rect;
        WORD align;
        bool refused;
    } cases[] = {
        {"Low.rom", {16, 24, 64, 32}, 0x4000, true},
        {"Tall.rom", {16, 40, 64, 56}, 0x4000, false},
        {"Plain.rom", {16, 64, 64, 72}, 0x0000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        addTouchCell(c.rect, c.align);
        boxes.clear();
        const BOOL written = doc->OnSaveDocument((cards / c.name).string().c_str());
        EXPECT_EQ(written != FALSE, !c.refused);
        EXPECT_EQ(std::filesystem::exists(cards / c.name / c.name), !c.refused);
        EXPECT_EQ(!texts().empty() && texts().front() == kTooLow, c.refused);
        if (c.refused) {
            // The low cell stays: the next cases would be refused for it too.
            CPageData* page = doc->GetChunks()->chunks.pages.FindPage(1);
            const CObDataChunkVector cells = page->GetList(model::PageList::TouchCells);
            page->RemoveObjects(doc->GetChunks(), cells, true);
        }
    }
}

// The first protocol of the old S5 kind: the ROM write refuses before any
// other check (the low touch cell is not reported) and writes nothing.
TEST_F(RomFileWriteTest, TheOldS5ProtocolIsRefusedBeforeAnyCheck) {
    const HMODULE module = LoadLibrary("P32MPLC946.DLL");
    ASSERT_NE(module, nullptr);
    const HMODULE previous = controllers::KeptFirstProtocolModule().Exchange(module);
    g_pControllerMgr->OnControllerChanged();
    ASSERT_TRUE(g_pControllerMgr->IsS5OldDriver());
    addTouchCell({16, 24, 64, 32}, 0x4000);
    boxes.clear();
    EXPECT_FALSE(doc->WriteRomFile((cards / "Panel1.rom").string().c_str()));
    EXPECT_EQ(texts(), std::vector<std::string>{"Simatic S5-Old protocol can not be downloaded"});
    EXPECT_FALSE(std::filesystem::exists(cards / "Panel1.rom"));
    controllers::KeptFirstProtocolModule().Exchange(previous);
    g_pControllerMgr->OnControllerChanged();
    FreeLibrary(module);
}

TEST(RomFileOfSaveTarget, AnExistingFileIsTheTargetAndAMissingOneGoesIntoAFolderOfItsName) {
    testsupport::TempFolder folder;
    folder.write("Old.rom", "x");
    EXPECT_EQ(RomFileOfSaveTarget((folder.path() / "Old.rom").string()), (folder.path() / "Old.rom").string());
    EXPECT_EQ(RomFileOfSaveTarget((folder.path() / "New.rom").string()),
              (folder.path() / "New.rom" / "New.rom").string());
    EXPECT_EQ(RomFileOfSaveTarget((folder.path() / "New.rom").string()),
              (folder.path() / "New.rom" / "New.rom").string())
        << "the folder the first save made";
    // A folder that cannot be made (its parent is missing) leaves the target.
    const std::string unmakeable = (folder.path() / "missing" / "P.rom").string();
    EXPECT_EQ(RomFileOfSaveTarget(unmakeable), unmakeable);
}

}  // namespace
