// The controller plug-ins' additional files of a project before it is
// encoded for the panel or saved: plug-ins that keep data of their own in the
// project (the project hooks) write it afresh into the first protocol's
// block and the second protocol's {size, handle} record, so that an image
// never carries a block left from an earlier project state.
#pragma once

#include "pavimotransfer_export.h"
#include "sPROJECT.h"
#include "win32/types.h"

namespace transfer {

// The mode words of the before-save hook: the first protocol while a second
// one is on, and the second protocol. The first protocol alone gets 0.
inline constexpr WORD kFirstOfTwoProtocols = 0x1000;
inline constexpr WORD kSecondProtocolFiles = 0x2000;

// One controller plug-in as the preparation uses it (the editor's is the
// driver manager's driver object).
class AdditionalFileDriver {
public:
    virtual ~AdditionalFileDriver() = default;
    // The plug-in has both project hooks.
    virtual bool IsDprotoAddFileSupported() = 0;
    virtual bool BeforePrjSaveAndDownload(sPROJECT& project, WORD mode) = 0;
};

// The project's plug-ins: the first protocol's, and the second protocol's
// while that protocol is on (null otherwise, or when it is not installed).
struct DoubleProtocolDrivers {
    AdditionalFileDriver* first = nullptr;
    AdditionalFileDriver* second = nullptr;
    bool secondEnabled = false;
};

// When either plug-in supports additional files: frees the first protocol's
// block (size 0), empties the second protocol's record (making it when the
// project has none), then runs the first plug-in's hook (kFirstOfTwoProtocols
// with the second protocol on, else 0) and the second's
// (kSecondProtocolFiles). False, and the project untouched, when neither
// plug-in supports them.
PAVIMOTRANSFER_EXPORT bool PrepareDoubleProtocolFiles(sPROJECT& project, const DoubleProtocolDrivers& drivers);

}  // namespace transfer
