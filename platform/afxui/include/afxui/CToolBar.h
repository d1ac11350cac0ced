// A toolbar as a control bar inside a dialog or frame: buttons cut from one
// bitmap strip, laid out in rows, each sending WM_COMMAND with its command to
// the window that takes the toolbar's notifications (its parent, or the one
// TB_SETPARENT names). An idle update asks each button's command for its
// state; tooltip texts are asked for with TTN_NEEDTEXTA or TTN_NEEDTEXTW.
#pragma once

#include <utility>
#include <vector>

#include "afxui/CWnd.h"
#include "win32ui/commctrl.h"
#include "platform_afxui_export.h"

#ifndef TB_SETPARENT
#define TB_SETPARENT (WM_USER + 37)
#endif
#ifndef TB_SETROWS
#define TB_SETROWS (WM_USER + 39)
#define TB_GETROWS (WM_USER + 40)
#endif
#ifndef TTN_NEEDTEXTA
#define TTN_NEEDTEXTA (TTN_FIRST - 0)
#define TTN_NEEDTEXTW (TTN_FIRST - 10)
#endif
// Layout modes of CalcDynamicLayout.
#define LM_STRETCH 0x01
#define LM_HORZ 0x02
// Where a control bar docks.
#define CBRS_ALIGN_LEFT 0x1000L
#define CBRS_ALIGN_TOP 0x2000L
#define CBRS_ALIGN_RIGHT 0x4000L
#define CBRS_ALIGN_BOTTOM 0x8000L
#define CBRS_TOP CBRS_ALIGN_TOP
// A button the pointer rests on shows its tip (CBRS_TOOLTIPS) and its
// command's prompt in the frame's status bar (CBRS_FLYBY).
#define CBRS_TOOLTIPS 0x0010L
#define CBRS_FLYBY 0x0020L
// Button styles of SetButtonInfo.
#define TBBS_BUTTON 0x00
#define TBBS_SEPARATOR 0x01

// The tooltip request in wide characters.
struct NMTTDISPINFOW {
    NMHDR hdr;
    LPWSTR lpszText;
    WCHAR szText[80];
    HINSTANCE hinst;
    UINT uFlags;
    LPARAM lParam;
};
using NMTTDISPINFOA = NMTTDISPINFO;

class PLATFORM_AFXUI_EXPORT CControlBar : public CWnd {
    DECLARE_DYNAMIC(CControlBar)

public:
    // The idle update of the bar's items, with the window whose handlers answer.
    virtual void OnUpdateCmdUI(CWnd* target, BOOL disableIfNoHandler) = 0;
    virtual CSize CalcDynamicLayout(int length, DWORD mode);
    // Bars inside dialogs are docked at the top and never float.
    BOOL IsFloating() const { return FALSE; }
    DWORD GetBarStyle() const { return m_dwStyle; }
    void SetBarStyle(DWORD style) { m_dwStyle = style; }
    // Repaints the frame of the bar.
    virtual void OnNcPaint() {}
    // The size the bar wants when docked on a side (horizontal: top or bottom).
    virtual CSize CalcFixedLayout(BOOL stretch, BOOL horizontal);
    // Lets the bar add its own items to its context menu; nonzero to show it.
    virtual BOOL OnExtendContextMenu(CMenu* menu);
    // The frame that docks the bar, or null while it is in a dialog.
    CWnd* m_pDockSite = nullptr;
    // Docking framework style bits: 0x20 lets the bar float inside the main window.
    BYTE m_dwExStyle = 0;

protected:
    // A right click asks the docking frame for the bar's context menu.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    DWORD m_dwStyle = 0;
};

class PLATFORM_AFXUI_EXPORT CToolBar : public CControlBar {
    DECLARE_DYNAMIC(CToolBar)

public:
    CToolBar();

    BOOL Create(CWnd* parent, DWORD style, UINT id);
    // The button pictures: one strip of images of the bitmap size (16 x 15).
    BOOL LoadBitmap(UINT id);
    // The button pictures from a strip made by the program; the bar owns it.
    void SetBitmap(HBITMAP strip);
    // `count` buttons with the given commands, or empty buttons when null.
    BOOL SetButtons(const UINT* ids, int count);
    void SetButtonInfo(int index, UINT id, UINT style, int image);
    void GetButtonInfo(int index, UINT& id, UINT& style, int& image) const;
    UINT GetItemID(int index) const;
    void GetItemRect(int index, LPRECT rect) const;
    int CommandToIndex(UINT id) const;
    int GetCount() const { return static_cast<int>(m_Buttons.size()); }
    CSize GetButtonSize() const { return m_sizeButton; }
    CSize GetImageSize() const { return m_sizeImage; }
    // The size of a button and of the pictures in its strip.
    void SetSizes(CSize button, CSize image);

    void OnUpdateCmdUI(CWnd* target, BOOL disableIfNoHandler) override;
    CSize CalcDynamicLayout(int length, DWORD mode) override;
    // Docked on the left or right, the buttons run top to bottom.
    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;

    // Asks the notified window for a tooltip as the pointer resting on a
    // button (by command) or on a child window (by handle) would.
    CString RequestToolTip(UINT_PTR idOrWindow, BOOL byWindow, BOOL wide);
    // The tip of a button's command: the notified window's answer, else the
    // part of the command's string after its first line break.
    CString GetButtonTip(UINT id);
    // Presses a button as a click would; FALSE when it is disabled or absent.
    BOOL ClickButton(UINT id);
    // A click on an enabled button, before its command is sent; TRUE when
    // the bar dealt with it itself (a drop-down button opening its list).
    virtual BOOL OnButtonClicked(UINT id, int index);
    // Hides or shows the buttons of a command; hidden buttons take no room.
    BOOL HideButton(UINT id, BOOL hide = TRUE);
    BOOL IsButtonHidden(UINT id) const;
    // Style flags of a button beyond the toolbar control's byte (bit 0x10000
    // and up), kept for the bar's owner.
    void SetButtonFlags(int index, DWORD flags);
    DWORD GetButtonFlags(int index) const;
    // The window a command's separator holds (a combo box in the bar), or null.
    void SetButtonControl(UINT id, CWnd* control);
    CWnd* GetButtonControl(UINT id) const;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnToolbarMessage(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
    void Layout();
    void placeControls();
    void updateControl(CWnd* target, UINT command);
    // The pointer moved over the bar (client point), or left it.
    void onPointerOver(CPoint point);
    void onPointerLeft();
    void OnPaint();
    int HitTest(CPoint point) const;
    HWND NotifyWindow() const;

    std::vector<TBBUTTON> m_Buttons;
    std::vector<DWORD> m_Flags;
    std::vector<std::pair<UINT, CWnd*>> m_Controls;
    std::vector<RECT> m_Rects;
    CBitmap m_Bitmap;
    CSize m_sizeImage{16, 15};
    CSize m_sizeButton{23, 22};
    int m_nRows = 1;
    BOOL m_bVertical = FALSE;
    HWND m_hWndNotify = nullptr;
    // The command of the button under the pointer, 0 for none.
    UINT m_nIdPointed = 0;
    // The space between the window's edges and the buttons.
    CRect m_rectMargins{2, 2, 2, 2};
};
