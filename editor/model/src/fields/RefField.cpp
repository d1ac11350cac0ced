/*
 * Maintains the controller addresses of a field: it repairs the network node, swaps the protocol
 * direction, drops extra records and has addresses validated. An address can sit in the main field
 * record, in the extra records attached to it and in the object's reference address, so the swap
 * and the two validation functions visit all three places. The validation functions are free
 * functions that work on any CFieldRec.
 */
#include "model/fields/RefField.h"

#include "afx/CArchive.h"
#include "model/fields/FieldRecord.h"
#include "modelservices/ControllerMgr.h"
#include "modelservices/FieldHost.h"
#include "modelservices/PavimoDocServices.h"

IMPLEMENT_SERIAL(CRefField, CFieldRec, 0)

CRefField::CRefField(tagFIELDREC* record) {
    // Defaults come first so that the record loaded next is laid over an initialised field; no
    // edit buffer or bitmap table goes with it.
    SetDefaults();
    LoadFromPageRecord(record, nullptr, nullptr);
}

// Protocol and node must match as a pair. With nodes (1,5) and (2,7), a record holding (1,7)
// matches neither and is set to (1,5), the first entry. An empty node list leaves the record as it
// is.
void CRefField::FixNetworkNode() {
    tagFIELDREC* record = GetFieldRecord();
    if (!record) return;
    const auto nodes = model::CurrentFieldHost().NetworkNodes();
    if (nodes.empty()) return;
    const WORD protocol = record->address.record.protocolCode;
    const WORD node = record->address.record.nodeKey;
    for (const auto& [p, n] : nodes)
        if (p == protocol && n == node) return;
    record->address.record.protocolCode = nodes.front().first;
    record->address.record.nodeKey = nodes.front().second;
}

void CRefField::SwapAddressDirection() {
    tagFIELDREC* record = GetFieldRecord();
    if (!record) return;
    model::SwapProtocolDirection(record->address);
    if (model::HasExtraRecords(*record))
        for (tagFIELDREC& extra : model::ExtraRecords(*record)) model::SwapProtocolDirection(extra.address);
    const sOBHDR* header = GetRecord();
    if (header && (header->refFlags & OBHDR_REF_PRESENT)) SwapRefAddressDirection();
}

// Returns TRUE only if the record was changed. With a block present, it is dropped when both flag
// bits are set or both are clear, and kept when exactly one is set. Without a block, a leftover
// count or the use of references is enough to reset the fields.
BOOL CRefField::DropExtraRecords() {
    tagFIELDREC* record = GetFieldRecord();
    if (!record) return FALSE;
    const bool bit0 = record->indexFlags & model::kExtraBlock;
    const bool bit1 = record->indexFlags & model::kExtraImageValue;
    bool drop;
    if (record->extraRecords)
        drop = bit0 == bit1;
    else
        drop = record->extraCount > 0 || model::UsesReferences(*record);
    if (!drop) return FALSE;
    // The block belongs to the record the reference was copied from.
    record->extraRecords = 0;
    record->extraCount = 0;
    record->indexFlags = 0;
    // Only the low four bits are cleared, so 0x35 becomes 0x30.
    record->hostByte &= 0xF0;
    return TRUE;
}

// Does nothing without a current document or a field record. A missing project is passed on as
// null with network kind 0, and the same flag goes to each address.
void ValidateAddresses(CFieldRec& field, int flag) {
    model::PavimoDocServices* document = model::GetCurrentDoc();
    tagFIELDREC* record = field.GetFieldRecord();
    if (!document || !record) return;
    sPROJECT* project = document->GetProject();
    const BYTE network = project ? project->targetSetup.networkKind : 0;
    document->ValidatePlcAddress(project, record->address.bytes, flag, 0, network);
    if (model::HasExtraRecords(*record))
        for (tagFIELDREC& extra : model::ExtraRecords(*record))
            document->ValidatePlcAddress(project, extra.address.bytes, flag, 0, network);
    field.ValidateRefAddress(flag);
}

// The driver is looked up separately for the main record and for each extra record, and a record
// whose driver cannot be loaded is passed over. The field's own ValidateFieldOnPlcChange runs
// last, whether or not a driver was found.
void RevalidateAddresses(CFieldRec& field) {
    model::ControllerMgr* manager = model::CurrentControllerMgr();
    tagFIELDREC* record = field.GetFieldRecord();
    if (!manager || !record) return;
    model::PavimoDocServices* document = model::GetCurrentDoc();
    if (auto driver = manager->LoadDriverForField(document, *record))
        if (driver->IsFieldSaveReqd()) driver->ValidateFieldOnPlcSetupChange(*record);
    if (model::HasExtraRecords(*record))
        for (tagFIELDREC& extra : model::ExtraRecords(*record))
            if (auto driver = manager->LoadDriverForField(document, extra)) driver->ValidateFieldOnPlcSetupChange(extra);
    field.ValidateFieldOnPlcChange();
}
