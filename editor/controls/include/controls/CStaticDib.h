// A static picture control: paints a packed DIB fitted into its client area
// (or into a fixed display rectangle) over its background brush. Pages
// subclass their placeholder static with it.
#pragma once

#include "pavimocontrols_export.h"
#include "afxui/afxwin.h"

class PAVIMOCONTROLS_EXPORT CStaticDib : public CWnd {
public:
    CStaticDib() = default;
    ~CStaticDib() override;
    CStaticDib(const CStaticDib&) = delete;
    CStaticDib& operator=(const CStaticDib&) = delete;

    // A static control without text.
    using CWnd::Create;
    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    // Frees the current picture when the control owns it, then shows the new
    // one; an owned picture is freed with the control.
    void SetDib(HGLOBAL dib, BOOL owns = FALSE);
    HGLOBAL GetDib() const { return m_hDib; }
    void SetBkColor(COLORREF colour);
    // An empty rectangle fits the picture into the client area at each paint.
    void SetDisplayRect(const RECT& rect) { m_displayRect = rect; }

    // Paints the DIB into the rectangle (its own size at 0, 0 when the
    // rectangle is null or empty). A DIB whose header, colour table or rows
    // do not fit its block paints white; FALSE then.
    virtual BOOL PaintDib(HDC dc, HGLOBAL dib, const RECT* rect);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void paint();
    void eraseBackground(HDC dc);
    void freeOwnedDib();

    HGLOBAL m_hDib = 0;
    RECT m_displayRect{};
    BOOL m_bOwnsDib = FALSE;
    HBRUSH m_background = 0;  // null: the stock light-grey brush
};
