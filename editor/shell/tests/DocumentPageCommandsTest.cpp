// The page manager's commands on the real project document inside the
// started editor: a project of three pages, whose key macros stay with their
// pages, whose page selection undoes, and whose inserted page is saved.
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "EditorFixture.h"
#include "afxui/CFileDialog.h"
#include "model/macros/MacroKeyData.h"
#include "model/macros/PrimitiveFactory.h"
#include "model/macros/PrimitiveKinds.h"
#include "sACTION.h"
#include "pageview/commands/PageCmds.h"
#include "pageview/views/PageView.h"
#include "projecttext/SpecialCharacters.h"
#include "shell/document/DocumentChunks.h"
#include "shell/app/Managers.h"
#include "shell/document/PageMgr.h"
#include "shell/document/PavimoDoc.h"

namespace {

// Sends page commands straight to the page manager and checks their effect on the document. SetUp
// pads the new project to three pages and gives page n one key macro with the code n, so the lists
// of codes show which page each key list belongs to after an insert, a delete or a reload. The
// helpers split the work: commands go in through OnCmdMsg, item states come back through CCmdUI,
// and page contents are read from the document. Closing the project ends the use of doc, while
// manager is still queried afterwards.
constexpr UINT kInsertPage = 32839;
constexpr UINT kDeletePage = 32841;
constexpr UINT kPreviousPage = 32843;
constexpr UINT kNextPage = 32844;

// A null list gives an empty vector, so a page without a list and a page with an empty list look
// the same to the tests.
std::vector<WORD> KeyCodes(CMacroKeyDataVector* list) {
    std::vector<WORD> codes;
    if (list)
        for (const CMacroKeyData* key : list->Keys()) codes.push_back(key->GetKeyCode());
    return codes;
}

class DocumentPageCommandsTest : public shelltest::EditorFixture {
protected:
    void SetUp() override {
        shipIniFiles();
        ASSERT_TRUE(start());
        newProjectThroughWizard("Line1");
        doc = app->GetCurrentDoc();
        ASSERT_NE(doc, nullptr);
        ASSERT_NE(doc->GetChunks(), nullptr);
        ASSERT_NE(g_pProjectMgr, nullptr);
        manager = g_pProjectMgr->GetPageMgr();
        ASSERT_NE(manager, nullptr);
        // Three pages; page n holds one key macro with the code n.
        CDocumentChunks& chunks = *doc->GetChunks();
        // The count is read again on each round, so this works for however many pages, up to
        // three, the wizard has made.
        while (chunks.chunks.pages.GetPageCount() < 3)
            ASSERT_TRUE(chunks.chunks.pages.InsertPage(chunks.chunks.pages.GetPageCount()));
        // The key lists are sized apart from the pages. This has to come before the loop below,
        // which uses the list of each page 1 to 3 without a null check.
        chunks.KeyMacros().SetPageCount(3);
        for (int page = 1; page <= 3; ++page)
            chunks.KeyMacros().GetKeyMacros(page)->Append(new CMacroKeyData(static_cast<WORD>(page)));
    }

    // The result of OnCmdMsg is dropped, so a command nobody handles shows up only as an unchanged
    // document.
    void run(UINT id) { manager->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr); }
    // As in MFC, the FALSE keeps DoUpdate from disabling an item merely because it has no handler;
    // a disabled result therefore comes from an update handler.
    bool enabled(UINT id) {
        CCmdUI ui;
        ui.m_nID = id;
        ui.DoUpdate(manager, FALSE);
        return ui.m_bEnabled != FALSE;
    }
    int pageCount() { return doc->GetPageVector()->GetPageCount(); }
    // The key codes of every page's list, in page order.
    std::vector<std::vector<WORD>> pageKeys() {
        // Pages count from 1, and the document's page count sets the length, not the number of key
        // lists.
        std::vector<std::vector<WORD>> keys;
        for (int page = 1; page <= pageCount(); ++page) keys.push_back(KeyCodes(doc->GetChunks()->KeyMacros().GetKeyMacros(page)));
        return keys;
    }

    CPavimoDoc* doc = nullptr;
    CPageMgr* manager = nullptr;
    shelltest::FileDialogAnswer files;
    // Refers into files, which must therefore stay declared before it.
    std::string& answer = files.answer;
};

TEST_F(DocumentPageCommandsTest, PageCommandsAreEnabledByTheirRulesOnTheOpenProject) {
    struct Case {
        int page;
        bool previous;
        bool next;
    };
    for (const Case& c : {Case{1, false, true}, Case{2, true, true}, Case{3, true, false}}) {
        doc->SetCurrentPage(c.page);
        EXPECT_TRUE(enabled(kInsertPage)) << c.page;
        EXPECT_TRUE(enabled(kDeletePage)) << c.page;
        EXPECT_EQ(enabled(kPreviousPage), c.previous) << c.page;
        EXPECT_EQ(enabled(kNextPage), c.next) << c.page;
    }
    doc->OnCloseDocument();
    EXPECT_FALSE(enabled(kInsertPage));
    EXPECT_FALSE(enabled(kNextPage));
}

TEST_F(DocumentPageCommandsTest, NextAndPreviousSelectPagesThatUndoRestores) {
    // From page 1 two steps reach 3 and the step back gives 2. The first undo takes back the step
    // to 2 (page 3 again), the second takes back the step to 3 (page 2), and the redo repeats that
    // one (page 3).
    run(kNextPage);
    run(kNextPage);
    EXPECT_EQ(doc->GetCurrentPage(), 3);
    EXPECT_NE(doc->GetTitle().Find(" : "), -1);
    run(kPreviousPage);
    EXPECT_EQ(doc->GetCurrentPage(), 2);
    doc->OnEditUndo();
    EXPECT_EQ(doc->GetCurrentPage(), 3);
    doc->OnEditUndo();
    EXPECT_EQ(doc->GetCurrentPage(), 2);
    doc->OnEditRedo();
    EXPECT_EQ(doc->GetCurrentPage(), 3);
}

TEST_F(DocumentPageCommandsTest, InsertedAndDeletedPagesKeepEveryOtherPageWithItsKeys) {
    doc->SetCurrentPage(2);
    run(kInsertPage);
    EXPECT_EQ(pageCount(), 4);
    EXPECT_EQ(doc->GetCurrentPage(), 2);
    // The new page takes number 2, so the old pages 2 and 3 become 3 and 4 with their keys, and
    // the current page 2 is now the empty one.
    EXPECT_EQ(pageKeys(), (std::vector<std::vector<WORD>>{{1}, {}, {2}, {3}}));
    EXPECT_TRUE(doc->IsModified());

    doc->SetCurrentPage(1);
    // The answer must be queued before the command runs, because the message box opens inside the
    // call.
    boxes.queueAnswer(IDYES);
    run(kDeletePage);
    EXPECT_EQ(pageCount(), 3);
    EXPECT_EQ(doc->GetCurrentPage(), 1);
    EXPECT_EQ(pageKeys(), (std::vector<std::vector<WORD>>{{}, {2}, {3}}));
}

TEST_F(DocumentPageCommandsTest, ASavedAndReopenedProjectKeepsTheInsertedPage) {
    doc->SetCurrentPage(3);
    run(kInsertPage);
    ASSERT_EQ(pageCount(), 4);
    const std::filesystem::path target = folder.path() / "projects" / "Pages.ppr";
    // The path is set before the command that asks for it and cleared afterwards, so that a later
    // file dialog does not find it.
    answer = target.string();
    doc->OnFileSaveAs();
    answer.clear();
    doc->OnCloseDocument();

    app->OpenDocumentFile(target.string().c_str());
    // The old pointer belongs to the closed document; pageCount and pageKeys read through doc and
    // need the new one.
    doc = app->GetCurrentDoc();
    ASSERT_NE(doc, nullptr);
    ASSERT_NE(doc->GetChunks(), nullptr);
    EXPECT_EQ(pageCount(), 4);
    EXPECT_EQ(pageKeys(), (std::vector<std::vector<WORD>>{{1}, {2}, {}, {3}}));
    EXPECT_TRUE(enabled(kNextPage));
}

TEST_F(DocumentPageCommandsTest, BestFitZoomAndTransferJobsComeFromTheDocument) {
    PageCmdHost& host = *doc;
    CZoomChangeCmd zoom(&host, kZoomBestFit);
    doc->DoCommand(&zoom);
    // kZoomBestFit is a request, not a percentage. Running the command replaces it with the zoom
    // that the document works out for its view.
    EXPECT_EQ(zoom.GetZoom(), std::as_const(*doc).GetFitZoom());
    ASSERT_NE(host.GetTransferData(), nullptr);
    // Comparing addresses shows that the host hands out the document's own objects, not copies.
    EXPECT_EQ(host.GetTransferData(), &doc->GetChunks()->transferJobs);
    EXPECT_EQ(host.GetTextTable(), &doc->GetChunks()->chunks.languages);
}

// A key whose pressed macro positions on the object with the number.
CMacroKeyData* KeyNamingObject(WORD keyCode, BYTE objectNumber) {
    // The header starts zeroed, gets the number at offset 0 and the data length at offset 2, and
    // is followed by four data bytes. For object 7 these are 7, 0, 0, 0.
    std::vector<BYTE> record(ACTION_HEADER_SIZE);
    const SHORT positionOnObject = 175;
    const WORD length = 4;
    std::memcpy(record.data(), &positionOnObject, 2);
    std::memcpy(record.data() + 2, &length, 2);
    record.insert(record.end(), {objectNumber, 0, 0, 0});
    auto* key = new CMacroKeyData(keyCode);
    key->GetPrimitiveList(KEY_EVENT_PRESSED)
        ->Append(CPrimitiveFactory::CreateFromRecord(reinterpret_cast<const sACTION*>(record.data())));
    return key;
}

TEST_F(DocumentPageCommandsTest, KeyMacrosOfEveryPageAndTheSystemPageDropADeletedObject) {
    CKeyMacroLists& keys = doc->GetChunks()->KeyMacros();
    keys.GetKeyMacros(2)->Append(KeyNamingObject(40, 7));
    keys.GetSpecialPageKeyMacros(kSystemPageCommand)->Append(KeyNamingObject(41, 7));
    PageEditHost& host = *doc;
    EXPECT_FALSE(host.RemoveObjectKeyReferences(8)) << "no key names object 8";
    EXPECT_TRUE(host.RemoveObjectKeyReferences(7));
    // One call has to clean both kinds of list. Page 2 also holds the key from SetUp, whose
    // pressed macro was empty from the start.
    for (CMacroKeyDataVector* list : {keys.GetKeyMacros(2), keys.GetSpecialPageKeyMacros(kSystemPageCommand)})
        for (CMacroKeyData* key : list->Keys())
            EXPECT_TRUE(key->GetPrimitiveList(KEY_EVENT_PRESSED)->IsEmpty()) << "key " << key->GetKeyCode();
    EXPECT_FALSE(host.RemoveObjectKeyReferences(7)) << "nothing is left to drop";
    EXPECT_EQ(host.GetPageKeyMacros(2), keys.GetKeyMacros(2));
    EXPECT_EQ(host.GetPageKeyMacros(0), nullptr);
}

// The page view's "&Special Characters..." opens the editor's one picker
// over the open project; closing the project closes it.
TEST_F(DocumentPageCommandsTest, SpecialCharactersOpenOverTheProjectAndCloseWithIt) {
    auto* picker = dynamic_cast<text::SpecialCharactersPicker*>(controls::CurrentSpecialCharacterPicker());
    ASSERT_NE(picker, nullptr) << "the editor installs its picker";
    auto* view = dynamic_cast<CPageView*>(doc->GetViews().front());
    ASSERT_NE(view, nullptr);
    view->OnSpecialCharacters();
    ASSERT_NE(picker->Window(), nullptr);
    EXPECT_EQ(picker->Window()->GetInsertTarget(), static_cast<ICharInsertTarget*>(view));
    doc->OnCloseDocument();
    // Only the window goes; the picker itself stays installed and can still be asked.
    EXPECT_EQ(picker->Window(), nullptr);
}

}  // namespace
