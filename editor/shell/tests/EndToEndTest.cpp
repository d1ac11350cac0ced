// A user's first session, end to end: the editor started as its main starts
// it, a project made through File New and the wizard, a page added with F7,
// saved, closed, opened again through File Open and saved under other names.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "EditorFixture.h"
#include "afxui/CFileDialog.h"
#include "afxui/CMDIFrameWnd.h"
#include "afxui/CommandIds.h"
#include "model/PageVector.h"
#include "model/ProjectImage.h"
#include "pageview/PageProps.h"
#include "shell/DocumentChunks.h"
#include "shell/PavimoDoc.h"
#include "shell/ProjectData.h"

namespace {

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class EndToEndTest : public shelltest::EditorFixture {
protected:
    void SetUp() override {
        shipIniFiles();
        ASSERT_TRUE(start());
    }

    // A menu command as the frame receives it from a menu or a key.
    void command(UINT id) { app->m_pMainWnd->SendMessage(WM_COMMAND, id); }
    // A key pressed with the focus anywhere below the frame.
    bool key(UINT virtualKey) {
        MSG message{app->m_pMainWnd->m_hWnd, WM_KEYDOWN, virtualKey, 0, 0, {}};
        return app->m_pMainWnd->PreTranslateMessage(&message) != FALSE;
    }
    // A file dialog answered with this path.
    void withFileAnswer(const std::filesystem::path& path, UINT id) {
        answer = path.string();
        command(id);
        answer.clear();
    }
    std::filesystem::path at(const char* name) { return folder.path() / "projects" / name; }

    CPageProps pageProps(CPavimoDoc* doc, int page) {
        CPageProps props;
        props.FillFromPage(g_pProject, &doc->GetChunks()->chunks.languages, nullptr,
                           doc->GetPageVector()->FindPage(page), page);
        return props;
    }

    shelltest::FileDialogAnswer files;
    std::string& answer = files.answer;
};

TEST_F(EndToEndTest, NewProjectWithAnAddedPageSurvivesSaveCloseAndOpen) {
    newProjectThroughWizard("Plant");
    CPavimoDoc* doc = app->GetCurrentDoc();
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(doc->HasProject());
    ASSERT_EQ(doc->GetPageVector()->GetPageCount(), 1);
    const std::vector<CLayerData> layers = doc->GetLayers();

    ASSERT_TRUE(key(VK_F7));
    ASSERT_EQ(doc->GetPageVector()->GetPageCount(), 2);
    const int links[] = {pageProps(doc, 1).GetLinkCode(), pageProps(doc, 2).GetLinkCode()};
    // A new page's record starts zeroed: its previous-page action names page 1.
    EXPECT_TRUE(pageProps(doc, 2).m_bLinkPrev);
    command(ID_FILE_SAVE);
    EXPECT_FALSE(doc->IsModified());
    ASSERT_TRUE(std::filesystem::exists(at("Plant.ppr")));
    ASSERT_TRUE(std::filesystem::exists(at("Plant.mpr")));
    // The user closes the project's window.
    CMDIChildWnd* window = static_cast<CMDIFrameWnd*>(app->m_pMainWnd)->MDIGetActive();
    ASSERT_NE(window, nullptr);
    window->SendMessage(WM_CLOSE);
    EXPECT_EQ(app->GetCurrentDoc(), nullptr);
    EXPECT_EQ(g_hProject, 0u);

    withFileAnswer(at("Plant.ppr"), ID_FILE_OPEN);
    doc = app->GetCurrentDoc();
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(doc->HasProject());
    EXPECT_FALSE(doc->IsModified());
    CPageVector& pages = *doc->GetPageVector();
    ASSERT_EQ(pages.GetPageCount(), 2);
    EXPECT_EQ(g_pProject->pageCount, 2);
    EXPECT_EQ(pages.GetPageDisplayName(1), "Page 1");
    EXPECT_EQ(pages.GetPageDisplayName(2), "Page 2");
    // The pages' next and previous actions came back as they were saved.
    EXPECT_EQ(pageProps(doc, 1).GetLinkCode(), links[0]);
    EXPECT_EQ(pageProps(doc, 2).GetLinkCode(), links[1]);

    // The header file brought back the layers and the grid.
    ASSERT_EQ(doc->GetLayers().size(), layers.size());
    for (std::size_t i = 0; i < layers.size(); ++i) {
        EXPECT_EQ(doc->GetLayers()[i].name, layers[i].name);
        EXPECT_EQ(doc->GetLayers()[i].id, layers[i].id);
    }
    const std::string header = readFile(at("Plant.ppr"));
    EXPECT_NE(header.find("GridSizeX"), std::string::npos);
    EXPECT_NE(header.find("Layer 1"), std::string::npos);
    EXPECT_NE(header.find("Background Layer"), std::string::npos);

    // Saved twice under new names from one load, the data file bodies match.
    withFileAnswer(at("Copy1.ppr"), ID_FILE_SAVE_AS);
    withFileAnswer(at("Copy2.ppr"), ID_FILE_SAVE_AS);
    const std::string first = readFile(at("Copy1.mpr"));
    ASSERT_GT(first.size(), 19u);
    EXPECT_EQ(readFile(at("Copy2.mpr")), first);
}

}  // namespace
