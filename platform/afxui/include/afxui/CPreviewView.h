// The print preview: a window over the printed view's frame that shows the
// view's printed pages one at a time, drawn by the view's own OnPrint, with
// a tool bar to page through them, print them or close the preview.
#pragma once

#include <memory>
#include <vector>

#include "afxui/CFrameWnd.h"
#include "afxui/CPrintInfo.h"
#include "afxui/CToolBar.h"
#include "afxui/Gdi.h"

class CPreviewView : public CView {
    DECLARE_DYNCREATE(CPreviewView)

public:
    CPreviewView();
    ~CPreviewView() override;

    // Prepares the preview of `printView` (its OnPreparePrinting and
    // OnBeginPrinting) and shows the window over it; FALSE when the view
    // refused or no printer DC came, and nothing is shown then.
    BOOL StartPreview(CView* printView, UINT toolBarId);

    // The pages the view prints, from the preview's print information.
    UINT GetPageCount() const;
    UINT GetCurrentPage() const { return m_nCurrentPage; }
    CView* GetPrintView() const { return m_pPrintView; }
    CPrintInfo* GetPrintInfo() const { return m_pPreviewInfo.get(); }
    CToolBar& GetToolBar() { return m_toolBar; }
    // Draws page `page` (from 1) as the view prints it into `pixels`, top row
    // first, 0x00RRGGBB each, at the printer's size; false for no such page.
    bool RenderPage(UINT page, std::vector<DWORD>& pixels, SIZE& size);

    void OnDraw(CDC* dc) override;
    // The tool bar's commands.
    void OnPreviewClose();
    void OnPreviewPrint();
    void OnNextPage();
    void OnPrevPage();

protected:
    void PostNcDestroy() override;
    // The view comes back and the preview window goes (the object with it).
    void closePreview();

    CView* m_pPrintView = nullptr;
    std::unique_ptr<CPrintInfo> m_pPreviewInfo;
    CDC m_printerDC;
    CToolBar m_toolBar;
    UINT m_nCurrentPage = 1;
    bool m_bEnded = false;

    friend class CView;
    DECLARE_MESSAGE_MAP()
};
