// A project opened and saved, with its controller plug-in in the program
// folder and without it: what the editor keeps but cannot show (the pages'
// fields, the attribute fields' state texts, the pages' cells in a second
// language) is written back, the whole data file as it was read, and the
// program folder is left as it was.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "EditorFixture.h"
#include "mec/CPlcInfoList.h"
#include "TestProject.h"
#include "shell/document/PavimoDoc.h"
#include "testsupport/SyntheticProject.h"
#include "win32/memory.h"

namespace {

constexpr char kMagic[] = "Mirak Project File\x1A";
// Root record bytes that name the project's plug-in.
constexpr std::size_t kProtocolAt = 15;
constexpr std::size_t kDriverAt = 81;

std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::size_t countOf(const std::string& text, const std::string& word) {
    std::size_t count = 0;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++count;
    return count;
}

// Every file below the folder but the projects, with its bytes.
std::map<std::string, std::string> filesOf(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string name = std::filesystem::relative(entry.path(), folder).string();
        if (entry.is_regular_file() && name.rfind("projects", 0) != 0) files[name] = readText(entry.path());
    }
    return files;
}

// What the editor keeps without showing it, and the pages' titles.
const char* const kKeptWords[] = {"field text ", "state off ", "state on ", "lang name", "Page "};

struct Driver {
    WORD protocol = 0;
    BYTE number = 0;
};

class MissingDriverSaveTest : public shelltest::EditorFixture {
protected:
    std::filesystem::path at(const char* name) { return folder.path() / "projects" / name; }

    // The plug-in that a new project of this editor names.
    Driver driverOfNewProject(const std::string& dataFile) {
        const std::string body = dataFile.substr(dataFile.find('\x1A') + 1);
        const HGLOBAL project = mprjtest::Load(codec, std::vector<BYTE>(body.begin(), body.end()));
        Driver driver;
        if (!project) return driver;
        const auto* root = reinterpret_cast<const BYTE*>(mprjtest::Lock(project));
        std::memcpy(&driver.protocol, root + kProtocolAt, sizeof driver.protocol);
        driver.number = root[kDriverAt];
        GlobalUnlock(project);
        testsupport::ReleaseProject(project);
        return driver;
    }

    // The data file of a 100-page project in two languages with two
    // attribute fields a page (each with its state texts), fields kept in
    // its page records beside an object-list folder, naming the plug-in.
    std::string syntheticDataFile(Driver driver) {
        mprjtest::ProjectOptions options;
        options.pages = 100;
        options.languages = 2;
        options.full = true;
        const HGLOBAL project = mprjtest::BuildProject(options);
        auto* root = reinterpret_cast<BYTE*>(mprjtest::Lock(project));
        std::memcpy(root + kProtocolAt, &driver.protocol, sizeof driver.protocol);
        root[kDriverAt] = driver.number;
        GlobalUnlock(project);
        const std::vector<BYTE> body = mprjtest::Save(codec, project);
        testsupport::ReleaseProject(project);
        return std::string(kMagic) + std::string(body.begin(), body.end());
    }

    mprjtest::Codec codec;
    shelltest::FileDialogAnswer files;
};

TEST_F(MissingDriverSaveTest, SavingKeepsWhatTheEditorCannotShow) {
    shipIniFiles();
    ASSERT_TRUE(start());
    newProjectThroughWizard("X");
    CPavimoDoc* doc = app->GetCurrentDoc();
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(doc->OnSaveDocument(at("X.ppr").string().c_str()));
    doc->OnCloseDocument();
    const Driver installed = driverOfNewProject(readText(at("X.mpr")));
    ASSERT_NE(installed.number, 0) << "a new project names the plug-in it was made with";

    struct Case {
        const char* name;
        Driver driver;
    };
    const Case cases[] = {{"with its plug-in", installed}, {"without its plug-in", Driver{installed.protocol, 250}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string original = syntheticDataFile(c.driver);
        ASSERT_GT(original.size(), sizeof kMagic);
        folder.write("projects/X.mpr", original);
        const auto programFolder = filesOf(folder.path());

        // The tag database the project names is not there: the user goes on without it.
        win32::scriptNextDialog([](win32::DialogPilot& dialog) { dialog.press(IDCANCEL); });
        app->OpenDocumentFile(at("X.ppr").string().c_str());
        doc = app->GetCurrentDoc();
        ASSERT_NE(doc, nullptr);
        doc->SetDataChanged(TRUE);  // as any edit does: the data file is written again
        ASSERT_TRUE(doc->OnSaveDocument(at("X.ppr").string().c_str()));
        // Closing writes the project's settings as the next new project's
        // defaults; saving leaves the program folder alone.
        EXPECT_TRUE(filesOf(folder.path()) == programFolder) << "the save changed the program folder";
        doc->OnCloseDocument();
        const std::string saved = readText(at("X.mpr"));
        for (const char* word : kKeptWords) EXPECT_EQ(countOf(saved, word), countOf(original, word)) << word;
    }
}


// Makes the installed list name, for the plug-in of a project code, a file
// that is not in the program folder, as when its file was moved away.
void hideInstalledDriver(BYTE code) {
    CPlcInfoList list;
    list.InsertClientInfo(TRUE);
    list.Load(FALSE);
    CPlcInfo* info = list.FindVersion(code);
    ASSERT_NE(info, nullptr);
    info->SetDLLName("P32MPLC998.DLL");
    ASSERT_TRUE(list.SaveToRegistry());
}

// The list rebuilt from the program folder, the plug-in in it again.
void restoreInstalledDrivers() {
    CPlcInfoList list;
    list.InsertClientInfo(TRUE);
    list.Load(TRUE);
}

// The first byte where two files differ, or npos when they are the same.
std::size_t firstDifference(const std::string& a, const std::string& b) {
    const auto [left, right] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    if (left == a.end() && right == b.end()) return std::string::npos;
    return static_cast<std::size_t>(left - a.begin());
}

bool anyShown(const win32::MessageBoxSink& boxes, const std::string& start) {
    return std::any_of(boxes.shown().begin(), boxes.shown().end(),
                       [&](const win32::MessageBoxRequest& box) { return box.text.rfind(start, 0) == 0; });
}

// Saving without the project's plug-in writes every record and block of the
// data file, in order, byte for byte as it was read. The project is one the
// editor saved with its plug-in until a save no longer changed it: every save
// drops the string-table entries that nothing uses (the identifiers after a
// dropped one move), and the first saves of the synthetic project also drop
// its key macro (filed under table identifier 0x21, which names no table)
// and the text only that macro named. The body holds no save time, and no
// list index of it changes once the file is as the editor saves it. The plug-in goes missing as when its file is moved away: the
// installed list still names it, its file is not in the program folder;
// then it comes back and the saved project opens with it.
TEST_F(MissingDriverSaveTest, SavingWithoutThePlugInWritesTheFileAsItWasRead) {
    shipIniFiles();
    ASSERT_TRUE(start());
    newProjectThroughWizard("X");
    CPavimoDoc* doc = app->GetCurrentDoc();
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(doc->OnSaveDocument(at("X.ppr").string().c_str()));
    doc->OnCloseDocument();
    const Driver installed = driverOfNewProject(readText(at("X.mpr")));
    ASSERT_NE(installed.number, 0);
    // Opens the project, answers the tag database's question, saves as after
    // an edit and closes: the data file written.
    auto openAndSave = [&](const std::string& dataFile) {
        folder.write("projects/X.mpr", dataFile);
        boxes.clear();
        win32::scriptNextDialog([](win32::DialogPilot& dialog) { dialog.press(IDCANCEL); });
        app->OpenDocumentFile(at("X.ppr").string().c_str());
        CPavimoDoc* opened = app->GetCurrentDoc();
        if (opened == nullptr) return std::string();
        opened->SetDataChanged(TRUE);
        const bool saved = opened->OnSaveDocument(at("X.ppr").string().c_str());
        opened->OnCloseDocument();
        return saved ? readText(at("X.mpr")) : std::string();
    };
    const char kMissing[] = "Cannot find the Driver";
    // The 100-page project as the editor saves it with its plug-in.
    constexpr int kMostSaves = 4;
    std::string original = syntheticDataFile(installed);
    for (int save = 0; save < kMostSaves; ++save) {
        std::string saved = openAndSave(original);
        ASSERT_FALSE(saved.empty());
        EXPECT_FALSE(anyShown(boxes, kMissing));
        if (saved == original) break;
        original = std::move(saved);
        ASSERT_LT(save + 1, kMostSaves) << "every save changes the file";
    }

    hideInstalledDriver(installed.number);
    const auto programFolder = filesOf(folder.path());
    const std::string withoutPlugIn = openAndSave(original);
    EXPECT_TRUE(anyShown(boxes, kMissing)) << "the plug-in was there after all";
    EXPECT_TRUE(filesOf(folder.path()) == programFolder) << "the save changed the program folder";
    restoreInstalledDrivers();
    EXPECT_EQ(withoutPlugIn.size(), original.size());
    EXPECT_EQ(firstDifference(withoutPlugIn, original), std::string::npos) << "first differing byte";

    // Back with its plug-in, the project saved without it opens with it and
    // still holds what the editor kept.
    const std::string reopened = openAndSave(withoutPlugIn);
    EXPECT_FALSE(anyShown(boxes, kMissing));
    EXPECT_EQ(firstDifference(reopened, original), std::string::npos) << "first differing byte";
}

}  // namespace
