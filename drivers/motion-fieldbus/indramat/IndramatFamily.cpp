// The framework description of an Indramat member and the family's setup
// controls: the data resolutions of the DKC drives.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Indramat.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/AddressText.h"
#include "plcframework/DriverTables.h"
#include "plcframework/FormatTests.h"
#include "plcframework/OperandText.h"
#include "plcframework/PluginModule.h"
#include "plcframework/TypedAddress.h"
#include "mec/PlcSetupDlgRecord.h"
#include "plcframework/SetupDialog.h"
#include "win32ui/controls.h"
#include "win32ui/dialog.h"
#include "win32ui/window.h"

namespace plc::indramat {
namespace {

constexpr int kPositionResolution = 534, kVelocityResolution = 536, kNodeEdit = 517;
constexpr std::size_t kPositionByte = 3, kVelocityByte = 4;
constexpr BYTE kLowestResolution = 2, kHighestResolution = 4;
constexpr WORD kHidesComm = 0x01;
constexpr BYTE kFixedPointDecimal = 1u << 2;
constexpr BYTE kScaledTypes = kNumeric | kHorizontal | kVertical;

BYTE resolution(long value) {
    return static_cast<BYTE>(std::clamp<long>(value, kLowestResolution, kHighestResolution));
}

void showResolutions(HWND dialog, PlcSetupDlgRecord& record) {
    uPLCSETUP& setup = RecordSetup(record);
    const bool open = (record.flags & kHidesComm) == 0;
    for (const auto& [id, at] : {std::pair{kPositionResolution, kPositionByte}, {kVelocityResolution, kVelocityByte}}) {
        setup.bytes[at] = resolution(setup.bytes[at]);
        SetDlgItemText(dialog, id, std::to_string(setup.bytes[at]).c_str());
        EnableWindow(GetDlgItem(dialog, id), open ? TRUE : FALSE);
    }
}

void readResolutions(HWND dialog, PlcSetupDlgRecord& record) {
    uPLCSETUP& setup = RecordSetup(record);
    for (const auto& [id, at] : {std::pair{kPositionResolution, kPositionByte}, {kVelocityResolution, kVelocityByte}}) {
        char text[32] = {};
        GetDlgItemText(dialog, id, text, sizeof text);
        setup.bytes[at] = resolution(std::strtol(text, nullptr, 10));
    }
}

// A node typed outside the model's range becomes the lowest node.
void readNode(HWND dialog, PlcSetupDlgRecord& record) {
    char text[32] = {};
    if (GetDlgItem(dialog, kNodeEdit) == nullptr) return;
    GetDlgItemText(dialog, kNodeEdit, text, sizeof text);
    char* end = nullptr;
    const long typed = std::strtol(text, &end, 10);
    const ModelEntry& model = driverDescription().models[1];
    if (end != text && (typed < model.minNode || typed > model.maxNode)) RecordSetup(record).common.nodeId = model.minNode;
}

void defaultResolutions(uPLCSETUP& setup) { setup.bytes[kPositionByte] = setup.bytes[kVelocityByte] = kLowestResolution; }

std::vector<FormatEntry> formats() {
    std::vector<FormatEntry> f(kFormatCount + 1u, FormatRow(0, 0));
    f[kByte] = FormatRow(1, 1, false, kFixedPointDecimal);
    f[kByteBcd] = FormatRow(1, 1, true);
    f[kWord] = FormatRow(2, 2, false, kFixedPointDecimal, kScaledTypes);
    f[kWordBcd] = FormatRow(2, 2, true, kFixedPointDecimal, kScaledTypes);
    f[kDword] = FormatRow(4, 3, false, kFixedPointDecimal, kScaledTypes);
    f[kDwordBcd] = FormatRow(4, 3, true, kFixedPointDecimal, kScaledTypes);
    f[kAscii] = FormatRow(0, 4);
    f[kFloat] = FormatRow(4, 3, false, kFixedPointDecimal, kScaledTypes, kFormFloat);
    f[kFloat].isFloat = 1;
    f[11].isFloat = 1;
    return f;
}

const Member* g_member = nullptr;

// The bit stands behind a "."; a text field's width counts in a block field.
constexpr OperandSyntax kSyntax{'.', true};

}  // namespace

BOOL ParseIndramatAddress(const char* input, const uPLCSETUP* setup, uPLCADR* address, int width, int blockForm) {
    if (input == nullptr || address == nullptr || g_member == nullptr) return FALSE;
    if (g_member->refusesUnknownArea && AddressArea(*address) > driverDescription().areaCount) return FALSE;
    return ParseOperandAddress(kSyntax, input, setup, address, width, blockForm, [](const Operand&) {});
}

void FormatLists::types(std::initializer_list<WORD> formats, std::initializer_list<WORD> areas, BYTE bits) {
    for (const WORD f : formats)
        for (const WORD a : areas) cells_[f * (areas_ + 1u) + a].displayTypes |= bits;
}

void FormatLists::bases(std::initializer_list<WORD> formats, std::initializer_list<WORD> areas, BYTE bits) {
    for (const WORD f : formats)
        for (const WORD a : areas) cells_[f * (areas_ + 1u) + a].numericBases |= bits;
}

DriverDescription IndramatDescription(const Member& member) {
    g_member = &member;
    const WORD areaCount = static_cast<WORD>(member.areas.size() - 1);
    static std::vector<ModelEntry> models(2);
    static std::vector<AreaEntry> areas;
    static std::vector<BYTE> access;
    static std::vector<AreaPrefix> prefixes;
    static const std::vector<FormatEntry> formatTable = formats();
    static std::vector<FormatAreaEntry> formatAreas;
    ModelEntry& m = models[1];
    m.plcString = member.plcString;
    m.baudRate = 6;
    m.parity = 0;
    m.dataBits = 1;
    m.minNode = m.defaultNode = member.minNode;
    m.maxNode = member.maxNode;
    m.defaultArea = 0;
    m.rdaArea = member.rdaArea;
    m.rdaElements = {8, 8, 2, 10, 2, 4, 2, 6, 32};
    m.rdaParams = {0, 0, 0, 50, 0, 100, 0, 0};
    areas.assign(2u * (areaCount + 1u), AreaEntry{});
    access.assign(areaCount + 1u, 0);
    prefixes.clear();
    for (WORD id = 1; id <= areaCount; ++id) {
        const AreaRow& row = member.areas[id];
        AreaEntry& a = areas[areaCount + 1u + id];
        a.available = row.offered ? 1 : 0;
        a.availableSpecial = row.offered && row.block ? 1 : 0;
        a.defaultFormat = row.format;
        a.minOffset = a.validMinOffset = row.low;
        a.maxOffset = row.high;
        a.validMaxOffset = row.validHigh ? row.validHigh : row.high;
        a.elementSize = a.wordSize = row.size;
        a.projectCode = row.code;
        a.offsetBias = row.bias;
        a.readSpan = a.maxReadSpan = 60;
        access[id] = row.access;
        prefixes.push_back({row.prefix, id, 0, 0});
    }
    FormatLists lists(areaCount);
    if (member.formats) member.formats(lists);
    formatAreas = lists.cells();

    DriverDescription d;
    d.protocol = member.protocol;
    d.modelCount = 1;
    d.areaCount = areaCount;
    d.formatCount = kFormatCount;
    d.familyText = member.familyText;
    d.defaultPlcString = member.plcString;
    d.models = models;
    d.areas = areas;
    d.formats = formatTable;
    d.formatAreas = formatAreas;
    d.areaAccess = access;
    d.prefixes = prefixes;
    d.addressLayout = TenByteMember();
    d.addressLayout.set(AddressField::Block, 0, 0);
    d.addressLayout.widePanelAddress = true;
    d.formatIds = {kBit, kByte, kWord, kDword, kAscii};
    d.hooks.parseAddress = ParseIndramatAddress;
    d.variants.address.fallbackRdaArea = member.rdaArea;
    d.variants.page.form = PageForm::Common;
    d.variants.page.refreshesAtStart = true;
    if (member.resolutions) {
        d.setupDialog.show = showResolutions;
        d.setupDialog.apply = readResolutions;
        d.hooks.modelDefaults = defaultResolutions;
    }
    if (member.outsideNodeIsLowest) d.setupDialog.apply = readNode;
    return d;
}

}  // namespace plc::indramat
