#include "transfer/DoubleProtocolFiles.h"

#include "win32/memory.h"

namespace transfer {
namespace {

// The second protocol's additional-file record that the project points at.
#pragma pack(push, 1)
struct AdditionalFileRecord {
    DWORD size;
    HGLOBAL block;
};
#pragma pack(pop)
static_assert(sizeof(AdditionalFileRecord) == 8);

bool supports(AdditionalFileDriver* driver) { return driver != nullptr && driver->IsDprotoAddFileSupported(); }

// The block it freed, if any.
HGLOBAL freeFirstBlock(sPROJECT& project) {
    const HGLOBAL freed = project.driverData;
    if (freed != 0) GlobalFree(freed);
    project.driverData = 0;
    project.driverDataSize = 0;
    return freed;
}

// The hooks fill the record from empty; its old block goes first so that
// nothing is left behind when a plug-in writes none.
// A record naming the block just freed as the first's does not free it twice.
void emptySecondRecord(sPROJECT& project, HGLOBAL freed) {
    if (auto* record = win32::resolveAs<AdditionalFileRecord>(project.secondDriverData)) {
        if (record->block != 0 && record->block != freed) GlobalFree(record->block);
        *record = {};
        return;
    }
    // A pointer that names no record of the right size is not the project's
    // to free: it is replaced.
    project.secondDriverData = win32::heapCalloc(sizeof(AdditionalFileRecord));
}

}  // namespace

bool PrepareDoubleProtocolFiles(sPROJECT& project, const DoubleProtocolDrivers& drivers) {
    if (!supports(drivers.first) && !supports(drivers.second)) return false;
    emptySecondRecord(project, freeFirstBlock(project));
    if (drivers.first != nullptr)
        drivers.first->BeforePrjSaveAndDownload(project, drivers.secondEnabled ? kFirstOfTwoProtocols : 0);
    if (drivers.second != nullptr) drivers.second->BeforePrjSaveAndDownload(project, kSecondProtocolFiles);
    return true;
}

}  // namespace transfer
