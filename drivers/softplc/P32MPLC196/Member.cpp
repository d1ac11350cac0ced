// P32MPLC196 "dORO CoDeSys": the family's run-time inside the panel, project
// code 214, with 32-bit offsets, longer read blocks as a setup option, the
// host's full tag records, the data format in the panel address, the
// exports and the page of fields bound to tags of the tag database, a page
// offset that stops at the area's highest, and float limits settled with
// float scaling factors.
#include "CodesysV2Family.h"

namespace plc {

const DriverDescription& driverDescription() {
    static const DriverDescription description = codesys2::CodesysV2Description({
        .protocol = 214,
        .wideOffsets = true,
        .extendedReadBlock = 244,
        .fullTagRecords = true,
        .retainFirstInProtocol = true,
        .formatInPanelAddress = true,
        .nativeSizeCode = true,
        .offsetSpinHolds = true,
        .floatLimitsSettled = true,
    });
    return description;
}

}  // namespace plc
