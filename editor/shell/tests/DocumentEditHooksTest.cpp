// The project document answers the page editor's requests on the project it
// holds: the touch objects' font, the panel font bitmap after its file
// changed, the SVG offer of the installation, the page kept while a special
// page is shown and the recipe of the current page.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "EditorFixture.h"
#include "glyphs/FonWriter.h"
#include "projecttext/PanelFontServices.h"
#include "win32/ini.h"
#include "model/text/FontData.h"
#include "model/pages/PageData.h"
#include "modelservices/PanelDescription.h"
#include "modelservices/PanelPalette.h"
#include "model/fields/RecipeMenuField.h"
#include "model/touch/TouchCellData.h"
#include "model/touch/TouchPageList.h"
#include "pageview/commands/ObjectCmds.h"
#include "pageview/commands/PageCmds.h"
#include "kernel/objects/PanelWindow.h"
#include "shell/document/DocumentChunks.h"
#include "shell/app/Managers.h"
#include "shell/document/PavimoDoc.h"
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

// The panel font's file, in a folder that the search path holds while the
// object lives.
class PanelFontFile {
public:
    PanelFontFile(const testsupport::TempFolder& folder, const std::string& face) {
        glyphs::FonFileSpec layout;
        layout.fonts[0].first = 0;
        layout.fonts[0].last = 255;
        layout.fonts[0].faceName = face;
        folder.write(face + ".FON", glyphs::writeFon(layout).bytes);
        const char* path = std::getenv("PATH");
        saved_ = path != nullptr ? path : "";
        setenv("PATH", (folder.path().string() + ":" + saved_).c_str(), 1);
    }
    ~PanelFontFile() { setenv("PATH", saved_.c_str(), 1); }

private:
    std::string saved_;
};

BYTE* recordByte(sPROJECT* project, std::size_t at) { return reinterpret_cast<BYTE*>(project) + at; }

TEST_F(DocumentEditHooksTest, LoadingThePanelFontBuildsTheFontBlockAndKeepsTheTouchBlock) {
    openProject();
    sPROJECT* project = doc->GetProject();
    ASSERT_NE(project, nullptr);
    const PanelFontFile file(folder, "BLOCKFA");
    PanelWindow().display.displayFlags |= SETUP_BITMAP_FONT_DISPLAY;
    for (std::size_t at = 742; at < 766; ++at) *recordByte(project, at) = static_cast<BYTE>(at);
    ASSERT_TRUE(doc->GetMirakWindow()->LoadPanelFont("BLOCKFA"));
    EXPECT_NE(text::TheSysFontCache().Path().find("BLOCKFA.FON"), std::string::npos) << "the temporary font";
    EXPECT_EQ(PanelWindow().display.charWidth, 8);
    EXPECT_EQ(PanelWindow().display.charHeight, 8);
    const auto block = win32::resolve(project->graphicFont);
    ASSERT_EQ(block.size(), 8u * 256 + 44);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(recordByte(project, 734)), 8), std::string("BLOCKFA\0", 8));
    for (std::size_t at = 742; at < 766; ++at) EXPECT_EQ(*recordByte(project, at), static_cast<BYTE>(at)) << at;
    // Dark text on light: the glyph bits of the font, inverted.
    EXPECT_EQ(block[44 + 8 * 'A' + 3], BYTE(~glyphs::patternByte('A', 0, 3, 8)));

    // The font editor saved the font: the block is made again, and panels
    // without graphic files keep theirs.
    const VADDR built = project->graphicFont;
    doc->RebuildPanelFont(false);
    EXPECT_EQ(VADDR{project->graphicFont}, built);
    doc->RebuildPanelFont(true);
    ASSERT_NE(VADDR{project->graphicFont}, 0u);
    EXPECT_EQ(win32::resolve(project->graphicFont).size(), block.size());
}

TEST_F(DocumentEditHooksTest, LoadingThePanelFontOfADownloadModelBuildsTheDownloadCharacters) {
    openProject();
    sPROJECT* project = doc->GetProject();
    ASSERT_NE(project, nullptr);
    const PanelFontFile file(folder, "BLOCKFA");
    PanelWindow().display.displayFlags &= static_cast<WORD>(~SETUP_BITMAP_FONT_DISPLAY);
    const std::string displays = (folder.path() / "DISPLAYS32.INI").string();
    WritePrivateProfileString(PanelWindow().display.sectionName, "DownloadChar", "0x80,0x9F", displays.c_str());
    ASSERT_TRUE(doc->GetMirakWindow()->LoadPanelFont("BLOCKFA"));
    HGLOBAL table = 0;
    std::memcpy(&table, recordByte(project, 505), sizeof table);
    ASSERT_NE(table, 0u);
    EXPECT_EQ(GlobalSize(table), 320u);
    WORD count = 0;
    std::memcpy(&count, recordByte(project, 492), sizeof count);
    EXPECT_EQ(count, 32);
    EXPECT_STREQ(reinterpret_cast<const char*>(recordByte(project, 494)), "BLOCKFA");

    // The open project's text-panel font takes its glyphs from the panel
    // font through the document's renderer.
    CFontData font;
    ASSERT_TRUE(font.LoadFromImage(*project));
    const bool lightOnDark =
        model::CurrentPanelPalette().InverseDisplay() || model::CurrentPanelDescription().HasColour();
    const BYTE ink = glyphs::patternByte('A', 0, 3, 8);
    ASSERT_EQ(font.GlyphOf('A').size(), 8u);
    EXPECT_EQ(font.GlyphOf('A')[3], lightOnDark ? ink : BYTE(~ink));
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
