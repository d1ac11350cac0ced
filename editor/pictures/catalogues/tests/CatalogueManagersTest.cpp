// The catalogue managers of the workspace: the catalogue list of a folder,
// opening, closing and choosing catalogues, and what each manager takes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "CatalogueTestSupport.h"
#include "catalogues/CGraphLibCatWnd.h"
#include "catalogues/CStockObjCatMgr.h"
#include "catalogues/CStockObjCatWnd.h"
#include "pageview/clipboard/ObjectClipboard.h"
#include "testsupport/FileDialogAnswer.h"
#include "testsupport/TempFolder.h"
#include "win32/clipformat.h"
#include "win32/path.h"
#include "win32/user_settings.h"

namespace {

using cattest::folderOf;
using cattest::writeCatalogue;

// Runs first in its process: no page view has been made yet.
TEST(CatalogueManagersBeforeAnyPageView, TheStockManagerRefusesPageObjectsUntilAPageViewRegisteredTheirFormats) {
    CStockObjCatMgr stock;
    ASSERT_TRUE(stock.Create("", WS_VISIBLE, CRect(0, 0, 200, 300), nullptr, 778));
    if (ObjectFormatsRegistered()) GTEST_SKIP() << "a page view was made in this process before";
    COleDataObject meter = cattest::dataWith(RegisterClipboardFormat("PavDynOb"), {1, 2});
    EXPECT_FALSE(stock.CanPaste(&meter));
    RegisterObjectFormats();
    EXPECT_TRUE(stock.CanPaste(&meter));
    stock.DestroyWindow();
}

TEST(CatalogueManagers, EachManagerTakesTheDataOfItsKind) {
    RegisterObjectFormats();
    CGraphLibCatMgr graphics;
    CStockObjCatMgr stock;
    ASSERT_TRUE(graphics.Create("", WS_VISIBLE, CRect(0, 0, 200, 300), nullptr, 28611));
    ASSERT_TRUE(stock.Create("", WS_VISIBLE, CRect(0, 0, 200, 300), nullptr, 778));
    const struct {
        const char* name;
        COleDataObject data;
        bool graphicsTakes;
        bool stockTakes;
    } cases[] = {
        {"packed DIB", cattest::dataWith(CF_DIB, cattest::solidDib(4, 4, 0xFF0000)), true, false},
        // Offered to the library; its paste then inserts nothing.
        {"device-dependent bitmap alone", cattest::dataWith(CF_BITMAP, {}), true, false},
        {"SVG shape", cattest::dataWith(RegisterClipboardFormat("PavSVGOb"), {1}), false, true},
        {"group", cattest::dataWith(RegisterClipboardFormat("PavGroupOb"), {1}), false, true},
        {"plain text", COleDataObject::WithText("x"), false, false},
    };
    for (const auto& test : cases) {
        auto data = test.data;
        EXPECT_EQ(graphics.CanPaste(&data) != FALSE, test.graphicsTakes) << test.name;
        EXPECT_EQ(stock.CanPaste(&data) != FALSE, test.stockTakes) << test.name;
    }
    EXPECT_EQ(graphics.GetCombo()->GetDlgCtrlID(), 32974);
    EXPECT_EQ(stock.GetCombo()->GetDlgCtrlID(), 33049);
    EXPECT_NE(dynamic_cast<CStockObjCatWnd*>(stock.GetCatWnd()), nullptr);
    EXPECT_NE(dynamic_cast<CGraphLibCatWnd*>(graphics.GetCatWnd()), nullptr);
    graphics.DestroyWindow();
    stock.DestroyWindow();
}

class CatalogueListTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(manager.Create("", WS_VISIBLE, CRect(0, 0, 200, 300), nullptr, 28611));
    }
    void TearDown() override { manager.DestroyWindow(); }
    std::vector<std::string> comboTitles() {
        std::vector<std::string> titles;
        CComboBox* combo = manager.GetCombo();
        for (int i = 0; i < combo->GetCount(); ++i) {
            char text[256] = {};
            combo->SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            titles.push_back(text);
        }
        return titles;
    }
    testsupport::TempFolder folder;
    testsupport::FileDialogAnswer answer;
    CGraphLibCatMgr manager;
};

TEST_F(CatalogueListTest, AFolderListsItsCatalogueFilesAndOpensTheFirst) {
    writeCatalogue(folder.path() / "a.pca", 1);
    writeCatalogue(folder.path() / "b.pca", 2);
    folder.write("notes.txt", "not a catalogue");
    EXPECT_TRUE(manager.LoadCatalogueFolder(folderOf(folder.path()).c_str()));
    ASSERT_EQ(manager.GetCatCount(), 2);
    auto titles = comboTitles();
    std::sort(titles.begin(), titles.end());
    EXPECT_EQ(titles, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(manager.GetActiveIndex(), 0);
    EXPECT_EQ(manager.GetCombo()->GetCurSel(), 0);
    CCatalogue* first = manager.GetCatalogue(0);
    EXPECT_EQ(manager.GetOpenCatalogue(), first);
    EXPECT_EQ(first->GetSize(), first->m_strTitle == "a" ? 1 : 2);
    // Only the open catalogue has its objects in memory.
    EXPECT_EQ(manager.GetCatalogue(1)->GetSize(), 0);
    EXPECT_EQ(manager.GetCatWnd()->GetCatalogue(), first);
    // Choosing the other one in the combo box opens it and empties the first.
    manager.GetCombo()->SetCurSel(1);
    manager.SendMessage(WM_COMMAND, MAKEWPARAM(32974, CBN_SELCHANGE), 0);
    EXPECT_EQ(manager.GetActiveIndex(), 1);
    EXPECT_EQ(manager.GetCatalogue(1)->GetSize(), first->m_strTitle == "a" ? 2 : 1);
    EXPECT_EQ(first->GetSize(), 0);
}

TEST_F(CatalogueListTest, AnEmptyFolderLeavesOneNewCatalogueWithOneEntry) {
    EXPECT_FALSE(manager.LoadCatalogueFolder(folderOf(folder.path()).c_str()));
    ASSERT_EQ(manager.GetCatCount(), 1);
    EXPECT_TRUE(manager.IsNew(0));
    EXPECT_EQ(comboTitles().size(), 1u);
    EXPECT_EQ(manager.GetActiveIndex(), 0);
}

TEST_F(CatalogueListTest, OpeningAListedPathSelectsItAndAddsNothing) {
    writeCatalogue(folder.path() / "a.pca", 1);
    writeCatalogue(folder.path() / "b.pca", 1);
    manager.LoadCatalogueFolder(folderOf(folder.path()).c_str());
    const int other = manager.GetActiveIndex() == 0 ? 1 : 0;
    const CString path = manager.GetCatalogue(other)->m_strPath;
    EXPECT_TRUE(manager.OpenCatalogue(path.GetString()));
    EXPECT_EQ(manager.GetCatCount(), 2);
    EXPECT_EQ(manager.GetActiveIndex(), other);
    // A cancelled browse leaves the list as it was.
    answer.answer.clear();
    EXPECT_FALSE(manager.OpenCatalogue(""));
    EXPECT_EQ(manager.GetCatCount(), 2);
    // A new path is appended, titled by its name without the extensions.
    writeCatalogue(folder.path() / "c.old.pca", 3);
    EXPECT_TRUE(manager.OpenCatalogue((folder.path() / "c.old.pca").string().c_str()));
    ASSERT_EQ(manager.GetCatCount(), 3);
    EXPECT_STREQ(manager.GetCatTitle(2).GetString(), "c");
    EXPECT_EQ(manager.GetActiveCatalogue()->GetSize(), 3);
}

TEST_F(CatalogueListTest, ClosingTheOnlyCatalogueLeavesANewOne) {
    writeCatalogue(folder.path() / "a.pca", 1);
    manager.LoadCatalogueFolder(folderOf(folder.path()).c_str());
    ASSERT_EQ(manager.GetCatCount(), 1);
    EXPECT_TRUE(manager.Close(0));
    ASSERT_EQ(manager.GetCatCount(), 1);
    EXPECT_TRUE(manager.IsNew(0));
    // The file stays where it was.
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "a.pca"));
}

TEST_F(CatalogueListTest, SelectingTheOpenCatalogueDoesNotReloadIt) {
    writeCatalogue(folder.path() / "a.pca", 1);
    manager.LoadCatalogueFolder(folderOf(folder.path()).c_str());
    CCatalogue* open = manager.GetOpenCatalogue();
    ASSERT_NE(open, nullptr);
    // An object that only memory holds would be lost by reading the file again.
    open->InsertAt(1, new CCatalogueOb(open->m_strPath));
    EXPECT_FALSE(manager.Activate(0));
    EXPECT_EQ(open->GetSize(), 2);
    EXPECT_FALSE(manager.Activate(-1));
}

TEST_F(CatalogueListTest, APasteIntoANeverStoredCatalogueFirstAsksForItsFile) {
    manager.LoadCatalogueFolder(folderOf(folder.path()).c_str());
    COleDataObject picture = cattest::dataWith(CF_DIB, cattest::solidDib(8, 8, 0x00FF00));
    // Cancelled: nothing is inserted and no file is made.
    EXPECT_FALSE(manager.GetCatWnd()->DoPasteItem(&picture, 0));
    EXPECT_EQ(manager.GetActiveCatalogue()->GetSize(), 0);
    EXPECT_TRUE(manager.IsNew(0));
    // Named: the data folder is made, the catalogue titled and stored with the object.
    answer.answer = (folder.path() / "pumps.pca").string();
    EXPECT_TRUE(manager.GetCatWnd()->DoPasteItem(&picture, 0));
    CCatalogue* stored = manager.GetActiveCatalogue();
    ASSERT_NE(stored, nullptr);
    EXPECT_STREQ(stored->m_strTitle.GetString(), "pumps");
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "pumps"));
    EXPECT_EQ(comboTitles(), (std::vector<std::string>{"pumps"}));
    CCatalogue reread;
    ASSERT_TRUE(reread.Open((folder.path() / "pumps.pca").string().c_str()));
    ASSERT_EQ(reread.GetSize(), 1);
    EXPECT_STREQ(reread.GetAt(0)->GetLabel().GetString(), "Bitmap");
    EXPECT_EQ(manager.GetCatWnd()->GetSelected(), 0);
}


// The program folder's catalogue folders are only read once the suite is
// installed: each manager lists the user's catalogues of the same folder name
// beside the shipped ones, and a new catalogue is named and stored there.
TEST(UsersCatalogues, AreListedBesideTheShippedOnesAndNewOnesAreMadeThere) {
    namespace fs = std::filesystem;
    struct Case {
        const char* folder;
        bool stock;
    };
    for (const Case c : {Case{"Symbols", false}, Case{"Stock Objects", true}}) {
        SCOPED_TRACE(c.folder);
        const fs::path shipped = fs::path(win32::programFolder()) / c.folder;
        const fs::path users = fs::path(win32::userDataFolder()) / c.folder;
        fs::create_directories(shipped);
        writeCatalogue(shipped / "shipped.pca", 1);
        writeCatalogue(users / "mine.pca", 2);
        const auto shippedBefore = std::distance(fs::recursive_directory_iterator(shipped), {});

        std::unique_ptr<CGraphLibCatMgr> manager(c.stock ? new CStockObjCatMgr : new CGraphLibCatMgr);
        ASSERT_TRUE(manager->Create("", WS_VISIBLE, CRect(0, 0, 200, 300), nullptr, 28611));
        // As the workspace names it: the program folder, the folder's name and a backslash.
        manager->LoadCatalogueFolder((win32::programFolder() + "/" + c.folder + "\\").c_str());
        std::vector<std::string> titles;
        for (int i = 0; i < manager->GetCatCount(); ++i) titles.push_back(manager->GetCatTitle(i).GetString());
        EXPECT_EQ(titles, (std::vector<std::string>{"shipped", "mine"}));

        CString initialFolder, proposedName = "unset";
        const FileDialogPresenter previous = AfxSetFileDialogPresenter([&](CFileDialog& dialog) -> INT_PTR {
            initialFolder = dialog.m_strInitialDir;
            proposedName = dialog.m_strFileName;
            dialog.m_strFileName = (users / "pumps.pca").string().c_str();
            return IDOK;
        });
        fs::remove_all(users);  // a first catalogue of the user's: the folder is made
        EXPECT_TRUE(manager->NewCatalogue());
        AfxSetFileDialogPresenter(previous);
        EXPECT_EQ(fs::path(initialFolder.GetString()), users / "");
        EXPECT_TRUE(fs::is_directory(users));
        EXPECT_STREQ(proposedName.GetString(), "");
        EXPECT_STREQ(manager->GetActiveCatalogue()->m_strPath.GetString(), (users / "pumps.pca").string().c_str());
        // A catalogue the next start lists again.
        ASSERT_EQ(manager->Save(-1), 0);
        manager->LoadCatalogueFolder((win32::programFolder() + "/" + c.folder + "\\").c_str());
        titles.clear();
        for (int i = 0; i < manager->GetCatCount(); ++i) titles.push_back(manager->GetCatTitle(i).GetString());
        EXPECT_EQ(titles, (std::vector<std::string>{"shipped", "pumps"}));
        EXPECT_EQ(std::distance(fs::recursive_directory_iterator(shipped), {}), shippedBefore)
            << "the program folder's catalogues were written";
        manager->DestroyWindow();
        fs::remove(shipped / "shipped.pca");
        fs::remove_all(shipped / "shipped");
    }
}

}  // namespace
