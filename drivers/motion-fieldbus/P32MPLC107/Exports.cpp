// The validation of a CANopen field address: a tag's address is taken again
// from the project's tag table; any other address is marked for the panel
// when its block is exchanged through PDO1 alone.
#include "Canopen.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/PlcExports.h"
#include "plcframework/TagTable.h"

using namespace plc;
using namespace plc::canopen;

namespace {

void dropTagLink(uPLCADR& address) {
    address.record.tagIndex = 0;
    address.record.linkFlags &= static_cast<BYTE>(~kPlcAdrFromTag);
}

// PDO choice A serves FLOAT_DB, choice B INT32_DB; 0 is PDO1 alone.
bool singlePdo(const uPLCADR& address, const uPLCSETUP& setup) {
    const WORD area = AddressArea(address);
    return (area == FLOAT_DB && setup.bytes[kPdoAByte] == 0) || (area == INT32_DB && setup.bytes[kPdoBByte] == 0);
}

}  // namespace

BOOL ExpValidatePLCAddress(uPLCADR* address, uPLCSETUP* setup, sPROJECT* project, BYTE) {
    if (address == nullptr) return TRUE;
    const bool linked = (address->record.linkFlags & kPlcAdrFromTag) != 0 && address->record.tagIndex != 0;
    if (linked) {
        if (const auto tag = FindTagAddress(project, address->record.tagIndex)) {
            SetToTagAddress(address, &*tag, setup);
            return TRUE;
        }
    }
    // The mark is only ever set: the panel reads it, nothing here clears it.
    if (setup && singlePdo(*address, *setup)) address->bytes[kSinglePdoByte] = 1;
    dropTagLink(*address);
    return TRUE;
}
