// The page view's Insert commands: the insertion tools with their enabling
// by what the panel offers, the bitmap import and the trend-window tool.
#include "imaging/Dib.h"
#include "imaging/ImageFile.h"
#include "modelservices/PavimoDocServices.h"
#include "modelservices/TouchHost.h"
#include "model/touch/TrendBufferVector.h"
#include "afxui/CFileDialog.h"
#include "controls/CDIBFileOpenDialog.h"
#include "controls/ImageFileLoading.h"
#include "pageview/clipboard/BitmapImport.h"
#include "pageview/commands/InsertionTools.h"
#include "pageview/commands/ObjectInsertion.h"
#include "pageview/commands/PageEditStrings.h"
#include "pageview/views/PageView.h"
#include "pageview/views/PanelCapabilities.h"
#include "kernel/objects/PanelWindow.h"
#include "pageview/views/ViewCommandIds.h"
#include "win32/memory.h"
#include "win32/messagebox.h"

namespace {

constexpr UINT ID_TOOL_TEXT = 33019;
constexpr UINT ID_TOOL_SVG_PICTURE = 33055;

bool OnSpecialPage() { return (PanelWindow().editOptions & EDIT_SPECIAL_PAGE) != 0; }

// A missing buffer list counts the same as an empty one.
bool HasTrendBuffer() {
    const CTrendBufferVector* buffers = model::CurrentTouchHost().GetTrendBuffers();
    return buffers && !buffers->Buffers().empty();
}

}  // namespace

// Decides from the context alone, so the answer is only as fresh as the context passed in. An id
// without a case is disabled, so a new tool stays grey until it is added here.
bool IsInsertionToolEnabled(UINT tool, const InsertionToolContext& context) {
    const PanelCapabilities& panel = context.panel;
    const bool newDriver = !context.oldDriver;
    // Shared by the five tools 32827 to 32831: touch input, a touch screen and a driver that is
    // not old are all needed.
    const bool touch = panel.touchInput && panel.touchScreen && newDriver;
    switch (tool) {
        case 33019:
        case 33027:
        case 33021:
        case 32849: return true;
        case 33022:
        case 33023: return panel.graphicPanel;
        case 33029: return panel.graphicPanel && newDriver;
        case 33036: return (panel.graphicPanel || panel.colouredObjects) && newDriver;
        case 33037: return panel.bitmaps && newDriver;
        case 32802: return !context.specialPage && panel.bitmaps && newDriver;
        case 32780:
        case 32781:
        case 32782:
        case 32783:
        case 32846:
        case 32850: return !context.specialPage;
        case 32827:
        case 32828:
        case 32829:
        case 32830:
        case 32831: return touch;
        case 32832:
            if (!newDriver) return false;
            // Both kinds of panel need a touch screen; one without touch input also needs firmware
            // 420 or later. Such a panel at 419 is refused, at 420 accepted.
            return panel.touchInput ? panel.touchScreen : panel.touchScreen && panel.firmware >= 420;
        case 32833:
            if (!newDriver || !panel.touchInput) return false;
            // Here firmware 410 or later makes up for a missing touch screen, but touch input
            // stays compulsory.
            return panel.touchScreen || panel.firmware >= 410;
        case 32988: return !context.specialPage && panel.meters && newDriver;
        case 32989:
        case ID_TREND_WINDOW_TOOL: return !context.specialPage && panel.trendWindows && newDriver;
        case 33185: return !context.specialPage && panel.videoInput;
        case ID_TOOL_SVG_PICTURE: return context.svgPictures && panel.graphicPanel && !context.specialPage;
        default: return false;
    }
}

// Gathers the panel, page and host state anew on each call, so the update handlers follow a change
// of any of them. Without a host the driver counts as not old and SVG pictures are not offered.
InsertionToolContext CPageViewToolContext(PageEditHost* host) {
    InsertionToolContext context;
    context.panel = CurrentPanelCapabilities();
    context.specialPage = OnSpecialPage();
    context.oldDriver = host && host->UsesOldControllerDriver();
    context.svgPictures = host && host->OffersSvgPictures();
    return context;
}

// ---- insertion tools ----------------------------------------------------------

void CPageView::chooseInsertionTool(UINT id) {
    // The tool is stored before anything else, so it stays chosen when no object is made below.
    // The text tool stops here even with a block marked.
    m_nTool = id;
    if (id == ID_TOOL_TEXT || !HasBlock()) return;
    const CObDataChunkVector chunks = pageChunks();
    // With a block marked, the object is made in its rectangle at once. If that fails, the block
    // and the tool both stay as they are.
    if (!InsertObjectAtRect(pasteTarget(chunks), GetBlockRect(), id, PanelWindow().languageCount)) return;
    ClearBlock();
    // A made object gives the tool back to the selection cursor, unless a
    // double click on its button made it sticky.
    resetToolUnlessSticky();
}

void CPageView::OnInsertionTool(UINT id) { chooseInsertionTool(id); }

// Serves each insertion tool through the id in ui, and checks the button whose id is the current
// tool.
void CPageView::OnUpdateInsertionTool(CCmdUI* ui) {
    ui->Enable(IsInsertionToolEnabled(ui->m_nID, CPageViewToolContext(GetEditHost())));
    ui->SetCheck(m_nTool == ui->m_nID ? 1 : 0);
}

// ---- trend windows ---------------------------------------------------------------

// A trend window shows trend buffers: without one the user may define them
// first, and the tool is taken only when the project then has one.
void CPageView::OnTrendWindowTool() {
    PageEditHost* host = GetEditHost();
    if (!HasTrendBuffer()) {
        CString question;
        question.LoadString(IDS_DEFINE_TREND_BUFFER);
        // The question appears even without a host; the host is tested only after a Yes, before it
        // is used.
        if (MessageBox(question, nullptr, MB_YESNO) == IDYES && host) host->DefineTrendBuffers();
    }
    if (HasTrendBuffer()) chooseInsertionTool(ID_TREND_WINDOW_TOOL);
}

// Names the tool's id itself instead of reading it from ui, as OnTrendWindowTool does when it
// chooses the tool.
void CPageView::OnUpdateTrendWindowTool(CCmdUI* ui) {
    ui->Enable(IsInsertionToolEnabled(ID_TREND_WINDOW_TOOL, CPageViewToolContext(GetEditHost())));
    ui->SetCheck(m_nTool == ID_TREND_WINDOW_TOOL ? 1 : 0);
}

// ---- bitmap import -----------------------------------------------------------------

void CPageView::OnImportBitmap() {
    PageEditHost* host = GetEditHost();
    // Checked before the dialog opens, so the user is not asked for a file that could not be
    // placed.
    if (!host) return;
    // The image open dialog shows a preview of the chosen picture.
    CDIBFileOpenDialog dialog(TRUE, nullptr, nullptr, 0, nullptr, this);
    if (dialog.DoModal() != IDOK) return;
    // Copies the characters into a string, because the dialog's returned path is a temporary that
    // is gone after this statement.
    const std::string path = static_cast<const char*>(dialog.GetPathName());
    // Loaded as the project-file loader's image mode loads it, with its messages.
    const HGLOBAL dib = LoadImageFileInImageMode(path.c_str(), this);
    // Nothing was loaded, so there is no handle to release.
    if (!dib) return;
    ImportPicture(dib, BitmapObjectName(path));
}

// Takes over the handle: callers must neither free nor use it afterwards. Without a host it is
// freed here; otherwise it goes on to ImportBitmap, which places the picture at the caret. A null
// handle is refused before anything else.
BOOL CPageView::ImportPicture(HGLOBAL dib, const std::string& name) {
    PageEditHost* host = GetEditHost();
    if (!dib) return FALSE;
    if (!host) {
        GlobalFree(dib);
        return FALSE;
    }
    const CObDataChunkVector chunks = pageChunks();
    return ImportBitmap(pasteTarget(chunks), dib, name, GetCaret(), host->GetServices());
}

void CPageView::OnUpdateImportBitmap(CCmdUI* ui) {
    PageEditHost* host = GetEditHost();
    // An old driver rules the import out even where the panel has graphic files; a missing host
    // does not count as an old driver.
    ui->Enable(CurrentPanelCapabilities().graphicFiles && !(host && host->UsesOldControllerDriver()));
}
