// A static control that shows a packed DIB stretched to its client area.
// It stands in for the picture control of the shared controls until that
// is built; pages subclass their placeholder static with it.
#pragma once

#include "afxui/afxwin.h"

class CStaticDib : public CWnd {
public:
    // The DIB stays the caller's; it must live while it is shown. A DIB
    // whose header does not describe a picture inside its block shows as
    // an empty frame.
    void SetDib(HGLOBAL dib);
    HGLOBAL GetDib() const { return m_hDib; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void paint();
    HGLOBAL m_hDib = 0;
};
