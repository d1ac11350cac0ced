// The print preview: a window over the printed view's frame that shows the
// view's printed pages, one or two at a time, drawn by the view's own
// OnPrint at the screen's scale, with a bar of buttons to page through
// them, show one or two, zoom, print them or close the preview (Escape
// closes it too).
#pragma once

#include <memory>
#include <vector>

#include "afxui/CFrameWnd.h"
#include "afxui/CPrintInfo.h"
#include "afxui/Gdi.h"

class CPreviewView : public CView {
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
    void OnSize(UINT type, int cx, int cy);
    // The view comes back and the preview window goes (the object with it).
    void closePreview();
    void createBar(UINT toolBarId);
    // The buttons' state and captions after a change, and the picture again.
    void showChange();
    void drawPage(CDC& dc, UINT page, const CRect& room);

    CView* m_pPrintView = nullptr;
    std::unique_ptr<CPrintInfo> m_pPreviewInfo;
    CDC m_printerDC;
    HWND m_hBar = nullptr;
    UINT m_nCurrentPage = 1;
    UINT m_nPagesShown = 1;
    int m_nZoom = 0;
    bool m_bEnded = false;

    friend class CView;
    DECLARE_MESSAGE_MAP()
};
