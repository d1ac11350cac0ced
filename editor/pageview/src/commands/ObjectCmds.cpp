/*
 * Inserts, deletes, moves and changes page objects as commands, together with the key macros that
 * their buttons start. Constructors record what an undo needs, so they must run before the page is
 * altered; Execute and Unexecute look the page up again, alter it and report the change. In the
 * insert and delete commands m_nState also tells the destructor whether the chunks belong to the
 * command, and m_nCount tells a first run from a redo, which has to give macros back.
 * MergeTypedTextIntoInsert folds the first change of a new static text into its insert.
 */
#include "pageview/commands/ObjectCmds.h"

#include <algorithm>

#include "model/chunks/ChunkNumbering.h"
#include "model/pages/PageData.h"
#include "model/fields/FieldRec.h"
#include "model/fields/FieldRecipeData.h"
#include "model/fields/MultiPageRecipeData.h"
#include "model/touch/OldTouchCellData.h"
#include "modelservices/PanelDescription.h"
#include "pageview/trackers/FieldMinimumSize.h"
#include "pageview/commands/LayerCmds.h"
#include "pageview/commands/NotificationCmds.h"
#include "pageview/commands/PageEditStrings.h"
#include "kernel/objects/PavOb.h"
#include "win32/messagebox.h"

namespace {

// A missing page gives a snapshot of no objects rather than a null pointer, so Unexecute can call
// Restore without a test.
std::unique_ptr<CObAttribSnapshot> SnapshotPage(CPageData* page, BYTE flags) {
    return std::make_unique<CObAttribSnapshot>(page ? CollectPageObjectsExpanded(*page) : CObDataChunkVector{}, flags);
}

// Orders the page for drawing (by rank where the panel draws by rank, by the
// page's own order elsewhere) and numbers the ranks 1, 2, 3 ...
void SortPageByRank(CPageData& page) {
    // The sort comes first so that the rebuilt draw list follows the new order.
    page.SortForPanel(false);
    page.RebuildDrawList();
}

bool PanelDrawsByRank() { return model::CurrentPanelDescription().IsPixelAddressed(); }

// A generic command button whose action starts a key macro.
COldTouchCellData* MacroButton(CObDataChunk* chunk) {
    // dynamic_cast turns a null chunk into a null button, so the helpers built on this one accept
    // null chunks too.
    auto* button = dynamic_cast<COldTouchCellData*>(chunk);
    return button && button->GetButtonRecord().action == OLDTOUCH_ACTION_MACRO ? button : nullptr;
}

// A button that does not know its page's key-macro list yet finds its
// macro there from now on.
void AttachKeyList(CObDataChunk* chunk, CMacroKeyDataVector* list) {
    // A list that the button already has is kept, even if it is not the one passed in.
    if (COldTouchCellData* button = MacroButton(chunk); button && list && !button->GetOwningKeyList())
        button->SetOwningKeyList(list);
}

CMacroKeyData* KeyMacroOf(CObDataChunk* chunk) {
    COldTouchCellData* button = MacroButton(chunk);
    return button ? button->GetKeyMacro() : nullptr;
}

// The caller owns the clone, which outlives the live macro when that is removed from the page's
// list. The result is null for a chunk without a macro.
std::unique_ptr<CMacroKeyData> CloneKeyMacroOf(CObDataChunk* chunk) {
    const CMacroKeyData* macro = KeyMacroOf(chunk);
    return std::unique_ptr<CMacroKeyData>(macro ? macro->Clone() : nullptr);
}

// A button's key code names its macro in the page's list, one macro per
// code, so the code finds it whatever id it carries.
void RemoveKeyMacro(CMacroKeyDataVector* list, const CMacroKeyData& macro) {
    if (list) list->RemoveKey(macro.GetKeyCode());
}

// The list takes a copy in place of any macro of the same key code; a copy
// whose id was cleared gets a new one.
void RestoreKeyMacro(CMacroKeyDataVector* list, const CMacroKeyData& macro) {
    if (!list) return;
    // Removing first keeps to one macro per key code; otherwise the append could leave two under
    // the same code.
    list->RemoveKey(macro.GetKeyCode());
    // The list is handed a clone, so the command can restore its own macro again after another
    // undo or redo.
    CMacroKeyData* copy = macro.Clone();
    if (copy->GetNumber() == 0) copy->SetNumber(model::NextChunkNumber());
    list->Append(copy);
}

// Null, a chunk that is no field and a field without a record all count as no recipe item.
bool IsRecipeItem(const CObDataChunk* chunk) {
    const auto* field = dynamic_cast<const CFieldRec*>(chunk);
    const tagFIELDREC* record = field ? field->GetFieldRecord() : nullptr;
    return record && record->usage == RECIPE_VALUE_SOURCE;
}

// An edge dragged past its opposite gives reversed coordinates: left 50 and right 20 become left
// 20 and right 50.
model::Rect Normalized(model::Rect r) {
    if (r.left > r.right) std::swap(r.left, r.right);
    if (r.top > r.bottom) std::swap(r.top, r.bottom);
    return r;
}

}  // namespace

// ---- insert one object -------------------------------------------------------

CInsertObCmd::CInsertObCmd(PageEditHost* document, CObDataChunk* chunk, int pageNumber)
    : CPageObjectCmd(document, pageNumber), m_pChunk(chunk), m_snapshot(SnapshotPage(findPage(), SNAP_RANK)) {
    // The list is attached before the macro is cloned, because the button looks its macro up
    // there. The snapshot is older still: it holds the ranks of the page without the new chunk.
    AttachKeyList(m_pChunk, pageKeyMacros());
    m_keyMacro = CloneKeyMacroOf(m_pChunk);
    m_bUndoable = 1;
    m_nLabelId = IDS_LABEL_INSERT_OBJECT;
}

// On the page the chunk is the page's to free; after an undo nobody but the command holds it.
CInsertObCmd::~CInsertObCmd() {
    // Off the page only after an undo.
    if (m_nState == PAVCMD_UNDONE) delete m_pChunk;
}

int CInsertObCmd::Execute() {
    m_nState = PAVCMD_EXECUTED;
    ++m_nCount;
    CPageData* page = findPage();
    if (!page || !m_pChunk) return 1;
    page->AddObject(m_pDoc->GetServices(), m_pChunk, true, true);
    // The top rank is temporary. On a panel that draws by rank, a page with ranks 1 to 3 sorts the
    // new object last, and the renumbering turns its rank into 4.
    m_pChunk->SetZOrder(kTopRank);
    SortPageByRank(*page);
    // A redo gives the button back the macro its undo took away.
    if (COldTouchCellData* button = MacroButton(m_pChunk); button && m_keyMacro && m_nCount > 1)
        button->SetKeyMacro(m_keyMacro.get());
    reportChange(m_pChunk);
    return 1;
}

int CInsertObCmd::Unexecute() {
    m_nState = PAVCMD_UNDONE;
    CPageData* page = findPage();
    if (!page || !m_pChunk) return 1;
    // The chunk has to survive its removal: a redo adds the same object again, and otherwise the
    // destructor frees it.
    page->RemoveObject(m_pDoc->GetServices(), m_pChunk->GetNumber(), false, true);
    // Execute renumbered the ranks of the other objects too, so they are put back before the draw
    // list is rebuilt.
    m_snapshot->Restore();
    page->RebuildDrawList();
    reportChange();
    if (m_keyMacro) RemoveKeyMacro(pageKeyMacros(), *m_keyMacro);
    return 1;
}

// ---- insert a list -----------------------------------------------------------

CInsertChunkListCmd::CInsertChunkListCmd(PageEditHost* document, CObDataChunkVector chunks, int pageNumber)
    : CPageObjectCmd(document, pageNumber), m_snapshot(SnapshotPage(findPage(), SNAP_RANK)) {
    // The command takes the chunks over: nulls are dropped and CDEntryData objects are destroyed
    // at once, so the caller must not touch those afterwards.
    for (CObDataChunk* chunk : chunks) {
        if (IsChunkOfClass(chunk, "CDEntryData"))
            delete chunk;
        else if (chunk)
            m_chunks.push_back(chunk);
    }
    for (CObDataChunk* chunk : m_chunks) {
        AttachKeyList(chunk, pageKeyMacros());
        // Chunks without a macro are passed on as null, so AppendCopy has to accept it.
        m_keyMacros.AppendCopy(KeyMacroOf(chunk));
    }
    m_bUndoable = m_chunks.empty() ? 0 : 1;
    m_nLabelId = m_chunks.size() == 1 ? IDS_LABEL_INSERT_OBJECT : IDS_LABEL_INSERT_OBJECTS;
}

CInsertChunkListCmd::~CInsertChunkListCmd() {
    if (m_nState == PAVCMD_UNDONE) m_chunks.DeleteAll();
}

int CInsertChunkListCmd::Execute() {
    m_nState = PAVCMD_EXECUTED;
    ++m_nCount;
    CPageData* page = findPage();
    if (!page || m_chunks.empty()) return 1;
    page->AddObjects(m_pDoc->GetServices(), m_chunks);
    if (PanelDrawsByRank()) {
        // Gives the chunks consecutive ranks just below the top one, in list order. Three chunks
        // get kTopRank - 3, - 2 and - 1, which the sort then compacts; equal ranks would not
        // record their order among themselves.
        const LONG first = kTopRank - static_cast<LONG>(m_chunks.size());
        for (std::size_t i = 0; i < m_chunks.size(); ++i) m_chunks[i]->SetZOrder(first + static_cast<LONG>(i));
    }
    SortPageByRank(*page);
    // A first run leaves the macros as they are; a redo has to bring back those that Unexecute
    // took out of the page's list.
    if (m_nCount > 1)
        for (const CMacroKeyData* macro : m_keyMacros.Keys()) RestoreKeyMacro(pageKeyMacros(), *macro);
    reportChange();
    return 1;
}

int CInsertChunkListCmd::Unexecute() {
    m_nState = PAVCMD_UNDONE;
    CPageData* page = findPage();
    if (!page || m_chunks.empty()) return 1;
    page->RemoveObjects(m_pDoc->GetServices(), m_chunks, false);
    m_snapshot->Restore();
    page->RebuildDrawList();
    reportChange();
    // The copies supply the key codes, so it does not matter that the buttons have already left
    // the page.
    if (CMacroKeyDataVector* list = pageKeyMacros()) list->RemoveKeysOf(m_keyMacros);
    return 1;
}

// ---- delete ------------------------------------------------------------------

CDeleteObListCmd::CDeleteObListCmd(PageEditHost* document, int pageNumber, const CObDataChunkVector& selection)
    : CPageObjectCmd(document, pageNumber), m_snapshot(SnapshotPage(findPage(), SNAP_RANK)) {
    for (CObDataChunk* chunk : selection) {
        if (!chunk || IsChunkOfClass(chunk, "CDEntryData")) continue;
        m_chunks.push_back(chunk);
        AttachKeyList(chunk, pageKeyMacros());
        if (const CMacroKeyData* macro = KeyMacroOf(chunk)) {
            m_keyMacros.AppendCopy(macro);
            // Clearing the id makes RestoreKeyMacro give the macro a new number when an undo
            // brings it back.
            m_keyMacros.Keys().back()->SetNumber(0);
        }
    }
    // Members must be in the list as well as their groups, so that the command removes, returns
    // and frees them together.
    m_chunks.ExpandGroups();
    m_bUndoable = m_chunks.empty() ? 0 : 1;
    // The count is taken after the expansion: one group with two members makes three chunks and
    // gets the plural label.
    m_nLabelId = m_chunks.size() == 1 ? IDS_LABEL_DELETE_OBJECT : IDS_LABEL_DELETE_OBJECTS;
}

CDeleteObListCmd::~CDeleteObListCmd() {
    // Off the page only while executed.
    if (m_nState == PAVCMD_EXECUTED) m_chunks.DeleteAll();
}

int CDeleteObListCmd::Execute() {
    m_nState = PAVCMD_EXECUTED;
    CPageData* page = findPage();
    if (!page || m_chunks.empty()) return 1;
    if (!page->IsSpecial()) {
        // Key macros that named a deleted object cannot get it back.
        bool referencesDropped = false;
        // The |= does not stop at the first hit, so the references to every chunk are dropped, not
        // just those to the first one found.
        for (CObDataChunk* chunk : m_chunks)
            referencesDropped |= m_pDoc->RemoveObjectKeyReferences(chunk->GetNumber());
        // This overrides the constructor's choice at run time, when the loss of references is
        // first known.
        if (referencesDropped) SetUndoable(0);
    }
    page->RemoveObjects(m_pDoc->GetServices(), m_chunks, false);
    reportChange();
    if (CMacroKeyDataVector* list = pageKeyMacros()) list->RemoveKeysOf(m_keyMacros);
    return 1;
}

int CDeleteObListCmd::Unexecute() {
    m_nState = PAVCMD_UNDONE;
    CPageData* page = findPage();
    if (!page || m_chunks.empty()) return 1;
    page->AddObjects(m_pDoc->GetServices(), m_chunks);
    // Restoring after the objects are back overwrites whatever ranks adding them produced.
    m_snapshot->Restore();
    for (const CMacroKeyData* macro : m_keyMacros.Keys()) RestoreKeyMacro(pageKeyMacros(), *macro);
    page->RebuildDrawList();
    reportChange();
    return 1;
}

// ---- move and resize ---------------------------------------------------------

CMoveObListCmd::CMoveObListCmd(PageEditHost* document, int pageNumber, const CObDataChunkVector& objects,
                               EdgeOffsets offset)
    : CMoveObListCmd(document, pageNumber, objects, std::vector<EdgeOffsets>{offset}, -1) {}

// The offsets may be fewer than the chunks, as when the other constructor passes a single one for
// all. The rectangles for the undo are stored in chunk order, so one index serves both vectors.
CMoveObListCmd::CMoveObListCmd(PageEditHost* document, int pageNumber, const CObDataChunkVector& objects,
                               std::vector<EdgeOffsets> offsets, int moveMode, bool dragInsideSelection)
    : CPageObjectCmd(document, pageNumber),
      m_chunks(objects),
      m_offsets(std::move(offsets)),
      m_nMoveMode(moveMode),
      m_bDragInside(dragInsideSelection) {
    for (CObDataChunk* chunk : m_chunks) m_before.push_back(chunk ? chunk->GetRect() : model::Rect{});
    m_bUndoable = 1;
    setLabel();
}

void CMoveObListCmd::setLabel() { m_nLabelId = m_chunks.size() == 1 ? IDS_LABEL_MOVE_OBJECT : IDS_LABEL_MOVE_OBJECTS; }

// Works out where a chunk would go and, through pureMove, whether it keeps its size; Execute picks
// its checks by that. It starts from the live rectangle, so running Execute twice without an undo
// between would shift the chunk twice.
model::Rect CMoveObListCmd::targetRect(std::size_t index, bool& pureMove) const {
    const model::Rect r = m_chunks[index]->GetRect();
    if (m_offsets.empty()) {
        pureMove = true;
        return r;
    }
    // The last offset serves all chunks beyond the end. With two offsets and four chunks, chunk 0
    // uses offset 0 and chunks 1 to 3 use offset 1.
    const EdgeOffsets& d = m_offsets[std::min(index, m_offsets.size() - 1)];
    if (m_nMoveMode == 0 && m_bDragInside) {
        pureMove = true;
        // Here the right and bottom edges follow the left and top offsets, so the size cannot
        // change. With left 5 and top 2, {10, 10, 30, 20} becomes {15, 12, 35, 22}.
        return {r.left + d.left, r.top + d.top, r.right + d.left, r.bottom + d.top};
    }
    // Opposite edges that shift alike mean a move, anything else a resize. With right 10 and the
    // rest 0, {10, 10, 30, 20} becomes {10, 10, 40, 20}.
    pureMove = d.left == d.right && d.top == d.bottom;
    return Normalized({r.left + d.left, r.top + d.top, r.right + d.right, r.bottom + d.bottom});
}

// Holds data fields and bitmaps to the page; other kinds of object may go anywhere. The user is
// told of a refusal here, so the caller just has to stop.
bool CMoveObListCmd::staysOnPage(const CObDataChunk& chunk, const model::Rect& rect) const {
    const bool field = chunk.IsDataField();
    const bool bitmap = chunk.GetKindCode() == OBTYPE_BITMAP;
    if (!field && !bitmap) return true;
    const model::PanelDescription& panel = model::CurrentPanelDescription();
    CPageData* page = findPage();
    // A missing page or a count of 0 falls back to the panel's size. Twenty columns of 8 pixels
    // are 160 wide, so x may run from -1 to 161.
    const int columns = page && page->GetColumns() ? page->GetColumns() : panel.TextColumns();
    const int rows = page && page->GetRows() ? page->GetRows() : panel.TextRows();
    // One pixel of slack on every side.
    const model::Rect allowed{-1, -1, columns * panel.CharWidth() + 1, rows * panel.CharHeight() + 1};
    auto inside = [&](LONG x, LONG y) {
        return x >= allowed.left && x <= allowed.right && y >= allowed.top && y <= allowed.bottom;
    };
    // Two opposite corners are enough, because between them they hold both x and both y values of
    // the rectangle.
    if (inside(rect.left, rect.top) && inside(rect.right, rect.bottom)) return true;
    MessageBox(nullptr, field ? kFieldOutsidePageText : kBitmapOutsidePageText, nullptr, MB_OK);
    return false;
}

int CMoveObListCmd::Execute() {
    if (m_chunks.empty()) return 0;
    // Every chunk is checked before any moves: a refusal leaves the whole
    // selection where it was.
    std::vector<model::Rect> targets(m_chunks.size());
    std::vector<bool> takes(m_chunks.size(), false);
    for (std::size_t i = 0; i < m_chunks.size(); ++i) {
        bool pureMove = false;
        targets[i] = targetRect(i, pureMove);
        // The refusals differ in reach: a chunk that rejects its new size is passed over while the
        // others go on, but a field below its minimum size or an object off the page cancels the
        // whole command, leaving m_nState as it was.
        if (!pureMove && !m_chunks[i]->IsSizeValid(targets[i])) continue;
        if (!pureMove && !FieldKeepsMinimumSize(*m_chunks[i], targets[i])) return 0;
        if (pureMove && !staysOnPage(*m_chunks[i], targets[i])) return 0;
        takes[i] = true;
    }
    for (std::size_t i = 0; i < m_chunks.size(); ++i)
        if (takes[i]) m_chunks[i]->SetRectExact(targets[i]);
    m_nState = PAVCMD_EXECUTED;
    if (CPageData* page = findPage()) page->RebuildDrawList();
    reportChange();
    return 1;
}

int CMoveObListCmd::Unexecute() {
    if (m_chunks.empty()) return 1;
    m_nState = PAVCMD_UNDONE;
    // The stored rectangles are set back instead of reversing the offsets, which would shift
    // chunks that Execute passed over and could not undo a swap of edges.
    for (std::size_t i = 0; i < m_chunks.size(); ++i) m_chunks[i]->SetRectExact(m_before[i]);
    if (CPageData* page = findPage()) page->RebuildDrawList();
    reportChange();
    return 1;
}

// ---- change ------------------------------------------------------------------

CChangeObListCmd::CChangeObListCmd(PageEditHost* document, int pageNumber, const CObDataChunkVector& objects,
                                   const CObDataChunkVector& newStates)
    : CPageObjectCmd(document, pageNumber), m_snapshot(SnapshotPage(findPage(), SNAP_NUMBER)) {
    // Numbers and old states are filled in step, with 0 and null for a missing object. The new
    // states must come in the same order, because apply pairs them by index.
    for (CObDataChunk* object : objects) {
        m_numbers.push_back(object ? object->GetNumber() : 0);
        m_oldStates.push_back(object ? object->Clone() : nullptr);
    }
    for (CObDataChunk* state : newStates) m_newStates.push_back(state ? state->Clone() : nullptr);
    m_bUndoable = 1;
    m_nLabelId = objects.size() == 1 ? IDS_LABEL_CHANGE_OBJECT : IDS_LABEL_CHANGE_OBJECTS;
}

// Both sets are clones made by this command, so it frees them whatever its state.
CChangeObListCmd::~CChangeObListCmd() {
    m_newStates.DeleteAll();
    m_oldStates.DeleteAll();
}

// Finds the objects by number on each run instead of keeping pointers to them. If two of three are
// found, nothing is replaced, since the remaining states would land on the wrong objects.
void CChangeObListCmd::apply(const CObDataChunkVector& states) {
    CPageData* page = findPage();
    if (!page) return;
    CObDataChunkVector live;
    for (DWORD number : m_numbers)
        if (CObDataChunk* object = page->FindObject(number)) live.push_back(object);
    // Pairs only line up when every object was found.
    if (live.size() == states.size())
        for (std::size_t i = 0; i < live.size(); ++i)
            if (states[i]) page->ReplaceObject(m_pDoc->GetServices(), live[i], states[i]);
    // A replaced object may carry another number afterwards, so the numbers are read again for the
    // next run to find it.
    m_numbers.clear();
    for (CObDataChunk* object : live) m_numbers.push_back(object->GetNumber());
}

int CChangeObListCmd::Execute() {
    m_nState = PAVCMD_EXECUTED;
    if (!findPage()) return 1;
    apply(m_newStates);
    reportChange();
    return 1;
}

int CChangeObListCmd::Unexecute() {
    m_nState = PAVCMD_UNDONE;
    if (!findPage()) return 1;
    apply(m_oldStates);
    m_snapshot->Restore();
    reportChange();
    return 1;
}

// ---- change one object ---------------------------------------------------------

CChangeObCmd::CChangeObCmd(PageEditHost* document, int pageNumber, CPavOb* viewObject, CObDataChunk* chunk,
                           const CObDataChunk* newState, const CMacroKeyData* oldKeyMacro)
    : CPageObjectCmd(document, pageNumber),
      m_pViewObject(viewObject),
      m_pOldState(chunk ? chunk->Clone() : nullptr),
      m_pNewState(newState ? newState->Clone() : nullptr),
      m_nNumber(chunk ? chunk->GetNumber() : 0),
      m_snapshot(SnapshotPage(findPage(), SNAP_NUMBER)) {
    // The page's list must be attached to both clones before their macros are looked up below.
    AttachKeyList(m_pOldState, pageKeyMacros());
    AttachKeyList(m_pNewState, pageKeyMacros());
    // A macro passed by the caller takes precedence over the one found through the old state, but
    // counts only if that state is a macro button.
    if (MacroButton(m_pOldState)) {
        if (oldKeyMacro)
            m_oldKeyMacro.reset(oldKeyMacro->Clone());
        else
            m_oldKeyMacro = CloneKeyMacroOf(m_pOldState);
    }
    m_newKeyMacro = CloneKeyMacroOf(m_pNewState);
    // The copies stand for macros that the page's list will number anew.
    if (m_oldKeyMacro) m_oldKeyMacro->SetNumber(0);
    if (m_newKeyMacro) m_newKeyMacro->SetNumber(0);
    m_bUndoable = 1;
    m_nLabelId = IDS_LABEL_CHANGE_OBJECT;
}

CChangeObCmd::~CChangeObCmd() {
    delete m_pOldState;
    delete m_pNewState;
}

CObDataChunk* CChangeObCmd::GetChangedObject() const {
    CPageData* page = findPage();
    return page ? page->FindObject(m_nNumber) : nullptr;
}

void CChangeObCmd::apply(const CObDataChunk* state) {
    CPageData* page = findPage();
    CObDataChunk* live = page ? page->FindObject(m_nNumber) : nullptr;
    if (!m_pOldState || !m_pNewState || !live) return;
    // The page takes a copy: the command's clone stays its own.
    std::unique_ptr<CObDataChunk> copy(state->Clone());
    if (!copy) return;
    page->ReplaceObject(m_pDoc->GetServices(), live, copy.get());
    // The direction is read from m_nState, here and in syncRecipe, so callers set it before apply.
    // The restore has to come before the number is read below, because it may give the object its
    // former number back.
    if (m_nState == PAVCMD_UNDONE) m_snapshot->Restore();
    syncRecipe(*page, *live);
    m_nNumber = live->GetNumber();
    page->RebuildDrawList();
    reportChange();
}

// Recipe parameters are the page's fields whose value comes from the
// recipe; a page left without any leaves the multi-page recipe. An undo puts
// the page back where it was before the change.
void CChangeObCmd::syncRecipe(CPageData& page, CObDataChunk& live) {
    // Nothing is done unless both states are fields, so changes to other kinds of object never
    // touch the recipe.
    if (!dynamic_cast<CFieldRec*>(m_pOldState) || !dynamic_cast<CFieldRec*>(m_pNewState)) return;
    CMultiPageRecipeData* recipes = model::CurrentMultiPageRecipe();
    if (!recipes) return;
    const int number = page.GetPageNumber();
    if (m_nState == PAVCMD_EXECUTED) {
        // The page is counted after the replacement, so the changed field counts in its new state.
        // The page leaves only if this change took away its last recipe field.
        const bool left = IsRecipeItem(m_pOldState) && !IsRecipeItem(&live);
        if (left && page.CountFieldsOfType2() == 0) recipes->RemovePage(number);
        return;
    }
    // The flag was recorded by Execute before the change, so a page that was not in the recipe
    // then is not added by an undo.
    if (m_bInMultiPageRecipe && !recipes->HasPage(number)) recipes->AddPage(number);
}

// Tells three cases apart: a macro on both sides, one that goes and one that comes. It runs before
// apply, so the new state's button has its macro settled before the page takes a copy.
void CChangeObCmd::executeKeyMacros() {
    CMacroKeyDataVector* list = pageKeyMacros();
    auto* newButton = MacroButton(m_pNewState);
    if (m_oldKeyMacro && m_newKeyMacro) {
        // The first run leaves the macros as they are; after an undo, the new state has to be
        // given its macro again.
        if (m_nCount > 1 && newButton) {
            // The macro keeps the id that the page's list holds for it now.
            if (CMacroKeyData* held = list ? list->FindKey(m_newKeyMacro->GetKeyCode(), FALSE) : nullptr)
                m_newKeyMacro->SetNumber(held->GetNumber());
            newButton->SetKeyMacro(m_newKeyMacro.get());
        }
    } else if (m_oldKeyMacro) {
        // Observers hear of the removal while the macro is still in the page's list.
        CRemoveDataChunkMsg removed(m_pDoc, m_pOldState);
        m_pDoc->NotifyObservers(nullptr, &removed);
        RemoveKeyMacro(list, *m_oldKeyMacro);
    } else if (m_newKeyMacro && m_nCount > 1 && newButton) {
        newButton->SetKeyMacro(m_newKeyMacro.get());
    }
}

// Mirrors executeKeyMacros with the cases turned round: a macro that went is restored and one that
// came is removed. No run count is needed, since an undo follows a run.
void CChangeObCmd::unexecuteKeyMacros() {
    CMacroKeyDataVector* list = pageKeyMacros();
    if (m_oldKeyMacro && m_newKeyMacro) {
        // The old content goes back under the id that the macro has now, so that the id does not
        // change with the undo.
        if (CMacroKeyData* now = KeyMacroOf(m_pNewState)) m_oldKeyMacro->SetNumber(now->GetNumber());
        if (auto* oldButton = MacroButton(m_pOldState)) oldButton->SetKeyMacro(m_oldKeyMacro.get());
    } else if (m_oldKeyMacro) {
        // An earlier run may have left a number here; 0 makes RestoreKeyMacro assign a new one.
        m_oldKeyMacro->SetNumber(0);
        RestoreKeyMacro(list, *m_oldKeyMacro);
    } else if (m_newKeyMacro) {
        CRemoveDataChunkMsg removed(m_pDoc, m_pNewState);
        m_pDoc->NotifyObservers(nullptr, &removed);
        RemoveKeyMacro(list, *m_newKeyMacro);
    }
}

int CChangeObCmd::Execute() {
    m_nState = PAVCMD_EXECUTED;
    ++m_nCount;
    if (CPageData* page = findPage()) {
        // Recorded before apply, because syncRecipe may take the page out of the recipe there.
        if (CMultiPageRecipeData* recipes = model::CurrentMultiPageRecipe())
            m_bInMultiPageRecipe = recipes->HasPage(page->GetPageNumber());
        executeKeyMacros();
    }
    apply(m_pNewState);
    return 1;
}

int CChangeObCmd::Unexecute() {
    m_nState = PAVCMD_UNDONE;
    // Without a page the macros are skipped, and apply returns early by its own test; the command
    // still reports 1.
    if (findPage()) unexecuteKeyMacros();
    apply(m_pOldState);
    return 1;
}

// ---- typing into a new text ----------------------------------------------------

namespace {

bool IsStaticText(const CObDataChunk* chunk) { return IsChunkOfClass(chunk, "CStaticText"); }

}  // namespace

// True means that the change was absorbed and deleted, so the caller must not use the command
// again. On false the command is untouched and still the caller's.
bool MergeTypedTextIntoInsert(MvcCommand* lastDone, CPavCmd* command, PavCommandHost* document) {
    // 0 nothing pending, 1 a text was just inserted, 2 its change is merged.
    static int textMergeState = 0;
    auto* insert = dynamic_cast<CInsertObCmd*>(command);
    auto* change = dynamic_cast<CChangeObCmd*>(command);
    // Inserting a static text arms the merge, and any other command but a change of a static text
    // disarms it, so the change has to come directly after the insert.
    if (insert && IsStaticText(insert->GetChunk())) {
        textMergeState = 1;
        return false;
    }
    if (textMergeState != 1 || !change || !IsStaticText(change->GetNewState())) {
        textMergeState = 0;
        return false;
    }
    // Set before the remaining checks, so a second change finds 2 instead of 1 and stays a command
    // of its own.
    textMergeState = 2;
    auto* inserted = dynamic_cast<CInsertObCmd*>(lastDone);
    CObDataChunk* chunk = inserted ? inserted->GetChunk() : nullptr;
    // The last command must be the insert of this very text; a change to another static text has a
    // different number and is not merged.
    if (!IsStaticText(chunk) || chunk->GetNumber() != change->GetNewState()->GetNumber()) return false;
    chunk->CopyNumbers(*change->GetNewState());
    if (const sOBHDR* record = chunk->GetRecord()) chunk->RememberStyle(*record);
    // The host is handed the change command, so it is deleted after this call.
    document->OnCommandExecuted(chunk, change, nullptr, 1);
    delete change;
    return true;
}
