// The controller setup dialog: the plug-in edits copies of the caller's
// records in a setup-dialog record, and the caller's records take the
// result only when the dialog ends with OK.
#include <cstring>
#include <memory>

#include "NetworkFolder.h"
#include "PlcExportLookup.h"
#include "mec/BaudRateNames.h"
#include "mec/PlcSetupDlgRecord.h"
#include "sTARGSETUP.h"
#include "win32/memory.h"

namespace {

static_assert(sizeof(sTARGSETUP) >= mec::kTargetSetupCopySize, "the target copy must lie inside the record");
static_assert(sizeof(sNETNODEREC) == mec::kPlcSetupSize, "a controller setup holds the root node record");

sNETNODEREC& rootNode(BYTE* setup) { return *reinterpret_cast<sNETNODEREC*>(setup); }

// The record's driver field: the address of a small block holding the
// wrapper's address, as a 32-bit value fits no real pointer here.
class DriverAddressBlock {
public:
    explicit DriverAddressBlock(const MECPlcDriver* driver) : block_(win32::heapCalloc(sizeof driver)) {
        if (std::span<BYTE> bytes = win32::resolve(block_, sizeof driver); !bytes.empty())
            std::memcpy(bytes.data(), &driver, sizeof driver);
    }
    ~DriverAddressBlock() { win32::heapFree(block_); }
    DriverAddressBlock(const DriverAddressBlock&) = delete;
    DriverAddressBlock& operator=(const DriverAddressBlock&) = delete;
    VADDR address() const { return block_; }

private:
    VADDR block_;
};

}  // namespace

BOOL MECPlcDriver::DoPlc(HWND parent, int targetFlag, sTARGSETUP* target, uPLCSETUP* setup, tagFIELDREC* field,
                         int projectValue, int flag) {
    if (module_ == nullptr || target == nullptr || setup == nullptr) return FALSE;
    auto record = std::make_unique<PlcSetupDlgRecord>();
    std::memset(record.get(), 0, sizeof(PlcSetupDlgRecord));
    const DriverAddressBlock driverAddress(this);
    record->size = sizeof(PlcSetupDlgRecord);
    record->driver = driverAddress.address();
    record->projectValue = static_cast<DWORD>(projectValue);
    if (field != nullptr) std::memcpy(record->field, field, sizeof record->field);
    std::memcpy(record->target, target, sizeof record->target);
    std::memcpy(record->plcSetup, setup, sizeof record->plcSetup);
    record->flags = flag != 0 ? kPlcSetupDlgCallerFlag : 0;
    record->baudRateNames = mec::baudRateNameTableAddress();
    record->targetFlag = static_cast<DWORD>(targetFlag);

    auto* callerSetup = reinterpret_cast<BYTE*>(setup);
    if (!ExpDuplicateNetworkFolder(&rootNode(record->plcSetup), &rootNode(callerSetup))) return FALSE;
    auto proc = lookup<mec::exports::ExecPlcSetupDlg>("ExecPlcSetupDlg");
    if (!proc || !proc(parent, record.get())) {
        ExpDeleteNetworkFolder(&rootNode(record->plcSetup));
        return FALSE;
    }
    // OK: the caller's setup takes the record's node list in place of its own.
    ExpDeleteNetworkFolder(&rootNode(callerSetup));
    std::memcpy(target, record->target, sizeof record->target);
    std::memcpy(setup, record->plcSetup, sizeof record->plcSetup);
    if (field != nullptr) std::memcpy(field, record->field, sizeof record->field);
    return TRUE;
}
