#include "diagram/ODController.h"

#include <algorithm>

namespace diagram {

void CODController::Select(std::vector<CODComponent*> components) {
    const std::vector<CODComponent*> all = m_model.AllComponents();
    std::erase_if(components, [&](CODComponent* c) { return std::find(all.begin(), all.end(), c) == all.end(); });
    m_selection = std::move(components);
    OnSelectionChange();
}

CODComponent* CODController::HitTest(int32_t x, int32_t y) const {
    for (std::size_t i = m_model.ChildCount(); i-- > 0;) {
        CODComponent* child = m_model.GetChild(i);
        const ODRect& b = child->GetBounds();
        if (x >= b.left && x < b.right && y >= b.top && y < b.bottom) return child;
    }
    return nullptr;
}

void CODController::OnLButtonDown(int32_t x, int32_t y) {
    if (m_pending) {
        CODComponent* placed = PlaceInsert(std::move(m_pending), x, y);
        m_pending.reset();
        Select(placed ? std::vector<CODComponent*>{placed} : std::vector<CODComponent*>{});
        return;
    }
    CODComponent* hit = HitTest(x, y);
    Select(hit ? std::vector<CODComponent*>{hit} : std::vector<CODComponent*>{});
}

CODComponent* CODController::PlaceInsert(std::unique_ptr<CODComponent> component, int32_t x, int32_t y) {
    return InsertAt(std::move(component), x, y);
}

CODComponent* CODController::InsertAt(std::unique_ptr<CODComponent> component, int32_t x, int32_t y) {
    if (!component) return nullptr;
    const ODRect& b = component->GetBounds();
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

bool CODController::ScaleComponents(const std::vector<CODComponent*>& components, double sx, double sy) {
    if (components.empty()) return false;
    if (!m_model.Do(std::make_unique<CODScaleCommand>(components, sx, sy), this)) return false;
    OnComponentsChanged(components);
    return true;
}

void CODController::AddListener(IODEventListener* listener) {
    if (listener == nullptr || std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end()) return;
    m_listeners.push_back(listener);
}

void CODController::RemoveListener(IODEventListener* listener) { std::erase(m_listeners, listener); }

bool CODController::RouteEvent(unsigned message, uintptr_t wParam, intptr_t lParam) {
    bool handled = false;
    // A listener may remove itself while it is called, so the round runs on a copy.
    const std::vector<IODEventListener*> listeners = m_listeners;
    for (IODEventListener* listener : listeners)
        if (listener->OnEvent(message, wParam, lParam)) handled = true;
    return handled;
}

}  // namespace diagram
