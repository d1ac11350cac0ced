/*
 * Shows one picture in a child window, over a solid background. Load and SetDib turn their input
 * into a picture and hand it to SetPicture, which stores it and repaints if automatic repainting
 * is on. OnPaint reads the stored picture and stretches the whole of it into the rectangle that
 * placePicture computes for the size mode. The suspend count is shared by ForceRepaint and
 * OnPaint: above zero, the first does nothing and the second paints the background alone.
 */
#include "afxui/CKitImageCtrl.h"

#include <QImage>
#include <algorithm>

#include "imaging/Dib.h"
#include "win32ui/gdi.h"

IMPLEMENT_DYNAMIC(CKitImageCtrl, CWnd)

namespace {

constexpr const char* kKitClass = "AfxKitImage";

void registerKitClass() {
    WNDCLASS windowClass{};
    // Create comes here each time; the lookup ends the call early once the class is registered.
    if (GetClassInfo(nullptr, kKitClass, &windowClass)) return;
    windowClass.lpfnWndProc = &DefWindowProc;
    windowClass.lpszClassName = kKitClass;
    windowClass.style = CS_GLOBALCLASS;
    RegisterClass(&windowClass);
}

// Where a picture of that size goes in the client area.
RECT placePicture(int mode, int width, int height, const RECT& client) {
    const int cw = client.right - client.left, ch = client.bottom - client.top;
    // Mode 0 keeps the picture's own size at the top left, 1 and 3 keep its proportions, and other
    // modes fill the client area.
    if (mode == 0) return {0, 0, width, height};
    if (mode != 1 && mode != 3) return client;
    if (width <= 0 || height <= 0 || cw <= 0 || ch <= 0) return {0, 0, 0, 0};
    // Fits the width first, then the height if that is too tall. In a 300x300 area, 400x200
    // becomes 300x150 at top 75; 200x400 would be 300x600, so it becomes 150x300 at left 75.
    int w = cw, h = MulDiv(height, cw, width);
    if (h > ch) h = ch, w = MulDiv(width, ch, height);
    return {(cw - w) / 2, (ch - h) / 2, (cw - w) / 2 + w, (ch - h) / 2 + h};
}

}  // namespace

BEGIN_MESSAGE_MAP(CKitImageCtrl, CWnd)
    ON_MESSAGE(WM_PAINT, OnPaint)
    ON_MESSAGE(WM_ERASEBKGND, OnEraseBackground)
END_MESSAGE_MAP()

BOOL CKitImageCtrl::Create(const RECT& rect, CWnd* parent, UINT id, BOOL visible) {
    registerKitClass();
    return CreateEx(0, kKitClass, nullptr, WS_CHILD | (visible ? WS_VISIBLE : 0), rect, parent, id);
}

void CKitImageCtrl::SetPicture(const imaging::Picture& picture) {
    m_picture = picture;
    if (m_bAutoRepaint) ForceRepaint();
}

BOOL CKitImageCtrl::Load(LPCSTR path) {
    // Loaded into a local first, so a failed load leaves the current picture in place.
    imaging::Picture picture;
    if (!path || !imaging::loadFile(path, picture, m_nMetafileResolution)) return FALSE;
    SetPicture(picture);
    return TRUE;
}

BOOL CKitImageCtrl::GetFileInfo(LPCSTR path, imaging::FileInfo& info) const {
    return path && imaging::readFileInfo(path, info) ? TRUE : FALSE;
}

BOOL CKitImageCtrl::SetDib(HGLOBAL dib) {
    imaging::Picture picture = imaging::fromDibHandle(dib);
    if (picture.isNull()) return FALSE;
    SetPicture(picture);
    return TRUE;
}

HGLOBAL CKitImageCtrl::GetDib() const { return imaging::toDibHandle(m_picture); }

void CKitImageCtrl::SetUserPaletteEntry(int index, COLORREF color) {
    if (index < 0 || index > 255) return;
    // Entries skipped over become black: setting index 5 in an empty palette makes six entries.
    if (m_userPalette.size() <= std::size_t(index)) m_userPalette.resize(std::size_t(index) + 1, qRgb(0, 0, 0));
    m_userPalette[std::size_t(index)] = qRgb(GetRValue(color), GetGValue(color), GetBValue(color));
}

void CKitImageCtrl::ResumeDrawing() {
    if (m_nSuspended > 0) --m_nSuspended;
}

void CKitImageCtrl::ForceRepaint() {
    if (m_hWnd == nullptr || m_nSuspended > 0) return;
    Invalidate(m_bBackErase);
    UpdateWindow();
}

LRESULT CKitImageCtrl::OnEraseBackground(WPARAM, LPARAM) { return TRUE; }

LRESULT CKitImageCtrl::OnPaint(WPARAM, LPARAM) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(m_hWnd, &paint);
    if (dc) {
        RECT client;
        GetClientRect(&client);
        HBRUSH background = CreateSolidBrush(m_crBackColor);
        FillRect(dc, &client, background);
        DeleteObject(reinterpret_cast<HGDIOBJ>(background));
        if (!m_picture.isNull() && m_nSuspended == 0) {
            const RECT at = placePicture(m_nPaintSizeMode, m_picture.width(), m_picture.height(), client);
            HBITMAP bitmap = win32::bitmapFromImage(imaging::toTrueColor(m_picture).image);
            HDC memory = CreateCompatibleDC(dc);
            HGDIOBJ old = SelectObject(memory, reinterpret_cast<HGDIOBJ>(bitmap));
            StretchBlt(dc, at.left, at.top, at.right - at.left, at.bottom - at.top, memory, 0, 0, m_picture.width(),
                       m_picture.height(), SRCCOPY);
            // GDI does not delete a bitmap that is still selected into a device context, so the
            // old one goes back first.
            SelectObject(memory, old);
            DeleteDC(memory);
            DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
        }
    }
    EndPaint(m_hWnd, &paint);
    return 0;
}

// Controls are members or owned by their windows' objects; nothing to delete.
void CKitImageCtrl::PostNcDestroy() {}
