// The print preview: a window over the printed view's frame that shows the
// view's printed pages, one or two at a time, drawn by the view's own
// OnPrint at the screen's scale, with a bar of buttons to page through
// them, show one or two, zoom, print them or close the preview (Escape
// closes it too, Alt with a button's underlined letter presses it). It
// takes the frame's client area as the frame is sized, and a zoomed page
// larger than the window scrolls.
#pragma once

#include <memory>
#include <vector>

#include "afxui/CFrameWnd.h"
#include "afxui/CPrintInfo.h"
#include "afxui/Gdi.h"
#include "platform_afxui_export.h"

class PLATFORM_AFXUI_EXPORT CPreviewView : public CView {
    DECLARE_DYNCREATE(CPreviewView)

public:
    CPreviewView();
    ~CPreviewView() override;

    // Prepares the preview of `printView` (its OnPreparePrinting and
    // OnBeginPrinting) and shows the window over it, its button bar with the
    // id `toolBarId`; FALSE when the view refused or no printer DC came, and
    // nothing is shown then.
    BOOL StartPreview(CView* printView, UINT toolBarId);

    // The pages the view prints, from the preview's print information.
    UINT GetPageCount() const;
    UINT GetCurrentPage() const { return m_nCurrentPage; }
    // How many pages are shown side by side (1 or 2) and the zoom step
    // (0 the whole page in the window, up to kMaxZoom the screen's scale).
    UINT GetPagesShown() const { return m_nPagesShown; }
    int GetZoom() const { return m_nZoom; }
    static constexpr int kMaxZoom = 2;
    // The preview's child id in its frame.
    static constexpr UINT kPaneId = AFX_IDW_PANE_FIRST + 0x20;
    // Where the zoomed page shows from: its pixels scrolled off the left and the top.
    POINT GetScrollPosition() const { return m_scroll; }
    CView* GetPrintView() const { return m_pPrintView; }
    CPrintInfo* GetPrintInfo() const { return m_pPreviewInfo.get(); }
    // The bar's button of a command, as a person presses it (the command
    // goes through the button's click); FALSE for no such or a disabled button.
    BOOL PressButton(UINT id);
    HWND GetButton(UINT id) const;
    // Draws page `page` (from 1) as the view prints it into `pixels`, top row
    // first, 0x00RRGGBB each, at the printer's size; false for no such page.
    bool RenderPage(UINT page, std::vector<DWORD>& pixels, SIZE& size);

    void OnDraw(CDC* dc) override;
    BOOL PreTranslateMessage(MSG* message) override;
    // The bar's commands.
    void OnPreviewClose();
    void OnPreviewPrint();
    void OnNextPage();
    void OnPrevPage();
    void OnNumPageChange();
    void OnZoomIn();
    void OnZoomOut();

protected:
    void PostNcDestroy() override;
    LRESULT OnPaintMessage(WPARAM, LPARAM);
    LRESULT OnTimerMessage(WPARAM timer, LPARAM);
    LRESULT OnVScrollMessage(WPARAM request, LPARAM);
    LRESULT OnHScrollMessage(WPARAM request, LPARAM);
    LRESULT OnMouseWheelMessage(WPARAM wheel, LPARAM);
    void OnSize(UINT type, int cx, int cy);
    // The view comes back and the preview window goes (the object with it).
    void closePreview();
    void createBar(UINT toolBarId);
    // The buttons' state and captions after a change, and the picture again.
    void showChange();
    void drawPage(CDC& dc, UINT page, const CRect& room);
    // Where the pages go: the client area below the bar, within its margin.
    CRect pageRoom() const;
    // The shown page's size on the screen at the zoom, in `room`.
    SIZE shownPageSize(const CRect& room) const;
    // The scroll bars for a zoomed page that does not fit, the position kept within them.
    void updateScrollBars();
    void setScrollBar(int bar, LONG page, LONG room, LONG& position);
    void scrollBy(int bar, int request, int trackPosition);
    // Presses the button whose caption underlines `letter`; FALSE when none does.
    BOOL pressMnemonic(char letter);

    CView* m_pPrintView = nullptr;
    std::unique_ptr<CPrintInfo> m_pPreviewInfo;
    CDC m_printerDC;
    HWND m_hBar = nullptr;
    UINT m_nCurrentPage = 1;
    UINT m_nPagesShown = 1;
    int m_nZoom = 0;
    POINT m_scroll{0, 0};
    bool m_bSettingBars = false;
    bool m_bEnded = false;

    friend class CView;
    DECLARE_MESSAGE_MAP()
};
