#include "paint/CPntIconEditDlg.h"

#include <algorithm>

#include "afxui/ResourceChain.h"
#include "paint/CPntRectTracker.h"
#include "paint/resource.h"

IMPLEMENT_DYNAMIC(CPntIconEditDlg, CDialog)

namespace {

constexpr int kMaximumVisible = 50;
constexpr UINT kMagnification = 700;
constexpr UINT kGridFrom = 600;
constexpr COLORREF kNoColour = 0xFFFFFFFF;
constexpr UINT kKickIdle = 0x036A;

}  // namespace

CPntIconEditDlg::CPntIconEditDlg(CWnd* parent) : CDialog(IDD_PNT_ICON_EDITOR, parent) {
    CPntCtrl::RegisterWindowClass(AfxFindResourceHandle(MAKEINTRESOURCE(IDD_PNT_ICON_EDITOR), RT_DIALOG));
    m_PaintCtrl.SetTransparent(TRUE);
}

void CPntIconEditDlg::DoDataExchange(CDataExchange* exchange) {
    CDialog::DoDataExchange(exchange);
    DDX_Control(exchange, IDC_PNT_ICON_PREVIEW, m_Preview);
    DDX_Control(exchange, IDC_PNT_CANVAS, m_PaintCtrl);
}

BOOL CPntIconEditDlg::ConvertToPaletteImage() {
    CDIBSection& image = m_PaintCtrl.GetDIBsection();
    if (image.GetBitCount() <= 8) return TRUE;
    return image.Resize(image.GetWidth(), image.GetHeight(), 1, 8);
}

BOOL CPntIconEditDlg::SetIconFromDIBs(CDib* image, CDib* mask) {
    if (!m_PaintCtrl.SetBitmapFromCDib(image) || !ConvertToPaletteImage()) return FALSE;
    return m_PaintCtrl.SetFixedTransparency(mask, m_PaintCtrl.GetTransparentColor());
}

BOOL CPntIconEditDlg::SetIcon(HBITMAP image, HBITMAP mask) {
    if (!m_PaintCtrl.SetBitmap(image) || !ConvertToPaletteImage()) return FALSE;
    // -1 (a mask that cannot be read) is a failure too.
    return m_PaintCtrl.SetTransparencyFromMask(mask) == 1;
}

void CPntIconEditDlg::SizeCanvasAndPreview() {
    const CDIBSection& image = m_PaintCtrl.GetDIBsection();
    const int visibleWidth = std::min(image.GetWidth(), kMaximumVisible);
    const int visibleHeight = std::min(image.GetHeight(), kMaximumVisible);
    SIZE shown{visibleWidth, visibleHeight};
    m_PaintCtrl.IPtoLP(shown);
    const int margin = 2 * CPntRectTracker::m_nMyHandleSize + 2;
    // The window keeps its corner and border; its client area takes the
    // visible part at the magnification with the tracker's margin.
    CRect window, client;
    m_PaintCtrl.GetWindowRect(&window);
    m_PaintCtrl.GetClientRect(&client);
    ScreenToClient(&window);
    const int borderX = window.Width() - client.Width(), borderY = window.Height() - client.Height();
    m_PaintCtrl.SetWindowPos(nullptr, window.left, window.top, shown.cx + margin + borderX, shown.cy + margin + borderY,
                             SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CPntIconEditDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_PaintCtrl.SetMagnification(kMagnification);
    SizeCanvasAndPreview();
    m_PaintCtrl.SetToolMode(CPntCtrl::modeFreehandDraw);
    m_PaintCtrl.SetShowGrid(TRUE, kGridFrom);
    m_PaintCtrl.CentreImage(TRUE);
    m_ToolCtrl.SetNoMagnificationButtons(TRUE);
    if (m_ToolCtrl.Create(this, &m_PaintCtrl, IDB_PNT_TOOLS, WS_CHILD | WS_VISIBLE | CBRS_TOP)) {
        const CDIBSection& image = m_PaintCtrl.GetDIBsection();
        const int side = std::min(image.GetWidth(), kMaximumVisible) - 1;
        const int sideY = std::min(image.GetHeight(), kMaximumVisible) - 1;
        CRect window, client;
        m_Preview.GetWindowRect(&window);
        m_Preview.GetClientRect(&client);
        ScreenToClient(&window);
        m_Preview.SetWindowPos(nullptr, window.left, window.top, side + window.Width() - client.Width(),
                               sideY + window.Height() - client.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        if (CWnd* placeholder = GetDlgItem(IDC_PNT_TOOLBAR_PLACE)) {
            CRect place;
            placeholder->GetWindowRect(&place);
            ScreenToClient(&place);
            m_ToolCtrl.SetWindowPos(nullptr, place.left, place.top, place.Width(), place.Height(),
                                    SWP_NOZORDER | SWP_NOACTIVATE);
            m_ToolCtrl.OnUpdateCmdUI(this, TRUE);
            m_PaintCtrl.Reset();
            if (CWnd* grip = GetDlgItem(IDC_PNT_SIZE_GRIP)) grip->ShowWindow(SW_HIDE);
        }
    }
    return TRUE;
}

CRect CPntIconEditDlg::PreviewRect() const {
    CRect rect;
    m_Preview.GetWindowRect(&rect);
    ScreenToClient(&rect);
    return rect;
}

void CPntIconEditDlg::UpdatePreview() { UpdatePreview(nullptr); }

void CPntIconEditDlg::UpdatePreview(HDC target) {
    if (!m_Preview.m_hWnd || !m_PaintCtrl.m_hWnd || !m_PaintCtrl.GetDIBsection().IsValid()) return;
    const CRect rect = PreviewRect();
    const HDC dc = target ? target : ::GetDC(m_hWnd);
    if (!dc) return;
    CDIBSection& image = m_PaintCtrl.GetDIBsection();
    const COLORREF transparent = m_PaintCtrl.GetTransparentColor();
    if (m_PaintCtrl.GetTransparent() && transparent != kNoColour) {
        const RECT filled{rect.left, rect.top, rect.right + 1, rect.bottom + 1};
        ::FillRect(dc, &filled, ::GetSysColorBrush(COLOR_BTNFACE));
        image.StretchTransparent(dc, rect.TopLeft(), rect.Size(), transparent);
    } else {
        image.Stretch(dc, rect.TopLeft(), rect.Size());
    }
    const HGDIOBJ oldPen = ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
    const HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
    ::Rectangle(dc, rect.left - 2, rect.top - 2, rect.right + 2, rect.bottom + 2);
    ::SelectObject(dc, oldBrush);
    ::SelectObject(dc, oldPen);
    if (!target) ::ReleaseDC(m_hWnd, dc);
}

void CPntIconEditDlg::UpdatePalette() {
    if (m_hWnd && m_ToolCtrl.m_hWnd) m_ToolCtrl.OnUpdateCmdUI(this, TRUE);
}

BOOL CPntIconEditDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header && (header->code == CPntCtrl::m_nImageChangedMessage ||
                   header->code == CPntCtrl::m_nColourSamplerMessage || header->code == CPntCtrl::m_nModeChangeMessage)) {
        UpdatePalette();
        UpdatePreview();
    }
    return CDialog::OnNotify(wParam, lParam, result);
}

LRESULT CPntIconEditDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND: {
        const LRESULT result = CDialog::WindowProc(message, wParam, lParam);
        if (m_Preview.m_hWnd && m_PaintCtrl.m_hWnd) {
            CRect canvas, client;
            m_PaintCtrl.GetWindowRect(&canvas);
            ScreenToClient(&canvas);
            GetClientRect(&client);
            const CRect preview = PreviewRect();
            const RECT band{canvas.right + 1, preview.top - 3, client.right, preview.bottom + 3};
            ::FillRect(reinterpret_cast<HDC>(wParam), &band, ::GetSysColorBrush(COLOR_BTNFACE));
            UpdatePreview(reinterpret_cast<HDC>(wParam));
        }
        return result;
    }
    case kKickIdle: UpdatePalette(); break;
    case WM_SIZE:
        if (m_ToolCtrl.m_hWnd) m_ToolCtrl.Invalidate();
        break;
    default: break;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}
