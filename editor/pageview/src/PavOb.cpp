/*
 * Gives page objects their shared behaviour around a data chunk: a cached rectangle, hit and
 * overlap tests, a description and a command filter, plus a plain outline drawing. Tests and
 * drawing read the cached rectangle, not the chunk, so Refresh has to run after the chunk's
 * rectangle changes.
 */
#include "pageview/PavOb.h"

#include <atomic>

#include "afxui/Gdi.h"

namespace {

DWORD NextSerial() {
    // The atomic increment gives concurrent callers different numbers, starting from 1.
    static std::atomic<DWORD> counter{0};
    return ++counter;
}

}  // namespace

CPavOb::CPavOb(CObDataChunk* chunk) : m_nSerial(NextSerial()) {
    if (chunk) Attach(chunk);
}

void CPavOb::Attach(CObDataChunk* chunk) {
    m_pChunk = chunk;
    Refresh();
}

// Without a chunk the last cached rectangle stays as it was.
void CPavOb::Refresh() {
    if (m_pChunk) m_rect = m_pChunk->GetRect();
}

BOOL CPavOb::HitTest(model::Point panelPoint) const {
    // A line or an empty object still takes clicks on its one-pixel extent.
    const model::Rect area{m_rect.left, m_rect.top, std::max(m_rect.right, m_rect.left + 1),
                           std::max(m_rect.bottom, m_rect.top + 1)};
    return area.Contains(panelPoint);
}

BOOL CPavOb::Intersects(const model::Rect& panelRect) const { return m_rect.Normalized().Intersects(panelRect); }

void CPavOb::GetDescription(CString& text) const {
    text.Format("Object %u", m_pChunk ? static_cast<unsigned>(m_pChunk->GetNumber()) : 0u);
}

void CGenericPavOb::Draw(CDC* dc, const model::Rect& area, UINT flags) {
    if (!dc || !m_rect.Normalized().Intersects(area)) return;
    // The hollow brush keeps what lies beneath visible inside the outline. It is a stock object,
    // so it is deselected at the end but not deleted.
    HGDIOBJ previous = dc->SelectObject(GetStockObject(NULL_BRUSH));
    ::Rectangle(*dc, m_rect.left, m_rect.top, m_rect.right, m_rect.bottom);
    RECT text{m_rect.left + 1, m_rect.top + 1, m_rect.right - 1, m_rect.bottom - 1};
    dc->SetBkMode(TRANSPARENT);
    dc->DrawText(m_kindName.c_str(), -1, &text, DT_LEFT | DT_TOP | DT_SINGLELINE);
    dc->SelectObject(previous);
}

void CGenericPavOb::GetDescription(CString& text) const {
    text.Format("%s %u", m_kindName.c_str(), m_pChunk ? static_cast<unsigned>(m_pChunk->GetNumber()) : 0u);
}

// The header's background-mode byte: 1 means the object has no fill.
BOOL CPavOb::CanApplyCommand(UINT command) const {
    constexpr UINT kLineColour = 33069, kFillColour = 33070, kBackgroundColour = 33103;
    constexpr BYTE kNoFill = 1;
    switch (command) {
        case kLineColour:
        case kBackgroundColour: return TRUE;
        case kFillColour: {
            // An object without a chunk or record refuses the fill colour.
            const sOBHDR* record = m_pChunk ? m_pChunk->GetRecord() : nullptr;
            return record && record->drawMode != kNoFill;
        }
        default: return FALSE;
    }
}
