/*
 * Hosts the paint control in a dialog with a three-pane status bar for hint, pointer position and
 * image size. The control sends a registered message to its parent; WindowProc picks it out and
 * OnUpdateStatusBar writes the pane its kind selects. The image size is read once in OnInitDialog
 * and later bounds the positions shown.
 */
#include "paint/CPavBmpEditDlg.h"

#include "paint/resource.h"

IMPLEMENT_DYNAMIC(CPavBmpEditDlg, CPntBitmapEditDlg)

namespace {

// The order must match the pane indices below, which address the bar by position.
constexpr UINT kPanes[] = {IDS_PNT_PANE_HINT, IDS_PNT_PANE_POSITION, IDS_PNT_PANE_SIZE};
enum { kHintPane = 0, kPositionPane = 1, kSizePane = 2 };

}  // namespace

CPavBmpEditDlg::CPavBmpEditDlg(const CStringArray* colourNames, CWnd* parent)
    : CPntBitmapEditDlg(parent), m_pColourNames(colourNames) {
    m_PaintCtrl.SetColorArray(colourNames);
}

void CPavBmpEditDlg::SetTransparent(BOOL on, COLORREF colour) {
    m_PaintCtrl.SetTransparent(on);
    m_PaintCtrl.SetTransparentColor(colour);
}

BOOL CPavBmpEditDlg::OnInitDialog() {
    if (!CPntBitmapEditDlg::OnInitDialog()) return FALSE;
    // The panes' strings are placeholders: the bar shows whether they load or not.
    if (m_StatusBar.Create(this)) {
        m_StatusBar.SetIndicators(kPanes, 3);
        CRect client;
        GetClientRect(&client);
        // A client width of 600 gives panes of 400, 100 and 100; the last one stretches over what
        // is left.
        m_StatusBar.SetPaneInfo(kHintPane, IDS_PNT_PANE_HINT, SBPS_NORMAL, client.Width() * 2 / 3);
        m_StatusBar.SetPaneInfo(kPositionPane, IDS_PNT_PANE_POSITION, SBPS_NORMAL, client.Width() / 6);
        m_StatusBar.SetPaneInfo(kSizePane, IDS_PNT_PANE_SIZE, SBPS_STRETCH, client.Width() / 6);
        m_StatusBar.RepositionInParent();
    }
    const CDIBSection& image = m_PaintCtrl.GetDIBsection();
    m_nImageWidth = image.GetWidth();
    m_nImageHeight = image.GetHeight();
    CString size;
    size.Format(" %d x %d ", m_nImageWidth, m_nImageHeight);
    m_StatusBar.SetPaneText(kSizePane, size);
    // Sent only now because OnUpdateStatusBar drops messages while the bar has no window.
    m_PaintCtrl.OnForceSendStatusMessage();
    return TRUE;
}

LRESULT CPavBmpEditDlg::OnUpdateStatusBar(WPARAM parameter, LPARAM kind) {
    if (!m_StatusBar.m_hWnd || !parameter) return 0;
    if (kind == 0) {
        m_StatusBar.SetPaneText(kHintPane, reinterpret_cast<LPCSTR>(parameter));
    } else if (kind == 1) {
        const POINT& point = *reinterpret_cast<const POINT*>(parameter);
        CString text;
        // Outside these bounds `text` stays empty, which blanks the pane.
        if (point.x >= 0 && point.x <= m_nImageWidth && point.y >= 0 && point.y <= m_nImageHeight)
            text.Format("X=%d Y=%d", static_cast<int>(point.x), static_cast<int>(point.y));
        m_StatusBar.SetPaneText(kPositionPane, text);
    }
    return 0;
}

LRESULT CPavBmpEditDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The message number is registered at run time, so it is compared here and cannot be a case
    // label.
    if (message == CPavPntCtrl::m_nUpdatePaintStatusBar) return OnUpdateStatusBar(wParam, lParam);
    return CPntBitmapEditDlg::WindowProc(message, wParam, lParam);
}
