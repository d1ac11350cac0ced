/*
 * Implements the macro actions that show an object, hide an object or position on one. All three
 * hold an object id, which is the only parameter of their own that goes into the packed record.
 * Showing and hiding share one base class and differ in the opcode set by the constructor, while
 * positioning has its own panel and context rules. Problems are recorded by clearing the valid
 * flag, not by deleting the action, so the owner has to remove invalid actions afterwards.
 */
#include "model/macros/ObjectPrimitives.h"

#include "CommandText.h"
#include "model/chunks/ObDataChunk.h"
#include "model/chunks/ObDataChunkVector.h"
#include "model/pages/PageData.h"
#include "model/panel/PanelDisplayData.h"
#include "model/macros/ActionParameters.h"
#include "model/macros/CommandRules.h"
#include "modelservices/MacroCommandHost.h"
#include "modelservices/MacroParamDialogs.h"

// The shared base gets run-time type information only; the three concrete classes can also be
// created from their CRuntimeClass.
IMPLEMENT_DYNAMIC(CPrimitiveObjectVisibility, CPrimitiveData)
IMPLEMENT_DYNCREATE(CPrimitiveDisplayObject, CPrimitiveObjectVisibility)
IMPLEMENT_DYNCREATE(CPrimitiveHideObject, CPrimitiveObjectVisibility)
IMPLEMENT_DYNCREATE(CPrimitivePositionOnObject, CPrimitiveData)

namespace {

constexpr SHORT kDisplayObjectOpcode = 161;
constexpr SHORT kHideObjectOpcode = 162;
constexpr SHORT kPositionOnObjectOpcode = 175;
constexpr WORD kObjectIdLength = 4;
constexpr UINT kDisplayDescription = 9345;
constexpr UINT kHideDescription = 9346;
constexpr UINT kPositionDescription = 9358;

bool LoadObjectId(CPrimitiveData& primitive, const sACTION* record, DWORD& id) {
    // The qualified name calls the base version directly. A plain virtual call would land in the
    // override that called this helper and recurse without end.
    primitive.CPrimitiveData::LoadAction(record);
    // A record from which the id cannot be read makes the action invalid.
    if (model::action::Read(record, 0, id)) return true;
    primitive.SetValid(FALSE);
    return false;
}

void StoreObjectId(const CPrimitiveData& primitive, sACTION* record, DWORD id) {
    primitive.CPrimitiveData::StoreAction(record);
    model::action::Write(record, 0, id);
}

// The page or special screen of the context holds a non-group object with
// that id.
bool EntryHoldsObject(int context, DWORD id) {
    const CPageData* entry = model::CurrentMacroCommandHost().FindEntry(context);
    if (!entry) return false;
    CObDataChunkVector objects;
    entry->CollectObjects(objects);
    for (const CObDataChunk* object : objects)
        if (object && object->GetKindCode() != OBTYPE_GROUP && object->GetNumber() == id) return true;
    return false;
}

}  // namespace

void CPrimitiveObjectVisibility::CopyFrom(const CPrimitiveData& source) {
    CPrimitiveData::CopyFrom(source);
    // Showing and hiding actions can be copied from each other, as both derive from this class.
    // From any other action only the base part is taken.
    if (auto* other = dynamic_cast<const CPrimitiveObjectVisibility*>(&source)) {
        objectId_ = other->objectId_;
        ownerPage_ = other->ownerPage_;
    }
}

void CPrimitiveObjectVisibility::LoadAction(const sACTION* record) {
    // The record holds no page, so ownerPage_ keeps its value.
    if (record) LoadObjectId(*this, record, objectId_);
}

void CPrimitiveObjectVisibility::StoreAction(sACTION* record) const {
    if (record) StoreObjectId(*this, record, objectId_);
}

BOOL CPrimitiveObjectVisibility::EditParameters(BOOL, HWND parent) {
    model::ObjectSelectDialogs* dialogs = model::CurrentObjectSelectDialogs();
    // The dialog works on a copy, so cancelling leaves the stored id as it was.
    DWORD id = objectId_;
    if (!dialogs || !dialogs->SelectShowHideObject(parent, GetOpcode(), ownerPage_, id)) return FALSE;
    objectId_ = id;
    return TRUE;
}

BOOL CPrimitiveObjectVisibility::CheckPanelCapabilities(model::PavimoDocServices*, const sDISPLAYREC* display) {
    // A null display means the current display record.
    const sDISPLAYREC& record = display ? *display : model::CurrentDisplayRecord();
    if (!(record.capabilities & DISPLAY_CAP_PIXEL_ZORDER)) SetValid(FALSE);
    // The result is TRUE even when the panel lacks the capability; the outcome is in the valid
    // flag.
    return TRUE;
}

std::string CPrimitiveObjectVisibility::GetDescription() const {
    const UINT format = GetOpcode() == kDisplayObjectOpcode ? kDisplayDescription : kHideDescription;
    return model::FormatModelString(format, objectId_);
}

BOOL CPrimitiveObjectVisibility::IsAllowedIn(int context, int) const {
    // The answer depends on the objects present now, so it can change when the page is edited.
    return EntryHoldsObject(context, objectId_) ? TRUE : FALSE;
}

BOOL CPrimitiveObjectVisibility::OnObjectDeleted(DWORD objectId) {
    if (objectId != objectId_) return FALSE;
    // The action is only marked here. Deleting it now could disturb a caller that is looping over
    // its actions.
    SetValid(FALSE);
    return TRUE;
}

CPrimitiveDisplayObject::CPrimitiveDisplayObject() {
    SetOpcode(kDisplayObjectOpcode);
    SetParamLength(kObjectIdLength);
}

CPrimitiveHideObject::CPrimitiveHideObject() {
    SetOpcode(kHideObjectOpcode);
    SetParamLength(kObjectIdLength);
}

CPrimitivePositionOnObject::CPrimitivePositionOnObject() {
    SetOpcode(kPositionOnObjectOpcode);
    SetParamLength(kObjectIdLength);
}

void CPrimitivePositionOnObject::CopyFrom(const CPrimitiveData& source) {
    CPrimitiveData::CopyFrom(source);
    if (auto* other = dynamic_cast<const CPrimitivePositionOnObject*>(&source)) objectId_ = other->objectId_;
}

void CPrimitivePositionOnObject::LoadAction(const sACTION* record) {
    if (record) LoadObjectId(*this, record, objectId_);
}

void CPrimitivePositionOnObject::StoreAction(sACTION* record) const {
    if (record) StoreObjectId(*this, record, objectId_);
}

BOOL CPrimitivePositionOnObject::EditParameters(BOOL, HWND parent) {
    model::ObjectSelectDialogs* dialogs = model::CurrentObjectSelectDialogs();
    DWORD id = objectId_;
    if (!dialogs || !dialogs->SelectFieldByObject(parent, GetOpcode(), id)) return FALSE;
    objectId_ = id;
    return TRUE;
}

BOOL CPrimitivePositionOnObject::CheckPanelCapabilities(model::PavimoDocServices*, const sDISPLAYREC*) {
    const CPanelDisplayData* panel = model::CurrentPanelModel();
    // Having no current panel model counts the same as a panel without selection by object id.
    if (!panel || panel->selectionByObjectId == 0) SetValid(FALSE);
    return TRUE;
}

std::string CPrimitivePositionOnObject::GetDescription() const {
    return model::FormatModelString(kPositionDescription, objectId_);
}

BOOL CPrimitivePositionOnObject::IsAllowedIn(int context, int) const {
    // Only the kind of context is tested; unlike showing and hiding, the object does not have to
    // be on that page.
    return model::IsPageContext(context) ? TRUE : FALSE;
}

BOOL CPrimitivePositionOnObject::OnObjectDeleted(DWORD objectId) {
    if (objectId != objectId_) return FALSE;
    SetValid(FALSE);
    return TRUE;
}
