// P32MPLC124 "Hitachi J": the J300 inverter's parameters in three areas of
// double words and its 256 scratch registers, one model.
#include <array>

#include "J300.h"
#include "plcframework/AddressText.h"
#include "plcframework/DriverTables.h"
#include "plcframework/FormatAreaTable.h"
#include "plcframework/PlcExports.h"
#include "tagFIELDREC.h"
#include "win32/memory.h"

namespace plc {
namespace {

using namespace j300;

constexpr BYTE kFixedPointDecimal = 1u << 2;
constexpr BYTE kScaledTypes = 0x7B;  // every display type but ASCII
constexpr BYTE kFieldTypes = 0x7B;   // ASCII fields have no format here
constexpr BYTE kDecimalAndHex = 0x0C;

constexpr AreaEntry area(DWORD low, DWORD high, BYTE element, WORD format, WORD code, bool block = false) {
    AreaEntry a;
    a.available = 1;
    a.availableSpecial = block ? 1 : 0;
    a.defaultFormat = format;
    a.minOffset = a.validMinOffset = low;
    a.maxOffset = a.validMaxOffset = high;
    a.elementSize = a.wordSize = element;
    a.projectCode = code;
    return a;
}

constexpr std::array<AreaEntry, 2 * (kAreaCount + 1)> kAreas = {
    AreaEntry{}, AreaEntry{}, AreaEntry{}, AreaEntry{}, AreaEntry{},
    AreaEntry{},
    area(1, 47, 4, kDword, 0),
    area(48, 53, 4, kDword, 1),
    area(54, 124, 4, kDword, 2),
    area(0, 255, 2, kWord, 3, true),
};

ModelEntry model() {
    ModelEntry m;
    m.plcString = "Hitachi J300";
    m.baudRate = 7;
    m.parity = 0;
    m.dataBits = 1;
    m.stopBits = 0;
    m.minNode = 1;
    m.defaultNode = 1;
    m.maxNode = 31;
    m.defaultArea = kParameters1;
    m.rdaArea = kScratch;
    m.rdaElements = {8, 8, 2, 10, 2, 4, 2, 6, 32};
    m.rdaParams = {0, 0, 0, 100, 0, 100, 0, 0};
    return m;
}

std::array<FormatEntry, kFormatCount + 1> formats() {
    std::array<FormatEntry, kFormatCount + 1> f{};
    const BYTE sizes[] = {0, 0, 1, 1, 2, 2, 4, 4, 4};
    const BYTE classes[] = {0, 0, 1, 1, 2, 2, 3, 3, 4};
    for (WORD id = 1; id <= kFormatCount; ++id) {
        const bool listed = id <= kAscii;
        const bool bcd = id == kByteBcd || id == kWordBcd || id == kDwordBcd;
        f[id] = FormatRow(listed ? sizes[id] : 0, listed ? classes[id] : 0, bcd,
                          id <= kDwordBcd ? kFixedPointDecimal : 0, kScaledTypes);
    }
    return f;
}

FormatAreaTable<(kFormatCount + 1) * (kAreaCount + 1)> formatAreas() {
    FormatAreaTable<(kFormatCount + 1) * (kAreaCount + 1)> t{};
    t.areaCount = kAreaCount;
    for (const WORD a : {kParameters1, kParameters2, kMessages, kScratch}) {
        t.types({kBit, kByte, kWord, kDword}, {a}, kFieldTypes | kAttributeFieldBit);
        t.bases({kBit, kByte, kWord, kDword}, {a}, kDecimalAndHex);
    }
    return t;
}

constexpr AreaPrefix kPrefixes[] = {
    {"Parameter ", kParameters1, 0, 0},
    {"Parameter ", kParameters2, 0, 0},
    {"Parameter ", kMessages, 0, 0},
    {"Scratch ", kScratch, 0, 0},
};

constexpr std::array<BYTE, kAreaCount + 1> kAccess = {0, 0x7F, 0x7F, 0x7F, 0x7F};

// There is no address text to read: a field is chosen on the page.
BOOL refuseText(const char*, const uPLCSETUP*, uPLCADR*, int, int) { return FALSE; }

DriverDescription describe() {
    static const std::array<ModelEntry, 2> models = {ModelEntry{}, model()};
    static const auto formatTable = formats();
    static const auto formatAreaTable = formatAreas();
    DriverDescription d;
    d.protocol = 142;
    d.modelCount = 1;
    d.areaCount = kAreaCount;
    d.formatCount = kFormatCount;
    d.familyText = "HIT-J";
    d.defaultPlcString = "Hitachi J300";
    d.models = models;
    d.areas = kAreas;
    d.formats = formatTable;
    d.formatAreas = formatAreaTable.table;
    d.areaAccess = kAccess;
    d.prefixes = kPrefixes;
    d.addressLayout = TenByteMember();
    d.addressLayout.set(AddressField::Block, 0, 0);
    d.formatIds = {kBit, kByte, kWord, kDword, kAscii};
    d.variants.address.fallbackRdaArea = kScratch;
    d.hooks.formatAddress = FormatJ300Address;
    d.hooks.parseAddress = refuseText;
    SetJ300Page(d);
    return d;
}

}  // namespace

const DriverDescription& driverDescription() {
    static const DriverDescription description = describe();
    return description;
}

}  // namespace plc

// The framework's test, with the width of the parameter at the address's offset.
BOOL ExpIsValidAddressAndDataFormat(_tagDEFIELD* context, uPLCADR* address, WORD format) {
    using namespace plc;
    if (context == nullptr || address == nullptr || context->version != kDeFieldVersion) return FALSE;
    const tagFIELDREC* field = win32::resolveAs<tagFIELDREC>(context->field);
    if (field == nullptr) return FALSE;
    const WORD area = AddressArea(*address);
    if (!j300::FormatFitsParameter(area, static_cast<WORD>(AddressOffset(*address)), format)) return FALSE;
    return ValidateFieldAddress(*context, ModelOf(&context->nodeSetup), field->display.displayType, area,
                                field->fieldClass, format);
}
