/*
 * Edits lists of macro primitives and macro keys through commands that keep private copies of the
 * content they may have to put back. Live lists are not held by pointer: an address or list id is
 * resolved again on every run, and a run that cannot find its list returns 0 and changes nothing.
 * A successful run alters the list in place, then ends in finish, which notifies the observers and
 * marks the macros as changed.
 */
#include "pageview/commands/MacroCmds.h"

#include <algorithm>

#include "model/macros/MacroKeyDataVector.h"
#include "model/macros/PrimitiveDataVector.h"

namespace {

constexpr int kPowerUpKey = 253;

std::unique_ptr<CPrimitiveDataVector> copyOf(const CPrimitiveDataVector& list) {
    auto copy = std::make_unique<CPrimitiveDataVector>();
    copy->CopyFrom(list);
    return copy;
}

std::unique_ptr<CMacroKeyDataVector> copyOf(const CMacroKeyDataVector& list) {
    auto copy = std::make_unique<CMacroKeyDataVector>();
    copy->CopyFrom(list);
    return copy;
}

// A primitive that was never set up has no opcode.
CPrimitiveData* primitiveAt(CPrimitiveDataVector& list, int position) {
    // Positions are recorded when a command is built, so the list may be shorter by now. With
    // three primitives, position 2 is accepted and 3 gives null instead of reading past the end.
    if (position < 0 || position >= list.GetCount()) return nullptr;
    CPrimitiveData* primitive = list.Primitives()[static_cast<std::size_t>(position)];
    return primitive != nullptr && primitive->GetOpcode() != 0 ? primitive : nullptr;
}

// The lists' kind: 0 for a list that is not set up.
bool isSetUp(const CMacroKeyDataVector& list) { return list.GetTableId() != 0; }
bool isSetUp(const CPrimitiveDataVector& list) { return list.GetEventType() != 0; }

}  // namespace

CMacroCmd::CMacroCmd(MacroCmdHost* document, const char* label) : m_pDoc(document) {
    m_bUndoable = 1;
    SetLabelText(label);
}

// Goes from list id to key list, from key code to key and from event type to its primitives. A gap
// at any step gives null, as does a missing document.
CPrimitiveDataVector* CMacroCmd::findList(const MacroAddress& address) const {
    CMacroKeyDataVector* keys = m_pDoc != nullptr ? m_pDoc->GetKeyMacroList(address.listId) : nullptr;
    if (keys == nullptr) return nullptr;
    CMacroKeyData* key = keys->FindKey(static_cast<WORD>(address.keyCode), address.keyCode == kPowerUpKey);
    return key != nullptr ? key->GetPrimitiveList(address.eventType) : nullptr;
}

// Call it last, when the lists are in their new state, because observers are told at once. The
// document is not tested here: callers have already reached a list through it. The 1 is the
// success value that the commands return.
int CMacroCmd::finish() {
    m_pDoc->NotifyObservers(nullptr, this);
    m_pDoc->MarkMacrosChanged();
    return 1;
}

void CMacroCmd::purge(CMacroKeyDataVector& list) const { list.DeleteInvalid(m_pDoc->GetMacroServices()); }

// The list keeps its own place in the project (event type, block, kind,
// tree node); only its macros are the content's.
void CMacroCmd::assign(CPrimitiveDataVector& list, const CPrimitiveDataVector& content) {
    list.CopyFrom(content.Primitives());
}

// The three values are read before CopyFrom and written back after it, so the content's own cannot
// stick. A wrong table id would matter at once, since isSetUp judges the list by it.
void CMacroCmd::assign(CMacroKeyDataVector& list, const CMacroKeyDataVector& content) {
    const int context = list.GetContext();
    const int tableId = list.GetTableId();
    const int treeItem = list.GetTreeItem();
    list.CopyFrom(content);
    list.SetContext(context);
    list.SetTableId(tableId);
    list.SetTreeItem(treeItem);
}

// ---- CChangePrimitiveVectorCmd ----

CChangePrimitiveVectorCmd::CChangePrimitiveVectorCmd(MacroCmdHost* document, CPrimitiveDataVector* newList,
                                                     const CPrimitiveDataVector& target, const MacroAddress& address)
    : CMacroCmd(document, "Change KeyState"), m_new(newList), m_old(copyOf(target)), m_address(address) {}

CChangePrimitiveVectorCmd::~CChangePrimitiveVectorCmd() = default;

// Both directions pass through here: Execute brings the new content, Unexecute the copy taken at
// construction.
int CChangePrimitiveVectorCmd::apply(const CPrimitiveDataVector& content) {
    CPrimitiveDataVector* list = findList(m_address);
    if (list == nullptr) return 0;
    assign(*list, content);
    return finish();
}

// The new list may be null, and then Execute reports 0. The old one needs no such test, because
// copyOf always creates a list.
int CChangePrimitiveVectorCmd::Execute() { return m_new ? apply(*m_new) : 0; }
int CChangePrimitiveVectorCmd::Unexecute() { return apply(*m_old); }

// ---- CChangeMacroKeyVectorCmd ----

CChangeMacroKeyVectorCmd::CChangeMacroKeyVectorCmd(MacroCmdHost* document, CMacroKeyDataVector* newList,
                                                   const CMacroKeyDataVector& target, int listId)
    : CMacroCmd(document, "Change MacroKeyList"), m_new(newList), m_old(copyOf(target)), m_nListId(listId) {}

CChangeMacroKeyVectorCmd::~CChangeMacroKeyVectorCmd() = default;

// Refuses a list with table id 0 as well as a missing one. The purge has to follow the assignment,
// because it is the copied keys that DeleteInvalid must judge in this list.
int CChangeMacroKeyVectorCmd::apply(const CMacroKeyDataVector& content) {
    CMacroKeyDataVector* list = m_pDoc->GetKeyMacroList(m_nListId);
    if (list == nullptr || !isSetUp(*list)) return 0;
    assign(*list, content);
    purge(*list);
    return finish();
}

int CChangeMacroKeyVectorCmd::Execute() { return m_new ? apply(*m_new) : 0; }
int CChangeMacroKeyVectorCmd::Unexecute() { return apply(*m_old); }

// ---- CDeletePrimitiveCmd ----

CDeletePrimitiveCmd::CDeletePrimitiveCmd(MacroCmdHost* document, const CPrimitiveData& primitive,
                                         const MacroAddress& address, int position)
    : CMacroCmd(document, "Delete Macro"), m_clone(primitive.Clone()), m_address(address), m_nPosition(position) {}

CDeletePrimitiveCmd::~CDeletePrimitiveCmd() = default;

int CDeletePrimitiveCmd::Execute() {
    CPrimitiveDataVector* list = findList(m_address);
    CPrimitiveData* primitive = list != nullptr ? primitiveAt(*list, m_nPosition) : nullptr;
    if (primitive == nullptr) return 0;
    // The erase drops just the pointer, so the primitive needs its own delete, through a pointer
    // fetched beforehand. Afterwards the slot holds the next primitive or nothing. An undo relies
    // on the clone made at construction.
    list->Primitives().erase(list->Primitives().begin() + m_nPosition);
    delete primitive;
    return finish();
}

int CDeletePrimitiveCmd::Unexecute() {
    CPrimitiveDataVector* list = findList(m_address);
    // Unlike primitiveAt, this accepts a position equal to the count. After the last of three
    // primitives was deleted, position 2 equals the new count 2 and the insert appends.
    if (list == nullptr || !m_clone || m_nPosition < 0 || m_nPosition > list->GetCount()) return 0;
    // The list gets a clone of the clone, so the command still has its own for further rounds of
    // redo and undo.
    list->Primitives().insert(list->Primitives().begin() + m_nPosition, m_clone->Clone());
    return finish();
}

// ---- CChangePrimitiveCmd ----

CChangePrimitiveCmd::CChangePrimitiveCmd(MacroCmdHost* document, const CPrimitiveData& edited,
                                         const CPrimitiveData& primitive, const MacroAddress& address, int position)
    : CMacroCmd(document, "Edit Macro"),
      m_before(primitive.Clone()),
      m_after(edited.Clone()),
      m_address(address),
      m_nPosition(position) {}

CChangePrimitiveCmd::~CChangePrimitiveCmd() = default;

// Overwrites the primitive in place, so its position and its address in the list stay the same. A
// position that is out of range, or that holds a primitive with opcode 0, gives 0.
int CChangePrimitiveCmd::apply(const CPrimitiveData& state) {
    CPrimitiveDataVector* list = findList(m_address);
    CPrimitiveData* primitive = list != nullptr ? primitiveAt(*list, m_nPosition) : nullptr;
    if (primitive == nullptr) return 0;
    primitive->CopyFrom(state);
    return finish();
}

int CChangePrimitiveCmd::Execute() { return m_after ? apply(*m_after) : 0; }
int CChangePrimitiveCmd::Unexecute() { return m_before ? apply(*m_before) : 0; }

// ---- CDragPrimitiveCmd ----

CDragPrimitiveCmd::CDragPrimitiveCmd(MacroCmdHost* document, const CPrimitiveData& primitive,
                                     const MacroAddress& source, int sourcePosition, const CPrimitiveDataVector& target,
                                     const MacroAddress& targetAddress, int targetLength)
    : CMacroCmd(document, "Drag Macro Item"),
      m_source(source),
      m_target(targetAddress),
      m_clone(primitive.Clone()),
      m_nSourcePosition(sourcePosition),
      m_nTargetPosition(targetLength - 1),
      m_oldTarget(copyOf(target)) {}

CDragPrimitiveCmd::~CDragPrimitiveCmd() = default;

// Everything is looked up and tested before either list changes, so a refusal cannot leave the
// primitive in both lists or in neither.
int CDragPrimitiveCmd::Execute() {
    CPrimitiveDataVector* source = findList(m_source);
    CPrimitiveDataVector* target = findList(m_target);
    CPrimitiveData* dragged = source != nullptr ? primitiveAt(*source, m_nSourcePosition) : nullptr;
    if (dragged == nullptr || target == nullptr || !m_clone) return 0;
    // Appending comes before the erase, and works within one list too, because it shifts no
    // earlier position. Dragging position 0 of A B C gives A B C A, and the erase then leaves B C
    // A.
    target->Primitives().push_back(m_clone->Clone());
    source->Primitives().erase(source->Primitives().begin() + m_nSourcePosition);
    delete dragged;
    return finish();
}

// The primitive goes back to its place; the target is as it was.
int CDragPrimitiveCmd::Unexecute() {
    CPrimitiveDataVector* source = findList(m_source);
    CPrimitiveDataVector* target = findList(m_target);
    CPrimitiveData* dropped = target != nullptr ? primitiveAt(*target, m_nTargetPosition) : nullptr;
    if (dropped == nullptr || source == nullptr || m_nSourcePosition > source->GetCount()) return 0;
    target->Primitives().erase(target->Primitives().begin() + m_nTargetPosition);
    source->Primitives().insert(source->Primitives().begin() + m_nSourcePosition, dropped);
    assign(*target, *m_oldTarget);
    return finish();
}

// ---- CDragPrimitiveVectorCmd ----

CDragPrimitiveVectorCmd::CDragPrimitiveVectorCmd(MacroCmdHost* document, const MacroAddress& source,
                                                 const CPrimitiveDataVector& sourceList,
                                                 CPrimitiveDataVector* newTarget, const CPrimitiveDataVector& target,
                                                 const MacroAddress& targetAddress)
    : CMacroCmd(document, "Drag Macro KeyState Vector"),
      m_source(source),
      m_target(targetAddress),
      m_new(newTarget),
      m_oldTarget(copyOf(target)),
      m_oldSource(copyOf(sourceList)) {}

CDragPrimitiveVectorCmd::~CDragPrimitiveVectorCmd() = default;

// The target holds copies of the moved primitives, so the source's own go.
int CDragPrimitiveVectorCmd::Execute() {
    CPrimitiveDataVector* source = findList(m_source);
    CPrimitiveDataVector* target = findList(m_target);
    if (source == nullptr || target == nullptr || !isSetUp(*source) || !m_new) return 0;
    // The prepared list replaces the target's whole content, so whatever the target is to keep
    // must already be in it.
    assign(*target, *m_new);
    source->DeleteAll();
    return finish();
}

// Both lists return to the copies made at construction instead of having the move reversed, so the
// outcome does not depend on what the new target list held. Unless both lists are set up, neither
// is touched.
int CDragPrimitiveVectorCmd::Unexecute() {
    CPrimitiveDataVector* source = findList(m_source);
    CPrimitiveDataVector* target = findList(m_target);
    if (source == nullptr || target == nullptr || !isSetUp(*source) || !isSetUp(*target)) return 0;
    assign(*target, *m_oldTarget);
    assign(*source, *m_oldSource);
    return finish();
}

// ---- CDragMacroKeyCmd ----

CDragMacroKeyCmd::CDragMacroKeyCmd(MacroCmdHost* document, const CMacroKeyData* key, int sourceId, int keyCode,
                                   CMacroKeyDataVector* newTarget, const CMacroKeyDataVector& target, int targetId,
                                   const CMacroKeyDataVector& source)
    : CMacroCmd(document, "Drag MacroKey"),
      m_nSourceId(sourceId),
      m_nTargetId(targetId),
      m_nKeyCode(keyCode),
      m_clone(key != nullptr ? key->Clone() : nullptr),
      m_new(newTarget),
      m_oldTarget(copyOf(target)),
      m_oldSource(copyOf(source)) {}

CDragMacroKeyCmd::~CDragMacroKeyCmd() = default;

// Serves two kinds of drag, told apart by the clone: with one, a single key leaves the source;
// without one, the whole list was dragged. The constructor settles this by whether it was given a
// key.
int CDragMacroKeyCmd::Execute() {
    CMacroKeyDataVector* source = m_pDoc->GetKeyMacroList(m_nSourceId);
    CMacroKeyDataVector* target = m_pDoc->GetKeyMacroList(m_nTargetId);
    if (source == nullptr || target == nullptr || !isSetUp(*source) || !isSetUp(*target) || !m_new) return 0;
    // The target is replaced outright and then purged of the keys DeleteInvalid rejects there. The
    // source loses its keys only after the target has received its content.
    assign(*target, *m_new);
    purge(*target);
    // A whole list leaves its touch keys behind: they belong to the page's buttons.
    if (m_clone) source->RemoveKey(static_cast<WORD>(m_nKeyCode));
    else source->KeepTouchKeys();
    return finish();
}

// Restoring whole lists covers both kinds of drag, so the clone is not consulted. The target is
// purged after the assignment as in Execute, while the source takes its old copy as it is.
int CDragMacroKeyCmd::Unexecute() {
    CMacroKeyDataVector* source = m_pDoc->GetKeyMacroList(m_nSourceId);
    CMacroKeyDataVector* target = m_pDoc->GetKeyMacroList(m_nTargetId);
    if (source == nullptr || target == nullptr || !isSetUp(*source) || !isSetUp(*target)) return 0;
    assign(*target, *m_oldTarget);
    purge(*target);
    assign(*source, *m_oldSource);
    return finish();
}
