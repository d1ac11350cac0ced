/*
 * Keeps the control bars of a frame window and places them, docked along its four sides or
 * floating in small windows of their own. m_bars holds one BarPlace per bar, and its order is the
 * order of the bars along each side. Docking, floating, showing and removing change that state,
 * and RecalcLayout then gives each side its strip and hands the remainder to the frame's
 * placeClientArea. SaveBarState and LoadBarState carry the state through the application profile.
 * Docking, adding and removing can move list elements, so a BarPlace reference must not be used
 * after them.
 */
#include "afxui/SECMDIFrameWnd.h"

#include <algorithm>
#include <string>

#include "afxui/CWinApp.h"
#include "win32ui/menus.h"

IMPLEMENT_DYNCREATE(SECMDIFrameWnd, CMDIFrameWnd)
IMPLEMENT_DYNCREATE(SECFrameWnd, CFrameWnd)

namespace {

constexpr const char* kFloatFrameClass = "AfxFloatingBarFrame";

bool isHorizontalSide(DWORD side) { return side == CBRS_ALIGN_TOP || side == CBRS_ALIGN_BOTTOM; }

// The layout compares sides for equality, so a bar stored with two sides combined would match none
// of them and never be placed.
bool isOneSide(DWORD side) {
    return side == CBRS_ALIGN_TOP || side == CBRS_ALIGN_BOTTOM || side == CBRS_ALIGN_LEFT || side == CBRS_ALIGN_RIGHT;
}

// The small frame a floating bar lives in: closing it hides the bar.
class CFloatingBarFrame : public CWnd {
public:
    explicit CFloatingBarFrame(SECDockHost* dockSite) : m_pDockSite(dockSite) {}

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_CLOSE) {
            // The message stops here because the default handling would destroy this window, and
            // the bar inside it as its child. The host hides both instead.
            m_pDockSite->OnFloatFrameClosed(this);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    // The object ends with its window, so a pointer to it is dead once DestroyWindow has run.
    void PostNcDestroy() override { delete this; }

private:
    SECDockHost* m_pDockSite;
};

void registerFloatFrameClass() {
    WNDCLASS windowClass{};
    if (GetClassInfo(nullptr, kFloatFrameClass, &windowClass)) return;
    windowClass.lpfnWndProc = &DefWindowProc;
    windowClass.lpszClassName = kFloatFrameClass;
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<ULONG_PTR>(COLOR_BTNFACE + 1));
    RegisterClass(&windowClass);
}

// Name "Main" and index 2 give "Main-Bar2". Saving and loading both build their section names
// here, so they stay in step.
std::string barSection(LPCSTR name, int index) { return std::string(name) + "-Bar" + std::to_string(index); }

}  // namespace

template <class TFrame>
SECDockingFrame<TFrame>::~SECDockingFrame() = default;

// Returns null for a bar that is not in the list. The pointer leads into m_bars and is good until
// an element is added or taken out.
template <class TFrame>
typename SECDockingFrame<TFrame>::BarPlace* SECDockingFrame<TFrame>::place(const CControlBar* bar) {
    for (BarPlace& where : m_bars)
        if (where.bar == bar) return &where;
    return nullptr;
}

template <class TFrame>
const typename SECDockingFrame<TFrame>::BarPlace* SECDockingFrame<TFrame>::FindBarPlace(const CControlBar* bar) const {
    return const_cast<SECDockingFrame*>(this)->place(bar);
}

// Adds an unknown bar with the default BarPlace values and makes this frame its dock site. Adding
// may move the other elements, so references obtained earlier must not be used afterwards.
template <class TFrame>
typename SECDockingFrame<TFrame>::BarPlace& SECDockingFrame<TFrame>::ensurePlace(CControlBar* bar) {
    if (BarPlace* known = place(bar)) return *known;
    BarPlace fresh;
    fresh.bar = bar;
    bar->m_pDockSite = this;
    m_bars.push_back(fresh);
    return m_bars.back();
}

template <class TFrame>
CControlBar* SECDockingFrame<TFrame>::FindControlBar(UINT id) const {
    for (const BarPlace& where : m_bars)
        if (where.bar->m_hWnd != nullptr && static_cast<UINT>(where.bar->GetDlgCtrlID()) == id) return where.bar;
    return nullptr;
}

// The bar goes back into the frame; its small frame goes.
template <class TFrame>
void SECDockingFrame<TFrame>::unfloat(BarPlace& where) {
    if (!where.floating) return;
    where.floating = false;
    // The frame pointer is copied and both fields are cleared first, so that the place already
    // reads as docked while the window goes away.
    CWnd* frame = where.floatFrame;
    where.floatFrame = nullptr;
    if (frame != nullptr && frame->m_hWnd != nullptr) {
        // The last screen position is kept, so SaveBarState can still write it when the bar is
        // docked.
        frame->GetWindowRect(&where.floatRect);
        ::SetParent(where.bar->m_hWnd, this->m_hWnd);
        // The bar must have its new parent by now: destroying a window destroys its children too.
        frame->DestroyWindow();
    }
}

// Also moves a bar that is already docked or floating. Nothing happens for a bar without a window
// or for a side that is not exactly one of the four.
template <class TFrame>
void SECDockingFrame<TFrame>::DockControlBar(CControlBar* bar, DWORD side, CControlBar* after, int extent) {
    if (bar == nullptr || bar->m_hWnd == nullptr || !isOneSide(side)) return;
    BarPlace& where = ensurePlace(bar);
    unfloat(where);
    where.side = side;
    // An extent of 0 means the bar keeps the one it had.
    if (extent > 0) where.extent = extent;
    // Take it out and put it back at its new position in the order.
    BarPlace moved = where;
    // The copy is taken before the erase because the reference into m_bars does not survive it.
    std::erase_if(m_bars, [bar](const BarPlace& p) { return p.bar == bar; });
    auto position = m_bars.end();
    // The bar goes right behind the given one if that is docked on the same side, otherwise to the
    // end. With A, B, C on top, docking C after A gives A, C, B.
    if (after != nullptr) {
        auto found = std::find_if(m_bars.begin(), m_bars.end(), [after](const BarPlace& p) { return p.bar == after; });
        if (found != m_bars.end() && !found->floating && found->side == side) position = found + 1;
    }
    m_bars.insert(position, moved);
    if (auto* toolBar = dynamic_cast<CToolBar*>(bar)) toolBar->CalcFixedLayout(FALSE, isHorizontalSide(side));
    RecalcLayout();
}

// The point is in screen coordinates. A bar that floats already gets a new small frame, since
// unfloat removes the old one first.
template <class TFrame>
void SECDockingFrame<TFrame>::FloatControlBar(CControlBar* bar, CPoint at) {
    if (bar == nullptr || bar->m_hWnd == nullptr) return;
    BarPlace& where = ensurePlace(bar);
    unfloat(where);
    registerFloatFrameClass();
    if (auto* toolBar = dynamic_cast<CToolBar*>(bar)) toolBar->CalcFixedLayout(FALSE, TRUE);
    const CSize size = bar->CalcFixedLayout(FALSE, TRUE);
    auto* frame = new CFloatingBarFrame(this);
    CString title;
    bar->GetWindowText(title);
    const DWORD style = where.floatInMain ? (WS_CHILD | WS_CAPTION) : (WS_POPUP | WS_CAPTION);
    CWnd* parent = where.floatInMain ? floatParentInMain() : this;
    CRect rect(at, size);
    // A child window is positioned in its parent's client coordinates, a popup in screen
    // coordinates, so the rectangle is converted for the child case alone.
    if (where.floatInMain && parent->m_hWnd != nullptr) parent->ScreenToClient(&rect);
    if (!frame->CreateEx(WS_EX_TOOLWINDOW, kFloatFrameClass, title.GetString(), style, rect, parent, 0)) {
        // The floating flag is still false at this point, so after a failure the bar counts as
        // docked on the side it had.
        delete frame;
        return;
    }
    ::SetParent(bar->m_hWnd, frame->m_hWnd);
    bar->SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    where.floating = true;
    where.floatFrame = frame;
    frame->GetWindowRect(&where.floatRect);
    // The frame was created without WS_VISIBLE; it appears once the bar is inside, and a hidden
    // bar keeps its frame hidden.
    if (bar->GetStyle() & WS_VISIBLE) frame->ShowWindow(SW_SHOWNA);
    RecalcLayout();
}

template <class TFrame>
void SECDockingFrame<TFrame>::RemoveControlBar(CControlBar* bar) {
    BarPlace* where = place(bar);
    if (where == nullptr) return;
    // The bar must leave its small frame before the entry goes, as the entry holds the pointer to
    // that frame.
    unfloat(*where);
    std::erase_if(m_bars, [bar](const BarPlace& p) { return p.bar == bar; });
    bar->m_pDockSite = nullptr;
    // The bar can also be removed when the frame has no window, and then there is nothing to lay
    // out.
    if (this->m_hWnd != nullptr) RecalcLayout();
}

template <class TFrame>
void SECDockingFrame<TFrame>::ShowControlBar(CControlBar* bar, BOOL show, BOOL) {
    if (bar == nullptr || bar->m_hWnd == nullptr) return;
    BarPlace& where = ensurePlace(bar);
    bar->ShowWindow(show ? SW_SHOWNA : SW_HIDE);
    // A floating bar and its small frame are switched together; otherwise an empty frame would
    // stay on the screen or a shown bar would sit in a hidden one.
    if (where.floating && where.floatFrame != nullptr) where.floatFrame->ShowWindow(show ? SW_SHOWNA : SW_HIDE);
    RecalcLayout();
}

// Reads the bar's own WS_VISIBLE flag, which stays set while a parent is hidden, so the layout and
// the saved state do not depend on whether the frame itself is on the screen.
template <class TFrame>
BOOL SECDockingFrame<TFrame>::IsBarVisible(const CControlBar* bar) const {
    return bar != nullptr && bar->m_hWnd != nullptr && (bar->GetStyle() & WS_VISIBLE) != 0;
}

// Child or popup is decided when the small frame is created, so a floating bar is taken out and
// floated again in a new one. For a docked bar the choice is stored for the next time it floats.
template <class TFrame>
void SECDockingFrame<TFrame>::SetFloatInMain(CControlBar* bar, bool inMain) {
    BarPlace* where = place(bar);
    if (where == nullptr || where->floatInMain == inMain) return;
    const bool wasFloating = where->floating;
    CRect rect = where->floatRect;
    if (wasFloating) unfloat(*where);
    where->floatInMain = inMain;
    if (wasFloating) FloatControlBar(bar, rect.TopLeft());
}

// A bar that may not dock floats where it is.
template <class TFrame>
void SECDockingFrame<TFrame>::SetAllowDocking(CControlBar* bar, bool allow) {
    BarPlace* where = place(bar);
    if (where == nullptr) return;
    where->allowDocking = allow;
    // Allowing docking again sets the flag and no more; a floating bar stays where it is.
    if (!allow && !where->floating) {
        CRect rect;
        bar->GetWindowRect(&rect);
        FloatControlBar(bar, rect.TopLeft());
    }
}

// The bar stays in the list as floating, and its small frame is kept, so ShowControlBar can bring
// both back.
template <class TFrame>
void SECDockingFrame<TFrame>::OnFloatFrameClosed(CWnd* floatFrame) {
    for (BarPlace& where : m_bars)
        if (where.floatFrame == floatFrame) ShowControlBar(where.bar, FALSE);
}

// Places the visible docked bars of one side in lines and shrinks free by the depth they use. On a
// top side 300 wide, bars of 200x28, 80x28 and 100x30 give two lines: the first two bars fill 0 to
// 280, the third would end at 380 and starts again at 0, 28 lower. free.top then moves down by 28
// + 30 = 58.
template <class TFrame>
void SECDockingFrame<TFrame>::layOutSide(DWORD side, CRect& free) {
    const bool horizontal = isHorizontalSide(side);
    int lineStart = horizontal ? free.left : free.top;
    // The cursor runs along the side, lineDepth is the deepest bar of the current line, and used
    // is the depth of the finished lines.
    int cursor = lineStart, lineDepth = 0, used = 0;
    std::vector<BarPlace*> onSide;
    // Hidden bars take no room but keep their place in m_bars, so they return to the same position
    // when shown.
    for (BarPlace& where : m_bars)
        if (!where.floating && where.side == side && IsBarVisible(where.bar)) onSide.push_back(&where);
    for (std::size_t i = 0; i < onSide.size(); ++i) {
        BarPlace& where = *onSide[i];
        // A bar that asks for 32767 gets a line to itself: it does not fit behind another bar, and
        // once cut to the side's length it leaves no room for the next.
        CSize size = where.bar->CalcFixedLayout(FALSE, horizontal);
        // A stored extent replaces the depth the bar asks for: its height on top or bottom, its
        // width on the left or right.
        if (where.extent > 0) (horizontal ? size.cy : size.cx) = where.extent;
        const int along = horizontal ? size.cx : size.cy;
        const int limit = horizontal ? free.right : free.bottom;
        // A bar that does not fit starts a new line, further in.
        if (cursor > lineStart && cursor + along > limit) {
            // This needs a bar on the line already. A first bar longer than the whole side stays
            // and is cut, instead of leaving an empty line behind.
            used += lineDepth;
            cursor = lineStart;
            lineDepth = 0;
        }
        // A sized bar (the workspace) takes what is left of its line.
        // A bar longer than its side is cut off at the side's end.
        const int length = where.extent > 0 && i + 1 == onSide.size() ? std::max(limit - cursor, 0)
                                                                       : std::min(along, std::max(limit - cursor, 0));
        const int depth = horizontal ? size.cy : size.cx;
        CRect rect;
        // Top and left count inwards from the near edge, bottom and right from the far one. free
        // itself does not change until all lines are placed.
        if (side == CBRS_ALIGN_TOP) rect.SetRect(cursor, free.top + used, cursor + length, free.top + used + depth);
        else if (side == CBRS_ALIGN_BOTTOM) rect.SetRect(cursor, free.bottom - used - depth, cursor + length, free.bottom - used);
        else if (side == CBRS_ALIGN_LEFT) rect.SetRect(free.left + used, cursor, free.left + used + depth, cursor + length);
        else rect.SetRect(free.right - used - depth, cursor, free.right - used, cursor + length);
        where.bar->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        cursor += length;
        lineDepth = std::max(lineDepth, depth);
    }
    // The loop adds a line's depth when the next line starts, so the last line is still to be
    // counted. The clamps below keep free from turning inside out when the bars need more than
    // there is.
    used += lineDepth;
    if (side == CBRS_ALIGN_TOP) free.top = std::min(free.top + used, free.bottom);
    else if (side == CBRS_ALIGN_BOTTOM) free.bottom = std::max(free.bottom - used, free.top);
    else if (side == CBRS_ALIGN_LEFT) free.left = std::min(free.left + used, free.right);
    else free.right = std::max(free.right - used, free.left);
}

// The status bar first, then the docked bars (top and bottom across the whole
// width, then left and right), and the client area gets the rest.
template <class TFrame>
void SECDockingFrame<TFrame>::RecalcLayout(BOOL) {
    if (!hasClientArea()) return;
    CRect free = this->layOutBars();
    // Each side shrinks free for the next, so the order decides who gets the corners. In 800x600
    // with a top bar 30 high and a left bar 100 wide, the left bar starts at 30 and the client
    // area gets 700x570.
    for (DWORD side : {CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM, CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT}) layOutSide(side, free);
    placeClientArea(free);
}

template <class TFrame>
void SECDockingFrame<TFrame>::UpdateBarsCmdUI() {
    for (const BarPlace& where : m_bars)
        if (IsBarVisible(where.bar)) where.bar->OnUpdateCmdUI(this, TRUE);
}

template <class TFrame>
void SECDockingFrame<TFrame>::ShowBarContextMenu(CControlBar* bar, CPoint screen) {
    BarPlace* where = place(bar);
    if (where == nullptr) return;
    CMenu menu;
    menu.m_hMenu = ::CreatePopupMenu();
    ::AppendMenu(menu.m_hMenu, MF_STRING | (where->allowDocking ? MF_CHECKED : 0), ID_BAR_ALLOW_DOCKING, "Allow Docking");
    const BOOL show = bar->OnExtendContextMenu(&menu);
    // The bar has added its entries by now, and the frame may add its own. The menu is a local
    // object, which works because SendMessage returns after the handler is done.
    this->SendMessage(WM_EXTENDCONTEXTMENU, reinterpret_cast<WPARAM>(bar), reinterpret_cast<LPARAM>(&menu));
    // TPM_RETURNCMD returns the chosen id instead of sending a command, and 0 if the menu is
    // dismissed. A bar that answers FALSE gets no menu, and that also counts as 0.
    const UINT chosen = show ? static_cast<UINT>(::TrackPopupMenu(menu.m_hMenu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON,
                                                                 screen.x, screen.y, 0, this->m_hWnd, nullptr))
                             : 0;
    ::DestroyMenu(menu.m_hMenu);
    // The handle was destroyed just above, so the wrapper must not hold on to it.
    menu.m_hMenu = nullptr;
    if (chosen == ID_BAR_ALLOW_DOCKING) SetAllowDocking(bar, !where->allowDocking);
    else if (chosen == ID_BAR_FLOAT_IN_MAIN) SetFloatInMain(bar, !where->floatInMain);
    else if (chosen == ID_BAR_HIDE) ShowControlBar(bar, FALSE);
    // The entries the bar added are the bar's commands (the project tree's
    // Add Block, Properties, ...): the bar runs them first, as the window
    // its menu belongs to, and the frame only what the bar leaves.
    else if (chosen != 0 && !bar->OnCmdMsg(chosen, CN_COMMAND, nullptr, nullptr)) this->SendMessage(WM_COMMAND, chosen);
}

template <class TFrame>
void SECDockingFrame<TFrame>::SaveBarState(LPCSTR name) const {
    CWinApp* app = AfxGetApp();
    if (app == nullptr || name == nullptr) return;
    int count = 0;
    for (const BarPlace& where : m_bars) {
        if (where.bar->m_hWnd == nullptr) continue;
        // The count moves on for written bars alone, so the sections are numbered without gaps and
        // LoadBarState can run from 0 to count - 1.
        const std::string section = barSection(name, count++);
        CRect rect = where.floatRect;
        // The user may have moved the small frame since floatRect was stored, so an existing frame
        // is asked for its current position.
        if (where.floating && where.floatFrame != nullptr && where.floatFrame->m_hWnd != nullptr)
            where.floatFrame->GetWindowRect(&rect);
        app->WriteProfileInt(section.c_str(), "BarID", where.bar->GetDlgCtrlID());
        app->WriteProfileInt(section.c_str(), "Visible", IsBarVisible(where.bar) ? 1 : 0);
        app->WriteProfileInt(section.c_str(), "Floating", where.floating ? 1 : 0);
        app->WriteProfileInt(section.c_str(), "DockSide", static_cast<int>(where.side));
        app->WriteProfileInt(section.c_str(), "Extent", where.extent);
        app->WriteProfileInt(section.c_str(), "FloatInMain", where.floatInMain ? 1 : 0);
        app->WriteProfileInt(section.c_str(), "AllowDocking", where.allowDocking ? 1 : 0);
        app->WriteProfileInt(section.c_str(), "XPos", rect.left);
        app->WriteProfileInt(section.c_str(), "YPos", rect.top);
    }
    // Sections left from an earlier save with more bars do no harm to a later load, which stops at
    // this count.
    app->WriteProfileInt((std::string(name) + "-Summary").c_str(), "Bars", count);
}

// Bars are matched by their id; an unknown id, a side that is not one side
// or a count out of reason leaves the bars as they are.
template <class TFrame>
BOOL SECDockingFrame<TFrame>::LoadBarState(LPCSTR name) {
    CWinApp* app = AfxGetApp();
    if (app == nullptr || name == nullptr) return FALSE;
    const int count = static_cast<int>(app->GetProfileInt((std::string(name) + "-Summary").c_str(), "Bars", 0));
    if (count <= 0 || count > 1000) return FALSE;
    BOOL restored = FALSE;
    for (int i = 0; i < count; ++i) {
        const std::string section = barSection(name, i);
        // FindControlBar sees bars with a window, so the bars must be created before their state
        // is loaded.
        CControlBar* bar = FindControlBar(app->GetProfileInt(section.c_str(), "BarID", 0));
        if (bar == nullptr) continue;
        const auto side = static_cast<DWORD>(app->GetProfileInt(section.c_str(), "DockSide", CBRS_ALIGN_TOP));
        const int extent = static_cast<int>(app->GetProfileInt(section.c_str(), "Extent", 0));
        // The two flags are set before the bar is placed, because FloatControlBar reads
        // floatInMain to choose the window style. The reference is not used after the bar has been
        // docked or floated.
        BarPlace& where = ensurePlace(bar);
        where.floatInMain = app->GetProfileInt(section.c_str(), "FloatInMain", 0) != 0;
        where.allowDocking = app->GetProfileInt(section.c_str(), "AllowDocking", 1) != 0;
        const CPoint at(static_cast<int>(app->GetProfileInt(section.c_str(), "XPos", 0)),
                        static_cast<int>(app->GetProfileInt(section.c_str(), "YPos", 0)));
        if (app->GetProfileInt(section.c_str(), "Floating", 0) != 0) {
            where.side = isOneSide(side) ? side : where.side;
            FloatControlBar(bar, at);
        } else if (isOneSide(side)) {
            // Each bar goes to the end of the list, so docking them in saved order restores that
            // order. An extent outside 1 to 9999 is passed as 0 and leaves the present one.
            DockControlBar(bar, side, nullptr, extent > 0 && extent < 10000 ? extent : 0);
        }
        // Visibility comes last, so that a bar restored as floating has its small frame by then
        // and both are switched.
        ShowControlBar(bar, app->GetProfileInt(section.c_str(), "Visible", 1) != 0);
        restored = TRUE;
    }
    return restored;
}

// The member bodies are in this source file, so another frame base class needs its own line here
// to link.
template class SECDockingFrame<CFrameWnd>;
template class SECDockingFrame<CMDIFrameWnd>;

void SECMDIFrameWnd::placeClientArea(const CRect& free) {
    m_client.SetWindowPos(nullptr, free.left, free.top, free.Width(), free.Height(), SWP_NOZORDER);
    // A maximized child still has the size of the old client window; maximizing it again fits it
    // to the new one.
    for (CMDIChildWnd* child : m_children)
        if (child->IsMaximized()) child->MDIMaximize();
}

// Without an active view the remaining area is left as it is.
void SECFrameWnd::placeClientArea(const CRect& free) {
    CView* view = GetActiveView();
    if (view == nullptr || view->m_hWnd == nullptr) return;
    view->SetWindowPos(nullptr, free.left, free.top, free.Width(), free.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}
