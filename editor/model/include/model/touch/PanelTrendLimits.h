// The panel model's limits for trend windows, trend curves and meters on a
// page and its memory for trends, read from the model description for a
// firmware version (100 x major + minor).
#pragma once

#include <optional>

#include "model/panel/PanelFile.h"
#include "win32/types.h"
#include "pavimomodel_export.h"

namespace model {

PAVIMOMODEL_EXPORT bool GetPanelMaxTrendWindowsOnPage(const CPanelFile& file, LONG& value, int firmwareVersion);
PAVIMOMODEL_EXPORT bool GetPanelMaxTrendCurvesOnPage(const CPanelFile& file, LONG& value, int firmwareVersion);
bool GetPanelMaxInstrumentsOnPage(const CPanelFile& file, LONG& value, int firmwareVersion);
PAVIMOMODEL_EXPORT bool GetPanelMaxTrendBuffersOnPage(const CPanelFile& file, LONG& value, int firmwareVersion);
PAVIMOMODEL_EXPORT bool GetPanelMaxTrendCurvesOnTrendWindows(const CPanelFile& file, LONG& value, int firmwareVersion);
PAVIMOMODEL_EXPORT bool GetPanelMemoryForTrends(const CPanelFile& file, LONG& value, int firmwareVersion);

// The same for the current panel model and its display record's firmware;
// none without a model file or without the key.
using PanelLimitReader = bool (*)(const CPanelFile&, LONG&, int);
PAVIMOMODEL_EXPORT std::optional<LONG> CurrentPanelLimit(PanelLimitReader reader);

}  // namespace model
