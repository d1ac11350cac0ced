// The accessors of the driver description: a bound check, then a table read.
#include "plcframework/DriverTables.h"

#include <cstring>

namespace plc {
namespace {

const DriverDescription& d() { return driverDescription(); }

const ModelEntry* model(WORD id) {
    if (!IsValidModel(id) || id >= d().models.size()) return nullptr;
    return &d().models[id];
}

const AreaEntry* area(WORD modelId, WORD areaId) {
    if (!IsValidModel(modelId) || !IsValidArea(areaId)) return nullptr;
    const std::size_t index = std::size_t{modelId} * (d().areaCount + 1u) + areaId;
    return index < d().areas.size() ? &d().areas[index] : nullptr;
}

const FormatEntry* format(WORD id) {
    if (!IsValidFormat(id) || id >= d().formats.size()) return nullptr;
    return &d().formats[id];
}

template <typename T, typename Field>
T modelValue(WORD id, Field field, T fallback) {
    const ModelEntry* entry = model(id);
    return entry ? static_cast<T>(entry->*field) : fallback;
}

template <typename T, typename Field>
T areaValue(WORD modelId, WORD areaId, Field field, T fallback) {
    const AreaEntry* entry = area(modelId, areaId);
    return entry ? static_cast<T>(entry->*field) : fallback;
}

template <typename T, typename Field>
T formatValue(WORD id, Field field) {
    const FormatEntry* entry = format(id);
    return entry ? static_cast<T>(entry->*field) : T{};
}

constexpr WORD kFallbackArea = 1;

}  // namespace

WORD FormatBit() { return d().formatIds.bit; }
WORD FormatByte() { return d().formatIds.byte; }
WORD FormatWord() { return d().formatIds.word; }
WORD FormatDoubleWord() { return d().formatIds.doubleWord; }
WORD FormatAscii() { return d().formatIds.ascii; }

bool IsValidModel(WORD id) { return id >= 1 && id <= d().modelCount; }
bool IsValidArea(WORD id) { return id >= 1 && id <= d().areaCount; }
bool IsValidFormat(WORD id) { return id >= 1 && id <= d().formatCount; }
WORD ModelOf(const uPLCSETUP* setup) {
    if (setup == nullptr) return 0;
    if (const auto take = d().hooks.takeSetup) take(*setup);
    return setup->common.model;
}

BOOL GetModelPlcString(WORD id, char* destination) {
    if (destination == nullptr) return FALSE;
    const ModelEntry* entry = model(id);
    const bool found = entry && entry->plcString && entry->plcString[0] != '\0';
    const char* text = found ? entry->plcString : d().defaultPlcString;
    if (text == nullptr) text = "";
    const std::size_t length = strnlen(text, kPlcStringSize);
    std::memcpy(destination, text, length);
    destination[length] = '\0';
    return found ? TRUE : FALSE;
}

BYTE GetModelDefaultBaudRate(WORD id) { return modelValue<BYTE>(id, &ModelEntry::baudRate, 0); }
BYTE GetModelDefaultParity(WORD id) { return modelValue<BYTE>(id, &ModelEntry::parity, 0); }
BYTE GetModelDefaultDataBits(WORD id) { return modelValue<BYTE>(id, &ModelEntry::dataBits, 0); }
BYTE GetModelDefaultStopBits(WORD id) { return modelValue<BYTE>(id, &ModelEntry::stopBits, 0); }
BYTE GetModelMinNode(WORD id) { return modelValue<BYTE>(id, &ModelEntry::minNode, 0); }
BYTE GetModelMaxNode(WORD id) { return modelValue<BYTE>(id, &ModelEntry::maxNode, 0); }
BYTE GetDefaultPlcNode(WORD id) { return modelValue<BYTE>(id, &ModelEntry::defaultNode, 0); }
WORD GetModelDefaultArea(WORD id) { return modelValue<WORD>(id, &ModelEntry::defaultArea, kFallbackArea); }
WORD GetModelRdaArea(WORD id) { return modelValue<WORD>(id, &ModelEntry::rdaArea, d().variants.address.fallbackRdaArea); }
WORD GetModelDefaultBlock(WORD id) { return modelValue<WORD>(id, &ModelEntry::defaultBlock, 0); }
char GetBitSeparatorChar(WORD id) { return modelValue<char>(id, &ModelEntry::bitSeparator, ' '); }
WORD GetDefaultModel() { return d().defaultModel; }

void GetModelRdaElementDefaults(WORD id, BYTE out[kRdaElementCount], SHORT keyMask, SHORT panelMask,
                                SHORT controllerMask, SHORT alarmMask) {
    std::memset(out, 0, kRdaElementCount);
    const ModelEntry* entry = model(id);
    if (entry == nullptr) return;
    // keys | time, status, page | page request, LEDs, control, fourth | alarms
    const struct { SHORT mask; int first; int count; } groups[] = {
        {keyMask, 0, 1}, {panelMask, 1, 3}, {controllerMask, 4, 4}, {alarmMask, 8, 1}};
    for (const auto& group : groups)
        if (group.mask != -1)
            for (int i = group.first; i < group.first + group.count; ++i) out[i] = entry->rdaElements[i];
}

void GetModelRdaParams(WORD id, BYTE out[kRdaParamCount]) {
    const ModelEntry* entry = model(id);
    if (entry) std::memcpy(out, entry->rdaParams.data(), kRdaParamCount);
    else std::memset(out, 0, kRdaParamCount);
}

BOOL GetModelRdaDefaultDword(WORD id, DWORD* out) {
    const ModelEntry* entry = model(id);
    if (entry == nullptr || out == nullptr) return FALSE;
    *out = entry->rdaDword;
    return TRUE;
}

BOOL GetModelRdaDefaultBlock(WORD id, BYTE out[kRdaBlockSize]) {
    const ModelEntry* entry = model(id);
    if (entry == nullptr || out == nullptr) return FALSE;
    std::memcpy(out, entry->rdaBlock.data(), kRdaBlockSize);
    return TRUE;
}

BOOL IsAreaAvailable(WORD m, WORD a) { return areaValue<BOOL>(m, a, &AreaEntry::available, 0) ? TRUE : FALSE; }
BOOL IsAreaAvailableSpecial(WORD m, WORD a) {
    return areaValue<BOOL>(m, a, &AreaEntry::availableSpecial, 0) ? TRUE : FALSE;
}
WORD GetAreaDefaultFormat(WORD m, WORD a) { return areaValue<WORD>(m, a, &AreaEntry::defaultFormat, 0); }
WORD GetAreaSecondFormat(WORD m, WORD a) { return areaValue<WORD>(m, a, &AreaEntry::secondFormat, 0); }
DWORD GetAreaMinOffset(WORD m, WORD a) { return areaValue<DWORD>(m, a, &AreaEntry::minOffset, 0); }
DWORD GetAreaMaxOffset(WORD m, WORD a) { return areaValue<DWORD>(m, a, &AreaEntry::maxOffset, 0); }
DWORD GetAreaValidMinOffset(WORD m, WORD a) { return areaValue<DWORD>(m, a, &AreaEntry::validMinOffset, 0); }
DWORD GetAreaValidMaxOffset(WORD m, WORD a) { return areaValue<DWORD>(m, a, &AreaEntry::validMaxOffset, 0); }
WORD GetAreaMinBlockNumber(WORD m, WORD a) { return areaValue<WORD>(m, a, &AreaEntry::minBlock, 0); }
WORD GetAreaMaxBlockNumber(WORD m, WORD a) { return areaValue<WORD>(m, a, &AreaEntry::maxBlock, 0); }
BYTE GetAreaBlockRadix(WORD m, WORD a) { return areaValue<BYTE>(m, a, &AreaEntry::blockRadix, 0); }
WORD GetAreaMinChannel(WORD m, WORD a) { return areaValue<WORD>(m, a, &AreaEntry::minChannel, 0); }
WORD GetAreaMaxChannel(WORD m, WORD a) { return areaValue<WORD>(m, a, &AreaEntry::maxChannel, 0); }
WORD GetAreaMinSetpointGroup(WORD m, WORD a) { return areaValue<WORD>(m, a, &AreaEntry::minSetpointGroup, 0); }
WORD GetAreaMaxSetpointGroup(WORD m, WORD a) { return areaValue<WORD>(m, a, &AreaEntry::maxSetpointGroup, 0); }
namespace {
BYTE numberRadix(BYTE radix) { return radix == 8 || radix == 16 ? radix : 10; }
}  // namespace
BYTE GetAreaChannelRadix(WORD m, WORD a) { return numberRadix(areaValue<BYTE>(m, a, &AreaEntry::channelRadix, 10)); }
BYTE GetAreaSetpointGroupRadix(WORD m, WORD a) {
    return numberRadix(areaValue<BYTE>(m, a, &AreaEntry::setpointGroupRadix, 10));
}
WORD GetAreaMinSegment(WORD m, WORD a) { return areaValue<BYTE>(m, a, &AreaEntry::minSegment, 0); }
WORD GetAreaMaxSegment(WORD m, WORD a) { return areaValue<BYTE>(m, a, &AreaEntry::maxSegment, 0); }
WORD GetAreaMinByteBoolean(WORD m, WORD a) { return areaValue<BYTE>(m, a, &AreaEntry::minByteBoolean, 0); }
WORD GetAreaMaxByteBoolean(WORD m, WORD a) { return areaValue<BYTE>(m, a, &AreaEntry::maxByteBoolean, 0); }
BYTE GetAreaDecimalRadix(WORD, WORD) { return 10; }
BOOL IsAreaWithoutSign(WORD m, WORD a) { return areaValue<BYTE>(m, a, &AreaEntry::withoutSign, 0) ? TRUE : FALSE; }
BYTE GetAreaElementSize(WORD m, WORD a) { return areaValue<BYTE>(m, a, &AreaEntry::elementSize, 0); }
BYTE GetAreaWordSize(WORD m, WORD a) { return areaValue<BYTE>(m, a, &AreaEntry::wordSize, 0); }
BYTE GetAreaOffsetRadix(WORD m, WORD a) {
    const BYTE radix = areaValue<BYTE>(m, a, &AreaEntry::offsetRadix, 10);
    return radix == 8 || radix == 16 ? radix : 10;
}
WORD GetAreaProjectCode(WORD m, WORD a) { return areaValue<WORD>(m, a, &AreaEntry::projectCode, 0); }
LONG GetAreaOffsetBias(WORD m, WORD a) { return areaValue<LONG>(m, a, &AreaEntry::offsetBias, 0); }
BOOL IsAreaByteSwapped(WORD m, WORD a) { return areaValue<BOOL>(m, a, &AreaEntry::byteSwapped, 0) ? TRUE : FALSE; }
BYTE GetAreaReadSpan(WORD m, WORD a) { return areaValue<BYTE>(m, a, &AreaEntry::readSpan, 0); }
BYTE GetAreaMaxReadSpan(WORD m, WORD a) { return areaValue<BYTE>(m, a, &AreaEntry::maxReadSpan, 0); }
WORD GetAreaWriteBlockSize(WORD m, WORD a) { return areaValue<WORD>(m, a, &AreaEntry::writeBlockSize, 0); }
bool AreaReportedOnLeave(WORD m, WORD a) { return areaValue<BYTE>(m, a, &AreaEntry::reportedOnLeave, 0) != 0; }
bool AreaMarkedOnLeave(WORD m, WORD a) { return areaValue<BYTE>(m, a, &AreaEntry::markedOnLeave, 0) != 0; }
WORD GetAreaRdaStart(WORD m, WORD a) { return areaValue<WORD>(m, a, &AreaEntry::rdaStart, 0); }

BOOL IsFormatOptimizable(WORD m, WORD f, WORD a) {
    if (!IsValidFormat(f) || f >= 32) return FALSE;
    return (areaValue<DWORD>(m, a, &AreaEntry::optimizableFormats, 0) >> f) & 1u ? TRUE : FALSE;
}

BYTE GetFormatByteSize(WORD f) { return formatValue<BYTE>(f, &FormatEntry::byteSize); }
BOOL IsFormatBCD(WORD f) { return formatValue<BYTE>(f, &FormatEntry::bcd) ? TRUE : FALSE; }
BOOL IsFormatFloat(WORD f) { return formatValue<BYTE>(f, &FormatEntry::isFloat) ? TRUE : FALSE; }
BOOL GetFormatSwapFlag(WORD f) { return formatValue<BYTE>(f, &FormatEntry::swapped) ? TRUE : FALSE; }
BYTE GetFormatProjectCode(WORD f) { return formatValue<BYTE>(f, &FormatEntry::projectCode); }

}  // namespace plc
