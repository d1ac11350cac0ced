// The field reference that a page object may embed in its record.
#include <cstring>

#include "model/chunks/ObDataChunk.h"
#include "modelservices/ControllerMgr.h"
#include "modelservices/PavimoDocServices.h"

namespace {

bool CarriesReference(const sOBHDR* record) { return record && (record->refFlags & OBHDR_REF_PRESENT); }

}  // namespace

int CObDataChunk::ValidateRefAddress(int mode) {
    sOBHDR* record = GetRecord();
    model::PavimoDocServices* document = model::GetCurrentDoc();
    // Without a reference the block holds no address the driver could judge.
    if (!CarriesReference(record) || !document) return 0;
    sPROJECT* project = document->GetProject();
    const BYTE network = project ? project->targetSetup.networkKind : 0;
    return document->ValidatePlcAddress(project, record->fieldRef + FIELDREF_ADDRESS_OFFSET, mode, 0, network);
}

void CObDataChunk::SwapRefAddressDirection() {
    sOBHDR* record = GetRecord();
    if (!record) return;
    BYTE* at = record->fieldRef + FIELDREF_ADDRESS_FLAGS_OFFSET;
    WORD flags;
    std::memcpy(&flags, at, sizeof flags);
    if (flags & ADDRESS_DIRECTION_READ)
        flags = (flags & ~ADDRESS_DIRECTION_READ) | ADDRESS_DIRECTION_WRITE;
    else if (flags & ADDRESS_DIRECTION_WRITE)
        flags = (flags & ~ADDRESS_DIRECTION_WRITE) | ADDRESS_DIRECTION_READ;
    std::memcpy(at, &flags, sizeof flags);
}

tagFIELDREC* CObDataChunk::GetFieldRef() {
    static_assert(sizeof(tagFIELDREC) == OBHDR_FIELDREF_SIZE);
    sOBHDR* record = GetRecord();
    return record ? reinterpret_cast<tagFIELDREC*>(record->fieldRef) : nullptr;
}

namespace {

// A field over the object's embedded reference; null when the record holds
// none or the field subsystem is not installed.
std::unique_ptr<model::RefField> MakeRefField(CObDataChunk& object) {
    const sOBHDR* record = object.GetRecord();
    model::RefFieldFactory* factory = model::CurrentRefFieldFactory();
    if (!CarriesReference(record) || !factory) return nullptr;
    return factory->CreateRefField(*object.GetFieldRef());
}

}  // namespace

void CObDataChunk::CollectFieldRefs(model::RefFieldList& list) {
    if (auto field = MakeRefField(*this)) list.push_back(std::move(field));
}

void CObDataChunk::CollectRefTags(model::RefTagContext& context) {
    auto field = MakeRefField(*this);
    if (!field) return;
    auto entry = field->CheckTagBinding(context, REF_TAG_ENTRY_KIND, GetPositionInCells());
    if (!entry) return;  // the field goes with it
    context.entries.push_back(std::move(entry));
    context.fields.push_back(std::move(field));
}

void CObDataChunk::UpdateEmbeddedFieldRef() {
    auto field = MakeRefField(*this);
    if (!field) return;
    model::PavimoDocServices* document = model::GetCurrentDoc();
    field->RebindFieldTag(document ? document->GetTagVector() : nullptr);
}

void CObDataChunk::ValidateFieldOnPlcChange() {
    tagFIELDREC* field = GetFieldRef();
    model::ControllerMgr* controllers = model::CurrentControllerMgr();
    // A driver must not repair a block that holds no reference.
    if (!CarriesReference(GetRecord()) || !field || !controllers) return;
    auto driver = controllers->LoadDriverForField(model::GetCurrentDoc(), *field);
    if (driver && driver->IsFieldSaveReqd()) driver->ValidateFieldOnPlcSetupChange(*field);
}
