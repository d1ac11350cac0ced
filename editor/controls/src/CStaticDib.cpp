#include "controls/CStaticDib.h"

#include "model/DibLayout.h"
#include "win32/memory.h"
#include "win32ui/gdi_dib.h"

void CStaticDib::SetDib(HGLOBAL dib) {
    m_hDib = dib;
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CStaticDib::paint() {
    PAINTSTRUCT ps{};
    const HDC dc = ::BeginPaint(m_hWnd, &ps);
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    ::FillRect(dc, &client, reinterpret_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    const std::span<BYTE> block = m_hDib ? win32::resolve(m_hDib, GlobalSize(m_hDib)) : std::span<BYTE>{};
    const auto layout = model::ReadDibLayout(block);
    if (layout && layout->TotalSize() <= block.size() && layout->width > 0 && layout->height > 0) {
        const auto* info = reinterpret_cast<const BITMAPINFO*>(block.data());
        const BYTE* bits = block.data() + layout->headerSize + layout->paletteSize;
        ::StretchDIBits(dc, 0, 0, client.right, client.bottom, 0, 0, layout->width, layout->height, bits, info,
                        DIB_RGB_COLORS, SRCCOPY);
    }
    ::EndPaint(m_hWnd, &ps);
}

LRESULT CStaticDib::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: paint(); return 0;
    case WM_ERASEBKGND: return 1;
    default: return CWnd::WindowProc(message, wParam, lParam);
    }
}
