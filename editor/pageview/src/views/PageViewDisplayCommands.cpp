// The page view's View commands and the settings every page view shares:
// the grid, crop marks, the objects of every layer, layers deleted from the
// layers dialog, the touch objects' font, and the view's place in its frame.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "afxui/CFontDialog.h"
#include "model/panel/PanelFile.h"
#include "pageview/commands/LayerCmds.h"
#include "pageview/commands/PageEditStrings.h"
#include "pageview/views/PageView.h"
#include "kernel/objects/PanelWindow.h"
#include "pageview/views/ViewCommandIds.h"
#include "pageview/views/ViewPlacement.h"
#include "win32/ini.h"
#include "win32/messagebox.h"

namespace {

// The grid mode the grid comes back with when it is shown again.
int& ShownGridMode() {
    static int mode = 1;
    return mode;
}


// The font the dialog starts from: the project's touch-object font, with
// "Arial" when it names no face.
LOGFONT InitialTouchFont() {
    const sPANELWINDOW& panel = PanelWindow();
    LOGFONT font = panel.touchFontValid ? ToLogFont(panel.touchFont) : ToLogFont(PanelLogFont{});
    if (font.lfFaceName[0] == '\0') std::snprintf(font.lfFaceName, sizeof font.lfFaceName, "%s", "Arial");
    return font;
}

// The font as the main INI file keeps it for the next start.
void WriteTouchFontSettings(const LOGFONT& font, const std::string& iniFile) {
    char data[160];
    std::snprintf(data, sizeof data, "%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d", static_cast<int>(font.lfHeight),
                  static_cast<int>(font.lfWidth), static_cast<int>(font.lfEscapement),
                  static_cast<int>(font.lfOrientation), static_cast<int>(font.lfWeight), font.lfItalic,
                  font.lfUnderline, font.lfStrikeOut, font.lfCharSet, font.lfOutPrecision, font.lfClipPrecision,
                  font.lfQuality, font.lfPitchAndFamily);
    WritePrivateProfileString("Touch Font", "FaceName", font.lfFaceName, iniFile.c_str());
    WritePrivateProfileString("Touch Font", "LFData", data, iniFile.c_str());
}

}  // namespace

// ---- view switches ----------------------------------------------------------

void CPageView::OnShowGrid() {
    int& mode = PanelWindow().gridMode;
    if (mode != 0) {
        ShownGridMode() = mode;
        mode = 0;
    } else {
        mode = ShownGridMode();
    }
    if (m_hWnd) Invalidate(TRUE);
}

void CPageView::OnUpdateShowGrid(CCmdUI* ui) { ui->SetCheck(PanelWindow().gridMode != 0 ? 1 : 0); }

void CPageView::OnShowCropMarks() {
    WORD& options = PanelWindow().editOptions;
    options ^= EDIT_SHOW_CROP_MARKS;
    const int shown = (options & EDIT_SHOW_CROP_MARKS) ? 1 : 0;
    for (CPavOb* object : m_pObjects->GetObjects()) object->SetCropMarks(shown);
    if (m_hWnd) Invalidate(TRUE);
}

void CPageView::OnUpdateShowCropMarks(CCmdUI* ui) {
    ui->SetCheck((PanelWindow().editOptions & EDIT_SHOW_CROP_MARKS) ? 1 : 0);
}

// The setting is stored with the project, which is therefore modified.
void CPageView::OnShowAllLayers() {
    DeselectOb(nullptr);
    PanelWindow().showAllLayers ^= 1;
    if (CDocument* document = GetDocument()) document->SetModifiedFlag(TRUE);
    m_pObjects->UpdateLayerMasks();
    m_pObjects->RebuildDrawLists();
    if (m_hWnd) Invalidate(TRUE);
}

void CPageView::OnUpdateShowAllLayers(CCmdUI* ui) { ui->SetCheck((PanelWindow().showAllLayers & 1) ? 1 : 0); }

// ---- layers deleted ------------------------------------------------------------

void CPageView::DeleteLayers(const std::vector<DWORD>& layers) {
    PageEditHost* host = GetEditHost();
    if (!host || layers.empty()) return;
    // Objects of those layers lose their selection before they go.
    for (DWORD layer : layers)
        for (CPavOb* object : m_pObjects->GetObjects()) {
            const sOBHDR* record = object->GetChunk() ? object->GetChunk()->GetRecord() : nullptr;
            if (record && record->layer == layer && IsObSelected(object)) DeselectOb(object);
        }
    run(new CLayerDeleteCmd(host, GetPageShown(), layers));
}

// ---- the touch objects' font ----------------------------------------------------

void CPageView::OnObjectsFont() {
    const LOGFONT initial = InitialTouchFont();
    CFontDialog dialog(&initial, CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS, nullptr, this);
    LOGFONT chosen = initial;
    if (dialog.DoModal() == IDOK) {
        dialog.GetCurrentFont(&chosen);
        CString question;
        question.LoadString(IDS_CONVERT_FONT_QUESTION);
        if (MessageBox(question, nullptr, MB_YESNO) != IDYES) return;
        // The project's touch-object font is set first, so that the document
        // makes its font and the objects recompute with it.
        PanelWindow().touchFont = FromLogFont(chosen);
        PanelWindow().touchFontValid = TRUE;
        if (PageEditHost* host = GetEditHost()) host->ApplyTouchObjectFont(chosen);
        for (CPavOb* object : m_pObjects->GetObjects()) object->UpdateFromData();
        if (m_hWnd) Invalidate(TRUE);
    }
    WriteTouchFontSettings(chosen, model::MainIniFileName());
}

// ---- the view in its frame ------------------------------------------------------

void CPageViewBase::RecalcLayout() {
    if (!m_hWnd) return;
    CWnd* frame = GetParent();
    if (!frame) {
        CRect client;
        GetClientRect(&client);
        RecalcPanelWindow(client.Width(), client.Height());
        return;
    }
    CRect frameClient, current;
    frame->GetClientRect(&frameClient);
    GetWindowRect(&current);
    // The page's own rectangle: it has the panel's rows while no page row
    // count was set yet, where a zero count would give the view no height.
    const model::Rect pageRect = GetPageRectPanel();
    const model::Size page{m_mapping.Zoom(static_cast<int>(pageRect.right)),
                           m_mapping.Zoom(static_cast<int>(pageRect.bottom))};
    const model::Rect placed = CalcViewPlacement(page, {frameClient.Width(), frameClient.Height()},
                                                 {kScrollBarWidth, kScrollBarHeight});
    if (placed.Width() == current.Width() && placed.Height() == current.Height()) {
        RecalcPanelWindow(placed.Width(), placed.Height());
        MoveWindow(placed.left, placed.top, placed.Width(), placed.Height(), FALSE);
    } else {
        MoveWindow(placed.left, placed.top, placed.Width(), placed.Height(), TRUE);
    }
    frame->Invalidate(TRUE);
}
