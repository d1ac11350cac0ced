// What the page editor asks of the open project beyond its pages and
// commands: the controller's old driver, the SVG offer, the trend buffer
// dialog (also for a new trend window), the touch objects' font, the panel font after its file
// changed, and the display page, tree, wait cursor and recipe services of
// the page commands.
#include "projecttext/PanelFontBlock.h"
#include <cstring>
#include <cstdint>

#include "controllers/KeptProtocolModule.h"
#include "mec/MECPlcDriver.h"
#include "model/pages/PageData.h"
#include "model/fields/RecipeMenuField.h"
#include "model/touch/TouchCellData.h"
#include "pageview/commands/PageEditHost.h"
#include "pageview/commands/TrendBufferSetupCmd.h"
#include "shell/frame/MainFrame.h"
#include "shell/app/Managers.h"
#include "shell/app/PavDocTemplate.h"
#include "shell/app/PavimoApp.h"
#include "shell/document/PavimoDoc.h"
#include "shell/project/ProjectData.h"
#include "trends/TrendBufConfigDlg.h"

static_assert(sizeof(LOGFONT) == TOUCHREC_LOGFONT_SIZE, "a touch record holds a whole LOGFONT");

namespace {

constexpr int kFirstSpecialPageCommand = 32812;

CProjectTreeWnd* frameProjectTree() {
    auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    if (frame == nullptr || frame->GetWorkspace()->m_hWnd == nullptr) return nullptr;
    CProjectTreeWnd* tree = frame->GetWorkspace()->GetProjectTree();
    return tree != nullptr && tree->m_hWnd != nullptr ? tree : nullptr;
}

}  // namespace

// The plug-in answers from its own description, so a controller changed
// by the setup commands is seen at once.
bool CPavimoDoc::UsesOldControllerDriver() {
    HMODULE kept = controllers::KeptFirstProtocolModule().Get();
    return kept != nullptr && MECPlcDriver(kept).IsSimaticS5OldDriver() != FALSE;
}

bool CPavimoDoc::OffersSvgPictures() { return g_pProjectMgr != nullptr && g_pProjectMgr->IsSvgInstalled() != FALSE; }

void CPavimoDoc::DefineTrendBuffers() { RunTrendBufferDialog(std::make_unique<CTrendBufferVector>()); }

void CPavimoDoc::EditTrendBuffers() {
    if (!m_pChunks) return;
    auto copies = std::make_unique<CTrendBufferVector>();
    for (CTrendBufferData* buffer : m_pChunks->trendBuffers.Buffers())
        copies->Append(buffer ? new CTrendBufferData(*buffer) : nullptr);
    RunTrendBufferDialog(std::move(copies));
}

// The dialog edits the list only; after OK one command puts it into the
// project, after Cancel the list goes with its buffers.
void CPavimoDoc::RunTrendBufferDialog(std::unique_ptr<CTrendBufferVector> edited) {
    if (!m_pChunks) return;
    CommitPendingEdits();
    CTrendBufConfigDlg dialog(AfxGetMainWnd());
    dialog.SetTrendBufferVector(edited.get());
    if (dialog.DoModal() != IDOK) {
        edited->DeleteAll();
        return;
    }
    TrendBufferSetupTarget target;
    target.buffers = &m_pChunks->trendBuffers;
    target.variables = &m_pChunks->variables;
    target.pages = &m_pChunks->chunks.pages;
    target.keyMacros = GetKeyMacroLists();
    auto* command = new CTrendBufferSetupCmd(this, target, std::move(edited), dialog.GetDeletedIds());
    if (!DoCommand(command)) delete command;
}

// The font goes into the record's own LOGFONT of each touch object. The
// objects' data changed, so the data file is written on the next save. The
// panel window record already names the font; its handle is made anew.
void CPavimoDoc::ApplyTouchObjectFont(const LOGFONT& font) {
    if (m_pMirakWindow) m_pMirakWindow->CreateTouchFont();
    bool changed = false;
    for (CPageData* page : GetAllPages()) {
        if (page == nullptr) continue;
        CObDataChunkVector objects;
        page->CollectObjects(objects);
        for (CObDataChunk* object : objects) {
            auto* touch = dynamic_cast<CTouchCellData*>(object);
            if (touch == nullptr) continue;
            std::memcpy(touch->GetTouchRecord().logFont, &font, sizeof font);
            changed = true;
        }
    }
    if (changed) SetDataChanged(TRUE);
}

// Panels with graphic files get the panel font block again, the others
// their download characters.
void CPavimoDoc::RebuildPanelFont(bool fontBitmap) {
    if (!m_pMirakWindow) return;
    m_pMirakWindow->CreatePanelFonts();
    if (m_pProject != nullptr) text::RebuildPanelCharacters(fontBitmap);
}

int CPavimoDoc::GetDisplayPage() const {
    return m_nCurrentPage < kFirstSpecialPageCommand ? m_nCurrentPage : m_nDisplayPage;
}

long CPavimoDoc::GetSelectedTreeItem() {
    CProjectTreeWnd* tree = frameProjectTree();
    return tree != nullptr ? static_cast<long>(reinterpret_cast<std::intptr_t>(tree->GetSelectedItem())) : 0;
}

void CPavimoDoc::SelectTreeItem(long item) {
    if (CProjectTreeWnd* tree = frameProjectTree())
        tree->SelectItem(reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(item)));
}

void CPavimoDoc::BeginWaitCursor() {
    if (m_nWaitCursorDepth++ == 0) m_pWaitCursor = std::make_unique<CWaitCursor>();
}

void CPavimoDoc::EndWaitCursor() {
    if (m_nWaitCursorDepth == 0) return;
    if (--m_nWaitCursorDepth == 0) m_pWaitCursor.reset();
}

bool CPavimoDoc::CurrentPageHasRecipe() {
    CPageData* page = FindEntry(m_nCurrentPage);
    if (page == nullptr) return false;
    CObDataChunkVector objects;
    page->CollectObjects(objects);
    for (CObDataChunk* object : objects)
        if (dynamic_cast<CRecipeMenuField*>(object) != nullptr) return true;
    return false;
}

// The page's recipe window is found again by its page, so a second request
// brings the open window forward. The recipe grid yields no workspace node
// of its own yet.
int CPavimoDoc::OpenPageRecipe(int page, const CString& title) {
    CPavimoApp* app = PavGetApp();
    auto* recipes = app != nullptr ? dynamic_cast<CPavGridTemplate*>(app->m_pRecipeTemplate) : nullptr;
    CPageData* data = FindEntry(page);
    if (recipes == nullptr || data == nullptr) return 0;
    recipes->OpenGridDocument(title.GetString(), GetMultiPageRecipe(), data);
    return 0;
}
