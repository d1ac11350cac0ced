/*
 * Turns mouse input and editing calls into selections and undoable model commands. A press places
 * a pending component, grabs a resize handle or picks a component, in that order; moves only
 * record the pointer, and the release issues the command. The model therefore stays unchanged
 * during a drag. Commands run through the model's Do with this controller as sender; moving,
 * resizing, scaling and inserting then report through OnComponentsChanged. Positions are in
 * logical units, and the selection holds plain pointers that are checked against the model.
 */
#include "diagram/ODController.h"

#include <algorithm>
#include <cstdlib>

namespace diagram {

void CODController::Select(std::vector<CODComponent*> components) {
    const std::vector<CODComponent*> all = m_model.AllComponents();
    // Pointers are compared by address and not followed, so one to a component no longer in the
    // tree is simply dropped. The model itself is not among AllComponents and cannot be selected.
    std::erase_if(components, [&](CODComponent* c) { return std::find(all.begin(), all.end(), c) == all.end(); });
    m_selection = std::move(components);
    OnSelectionChange();
}

// Undo or a delete can take selected components out of the model, so they are weeded out at each
// reading. The result refers to the member itself: copy it before changing the selection.
const std::vector<CODComponent*>& CODController::GetSelection() const {
    if (!m_selection.empty()) {
        const std::vector<CODComponent*> all = m_model.AllComponents();
        std::erase_if(m_selection, [&](CODComponent* c) { return std::find(all.begin(), all.end(), c) == all.end(); });
    }
    return m_selection;
}

CODComponent* CODController::HitTest(int32_t x, int32_t y) const {
    // Runs from the last child to the first, so the later of two overlapping children wins. Only
    // the model's direct children are tried. Right and bottom edges are outside: a box from 10 to
    // 20 is hit at 19 but not at 20.
    for (std::size_t i = m_model.ChildCount(); i-- > 0;) {
        CODComponent* child = m_model.GetChild(i);
        const ODRect& b = child->GetBounds();
        if (x >= b.left && x < b.right && y >= b.top && y < b.bottom) return child;
    }
    return nullptr;
}

void CODController::OnLButtonDown(int32_t x, int32_t y) {
    m_drag = {};
    if (m_pending) {
        // The pending component is given up whether or not it could be placed; a null result
        // leaves the selection empty.
        CODComponent* placed = PlaceInsert(std::move(m_pending), x, y);
        m_pending.reset();
        Select(placed ? std::vector<CODComponent*>{placed} : std::vector<CODComponent*>{});
        return;
    }
    // Handles come before the hit test because they reach beyond the box: a press exactly on the
    // bottom right corner is outside the component for HitTest.
    if (const ODHandle handle = HandleAt(x, y); handle != NoHandle) {
        m_drag = {DragMode::Resize, handle, x, y, x, y};
        return;
    }
    CODComponent* hit = HitTest(x, y);
    const std::vector<CODComponent*>& selection = GetSelection();
    // Pressing a component that is already selected keeps the whole selection, so several can be
    // dragged together. A press on empty canvas clears it and starts no drag.
    const bool selected = hit != nullptr && std::find(selection.begin(), selection.end(), hit) != selection.end();
    if (!selected) Select(hit ? std::vector<CODComponent*>{hit} : std::vector<CODComponent*>{});
    if (hit != nullptr) m_drag = {DragMode::Move, NoHandle, x, y, x, y};
}

void CODController::OnMouseMove(int32_t x, int32_t y) {
    if (m_drag.mode == DragMode::None) return;
    m_drag.x = x;
    m_drag.y = y;
}

void CODController::OnLButtonUp(int32_t x, int32_t y) {
    if (m_drag.mode == DragMode::None) return;
    m_drag.x = x;
    m_drag.y = y;
    const DragMode mode = m_drag.mode;
    // A plain click must not become a move, since snapping alone can give an offset: with a grid
    // of 10, a component at 13 would shift by -3.
    const bool moved = x != m_drag.startX || y != m_drag.startY;
    int32_t dx = 0;
    int32_t dy = 0;
    ODRect bounds;
    if (mode == DragMode::Move) dragOffset(dx, dy);
    else bounds = resizedBounds();
    // Cleared after the offset or bounds are worked out, as both read m_drag, but before the
    // command runs, so that observers called meanwhile find no drag in progress.
    m_drag = {};
    if (!moved) return;
    if (mode == DragMode::Move) MoveComponents(GetSelection(), dx, dy);
    else if (GetSelection().size() == 1) ResizeComponent(GetSelection().front(), bounds);
}

ODPoint CODController::HandlePoint(const ODRect& bounds, ODHandle handle) {
    switch (handle) {
    case TopLeft: return {bounds.left, bounds.top};
    case TopRight: return {bounds.right, bounds.top};
    case BottomLeft: return {bounds.left, bounds.bottom};
    default: return {bounds.right, bounds.bottom};
    }
}

CODController::ODHandle CODController::HandleAt(int32_t x, int32_t y) const {
    if (GetSelection().size() != 1) return NoHandle;
    // The handles are drawn 5 screen pixels wide, whatever the zoom.
    const int32_t reach = std::max<int32_t>(1, m_viewport.DeviceToLogical(2));
    for (ODHandle handle : {TopLeft, TopRight, BottomLeft, BottomRight}) {
        const ODPoint at = HandlePoint(GetSelection().front()->GetBounds(), handle);
        if (std::abs(x - at.x) <= reach && std::abs(y - at.y) <= reach) return handle;
    }
    return NoHandle;
}

int32_t CODController::snapX(int32_t x) const {
    // The viewport keeps the grid at 1 pixel or more and the measure positive, so the division is
    // sound. With a grid of 10, 27 becomes 3 cells and so 30; the outer rounding matters when the
    // grid is not a whole number of units.
    const double grid = m_viewport.PixelToLogicalX(m_viewport.GetGridWidth());
    return RoundHalfAway(RoundHalfAway(x / grid) * grid);
}

int32_t CODController::snapY(int32_t y) const {
    const double grid = m_viewport.PixelToLogicalY(m_viewport.GetGridHeight());
    return RoundHalfAway(RoundHalfAway(y / grid) * grid);
}

void CODController::dragOffset(int32_t& dx, int32_t& dy) const {
    dx = dy = 0;
    const std::vector<CODComponent*>& selection = GetSelection();
    if (selection.empty()) return;
    const ODRect& first = selection.front()->GetBounds();
    // Only the first selected component is snapped and the others share its offset, so their
    // distances stay the same. From left 13, a drag of 9 on a grid of 10 reaches 22, snaps to 20
    // and gives 7.
    dx = snapX(first.left + m_drag.x - m_drag.startX) - first.left;
    dy = snapY(first.top + m_drag.y - m_drag.startY) - first.top;
    // The canvas has nothing left of or above its corner to show a component in.
    for (const CODComponent* component : selection) {
        // The component nearest the edge limits the whole group: one at left 5 allows no offset
        // below -5. Applied after snapping, this limit wins over the grid.
        dx = std::max(dx, -component->GetBounds().left);
        dy = std::max(dy, -component->GetBounds().top);
    }
}

ODRect CODController::resizedBounds() const {
    if (GetSelection().size() != 1) return {};
    const ODRect& old = GetSelection().front()->GetBounds();
    const ODPoint moved = HandlePoint(old, m_drag.handle);
    // The corner is snapped, not the distance dragged, so an edge that was off the grid lands on
    // it.
    const int32_t x = std::max(0, snapX(moved.x + m_drag.x - m_drag.startX));
    const int32_t y = std::max(0, snapY(moved.y + m_drag.y - m_drag.startY));
    // The smallest size a box can be dragged to. With the right edge at 100 and cells of 10, a
    // left edge dragged to 100 or beyond stops at 90.
    const int32_t cellX = std::max<int32_t>(1, RoundHalfAway(m_viewport.PixelToLogicalX(m_viewport.GetGridWidth())));
    const int32_t cellY = std::max<int32_t>(1, RoundHalfAway(m_viewport.PixelToLogicalY(m_viewport.GetGridHeight())));
    ODRect bounds = old;
    // The corner opposite the dragged one stays; the box keeps one cell.
    if (m_drag.handle == TopLeft || m_drag.handle == BottomLeft) bounds.left = std::min(x, old.right - cellX);
    else bounds.right = std::max(x, old.left + cellX);
    if (m_drag.handle == TopLeft || m_drag.handle == TopRight) bounds.top = std::min(y, old.bottom - cellY);
    else bounds.bottom = std::max(y, old.top + cellY);
    return bounds;
}

// Works out the outlines from m_drag with the same helpers the release uses, so they already show
// the snapping and limits. Empty when nothing is being dragged.
std::vector<ODRect> CODController::GetDragRects() const {
    std::vector<ODRect> rects;
    if (m_drag.mode == DragMode::Resize) {
        if (GetSelection().size() == 1) rects.push_back(resizedBounds());
        return rects;
    }
    if (m_drag.mode != DragMode::Move) return rects;
    int32_t dx = 0;
    int32_t dy = 0;
    dragOffset(dx, dy);
    for (const CODComponent* component : GetSelection()) {
        const ODRect& b = component->GetBounds();
        rects.push_back({b.left + dx, b.top + dy, b.right + dx, b.bottom + dy});
    }
    return rects;
}

bool CODController::MoveComponents(const std::vector<CODComponent*>& components, int32_t dx, int32_t dy) {
    // A zero offset is turned away here, so it leaves no empty step in the undo history.
    if (components.empty() || (dx == 0 && dy == 0)) return false;
    if (!m_model.Do(std::make_unique<CODMoveCommand>(components, dx, dy), this)) return false;
    OnComponentsChanged(components);
    return true;
}

bool CODController::ResizeComponent(CODComponent* component, const ODRect& bounds) {
    if (component == nullptr) return false;
    const ODRect old = component->GetBounds();
    // The old size is the divisor below, so an empty box cannot be resized this way.
    if (bounds == old || old.Width() <= 0 || old.Height() <= 0 || bounds.Width() <= 0 || bounds.Height() <= 0)
        return false;
    const std::vector<CODComponent*> components{component};
    std::unique_ptr<CODMacroCommand> step =
        MakeScaleStep(components, double(bounds.Width()) / old.Width(), double(bounds.Height()) / old.Height());
    if (!step) return false;
    // Scaling keeps the top left corner, so a move makes up the rest within the same undo step.
    // Going from 10..50 to 30..50 scales by 0.5 to 10..30, then moves by 20.
    if (bounds.left != old.left || bounds.top != old.top)
        step->Add(std::make_unique<CODMoveCommand>(components, bounds.left - old.left, bounds.top - old.top));
    if (!m_model.Do(std::move(step), this)) return false;
    OnComponentsChanged(components);
    return true;
}

CODComponent* CODController::PlaceInsert(std::unique_ptr<CODComponent> component, int32_t x, int32_t y) {
    return InsertAt(std::move(component), x, y);
}

CODComponent* CODController::InsertAt(std::unique_ptr<CODComponent> component, int32_t x, int32_t y) {
    if (!component) return nullptr;
    const ODRect& b = component->GetBounds();
    // Positioned before the command takes it, so the placement is not a step of its own and redo
    // brings the component back at the same spot.
    component->MoveBy(x - b.left, y - b.top);
    std::vector<std::unique_ptr<CODComponent>> list;
    list.push_back(std::move(component));
    auto insert = std::make_unique<CODInsertCommand>(&m_model, std::move(list));
    CODInsertCommand* command = insert.get();
    if (!m_model.Do(std::move(insert), this)) return nullptr;
    // The model keeps a command that ran, so its components are still known.
    CODComponent* placed = command->Components().front();
    OnComponentsChanged({placed});
    return placed;
}

// Returns a macro rather than the bare scale command so that a caller can add more to the same
// undo step before running it.
std::unique_ptr<CODMacroCommand> CODController::MakeScaleStep(const std::vector<CODComponent*>& components, double sx,
                                                              double sy) {
    if (components.empty()) return nullptr;
    auto step = std::make_unique<CODMacroCommand>();
    step->Add(std::make_unique<CODScaleCommand>(components, sx, sy));
    return step;
}

bool CODController::ScaleComponents(const std::vector<CODComponent*>& components, double sx, double sy) {
    std::unique_ptr<CODMacroCommand> step = MakeScaleStep(components, sx, sy);
    // Factors of zero or less are refused by the scale command itself; the macro then returns 0
    // and nothing is reported.
    if (!step || !m_model.Do(std::move(step), this)) return false;
    OnComponentsChanged(components);
    return true;
}

std::vector<BYTE> CODController::CopySelection() const {
    if (GetSelection().empty()) return {};
    return StoreComponents(GetSelection());
}

bool CODController::DeleteSelection() {
    if (GetSelection().empty()) return false;
    // Has to be a copy, since clearing the selection empties the list GetSelection refers to.
    std::vector<CODComponent*> doomed = GetSelection();
    // The selection never holds a component that left the model.
    ClearSelection();
    return m_model.Do(std::make_unique<CODDeleteCommand>(std::move(doomed)), this) != 0;
}

int CODController::PasteCopy(std::vector<BYTE> copy) {
    // Pasting appends to the model, so the new components start at the old count: with 3 children
    // before and 2 pasted, those at 3 and 4 become the selection.
    const std::size_t before = m_model.ChildCount();
    const int pasted = m_model.PasteComponents(std::move(copy), this);
    if (pasted <= 0) return 0;
    std::vector<CODComponent*> added;
    for (std::size_t i = before; i < m_model.ChildCount(); ++i) added.push_back(m_model.GetChild(i));
    Select(std::move(added));
    return pasted;
}

void CODController::AddListener(IODEventListener* listener) {
    // Null and repeated listeners are ignored, so a listener added twice is still called once per
    // event.
    if (listener == nullptr || std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end()) return;
    m_listeners.push_back(listener);
}

void CODController::RemoveListener(IODEventListener* listener) { std::erase(m_listeners, listener); }

bool CODController::RouteEvent(unsigned message, uintptr_t wParam, intptr_t lParam) {
    // One listener handling the event does not end the round; the result says whether at least one
    // of them did.
    bool handled = false;
    // A listener may remove itself while it is called, so the round runs on a copy.
    const std::vector<IODEventListener*> listeners = m_listeners;
    for (IODEventListener* listener : listeners)
        if (listener->OnEvent(message, wParam, lParam)) handled = true;
    return handled;
}

}  // namespace diagram
