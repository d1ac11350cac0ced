// The project document answers the page editor's requests on the project it
// holds: the touch objects' font, the panel font bitmap after its file
// changed, the SVG offer of the installation, the page kept while a special
// page is shown and the recipe of the current page.
#include <cstring>
#include <memory>
#include <string>

#include "EditorFixture.h"
#include "model/PageData.h"
#include "model/fields/RecipeMenuField.h"
#include "model/touch/TouchCellData.h"
#include "model/touch/TouchPageList.h"
#include "pageview/ObjectCmds.h"
#include "pageview/PageCmds.h"
#include "pageview/PanelWindow.h"
#include "shell/DocumentChunks.h"
#include "shell/Managers.h"
#include "shell/PavimoDoc.h"
#include "win32/error.h"
#include "win32/memory.h"
#include "win32/registry.h"

namespace {

constexpr char kSvgKey[] = "Software\\Quen\\SVG";

class DocumentEditHooksTest : public shelltest::EditorFixture {
protected:
    void openProject() {
        shipIniFiles();
        ASSERT_TRUE(start());
        newProjectThroughWizard("Hooks");
        doc = app->GetCurrentDoc();
        ASSERT_NE(doc, nullptr);
        ASSERT_NE(doc->GetChunks(), nullptr);
    }
    // Puts the object on page 1 as the page view does.
    void insert(CObDataChunk* object, model::Rect rect) {
        object->SetRectExact(rect);
        auto* command = new CInsertObCmd(doc, object, 1);
        ASSERT_NE(doc->RunCommand(command), 0);
    }
    void markSaved() {
        doc->SetDataChanged(FALSE);
        doc->SetModifiedFlag(FALSE);
    }

    CPavimoDoc* doc = nullptr;
};

TEST_F(DocumentEditHooksTest, TouchObjectsTakeTheFontAndTheDataMustBeSaved) {
    openProject();
    markSaved();
    LOGFONT font{};
    font.lfHeight = 20;
    font.lfWeight = 700;
    std::strcpy(font.lfFaceName, "Tahoma");
    doc->ApplyTouchObjectFont(font);
    EXPECT_FALSE(doc->IsDataChanged()) << "a project without touch objects stays as it was";

    // The view names the font in the panel window record; the document
    // makes the font the touch objects are drawn with.
    std::strcpy(PanelWindow().touchFont.faceName, "Tahoma");
    PanelWindow().touchFontValid = FALSE;
    CTouchCellData* button = model::CreateTouchObjectOfKind(model::kTouchPushButton);
    ASSERT_NE(button, nullptr);
    insert(button, {16, 16, 80, 48});
    markSaved();
    doc->ApplyTouchObjectFont(font);
    EXPECT_EQ(std::memcmp(button->GetTouchRecord().logFont, &font, sizeof font), 0);
    EXPECT_TRUE(doc->IsDataChanged()) << "the data file must be written again";
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(PanelWindow().touchFontValid);
}

TEST_F(DocumentEditHooksTest, PanelFontBitmapIsBuiltOnlyWherePanelsShowIt) {
    openProject();
    sPROJECT* project = doc->GetProject();
    ASSERT_NE(project, nullptr);
    CFontData& font = doc->GetChunks()->chunks.font;
    font.SetGlyphs(std::vector<BYTE>(FONT_GLYPHS * 8, 0x55), false, 6, 8, 0xB0);
    const VADDR before = project->graphicFont;
    doc->RebuildPanelFont(false);
    const VADDR kept = project->graphicFont;
    EXPECT_EQ(kept, before) << "panels without graphic files keep their image";
    doc->RebuildPanelFont(true);
    const auto descriptor = win32::resolve(project->graphicFont);
    ASSERT_GT(descriptor.size(), FONTDESC_GLYPHS_OFFSET);
    EXPECT_EQ(descriptor[FONTDESC_GLYPHS_OFFSET], 0x55) << "the glyphs of the project font";
}

TEST_F(DocumentEditHooksTest, SvgPicturesAreOfferedWhereTheInstallationHasTheirKey) {
    for (bool installed : {false, true}) {
        RegDeleteKey(HKEY_LOCAL_MACHINE, kSvgKey);
        if (installed) {
            HKEY key = nullptr;
            ASSERT_EQ(RegCreateKey(HKEY_LOCAL_MACHINE, kSvgKey, &key), ERROR_SUCCESS);
            RegCloseKey(key);
        }
        openProject();
        EXPECT_EQ(doc->OffersSvgPictures(), installed);
        TearDown();
        app.reset();
    }
    RegDeleteKey(HKEY_LOCAL_MACHINE, kSvgKey);
}

// The page commands return from a special page to the page that was being
// edited, not to the first one.
TEST_F(DocumentEditHooksTest, TheEditedPageIsKeptWhileASpecialPageIsShown) {
    openProject();
    ASSERT_NE(doc->DoCommand(new CInsertPageCmd(doc, doc->GetDisplayPageCount())), 0);
    ASSERT_GE(doc->GetDisplayPageCount(), 2);
    doc->SetCurrentPage(2);
    EXPECT_EQ(doc->GetDisplayPage(), 2);
    doc->SetCurrentPage(32813);
    EXPECT_EQ(doc->GetDisplayPage(), 2);
}

TEST_F(DocumentEditHooksTest, TheRecipeOfThePageOpensOnce) {
    openProject();
    EXPECT_FALSE(doc->CurrentPageHasRecipe());
    insert(new CRecipeMenuField(), {0, 0, 48, 8});
    ASSERT_TRUE(doc->CurrentPageHasRecipe());
    for (int request = 0; request < 2; ++request) app->m_pMainWnd->SendMessage(WM_COMMAND, 32774);
    ASSERT_EQ(app->m_pRecipeTemplate->GetDocuments().size(), 1u) << "the second request finds the open window";
    EXPECT_EQ(app->m_pRecipeTemplate->GetDocuments().front()->GetTitle(), CString("Page  1 Recipes"));
}

}  // namespace
