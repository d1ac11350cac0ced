// The exports whose bodies are this family's: the field dialog's fixed-point
// notifications, which keep a copy of the field's decimals in the drive
// flags of its address, and the conversion to the panel, which tells the
// panel the drive family in the same byte.
#include "MenuDrive.h"
#include "plcframework/DriverTables.h"
#include "plcframework/NeutralAddress.h"
#include "plcframework/PlcExports.h"
#include "sDISPFORMAT.h"
#include "tagFIELDREC.h"

using namespace plc;
using namespace plc::menudrive;

namespace {

BYTE& driveFlagsOf(tagFIELDREC& field) { return field.address.bytes[kDriveFlagsByte]; }

void copyDecimals(tagFIELDREC& field, BYTE decimals) {
    BYTE& flags = driveFlagsOf(field);
    flags = static_cast<BYTE>((flags & ~kDecimalsNibble) | (decimals & kDecimalsNibble));
}

}  // namespace

WIN32_EXPORT tagFIELDREC* ExpOnFixedPointChanged(tagFIELDREC* field, BOOL on) {
    if (field == nullptr) return nullptr;
    if (on) {
        field->display.flags |= kDispFixedPoint;
        copyDecimals(*field, field->display.decimals);
    } else {
        field->display.flags &= static_cast<BYTE>(~kDispFixedPoint);
        copyDecimals(*field, 0);
    }
    return field;
}

WIN32_EXPORT tagFIELDREC* ExpOnPrecChanged(tagFIELDREC* field, BYTE decimals) {
    if (field == nullptr) return nullptr;
    field->display.decimals = decimals;
    copyDecimals(*field, decimals);
    return field;
}

DWORD ExpConvertAddressProject2PLC(BYTE* panel, uPLCADR* address, uPLCSETUP* setup, BYTE* bit, int raw, int length) {
    if (panel == nullptr || address == nullptr) return 0;
    const DWORD result = ConvertAddressToPanel(panel, *address, setup, bit, raw, length);
    if (ThisMember().driveFlags) {
        BYTE& flags = address->bytes[kDriveFlagsByte];
        flags = static_cast<BYTE>((flags & ~kFamilyCodeBits) | ((FamilyCodeOf(ModelOf(setup)) << 4) & kFamilyCodeBits));
    }
    return result;
}
