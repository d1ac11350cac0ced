// Full-screen mode of a frame: the frame is stretched over the whole screen
// with its edges and caption outside it, and put back where it was.
#pragma once

#include "afxui/CWnd.h"
#include "platform_afxui_export.h"

class PLATFORM_AFXUI_EXPORT SECFullScreen {
public:
    // Remembers the frame's placement and stretches it over the screen.
    void Enter(CWnd* frame);
    // The frame goes back to the placement it had.
    void Leave();
    bool IsActive() const { return m_pFrame != nullptr; }
    // The frame's window rectangle while full screen.
    const CRect& GetRect() const { return m_rect; }
    // While full screen the frame may be as large as that rectangle.
    void LimitMinMax(MINMAXINFO* info) const;
    // The screen seen from the work area's corner.
    static CRect ScreenRect();

private:
    CWnd* m_pFrame = nullptr;
    WINDOWPLACEMENT m_before{};
    CRect m_rect;
};
