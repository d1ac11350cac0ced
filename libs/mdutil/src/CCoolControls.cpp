#include "mdutil/CCoolControls.h"

#include "afxui/ResourceChain.h"

IMPLEMENT_DYNAMIC(CCoolCtrlBase, CStatic)
IMPLEMENT_DYNAMIC(CCoolCombo, CCoolCtrlBase)
IMPLEMENT_DYNAMIC(CColourPicker, CCoolCtrlBase)

namespace {

// A bitmap of the resource chain; FALSE when there is none of that number.
BOOL loadStrip(CBitmap& bitmap, UINT id) {
    bitmap.DeleteObject();
    return bitmap.LoadBitmap(id);
}

}  // namespace

BOOL CCoolCtrlBase::Create(LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CreateEx(0, "STATIC", text, style | SS_NOTIFY, rect, parent, id);
}

BOOL CCoolCtrlBase::SetImageFromBitmap(UINT bitmapId, int cellWidth, int index, COLORREF transparent) {
    CBitmap strip;
    if (cellWidth < 1 || index < 0 || !loadStrip(strip, bitmapId)) return FALSE;
    BITMAP described{};
    strip.GetBitmap(&described);
    if ((index + 1) * cellWidth > described.bmWidth) return FALSE;
    // The face is the one image cut out of the strip.
    const HDC from = ::CreateCompatibleDC(nullptr), to = ::CreateCompatibleDC(nullptr);
    const HBITMAP face = ::CreateBitmap(cellWidth, described.bmHeight, 1, 32, nullptr);
    const HGDIOBJ oldFrom = ::SelectObject(from, strip.GetSafeHandle());
    const HGDIOBJ oldTo = ::SelectObject(to, reinterpret_cast<HGDIOBJ>(face));
    ::BitBlt(to, 0, 0, cellWidth, described.bmHeight, from, index * cellWidth, 0, SRCCOPY);
    ::SelectObject(to, oldTo);
    ::SelectObject(from, oldFrom);
    ::DeleteDC(to);
    ::DeleteDC(from);
    m_Face.DeleteObject();
    m_Face.Attach(reinterpret_cast<HGDIOBJ>(face));
    m_crFaceTransparent = transparent;
    if (m_hWnd) Invalidate();
    return TRUE;
}

void CCoolCtrlBase::Notify(UINT code, DWORD value) {
    const HWND parent = m_hWnd ? ::GetParent(m_hWnd) : nullptr;
    if (!parent) return;
    NMCOOLSELECT info{};
    info.hdr = NMHDR{m_hWnd, static_cast<UINT_PTR>(GetDlgCtrlID()), code};
    info.dwValue = value;
    ::SendMessage(parent, WM_NOTIFY, static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(&info));
}

void CCoolCtrlBase::OnPaintFace(HDC dc, const RECT& client) {
    ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_BTNFACE));
    if (!m_bFlat) {
        RECT edge = client;
        ::DrawEdge(dc, &edge, EDGE_RAISED, BF_RECT);
    }
    if (!m_Face.GetSafeHandle()) return;
    BITMAP described{};
    m_Face.GetBitmap(&described);
    const HDC from = ::CreateCompatibleDC(dc);
    const HGDIOBJ old = ::SelectObject(from, m_Face.GetSafeHandle());
    const int top = (client.bottom - client.top - described.bmHeight) / 2;
    ::BitBlt(dc, client.left + 3, client.top + top, described.bmWidth, described.bmHeight, from, 0, 0, SRCCOPY);
    ::SelectObject(from, old);
    ::DeleteDC(from);
}

LRESULT CCoolCtrlBase::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT paint{};
        const HDC dc = ::BeginPaint(m_hWnd, &paint);
        RECT client{};
        ::GetClientRect(m_hWnd, &client);
        OnPaintFace(dc, client);
        ::EndPaint(m_hWnd, &paint);
        return 0;
    }
    return CStatic::WindowProc(message, wParam, lParam);
}

BOOL CCoolCombo::SetCellImages(UINT bitmapId, int cellWidth, COLORREF transparent) {
    if (cellWidth < 1 || !loadStrip(m_Cells, bitmapId)) return FALSE;
    m_nCellWidth = cellWidth;
    m_crFaceTransparent = transparent;
    return TRUE;
}

BOOL CCoolCombo::ChooseCell(int index) {
    if (index < 0 || index >= m_nCells) return FALSE;
    Notify(CPN_SELECTED, static_cast<DWORD>(index));
    return TRUE;
}

void CColourPicker::SetColours(const ColourTableEntry* table, int count) {
    m_Colours.assign(table && count > 0 ? table : nullptr, table && count > 0 ? table + count : nullptr);
    m_ExtraColours.clear();
}

void CColourPicker::SetExtColorTable(const ColourTableEntry* table, int count, const ColourTableEntry* extra,
                                     int extraCount) {
    SetColours(table, count);
    if (extra && extraCount > 0) m_ExtraColours.assign(extra, extra + extraCount);
}

BOOL CColourPicker::ChooseColour(int index) {
    const int count = static_cast<int>(m_Colours.size());
    const int extras = static_cast<int>(m_ExtraColours.size());
    if (index < 0 || index >= count + extras) return FALSE;
    const ColourTableEntry& entry = index < count ? m_Colours[static_cast<std::size_t>(index)]
                                                  : m_ExtraColours[static_cast<std::size_t>(index - count)];
    m_crColour = entry.crColour;
    Notify(CPN_SELECTED, entry.crColour);
    return TRUE;
}

BOOL CColourPicker::ChooseDefault() {
    if (m_strDefaultText.IsEmpty()) return FALSE;
    Notify(CPN_SELECTDEFAULT, 0);
    return TRUE;
}
