// Resetting the reserved data area definition and laying its blocks out.
#include "plcframework/ReservedDataArea.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>

#include "TargetBytes.h"
#include "plcframework/AddressText.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/DriverTables.h"

namespace plc {
namespace {

// Offsets in the target setup.
constexpr std::size_t kKeyRecord = 83, kPanelRecord = 116, kControllerRecord = 151, kAlarmRecord = 187;
constexpr std::size_t kPanelEndRecord = 221, kControllerEndRecord = 264;
constexpr std::size_t kReadRecord = 307, kWriteRecord = 341;
constexpr std::array<std::size_t, 8> kElementRecords = {83, 116, 151, 187, 221, 264, 307, 341};
constexpr std::size_t kKeySize = 115, kTime = 148, kStatus = 149, kPage = 150;
constexpr std::size_t kPageRequest = 184, kLeds = 185, kControl = 186, kAlarmSize = 220;
constexpr std::size_t kKeyOff = 395, kPanelOff = 397, kControllerOff = 399, kAlarmOff = 401;
constexpr std::size_t kNetworkEnabled = 411;
constexpr std::size_t kRecordSize = 32;
// Inside an element's address record.
constexpr std::size_t kNodeKeyWord = 22, kElementFlag = 24, kNodeAddressWord = 26;
constexpr BYTE kLayoutMarker = 129, kParamLayoutMarker = 100;
constexpr WORD kDisabled = 0xFFFF;

enum Block { kKeys, kPanel, kController, kAlarms };

std::int64_t roundUp(std::int64_t value, std::int64_t unit) { return unit ? (value + unit - 1) / unit * unit : value; }
std::int64_t even(std::int64_t value) { return value + (value & 1); }

std::int64_t toElements(std::int64_t bytes, int elementSize) {
    return elementSize ? bytes / elementSize : bytes * 8;
}

void resetFixedValues(TargetBytes t, WORD model) {
    t.setByte(263, 0);
    t.setDword(253, 0);
    t.setDword(257, 0);
    t.setWord(261, 0);
    DWORD dword = 0;
    if (GetModelRdaDefaultDword(model, &dword)) t.setDword(253, dword);
    t.setByte(306, 0);
    t.setDword(296, 0);
    t.setDword(300, 0);
    t.setWord(304, 0);
    t.setByte(340, 0);
    t.setByte(374, 0);
    GetModelRdaDefaultBlock(model, t.at(375));
    BYTE params[kRdaParamCount];
    GetModelRdaParams(model, params);
    t.setByte(183, params[3]);
    t.setDword(296, params[4]);
    t.setByte(219, params[5]);
    t.setByte(373, params[6]);
    t.setByte(339, params[7]);
    if (driverDescription().variants.setup.rdaParamMarker) {
        for (const std::size_t at : {407, 408}) t.setByte(at, kParamLayoutMarker);
    } else {
        for (const std::size_t at : {183, 407, 408}) t.setByte(at, kLayoutMarker);
    }
}

void writeNodeWords(TargetBytes t, const uPLCSETUP* network, const uPLCSETUP& setup) {
    for (const std::size_t record : kElementRecords) {
        if (t.byte(kNetworkEnabled) != 0 && network) t.setWord(record + kNodeKeyWord, network->common.nodeKey);
        if (network && (network->common.flags & kPlcSetupMultipleControllers))
            t.setWord(record + kNodeAddressWord, setup.common.nodeId);
    }
}

void writeElementSizes(TargetBytes t, WORD model, bool withDefaults) {
    BYTE sizes[kRdaElementCount] = {};
    if (withDefaults) GetModelRdaElementDefaults(model, sizes, 0, 0, 0, 0);
    const std::pair<std::size_t, int> targets[] = {{kKeySize, 0},     {kTime, 1},  {kStatus, 2},  {kPage, 3},
                                                   {kPageRequest, 4}, {kLeds, 5},  {kControl, 6}, {kAlarmSize, 8}};
    for (const auto& [at, index] : targets) t.setByte(at, sizes[index]);
}

void writeDisabledWords(TargetBytes t) {
    t.setByte(107, 1);
    t.setByte(140, 1);
    const bool noPanel = (t.byte(kTime) | t.byte(kStatus) | t.byte(kPage)) == 0;
    const bool noController = (t.byte(kPageRequest) | t.byte(kLeds) | t.byte(kControl)) == 0;
    t.setWord(kKeyOff, t.byte(kKeySize) == 0 ? kDisabled : 0);
    t.setWord(kPanelOff, noPanel ? kDisabled : 0);
    t.setWord(kControllerOff, noController ? kDisabled : 0);
    t.setWord(kAlarmOff, kDisabled);
    for (const std::size_t at : {175, 211, 245, 288, 331, 365, 403}) t.setByte(at, 1);
}

// The element records are read and written through the family's address
// layout, so 7-byte and 10-byte members both land where the family expects.
uPLCADR readRecord(TargetBytes t, std::size_t record) {
    uPLCADR address;
    std::memcpy(&address, t.at(record), sizeof address);
    return address;
}

void writeRecord(TargetBytes t, std::size_t record, const uPLCADR& address) {
    std::memcpy(t.at(record), &address, sizeof address);
}

void setRecordStart(TargetBytes t, std::size_t record, WORD model, WORD area, DWORD elementOffset) {
    uPLCADR address = readRecord(t, record);
    SetAddressOffset(address, StoredOffsetOfElement(model, area, elementOffset));
    writeRecord(t, record, address);
}

void writeElementAddresses(TargetBytes t, WORD model) {
    const WORD area = GetModelRdaArea(model);
    const WORD block = GetModelDefaultBlock(model);
    for (const std::size_t record : kElementRecords) {
        uPLCADR address = readRecord(t, record);
        SetAddressNode(address, GetDefaultPlcNode(model));
        SetAddressFormat(address, GetAreaDefaultFormat(model, area));
        SetAddressArea(address, area);
        SetAddressByteIndex(address, 0);
        if (block != 0) {
            SetAddressBlock(address, block);
            SetAddressFileNumber(address, block);
        }
        // The read and write areas are not laid out with the blocks. Where
        // the area is numbered from above 0, offset 0 would send the panel an
        // element below the area, which no upload can name again.
        const bool laidOut = record != kReadRecord && record != kWriteRecord;
        const DWORD lowest = GetAreaMinOffset(model, area);
        if (!laidOut && AddressElementOffset(model, address) < lowest)
            SetAddressOffset(address, StoredOffsetOfElement(model, area, lowest));
        writeRecord(t, record, address);
    }
}

// The first element after a block: a copy of the block's address moved
// over the block's bytes.
void writeBlockEnd(TargetBytes t, std::size_t from, std::size_t to, LONG bytes, const uPLCSETUP& setup) {
    std::memcpy(t.at(to), t.at(from), kRecordSize);
    uPLCADR end;
    std::memcpy(&end, t.at(to), sizeof end);
    if (bytes > 0) MoveAddress(end, &setup, 1, 1, bytes, 1);
    std::memcpy(t.at(to), &end, sizeof end);
}

// Normalises the block's element sizes, fits them into the available bytes
// and returns the bytes the block takes.
std::int64_t assignBlock(TargetBytes t, Block block, std::int64_t available, int elementSize, bool largeArea) {
    const std::size_t offWord = kKeyOff + 2 * block;
    const bool disabled = t.word(offWord) == kDisabled;
    const auto normal = [&](std::size_t at, BYTE present) {
        const BYTE value = t.byte(at);
        t.setByte(at, disabled ? 0 : (value && present ? present : value));
        return std::int64_t{t.byte(at)};
    };
    std::int64_t result = 0;
    switch (block) {
    case kKeys: {
        std::int64_t keys = normal(kKeySize, 0);
        if (elementSize && keys) keys = roundUp(even(keys), elementSize);
        keys = std::clamp<std::int64_t>(keys, 0, std::max<std::int64_t>(available, 0));
        t.setByte(kKeySize, static_cast<BYTE>(std::min<std::int64_t>(keys, 255)));
        if (keys == 0) t.setWord(kKeyOff, kDisabled);
        result = keys;
        break;
    }
    case kPanel: {
        std::int64_t time = normal(kTime, 8), status = normal(kStatus, 2), page = normal(kPage, 2);
        const auto freeBytes = [&] { return available - status - time - page; };
        if (freeBytes() < 0) time = 0;
        if (freeBytes() < 0) page = 0;
        if (freeBytes() < 0) status = 0;
        const bool empty = time + status + page == 0;
        const std::int64_t reserve = !empty && largeArea && freeBytes() >= 8 ? 8 : 0;
        t.setByte(kTime, static_cast<BYTE>(time));
        t.setByte(kStatus, static_cast<BYTE>(status));
        t.setByte(kPage, static_cast<BYTE>(page));
        if (empty) t.setWord(kPanelOff, kDisabled);
        result = time + status + page + reserve;
        break;
    }
    case kController: {
        std::int64_t request = normal(kPageRequest, 2), leds = normal(kLeds, 0), control = normal(kControl, 2);
        if (elementSize && leds) leds = roundUp(even(leds), elementSize);
        const auto freeBytes = [&] { return available - control - request - leds; };
        if (freeBytes() < 0) {
            const std::int64_t shortfall = -freeBytes();
            const std::int64_t remainder = elementSize ? shortfall % elementSize : 0;
            if (leds - shortfall - remainder < 1) {
                leds = 0;
                if (freeBytes() < 0) request = 0;
                if (freeBytes() < 0) control = 0;
            } else {
                leds = leds - shortfall - remainder;
            }
        }
        const bool empty = request + leds + control == 0;
        const std::int64_t reserve = !empty && largeArea && freeBytes() >= 6 ? 6 : 0;
        t.setByte(kPageRequest, static_cast<BYTE>(request));
        t.setByte(kLeds, static_cast<BYTE>(std::min<std::int64_t>(leds, 255)));
        t.setByte(kControl, static_cast<BYTE>(control));
        if (empty) t.setWord(kControllerOff, kDisabled);
        result = request + leds + control + reserve;
        break;
    }
    case kAlarms: break;
    }
    return roundUp(result, elementSize);
}

std::optional<Block> singleBlock(WORD flags) {
    if (flags & kLayoutKeyBlock) return kKeys;
    if (flags & kLayoutPanelBlock) return kPanel;
    if (flags & kLayoutControllerBlock) return kController;
    if (flags & kLayoutAlarmBlock) return kAlarms;
    return std::nullopt;
}

WORD modelOf(const uPLCSETUP& setup) { return ModelOf(&setup); }

}  // namespace

void GetRdaBlockSizes(WORD model, WORD area, WORD sizes[4], SHORT keyMask, SHORT panelMask, SHORT controllerMask,
                      SHORT alarmMask) {
    std::fill(sizes, sizes + 4, WORD{0});
    if (!IsValidModel(model)) return;
    BYTE e[kRdaElementCount];
    GetModelRdaElementDefaults(model, e, keyMask, panelMask, controllerMask, alarmMask);
    const int elementSize = GetAreaElementSize(model, area);
    const std::int64_t bytes[4] = {e[0], e[1] + e[2] + e[3], e[4] + e[5] + e[6] + e[7], e[8]};
    for (int i = 0; i < 4; ++i) sizes[i] = static_cast<WORD>(toElements(bytes[i], elementSize));
}

WORD GetRdaTotalSize(WORD model, WORD area, SHORT keyMask, SHORT panelMask, SHORT controllerMask, SHORT alarmMask) {
    WORD sizes[4];
    GetRdaBlockSizes(model, area, sizes, keyMask, panelMask, controllerMask, alarmMask);
    return static_cast<WORD>(sizes[0] + sizes[1] + sizes[2] + sizes[3]);
}

std::int64_t RdaStartWithin(std::int64_t lowest, std::int64_t highest, std::int64_t total, std::int64_t requested) {
    // A new project's preset start, highest - total, and every start of the
    // area below it are kept; one above it moves to the area's first offset.
    if (requested < lowest) return highest - total - 1;
    return requested > highest - total ? lowest : requested;
}

LONG LayoutRdaBlocks(const uPLCADR& address, sTARGSETUP& target, const uPLCSETUP& setup, WORD flags) {
    TargetBytes t(target);
    t.setWord(kAlarmOff, kDisabled);
    const WORD model = modelOf(setup);
    const WORD area = AddressArea(address);
    const int elementSize = GetAreaElementSize(model, area);
    const std::int64_t lowest = GetAreaMinOffset(model, area), highest = GetAreaMaxOffset(model, area);
    const std::int64_t span = highest - lowest + 1;
    const std::int64_t available = elementSize ? span * elementSize : span / 8;
    const auto one = (flags & kLayoutOneBlock) ? singleBlock(flags) : std::nullopt;
    const bool oneBlock = (flags & kLayoutOneBlock) != 0;
    std::array<std::int64_t, 4> bytes{};
    if (oneBlock) {
        if (one) bytes[*one] = assignBlock(t, *one, available, elementSize, false);
    } else {
        const bool large = available > 255;
        bytes[kAlarms] = assignBlock(t, kAlarms, available, elementSize, large);
        bytes[kController] = assignBlock(t, kController, available - bytes[kAlarms], elementSize, large);
        bytes[kPanel] = assignBlock(t, kPanel, available - bytes[kAlarms] - bytes[kController], elementSize, large);
        bytes[kKeys] = assignBlock(t, kKeys, available - bytes[kAlarms] - bytes[kController] - bytes[kPanel],
                                   elementSize, large);
    }
    std::array<std::int64_t, 4> elements{};
    for (int i = 0; i < 4; ++i) elements[i] = toElements(bytes[i], elementSize);
    const std::int64_t total = elements[0] + elements[1] + elements[2] + elements[3];
    const std::int64_t requested = std::int64_t{AddressElementOffset(model, address)} + ((flags & kLayoutStartMinusOne) ? -1
                                                                          : (flags & kLayoutStartAsGiven) ? 0
                                                                                                          : 1);
    std::int64_t start = highest - total - 1;
    if (const auto hook = driverDescription().hooks.rdaStart) start = hook(model, area, total, requested, flags);
    else start = RdaStartWithin(lowest, highest, total, requested);
    // A start below the area would address memory the area does not have.
    start = std::max(start, lowest);
    if (elementSize == 0) start = start / 8 * 8;
    const std::size_t records[4] = {kKeyRecord, kPanelRecord, kControllerRecord, kAlarmRecord};
    std::int64_t next = start;
    for (int i = 0; i < 4; ++i) {
        if (!oneBlock) setRecordStart(t, records[i], model, area, static_cast<DWORD>(next));
        else if (one && *one == i) setRecordStart(t, records[i], model, area, static_cast<DWORD>(start));
        next += elements[i];
    }
    return static_cast<LONG>(start);
}

void ResetRdaDefinition(sTARGSETUP& target, const uPLCSETUP* network, const uPLCSETUP& setup, WORD request) {
    TargetBytes t(target);
    const WORD model = modelOf(setup);
    resetFixedValues(t, model);
    writeNodeWords(t, network, setup);
    writeElementSizes(t, model, request == 7);
    writeDisabledWords(t);
    writeElementAddresses(t, model);
    const WORD area = GetModelRdaArea(model);
    const auto mask = [&](std::size_t at) { return static_cast<SHORT>(t.word(at)); };
    const std::int64_t total =
        GetRdaTotalSize(model, area, mask(kKeyOff), mask(kPanelOff), mask(kControllerOff), mask(kAlarmOff));
    const auto presetHook = driverDescription().hooks.rdaPreset;
    const std::int64_t preset =
        presetHook ? presetHook(model, area, total) : std::int64_t{GetAreaMaxOffset(model, area)} - total;
    setRecordStart(t, kKeyRecord, model, area, static_cast<DWORD>(std::max<std::int64_t>(preset, 0)));
    const uPLCADR keys = readRecord(t, kKeyRecord);
    LayoutRdaBlocks(keys, target, setup, kLayoutStartAsGiven);
    const LONG panelBytes = t.byte(kTime) + t.byte(kStatus) + std::min<BYTE>(t.byte(kPage), 2);
    const LONG controllerBytes = t.byte(kPageRequest) + t.byte(kLeds) + t.byte(kControl);
    writeBlockEnd(t, kPanelRecord, kPanelEndRecord, panelBytes, setup);
    writeBlockEnd(t, kControllerRecord, kControllerEndRecord, controllerBytes, setup);
}

}  // namespace plc
