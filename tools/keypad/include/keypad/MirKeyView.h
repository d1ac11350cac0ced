// The canvas of one keypad document: the white panel area with the keypad's
// background where the panel will show it, the keys and value boxes at panel
// size, and the controller that edits them with the mouse and the commands.
#pragma once

#include <memory>
#include <string>

#include "afxui/CDialog.h"
#include "afxui/CFrameWnd.h"
#include "keypad/MirKeyController.h"
#include "mvc/MvcCommand.h"

namespace keypad {

class CMirKeyDoc;

// The "Zoom" dialog: the zoom in percent, kept within the viewport's limits.
class CZoomDlg : public CDialog {
public:
    enum { IDD = 145, IDC_PERCENT = 1001 };
    explicit CZoomDlg(int percent, CWnd* parent = nullptr) : CDialog(IDD, parent), m_percent(percent) {}
    int GetPercent() const { return m_percent; }

protected:
    void DoDataExchange(CDataExchange* exchange) override;

private:
    int m_percent;
};

class CMirKeyView;

// Print preview: the page the printer would get, shrunk into the dialog;
// "Print..." ends it with IDOK so that the page is printed.
class CPrintPreviewDlg : public CDialog {
public:
    enum { IDD = 146, IDC_PAGE = 1002 };
    // The picture's size when the dialog has no control for it.
    static constexpr int kPictureWidth = 300;
    CPrintPreviewDlg(CMirKeyView& view, CWnd* parent = nullptr) : CDialog(IDD, parent), m_view(view) {}
    ~CPrintPreviewDlg() override;
    BOOL OnInitDialog() override;
    // The page's picture the dialog shows; null before it opens.
    HBITMAP GetPicture() const { return m_picture; }

private:
    CMirKeyView& m_view;
    HBITMAP m_picture = nullptr;
};

class CMirKeyView : public CScrollView, private IMvcObserver {
    DECLARE_DYNCREATE(CMirKeyView)

public:
    CMirKeyView() = default;
    ~CMirKeyView() override;

    CMirKeyDoc* GetDocument() const;
    // Null until the view's first update.
    CMirKeyViewport* GetViewport() { return m_viewport.get(); }
    CMirKeyController* GetController() { return m_controller.get(); }

    // Once per view: the viewport and its controller are made for the
    // document's keyboard and the canvas takes the panel's size.
    void OnInitialUpdate() override;
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
    void OnDraw(CDC* dc) override;
    // The scroll position's origin; every second preparation the canvas
    // takes the panel's size again.
    void OnPrepareDC(CDC* dc) override;
    // Mouse messages are offered to the controller's listeners first.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    void OnInsertButton();
    void OnInsertValue();
    void OnComponentProperties();
    void OnKeyboardProperties();
    void OnEditUndo();
    void OnEditRedo();
    void OnUpdateEditUndo(CCmdUI* ui);
    void OnUpdateEditRedo(CCmdUI* ui);
    // Delete, Cut, Copy and Paste of the selected components; the copy goes
    // to the clipboard, where every view and every keypad editor finds it.
    void OnEditDelete();
    void OnEditCut();
    void OnEditCopy();
    void OnEditPaste();
    void OnUpdateEditSelection(CCmdUI* ui);
    void OnUpdateEditPaste(CCmdUI* ui);
    // Zoom: the canvas, its drawing and the mouse follow the viewport's zoom.
    void SetZoom(int percent);
    void OnZoomNormal() { SetZoom(100); }
    void OnZoom50() { SetZoom(50); }
    void OnZoom75() { SetZoom(75); }
    void OnZoom200() { SetZoom(200); }
    // The whole panel in the window, at most at 100 %.
    void OnZoomToFit();
    // A zoom the user types in the "Zoom" dialog.
    void OnZoomCustom();
    // The selection's box fills the window (within the zoom's limits).
    void OnZoomToSelection();
    void OnUpdateZoomToSelection(CCmdUI* ui);
    // View > Grid shows or hides the grid's points.
    void OnViewGrid();
    void OnUpdateViewGrid(CCmdUI* ui);
    // The select tool: a waiting insertion, and panning, are given up.
    void OnSelectTool();
    // The pan tool: while it is on, a drag moves the canvas in the window.
    void OnPanTool();
    void OnUpdatePanTool(CCmdUI* ui);
    bool IsPanning() const { return m_panning; }
    // Prints the canvas (without grid and selection) on one page, on the
    // printer the user chooses, or the default one when direct; false when
    // nothing was printed.
    bool PrintCanvas(bool direct);
    void OnFilePrint() { PrintCanvas(false); }
    void OnFilePrintDirect() { PrintCanvas(true); }
    // The preview of the page; its "Print..." prints as File > Print does.
    void OnFilePrintPreview();
    // The page as printed, drawn on a DC of the page's size in pixels.
    void DrawPage(HDC dc, int pageWidth, int pageHeight);
    // The page in pixels of the printer of Print Setup, else of the default
    // printer; A4 at screen resolution without a printer.
    static SIZE DefaultPageSize();
    // Whether a transfer of the canvas talks to the panel now.
    bool TransferRuns();
    void OnDownloadToPanel();
    void OnCommunicationParameters();
    void OnCardFiles();
    void OnDownloadToCard();
    void OnUpdateDownloadToPanel(CCmdUI* ui);
    void OnUpdateCardFiles(CCmdUI* ui);
    void OnUpdateDownloadToCard(CCmdUI* ui);
    void OnUpdateAppExit(CCmdUI* ui);

private:
    // A model change repaints the canvas.
    void OnUpdate(void* sender, MvcCommand* message) override;
    LRESULT OnPaint(WPARAM, LPARAM);
    LRESULT OnEraseBkgnd(WPARAM, LPARAM) { return 1; }
    // The card writes are watched until they end.
    LRESULT OnTimer(WPARAM id, LPARAM);
    // The keypad's background, drawn as the panel will draw it: through a
    // one-bit bitmap on a 2-colour panel.
    void drawKeypadBackground(HDC dc);
    void drawGrid(HDC dc);
    // The canvas over the area at the zoom; editing adds grid, handles and
    // the drag's outline.
    void drawCanvas(HDC dc, const RECT& area, int zoom, bool editing, POINT scrolled);
    // The scroll bars' positions: the window pixel at the client's corner.
    POINT scrollPosition() const;
    bool printPage(HDC dc);
    void drawSymbols(HDC dc);
    void drawSelection(HDC dc);
    void refreshCanvasSize();
    // The context menu of the selection at the client point.
    void showContextMenu(int32_t x, int32_t y);
    // The controller's texts go to the main frame's status bar.
    void showStatus(int pane, const std::string& text);

    void refreshViewport();
    // A mouse message of the pan tool; false for those it leaves alone.
    bool panWith(UINT message, WPARAM wParam, LPARAM lParam);
    bool m_panning = false;
    POINT m_panFrom{0, 0};

    // 0 before the first preparation, then 2 and 1 by turns.
    int m_prepareCount = 0;
    std::unique_ptr<CMirKeyViewport> m_viewport;
    std::unique_ptr<CMirKeyController> m_controller;
    DECLARE_MESSAGE_MAP()
};

}  // namespace keypad
