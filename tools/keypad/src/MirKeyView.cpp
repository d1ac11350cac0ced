/*
 * Shows the keypad on a scrolling canvas and turns window messages and menu commands into work for
 * a controller, a viewport and a transfer, which are created on the first initial update. Mouse
 * input passes the pan tool, then the controller's event routing, then the ordinary handlers in
 * canvas units, and ends in a repaint. Screen, printer and print preview share one drawing routine
 * that differs by zoom, scroll position and whether the editor's marks are shown. Changes to the
 * model come back through an observer, which sizes the canvas again and repaints.
 */
#include "keypad/MirKeyView.h"

#include <algorithm>

#include "afxui/CCmdUI.h"
#include "afxui/CommandIds.h"
#include "afxui/Gdi.h"
#include "keypad/MirKeyApp.h"
#include "keypad/MirKeyDoc.h"
#include "keypad/KeypadImage.h"
#include "keypad/ModelSheet.h"
#include "win32ui/clipboard.h"
#include "win32ui/gdi.h"
#include "win32ui/print.h"
#include "win32/memory.h"
#include "win32/module.h"
#include "win32ui/menus.h"
#include "win32ui/messages.h"
#include "win32ui/windows.h"

namespace keypad {

namespace {

constexpr COLORREF kGridDot = RGB(160, 160, 160);
constexpr COLORREF kSelection = RGB(0, 0, 255);
constexpr UINT kContextMenus = 133;
constexpr UINT_PTR kCardWriteTimer = 1;
constexpr UINT kZoom100 = 44554;
constexpr UINT kZoom200 = 44555;
constexpr UINT kZoom50 = 44556;
constexpr UINT kZoom75 = 44557;
constexpr UINT kZoomCustom = 44558;
constexpr UINT kZoomToSelection = 44559;
constexpr UINT kZoomToFit = 44560;
constexpr UINT kSelectTool = 32772;
constexpr UINT kPanTool = 44562;
constexpr UINT kViewGrid = 44534;
constexpr UINT kZoomNormal = 44561;
constexpr UINT kCardWriteCheck = 500;
constexpr UINT kFilePrint = 57607;
constexpr UINT kFilePrintDirect = 57608;
constexpr UINT kFilePrintPreview = 57609;

// The clipboard format of copied keypad components.
UINT componentsFormat() {
    // Registered once per run. Windows gives the same number to every program that registers this
    // name, so copies can pass between running instances.
    static const UINT format = RegisterClipboardFormat("Keypad Pavimo Components");
    return format;
}

// The cast to a signed 16-bit value matters while the mouse is captured: a pointer left of the
// window arrives as 0xFFFB and must read as -5, not 65531.
int32_t pointX(LPARAM lParam) { return static_cast<int16_t>(LOWORD(lParam)); }
int32_t pointY(LPARAM lParam) { return static_cast<int16_t>(HIWORD(lParam)); }

}  // namespace

IMPLEMENT_DYNCREATE(CMirKeyView, CScrollView)

BEGIN_MESSAGE_MAP(CMirKeyView, CScrollView)
    ON_MESSAGE(WM_PAINT, OnPaint)
    ON_MESSAGE(WM_ERASEBKGND, OnEraseBkgnd)
    ON_COMMAND(ID_INSERT_BUTTON, OnInsertButton)
    ON_COMMAND(ID_INSERT_VALUE, OnInsertValue)
    ON_COMMAND(ID_KEY_PROPERTIES, OnComponentProperties)
    ON_COMMAND(ID_KEYBOARD_PROPERTIES, OnKeyboardProperties)
    ON_COMMAND(ID_EDIT_UNDO, OnEditUndo)
    ON_COMMAND(ID_EDIT_REDO, OnEditRedo)
    ON_UPDATE_COMMAND_UI(ID_EDIT_UNDO, OnUpdateEditUndo)
    ON_UPDATE_COMMAND_UI(ID_EDIT_REDO, OnUpdateEditRedo)
    ON_COMMAND(ID_EDIT_CLEAR, OnEditDelete)
    ON_COMMAND(ID_EDIT_CUT, OnEditCut)
    ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
    ON_COMMAND(ID_EDIT_PASTE, OnEditPaste)
    ON_UPDATE_COMMAND_UI(ID_EDIT_CLEAR, OnUpdateEditSelection)
    ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, OnUpdateEditSelection)
    ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateEditSelection)
    ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, OnUpdateEditPaste)
    ON_COMMAND(ID_DOWNLOAD_PANEL, OnDownloadToPanel)
    ON_COMMAND(ID_COMM_PARAMETERS, OnCommunicationParameters)
    ON_COMMAND(ID_CARD_FILES, OnCardFiles)
    ON_COMMAND(ID_DOWNLOAD_CARD, OnDownloadToCard)
    ON_UPDATE_COMMAND_UI(ID_DOWNLOAD_PANEL, OnUpdateDownloadToPanel)
    ON_UPDATE_COMMAND_UI(ID_CARD_FILES, OnUpdateCardFiles)
    ON_UPDATE_COMMAND_UI(ID_DOWNLOAD_CARD, OnUpdateDownloadToCard)
    ON_UPDATE_COMMAND_UI(ID_APP_EXIT, OnUpdateAppExit)
    ON_MESSAGE(WM_TIMER, OnTimer)
    ON_COMMAND(kZoomNormal, OnZoomNormal)
    ON_COMMAND(kZoom100, OnZoomNormal)
    ON_COMMAND(kZoom50, OnZoom50)
    ON_COMMAND(kZoom75, OnZoom75)
    ON_COMMAND(kZoom200, OnZoom200)
    ON_COMMAND(kZoomToFit, OnZoomToFit)
    ON_COMMAND(kZoomCustom, OnZoomCustom)
    ON_COMMAND(kZoomToSelection, OnZoomToSelection)
    ON_UPDATE_COMMAND_UI(kZoomToSelection, OnUpdateZoomToSelection)
    ON_COMMAND(kSelectTool, OnSelectTool)
    ON_COMMAND(kPanTool, OnPanTool)
    ON_UPDATE_COMMAND_UI(kPanTool, OnUpdatePanTool)
    ON_COMMAND(kViewGrid, OnViewGrid)
    ON_UPDATE_COMMAND_UI(kViewGrid, OnUpdateViewGrid)
    ON_COMMAND(kFilePrint, OnFilePrint)
    ON_COMMAND(kFilePrintDirect, OnFilePrintDirect)
    ON_COMMAND(kFilePrintPreview, OnFilePrintPreview)
END_MESSAGE_MAP()

CMirKeyView::~CMirKeyView() {
    // A viewport exists exactly when this view was added as an observer, so the test also covers a
    // view that was never initialised. Without the removal the model would go on notifying a
    // destroyed view.
    if (m_viewport) m_viewport->GetModel().RemoveObserver(this);
}

CMirKeyDoc* CMirKeyView::GetDocument() const { return dynamic_cast<CMirKeyDoc*>(CView::GetDocument()); }

void CMirKeyView::OnInitialUpdate() {
    CMirKeyDoc* doc = GetDocument();
    // A second initial update must not build everything again, or the view would be registered as
    // an observer twice.
    if (doc != nullptr && !m_viewport) {
        m_viewport = std::make_unique<CMirKeyViewport>(doc->GetModel());
        m_viewport->OnInitialUpdate();
        m_controller = std::make_unique<CMirKeyController>(*m_viewport);
        // The callbacks below hold this bare pointer as well as the view itself, so both have to
        // stay valid for as long as the controller can call them.
        CMirKeyViewport* viewport = m_viewport.get();
        m_controller->SetStatusSink([this](int pane, const std::string& text) { showStatus(pane, text); });
        m_controller->SetModelSheet([viewport](CMirKeyModel& model) { return ShowModelProperties(model, *viewport); });
        // The transfer gets a callback that writes the current keypad to the path it names. It
        // reports false when the view has no document of the expected type.
        m_controller->AttachTransfer(std::make_unique<CKeypadTransfer>([this, viewport](const std::string& path) {
            CMirKeyDoc* document = GetDocument();
            return document != nullptr &&
                   WriteKeypadImage(document->GetModel(), *viewport, document->GetTitle().GetString(), path);
        }));
        doc->GetModel().AddObserver(this);
    }
    CScrollView::OnInitialUpdate();
}

// The text is dropped quietly when there is no application, when the main window is not a
// CMainFrame, or before the status bar has a window.
void CMirKeyView::showStatus(int pane, const std::string& text) {
    CWinApp* app = AfxGetApp();
    auto* frame = app ? dynamic_cast<CMainFrame*>(app->m_pMainWnd) : nullptr;
    if (frame != nullptr && frame->GetStatusBar().GetSafeHwnd() != nullptr)
        frame->GetStatusBar().SetPaneText(pane, text.c_str());
}

void CMirKeyView::OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) {
    refreshCanvasSize();
    CScrollView::OnUpdate(sender, hint, hintObject);
}

// Reached through the model's observer list. The panel may have changed size, so the scroll range
// is renewed before the repaint; without a window there is nothing to invalidate.
void CMirKeyView::OnUpdate(void*, MvcCommand*) {
    refreshCanvasSize();
    if (m_hWnd != nullptr) Invalidate(TRUE);
}

// The scroll sizes are the canvas sizes after zooming, in device pixels, so this has to run again
// whenever the zoom or the panel size changes.
void CMirKeyView::refreshCanvasSize() {
    if (!m_viewport) return;
    SetScrollSizes(MM_TEXT, CSize(m_viewport->LogicalToDevice(m_viewport->GetVirtualWidth()),
                                  m_viewport->LogicalToDevice(m_viewport->GetVirtualHeight())));
}

// Mouse messages are taken over here once a controller exists, and other messages go on to the
// base class. The pan tool and the controller's routing each get a chance to consume a mouse
// message; if one does, the steps below, including the repaint, are skipped.
LRESULT CMirKeyView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    const bool mouse = message == WM_LBUTTONDOWN || message == WM_LBUTTONUP || message == WM_LBUTTONDBLCLK ||
                       message == WM_RBUTTONDBLCLK || message == WM_MOUSEMOVE || message == WM_RBUTTONDOWN ||
                       message == WM_RBUTTONUP;
    // The canvas is sized from the panel again before the scroll bars follow the new size.
    if (message == WM_SIZE) refreshViewport();
    if (!mouse || !m_controller) return CScrollView::WindowProc(message, wParam, lParam);
    if (m_panning && panWith(message, wParam, lParam)) return 0;
    if (m_controller->RouteEvent(message, wParam, lParam)) return 0;
    // The canvas starts at the corner, moved by the scroll bars; the zoom sizes its units.
    const POINT scrolled = scrollPosition();
    // Undoes the mapping that drawCanvas sets up. With the pointer at 120, a scroll position of 50
    // and a canvas starting at 20, the point lies 150 pixels into the canvas, which at a zoom of
    // 200 is canvas unit 75.
    const int32_t x = m_viewport->DeviceToLogical(pointX(lParam) + scrolled.x - m_viewport->CanvasLeft());
    const int32_t y = m_viewport->DeviceToLogical(pointY(lParam) + scrolled.y - m_viewport->CanvasTop());
    // A drag whose release went to another window ends without a change.
    if (message == WM_MOUSEMOVE && (wParam & MK_LBUTTON) == 0) m_controller->CancelDrag();
    switch (message) {
    case WM_LBUTTONDOWN:
        m_controller->OnLButtonDown(x, y);
        // The capture is taken only if the press really began a drag, so that moves and the
        // release still arrive here when the pointer leaves the window.
        if (m_controller->IsDragging()) ::SetCapture(m_hWnd);
        break;
    case WM_LBUTTONUP:
        m_controller->OnLButtonUp(x, y);
        if (::GetCapture() == m_hWnd) ::ReleaseCapture();
        break;
    case WM_LBUTTONDBLCLK: m_controller->OnComponentProperties(); break;
    case WM_RBUTTONDBLCLK: m_controller->OnToggleState(); break;
    case WM_MOUSEMOVE: m_controller->OnMouseMove(x, y); break;
    case WM_RBUTTONDOWN: m_controller->OnRButtonDown(x, y); break;
    // The menu needs plain client coordinates for placing it on the screen, so the raw message
    // values are passed instead of the canvas units.
    case WM_RBUTTONUP: showContextMenu(pointX(lParam), pointY(lParam)); break;
    }
    Invalidate(TRUE);
    return 0;
}

void CMirKeyView::showContextMenu(int32_t x, int32_t y) {
    // A negative value means that no menu belongs to the current state; otherwise it is the index
    // of the submenu to show.
    const int popup = m_controller->GetContextMenuPopup();
    if (popup < 0) return;
    const HMENU menus = LoadMenu(GetModuleHandle(nullptr), MAKEINTRESOURCE(kContextMenus));
    if (menus == nullptr) return;
    POINT at{x, y};
    ::ClientToScreen(m_hWnd, &at);
    // The chosen command is returned instead of being sent, and is zero if the menu is dismissed.
    // That allows the menu to be destroyed before the command runs, which may open a dialog.
    const UINT command = static_cast<UINT>(TrackPopupMenu(GetSubMenu(menus, popup), TPM_RETURNCMD | TPM_RIGHTBUTTON,
                                                          at.x, at.y, 0, m_hWnd, nullptr));
    DestroyMenu(menus);
    if (command != 0) SendMessage(WM_COMMAND, command, 0);
}

LRESULT CMirKeyView::OnPaint(WPARAM, LPARAM) {
    PAINTSTRUCT paint{};
    const HDC dc = BeginPaint(m_hWnd, &paint);
    if (dc != nullptr) {
        // The canvas is drawn off the screen and shown at once, so a repaint
        // never shows the white canvas before the keys.
        CRect client;
        GetClientRect(&client);
        const HDC memory = CreateCompatibleDC(dc);
        // A minimised window has an empty client area, so at least one pixel each way is
        // requested.
        const HBITMAP buffer = CreateCompatibleBitmap(dc, std::max<LONG>(1, client.Width()), std::max<LONG>(1, client.Height()));
        const bool buffered = memory != nullptr && buffer != nullptr;
        const HGDIOBJ old = buffered ? SelectObject(memory, reinterpret_cast<HGDIOBJ>(buffer)) : nullptr;
        CDC canvas;
        // If either buffer object could not be created, the drawing goes straight to the window,
        // so the view still paints.
        canvas.Attach(buffered ? memory : dc);
        OnPrepareDC(&canvas);
        OnDraw(&canvas);
        // The wrapper must let go of the context before it is destroyed, because the context is
        // released further down by EndPaint or DeleteDC.
        canvas.Detach();
        if (buffered) {
            BitBlt(dc, 0, 0, client.Width(), client.Height(), memory, 0, 0, SRCCOPY);
            // Puts the context's own bitmap back, since a bitmap that is still selected cannot be
            // deleted.
            SelectObject(memory, old);
        }
        if (buffer != nullptr) DeleteObject(reinterpret_cast<HGDIOBJ>(buffer));
        if (memory != nullptr) DeleteDC(memory);
    }
    EndPaint(m_hWnd, &paint);
    return 0;
}

void CMirKeyView::OnDraw(CDC* dc) {
    if (dc == nullptr || !m_viewport) return;
    CRect client;
    GetClientRect(&client);
    drawCanvas(dc->GetSafeHdc(), client, m_viewport->GetZoom(), true, scrollPosition());
}

POINT CMirKeyView::scrollPosition() const {
    const CPoint position = GetDeviceScrollPosition();
    return POINT{position.x, position.y};
}

void CMirKeyView::OnPrepareDC(CDC* dc) {
    CScrollView::OnPrepareDC(dc);
    // Every second preparation the canvas is checked against the panel.
    if (m_prepareCount == 0 || m_prepareCount == 1) {
        refreshViewport();
        m_prepareCount = 2;
    } else {
        m_prepareCount = 1;
    }
}

// Takes the panel size from the model into the viewport first, because the canvas size compared
// below is computed from it.
void CMirKeyView::refreshViewport() {
    if (!m_viewport) return;
    const CMirKeyModel& model = m_viewport->GetModel();
    m_viewport->SetPanelSize(model.GetIntProperty(CMirKeyModel::PanelWidth),
                             model.GetIntProperty(CMirKeyModel::PanelHeight));
    // Setting the same sizes again would repaint the window while it paints.
    const CSize canvas(m_viewport->LogicalToDevice(m_viewport->GetVirtualWidth()),
                       m_viewport->LogicalToDevice(m_viewport->GetVirtualHeight()));
    if (canvas.cx != GetTotalSize().cx || canvas.cy != GetTotalSize().cy) refreshCanvasSize();
}

// Draws the canvas for the screen, the printer and the preview. The mapping mode and origin are
// changed on the way and put back at the end. With editing off, the rulers' offset, the grid and
// the selection are left out.
void CMirKeyView::drawCanvas(HDC hdc, const RECT& area, int zoom, bool editing, POINT scrolled) {
    // The area is in the DC's pixels, whatever origin its preparation gave it.
    POINT oldOrigin{};
    SetViewportOrgEx(hdc, 0, 0, &oldOrigin);
    const HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    // The area is given in pixels, so it is cleared before the zoom mapping is set.
    FillRect(hdc, &area, white);
    DeleteObject(reinterpret_cast<HGDIOBJ>(white));
    // Everything below is drawn in panel pixels, mapped by the zoom and
    // moved by the scroll position.
    // On the screen the canvas starts beside the rulers that show; on paper at the corner.
    const int left = editing ? m_viewport->CanvasLeft() : 0;
    const int top = editing ? m_viewport->CanvasTop() : 0;
    SetViewportOrgEx(hdc, left - scrolled.x, top - scrolled.y, nullptr);
    // The extents below take effect only in a mode that allows free scaling, so the mode is set
    // first. A window of 100 against a viewport of 150 puts unit 40 at pixel 60.
    const int oldMode = SetMapMode(hdc, MM_ANISOTROPIC);
    SetWindowExtEx(hdc, 100, 100, nullptr);
    SetViewportExtEx(hdc, zoom, zoom, nullptr);
    drawKeypadBackground(hdc);
    // The grid and the selection are the editor's, not the panel's.
    if (editing && m_viewport->IsGridVisible()) drawGrid(hdc);
    // The symbols come after the grid, so grid points stay behind the keys, and before the
    // selection, so its handles remain visible.
    drawSymbols(hdc);
    if (editing) drawSelection(hdc);
    SetMapMode(hdc, oldMode);
    SetViewportOrgEx(hdc, oldOrigin.x, oldOrigin.y, nullptr);
}

void CMirKeyView::SetZoom(int percent) {
    if (!m_viewport) return;
    // The new zoom must be in place before the canvas size is worked out from it.
    m_viewport->SetZoom(percent);
    refreshCanvasSize();
    if (m_hWnd != nullptr) Invalidate(TRUE);
}

// Picks the largest whole percentage at which the canvas fits the window both ways, but no more
// than 100. A window of 500 by 400 and a canvas of 640 by 400 give 78 and 100, so the zoom becomes
// 78. The 64-bit products keep the multiplication from overflowing.
void CMirKeyView::OnZoomToFit() {
    if (!m_viewport || m_viewport->GetVirtualWidth() <= 0 || m_viewport->GetVirtualHeight() <= 0) return;
    CRect client;
    GetClientRect(&client);
    const int across = static_cast<int>(int64_t(client.Width()) * 100 / m_viewport->GetVirtualWidth());
    const int down = static_cast<int>(int64_t(client.Height()) * 100 / m_viewport->GetVirtualHeight());
    SetZoom(std::min({across, down, 100}));
}

void CZoomDlg::DoDataExchange(CDataExchange* exchange) {
    CDialog::DoDataExchange(exchange);
    DDX_Text(exchange, IDC_PERCENT, m_percent);
    // A value outside the viewport's limits is refused while the dialog is open, so GetPercent
    // gives a usable zoom after OK.
    DDV_MinMaxInt(exchange, m_percent, diagram::CODViewport::kMinZoom, diagram::CODViewport::kMaxZoom);
}

void CMirKeyView::OnZoomCustom() {
    if (!m_viewport) return;
    CZoomDlg dialog(m_viewport->GetZoom(), this);
    if (dialog.DoModal() == IDOK) SetZoom(dialog.GetPercent());
}

// Joins the bounds of the selected components into one box and chooses the zoom at which it fills
// the window. A box of 160 by 80 in a window of 800 by 600 allows 500 across and 750 down, so 500
// is taken before the limits are applied.
void CMirKeyView::OnZoomToSelection() {
    if (!m_controller || m_controller->GetSelection().empty()) return;
    diagram::ODRect box = m_controller->GetSelection().front()->GetBounds();
    for (const diagram::CODComponent* component : m_controller->GetSelection()) {
        const diagram::ODRect& b = component->GetBounds();
        box = {std::min(box.left, b.left), std::min(box.top, b.top), std::max(box.right, b.right),
               std::max(box.bottom, b.bottom)};
    }
    CRect client;
    GetClientRect(&client);
    // A box without width or height would be a zero divisor below.
    if (box.Width() <= 0 || box.Height() <= 0) return;
    const int64_t across = int64_t(client.Width()) * 100 / box.Width();
    const int64_t down = int64_t(client.Height()) * 100 / box.Height();
    // Clamped while still 64 bits wide, so that a tiny box cannot overflow the int.
    SetZoom(static_cast<int>(std::clamp<int64_t>(std::min(across, down), diagram::CODViewport::kMinZoom,
                                                 diagram::CODViewport::kMaxZoom)));
}

void CMirKeyView::OnUpdateZoomToSelection(CCmdUI* ui) { ui->Enable(m_controller && !m_controller->GetSelection().empty()); }

void CMirKeyView::OnViewGrid() {
    if (!m_viewport) return;
    m_viewport->SetGridVisible(!m_viewport->IsGridVisible());
    if (m_hWnd != nullptr) Invalidate(TRUE);
}

void CMirKeyView::OnUpdateViewGrid(CCmdUI* ui) {
    ui->Enable(m_viewport != nullptr);
    ui->SetCheck(m_viewport && m_viewport->IsGridVisible() ? 1 : 0);
}

// Leaves both special modes, panning and a pending insertion, so the next click selects.
void CMirKeyView::OnSelectTool() {
    m_panning = false;
    if (m_controller) m_controller->CancelInsert();
}

// Choosing the tool again switches it off. Switching it on drops a pending insertion, as the left
// button would otherwise have two meanings.
void CMirKeyView::OnPanTool() {
    m_panning = !m_panning;
    if (m_panning && m_controller) m_controller->CancelInsert();
}

void CMirKeyView::OnUpdatePanTool(CCmdUI* ui) {
    ui->Enable(m_viewport != nullptr);
    ui->SetCheck(m_panning ? 1 : 0);
}

// Returns true for messages the tool has used up. False sends the message on to the controller,
// which happens for right clicks, double clicks and moves with no left button down.
bool CMirKeyView::panWith(UINT message, WPARAM wParam, LPARAM lParam) {
    const POINT at{pointX(lParam), pointY(lParam)};
    switch (message) {
    case WM_LBUTTONDOWN:
        m_panFrom = at;
        ::SetCapture(m_hWnd);
        return true;
    case WM_MOUSEMOVE: {
        if ((wParam & MK_LBUTTON) == 0) return false;
        // The canvas follows the pointer, so the position moves the other way.
        const CPoint position = GetDeviceScrollPosition();
        ScrollToDevicePosition(POINT{position.x + m_panFrom.x - at.x, position.y + m_panFrom.y - at.y});
        // The start point follows the pointer, so each move scrolls by the last step only. From
        // position 50, dragging from 100 to 110 scrolls to 40, and a further move to 115 scrolls
        // to 35.
        m_panFrom = at;
        return true;
    }
    case WM_LBUTTONUP:
        if (::GetCapture() == m_hWnd) ::ReleaseCapture();
        return true;
    default: return false;
    }
}

// Draws the background in panel pixels on a bitmap of its own and stretches the result onto the
// canvas. DrawBackground expects the keypad's corner at the origin, which the separate bitmap
// provides.
void CMirKeyView::drawKeypadBackground(HDC dc) {
    const CMirKeyModel& model = m_viewport->GetModel();
    const PanelRect symbols = model.GetSymbolsRect(*m_viewport);
    const PanelRect keypad = model.GetKeypadRect(*m_viewport);
    // Without symbols the right and bottom edges are -1, and the inverted rectangle would ask for
    // a bitmap of negative size.
    if (symbols.right > 0 && symbols.bottom > 0) {
        const int width = keypad.right - keypad.left;
        const int height = keypad.bottom - keypad.top;
        // With fewer than three colours the bitmap has one bit per pixel, and GDI then shows it in
        // the text and background colours of the target context.
        const bool twoColours = model.GetPalette().GetColorCount() < 3;
        const HDC memory = CreateCompatibleDC(dc);
        const HBITMAP bitmap = twoColours ? CreateBitmap(width, height, 1, 1, nullptr)
                                          : CreateCompatibleBitmap(dc, width, height);
        if (memory != nullptr && bitmap != nullptr) {
            const HGDIOBJ old = SelectObject(memory, reinterpret_cast<HGDIOBJ>(bitmap));
            model.DrawBackground(memory, symbols, keypad);
            const int left = diagram::RoundHalfAway(m_viewport->PixelToLogicalX(keypad.left));
            const int top = diagram::RoundHalfAway(m_viewport->PixelToLogicalY(keypad.top));
            const int right = diagram::RoundHalfAway(m_viewport->PixelToLogicalX(keypad.right));
            const int bottom = diagram::RoundHalfAway(m_viewport->PixelToLogicalY(keypad.bottom));
            StretchBlt(dc, left, top, right - left, bottom - top, memory, 0, 0, width, height, SRCCOPY);
            SelectObject(memory, old);
        }
        if (bitmap != nullptr) DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
        if (memory != nullptr) DeleteDC(memory);
    }
}

void CMirKeyView::drawGrid(HDC dc) {
    const CMirKeyModel& model = m_viewport->GetModel();
    // The grid's points over the panel.
    const int gridWidth = m_viewport->GetGridWidth();
    const int gridHeight = m_viewport->GetGridHeight();
    const int panelWidth = model.GetIntProperty(CMirKeyModel::PanelWidth);
    const int panelHeight = model.GetIntProperty(CMirKeyModel::PanelHeight);
    if (gridWidth < 4 || gridHeight < 4) return;  // a denser grid would only grey the canvas
    // Both ends are included: a panel of 640 by 400 with a grid of 8 by 16 has 81 by 26 points.
    // Only white pixels are dotted, so a coloured background or picture keeps its look.
    for (int y = 0; y <= panelHeight; y += gridHeight)
        for (int x = 0; x <= panelWidth; x += gridWidth)
            if (GetPixel(dc, x, y) == RGB(255, 255, 255)) SetPixel(dc, x, y, kGridDot);
}

// Symbols are painted in the order the model holds them, so where two overlap the later one is on
// top.
void CMirKeyView::drawSymbols(HDC dc) {
    for (CODMirSymbol* symbol : m_viewport->GetModel().GetSymbols()) {
        const LONG x = symbol->GetPanelX(*m_viewport);
        const LONG y = symbol->GetPanelY(*m_viewport);
        const LONG w = symbol->GetPanelWidth(*m_viewport);
        const LONG h = symbol->GetPanelHeight(*m_viewport);
        symbol->DrawFace(dc, RECT{x, y, x + w, y + h});
    }
}

void CMirKeyView::drawSelection(HDC dc) {
    const HBRUSH brush = CreateSolidBrush(kSelection);
    for (diagram::CODComponent* component : m_controller->GetSelection()) {
        const diagram::ODRect& b = component->GetBounds();
        // Small handles at the corners, as the mouse grabs them.
        for (const POINT corner : {POINT{b.left, b.top}, POINT{b.right, b.top}, POINT{b.left, b.bottom},
                                   POINT{b.right, b.bottom}}) {
            // Right and bottom are exclusive, so a corner at 100 gives a handle from 98 to 102,
            // five pixels wide and centred on the corner.
            const RECT handle{corner.x - 2, corner.y - 2, corner.x + 3, corner.y + 3};
            FillRect(dc, &handle, brush);
        }
    }
    DeleteObject(reinterpret_cast<HGDIOBJ>(brush));
    // The outline of a drag: where the components would go.
    const HPEN pen = CreatePen(PS_DOT, 1, kSelection);
    const HGDIOBJ oldPen = SelectObject(dc, reinterpret_cast<HGDIOBJ>(pen));
    // The empty brush keeps Rectangle from filling the outlines and hiding the keys beneath them.
    const HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    for (const diagram::ODRect& r : m_controller->GetDragRects()) Rectangle(dc, r.left, r.top, r.right, r.bottom);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(reinterpret_cast<HGDIOBJ>(pen));
}

// This and the next commands pass straight to the controller. It exists only after the initial
// update, so a command that arrives sooner does nothing.
void CMirKeyView::OnInsertButton() {
    if (m_controller) m_controller->OnInsertButton();
}

void CMirKeyView::OnInsertValue() {
    if (m_controller) m_controller->OnInsertValue();
}

void CMirKeyView::OnComponentProperties() {
    if (m_controller) m_controller->OnComponentProperties();
}

void CMirKeyView::OnKeyboardProperties() {
    if (m_controller) m_controller->OnKeyboardProperties();
}

void CMirKeyView::OnEditUndo() {
    if (m_controller) m_controller->OnUndo();
}

void CMirKeyView::OnEditRedo() {
    if (m_controller) m_controller->OnRedo();
}

void CMirKeyView::OnEditDelete() {
    if (m_controller) m_controller->DeleteSelection();
}

// The copy has to come first, since deleting takes away the selection it is made from.
void CMirKeyView::OnEditCut() {
    OnEditCopy();
    OnEditDelete();
}

void CMirKeyView::OnEditCopy() {
    if (!m_controller) return;
    const std::vector<BYTE> copy = m_controller->CopySelection();
    // The copy is made before the clipboard is opened, so an empty selection leaves the
    // clipboard's contents alone.
    if (copy.empty() || !OpenClipboard(m_hWnd)) return;
    EmptyClipboard();
    if (const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, copy.size())) {
        if (void* bytes = GlobalLock(block)) {
            std::copy(copy.begin(), copy.end(), static_cast<BYTE*>(bytes));
            GlobalUnlock(block);
            // Once this succeeds the block belongs to the system and must not be freed here. Only
            // a block that could not be locked is still ours to release.
            SetClipboardData(componentsFormat(), block);
        } else {
            GlobalFree(block);
        }
    }
    CloseClipboard();
}

// The block stays the clipboard's property, so its bytes are copied out under the lock and the
// clipboard is closed before the controller inserts anything.
void CMirKeyView::OnEditPaste() {
    if (!m_controller || !OpenClipboard(m_hWnd)) return;
    std::vector<BYTE> copy;
    if (const HGLOBAL block = GetClipboardData(componentsFormat())) {
        if (const void* bytes = GlobalLock(block)) {
            const auto* first = static_cast<const BYTE*>(bytes);
            // GlobalSize can report more than was requested when the block was allocated, so the
            // vector may end in a few extra bytes.
            copy.assign(first, first + GlobalSize(block));
            GlobalUnlock(block);
        }
    }
    CloseClipboard();
    if (!copy.empty()) m_controller->PasteCopy(std::move(copy));
}

void CMirKeyView::OnUpdateEditSelection(CCmdUI* ui) { ui->Enable(m_controller && !m_controller->GetSelection().empty()); }

// Asks only whether the format is present, which needs no opened clipboard and so suits a menu
// update.
void CMirKeyView::OnUpdateEditPaste(CCmdUI* ui) { ui->Enable(IsClipboardFormatAvailable(componentsFormat())); }

void CMirKeyView::OnUpdateEditUndo(CCmdUI* ui) {
    ui->Enable(m_viewport && m_viewport->GetModel().GetTransactions().PeekUndo() != nullptr);
}

void CMirKeyView::OnUpdateEditRedo(CCmdUI* ui) {
    ui->Enable(m_viewport && m_viewport->GetModel().GetTransactions().PeekRedo() != nullptr);
}

}  // namespace keypad

namespace keypad {

// True while the transfer is in use. The document's SaveModified and the exit command both rely on
// it to keep the program open until the transfer is done.
bool CMirKeyView::TransferRuns() {
    CKeypadTransfer* transfer = m_controller ? m_controller->GetTransfer() : nullptr;
    return transfer != nullptr && transfer->IsUsed();
}

void CMirKeyView::OnDownloadToPanel() {
    if (CKeypadTransfer* transfer = m_controller ? m_controller->GetTransfer() : nullptr)
        if (transfer->CanDownloadToPanel()) transfer->DownloadToPanel();
}

void CMirKeyView::OnCommunicationParameters() {
    if (CKeypadTransfer* transfer = m_controller ? m_controller->GetTransfer() : nullptr)
        transfer->CommunicationParameters();
}

void CMirKeyView::OnCardFiles() {
    if (CKeypadTransfer* transfer = m_controller ? m_controller->GetTransfer() : nullptr)
        if (!transfer->IsUsed()) transfer->CardFiles();
}

void CMirKeyView::OnDownloadToCard() {
    CKeypadTransfer* transfer = m_controller ? m_controller->GetTransfer() : nullptr;
    if (transfer == nullptr || !transfer->CanDownloadToCard()) return;
    transfer->DownloadToCard();
    // Card writes are watched by polling: if the first poll reports work in progress, a timer asks
    // again every 500 milliseconds.
    if (transfer->PollCardWrites()) SetTimer(m_hWnd, kCardWriteTimer, kCardWriteCheck, nullptr);
}

LRESULT CMirKeyView::OnTimer(WPARAM id, LPARAM) {
    if (id != kCardWriteTimer) return 0;
    CKeypadTransfer* transfer = m_controller ? m_controller->GetTransfer() : nullptr;
    // The timer ends itself with the first poll that reports nothing left, or when the transfer is
    // gone. The next card download starts it again.
    if (transfer == nullptr || !transfer->PollCardWrites()) KillTimer(m_hWnd, kCardWriteTimer);
    return 0;
}

void CMirKeyView::OnUpdateDownloadToPanel(CCmdUI* ui) {
    CKeypadTransfer* transfer = m_controller ? m_controller->GetTransfer() : nullptr;
    ui->Enable(transfer != nullptr && transfer->CanDownloadToPanel());
}

void CMirKeyView::OnUpdateCardFiles(CCmdUI* ui) { ui->Enable(m_controller && m_controller->GetTransfer() && !TransferRuns()); }

void CMirKeyView::OnUpdateDownloadToCard(CCmdUI* ui) {
    CKeypadTransfer* transfer = m_controller ? m_controller->GetTransfer() : nullptr;
    ui->Enable(transfer != nullptr && transfer->CanDownloadToCard());
}

void CMirKeyView::OnUpdateAppExit(CCmdUI* ui) { ui->Enable(!TransferRuns()); }

}  // namespace keypad

namespace keypad {

// Prints one page and tells whether the job went through. Direct printing tries the printer chosen
// in Print Setup, then the default one without a dialog; otherwise the print dialog opens, and
// cancelling it gives false.
bool CMirKeyView::PrintCanvas(bool direct) {
    if (!m_viewport) return false;
    auto* app = dynamic_cast<CMirKeyApp*>(AfxGetApp());
    // Printing directly goes to the printer of Print Setup, or the default one.
    if (direct && app != nullptr)
        if (const HDC chosen = app->CreateChosenPrinterDC()) {
            const bool printed = printPage(chosen);
            DeleteDC(chosen);
            return printed;
        }
    PRINTDLG dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = m_hWnd;
    dialog.Flags = PD_RETURNDC | PD_NOSELECTION | PD_NOPAGENUMS | (direct ? PD_RETURNDEFAULT : 0);
    dialog.nFromPage = dialog.nToPage = dialog.nMinPage = dialog.nMaxPage = 1;
    // Stored printer settings are lent only when the dialog is shown, because PD_RETURNDEFAULT
    // requires both device handles to be null.
    if (app != nullptr && !direct) app->LendPrinter(dialog);
    const BOOL chosen = PrintDlg(&dialog);
    // After the dialog the device handles are left to KeepPrinter. In the other successful case
    // nobody takes them over, so they are freed here.
    if (chosen && app != nullptr && !direct) {
        app->KeepPrinter(dialog);
    } else if (chosen) {
        if (dialog.hDevMode) GlobalFree(dialog.hDevMode);
        if (dialog.hDevNames) GlobalFree(dialog.hDevNames);
    }
    if (!chosen || dialog.hDC == nullptr) return false;
    const bool printed = printPage(dialog.hDC);
    // A context obtained with PD_RETURNDC belongs to the caller, and printPage does not delete it.
    DeleteDC(dialog.hDC);
    return printed;
}

// Runs a whole print job of a single page named after the document. The title is held in a local
// string because the job description only points to its characters.
bool CMirKeyView::printPage(HDC dc) {
    CMirKeyDoc* document = GetDocument();
    const std::string title = document != nullptr ? document->GetTitle().GetString() : "";
    const DOCINFO job{sizeof(DOCINFO), title.c_str(), nullptr, nullptr, 0};
    if (StartDoc(dc, &job) <= 0) return false;
    if (StartPage(dc) <= 0) {
        // The job is already open at this point, so it is cancelled rather than left waiting
        // without a page.
        AbortDoc(dc);
        return false;
    }
    DrawPage(dc, GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, VERTRES));
    EndPage(dc);
    EndDoc(dc);
    return true;
}

// Used by both the printer and the preview, so the two agree. A panel of 640 by 400 on a page 480
// wide and 700 high allows 75 and 175 percent, so it prints at 75 in an area of 480 by 300.
void CMirKeyView::DrawPage(HDC dc, int pageWidth, int pageHeight) {
    if (!m_viewport) return;
    // Panel pixels print at the printer's screen resolution, as large as on
    // the screen at 100 %; a panel larger than the page is shrunk to fit.
    const int32_t width = std::max<int32_t>(1, m_viewport->GetVirtualWidth());
    const int32_t height = std::max<int32_t>(1, m_viewport->GetVirtualHeight());
    int zoom = 100;
    if (pageWidth > 0 && pageHeight > 0)
        zoom = static_cast<int>(std::min<int64_t>({100, int64_t(pageWidth) * 100 / width, int64_t(pageHeight) * 100 / height}));
    // The zoom does not go below the viewport's minimum, even for a page that would ask for less.
    zoom = std::max(zoom, diagram::CODViewport::kMinZoom);
    const RECT area{0, 0, static_cast<LONG>(int64_t(width) * zoom / 100), static_cast<LONG>(int64_t(height) * zoom / 100)};
    drawCanvas(dc, area, zoom, false, POINT{0, 0});
}

// Finds a page size in pixels without showing a dialog: the printer of Print Setup, then the
// default printer, then a fixed A4 size, so the preview works with no printer installed.
SIZE CMirKeyView::DefaultPageSize() {
    constexpr SIZE kA4AtScreenResolution{794, 1123};
    // The printer of Print Setup first.
    if (auto* app = dynamic_cast<CMirKeyApp*>(AfxGetApp()))
        if (const HDC chosen = app->CreateChosenPrinterDC()) {
            const SIZE page{GetDeviceCaps(chosen, HORZRES), GetDeviceCaps(chosen, VERTRES)};
            DeleteDC(chosen);
            if (page.cx > 0 && page.cy > 0) return page;
        }
    PRINTDLG dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.Flags = PD_RETURNDEFAULT | PD_RETURNDC;
    const BOOL found = PrintDlg(&dialog);
    // The handles are freed before the early return below, so they are released whether or not a
    // context came back.
    if (dialog.hDevMode) GlobalFree(dialog.hDevMode);
    if (dialog.hDevNames) GlobalFree(dialog.hDevNames);
    if (!found || dialog.hDC == nullptr) return kA4AtScreenResolution;
    const SIZE page{GetDeviceCaps(dialog.hDC, HORZRES), GetDeviceCaps(dialog.hDC, VERTRES)};
    DeleteDC(dialog.hDC);
    return page.cx > 0 && page.cy > 0 ? page : kA4AtScreenResolution;
}

void CMirKeyView::OnFilePrintPreview() {
    if (!m_viewport) return;
    CPrintPreviewDlg preview(*this, this);
    // OK in the preview goes on to the print dialog, where a printer can still be chosen.
    if (preview.DoModal() == IDOK) PrintCanvas(false);
}

CPrintPreviewDlg::~CPrintPreviewDlg() {
    // The control on the dialog only shows this bitmap; ownership stays with the dialog object,
    // which outlives its window.
    if (m_picture != nullptr) DeleteObject(reinterpret_cast<HGDIOBJ>(m_picture));
}

// Draws the page at its full size on one bitmap and shrinks it onto a second that the control
// displays. Going through the full page keeps the layout the same as in print.
BOOL CPrintPreviewDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    const SIZE page = CMirKeyView::DefaultPageSize();
    // The page shrunk into the picture's control, keeping its proportions.
    RECT room{0, 0, kPictureWidth, kPictureWidth};
    if (const HWND control = ::GetDlgItem(m_hWnd, IDC_PAGE)) ::GetClientRect(control, &room);
    const int64_t across = std::max<LONG>(1, room.right - room.left);
    const int64_t down = std::max<LONG>(1, room.bottom - room.top);
    // Compares the proportions by cross multiplication, which avoids rounding. A page of 794 by
    // 1123 in a room of 300 by 300 gives 336900 against 238200, so the height is the limit and the
    // picture becomes 212 by 300.
    const bool widthBound = across * page.cy <= down * page.cx;
    const int pictureWidth = static_cast<int>(widthBound ? across : down * page.cx / std::max<LONG>(1, page.cy));
    const int pictureHeight = static_cast<int>(widthBound ? across * page.cy / std::max<LONG>(1, page.cx) : down);
    const HDC screen = ::GetDC(m_hWnd);
    const HDC full = CreateCompatibleDC(screen);
    const HDC small = CreateCompatibleDC(screen);
    // Made from the screen's context on purpose: a new memory context holds a one-bit bitmap, and
    // bitmaps compatible with it would lose their colours.
    const HBITMAP fullPage = CreateCompatibleBitmap(screen, page.cx, page.cy);
    m_picture = CreateCompatibleBitmap(screen, std::max(1, pictureWidth), std::max(1, pictureHeight));
    if (full != nullptr && small != nullptr && fullPage != nullptr && m_picture != nullptr) {
        const HGDIOBJ oldFull = SelectObject(full, reinterpret_cast<HGDIOBJ>(fullPage));
        const RECT paper{0, 0, page.cx, page.cy};
        FillRect(full, &paper, reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        m_view.DrawPage(full, page.cx, page.cy);
        const HGDIOBJ oldSmall = SelectObject(small, reinterpret_cast<HGDIOBJ>(m_picture));
        // Averages neighbouring pixels while shrinking, so thin lines do not simply vanish.
        SetStretchBltMode(small, HALFTONE);
        StretchBlt(small, 0, 0, pictureWidth, pictureHeight, full, 0, 0, page.cx, page.cy, SRCCOPY);
        // Deselected before it is handed over, as a bitmap can be selected into only one context
        // at a time and the control has to select it for drawing.
        SelectObject(small, oldSmall);
        SelectObject(full, oldFull);
        SendDlgItemMessage(IDC_PAGE, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(m_picture));
    }
    if (fullPage != nullptr) DeleteObject(reinterpret_cast<HGDIOBJ>(fullPage));
    if (small != nullptr) DeleteDC(small);
    if (full != nullptr) DeleteDC(full);
    ::ReleaseDC(m_hWnd, screen);
    return TRUE;
}

}  // namespace keypad
