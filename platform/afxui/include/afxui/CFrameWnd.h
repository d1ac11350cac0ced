// Frames and views: a top-level frame window whose client area its view
// fills, plain views, scrolling views and form views made from a dialog
// template. Documents, MDI frames, toolbars and status bars build on these.
#pragma once

#include "afxui/CDialog.h"

// The id of a frame's first view pane.
#define AFX_IDW_PANE_FIRST 0xE900

class CView;

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)

public:
    CFrameWnd() = default;

    // A top-level frame (WS_OVERLAPPEDWINDOW unless other styles are given).
    virtual BOOL Create(LPCSTR className, LPCSTR windowName, DWORD style = WS_OVERLAPPEDWINDOW,
                        const RECT& rect = CRect(0, 0, 0, 0), CWnd* parent = nullptr);
    // Sizes the view to the client area.
    virtual void RecalcLayout(BOOL notify = TRUE);
    // Gives the view its first update and shows the frame.
    virtual void InitialUpdateFrame(BOOL makeVisible = TRUE);
    CView* GetActiveView() const { return m_pViewActive; }
    void SetActiveView(CView* view) { m_pViewActive = view; }

    void OnSize(UINT type, int cx, int cy);

protected:
    void PostNcDestroy() override;

    CView* m_pViewActive = nullptr;
    DECLARE_MESSAGE_MAP()
};

class CView : public CWnd {
    DECLARE_DYNAMIC(CView)

public:
    // A child view filling its frame, with the pane id.
    virtual BOOL Create(CFrameWnd* frame, UINT id = AFX_IDW_PANE_FIRST);
    virtual void OnInitialUpdate();
    virtual void OnDraw(CDC* dc);
    CFrameWnd* GetParentFrame() const { return m_pFrame; }

protected:
    CFrameWnd* m_pFrame = nullptr;
};

// A view whose contents may be larger than its window.
class CScrollView : public CView {
    DECLARE_DYNAMIC(CScrollView)

public:
    void SetScrollSizes(int mapMode, SIZE total);
    CSize GetTotalSize() const { return m_totalSize; }
    // Makes the parent frame's client area the size of this view.
    void ResizeParentToFit(BOOL shrinkOnly = TRUE);

protected:
    CSize m_totalSize;
};

// A view that shows the controls of a dialog template.
class CFormView : public CScrollView {
    DECLARE_DYNAMIC(CFormView)

public:
    explicit CFormView(UINT templateId);

    BOOL Create(CFrameWnd* frame, UINT id = AFX_IDW_PANE_FIRST) override;
    void OnInitialUpdate() override;
    UINT GetTemplateId() const { return m_nIDTemplate; }

protected:
    static INT_PTR CALLBACK FormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    UINT m_nIDTemplate;
};
