#include "pageview/ObTrackers.h"

#include <algorithm>

namespace {

constexpr int kGraphicHandle = 4;
constexpr int kInvalidPanelMargin = 8;
constexpr int kInvalidClientMargin = 3;

CRect ToCRect(const model::Rect& r) { return CRect(r.left, r.top, r.right, r.bottom); }

}  // namespace

CObTracker::CObTracker(const ViewMapping& mapping, int handleSize) : m_mapping(mapping) {
    m_nStyle = solidLine | resizeOutside;
    m_nHandleSize = handleSize;
}

void CObTracker::Attach(CPavOb* object) {
    m_pObject = object;
    Reset();
}

model::Rect CObTracker::GetPanelRect() const {
    return m_mapping.ClientToPanel(model::Rect{m_rect.left, m_rect.top, m_rect.right, m_rect.bottom});
}

void CObTracker::Reset() {
    if (m_pObject) m_rect = ToCRect(m_mapping.PanelToClient(m_pObject->GetRect().Normalized()));
}

CMultiObTracker::CMultiObTracker(const ViewMapping& mapping, bool graphicPanel, model::Size cell)
    : m_mapping(mapping), m_bGraphic(graphicPanel), m_cell(cell) {}

model::Size CMultiObTracker::GetHandleSize() const {
    const model::Size unzoomed = m_bGraphic ? model::Size{kGraphicHandle, kGraphicHandle} : m_cell;
    return {m_mapping.Zoom(unzoomed.cx), m_mapping.Zoom(unzoomed.cy)};
}

void CMultiObTracker::Add(CPavOb* object) {
    if (!object || Find(object)) return;
    auto tracker = std::make_unique<CObTracker>(m_mapping, std::max<int>(1, GetHandleSize().cx));
    tracker->Attach(object);
    m_trackers.push_back(std::move(tracker));
}

bool CMultiObTracker::Remove(CPavOb* object) {
    const auto it = std::find_if(m_trackers.begin(), m_trackers.end(),
                                 [object](const auto& tracker) { return tracker->GetObject() == object; });
    if (it == m_trackers.end()) return false;
    m_trackers.erase(it);
    return true;
}

std::vector<CPavOb*> CMultiObTracker::GetObjects() const {
    std::vector<CPavOb*> objects;
    for (const auto& tracker : m_trackers) objects.push_back(tracker->GetObject());
    return objects;
}

CObDataChunkVector CMultiObTracker::GetChunks() const {
    CObDataChunkVector chunks;
    for (const auto& tracker : m_trackers)
        if (CObDataChunk* chunk = tracker->GetObject()->GetChunk()) chunks.push_back(chunk);
    return chunks;
}

CPavOb* CMultiObTracker::HitTest(CPoint client) const {
    for (const auto& tracker : m_trackers)
        if (tracker->HitTest(client) != CRectTracker::hitNothing) return tracker->GetObject();
    return nullptr;
}

CObTracker* CMultiObTracker::Find(const CPavOb* object) const {
    for (const auto& tracker : m_trackers)
        if (tracker->GetObject() == object) return tracker.get();
    return nullptr;
}

model::Rect CMultiObTracker::GetBounds() const {
    if (m_trackers.empty()) return {};
    model::Rect bounds = m_trackers.front()->GetPanelRect();
    for (const auto& tracker : m_trackers) {
        const model::Rect r = tracker->GetPanelRect();
        bounds = {std::min(bounds.left, r.left), std::min(bounds.top, r.top), std::max(bounds.right, r.right),
                  std::max(bounds.bottom, r.bottom)};
    }
    return bounds;
}

CRect CMultiObTracker::GetInvalidArea() const {
    const model::Rect b = GetBounds();
    const model::Rect grown{b.left - kInvalidPanelMargin, b.top - kInvalidPanelMargin, b.right + kInvalidPanelMargin,
                            b.bottom + kInvalidPanelMargin};
    CRect area = ToCRect(m_mapping.PanelToClient(grown));
    area.InflateRect(kInvalidClientMargin, kInvalidClientMargin);
    return area;
}

void CMultiObTracker::Draw(CDC* dc) const {
    for (const auto& tracker : m_trackers) tracker->Draw(dc);
}

void CMultiObTracker::ResetAll() {
    for (const auto& tracker : m_trackers) tracker->Reset();
}

bool CMultiObTracker::CanResizeAll() const {
    return std::all_of(m_trackers.begin(), m_trackers.end(),
                       [](const auto& tracker) { return tracker->GetObject()->CanResize() != FALSE; });
}
