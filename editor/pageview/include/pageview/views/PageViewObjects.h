// The editor objects of the page a view shows: every object in drawing
// order, the drawn and the selectable ones after layer filtering, and the
// selection. The view keeps them in step with the page through the update
// hints the document sends after each command.
#pragma once

#include <memory>
#include <vector>

#include "pavimopageview_export.h"
#include "kernel/objects/LayerFilter.h"
#include "pageview/trackers/ObTrackers.h"
#include "pageview/commands/PageEditHost.h"

class CPageData;

class PAVIMOPAGEVIEW_EXPORT PageViewObjects {
public:
    PageViewObjects(PageEditHost* document, const ViewMapping& mapping, bool graphicPanel, model::Size cell);

    int GetPageShown() const { return m_nPage; }
    const std::vector<CPavOb*>& GetObjects() const { return m_order; }
    const std::vector<CPavOb*>& GetDrawn() const { return m_drawn; }
    const std::vector<CPavOb*>& GetSelectable() const { return m_selectable; }
    CMultiObTracker& GetSelection() { return m_selection; }
    CPavOb* FindObjectOfChunk(const CObDataChunk* chunk) const;

    // Builds the editor objects of the page (nothing when it is shown
    // already and force is off); a page the document lacks leaves none.
    void LoadPageObjects(int pageNumber, bool force);
    void UpdateLayerMasks();
    void RebuildDrawLists();
    void DeselectAll() { m_selection.RemoveAll(); }
    void AddObjectsForChunks(const CObDataChunkVector& chunks, bool select);
    void RemoveObjectsForChunks(const CObDataChunkVector& chunks);
    void RefreshObjectsForChunks(const CObDataChunkVector& chunks, bool select);
    void ReselectChunks(const CObDataChunkVector& chunks);

    // The reaction to a command the document ran, undid or broadcast.
    void OnCommand(UINT hint, CPavCmd* command);

private:
    void insertInOrder(CPavOb* object);
    void removeObject(CPavOb* object);
    void resortByRank();
    bool samePage(int pageNumber) const { return pageNumber == m_nPage; }

    PageEditHost* m_pDoc;
    bool m_bGraphic;
    int m_nPage = 0;
    std::vector<std::unique_ptr<CPavOb>> m_owned;
    std::vector<CPavOb*> m_order, m_drawn, m_selectable;
    CMultiObTracker m_selection;
    LayerMasks m_masks;
};
