/*
 * Saves chosen attributes of a list of chunks and writes them back on Restore. Each selected
 * attribute has its own vector, matched to the chunk list by index.
 */
#include "pageview/clipboard/ObAttribSnapshot.h"

#include "model/pages/PageData.h"

CObAttribSnapshot::CObAttribSnapshot(const CObDataChunkVector& chunks, BYTE flags) : m_chunks(chunks), m_flags(flags) {
    capture();
}

// A change of flags captures everything again, so values saved earlier are replaced by the chunks'
// present ones.
void CObAttribSnapshot::SetFlags(BYTE flags) {
    m_flags |= flags;
    capture();
}

void CObAttribSnapshot::ClearFlags(BYTE flags) {
    m_flags &= static_cast<BYTE>(~flags);
    capture();
}

void CObAttribSnapshot::capture() {
    m_layers.clear();
    m_ranks.clear();
    m_numbers.clear();
    m_alignments.clear();
    for (CObDataChunk* chunk : m_chunks) {
        const sOBHDR* record = chunk ? chunk->GetRecord() : nullptr;
        // A missing chunk or record still adds a 0; skipping it would shift the later values onto
        // the wrong chunks.
        if (m_flags & SNAP_LAYER) m_layers.push_back(record ? record->layer : 0);
        if (m_flags & SNAP_RANK) m_ranks.push_back(chunk ? static_cast<WORD>(chunk->GetZOrder()) : 0);
        if (m_flags & SNAP_NUMBER) m_numbers.push_back(chunk ? chunk->GetNumber() : 0);
        if (m_flags & SNAP_ALIGNMENT) m_alignments.push_back(record ? record->alignment : 0);
    }
}

void CObAttribSnapshot::Restore() {
    for (std::size_t i = 0; i < m_chunks.size(); ++i) {
        CObDataChunk* chunk = m_chunks[i];
        if (!chunk) continue;
        sOBHDR* record = chunk->GetRecord();
        // The vector of an unselected attribute is empty, so this index test leaves that attribute
        // untouched.
        if (record && i < m_layers.size()) record->layer = m_layers[i];
        if (i < m_ranks.size()) chunk->SetZOrder(m_ranks[i]);
        if (i < m_numbers.size()) chunk->SetNumber(m_numbers[i]);
        if (record && i < m_alignments.size()) record->alignment = m_alignments[i];
    }
}

CObDataChunkVector CollectPageObjectsExpanded(const CPageData& page) {
    // The drawing list holds groups with their members inside.
    CObDataChunkVector objects(page.GetDrawingList());
    // Expansion works on the local list; the page's own list keeps its groups.
    objects.ExpandGroups();
    return objects;
}
