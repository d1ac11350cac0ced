// The field reference that a page object may embed in its record.
#include <cstring>

#include "model/ObDataChunk.h"
#include "model/services/PavimoDoc.h"

// Answers 0 without a record or a current document. A document without a project still gets the
// check, with network kind 0.
int CObDataChunk::ValidateRefAddress(int mode) {
    sOBHDR* record = GetRecord();
    model::PavimoDocServices* document = model::GetCurrentDoc();
    if (!record || !document) return 0;
    sPROJECT* project = document->GetProject();
    const BYTE network = project ? project->targetSetup.networkKind : 0;
    return document->ValidatePlcAddress(project, record->fieldRef + FIELDREF_ADDRESS_OFFSET, mode, 0, network);
}

// Turns read into write and write into read. With both flags set only write remains; with neither,
// nothing changes.
void CObDataChunk::SwapRefAddressDirection() {
    sOBHDR* record = GetRecord();
    if (!record) return;
    BYTE* at = record->fieldRef + FIELDREF_ADDRESS_FLAGS_OFFSET;
    WORD flags;
    // The flags lie inside a byte array, so they are copied out and back rather than accessed
    // through a possibly misaligned WORD pointer.
    std::memcpy(&flags, at, sizeof flags);
    if (flags & ADDRESS_DIRECTION_READ)
        flags = (flags & ~ADDRESS_DIRECTION_READ) | ADDRESS_DIRECTION_WRITE;
    else if (flags & ADDRESS_DIRECTION_WRITE)
        flags = (flags & ~ADDRESS_DIRECTION_WRITE) | ADDRESS_DIRECTION_READ;
    std::memcpy(at, &flags, sizeof flags);
}
