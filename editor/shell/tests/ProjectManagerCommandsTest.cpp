// Project manager commands as a user runs them from the started editor's
// menu: the next language, and the pictures of the project replaced as one
// undoable step that save and reopen keep.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TouchProjectFixture.h"
#include "model/BitmapData.h"
#include "model/ChunkUtils.h"
#include "model/MLImp.h"
#include "model/PageData.h"
#include "pageview/PanelWindow.h"
#include "pageview/ProjectSettingsCmds.h"
#include "shell/DocumentChunks.h"
#include "shell/Managers.h"
#include "shell/ShellCommands.h"
#include "testsupport/TestDibs.h"

namespace {

class ProjectManagerCommandsTest : public shelltest::TouchProjectFixture {
protected:
    void command(UINT id) { app->m_pMainWnd->SendMessage(WM_COMMAND, id); }
    bool enabled(UINT id) {
        CCmdUI ui;
        ui.m_nID = id;
        ui.DoUpdate(app->m_pMainWnd, FALSE);
        return ui.m_bEnabled;
    }
    static CProjectMgr& manager() { return *g_pProjectMgr; }
};

TEST_F(ProjectManagerCommandsTest, NextLanguageWalksTheLanguagesAndWrapsToTheFirst) {
    CPavimoDoc* doc = NewProject(false);
    ASSERT_NE(doc, nullptr);
    CMLImp* table = doc->GetTextTable();
    ASSERT_NE(table, nullptr);
    EXPECT_FALSE(enabled(ID_NEXT_LANGUAGE)) << "one language has no next one";
    command(ID_NEXT_LANGUAGE);
    EXPECT_EQ(table->GetCurrentLanguage(), 0);

    ASSERT_TRUE(table->EnableLanguages());
    ASSERT_TRUE(table->InsertLanguage(-1, "Second", 0));
    ASSERT_TRUE(table->InsertLanguage(-1, "Third", 0));
    ASSERT_EQ(table->GetLanguageCount(), 3);
    EXPECT_TRUE(enabled(ID_NEXT_LANGUAGE));
    doc->SetDataChanged(FALSE);
    doc->SetModifiedFlag(FALSE);
    const std::size_t steps = doc->UndoCount();
    for (int expected : {1, 2, 0}) {
        command(ID_NEXT_LANGUAGE);
        EXPECT_EQ(table->GetCurrentLanguage(), expected);
        EXPECT_EQ(PanelWindow().editLanguage, expected) << "the pages show the language chosen";
    }
    EXPECT_EQ(doc->UndoCount(), steps + 3);
    EXPECT_FALSE(doc->IsModified()) << "the language edited is no change of the project";

    // Undo shows the language that was current before, everywhere.
    command(ID_EDIT_UNDO_ACTION);
    EXPECT_EQ(table->GetCurrentLanguage(), 2);
    EXPECT_EQ(PanelWindow().editLanguage, 2);
    command(ID_EDIT_REDO_ACTION);
    EXPECT_EQ(table->GetCurrentLanguage(), 0);
    EXPECT_EQ(PanelWindow().editLanguage, 0);
}

TEST_F(ProjectManagerCommandsTest, NextLanguageIsNotRoutedWithoutAProject) {
    EXPECT_FALSE(enabled(ID_NEXT_LANGUAGE));
    command(ID_NEXT_LANGUAGE);  // nothing to change, nothing to crash on
}

// Three bitmaps on two pages show one picture, a fourth another one.
class ProjectManagerReplaceImagesTest : public ProjectManagerCommandsTest {
protected:
    void SetUp() override {
        ProjectManagerCommandsTest::SetUp();
        doc = NewProject(true);
        ASSERT_NE(doc, nullptr);
        CDocumentChunks& chunks = *doc->GetChunks();
        ASSERT_TRUE(chunks.chunks.pages.InsertPage(1));
        const struct { int page; model::Rect rect; BYTE seed; } placed[] = {
            {1, {0, 0, 8, 8}, 1}, {1, {16, 0, 24, 8}, 1}, {2, {0, 16, 8, 24}, 1}, {2, {32, 16, 40, 24}, 3}};
        for (const auto& at : placed) {
            auto* bitmap = new CBitmapData();
            bitmap->SetDibHandle(testsupport::SeededDib(at.seed));
            bitmap->SetRectExact(at.rect);
            ASSERT_TRUE(chunks.chunks.pages.FindPage(at.page)->AddObject(&chunks, bitmap, false, false));
        }
        ASSERT_EQ(chunks.GetBitmapDB()->size(), 2u) << "the three equal pictures share one chain";
        original = testsupport::SeededDib(1);
        other = testsupport::SeededDib(3);
        replacement = testsupport::SeededDib(2);
    }
    void TearDown() override {
        for (HGLOBAL dib : {original, other, replacement})
            if (dib) GlobalFree(dib);
        manager().SetReplaceImageChooser({});
        ProjectManagerCommandsTest::TearDown();
    }

    // How many bitmaps of the project show each picture: seed 1, 2, 3.
    std::vector<int> uses() {
        std::vector<int> counts(3, 0);
        for (CPageData* page : doc->GetChunks()->chunks.pages) {
            if (page == nullptr) continue;
            for (CObDataChunk* object : page->GetList(model::PageList::Bitmaps)) {
                auto* bitmap = dynamic_cast<CBitmapData*>(object);
                if (bitmap == nullptr) continue;
                if (DibsEqual(bitmap->GetDibHandle(), original)) ++counts[0];
                if (DibsEqual(bitmap->GetDibHandle(), replacement)) ++counts[1];
                if (DibsEqual(bitmap->GetDibHandle(), other)) ++counts[2];
            }
        }
        return counts;
    }

    // The chooser a user's dialog stands for: the shared picture becomes
    // the replacement.
    void chooseReplacement() {
        manager().SetReplaceImageChooser([this](CPavimoDoc* document, CReplaceBmpDataVector& records) {
            for (CBitmapData* head : *document->GetChunks()->GetBitmapDB())
                if (head != nullptr && DibsEqual(head->GetDibHandle(), original))
                    records.push_back(std::make_unique<CReplaceBmpData>(head, model::CopyDibHandle(replacement)));
            return TRUE;
        });
    }

    CPavimoDoc* doc = nullptr;
    HGLOBAL original = 0, other = 0, replacement = 0;
};

TEST_F(ProjectManagerReplaceImagesTest, ASharedPictureIsReplacedEverywhereAndUndoGivesItBack) {
    EXPECT_FALSE(enabled(ID_REPLACE_IMAGES)) << "no way to choose the pictures yet";
    chooseReplacement();
    EXPECT_TRUE(enabled(ID_REPLACE_IMAGES));
    doc->SetDataChanged(FALSE);
    doc->SetModifiedFlag(FALSE);

    command(ID_REPLACE_IMAGES);
    EXPECT_EQ(uses(), (std::vector<int>{0, 3, 1}));
    EXPECT_TRUE(doc->IsModified());
    command(ID_EDIT_UNDO_ACTION);
    EXPECT_EQ(uses(), (std::vector<int>{3, 0, 1}));
    command(ID_EDIT_REDO_ACTION);
    EXPECT_EQ(uses(), (std::vector<int>{0, 3, 1}));

    doc = saveCloseReopen(doc);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(uses(), (std::vector<int>{0, 3, 1}));
}

TEST_F(ProjectManagerReplaceImagesTest, ACancelledChoiceOrAnUnusablePictureChangesNothing) {
    manager().SetReplaceImageChooser([](CPavimoDoc*, CReplaceBmpDataVector& records) { return FALSE; });
    const std::size_t steps = doc->UndoCount();
    command(ID_REPLACE_IMAGES);
    EXPECT_EQ(doc->UndoCount(), steps);

    // A damaged picture cannot be copied to the chain's other bitmaps: none
    // of them loses the picture it has.
    manager().SetReplaceImageChooser([](CPavimoDoc* document, CReplaceBmpDataVector& records) {
        const HGLOBAL damaged = testsupport::SeededDib(2);
        win32::resolve(damaged)[0] = 0xFF;  // header size past the block
        records.push_back(std::make_unique<CReplaceBmpData>(document->GetChunks()->GetBitmapDB()->front(), damaged));
        return TRUE;
    });
    command(ID_REPLACE_IMAGES);
    EXPECT_EQ(uses(), (std::vector<int>{3, 0, 1}));
}

}  // namespace
