/*
 * A white child window that holds one image control and keeps it centred. Create registers the
 * window class, then makes the frame and the control inside it. CenterRects does the fitting
 * arithmetic for both CenterInFrame, which only reports a rectangle, and CenterImage, which moves
 * the control and has to run again whenever its bitmap changes size.
 */
#include "mec/CLeadFrame.h"

IMPLEMENT_DYNAMIC(CLeadFrame, CWnd)

namespace {

constexpr const char* kFrameClass = "MECLeadFrame";

void registerFrameClass() {
    WNDCLASS windowClass{};
    // Each Create comes through here, so a class that is already registered is left alone.
    if (GetClassInfo(nullptr, kFrameClass, &windowClass)) return;
    windowClass.lpfnWndProc = &DefWindowProc;
    windowClass.lpszClassName = kFrameClass;
    windowClass.style = CS_GLOBALCLASS;
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    RegisterClass(&windowClass);
}

}  // namespace

BEGIN_MESSAGE_MAP(CLeadFrame, CWnd)
    ON_MESSAGE(WM_ERASEBKGND, OnEraseBackground)
    ON_MESSAGE(WM_SHOWWINDOW, OnShowWindow)
END_MESSAGE_MAP()

BOOL CLeadFrame::Create(LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    registerFrameClass();
    if (!CreateEx(0, kFrameClass, windowName, style | WS_CHILD | WS_CLIPCHILDREN, rect, parent, id)) return FALSE;
    return m_ctrl.Create(rect, this, id, TRUE);
}

// Fits the picture into the frame without enlarging it and keeps its proportions. In a 400 x 300
// frame, 200 x 100 keeps its size at (100, 100); 800 x 400 is scaled to 400 x 200 with top 50; 300
// x 600 is too tall and becomes 150 x 300 with left 125. The tests for zero sizes keep MulDiv from
// dividing by zero.
void CLeadFrame::CenterRects(const RECT& picture, const RECT& frame, RECT* out) {
    const int pw = picture.right - picture.left, ph = picture.bottom - picture.top;
    const int fw = frame.right - frame.left, fh = frame.bottom - frame.top;
    CRect result;
    if (pw < fw) {
        result.left = frame.left + (fw - pw) / 2;
        result.right = result.left + pw;
        result.top = 0, result.bottom = ph;
    } else {
        result.left = frame.left, result.right = frame.right;
        result.top = 0, result.bottom = pw > 0 ? MulDiv(ph, fw, pw) : 0;
    }
    const int height = result.Height();
    if (height < fh) {
        result.top = frame.top + (fh - height) / 2;
        result.bottom = result.top + height;
    } else {
        // Too tall: the frame's height, the width scaled to it, centred.
        const int width = ph > 0 ? MulDiv(pw, fh, ph) : 0;
        result.top = frame.top, result.bottom = frame.bottom;
        result.left = frame.left + (fw - width) / 2;
        result.right = result.left + width;
    }
    *out = result;
}

void CLeadFrame::CenterInFrame(const RECT& picture, RECT* out) const {
    CRect client;
    if (m_hWnd) GetClientRect(&client);
    CenterRects(picture, client, out);
}

void CLeadFrame::CenterImage() {
    if (!m_hWnd || !m_ctrl.m_hWnd) return;
    CRect client;
    GetClientRect(&client);
    const int width = m_ctrl.GetBitmapWidth(), height = m_ctrl.GetBitmapHeight();
    const int mode = m_ctrl.m_nPaintSizeMode;
    if (mode == 3 || mode == 1) {
        CRect fitted;
        CenterRects(CRect(0, 0, width, height), client, &fitted);
        m_ctrl.MoveWindow(&fitted);
        return;
    }
    // In the other modes the control starts at the centred corner and runs to the client's far
    // edges. A 100 pixel wide bitmap in a 300 pixel client gives left 100 and width 200; a larger
    // bitmap starts at 0.
    const int left = width < client.Width() ? (client.Width() - width) / 2 : 0;
    const int top = height < client.Height() ? (client.Height() - height) / 2 : 0;
    m_ctrl.MoveWindow(left, top, client.right - left, client.bottom - top);
}

LRESULT CLeadFrame::OnEraseBackground(WPARAM wParam, LPARAM) {
    HDC dc = reinterpret_cast<HDC>(wParam);
    CRect client;
    GetClientRect(&client);
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    FillRect(dc, &client, white);
    DeleteObject(reinterpret_cast<HGDIOBJ>(white));
    // A nonzero result tells Windows that the background is done.
    return TRUE;
}

LRESULT CLeadFrame::OnShowWindow(WPARAM wParam, LPARAM) {
    Default();
    // The viewer turns the control's m_bAutoRepaint off, so a frame that becomes visible asks for
    // the repaint itself.
    if (wParam) m_ctrl.ForceRepaint();
    return 0;
}

// Frames are owned by their viewer, which deletes them.
void CLeadFrame::PostNcDestroy() {}
