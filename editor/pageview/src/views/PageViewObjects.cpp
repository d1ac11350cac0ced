/*
 * Keeps the editor objects of the shown page in step with its data chunks. The objects are owned
 * by one list, while the drawing order, the layer-filtered draw lists and the selection hold plain
 * pointers to them. Loading a page builds all of these, and OnCommand adjusts them after a command
 * has run or been undone. A change to the order or the layer masks takes effect on screen lists
 * only once RebuildDrawLists has run.
 */
#include "pageview/views/PageViewObjects.h"

#include <algorithm>

#include "model/project/GroupData.h"
#include "model/pages/PageData.h"
#include "pageview/commands/ArrangeCmds.h"
#include "pageview/commands/LayerCmds.h"
#include "pageview/commands/ObjectCmds.h"
#include "kernel/objects/ObjectKindTable.h"
#include "kernel/objects/PanelWindow.h"

namespace {

// Read anew on each call because the layer state is shared and OnCommand changes it.
LayerView CurrentLayerView() {
    const LayerEditorState& state = EditorLayerState();
    return {state.currentLayer, (PanelWindow().showAllLayers & 1) != 0, state.onlyActive};
}

// Drawing order of character panels: by class, then top to bottom and left
// to right.
bool DrawsBefore(const CPavOb* a, const CPavOb* b, bool graphic) {
    const CObDataChunk* x = a->GetChunk();
    const CObDataChunk* y = b->GetChunk();
    if (graphic) return x->GetZOrder() < y->GetZOrder();
    // Class outweighs position: an object of class 1 at top 50 comes before one of class 2 at top
    // 10.
    if (x->GetDrawClass() != y->GetDrawClass()) return x->GetDrawClass() < y->GetDrawClass();
    const model::Rect rx = x->GetRect(), ry = y->GetRect();
    return rx.top != ry.top ? rx.top < ry.top : rx.left < ry.left;
}

}  // namespace

PageViewObjects::PageViewObjects(PageEditHost* document, const ViewMapping& mapping, bool graphicPanel,
                                 model::Size cell)
    : m_pDoc(document), m_bGraphic(graphicPanel), m_selection(mapping, graphicPanel, cell) {}

// Compares chunk addresses, not contents; null means the page has no object for this chunk.
CPavOb* PageViewObjects::FindObjectOfChunk(const CObDataChunk* chunk) const {
    for (CPavOb* object : m_order)
        if (object->GetChunk() == chunk) return object;
    return nullptr;
}

void PageViewObjects::insertInOrder(CPavOb* object) {
    // After every object that draws before it or level with it.
    const auto at = std::upper_bound(m_order.begin(), m_order.end(), object, [this](const CPavOb* a, const CPavOb* b) {
        return DrawsBefore(a, b, m_bGraphic);
    });
    m_order.insert(at, object);
}

// The plain pointers go first, since the last line destroys the object. The draw lists still hold
// it, so the caller must run RebuildDrawLists before they are used again.
void PageViewObjects::removeObject(CPavOb* object) {
    m_selection.Remove(object);
    std::erase(m_order, object);
    std::erase_if(m_owned, [object](const auto& owned) { return owned.get() == object; });
}

// Showing the same page again does nothing unless forced. A forced load destroys every object, so
// pointers kept from before are invalid; a page that is not found leaves the view empty.
void PageViewObjects::LoadPageObjects(int pageNumber, bool force) {
    if (!force && pageNumber == m_nPage) return;
    m_selection.RemoveAll();
    m_order.clear();
    m_owned.clear();
    m_nPage = pageNumber;
    if (CPageData* page = m_pDoc->FindEntry(pageNumber)) {
        CObDataChunkVector chunks;
        page->CollectObjects(chunks);
        for (CObDataChunk* chunk : chunks) {
            std::unique_ptr<CPavOb> object = CreateEditorObject(chunk);
            if (!object) continue;
            // The pointer is taken before the move below, which leaves object empty.
            insertInOrder(object.get());
            m_owned.push_back(std::move(object));
        }
    }
    RebuildDrawLists();
}

// The leading colons call the free function; without them this would name the method itself. Only
// the masks change, so RebuildDrawLists has to follow.
void PageViewObjects::UpdateLayerMasks() { m_masks = ::UpdateLayerMasks(m_pDoc->GetLayerList(), CurrentLayerView()); }

void PageViewObjects::RebuildDrawLists() {
    CObDataChunkVector chunks, drawn, selectable;
    for (CPavOb* object : m_order) chunks.push_back(object->GetChunk());
    FilterByLayers(chunks, m_masks, CurrentLayerView(), drawn, selectable);
    m_drawn.clear();
    m_selectable.clear();
    // Walking m_order keeps both lists in drawing order, whatever order the filter returned.
    for (CPavOb* object : m_order) {
        if (std::find(drawn.begin(), drawn.end(), object->GetChunk()) != drawn.end()) m_drawn.push_back(object);
        if (std::find(selectable.begin(), selectable.end(), object->GetChunk()) != selectable.end())
            m_selectable.push_back(object);
    }
}

void PageViewObjects::AddObjectsForChunks(const CObDataChunkVector& chunks, bool select) {
    for (CObDataChunk* chunk : chunks) {
        std::unique_ptr<CPavOb> object = CreateEditorObject(chunk);
        if (!object) continue;
        // On graphic panels new objects go to the end of the order; on character panels they are
        // sorted in.
        if (m_bGraphic)
            m_order.push_back(object.get());
        else
            insertInOrder(object.get());
        if (select) m_selection.Add(object.get());
        m_owned.push_back(std::move(object));
    }
    RebuildDrawLists();
}

void PageViewObjects::RemoveObjectsForChunks(const CObDataChunkVector& chunks) {
    for (CObDataChunk* chunk : chunks) {
        CPavOb* object = FindObjectOfChunk(chunk);
        if (!object) continue;
        // Deselected in either case, including an object that is kept.
        m_selection.Remove(object);
        // Data-entry objects stay in the view.
        if (!IsChunkOfClass(chunk, "CDEntryData")) removeObject(object);
    }
    RebuildDrawLists();
}

// Chunks without an object here are skipped. The draw lists are left alone, so the caller rebuilds
// them if needed.
void PageViewObjects::RefreshObjectsForChunks(const CObDataChunkVector& chunks, bool select) {
    for (CObDataChunk* chunk : chunks) {
        CPavOb* object = FindObjectOfChunk(chunk);
        if (!object) continue;
        object->UpdateFromData();
        if (select) m_selection.Add(object);
    }
}

void PageViewObjects::ReselectChunks(const CObDataChunkVector& chunks) {
    // The reload replaces every object, which is why the selection is restored by chunk.
    LoadPageObjects(m_nPage, true);
    for (CObDataChunk* chunk : chunks)
        if (CPavOb* object = FindObjectOfChunk(chunk)) m_selection.Add(object);
}

void PageViewObjects::resortByRank() {
    if (!m_bGraphic) return;
    for (CPavOb* object : m_order) object->UpdateFromData();
    // A stable sort, so objects of equal rank keep their present order.
    std::stable_sort(m_order.begin(), m_order.end(),
                     [](const CPavOb* a, const CPavOb* b) { return DrawsBefore(a, b, true); });
    RebuildDrawLists();
}

void PageViewObjects::OnCommand(UINT hint, CPavCmd* command) {
    // Anything but the executed state is handled as an undo.
    const bool redo = command && command->GetState() == PAVCMD_EXECUTED;
    auto* pageCommand = dynamic_cast<CPageObjectCmd*>(command);
    // False also for a command that is not a page object command, so nothing is added for it.
    const bool same = pageCommand && samePage(pageCommand->GetPageNumber());
    CObDataChunkVector chunks;
    switch (hint) {
        case PAVCMD_CONFIGURE_LAYERS:
        case PAVCMD_SELECT_LAYER:
            // Set before the masks are computed, because CurrentLayerView reads the current layer
            // from this state.
            if (auto* select = dynamic_cast<CSelectLayerCmd*>(command)) EditorLayerState().currentLayer = select->GetLayer();
            DeselectAll();
            UpdateLayerMasks();
            RebuildDrawLists();
            break;
        case PAVCMD_INSERT_OB:
            if (auto* insert = dynamic_cast<CInsertObCmd*>(command)) chunks.push_back(insert->GetChunk());
            DeselectAll();
            if (redo && same) AddObjectsForChunks(chunks, true);
            // No page check is needed: chunks of another page have no object here and are skipped.
            if (!redo) RemoveObjectsForChunks(chunks);
            break;
        case PAVCMD_INSERT_CHUNK_LIST:
        case PAVCMD_DELETE_OB_LIST: {
            if (auto* paste = dynamic_cast<CInsertChunkListCmd*>(command)) paste->AppendChunks(chunks);
            if (auto* remove = dynamic_cast<CDeleteObListCmd*>(command)) remove->AppendChunks(chunks);
            DeselectAll();
            // Running an insert and undoing a delete both add; undoing an insert and running a
            // delete both remove. For an undone delete, false == false gives true.
            const bool adds = (hint == PAVCMD_INSERT_CHUNK_LIST) == redo;
            if (adds && same) AddObjectsForChunks(chunks, true);
            if (!adds) RemoveObjectsForChunks(chunks);
            break;
        }
        case PAVCMD_MOVE_OB_LIST:
        case PAVCMD_CHANGE_OB_ZORDER:
            if (same || hint == PAVCMD_MOVE_OB_LIST) {
                for (CPavOb* object : m_order) object->UpdateFromData();
                resortByRank();
            }
            break;
        case PAVCMD_GROUP_OB:
        case PAVCMD_UNGROUP_OB:
        case PAVCMD_RECT_OB_TO_CHAR_OB:
        case PAVCMD_LAYER_DELETE:
            LoadPageObjects(m_nPage, true);
            // The reload filtered with the old masks, so they are refreshed and the lists built a
            // second time.
            UpdateLayerMasks();
            RebuildDrawLists();
            break;
        case PAVCMD_CHANGE_OB_LAYER:
            // Objects sent to a hidden layer are left unselected; undo
            // selects them again.
            if (auto* layer = dynamic_cast<CChangeObLayerCmd*>(command)) {
                DeselectAll();
                if (samePage(layer->GetPageNumber()))
                    RefreshObjectsForChunks(layer->GetObjects(), !(redo && layer->GetViewFlag()));
                // RefreshObjectsForChunks does not rebuild the lists, and the new layer may change
                // what is drawn or selectable.
                RebuildDrawLists();
            }
            break;
        case PAVCMD_CHANGE_OB:
        case PAVCMD_CHANGE_OB_LIST:
        case PAVCMD_CHANGE_OB_TEXT_ALIGN:
            if (same) {
                // Each object on the page reads its chunk again, not just the changed ones.
                for (CPavOb* object : m_order) object->UpdateFromData();
                RebuildDrawLists();
            }
            break;
        default:
            break;
    }
}
