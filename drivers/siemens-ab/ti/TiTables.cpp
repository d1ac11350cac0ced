// The tables of the TI 500/505 family: four models, thirteen areas and
// fourteen formats over the 11-byte address member.
#include <algorithm>
#include <array>
#include <initializer_list>

#include "TiFamily.h"
#include "plcframework/SetupDialog.h"
#include "win32ui/dialog.h"
#include "win32ui/window.h"

namespace plc::ti {
namespace {

Member g_member{};

constexpr BYTE kNumericType = 0x01, kMessage = 0x02, kAsciiType = 0x04, kHorzBar = 0x08, kVertBar = 0x10,
               kGraphics = 0x20, kTouchGraphics = 0x40, kAttribute = 0x80;
constexpr BYTE kDecimalBase = 0x04, kHexBase = 0x08;
constexpr BYTE kScalingTypes = kNumericType | kHorzBar | kVertBar;

FormatEntry format(BYTE size, BYTE bcd, BYTE swapped, BYTE projectCode, bool fixedPoint, BYTE isFloat = 0) {
    FormatEntry f;
    f.byteSize = size;
    f.bcd = bcd;
    f.swapped = swapped;
    f.isFloat = isFloat;
    f.projectCode = projectCode;
    f.fixedPointBases = fixedPoint ? kDecimalBase : 0;
    f.scalingDisplayTypes = fixedPoint ? kScalingTypes : 0;
    f.displayForms = CommonDisplayForms(isFloat ? 4 : 0);
    return f;
}

std::array<FormatEntry, kFormatCount + 1> makeFormats(const Member& m) {
    std::array<FormatEntry, kFormatCount + 1> f{};
    f[kBit] = format(0, 0, 0, 0, false);
    f[kByteBin] = format(1, 0, 0, 1, false);
    f[kByteBcd] = format(1, 1, 0, 1, false);
    f[kWordBin] = format(2, 0, 1, 2, true);
    f[kWordBcd] = format(2, 1, 1, 2, true);
    f[kDwordBin] = format(4, 0, 1, 3, true);
    f[kDwordBcd] = format(4, 1, 1, 3, true);
    f[kAscii] = format(0, 0, 0, 4, false);
    if (m.floatFormat) f[kFloat] = format(4, 0, 1, 3, true, 1);
    return f;
}

std::array<FormatAreaEntry, (kFormatCount + 1) * (kAreaCount + 1)> makeFormatAreas(const Member& m) {
    std::array<FormatAreaEntry, (kFormatCount + 1) * (kAreaCount + 1)> table{};
    const auto set = [&](WORD f, std::initializer_list<WORD> areas, BYTE bits) {
        for (const WORD area : areas) table[f * (kAreaCount + 1) + area].displayTypes |= bits;
    };
    const BYTE pictures = kMessage | kHorzBar | kVertBar | kGraphics | kTouchGraphics;
    set(kBit, {kX, kY, kCR}, kNumericType | kMessage | kGraphics | kTouchGraphics | kAttribute);
    set(kBit, {kV}, kAttribute);
    set(kWordBin, {kV, kWX, kWY, kTCP, kTCC, kDSP, kDSC, kDCP, kDCC, kDCB}, kNumericType);
    set(kWordBin, {kV, kWX, kWY, kTCC, kDSC, kDCC}, pictures | kAttribute);
    set(kWordBcd, {kV, kWX, kWY}, kNumericType | pictures | kAttribute);
    for (const WORD f : {kDwordBin, kDwordBcd}) set(f, {kV}, kNumericType | kAttribute);
    set(kAscii, {kV}, kAsciiType);
    if (m.floatFormat) set(kFloat, {kV}, kNumericType | kHorzBar | kVertBar);
    for (WORD f = 1; f <= kFormatCount; ++f)
        for (WORD area = 1; area <= kAreaCount; ++area) {
            BYTE bases = f == kFloat && area != kV ? 0 : kDecimalBase;
            if ((f == kWordBin && (area == kV || area == kWX || area == kWY)) || (f == kDwordBin && area == kV))
                bases |= kHexBase;
            table[f * (kAreaCount + 1) + area].numericBases = bases;
        }
    return table;
}

constexpr const char* kPrefixes[kAreaCount + 1] = {nullptr, "V", "WX", "WY", "X", "Y", "CR", "TCP", "TCC",
                                                   "DSP", "DSC", "DCP", "DCC", "DCB"};

// Highest offsets: models 1 and 2, model 3, model 4.
struct Range { WORD small, medium, large; };
constexpr Range kRanges[kAreaCount + 1] = {
    {}, {2048, 8192, 8192}, {1023, 1024, 8192}, {1023, 1024, 8192}, {1023, 1024, 8192}, {1023, 1024, 8192},
    {1023, 32768, 57344}, {400, 4096, 20480}, {400, 4096, 20480}, {30, 512, 2304}, {30, 512, 2304},
    {30, 512, 2047}, {30, 512, 2304}, {30, 512, 2304},
};

AreaEntry areaEntry(const Member& m, WORD model, WORD area) {
    AreaEntry a;
    a.available = 1;
    a.defaultFormat = IsWordArea(area) ? kWordBin : kBit;
    const Range& r = kRanges[area];
    DWORD highest = model <= 2 ? r.small : model == 3 ? r.medium : r.large;
    if (area == kV && model == 4) highest = m.variableMemoryModel4;
    a.minOffset = a.validMinOffset = 1;
    a.maxOffset = a.validMaxOffset = highest;
    // Drum counter presets of model 4 are read and written over all 2304.
    if (area == kDCP && model == 4) a.validMaxOffset = 2304;
    a.elementSize = IsWordArea(area) ? 2 : 0;
    a.wordSize = IsWordArea(area) ? 2 : m.bitAreaWordSize;
    a.projectCode = area - 1;
    a.readSpan = a.maxReadSpan = 14;
    a.writeBlockSize = 14;
    const bool offered = m.fieldbusPanelRecord || IsWordArea(area);
    a.optimizableFormats = offered ? 0xFFFEu : 0;
    return a;
}

ModelEntry modelEntry(const char* plcString) {
    ModelEntry e;
    e.plcString = plcString;
    e.baudRate = 6;
    e.parity = 1;
    e.dataBits = 0;
    e.stopBits = 0;
    e.minNode = 0;
    e.maxNode = 255;
    e.defaultArea = kV;
    e.rdaArea = kV;
    e.rdaElements = {8, 8, 2, 10, 2, 4, 2, 6, 32};
    e.bitSeparator = '.';
    return e;
}

// The Profibus panel node: setup byte 4, 3 to 127.
constexpr std::size_t kPanelNodeByte = 4;
constexpr int kPanelNodeEdit = 534;

void panelNodeDefaults(uPLCSETUP& s) { s.bytes[kPanelNodeByte] = 3; }
void packPanelNode(const uPLCSETUP& s, BYTE* r) { r[0] = s.bytes[kPanelNodeByte]; }
void unpackPanelNode(const BYTE* r, uPLCSETUP& s) { s.bytes[kPanelNodeByte] = r[0]; }
void showPanelNode(HWND dialog, PlcSetupDlgRecord& record) {
    uPLCSETUP& s = RecordSetup(record);
    SetDlgItemInt(dialog, kPanelNodeEdit, std::clamp<UINT>(s.bytes[kPanelNodeByte], 3, 127), FALSE);
    if (HWND edit = GetDlgItem(dialog, kPanelNodeEdit)) EnableWindow(edit, (record.targetFlag & 1) ? FALSE : TRUE);
}
void applyPanelNode(HWND dialog, PlcSetupDlgRecord& record) {
    BOOL ok = FALSE;
    const UINT node = GetDlgItemInt(dialog, kPanelNodeEdit, &ok, FALSE);
    RecordSetup(record).bytes[kPanelNodeByte] = static_cast<BYTE>(std::clamp<UINT>(ok ? node : 3, 3, 127));
}

}  // namespace

const Member& ThisMember() { return g_member; }

const char* AreaPrefix(WORD area) { return area >= 1 && area <= kAreaCount ? kPrefixes[area] : nullptr; }
bool IsWordArea(WORD area) { return area != kX && area != kY && area != kCR; }

DriverDescription TiDescription(const Member& member) {
    g_member = member;
    static std::array<ModelEntry, kModelCount + 1> models = {
        ModelEntry{}, modelEntry("530."), modelEntry("535."), modelEntry("545."), modelEntry("565.")};
    static std::array<AreaEntry, (kModelCount + 1) * (kAreaCount + 1)> areas{};
    static std::array<BYTE, kAreaCount + 1> access{};
    static std::array<FormatEntry, kFormatCount + 1> formats{};
    static std::array<FormatAreaEntry, (kFormatCount + 1) * (kAreaCount + 1)> formatAreas{};
    for (WORD model = 1; model <= kModelCount; ++model)
        for (WORD area = 1; area <= kAreaCount; ++area)
            areas[model * (kAreaCount + 1) + area] = areaEntry(member, model, area);
    // Numeric fields write V, WY, Y, CR and the presets; messages V, WY, Y, CR; text V.
    for (const WORD area : {kV, kWY, kY, kCR, kTCP, kDSP, kDCP}) access[area] |= 0x01;
    for (const WORD area : {kV, kWY, kY, kCR}) access[area] |= 0x02;
    access[kV] |= 0x04;
    formats = makeFormats(member);
    formatAreas = makeFormatAreas(member);

    DriverDescription d;
    d.protocol = member.protocol;
    d.modelCount = kModelCount;
    d.areaCount = kAreaCount;
    d.formatCount = kFormatCount;
    d.defaultModel = 1;
    d.familyText = member.familyText;
    d.defaultPlcString = "530.";
    d.models = models;
    d.areas = areas;
    d.formats = formats;
    d.formatAreas = formatAreas;
    d.areaAccess = access;
    d.addressLayout = ElevenByteMember();
    // The panel address record keeps its second area code at 2, the offset behind it.
    d.addressLayout.neutralPosition = {4, 2};
    d.formatIds = {kBit, kByteBin, kWordBin, kDwordBin, kAscii};
    d.hooks.parseAddress = ParseTiAddress;
    d.hooks.formatAddress = FormatTiAddress;
    SetTiPage(d);
    if (member.panelNode) {
        d.hooks.modelDefaults = panelNodeDefaults;
        d.hooks.packProtocolParams = packPanelNode;
        d.hooks.unpackProtocolParams = unpackPanelNode;
        d.setupDialog.show = showPanelNode;
        d.setupDialog.apply = applyPanelNode;
    }
    return d;
}

}  // namespace plc::ti
