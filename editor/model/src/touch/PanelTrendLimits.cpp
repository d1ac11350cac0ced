/*
 * Looks up trend and instrument limits by key in a panel model's file. The readers share one
 * signature, so CurrentPanelLimit can take one of them as its argument and run it against the
 * panel currently selected. A missing entry is reported as false or an empty optional, never as a
 * limit of zero.
 */
#include "model/touch/PanelTrendLimits.h"

#include "model/panel/PanelDisplayData.h"
#include "sDISPLAYREC.h"

namespace model {
namespace {

// Leaves value untouched when the key yields nothing, so a caller may preset a fallback.
bool ReadLimit(const CPanelFile& file, const char* key, LONG& value, int firmwareVersion) {
    const std::optional<LONG> read = file.GetInt(key, firmwareVersion);
    if (!read) return false;
    value = *read;
    return true;
}

}  // namespace

bool GetPanelMaxTrendWindowsOnPage(const CPanelFile& file, LONG& value, int firmwareVersion) {
    return ReadLimit(file, "MaxTrendWindowsOnPage", value, firmwareVersion);
}

bool GetPanelMaxTrendCurvesOnPage(const CPanelFile& file, LONG& value, int firmwareVersion) {
    return ReadLimit(file, "MaxTrendCurvesOnPage", value, firmwareVersion);
}

bool GetPanelMaxInstrumentsOnPage(const CPanelFile& file, LONG& value, int firmwareVersion) {
    return ReadLimit(file, "MaxInstrumentsOnPage", value, firmwareVersion);
}

bool GetPanelMaxTrendBuffersOnPage(const CPanelFile& file, LONG& value, int firmwareVersion) {
    return ReadLimit(file, "MaxTrendBuffersOnPage", value, firmwareVersion);
}

bool GetPanelMaxTrendCurvesOnTrendWindows(const CPanelFile& file, LONG& value, int firmwareVersion) {
    return ReadLimit(file, "MaxTrendCurvesOnTrendWindows", value, firmwareVersion);
}

// Goes through GetSize instead of the GetInt path used by ReadLimit; the result contract is the
// same.
bool GetPanelMemoryForTrends(const CPanelFile& file, LONG& value, int firmwareVersion) {
    const std::optional<LONG> size = file.GetSize("MemoryForTrends", firmwareVersion);
    if (!size) return false;
    value = *size;
    return true;
}

std::optional<LONG> CurrentPanelLimit(PanelLimitReader reader) {
    const CPanelDisplayData* panel = CurrentPanelModel();
    if (!panel || panel->GetModelFileName().empty()) return std::nullopt;
    const sDISPLAYREC& display = panel->GetRecord() ? *panel->GetRecord() : CurrentDisplayRecord();
    // Packs the version into one number: major 3 and minor 5 give 305.
    const int firmware = 100 * display.firmwareMajor + display.firmwareMinor;
    LONG value = 0;
    if (!reader(CPanelFile(panel->GetModelFileName()), value, firmware)) return std::nullopt;
    return value;
}

}  // namespace model
