/*
 * Runs layer operations as commands against a PageEditHost. Selecting a layer changes no model
 * data here: it records the new state and broadcasts the command itself. The other commands edit
 * the layer list or the objects' records directly and then report through OnCommandExecuted.
 */
#include "pageview/commands/LayerCmds.h"

#include "model/pages/PageData.h"
#include "pageview/commands/PageEditStrings.h"

namespace {

// The layer is cut to a WORD before it is stored, so 0x10002 would become 2. A null object, or one
// without a record, is skipped.
void SetLayerWord(CObDataChunk* object, DWORD layer) {
    if (sOBHDR* record = object ? object->GetRecord() : nullptr) record->layer = static_cast<WORD>(layer);
}

// The objects with every group's members before it.
CObDataChunkVector WithMembers(const CObDataChunkVector& objects) {
    CObDataChunkVector expanded(objects);
    expanded.ExpandGroups();
    return expanded;
}

}  // namespace

// A null chunk and an unregistered class name both give false. Derived classes match too, because
// IsKindOf walks up the hierarchy.
bool IsChunkOfClass(const CObject* chunk, LPCSTR className) {
    const CRuntimeClass* runtimeClass = CRuntimeClass::FromName(className);
    return chunk && runtimeClass && chunk->IsKindOf(runtimeClass);
}

int CConfigureLayersCmd::Execute() {
    m_pDoc->GetLayerList() = m_layers;
    m_pDoc->OnCommandExecuted(nullptr, this, nullptr, 1);
    return 1;
}

// Reads the current layer at construction, so the command has to be built before the switch takes
// place.
CSelectLayerCmd::CSelectLayerCmd(PageEditHost* document, DWORD layer)
    : m_pDoc(document), m_layer(layer), m_previous(EditorLayerState().currentLayer) {
    m_bUndoable = 1;
    m_nLabelId = IDS_LABEL_SELECT_LAYER;
}

int CSelectLayerCmd::Execute() {
    m_nState = PAVCMD_EXECUTED;
    m_pDoc->BroadcastCommand(this);
    return 1;
}

int CSelectLayerCmd::Unexecute() {
    m_nState = PAVCMD_UNDONE;
    m_pDoc->BroadcastCommand(this);
    return 1;
}

CLayerDeleteCmd::CLayerDeleteCmd(PageEditHost* document, int pageNumber, std::vector<DWORD> layers)
    : m_pDoc(document), m_nPage(pageNumber), m_layers(std::move(layers)) {
    m_nLabelId = IDS_LABEL_DELETE_LAYER;
}

int CLayerDeleteCmd::Execute() {
    std::vector<WORD> words;
    for (DWORD layer : m_layers) words.push_back(static_cast<WORD>(layer));
    for (CPageData* page : m_pDoc->GetAllPages()) {
        if (!page) continue;
        CObDataChunkVector onLayers, doomed;
        // CDEntryData objects stay on their page although the layer goes.
        page->CollectObjectsOnLayers(words, onLayers);
        for (CObDataChunk* object : onLayers)
            if (!IsChunkOfClass(object, "CDEntryData")) doomed.push_back(object);
        if (!doomed.empty()) page->RemoveObjects(m_pDoc->GetServices(), doomed, true);
    }
    for (DWORD layer : m_layers) RemoveLayer(m_pDoc->GetLayerList(), layer);
    m_pDoc->OnCommandExecuted(nullptr, this, nullptr, 1);
    return 1;
}

// The snapshot covers the expanded list because Execute writes to group members as well; without
// them an undo would leave members on the new layer.
CChangeObLayerCmd::CChangeObLayerCmd(PageEditHost* document, int pageNumber, const CObDataChunkVector& objects,
                                     DWORD layer, BOOL viewFlag)
    : m_pDoc(document),
      m_nPage(pageNumber),
      m_objects(objects),
      m_layer(layer),
      m_bViewFlag(viewFlag),
      m_snapshot(WithMembers(objects), SNAP_LAYER) {
    m_bUndoable = 1;
    m_nLabelId = IDS_LABEL_CHANGE_LAYER;
}

int CChangeObLayerCmd::Execute() {
    m_nState = PAVCMD_EXECUTED;
    // A group carries its members with it.
    for (CObDataChunk* object : WithMembers(m_objects)) SetLayerWord(object, m_layer);
    m_pDoc->OnCommandExecuted(nullptr, this, nullptr, 1);
    return 1;
}

int CChangeObLayerCmd::Unexecute() {
    m_nState = PAVCMD_UNDONE;
    m_snapshot.Restore();
    m_pDoc->OnCommandExecuted(nullptr, this, nullptr, 1);
    return 1;
}
