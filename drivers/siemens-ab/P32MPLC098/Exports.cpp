// The exports P32MPLC098 answers itself: the setup of a tag dictionary and
// the validation of a field's address against the connection sizes.
#include "DeviceNet.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/PlcExports.h"
#include "plcframework/TagTable.h"
#include "sTARGSETUP.h"
#include "tagFIELDREC.h"

using namespace plc;
using namespace plc::devicenet;

namespace {

void dropTagLink(uPLCADR& address) {
    address.record.tagIndex = 0;
    address.record.linkFlags &= static_cast<BYTE>(~kPlcAdrFromTag);
}

}  // namespace

// A tag dictionary serves any connection: the largest sizes.
extern "C" WIN32_EXPORT BOOL ExpInitTagSetupDefaults(sTARGSETUP* target, uPLCSETUP*, uPLCSETUP* setup, tagFIELDREC*) {
    uPLCSETUP* into = setup ? setup : target ? reinterpret_cast<uPLCSETUP*>(target->plcSetup) : nullptr;
    if (into == nullptr) return FALSE;
    into->bytes[kProducedByte] = kLargestSize;
    into->bytes[kConsumedByte] = kLargestSize;
    UseSizesOf(*into);
    return TRUE;
}

// A tag's address is taken again from the project's tag table; any other
// address beyond its connection's size goes back to offset 0 (the outputs
// are one memory, so both of their areas do).
BOOL ExpValidatePLCAddress(uPLCADR* address, uPLCSETUP* setup, sPROJECT* project, BYTE) {
    if (address == nullptr) return TRUE;
    const bool linked = (address->record.linkFlags & kPlcAdrFromTag) != 0 && address->record.tagIndex != 0;
    if (linked) {
        if (const auto tag = FindTagAddress(project, address->record.tagIndex)) {
            SetToTagAddress(address, &*tag, setup);
            return TRUE;
        }
        dropTagLink(*address);
        return TRUE;
    }
    if (setup) UseSizesOf(*setup);
    const WORD area = AddressArea(*address);
    const DWORD offset = AddressOffset(*address);
    if ((area == IN && offset >= ProducedSize()) || ((area == OUT_BLOCKS || area == OUT) && offset >= ConsumedSize()))
        SetAddressOffset(*address, 0);
    dropTagLink(*address);
    return TRUE;
}
