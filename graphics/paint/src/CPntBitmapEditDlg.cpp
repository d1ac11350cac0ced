/*
 * Runs a dialog that edits one bitmap: a canvas does the painting, a toolbar picks tools and an
 * upright slider sets the zoom. Start-up makes sure the canvas holds an image, sets up the slider
 * and canvas, and creates the toolbar last. From then on control runs both ways. Slider scrolling
 * sets the canvas magnification, while notifications from the canvas move the slider and refresh
 * the toolbar. Both window handles are tested before use, because messages can arrive before the
 * toolbar or slider exists.
 */
#include "paint/CPntBitmapEditDlg.h"

#include "afxui/ResourceChain.h"
#include "paint/resource.h"

IMPLEMENT_DYNAMIC(CPntBitmapEditDlg, CPntDlg)

namespace {

constexpr int kZoomMinimum = 10;
constexpr int kZoomMaximum = 600;
constexpr int kSmallImage = 50;
constexpr UINT kGridFrom = 600;
// The framework's idle message to dialogs.
constexpr UINT kKickIdle = 0x036A;

}  // namespace

CPntBitmapEditDlg::CPntBitmapEditDlg(CWnd* parent) : CPntDlg(IDD_PNT_BITMAP_EDITOR, parent) {
    // The template's canvas control is made with the class of the module
    // that holds the template.
    CPntCtrl::RegisterWindowClass(AfxFindResourceHandle(MAKEINTRESOURCE(IDD_PNT_BITMAP_EDITOR), RT_DIALOG));
}

void CPntBitmapEditDlg::DoDataExchange(CDataExchange* exchange) {
    CPntDlg::DoDataExchange(exchange);
    DDX_Control(exchange, IDC_PNT_ZOOM, m_ZoomSlider);
    DDX_Control(exchange, IDC_PNT_CANVAS, m_PaintCtrl);
}

BOOL CPntBitmapEditDlg::OnInitDialog() {
    CPntDlg::OnInitDialog();
    // A canvas that already holds an image skips the prompt. If the prompt fails, the dialog ends
    // as cancelled before the rest of the setup runs.
    if (!m_PaintCtrl.GetDIBsection().IsValid() && !m_PaintCtrl.PromptNewBitmap(-1, -1, -1)) {
        EndDialog(IDCANCEL);
        return FALSE;
    }
    ::SetForegroundWindow(m_hWnd);
    SetUpZoomSlider();
    const CDIBSection& image = m_PaintCtrl.GetDIBsection();
    // One short side is enough: a 32 by 200 image opens at 600, while a 50 by 50 image keeps its
    // magnification.
    if (image.GetWidth() < kSmallImage || image.GetHeight() < kSmallImage) m_PaintCtrl.SetMagnification(kZoomMaximum);
    // This sends a mode change notification at once, so OnNotify calls UpdatePalette while the
    // toolbar has no window yet.
    m_PaintCtrl.SetToolMode(CPntCtrl::modeFreehandDraw);
    m_PaintCtrl.SetShowGrid(TRUE, kGridFrom);
    m_PaintCtrl.CentreImage(TRUE);
    // Reset follows the setup so that editing starts with the image marked unchanged and no undo
    // steps.
    m_PaintCtrl.Reset();
    m_ToolCtrl.SetNoMagnificationButtons(TRUE);
    if (m_ToolCtrl.Create(this, &m_PaintCtrl, IDB_PNT_TOOLS, WS_CHILD | WS_VISIBLE | CBRS_TOP)) {
        CRect place;
        if (CWnd* placeholder = GetDlgItem(IDC_PNT_TOOLBAR_PLACE)) {
            placeholder->GetWindowRect(&place);
            // SetWindowPos places a child window in its parent's client coordinates, so the
            // placeholder's screen rectangle is converted first.
            ScreenToClient(&place);
            m_ToolCtrl.SetWindowPos(nullptr, place.left, place.top, place.Width(), place.Height(),
                                    SWP_NOZORDER | SWP_NOACTIVATE);
        }
        m_ToolCtrl.OnUpdateCmdUI(this, TRUE);
    }
    if (CWnd* grip = GetDlgItem(IDC_PNT_SIZE_GRIP)) grip->ShowWindow(SW_HIDE);
    return TRUE;
}

void CPntBitmapEditDlg::SetUpZoomSlider() {
    // The range comes before the position, because a trackbar clamps positions to its range.
    m_ZoomSlider.SendMessage(TBM_SETRANGEMIN, FALSE, kZoomMinimum);
    m_ZoomSlider.SendMessage(TBM_SETRANGEMAX, FALSE, kZoomMaximum);
    m_ZoomSlider.SetPos(100);
    for (int tick = 100; tick <= 500; tick += 100) m_ZoomSlider.SendMessage(TBM_SETTIC, 0, tick);
    // The "100%" label is centred on the first tick mark. The tick's
    // position runs along the slider, so on this upright slider the label
    // moves up or down and keeps its left edge and width.
    CWnd* label = GetDlgItem(IDC_PNT_ZOOM_100);
    // Tick index 0 leaves out the tick at the range minimum, so it is the mark set at 100.
    const int tick = static_cast<int>(m_ZoomSlider.SendMessage(TBM_GETTICPOS, 0));
    if (!label || tick < 0) return;
    CRect slider, text;
    m_ZoomSlider.GetWindowRect(&slider);
    ScreenToClient(&slider);
    label->GetWindowRect(&text);
    ScreenToClient(&text);
    // With the slider's top at 20, the tick at 45 and a label 13 high, the centre is 65, half is 6
    // and the label's top becomes 59.
    const int centre = slider.top + tick, half = text.Height() / 2;
    label->SetWindowPos(nullptr, text.left, centre - half, text.Width(), text.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

void CPntBitmapEditDlg::UpdatePalette() {
    if (m_hWnd && m_ToolCtrl.m_hWnd) m_ToolCtrl.OnUpdateCmdUI(this, TRUE);
}

void CPntBitmapEditDlg::OnVScroll(UINT code) {
    // The end of tracking carries no new position; the scroll codes before it have already set the
    // magnification.
    if (code == TB_ENDTRACK) return;
    if (code == SB_PAGEUP || code == SB_PAGEDOWN) {
        // Page steps go to the level the canvas names instead of staying where the slider's page
        // size put it. A result of zero or less leaves the slider alone.
        const int level = m_PaintCtrl.GetNextMagLevel(m_ZoomSlider.GetPos(), code == SB_PAGEDOWN);
        if (level > 0) m_ZoomSlider.SetPos(level);
    }
    m_PaintCtrl.SetMagnification(static_cast<UINT>(m_ZoomSlider.GetPos()));
}

BOOL CPntBitmapEditDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header) {
        const UINT code = header->code;
        // These codes are registered at run time, so they can't be case labels. Registered numbers
        // lie between 0xC000 and 0xFFFF, apart from the negative codes of the common controls.
        if (code == CPntCtrl::m_nImageChangedMessage || code == CPntCtrl::m_nColourSamplerMessage ||
            code == CPntCtrl::m_nModeChangeMessage)
            UpdatePalette();
        else if (code == CPntCtrl::m_nMagnificationChangedMessage && m_ZoomSlider.m_hWnd)
            m_ZoomSlider.SetPos(static_cast<int>(m_PaintCtrl.GetMagnification()));
    }
    return CPntDlg::OnNotify(wParam, lParam, result);
}

LRESULT CPntBitmapEditDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_VSCROLL:
        // For a scroll message from a control, lParam is that control's window. Scrolling from
        // elsewhere goes on to the base class.
        if (m_ZoomSlider.m_hWnd && reinterpret_cast<HWND>(lParam) == m_ZoomSlider.m_hWnd) {
            OnVScroll(LOWORD(wParam));
            return 0;
        }
        break;
    case kKickIdle: UpdatePalette(); break;
    case WM_SIZE:
        if (m_ToolCtrl.m_hWnd) m_ToolCtrl.Invalidate();
        break;
    default: break;
    }
    return CPntDlg::WindowProc(message, wParam, lParam);
}
