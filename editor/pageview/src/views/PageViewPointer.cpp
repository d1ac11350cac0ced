// The page view and the pointer: the cursor for the point under it and the
// tooltip that describes the object there.
#include <algorithm>

#include "pageview/views/PageViewBase.h"
#include "pageview/views/PageViewFrameLink.h"
#include "pageview/views/PageViewToolTip.h"

namespace {

// The tooltip's timing and width.
constexpr int kToolTipMaxWidth = 32767;
constexpr UINT kToolTipAutoPop = 5000;
constexpr UINT kToolTipInitial = 300;
constexpr UINT kToolTipReshow = 300;
// A description is cut to fit the tooltip's text buffer.
constexpr int kToolTipTextSize = 300;
// WM_SETCURSOR's hit-test code of the client area.
constexpr WORD kHitClient = 1;

}  // namespace

void CPageViewBase::OnInitialUpdate() {
    CView::OnInitialUpdate();
    createToolTip();
    SetCaret(m_caret.x, m_caret.y);
}

void CPageViewBase::createToolTip() {
    if (!m_hWnd || m_pToolTip) return;
    auto tip = std::make_unique<CPageViewToolTip>();
    const auto text = [this] { return toolTipText(); };
    const auto painter = [this](CDC* dc, const CRect& rect, int stage) { paintToolTip(dc, rect, stage); };
    if (!tip->Create(this, text, painter)) return;
    tip->SetMaxTipWidth(kToolTipMaxWidth);
    tip->SetDelays(kToolTipInitial, kToolTipAutoPop, kToolTipReshow);
    m_pToolTip = std::move(tip);
}

CPavOb* CPageViewBase::findObjectBySerial(DWORD serial) const {
    if (serial == 0) return nullptr;
    for (CPavOb* object : m_pObjects->GetObjects())
        if (object->GetId() == serial) return object;
    return nullptr;
}

// The object the tooltip describes: the first selected object under the
// point, else the topmost unselected one.
CPavOb* CPageViewBase::toolTipObjectAt(model::Point panel) const {
    CPavOb* topmost = nullptr;
    for (CPavOb* object : m_pObjects->GetDrawn()) {
        if (!object->HitTest(panel)) continue;
        if (IsObSelected(object)) return object;
        topmost = object;
    }
    return topmost;
}

void CPageViewBase::OnMouseMoveAt(UINT, int x, int y) {
    const CPoint client(x, y);
    // Off the trackers the arrow comes back; an edit box keeps its own.
    CPavOb* editing = GetInPlaceEditor();
    if (!editing || !HitTestOb(editing, client)) {
        const HCURSOR cursor = CursorAt(client);
        ::SetCursor(cursor ? cursor : ::LoadCursor(nullptr, IDC_ARROW));
    }
    // No tooltips while a drag holds the mouse or an object edits its text.
    if (!m_pToolTip || (m_hWnd && ::GetCapture() == m_hWnd) || editing) return;
    CPavOb* object = toolTipObjectAt(m_mapping.ClientToPanel(model::Point{x, y}));
    if (!object) {
        m_pToolTip->Activate(FALSE);
        m_nToolTipObject = 0;
        return;
    }
    if (object->GetId() != m_nToolTipObject) {
        m_pToolTip->Activate(FALSE);
        m_nToolTipObject = object->GetId();
        m_pToolTip->Activate(TRUE);
    }
    POINT screen = client;
    ClientToScreen(&screen);
    m_pToolTip->RelayMouseMove(CPoint(screen.x, screen.y));
}

// The text the tooltip asks for: none while the tool bars' tooltip option is
// off, else the description of the remembered object.
CString CPageViewBase::toolTipText() {
    if (!CurrentPageViewFrameLink().ObjectToolTipsEnabled()) {
        if (m_pToolTip) m_pToolTip->Activate(FALSE);
        m_nToolTipObject = 0;
        return {};
    }
    CString text;
    if (CPavOb* object = findObjectBySerial(m_nToolTipObject)) object->GetDescription(text);
    if (text.GetLength() >= kToolTipTextSize) text = text.Left(kToolTipTextSize - 1);
    return text;
}

void CPageViewBase::paintToolTip(CDC* dc, const CRect& rect, int stage) {
    if (CPavOb* object = findObjectBySerial(m_nToolTipObject))
        object->DrawToolTip(dc, model::Rect{rect.left, rect.top, rect.right, rect.bottom}, stage);
}

// Over an object editing in place its own window chooses; any tool but the
// selection cursor draws with the cross; the selection cursor shows how a
// drag from the point would change the selection.
HCURSOR CPageViewBase::CursorAt(CPoint client) const {
    if (CPavOb* editing = GetInPlaceEditor(); editing && HitTestOb(editing, client)) return nullptr;
    if (m_nTool != ID_TOOL_SELECTION_CURSOR) return ::LoadCursor(nullptr, IDC_CROSS);
    return m_pObjects->GetSelection().GetCursorAt(client);
}

LRESULT CPageViewBase::OnMouseMoveMessage(WPARAM w, LPARAM l) {
    OnMouseMoveAt(static_cast<UINT>(w), static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l)));
    return Default();
}

LRESULT CPageViewBase::OnSetCursorMessage(WPARAM w, LPARAM l) {
    if (reinterpret_cast<HWND>(w) == m_hWnd && LOWORD(l) == kHitClient) {
        POINT at{};
        ::GetCursorPos(&at);
        ScreenToClient(&at);
        if (HCURSOR cursor = CursorAt(CPoint(at.x, at.y))) {
            ::SetCursor(cursor);
            return TRUE;
        }
    }
    return Default();
}
