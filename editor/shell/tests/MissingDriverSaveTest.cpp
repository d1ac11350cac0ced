// A project whose controller plug-in the program folder lacks, opened and
// saved: its pages' fields are written back.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "EditorFixture.h"
#include "TestProject.h"
#include "shell/document/PavimoDoc.h"
#include "testsupport/SyntheticProject.h"

namespace {

constexpr char kMagic[] = "Mirak Project File\x1A";

std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::size_t countOf(const std::string& text, const std::string& word) {
    std::size_t count = 0;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++count;
    return count;
}

class MissingDriverSaveTest : public shelltest::EditorFixture {
protected:
    std::filesystem::path at(const char* name) { return folder.path() / "projects" / name; }

    // The data file of a 100-page project in two languages with two fields
    // a page, fields kept in its page records beside an object-list folder,
    // naming no installed controller plug-in.
    std::string syntheticDataFile() {
        mprjtest::ProjectOptions options;
        options.pages = 100;
        options.languages = 2;
        options.full = true;
        const HGLOBAL project = mprjtest::BuildProject(options);
        const std::vector<BYTE> body = mprjtest::Save(codec, project);
        testsupport::ReleaseProject(project);
        return std::string(kMagic) + std::string(body.begin(), body.end());
    }

    mprjtest::Codec codec;
    shelltest::FileDialogAnswer files;
};

TEST_F(MissingDriverSaveTest, SavingWithoutThePluginKeepsThePagesFields) {
    shipIniFiles();
    ASSERT_TRUE(start());
    newProjectThroughWizard("X");
    CPavimoDoc* doc = app->GetCurrentDoc();
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(doc->OnSaveDocument(at("X.ppr").string().c_str()));
    doc->OnCloseDocument();
    const std::string original = syntheticDataFile();
    ASSERT_GT(original.size(), sizeof kMagic);
    folder.write("projects/X.mpr", original);

    // The tag database the project names is not there: the user goes on without it.
    win32::scriptNextDialog([](win32::DialogPilot& dialog) { dialog.press(IDCANCEL); });
    app->OpenDocumentFile(at("X.ppr").string().c_str());
    doc = app->GetCurrentDoc();
    ASSERT_NE(doc, nullptr);
    doc->SetDataChanged(TRUE);  // as any edit does: the data file is written again
    ASSERT_TRUE(doc->OnSaveDocument(at("X.ppr").string().c_str()));
    const std::string saved = readText(at("X.mpr"));
    // The fields' variable names come back with their fields, and every page.
    for (const char* word : {"field text ", "Page "})
        EXPECT_EQ(countOf(saved, word), countOf(original, word)) << word;
}

}  // namespace
