// Projects created, saved, closed, opened and saved under another name, with
// the editor started as its main starts it.
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

// Before the window layer's headers, whose keyword macros the touch records' field names meet.
#include "model/touch/BitmapTCData.h"
#include "model/touch/PushTouchCellData.h"
#include "model/touch/TextBoxData.h"

#include "EditorFixture.h"
#include "ShippedModels.h"
#include "DibFunctions.h"
#include "images/ProjectFile.h"
#include "testsupport/FileSizeLimit.h"
#include "testsupport/TestDibs.h"
#include "afx/CFile.h"
#include "afxui/CFileDialog.h"
#include "afxui/CommandIds.h"
#include "model/pages/PageVector.h"
#include "model/panel/PanelDisplayData.h"
#include "model/pages/ShapeData.h"
#include "model/project/TransferPlcData.h"
#include "pageview/commands/ObjectCmds.h"
#include "sDISPLAYREC.h"
#include "shell/project/ProjectFontFiles.h"
#include "shell/document/DocumentChunks.h"
#include "shell/app/PavDocTemplate.h"
#include "shell/document/PavimoDoc.h"
#include "shell/project/ProjectData.h"
#include "shell/document/ShellCommands.h"
#include "win32/ini.h"
#include "win32/memory.h"

namespace {

std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

ino_t inodeOf(const std::filesystem::path& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_ino;
}

bool canWrite(const std::filesystem::path& path) {
    CFile file;
    return file.Open(path.c_str(), CFile::modeWrite | CFile::modeNoTruncate) != FALSE;
}

// The header text with its "PATH" line left out.
std::string withoutPath(const std::string& header) {
    std::string out;
    std::size_t start = 0;
    while (start < header.size()) {
        const std::size_t end = header.find('\n', start);
        const std::string line = header.substr(start, end == std::string::npos ? std::string::npos : end - start + 1);
        if (line.rfind("PATH=", 0) != 0) out += line;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

class ProjectFilesTest : public shelltest::EditorFixture {
protected:
    void SetUp() override {
        shipIniFiles();
        ASSERT_TRUE(start());
    }

    CPavimoDoc* newProject(const std::string& name = "Untitled") {
        newProjectThroughWizard(name);
        return app->GetCurrentDoc();
    }
    void saveAs(CPavimoDoc* doc, const std::filesystem::path& target) {
        answer = target.string();
        doc->OnFileSaveAs();
        answer.clear();
    }
    CPavimoDoc* open(const std::filesystem::path& header) {
        app->OpenDocumentFile(header.string().c_str());
        return app->GetCurrentDoc();
    }
    void close(CPavimoDoc* doc) { doc->OnCloseDocument(); }

    std::filesystem::path at(const char* name) { return folder.path() / "projects" / name; }

    shelltest::FileDialogAnswer files;
    std::string& answer = files.answer;
};

TEST_F(ProjectFilesTest, NewSaveCloseOpenSaveAsKeepsTheProject) {
    CPavimoDoc* doc = newProject("X");
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(doc->HasProject());
    EXPECT_TRUE(doc->IsModified());
    // The wizard named the project: Save asks for nothing.
    EXPECT_EQ(std::filesystem::path(doc->GetPathName().str()), at("X.ppr"));
    doc->OnFileSave();
    EXPECT_FALSE(doc->IsModified());

    const std::string data = readText(at("X.mpr"));
    ASSERT_GT(data.size(), 19u);
    EXPECT_EQ(data.substr(0, 19), std::string("Mirak Project File\x1A"));
    const auto setup = win32::resolve(g_pProject->setupBlock, 40);
    ASSERT_FALSE(setup.empty());
    EXPECT_EQ(std::memcmp(setup.data() + 36, "\x06\x0A\x02\x03", 4), 0);
    EXPECT_EQ(std::memcmp(data.data() + 19 + 8, "\x06\x0A\x02\x03", 4), 0);
    const std::string header = readText(at("X.ppr"));
    EXPECT_NE(header.find("{243A3AB1-C0F4-454A-A13C-1874FD336C96}Pavimo Project"), std::string::npos);
    EXPECT_NE(header.find("VERSION=6.3"), std::string::npos);
    EXPECT_NE(header.find("PATH=.\\X.mpr"), std::string::npos);

    // Both files are locked while the project is open.
    EXPECT_FALSE(canWrite(at("X.ppr")));
    EXPECT_FALSE(canWrite(at("X.mpr")));

    // An unchanged project rewrites only its header file.
    const ino_t dataFile = inodeOf(at("X.mpr"));
    const ino_t headerFile = inodeOf(at("X.ppr"));
    doc->OnFileSave();
    EXPECT_EQ(inodeOf(at("X.mpr")), dataFile);
    EXPECT_NE(inodeOf(at("X.ppr")), headerFile);
    EXPECT_FALSE(std::filesystem::exists(at("X.mpr.bak")));
    EXPECT_FALSE(canWrite(at("X.mpr")));

    close(doc);
    EXPECT_TRUE(canWrite(at("X.ppr")));
    EXPECT_TRUE(canWrite(at("X.mpr")));
    char printer[64] = {};
    GetPrivateProfileString("Panel Printer", "PrinterType", "?", printer, sizeof printer,
                            (folder.path() / "Pavimo32.ini").string().c_str());
    EXPECT_STREQ(printer, "TTY-printer");
    EXPECT_EQ(g_hProject, 0u);

    doc = open(at("X.ppr"));
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(doc->HasProject());
    EXPECT_FALSE(canWrite(at("X.mpr")));
    saveAs(doc, at("Y.ppr"));
    // The codec stores block addresses of the image, which differ from one
    // load to the next, so bodies are compared within one load (below); the
    // reopened project holds what was saved.
    const std::string reopened = readText(at("Y.mpr"));
    EXPECT_EQ(reopened.substr(0, 19 + 8), data.substr(0, 19 + 8));
    const WORD pages = g_pProject->pageCount;
    EXPECT_EQ(pages, 1);
    EXPECT_EQ(reinterpret_cast<const BYTE*>(g_pProject)[4], 80);
    EXPECT_EQ(reinterpret_cast<const BYTE*>(g_pProject)[869], 8);
    EXPECT_EQ(withoutPath(readText(at("Y.ppr"))), withoutPath(header));
    EXPECT_NE(readText(at("Y.ppr")).find("PATH=.\\Y.mpr"), std::string::npos);
    // Save As releases the old files and locks the new ones.
    EXPECT_TRUE(canWrite(at("X.mpr")));
    EXPECT_FALSE(canWrite(at("Y.mpr")));
    // Within one load, bodies are byte-identical.
    saveAs(doc, at("W.ppr"));
    EXPECT_EQ(readText(at("W.mpr")), reopened);
}

TEST_F(ProjectFilesTest, SavingAChangedProjectKeepsOneBackupOfEachFile) {
    std::filesystem::create_directories(folder.path() / "projects");
    CPavimoDoc* doc = newProject();
    saveAs(doc, at("X.ppr"));
    EXPECT_FALSE(std::filesystem::exists(at("X.ppr.bak")));
    const std::string firstHeader = readText(at("X.ppr"));
    const std::string firstData = readText(at("X.mpr"));
    doc->SetDataChanged(TRUE);
    app->m_pMainWnd->SendMessage(WM_COMMAND, ID_FILE_SAVE);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(readText(at("X.ppr.bak")), firstHeader);
    EXPECT_EQ(readText(at("X.mpr.bak")), firstData);
}

// A save that cannot store the whole project writes neither file nor backup,
// keeps the project modified and, unless a page check spoke already, says so.
TEST_F(ProjectFilesTest, ASaveThatCannotStoreTheProjectWritesNothing) {
    std::filesystem::create_directories(folder.path() / "projects");
    CPavimoDoc* doc = newProject();
    saveAs(doc, at("X.ppr"));
    const std::string header = readText(at("X.ppr")), data = readText(at("X.mpr"));
    CTransferPlcData& jobs = *doc->GetTransferData();
    CPageData& page = *doc->GetPageVector()->FindPage(1);
    CFile held;
    const struct {
        const char* name;
        std::function<void()> breakIt, repair;
        // The one box the failure shows, none when null.
        const char* said;
        // The writer was reached: the old files were backed up first.
        bool backedUp = false;
    } cases[] = {
        // More jobs than the image's job count can hold.
        {"commit fails",
         [&] {
             while (jobs.GetJobCount() <= 0xFFFF) jobs.InsertJob(new CPlc2PlcJob, jobs.GetJobCount());
         },
         [&] { jobs.DeleteAll(); },
         "unable to save the binary project"},
        // Another program holds the data file: its writer names the file,
        // and that is the one box.
        {"the data file is held",
         [&] { held.Open(at("X.mpr").string().c_str(), CFile::modeRead | CFile::shareDenyWrite); },
         [&] { held.Close(); },
         "Can not save X.mpr.", true},
        {"page fails its check",
         [&] {
             doc->RecheckPages();
             page.SetValid(FALSE);
         },
         [&] { page.SetValid(TRUE); }, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.breakIt();
        doc->SetDataChanged(TRUE);
        boxes.clear();
        EXPECT_FALSE(doc->OnSaveDocument(at("X.ppr").string().c_str()));
        EXPECT_TRUE(doc->IsModified());
        EXPECT_TRUE(doc->IsDataChanged());
        EXPECT_EQ(readText(at("X.ppr")), header);
        EXPECT_EQ(readText(at("X.mpr")), data);
        EXPECT_EQ(std::filesystem::exists(at("X.mpr.bak")), c.backedUp);
        ASSERT_EQ(boxes.shown().size(), c.said ? 1u : 0u);
        if (c.said) EXPECT_NE(boxes.shown().front().text.find(c.said), std::string::npos) << boxes.shown().front().text;
        c.repair();
        EXPECT_TRUE(doc->OnSaveDocument(at("X.ppr").string().c_str()));
        EXPECT_FALSE(doc->IsModified());
        std::filesystem::remove(at("X.mpr.bak"));
        std::filesystem::remove(at("X.ppr.bak"));
    }
}

// The disk fills up while a project is saved over itself, when its data
// changed (both files are written) and when only the header is: the save
// fails and says so once, both files are there byte for byte with nothing
// beside them, and the project stays changed, so closing it still asks.
TEST_F(ProjectFilesTest, ASaveTheDiskCutsShortKeepsTheFilesAndTheChanges) {
    std::filesystem::create_directories(folder.path() / "projects");
    CPavimoDoc* doc = newProject();
    saveAs(doc, at("X.ppr"));
    const std::string header = readText(at("X.ppr")), data = readText(at("X.mpr"));
    ASSERT_GT(header.size(), 100u);
    const auto names = [&] {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(at("")))
            if (entry.path().extension() != ".bak") found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    };
    const std::vector<std::string> before = names();
    for (const bool dataChanged : {true, false}) {
        SCOPED_TRACE(dataChanged ? "the data changed" : "only the header is written");
        doc->SetDataChanged(dataChanged);
        doc->SetModifiedFlag(TRUE);
        boxes.clear();
        BOOL saved = TRUE;
        {
            const testsupport::FileSizeLimit diskFull(100);
            ASSERT_TRUE(diskFull.active());
            saved = doc->OnSaveDocument(at("X.ppr").string().c_str());
        }
        EXPECT_FALSE(saved);
        EXPECT_TRUE(doc->IsModified()) << "the failed save forgot the changes";
        EXPECT_EQ(doc->IsDataChanged(), dataChanged);
        EXPECT_EQ(readText(at("X.ppr")), header);
        EXPECT_EQ(readText(at("X.mpr")), data);
        EXPECT_EQ(names(), before) << "a temporary file was left";
        EXPECT_EQ(boxes.shown().size(), 1u);
    }
    EXPECT_TRUE(doc->OnSaveDocument(at("X.ppr").string().c_str()));
    EXPECT_FALSE(doc->IsModified());
}

// Text boxes and bitmap touch objects exist only for the image: on a
// character panel a save takes them off the pages again, and the other touch
// objects keep their order.
TEST_F(ProjectFilesTest, ASaveTakesTheImageOnlyTouchObjectsOffThePages) {
    std::filesystem::create_directories(folder.path() / "projects");
    CPavimoDoc* doc = newProject();
    ASSERT_NE(doc->GetCommitTarget(), kCommitGraphicPanel);
    CObDataChunkVector& cells = doc->GetPageVector()->FindPage(1)->GetList(model::PageList::TouchCells);
    auto* first = new CPushTouchCellData;
    auto* last = new CPushTouchCellData;
    for (CObDataChunk* cell : std::initializer_list<CObDataChunk*>{new CTextBoxData, first, new CBitmapTCData, last,
                                                                    new CTextBoxData})
        cells.push_back(cell);
    doc->SetDataChanged(TRUE);
    saveAs(doc, at("X.ppr"));
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(std::vector<CObDataChunk*>(cells.begin(), cells.end()), (std::vector<CObDataChunk*>{first, last}));
}

// On a graphic panel the panel draws a page's shapes from the page's SVG
// file: an image that leaves the editor writes the files beside it, with the
// list that names them; a project save writes none.
TEST_F(ProjectFilesTest, AnImageLeavingTheEditorTakesThePagesSvgFilesAlong) {
    std::filesystem::create_directories(folder.path() / "projects");
    const std::filesystem::path card = folder.path() / "card";
    std::filesystem::create_directories(card);
    CPavimoDoc* doc = newProject();
    WORD& capabilities = model::CurrentDisplayRecord().capabilities;
    const WORD before = capabilities;
    capabilities |= DISPLAY_CAP_PIXEL_ZORDER;
    saveAs(doc, at("X.ppr"));
    auto* oval = new COvalData();
    oval->SetRectExact({8, 8, 40, 24});
    ASSERT_NE(doc->RunCommand(new CInsertObCmd(doc, oval, 1)), 0);
    app->m_pMainWnd->SendMessage(WM_COMMAND, ID_FILE_SAVE);
    EXPECT_FALSE(std::filesystem::exists(at("XP001.svg")));

    doc->SetImageExport(TRUE, (card / "X.rom").string().c_str());
    doc->CommitToImage(kCommitGraphicPanel);
    doc->SetImageExport(FALSE);
    EXPECT_NE(readText(card / "XP001.svg").find("<ellipse"), std::string::npos);
    EXPECT_EQ(readText(card / "X.svg-proj"), "XP001.svg\n");
    EXPECT_EQ(oval->GetSvgFileName(), "XP001.svg");
    EXPECT_FALSE(std::filesystem::exists(at("XP001.svg")));
    // The transfers send the files the commit named, with their sizes.
    const std::vector<ProjectSvgFile> sent = ProjectSvgFiles(*doc);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(std::filesystem::path(sent[0].path), card / "XP001.svg");
    EXPECT_EQ(sent[0].size, std::filesystem::file_size(card / "XP001.svg"));
    capabilities = before;
}

TEST_F(ProjectFilesTest, OpenRefusesMissingFilesAndKeepsTheDataFileInTheProjectFolder) {
    std::filesystem::create_directories(folder.path() / "projects");
    CPavimoDoc* doc = newProject();
    saveAs(doc, at("X.ppr"));
    close(doc);

    boxes.clear();
    EXPECT_EQ(open(at("Missing.ppr")), nullptr);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, at("Missing.ppr").string() + " was not found.");

    // A header whose "PATH" leads out of the project folder uses the project's own data file.
    std::string header = readText(at("X.ppr"));
    header.replace(header.find("PATH=.\\X.mpr"), 12, "PATH=..\\..\\X.mpr");
    folder.write("projects/Z.ppr", header);
    std::filesystem::copy_file(at("X.mpr"), at("Z.mpr"));
    doc = open(at("Z.ppr"));
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(std::string(doc->GetDataFilePath().GetString()), ".\\Z.mpr");
    close(doc);

    std::filesystem::remove(at("Z.mpr"));
    boxes.clear();
    EXPECT_EQ(open(at("Z.ppr")), nullptr);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text,
              "A required  project file .\\Z.mpr does not exist at this location.\nMake sure this file is present at "
              "this location and open this project again.");
}

}  // namespace

namespace {

TEST_F(ProjectFilesTest, AnOldProjectBecomesAChangedProjectOfTheSameName) {
    CPavimoDoc* doc = newProject("X");
    ASSERT_NE(doc, nullptr);
    doc->OnFileSave();
    close(doc);
    std::filesystem::copy_file(at("X.mpr"), at("Old.PRJ"));

    doc = open(at("Old.PRJ"));
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(doc->HasProject());
    EXPECT_EQ(std::filesystem::path(doc->GetPathName().str()), at("Old.ppr"));
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(doc->IsDataChanged());
    EXPECT_FALSE(std::filesystem::exists(at("Old.ppr"))) << "nothing is written before Save";
    EXPECT_FALSE(canWrite(at("Old.PRJ"))) << "the imported file is held while open";
    ASSERT_FALSE(app->GetRecentFiles().empty());
    EXPECT_EQ(std::filesystem::path(app->GetRecentFiles().front().str()), at("Old.ppr"));
    doc->OnFileSave();
    EXPECT_TRUE(std::filesystem::exists(at("Old.ppr")));
    EXPECT_TRUE(std::filesystem::exists(at("Old.mpr")));
    EXPECT_NE(readText(at("Old.ppr")).find("PATH=.\\Old.mpr"), std::string::npos);
    close(doc);
    EXPECT_TRUE(canWrite(at("Old.PRJ")));

    // Importing again asks before the project of that name is replaced.
    boxes.clear();
    boxes.queueAnswer(IDNO);
    EXPECT_EQ(open(at("Old.PRJ")), nullptr);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "A project  file named " + at("Old.ppr").string() +
                                         " already exists. Do you want to overwrite it?");
    boxes.queueAnswer(IDYES);
    doc = open(at("Old.PRJ"));
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(ProjectFilesTest, RomAndOldProjectPathsNeverNameTheDocumentAndOnlyProjectsAreRecent) {
    CPavimoDoc* doc = newProject();
    ASSERT_NE(doc, nullptr);
    const std::string project = (folder.path() / "Plant.PPR").string();
    doc->SetPathName(project.c_str(), TRUE);
    EXPECT_EQ(std::string(doc->GetPathName().GetString()), project);
    ASSERT_FALSE(app->GetRecentFiles().empty());
    EXPECT_EQ(std::string(app->GetRecentFiles().front().GetString()), project);
    for (const char* other : {"Plant.rom", "Plant.PRJ"}) {
        doc->SetPathName((folder.path() / other).string().c_str(), TRUE);
        EXPECT_EQ(std::string(doc->GetPathName().GetString()), project) << other;
    }
    doc->SetPathName((folder.path() / "Notes.txt").string().c_str(), TRUE);
    EXPECT_EQ(std::string(app->GetRecentFiles().front().GetString()), project);
}

TEST_F(ProjectFilesTest, AnImageFileOpensAsAPictureAndADamagedOneSaysSo) {
    HGLOBAL sample = CreateDIB(5, 3, 24);
    const std::string file = testsupport::BmpFileBytes(sample);
    GlobalFree(sample);
    const std::string good = folder.write("picture.bmp", file).string();
    const std::string broken = folder.write("broken.bmp", "BM no picture").string();

    boxes.clear();
    HGLOBAL picture = images::LoadImageFileAsDib(good.c_str());
    ASSERT_NE(picture, HGLOBAL{0});
    const auto* info = static_cast<const BITMAPINFOHEADER*>(GlobalLock(picture));
    EXPECT_EQ(info->biWidth, 5);
    GlobalUnlock(picture);
    GlobalFree(picture);
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(images::LoadImageFileAsDib(broken.c_str()), HGLOBAL{0});
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "The file could not be opened.");
}

}  // namespace

namespace {

// A row: the model of the project, and the model of the project the user
// worked on before opening it again, whose panel takes touch objects where
// the project's does not, or takes none where the project's does.
struct ReopenRow {
    shelltest::ShippedModel model;
    shelltest::ShippedModel before;
};
void PrintTo(const ReopenRow& row, std::ostream* out) { *out << row.model.name << " after " << row.before.name; }

// A new project of a user whose last Panel Setup left the bare character
// panel, given a shipped model in Panel Setup and saved; another project on
// the other model made and saved; the editor closed and started again and
// the first project opened and saved under another name with nothing
// changed: its data file is the first save byte for byte.
class ReopenedProjectFileTest : public ProjectFilesTest, public ::testing::WithParamInterface<ReopenRow> {
protected:
    void SetUp() override {
        shipProgramFolder();
        ASSERT_TRUE(start());
    }

    void saveNewProject(const std::string& name, const shelltest::ShippedModel& model) {
        CPavimoDoc* doc = newProject(name);
        ASSERT_NE(doc, nullptr);
        choosePanelModel(model.name);
        ASSERT_STREQ(doc->GetPanelModelChunk()->GetRecord()->modelName, model.name);
        doc->OnFileSave();
        ASSERT_FALSE(doc->IsModified());
        close(doc);
    }
};

TEST_P(ReopenedProjectFileTest, ANewProjectOpenedAgainAndSavedUnchangedIsTheSameFile) {
    saveNewProject("Demo", GetParam().model);
    saveNewProject("Other", GetParam().before);
    const std::string saved = readText(at("Demo.mpr"));
    closeFrame();
    ASSERT_TRUE(start());
    CPavimoDoc* doc = open(at("Demo.ppr"));
    ASSERT_NE(doc, nullptr);
    saveAs(doc, at("Again.ppr"));
    const std::string again = readText(at("Again.mpr"));
    ASSERT_EQ(again.size(), saved.size());
    std::ostringstream differences;
    for (std::size_t at = 0, shown = 0; at < saved.size() && shown < 8; ++at)
        if (saved[at] != again[at])
            differences << " " << at << ": " << int(BYTE(saved[at])) << " -> " << int(BYTE(again[at])), ++shown;
    EXPECT_EQ(differences.str(), "") << "the bytes that differ";
}

INSTANTIATE_TEST_SUITE_P(ShippedModels, ReopenedProjectFileTest,
                         ::testing::Values(ReopenRow{shelltest::kMC640, shelltest::kMK40},
                                           ReopenRow{shelltest::kMG320, shelltest::kMK40},
                                           ReopenRow{shelltest::kMK40, shelltest::kMC640},
                                           ReopenRow{shelltest::kMC800, shelltest::kMK40}),
                         [](const auto& info) { return std::string(info.param.model.name); });

}  // namespace
