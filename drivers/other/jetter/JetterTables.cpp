// The framework description of a slot-addressed member, built from its rows.
#include <cstdlib>

#include "JetterFamily.h"
#include "plcframework/DriverTables.h"
#include "tagFIELDREC.h"

namespace plc::jetter {
namespace {

Member g_member{};

ModelEntry modelEntry(const Member& member, WORD model) {
    const ModelRow& row = member.models[model];
    ModelEntry m;
    m.plcString = row.plcString;
    m.baudRate = member.baudRate;
    m.parity = member.parity;
    m.dataBits = member.dataBits;
    m.stopBits = member.stopBits;
    m.minNode = member.minNode;
    m.maxNode = member.maxNode;
    m.defaultNode = member.minNode;
    m.defaultArea = member.defaultArea;
    m.rdaArea = row.rdaArea;
    m.rdaElements = {8, 8, 2, 10, 2, 4, 2, 6, 32};
    m.rdaParams = {0, 0, 0, 50, 0, 100, 0, 0};
    return m;
}

AreaEntry areaEntry(const Member& member, WORD model, WORD area) {
    const AreaRow row = member.area(model, area);
    AreaEntry a;
    if (row.prefix == nullptr) return a;
    a.available = row.available ? 1 : 0;
    a.availableSpecial = member.models[model].rdaArea == area || row.special ? 1 : 0;
    a.defaultFormat = row.defaultFormat;
    a.minOffset = a.validMinOffset = row.minOffset;
    a.maxOffset = a.validMaxOffset = row.maxOffset;
    a.minBlock = row.minSlot;
    a.maxBlock = row.maxSlot;
    a.blockRadix = 10;
    a.elementSize = row.elementSize;
    a.wordSize = row.elementSize != 0 ? row.elementSize : 1;
    a.offsetRadix = row.offsetRadix;
    a.byteSwapped = row.mirrored ? 1 : 0;
    a.reportedOnLeave = row.command ? 1 : 0;
    a.minSegment = row.minMotor;
    a.maxSegment = row.maxMotor;
    a.projectCode = row.code;
    a.offsetBias = row.base;
    a.optimizableFormats = row.optimizableFormats;
    a.readSpan = row.readSpan;
    a.maxReadSpan = row.maxReadSpan;
    return a;
}

// A new reserved data area ends where the member's reserved space ends, as
// the framework's ends at the area's last element.
std::int64_t rdaInSpace(WORD model, WORD area, std::int64_t total) {
    return std::int64_t{GetAreaMinOffset(model, area)} + g_member.rdaSpace - 1 - total;
}

// A new field's address keeps nothing of the record it was made in: node 0
// (the conversions write the controller's), no bit (a BIT address in an
// element area starts at the first), no byte position, and the area's
// first slot, axis, attribute and motor.
void newFieldAddress(tagFIELDREC& field, const uPLCSETUP* setup) {
    uPLCADR& address = field.address;
    const WORD model = ModelOf(setup), area = AddressArea(address);
    const AreaRow row = RowOf(model, area);
    const bool bitOfElement = AddressFormat(address) == kBit && GetAreaElementSize(model, area) > 0;
    SetAddressBitField(address, bitOfElement ? 1 : 0);
    SetAddressByteIndex(address, 0);
    SetAddressNode(address, 0);
    SetAddressFieldValue(address, AddressField::Block, row.minSlot);
    SetAddressFieldValue(address, AddressField::Segment, row.minMotor);
}

}  // namespace

AddressLayout SlotMember() {
    AddressLayout l;
    l.fields = AddressPlaces({{AddressField::Node, 0, 1},
                              {AddressField::Format, 1, 2},
                              {AddressField::Area, 3, 2},
                              {AddressField::Offset, 5, 2},
                              {AddressField::Bit, 7, 2},
                              {AddressField::ByteIndex, 9, 1},
                              {AddressField::Block, kSlotAt, 1}});
    l.size = kSlotMemberSize;
    return l;
}

AddressLayout AxisMotorMember() {
    AddressLayout l = TwelveByteMember();
    l.set(AddressField::Block, kAxisAt, 1);
    // The motor takes the page's segment edit, which starts at the area's
    // first number as the field moves to another area.
    l.set(AddressField::Segment, kMotorAt, 1);
    l.size = kAxisMotorMemberSize;
    return l;
}

std::size_t NeutralCodeAt() { return ThisMember().nodeWord ? 2 : 1; }
std::size_t NeutralByteAt() { return NeutralCodeAt() + 1; }

const Member& ThisMember() {
    driverDescription();
    return g_member;
}

AreaRow RowOf(WORD model, WORD area) {
    const Member& member = ThisMember();
    if (model < 1 || model >= member.models.size() || area < 1 || area > member.areaCount) return {};
    return member.area(model, area);
}

bool AreaHasSlots(WORD model, WORD area) {
    const AreaRow row = RowOf(model, area);
    return row.prefix != nullptr && row.minSlot != row.maxSlot;
}

bool AreaHasMotors(WORD model, WORD area) {
    const AreaRow row = RowOf(model, area);
    return row.prefix != nullptr && row.minMotor != row.maxMotor;
}

AreaRow JetControlRow(WORD area, DWORD ioMaxOffset, BYTE ioMaxSlot, WORD firstCode) {
    // Numeric, message and ASCII fields may write every area but the inputs.
    constexpr BYTE kWritable = 0x07;
    // Every format but BIT may join an optimised register read, of 60 bytes
    // or, once a host set a longer message, up to 224.
    constexpr DWORD kRegisterReads = 0x7FC;
    constexpr BYTE kReadSpan = 60, kLongestRead = 224;
    const auto code = [&](WORD offset) { return static_cast<WORD>(firstCode + offset); };
    switch (area) {
    case kJcInput: return {"IN", code(0), -1, 0, kBit, 1, ioMaxOffset, 1, ioMaxSlot, true, 0, 0};
    case kJcOutput: return {"OUT", code(1), -1, 0, kBit, 1, ioMaxOffset, 1, ioMaxSlot, true, kWritable, 0};
    case kJcFlag: return {"FLAG", code(2), 0, 0, kBit, 0, 2303, 0, 0, true, kWritable, 0};
    case kJcRegister:
        return {"REG", code(3), 0, 4, kDword, 0, 65535, 0, 0, true, kWritable, kRegisterReads, kReadSpan, kLongestRead};
    case kJcRegisterWord:
        return {"REGw", code(4), 0, 2, kWord, 0, 1999, 0, 0, false, kWritable, kRegisterReads, kReadSpan, kLongestRead};
    case kJcExtendedInput: return {"INEX", code(5), -1, 0, kBit, 1, 64, 70, 79, true, 0, 0};
    case kJcExtendedOutput: return {"OUTEX", code(6), -1, 0, kBit, 1, 64, 70, 79, true, kWritable, 0};
    default: return {};
    }
}

DriverDescription JetterDescription(const Member& member) {
    g_member = member;
    const WORD areaCount = member.areaCount;
    const WORD modelCount = static_cast<WORD>(member.models.size() - 1);
    if (member.models.size() < 2 || modelCount > kMaxModels || areaCount > kMaxAreas ||
        member.formats.size() != kFormatCount + 1u || member.controllerSize > kMaxNeutralBytes)
        std::abort();  // a member's tables larger than the family's room: a build fault
    static std::array<ModelEntry, kMaxModels + 1> models{};
    static std::array<AreaEntry, (kMaxModels + 1) * (kMaxAreas + 1)> areas{};
    static std::array<BYTE, kMaxAreas + 1> access{};
    static FormatAreas formatAreas{{}, kMaxAreas};
    formatAreas.areaCount = areaCount;
    for (WORD model = 1; model <= modelCount; ++model) {
        models[model] = modelEntry(member, model);
        for (WORD area = 1; area <= areaCount; ++area)
            areas[model * (areaCount + 1) + area] = areaEntry(member, model, area);
    }
    // Write access is the same in every model: the first model's rows give it.
    for (WORD area = 1; area <= areaCount; ++area) access[area] = member.area(1, area).writeAccess;
    member.formatAreas(formatAreas);

    DriverDescription d;
    d.protocol = member.protocol;
    d.modelCount = modelCount;
    d.areaCount = areaCount;
    d.formatCount = kFormatCount;
    d.defaultModel = member.defaultModel;
    d.familyText = member.familyText;
    d.capability = member.capability;
    d.defaultPlcString = member.models[member.defaultModel].plcString;
    d.models = std::span<const ModelEntry>(models.data(), modelCount + 1u);
    d.areas = std::span<const AreaEntry>(areas.data(), (modelCount + 1u) * (areaCount + 1u));
    d.formats = member.formats;
    d.formatAreas = std::span<const FormatAreaEntry>(formatAreas.table.data(), (kFormatCount + 1u) * (areaCount + 1u));
    d.areaAccess = std::span<const BYTE>(access.data(), areaCount + 1u);
    d.addressLayout = member.layout;
    d.formatIds = {kBit, kByte, kWord, kDword, kAscii};
    d.variants.address.fallbackRdaArea = 1;
    DWORD listed = 0;
    for (WORD model = 1; model <= modelCount; ++model)
        if (member.models[model].listed) listed |= 1u << model;
    d.variants.setup.listedModels = listed;
    d.variants.setup.controllerStringLength = member.controllerStringLength;
    d.hooks.parseAddress = ParseJetterAddress;
    d.hooks.formatAddress = FormatJetterAddress;
    d.hooks.refusesFieldFormat = member.refusesFieldFormat;
    d.hooks.modelDefaults = member.modelDefaults;
    d.hooks.fieldAddressDefaults = newFieldAddress;
    if (member.rdaSpace != 0) d.hooks.rdaPreset = rdaInSpace;
    SetJetterPage(d, member);
    if (member.int24Limits) SignedInt24Limits(d);
    if (member.ipAddress) IpAddressSetup(d);
    else ListedModelsSetup(d);
    return d;
}

}  // namespace plc::jetter
