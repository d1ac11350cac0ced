// InitPlcDefaults and ExpSetModelUpdateAreas: a new project's controller
// setup, the protocol identification, the reserved data area and a new
// field's defaults.
#include <cstring>

#include "IniRangeNumbers.h"
#include "TargetBytes.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/DriverTables.h"
#include "plcframework/FormatTests.h"
#include "plcframework/Limits.h"
#include "plcframework/PlcExports.h"
#include "plcframework/PluginModule.h"
#include "plcframework/ReservedDataArea.h"

using namespace plc;

namespace {

enum Request : WORD {
    kNewProject = 0,
    kProtocolAndRda = 1,
    kProtocolOnly = 2,
    kRdaEmpty = 3,
    kFieldDefaults = 4,
    kRdaEmptyToo = 5,
    kFieldAddress = 6,
    kRdaModelSizes = 7,
};

constexpr std::size_t kProtocolWord = 15, kProtocolSecond = 81, kProtocolVersion = 82;
constexpr UINT kProtocolStringId = 1;
constexpr int kNumberSlots = 8;

void setModelDefaults(uPLCSETUP& setup) {
    const WORD model = GetDefaultModel();
    setup.common.model = model;
    setup.common.serial = static_cast<BYTE>((GetModelDefaultBaudRate(model) & 0x0F) |
                                            (GetModelDefaultDataBits(model) & 1) << 4 |
                                            (GetModelDefaultParity(model) & 3) << 5 |
                                            (GetModelDefaultStopBits(model) & 1) << 7);
    setup.common.nodeId = GetDefaultPlcNode(model);
    setup.common.flags |= kPlcSetupNodeIdSet;
    // A new controller starts with the new reserved-area layout.
    const auto& variants = driverDescription().variants;
    if (variants.setup.rdaModeByte != 0 && variants.setup.newSetupClearsRdaMode) setup.bytes[variants.setup.rdaModeByte] = 0;
    if (const auto hook = driverDescription().hooks.modelDefaults) hook(setup);
}

void setProtocolIdentification(sTARGSETUP& target) {
    TargetBytes t(target);
    t.setWord(kProtocolWord, driverDescription().protocol);
    const std::string triple = LoadDriverString(kProtocolStringId);
    LONG numbers[kNumberSlots] = {};
    if (triple.empty() || GetIniRangeNumbers(nullptr, nullptr, "", triple.c_str(), numbers, kNumberSlots) != 0)
        return;
    if (numbers[1] < 3) return;
    const auto version = static_cast<BYTE>(numbers[4]);
    t.setWord(kProtocolWord, static_cast<WORD>(numbers[2] & 0xFF));
    t.setByte(kProtocolSecond, static_cast<BYTE>(numbers[3]));
    t.setByte(kProtocolVersion, static_cast<BYTE>(version << 4 | version >> 4));
}

// The setup the request works on: the one handed in, else the target's own.
const uPLCSETUP& setupFor(const sTARGSETUP& target, const uPLCSETUP* setup) {
    return setup ? *setup : *reinterpret_cast<const uPLCSETUP*>(target.plcSetup);
}

// A new field's format is chosen without a page's context: only the
// filter every field has.
constexpr int kFieldDefaultsFilter = 2;

void setFieldAddressDefaults(tagFIELDREC& field, const uPLCSETUP* setup) {
    const WORD model = setup ? ModelOf(setup) : GetDefaultModel();
    const WORD area = GetModelDefaultArea(model);
    SetAddressArea(field.address, area);
    SetAddressOffset(field.address, StoredOffsetOfElement(model, area, GetAreaMinOffset(model, area)));
    // The preferred format, or the first one the field's type may show there
    // (the preferred one stays when the field may show none).
    const WORD preferred = GetAreaDefaultFormat(model, area);
    const WORD allowed = FindAllowedDataFormat(model, field.display.displayType, preferred, area, field.fieldClass,
                                               kFieldDefaultsFilter);
    SetAddressFormat(field.address, allowed != 0 ? allowed : preferred);
    if (const WORD block = GetModelDefaultBlock(model)) {
        SetAddressBlock(field.address, block);
        SetAddressFileNumber(field.address, block);
    }
    const bool hexadecimal = (field.display.flags & kDispBaseMask) == kDispBaseMask;
    field.display.flags = static_cast<BYTE>(hexadecimal ? field.display.flags & ~kDispSigned
                                                        : field.display.flags | kDispSigned);
    DWORD maximum = 0, minimum = 0;
    ParseMaxMinText(field.display, maximum, nullptr, field.address, kLimitMaximum);
    ParseMaxMinText(field.display, minimum, nullptr, field.address, kLimitMinimum);
    field.display.maximum = maximum;
    field.display.minimum = minimum;
    field.address.record.elementFlag = 0;
    SetAddressNode(field.address, GetDefaultPlcNode(model));
    if (const auto hook = driverDescription().hooks.fieldAddressDefaults) hook(field, setup);
}

void setFieldDefaults(tagFIELDREC& field, const uPLCSETUP* setup) {
    std::memset(&field, 0, sizeof field);
    field.fieldClass = 2;
    field.display.flags = static_cast<BYTE>(2 << kDispBaseShift);
    field.display.numerator = 1;
    field.display.denominator = 1;
    field.width = 4;
    field.height = 1;
    setFieldAddressDefaults(field, setup);
}

}  // namespace

PLC_OVERRIDABLE BOOL InitPlcDefaults(sTARGSETUP* target, uPLCSETUP* network, uPLCSETUP* setup, tagFIELDREC* field, WORD request) {
    switch (request) {
    case kNewProject:
        if (setup) setModelDefaults(*setup);
        if (const auto hook = driverDescription().hooks.modelChosen; hook && setup) hook(*setup);
        InitPlcDefaults(target, network, setup, nullptr, kProtocolAndRda);
        if (field) setFieldDefaults(*field, setup);
        return TRUE;
    case kProtocolAndRda:
    case kProtocolOnly:
        if (target == nullptr) return TRUE;
        setProtocolIdentification(*target);
        if (request == kProtocolAndRda) ResetRdaDefinition(*target, network, setupFor(*target, setup), kRdaEmpty);
        return TRUE;
    case kRdaEmpty:
        if (const auto hook = driverDescription().hooks.modelChosen; hook && setup) hook(*setup);
        if (target) ResetRdaDefinition(*target, network, setupFor(*target, setup), request);
        return TRUE;
    case kRdaEmptyToo:
    case kRdaModelSizes:
        if (target) ResetRdaDefinition(*target, network, setupFor(*target, setup), request);
        return TRUE;
    case kFieldDefaults:
    case kFieldAddress:
        if (field == nullptr) return FALSE;
        if (request == kFieldDefaults) setFieldDefaults(*field, setup);
        else setFieldAddressDefaults(*field, setup);
        return TRUE;
    default:
        return FALSE;
    }
}

PLC_OVERRIDABLE DWORD ExpSetModelUpdateAreas(uPLCADR* address, sTARGSETUP* target, uPLCSETUP* setup, WORD flags) {
    if (address == nullptr || target == nullptr) return 0;
    return static_cast<WORD>(LayoutRdaBlocks(*address, *target, setupFor(*target, setup), flags));
}
