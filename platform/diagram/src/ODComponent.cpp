/*
 * Keeps a tree of components in which each parent owns its children and each child points back to
 * its parent. Children's bounds share their parent's coordinate space, so moving a parent moves
 * its whole subtree. InsertChild and RemoveChild keep ownership and the back pointer in step.
 */
#include "diagram/ODComponent.h"

#include <cmath>

namespace diagram {

int32_t RoundHalfAway(double value) {
    return static_cast<int32_t>(std::round(value));
}

CODComponent::~CODComponent() = default;

// Children are cloned and get the copy as their parent. Identifiers are copied as well, so the
// copy shares them with the original until new ones are set.
CODComponent::CODComponent(const CODComponent& other)
    : m_bounds(other.m_bounds), m_properties(other.m_properties), m_id(other.m_id) {
    for (const auto& child : other.m_children) AppendChild(child->Clone());
}

void* CODComponent::QueryGuid(const ODGuid& iid) {
    if (iid == IID_IODComponent || iid == IID_IODBounds || iid == IID_IODPropertyContainer ||
        iid == IID_IODVisual)
        return this;
    return nullptr;
}

std::unique_ptr<CODComponent> CODComponent::Clone() const {
    return std::unique_ptr<CODComponent>(new CODComponent(*this));
}

void CODComponent::SetBounds(const ODRect& bounds) {
    // The offset has to be taken before m_bounds is overwritten. Changing only the right or bottom
    // edge gives no offset and leaves the children alone.
    const int32_t dx = bounds.left - m_bounds.left;
    const int32_t dy = bounds.top - m_bounds.top;
    m_bounds = bounds;
    if (dx == 0 && dy == 0) return;
    for (auto& child : m_children) child->MoveBy(dx, dy);
}

void CODComponent::MoveBy(int32_t dx, int32_t dy) {
    SetBounds({m_bounds.left + dx, m_bounds.top + dy, m_bounds.right + dx, m_bounds.bottom + dy});
}

void CODComponent::Scale(double sx, double sy) {
    // The top left corner stays fixed and children's offsets from it are scaled. With left 10 and
    // sx 1.5, a child at 30 has its offset grow from 20 to 30, so it moves by 10 to 40 and then
    // scales itself.
    const ODRect old = m_bounds;
    m_bounds.right = old.left + RoundHalfAway(old.Width() * sx);
    m_bounds.bottom = old.top + RoundHalfAway(old.Height() * sy);
    for (auto& child : m_children) {
        const ODRect c = child->GetBounds();
        child->MoveBy(RoundHalfAway((c.left - old.left) * sx) - (c.left - old.left),
                      RoundHalfAway((c.top - old.top) * sy) - (c.top - old.top));
        child->Scale(sx, sy);
    }
}

CODComponent* CODComponent::GetChild(std::size_t index) const {
    return index < m_children.size() ? m_children[index].get() : nullptr;
}

int CODComponent::IndexOf(const CODComponent* child) const {
    for (std::size_t i = 0; i < m_children.size(); ++i)
        if (m_children[i].get() == child) return static_cast<int>(i);
    return -1;
}

CODComponent* CODComponent::InsertChild(std::size_t index, std::unique_ptr<CODComponent> child) {
    if (!child) return nullptr;
    if (index > m_children.size()) index = m_children.size();
    child->m_parent = this;
    CODComponent* raw = child.get();
    m_children.insert(m_children.begin() + static_cast<std::ptrdiff_t>(index), std::move(child));
    return raw;
}

CODComponent* CODComponent::AppendChild(std::unique_ptr<CODComponent> child) {
    return InsertChild(m_children.size(), std::move(child));
}

std::unique_ptr<CODComponent> CODComponent::RemoveChild(const CODComponent* child) {
    const int index = IndexOf(child);
    if (index < 0) return nullptr;
    // Moved out first, because erasing the entry would otherwise destroy the component.
    std::unique_ptr<CODComponent> taken = std::move(m_children[static_cast<std::size_t>(index)]);
    m_children.erase(m_children.begin() + index);
    taken->m_parent = nullptr;
    return taken;
}

}  // namespace diagram
