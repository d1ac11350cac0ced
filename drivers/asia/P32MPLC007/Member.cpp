// P32MPLC007 "Omron C-series": the C series and older controllers over Host
// Link. Every model is offered; ten areas with the C-series prefixes; no BYTE
// formats, and format 10 is a placeholder instead of FLOAT POINT.
#include "Omron.h"

namespace plc {
namespace {

using namespace omron;

constexpr AreaPrefix kPrefixes[] = {
    {"IR", kCio, 0, 0},   {"AR", kAux, 0, 0},        {"HR", kHolding, 0, 0}, {"LR", kLink, 0, 0},
    {"TC", kTimer, 0, 0}, {"PV", kTimerValue, 0, 0}, {"DM", kDm, 0, 0},      {"C", kCounter, 0, 0},
    {"PVC", kCounterValue, 0, 0}, {"EM", kEm, 0, 0},
};

void modelValues(WORD model, ModelEntry& entry) {
    if (model == 16) entry.baudRate = 0;
}

void areaValues(WORD model, WORD area, AreaEntry& entry) {
    // The counters share the timers' neutral codes.
    if (area == kCounter) entry.projectCode = 71;
    if (area == kCounterValue) entry.projectCode = 67;
    if (model == 15) {
        if (area == kDm || area == kEm) entry.maxOffset = entry.validMaxOffset = 9999;
        if (area == kCounter || area == kCounterValue) {
            entry.maxOffset = entry.validMaxOffset = 0;
            entry.available = 0;
        }
        if (area == kLink) entry.available = 1;
    }
    if (area == kEm && (model == 14 || model == 15)) entry.maxBlock = 15;
    entry.writeBlockSize = area == kEm ? 0 : 30;
}

void formatValues(std::array<FormatEntry, kFormatCount + 1>& f) {
    f[10] = FormatEntry{};
    f[10].displayForms = CommonDisplayForms();
    for (const WORD id : {kByte, kByteBcd}) {
        f[id].fixedPointBases = 0;
        f[id].scalingDisplayTypes = 0;
    }
}

BYTE areaAccess(WORD area) {
    BYTE bits = area == kTimer || area == kCounter ? 0 : 0x03;
    if (area == kTimerValue || area == kDm || area == kCounterValue || area == kEm) bits |= 0x04;
    return bits;
}

void formatAreas(FormatAreas& t) {
    constexpr BYTE kNumeric = 0x01, kMessage = 0x02, kAsciiField = 0x04, kBars = 0x18, kGraphics = 0x20,
                   kTouch = 0x40, kTag = 0x80;
    const std::initializer_list<WORD> words = {kCio, kAux, kHolding, kLink, kDm, kEm};
    t.types({kBit}, {kCio, kAux, kHolding, kLink, kTimer, kDm, kCounter, kEm},
            kNumeric | kMessage | kBars | kGraphics | kTouch);
    t.types({kWord, kWordBcd}, words, kNumeric | kMessage | kBars | kGraphics | kTouch);
    t.types({kWordBcd}, {kTimerValue, kCounterValue}, kNumeric | kMessage | kBars | kGraphics | kTouch);
    t.types({kDword, kDwordBcd}, words, kNumeric | kBars | kGraphics);
    t.types({kFloatBcd}, words, kNumeric);
    t.types({kAscii}, words, kAsciiField);
    for (WORD area = 1; area <= 10; ++area) t.at(kBit, area).displayTypes |= kTag;
    t.types({kWord, kDword}, {kDm, kEm}, kTag);
    for (WORD f = 1; f <= kFormatCount; ++f)
        for (WORD area = 1; area <= 10; ++area) t.at(f, area).numericBases |= 0x04;
    t.bases({kWord, kDword}, words, 0x08);
}

}  // namespace

const DriverDescription& driverDescription() {
    static const DriverDescription description = [] {
        Member m;
        m.protocol = 26;
        m.areaCount = 10;
        m.prefixes = kPrefixes;
        m.modelValues = modelValues;
        m.areaValues = areaValues;
        m.formatValues = formatValues;
        m.formatAreas = formatAreas;
        m.areaAccess = areaAccess;
        DriverDescription d = OmronDescription(m);
        d.variants.setup.highestBaudIndex = 7;
        SerialSetup(d);
        return d;
    }();
    return description;
}

}  // namespace plc
