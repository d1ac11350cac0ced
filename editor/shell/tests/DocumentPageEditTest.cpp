// The project document runs the page editor's object commands on the pages
// it owns: an inserted object joins the page, undo takes it off again, and
// the page view hears of both.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EditorFixture.h"
#include "graphics/SVGOb.h"
#include "model/pages/PageData.h"
#include "model/chunks/ProjectChunks.h"
#include "model/pages/ShapeData.h"
#include "pageview/commands/ObjectCmds.h"
#include "kernel/objects/ObjectKindTable.h"
#include "pageview/views/PageView.h"
#include "pageview/views/ViewPlacement.h"
#include "shell/document/DocumentChunks.h"
#include "shell/document/PavimoDoc.h"
#include "shell/document/ShellCommands.h"

namespace {

// Runs object commands through the document and compares three things: the page data, the objects
// the view shows, and the document's undo and modified state. The commands are not followed by any
// refresh call, so a changed count in the view means that the document told it. In-place editing
// is tested with an oval class registered for the time of one test, whose edit has a known result.
// The last test leaves the commands and checks how the frame places the view. All tests work on
// page 1 of a fresh project.
class DocumentPageEditTest : public shelltest::EditorFixture {
protected:
    void SetUp() override {
        shipIniFiles();
        ASSERT_TRUE(start());
        newProjectThroughWizard("Line1");
        doc = app->GetCurrentDoc();
        ASSERT_NE(doc, nullptr);
        ASSERT_NE(doc->GetChunks(), nullptr);
    }

    CPavimoDoc* doc = nullptr;
};

TEST_F(DocumentPageEditTest, FindsItsPagesByNumber) {
    CDocumentChunks& chunks = *doc->GetChunks();
    ASSERT_NE(doc->FindEntry(1), nullptr);
    EXPECT_EQ(doc->FindEntry(1), chunks.chunks.pages.FindPage(1));
    EXPECT_EQ(doc->FindEntry(999), nullptr);
    // The full list is the normal pages plus the special ones, and FindEntry reaches both by page
    // number. The check of a special page is skipped when the project has none.
    EXPECT_EQ(doc->GetAllPages().size(), chunks.chunks.pages.size() + chunks.chunks.specialPages.size());
    if (!chunks.chunks.specialPages.empty()) {
        CPageData* special = chunks.chunks.specialPages.front();
        EXPECT_EQ(doc->FindEntry(special->GetPageNumber()), special);
    }
    EXPECT_EQ(doc->GetServices(), doc->GetChunks());
    EXPECT_EQ(&doc->GetLayerList(), &doc->GetLayers());
}

TEST_F(DocumentPageEditTest, AnInsertedObjectJoinsThePageAndUndoTakesItOff) {
    auto* view = dynamic_cast<CPageView*>(doc->GetViews().front());
    ASSERT_NE(view, nullptr);
    // Taken as a base line, so the test does not depend on what a new page already shows.
    const std::size_t before = view->GetPageObjects().GetObjects().size();

    auto* oval = new COvalData();
    oval->SetRectExact({8, 8, 40, 24});
    auto* insert = new CInsertObCmd(doc, oval, 1);
    ASSERT_NE(doc->RunCommand(insert), 0);
    CObDataChunkVector objects;
    doc->FindEntry(1)->CollectObjects(objects);
    // Counts by address: the page must hold this very oval, once. After the undo the pointer
    // serves only for this comparison and is not followed.
    EXPECT_EQ(std::count(objects.begin(), objects.end(), oval), 1);
    EXPECT_TRUE(doc->IsModified());
    ASSERT_EQ(view->GetPageObjects().GetObjects().size(), before + 1);
    EXPECT_EQ(view->GetPageObjects().GetSelection().GetCount(), 1u);

    ASSERT_TRUE(doc->Undo());
    // Emptied first, so that the count can only come from the collection that follows.
    objects.clear();
    doc->FindEntry(1)->CollectObjects(objects);
    EXPECT_EQ(std::count(objects.begin(), objects.end(), oval), 0);
    EXPECT_EQ(view->GetPageObjects().GetObjects().size(), before);
    objects.clear();
    ASSERT_TRUE(doc->Redo());
    EXPECT_EQ(view->GetPageObjects().GetObjects().size(), before + 1);
}

// An oval that edits in place: its edit ends with the oval one unit further
// right.
class InPlaceOval : public CGenericPavOb {
public:
    explicit InPlaceOval(CObDataChunk* chunk) : CGenericPavOb(chunk, "in place") {}
    BOOL BeginInPlaceEdit(CWnd*, int, int) override {
        m_bInPlaceEditing = TRUE;
        return TRUE;
    }
    // Writes the result into the chunk it is given and leaves the page's own chunk alone, so that
    // the change can reach the page as an undoable command. CopyNumbers comes first and the moved
    // rectangle then replaces the copied one: 8, 8, 40, 24 becomes 9, 8, 41, 24.
    int EndInPlaceEdit(CWnd*, CObDataChunk* edited) override {
        m_bInPlaceEditing = FALSE;
        edited->CopyNumbers(*m_pChunk);
        const model::Rect r = m_pChunk->GetRect();
        edited->SetRectExact({r.left + 1, r.top, r.right + 1, r.bottom});
        return 1;
    }
};

// An edit still open on the page becomes a command of its own before the
// document undoes (and is the step undone), saves, or asks whether to save
// the project it closes.
TEST_F(DocumentPageEditTest, AnOpenEditBecomesAStepBeforeUndoSaveAndTheCloseQuestion) {
    auto* view = dynamic_cast<CPageView*>(doc->GetViews().front());
    ASSERT_NE(view, nullptr);
    const model::Rect placedAt{8, 8, 40, 24}, edited{9, 8, 41, 24};
    const std::string path = doc->GetPathName().GetString();
    // Undo gives the old rectangle because the edit is committed first and is then the step taken
    // back. Save leaves the document unmodified only if the commit comes before the writing. The
    // close question appears only because the commit sets the modified flag again, and the answer
    // No lets the close go on with the flag still set.
    const struct {
        const char* name;
        std::function<void()> act;
        model::Rect after;
        bool modifiedAfter;
    } cases[] = {
        {"undo", [&] { app->m_pMainWnd->SendMessage(WM_COMMAND, ID_EDIT_UNDO_ACTION); }, placedAt, true},
        {"save", [&] { EXPECT_TRUE(doc->OnSaveDocument(path.c_str())); }, edited, false},
        {"close question",
         [&] {
             boxes.queueAnswer(IDNO);
             EXPECT_TRUE(doc->SaveModified());
         },
         edited, true},
    };
    // Must be registered before the insert, because the view builds its object from the registered
    // class. RegisterGraphicObjectClasses puts the normal classes back after the loop, as the
    // registration is not tied to this test's document.
    RegisterEditorObjectClass("COvalOb", [](CObDataChunk* chunk) { return std::make_unique<InPlaceOval>(chunk); });
    for (const auto& c : cases) {
        auto* oval = new COvalData();
        oval->SetRectExact(placedAt);
        ASSERT_NE(doc->RunCommand(new CInsertObCmd(doc, oval, 1)), 0) << c.name;
        // A newly inserted object is the view's selection, which finds the right oval although
        // those of the earlier cases are still on the page.
        CPavOb* object = view->GetFirstSelectedOb();
        ASSERT_NE(dynamic_cast<InPlaceOval*>(object), nullptr) << c.name;
        object->BeginInPlaceEdit(view, 10, 10);
        // The insert has marked the document as modified. Both flags are cleared here so that what
        // is read after the action comes from the open edit alone.
        doc->SetDataChanged(FALSE);
        doc->SetModifiedFlag(FALSE);
        boxes.clear();
        c.act();
        EXPECT_EQ(view->GetInPlaceEditor(), nullptr) << c.name;
        EXPECT_EQ(oval->GetRect(), c.after) << c.name;
        EXPECT_EQ(doc->IsModified() != FALSE, c.modifiedAfter) << c.name;
        EXPECT_EQ(boxes.shown().size(), std::string(c.name) == "close question" ? 1u : 0u) << c.name;
    }
    RegisterGraphicObjectClasses();
    // The last case undoes nothing, so the newest step must be the committed edit and not the
    // insert before it.
    ASSERT_NE(dynamic_cast<CChangeObCmd*>(doc->PeekUndo()), nullptr);
    CString label;
    static_cast<CPavCmd*>(doc->PeekUndo())->GetLabel(label);
    EXPECT_EQ(label, CString("Change Object")) << "each edit is its own step";
}

// Whenever the page frame changes size, its view takes the zoomed page's
// size, limited to the frame and centred in it.
TEST_F(DocumentPageEditTest, ThePageFramePlacesItsViewWhenResized) {
    auto* view = dynamic_cast<CPageView*>(doc->GetViews().front());
    ASSERT_NE(view, nullptr);
    CFrameWnd* pageFrame = view->GetParentFrame();
    ASSERT_NE(pageFrame, nullptr);
    const model::Rect page = view->GetPageRectPanel();
    // The right and bottom edges serve as the page's width and height before zooming.
    const model::Size zoomed{view->GetMapping().Zoom(static_cast<int>(page.right)),
                             view->GetMapping().Zoom(static_cast<int>(page.bottom))};
    for (const CSize size : {CSize(1200, 900), CSize(420, 300)}) {
        app->m_pMainWnd->SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
        CRect client;
        pageFrame->GetClientRect(&client);
        CRect placed;
        view->GetWindowRect(&placed);
        // GetWindowRect answers in screen coordinates, while the expected placement is relative to
        // the frame's client area.
        pageFrame->ScreenToClient(&placed);
        // The expected rectangle comes from the placement function itself, so the test covers that
        // the frame applies it at each size, not its arithmetic.
        const model::Rect expected =
            CalcViewPlacement(zoomed, {client.Width(), client.Height()}, {kScrollBarWidth, kScrollBarHeight});
        EXPECT_EQ((model::Rect{placed.left, placed.top, placed.right, placed.bottom}), expected) << size.cx;
    }
}

}  // namespace
