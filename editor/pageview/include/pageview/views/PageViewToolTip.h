// The tooltip of the page view: one tool covering the whole view, whose text
// the view gives on demand when the pointer has rested for the initial
// delay. It shows below the pointer until the auto-pop delay has passed or
// the view deactivates it. The object described may paint into it before
// and after the text is drawn.
#pragma once

#include <functional>

#include "pavimopageview_export.h"
#include "afxui/afxwin.h"

// The stages at which the described object may paint into the tip.
inline constexpr int TOOLTIP_PREPAINT = 1;
inline constexpr int TOOLTIP_POSTPAINT = 2;

class PAVIMOPAGEVIEW_EXPORT CPageViewToolTip : public CWnd {
public:
    // The text to show; empty shows nothing.
    using TextSource = std::function<CString()>;
    // Paints into the tip (device context, client rectangle, stage).
    using Painter = std::function<void(CDC*, const CRect&, int)>;

    // The timers of the delays.
    static constexpr UINT_PTR kInitialTimer = 0x7E11;
    static constexpr UINT_PTR kAutoPopTimer = 0x7E12;

    ~CPageViewToolTip() override;
    // A hidden pop-up owned by the view.
    BOOL Create(CWnd* owner, TextSource text, Painter painter);
    void SetMaxTipWidth(int width) { m_nMaxWidth = width; }
    void SetDelays(UINT initial, UINT autoPop, UINT reshow);
    UINT GetInitialDelay() const { return m_nInitial; }
    UINT GetAutoPopDelay() const { return m_nAutoPop; }
    UINT GetReshowDelay() const { return m_nReshow; }
    int GetMaxTipWidth() const { return m_nMaxWidth; }

    // Deactivating hides the tip and stops its timers.
    void Activate(BOOL active);
    BOOL IsActive() const { return m_bActive; }
    // The pointer moved to a screen point over the view: the tip waits for
    // it to rest there (the reshow delay while a tip is showing).
    void RelayMouseMove(CPoint screen);
    BOOL IsShowing() const { return m_hWnd && IsWindowVisible(); }
    const CString& GetText() const { return m_text; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void show();
    void hide();
    void paint();

    TextSource m_source;
    Painter m_painter;
    CString m_text;
    CPoint m_pointer;
    BOOL m_bActive = FALSE;
    BOOL m_bReshow = FALSE;
    int m_nMaxWidth = 32767;
    UINT m_nInitial = 500;
    UINT m_nAutoPop = 5000;
    UINT m_nReshow = 100;
};
