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
#include "win32/module.h"

namespace {

static_assert(sizeof(sTARGSETUP) >= mec::kTargetSetupCopySize, "the target copy must lie inside the record");
static_assert(sizeof(sNETNODEREC) == mec::kPlcSetupSize, "a controller setup holds the root node record");

sNETNODEREC& rootNode(BYTE* setup) { return *reinterpret_cast<sNETNODEREC*>(setup); }

// The driver manager's own module captions the plug-in's message boxes when
// the about-box library cannot be loaded.
HINSTANCE managerModule() { return win32::moduleOfAddress(reinterpret_cast<const void*>(&managerModule)); }

}  // namespace

BOOL MECPlcDriver::DoPlc(HWND parent, int targetFlag, sTARGSETUP* target, uPLCSETUP* setup, tagFIELDREC* field,
                         int projectValue, int flag) {
    if (module_ == nullptr || target == nullptr || setup == nullptr) return FALSE;
    auto record = std::make_unique<PlcSetupDlgRecord>();
    std::memset(record.get(), 0, sizeof(PlcSetupDlgRecord));
    record->size = sizeof(PlcSetupDlgRecord);
    record->captionModule = CaptionModuleWord(managerModule());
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
