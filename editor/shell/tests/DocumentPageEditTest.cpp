// The project document runs the page editor's object commands on the pages
// it owns: an inserted object joins the page, undo takes it off again, and
// the page view hears of both.
#include <memory>
#include <vector>

#include "EditorFixture.h"
#include "model/PageData.h"
#include "model/ProjectChunks.h"
#include "model/ShapeData.h"
#include "pageview/ObjectCmds.h"
#include "pageview/PageView.h"
#include "shell/DocumentChunks.h"
#include "shell/PavimoDoc.h"

namespace {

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
    const std::size_t before = view->GetPageObjects().GetObjects().size();

    auto* oval = new COvalData();
    oval->SetRectExact({8, 8, 40, 24});
    auto* insert = new CInsertObCmd(doc, oval, 1);
    ASSERT_NE(doc->RunCommand(insert), 0);
    CObDataChunkVector objects;
    doc->FindEntry(1)->CollectObjects(objects);
    EXPECT_EQ(std::count(objects.begin(), objects.end(), oval), 1);
    EXPECT_TRUE(doc->IsModified());
    ASSERT_EQ(view->GetPageObjects().GetObjects().size(), before + 1);
    EXPECT_EQ(view->GetPageObjects().GetSelection().GetCount(), 1u);

    ASSERT_TRUE(doc->Undo());
    objects.clear();
    doc->FindEntry(1)->CollectObjects(objects);
    EXPECT_EQ(std::count(objects.begin(), objects.end(), oval), 0);
    EXPECT_EQ(view->GetPageObjects().GetObjects().size(), before);
    objects.clear();
    ASSERT_TRUE(doc->Redo());
    EXPECT_EQ(view->GetPageObjects().GetObjects().size(), before + 1);
}

}  // namespace
