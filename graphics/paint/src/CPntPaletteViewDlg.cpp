#include "paint/CPntPaletteViewDlg.h"

#include <algorithm>

#include "paint/resource.h"

IMPLEMENT_DYNAMIC(CPntPaletteViewDlg, CPntDlg)

namespace {

// The grid always has room for 256 entries: 16 rows of 16.
constexpr int kRowsOfRoom = 16;

HGDIOBJ gdi(HBRUSH brush) { return reinterpret_cast<HGDIOBJ>(brush); }

}  // namespace

CPntPaletteViewDlg::CPntPaletteViewDlg(CWnd* parent) : CPntDlg(IDD_PNT_PALETTE_VIEW, parent) {}

CPntPaletteViewDlg::CPntPaletteViewDlg(CWnd* parent, CPalette* palette) : CPntPaletteViewDlg(parent) {
    SetPalette(palette);
}

void CPntPaletteViewDlg::SetPalette(CPalette* palette) {
    m_pPalette = palette;
    m_nEntries = 0;
    if (palette && palette->GetSafeHandle())
        m_nEntries = static_cast<int>(palette->GetPaletteEntries(0, 256, m_Entries));
    m_nEntries = std::clamp(m_nEntries, 0, 256);
    m_nHighlighted = -1;
    m_strCount.Format("%d colors", m_nEntries);
    if (m_hWnd) UpdateData(FALSE);
}

BOOL CPntPaletteViewDlg::OnInitDialog() {
    const BOOL result = CPntDlg::OnInitDialog();
    // The area static only lends its rectangle to the grid.
    m_PaletteArea.ShowWindow(SW_HIDE);
    SetDlgItemText(IDC_PNT_PALETTE_RGB, "");
    return result;
}

void CPntPaletteViewDlg::DoDataExchange(CDataExchange* exchange) {
    CPntDlg::DoDataExchange(exchange);
    DDX_Control(exchange, IDC_PNT_PALETTE_AREA, m_PaletteArea);
    DDX_Text(exchange, IDC_PNT_PALETTE_COUNT, m_strCount);
}

CRect CPntPaletteViewDlg::PaletteArea() const {
    CRect area;
    if (!m_PaletteArea.m_hWnd) return area;
    ::GetWindowRect(m_PaletteArea.m_hWnd, &area);
    ScreenToClient(&area);
    return area;
}

CRect CPntPaletteViewDlg::CellRect(int index) const {
    const CRect area = PaletteArea();
    const int width = area.Width() / m_nColumns, height = area.Height() / kRowsOfRoom;
    const int left = area.left + (index % m_nColumns) * width, top = area.top + (index / m_nColumns) * height;
    return CRect(left, top, left + width, top + height);
}

void CPntPaletteViewDlg::ShowEntryValue(int index) {
    CString text;
    const PALETTEENTRY& entry = m_Entries[index];
    text.Format("RGB: %d, %d, %d", entry.peRed, entry.peGreen, entry.peBlue);
    SetDlgItemText(IDC_PNT_PALETTE_RGB, text);
}

void CPntPaletteViewDlg::DrawCell(CDC* dc, int index, BOOL highlighted) {
    if (index < 0 || index >= m_nEntries || !m_hWnd) return;
    HDC target = dc ? dc->GetSafeHdc() : nullptr;
    HPALETTE oldPalette = nullptr;
    const bool own = target == nullptr;
    if (own) {
        target = ::GetDC(m_hWnd);
        if (!target) return;
        if (m_pPalette && m_pPalette->GetSafeHandle()) {
            oldPalette = ::SelectPalette(target, *m_pPalette, FALSE);
            ::RealizePalette(target);
        }
    }
    const PALETTEENTRY& entry = m_Entries[index];
    const CRect cell = CellRect(index);
    const HBRUSH brush = ::CreateSolidBrush(PALETTERGB(entry.peRed, entry.peGreen, entry.peBlue));
    const HGDIOBJ oldPen = ::SelectObject(target, ::GetStockObject(BLACK_PEN));
    const HGDIOBJ oldBrush = ::SelectObject(target, gdi(brush));
    ::Rectangle(target, cell.left, cell.top, cell.right, cell.bottom);
    if (highlighted) {
        ::SelectObject(target, ::GetStockObject(WHITE_PEN));
        ::SelectObject(target, ::GetStockObject(NULL_BRUSH));
        ::Rectangle(target, cell.left, cell.top, cell.right, cell.bottom);
        ShowEntryValue(index);
    }
    ::SelectObject(target, oldBrush);
    ::SelectObject(target, oldPen);
    ::DeleteObject(gdi(brush));
    if (own) {
        if (oldPalette) ::SelectPalette(target, oldPalette, FALSE);
        ::ReleaseDC(m_hWnd, target);
    }
}

BOOL CPntPaletteViewDlg::DrawPalette() {
    if (!m_pPalette || !m_hWnd || !m_PaletteArea.m_hWnd) return FALSE;
    const HDC target = ::GetDC(m_hWnd);
    if (!target) return FALSE;
    HPALETTE oldPalette = nullptr;
    if (m_pPalette->GetSafeHandle()) {
        oldPalette = ::SelectPalette(target, *m_pPalette, FALSE);
        ::RealizePalette(target);
    }
    CDC dc;
    dc.Attach(target);
    for (int i = 0; i < m_nEntries; ++i) DrawCell(&dc, i, FALSE);
    dc.Detach();
    if (oldPalette) ::SelectPalette(target, oldPalette, FALSE);
    ::ReleaseDC(m_hWnd, target);
    return TRUE;
}

void CPntPaletteViewDlg::OnMouseMove(CPoint point) {
    const CRect area = PaletteArea();
    if (!area.PtInRect(point)) return;
    if (m_nHighlighted >= 0) DrawCell(nullptr, m_nHighlighted, FALSE);
    m_nHighlighted = -1;
    const int width = std::max(1, area.Width() / m_nColumns), height = std::max(1, area.Height() / kRowsOfRoom);
    const int column = (point.x - area.left) / width, row = (point.y - area.top) / height;
    const int rowsInUse = m_nEntries > 0 ? (m_nEntries - 1) / m_nColumns + 1 : 0;
    const int index = row * m_nColumns + column;
    if (column >= 0 && column < m_nColumns && row >= 0 && row < rowsInUse && index < m_nEntries) {
        m_nHighlighted = index;
        DrawCell(nullptr, index, TRUE);
    } else {
        SetDlgItemText(IDC_PNT_PALETTE_RGB, "");
    }
}

LRESULT CPntPaletteViewDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_MOUSEMOVE:
        OnMouseMove(CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
        break;
    case WM_ERASEBKGND: {
        CRect client;
        GetClientRect(&client);
        const HDC erase = reinterpret_cast<HDC>(wParam);
        ::FillRect(erase, &client, ::GetSysColorBrush(COLOR_BTNFACE));
        // The cells go into the context being erased, so they are part of
        // the picture the window shows.
        if (m_pPalette && m_PaletteArea.m_hWnd) {
            CDC dc;
            dc.Attach(erase);
            for (int i = 0; i < m_nEntries; ++i) DrawCell(&dc, i, i == m_nHighlighted);
            dc.Detach();
        }
        return TRUE;
    }
    default:
        break;
    }
    return CPntDlg::WindowProc(message, wParam, lParam);
}
