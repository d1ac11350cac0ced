// Objects that edit their text on the page: a second click on a selected
// object that takes clicks in place starts its edit; a click elsewhere, a
// deselection or a command ends it, and a change becomes one change command.
#include <memory>

#include "pageview/views/PageViewBase.h"
#include "modelservices/PavimoDocServices.h"
#include "pageview/trackers/PlacementChecks.h"

CPavOb* CPageViewBase::GetInPlaceEditor() const {
    if (!HasSingleSelection()) return nullptr;
    CPavOb* object = GetFirstSelectedOb();
    return object && object->IsEditingInPlace() ? object : nullptr;
}

// The object fills an empty chunk of its own class with what was edited.
BOOL CPageViewBase::CommitInPlaceEdit(CPavOb* object) {
    if (!object || !object->IsEditingInPlace() || !object->GetChunk()) return TRUE;
    // An empty chunk of the object's class, or a copy where the class
    // cannot be made empty.
    CObject* created = object->GetChunk()->GetRuntimeClass()->CreateObject();
    std::unique_ptr<CObDataChunk> edited(dynamic_cast<CObDataChunk*>(created));
    if (!edited) {
        delete created;
        edited.reset(object->GetChunk()->Clone());
    }
    if (!edited) return TRUE;
    edited->InitObject();
    if (object->EndInPlaceEdit(this, edited.get())) changeObject(object, edited.get());
    return TRUE;
}

void CPageViewBase::CommitPendingEdit() {
    if (CPavOb* first = GetFirstSelectedOb()) CommitInPlaceEdit(first);
}

void CPageViewBase::commitEditUnlessHit(CPoint client) {
    if (CPavOb* editing = GetInPlaceEditor(); editing && !HitTestOb(editing, client)) CommitInPlaceEdit(editing);
}

CPavOb* CPageViewBase::startInPlaceEdit(CPavOb* hit, CPoint client) {
    if (hit && HasSingleSelection() && IsObSelected(hit) && hit->IsContentsEditable() && !hit->IsEditingInPlace()) {
        const model::Point at = m_mapping.ClientToPanel(model::Point{client.x, client.y});
        hit->BeginInPlaceEdit(this, at.x, at.y);
    }
    return hit;
}

BOOL CPageViewBase::ValidateObjectPlacement(const CObDataChunk& chunk, const model::Rect& rect, bool messages) {
    PageEditHost* host = GetEditHost();
    if (!host) return TRUE;
    const CObDataChunkVector all = pageChunks();
    const CObDataChunkVector itself{const_cast<CObDataChunk*>(&chunk)};
    model::PavimoDocServices* services = host->GetServices();
    const PlacementPage placement{all, GetPageRectPanel(), IsGraphicPanel(), services ? services->GetProject() : nullptr};
    return ::ValidateObjectPlacement(placement, rect, chunk, messages, &itself, true);
}

void CPageViewBase::OnEditingObjectResized(CPavOb* object) {
    if (!object || !IsObSelected(object)) return;
    CMultiObTracker& selection = m_pObjects->GetSelection();
    if (m_hWnd) InvalidateRect(selection.GetInvalidRect());
    selection.RefreshAll();
    if (m_hWnd) InvalidateRect(selection.GetInvalidRect());
}
