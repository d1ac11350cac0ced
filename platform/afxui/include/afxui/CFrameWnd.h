// Frames and views: a top-level frame window whose client area its view
// fills, plain views, scrolling views and form views made from a dialog
// template. Documents, MDI frames, toolbars and status bars build on these.
#pragma once

#include "afxui/CDialog.h"
#include "platform_afxui_export.h"

// The id of a frame's first view pane.
#define AFX_IDW_PANE_FIRST 0xE900

// Asks the frame to show a text in its status bar: wParam a string id (its
// first line shows), or lParam the text itself.
#define WM_SETMESSAGESTRING 0x0362

// Frame styles: the document title goes into the caption.
#define FWS_ADDTOTITLE 0x00008000L
#define FWS_PREFIXTITLE 0x00040000L

class CView;
class CDocument;
struct CCreateContext;
class CPreviewView;
struct CPrintInfo;

class PLATFORM_AFXUI_EXPORT CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)

public:
    CFrameWnd() = default;
    ~CFrameWnd() override;

    // A top-level frame (WS_OVERLAPPEDWINDOW unless other styles are given).
    virtual BOOL Create(LPCSTR className, LPCSTR windowName, DWORD style = WS_OVERLAPPEDWINDOW,
                        const RECT& rect = CRect(0, 0, 0, 0), CWnd* parent = nullptr);
    // Sizes the view to the client area.
    virtual void RecalcLayout(BOOL notify = TRUE);
    // Gives the view its first update and shows the frame.
    virtual void InitialUpdateFrame(BOOL makeVisible = TRUE);
    // Makes the frame with the caption from the first line of the string
    // resourceId, and the view the context names.
    virtual BOOL LoadFrame(UINT resourceId, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* parent = nullptr, CCreateContext* context = nullptr);
    CView* GetActiveView() const { return m_pViewActive; }
    void SetActiveView(CView* view) { m_pViewActive = view; }
    // The document of the active view, or null.
    virtual CDocument* GetActiveDocument();
    // The caption: the title, with the active document's title when the
    // frame style asks for it.
    virtual void OnUpdateFrameTitle(BOOL addToTitle);
    void SetTitle(LPCSTR title) { m_strTitle = title ? title : ""; }
    const CString& GetTitle() const { return m_strTitle; }
    // Commands go to the active view (and its document), then to the frame,
    // then to the application.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    void OnSize(UINT type, int cx, int cy);
    void OnClose();
    // Before a pop-up of the menu opens, every item asks the command routing
    // for its state; an item without an update handler is enabled only when
    // some target handles its command (with m_bAutoMenuEnable).
    void OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu);
    // Remembers the highlighted item (0 when the menu closed) and shows its
    // prompt, or the idle text, in the status bar.
    void OnMenuSelect(UINT item, UINT flags, HMENU menu);
    // The first pane of the status bar gets the text (see WM_SETMESSAGESTRING).
    LRESULT OnSetMessageString(WPARAM id, LPARAM text);
    UINT GetTrackedCommand() const { return m_nIDTracking; }

    // The frame's own menu, loaded with its resource id; null without one.
    HMENU m_hMenuDefault = nullptr;
    BOOL m_bAutoMenuEnable = TRUE;

    // The frame deletes itself (and its view) when its window goes.
    BOOL m_bAutoDelete = FALSE;

protected:
    void PostNcDestroy() override;
    // The frame's WM_CREATE, with the context the creator passed: makes the
    // client; -1 fails the creation.
    virtual int OnCreate(LPCREATESTRUCT cs, CCreateContext* context);
    // Makes the context's view inside the frame.
    virtual BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context);
    static HMENU loadResourceMenu(UINT resourceId);
    // Makes the window of a frame (our frame class unless cs names one).
    BOOL createFrame(CREATESTRUCT& cs);
    // Places the frame's status bar, when shown; the rest of the client area.
    CRect layOutBars();
    // No other frame shows the document: closing this one closes it.
    bool showsAllViewsOf(CDocument& doc);

    // A frame that goes shows its own menu again, so a shared menu that it
    // showed stays with its owner.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    CView* m_pViewActive = nullptr;
    UINT m_nIDTracking = 0;
    CString m_strTitle;
    UINT m_nIDResource = 0;
    DWORD m_dwFrameStyle = 0;
    BOOL m_bOwnsView = FALSE;
    DECLARE_MESSAGE_MAP()
};

class PLATFORM_AFXUI_EXPORT CView : public CWnd {
    DECLARE_DYNAMIC(CView)

public:
    // A child view filling its frame, with the pane id.
    virtual BOOL Create(CFrameWnd* frame, UINT id = AFX_IDW_PANE_FIRST);
    // A view in another window of the frame (a splitter pane): the window is
    // a child of parent, the frame is the one whose commands it takes.
    virtual BOOL CreateChild(CWnd* parent, CFrameWnd* frame, const RECT& rect, UINT id);
    virtual void OnInitialUpdate();
    virtual void OnDraw(CDC* dc);
    // What the document changed: hint and hint object as UpdateAllViews got them.
    virtual void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject);
    // The view's frame became the active one (activate TRUE) or gave way to
    // another (FALSE); the two views are the one now active and the one that
    // was, either of them null.
    virtual void OnActivateView(BOOL activate, CView* activateView, CView* deactiveView) {}
    CFrameWnd* GetParentFrame() const { return m_pFrame; }
    CDocument* GetDocument() const { return m_pDocument; }

    // Printing. OnFilePrint runs a job: OnPreparePrinting (FALSE ends it
    // before anything prints), OnBeginPrinting, then for each page
    // OnPrepareDC and OnPrint between StartPage and EndPage, and
    // OnEndPrinting. OnFilePrintPreview shows the same pages, drawn the same
    // way, in a preview window over the view until its Close or Print.
    virtual BOOL OnPreparePrinting(CPrintInfo* info);
    virtual void OnBeginPrinting(CDC* dc, CPrintInfo* info) {}
    virtual void OnPrepareDC(CDC* dc, CPrintInfo* info) {}
    virtual void OnPrint(CDC* dc, CPrintInfo* info);
    virtual void OnEndPrinting(CDC* dc, CPrintInfo* info) {}
    // The preview closes: OnEndPrinting, then the view comes back.
    virtual void OnEndPrintPreview(CDC* dc, CPrintInfo* info, POINT point, CPreviewView* preview);
    // Gets the printer DC: the print dialog's, or the default printer's for
    // a preview or when the printer is known (m_bDirect); FALSE without one.
    BOOL DoPreparePrinting(CPrintInfo* info);
    // The preview of printView in a window of previewClass (a CPreviewView)
    // with the preview tool bar; FALSE when it could not start.
    BOOL DoPrintPreview(UINT toolBarId, CView* printView, CRuntimeClass* previewClass);
    void OnFilePrint();
    void OnFilePrintPreview();
    // The view's own map, then its document's.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    // A press in the view makes it its frame's active view, whose commands
    // the frame's menu and keys then reach.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    ~CView() override;

protected:
    friend class CDocument;
    friend class CFrameWnd;
    CFrameWnd* m_pFrame = nullptr;
    CDocument* m_pDocument = nullptr;
};

// A view whose contents may be larger than its window. The window's scroll
// bars show the part in view; the drawing is moved by the scroll position
// through OnPrepareDC's viewport origin. Sizes and positions are in logical
// units (MM_TEXT: pixels); a view that magnifies its contents maps them onto
// the window's pixels through DeviceScalePercent.
class PLATFORM_AFXUI_EXPORT CScrollView : public CView {
    DECLARE_DYNAMIC(CScrollView)

public:
    // Page and line steps left at sizeDefault are a tenth of the total and a
    // tenth of the page.
    static const SIZE sizeDefault;
    void SetScrollSizes(int mapMode, SIZE total, const SIZE& page = sizeDefault, const SIZE& line = sizeDefault);
    CSize GetTotalSize() const { return m_totalSize; }
    int GetMapMode() const { return m_nMapMode; }
    // The logical point at the window's top left corner.
    CPoint GetScrollPosition() const;
    // The same in the window's pixels: the scroll bars' positions.
    CPoint GetDeviceScrollPosition() const;
    // Brings the logical point to the top left corner, as far as the contents reach.
    void ScrollToPosition(POINT position);
    // Makes the parent frame's client area the size of this view.
    void ResizeParentToFit(BOOL shrinkOnly = TRUE);

    // Moves the drawing by the scroll position.
    virtual void OnPrepareDC(CDC* dc);
    // A scroll bar's code: the low byte for the horizontal bar, the high byte
    // for the vertical one, 0xFF for a bar that is not asked to move.
    virtual BOOL OnScroll(UINT scrollCode, UINT position, BOOL doScroll = TRUE);
    // Moves by the pixels, held inside the contents; FALSE when nothing moved.
    virtual BOOL OnScrollBy(CSize sizeScroll, BOOL doScroll = TRUE);

protected:
    // How many window pixels a hundred logical units take.
    virtual int DeviceScalePercent() const { return 100; }
    CSize toDevice(SIZE logical) const;
    CSize GetDeviceTotalSize() const { return toDevice(m_totalSize); }
    CSize GetDevicePageSize() const;
    CSize GetDeviceLineSize() const;
    // The client area as it is without scroll bars.
    CSize GetSizeWithoutBars() const;
    // Shows the bars the contents need, with the page the window holds, and
    // keeps the position inside the contents.
    void UpdateBars();
    void ScrollToDevicePosition(POINT position);

    LRESULT OnHScrollMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnVScrollMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnSizeMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnMouseWheelMessage(WPARAM wParam, LPARAM lParam);

    int m_nMapMode = MM_TEXT;
    CSize m_totalSize;
    CSize m_pageSize;  // as given; 0 for the default
    CSize m_lineSize;
    bool m_bInsideUpdate = false;

    DECLARE_MESSAGE_MAP()
};

// A view that shows the controls of a dialog template.
class PLATFORM_AFXUI_EXPORT CFormView : public CScrollView {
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
