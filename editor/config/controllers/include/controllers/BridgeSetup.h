// The personal computer bridge setup of the first protocol's plug-in: the
// editor hands the plug-in's bridge dialog a 100-byte block with the project,
// the first protocol's controller setup and the project's bridge data, and
// keeps the bridge data the dialog hands back.
#pragma once

#include <cstddef>
#include <functional>

#include "pavimocontrollers_export.h"
#include "sPROJECT.h"
#include "win32/types.h"

namespace controllers {

#pragma pack(push, 1)
struct sBRIDGESETUP {
    DWORD size;           // 0: 100
    DWORD changed;        // 4: set by the plug-in when the bridge data changed
    BYTE reserved8[8];    // 8
    VADDR project;        // 16: sPROJECT
    VADDR plcSetup;       // 20: the first protocol's uPLCSETUP (target setup bytes 17-80)
    BYTE reserved24[64];  // 24
    HGLOBAL bridgeData;   // 88: the bridge data block, in and out
    VADDR settingTexts;   // 92: the communication setting texts, a null-ended table
    BYTE reserved96[4];   // 96
};
#pragma pack(pop)
static_assert(sizeof(sBRIDGESETUP) == 100);
static_assert(offsetof(sBRIDGESETUP, bridgeData) == 88);

// The plug-in's bridge dialog (export ordinal 71): non-zero on OK.
using BridgeSetupExport = BOOL (*)(HWND owner, sBRIDGESETUP* block);
inline constexpr int kBridgeSetupOrdinal = 71;

// What RunBridgeSetup gives back.
inline constexpr int kBridgeDataChanged = 1;
inline constexpr int kBridgeDataKept = 2;

// Runs the dialog of the kept first-protocol module on the project; the
// project's bridge data take what the dialog handed back when it reports a
// change, and `setModified` runs then. kBridgeDataKept without a module, a
// project or the export.
PAVIMOCONTROLLERS_EXPORT int RunBridgeSetup(HWND owner, sPROJECT* project, HMODULE kept,
                                            const std::function<void()>& setModified);
// The same with the dialog given directly.
PAVIMOCONTROLLERS_EXPORT int RunBridgeSetup(HWND owner, sPROJECT& project, BridgeSetupExport dialog,
                                            const std::function<void()>& setModified);

}  // namespace controllers
