/*
 * Keeps one shared record from which new fields take their starting values. Its row doubles as a
 * marker: while it holds kDefaultNotBuilt, GetDefaultFieldRecord first builds the record from the
 * current project and the protocol driver. A field can replace the record, and
 * InvalidateDefaultFieldRecord sets the marker again so that the next request rebuilds it. Handles
 * to names and folders are cleared on the way in or out, because they belong to a particular
 * field.
 */
#include "model/fields/FieldDefaults.h"

#include <cstring>

#include "model/fields/FieldRec.h"
#include "model/fields/FieldRecord.h"
#include "model/fields/PlcAddress.h"
#include "modelservices/FieldHost.h"
#include "modelservices/PavimoDocServices.h"

namespace model {

namespace {

tagFIELDREC& DefaultRecord() {
    static tagFIELDREC record = [] {
        tagFIELDREC r{};
        r.row = kDefaultNotBuilt;
        return r;
    }();
    return record;
}

void BuildDefault(tagFIELDREC& record) {
    std::memset(&record, 0, sizeof record);
    PavimoDocServices* document = GetCurrentDoc();
    sPROJECT* project = document ? document->GetProject() : nullptr;
    auto driver = CurrentFieldHost().LoadDriverForProtocol(kProtocolFirst);
    if (!driver || !project) return;
    driver->InitPlcDefaults(project->targetSetup, record);
    driver->SetFullRange(record.display, record.address);
}

}  // namespace

void GetDefaultFieldRecord(tagFIELDREC& record) {
    std::memset(&record, 0, sizeof record);
    tagFIELDREC& stored = DefaultRecord();
    if (stored.row == kDefaultNotBuilt) BuildDefault(stored);
    // The caller gets a copy, and the resets below touch only that copy, not the shared record.
    std::memcpy(&record, &stored, sizeof record);
    record.usage = kSourceController;
    record.recipeFolder = {};
    record.recipeFolderSpare = 0;
    std::memset(ValueFolder(record), 0, 10);
    UpdateFieldDriverFlags(record);
    record.variableName = 0;
}

void SetDefaultFieldRecord(const tagFIELDREC& record) {
    tagFIELDREC& stored = DefaultRecord();
    std::memcpy(&stored, &record, sizeof stored);
    FieldHost& host = CurrentFieldHost();
    // A text default is turned into a numeric one, which needs a data format the driver accepts
    // for the address. If the driver rejects its own preferred format, the marker is set and the
    // next request builds a fresh default.
    if (stored.display.displayType == kDisplayAscii) {
        stored.display.displayType = kDisplayNumeric;
        if (auto driver = host.LoadDriverForProtocol(stored.address.record.protocolCode)) {
            const WORD format = driver->GetPreferredDataFormat(stored.address);
            driver->SetDataFormat(stored.address, format);
            if (!driver->IsValidAddressAndDataFormat(stored, format)) stored.row = kDefaultNotBuilt;
        }
        stored.address.record.tagListIndex = 0;
    }
    stored.recipeMark = 0;
    if (UsesReferences(record)) {
        stored.extraRecords = 0;
        stored.extraCount = 0;
        // Keeps the upper four bits only, so 0x35 becomes 0x30.
        stored.hostByte &= 0xF0;
        stored.indexFlags &= kExtraImageValue;
    } else if (record.indexFlags & kExtraBlock) {
        stored.extraRecords = 0;
        stored.extraCount = 0;
        stored.display.minimum = 0;
        stored.display.maximum = 0;
    }
    stored.variableName = 0;
    if (host.SecondProtocolOn() && stored.address.record.protocolCode == 0)
        stored.address.record.protocolCode = kProtocolFirst;
}

void SetDefaultFromField(CFieldRec& field) {
    if (const tagFIELDREC* record = field.GetFieldRecord()) SetDefaultFieldRecord(*record);
}

void InvalidateDefaultFieldRecord() { DefaultRecord().row = kDefaultNotBuilt; }

// Does not build the record, so the caller may see one whose row still holds the marker.
const tagFIELDREC& PeekDefaultFieldRecord() { return DefaultRecord(); }

void SetDefaultProtocolIfNone(WORD protocolCode) {
    tagFIELDREC& stored = DefaultRecord();
    // Fills in a protocol only where none is set; an existing choice stays.
    if (stored.address.record.protocolCode == 0) stored.address.record.protocolCode = protocolCode;
}

uPLCADR* DefaultFieldAddress() {
    tagFIELDREC& stored = DefaultRecord();
    // Null until the default has been built, and again after it has been invalidated, so callers
    // must check.
    return stored.row == kDefaultNotBuilt ? nullptr : &stored.address;
}

}  // namespace model
