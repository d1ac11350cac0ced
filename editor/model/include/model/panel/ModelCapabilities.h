// What a panel model can do, one question at a time: each accessor takes a
// model file, an output and, where the answer depends on the firmware, the
// firmware version (major x 100 + minor). Each returns true when the model
// file (or its display type) answers and leaves the output as it was
// otherwise. The limits of trends and meters on a page are in
// model/touch/PanelTrendLimits.h.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "model/panel/PanelFile.h"
#include "win32/types.h"
#include "pavimomodel_export.h"

namespace panelfiles {

using model::CPanelFile;

PAVIMOMODEL_EXPORT bool GetPanelModelName(const CPanelFile& file, std::string& name);  // at most 63 characters
PAVIMOMODEL_EXPORT bool GetPanelMfgCode(const CPanelFile& file, LONG& code);
PAVIMOMODEL_EXPORT bool GetPanelTouchscreenSupport(const CPanelFile& file, LONG& value);

// Support values: a plain 0 or 1, or for a capability the project can
// switch, the default after ':'.
PAVIMOMODEL_EXPORT bool GetPanelTrendSupport(const CPanelFile& file, LONG& value, int version);
bool GetPanelInstrumentSupport(const CPanelFile& file, LONG& value, int version);
bool GetPanelMultiLanguageSupport(const CPanelFile& file, LONG& value, int version);
bool GetPanelReportPrintoutSupport(const CPanelFile& file, LONG& value, int version);
PAVIMOMODEL_EXPORT bool GetPanelNiceFontsSupport(const CPanelFile& file, LONG& value, int version);
bool GetPanelTextObjectSupport(const CPanelFile& file, LONG& value, int version);
bool GetPanelOOTCSupport(const CPanelFile& file, LONG& value, int version);
bool GetPanelForthSupport(const CPanelFile& file, LONG& value, int version);
bool GetPanelExtDataEntrySupport(const CPanelFile& file, LONG& value, int version);
bool GetPanelScreenSaverSupport(const CPanelFile& file, LONG& value, int version);
PAVIMOMODEL_EXPORT bool GetPanelGatewaySupport(const CPanelFile& file, LONG& value, int version);
bool GetPanelObject256ColorSupport(const CPanelFile& file, LONG& value, int version);

PAVIMOMODEL_EXPORT bool GetPanelMaxTrendBuffersOnPage(const CPanelFile& file, LONG& value, int version);
PAVIMOMODEL_EXPORT bool GetPanelMaxTrendCurvesOnTrendWindows(const CPanelFile& file, LONG& value, int version);

// Sizes in bytes ("32 kbyte" is 32768).
bool GetPanelImSupport(const CPanelFile& file, LONG& bytes, int version);
PAVIMOMODEL_EXPORT bool GetPanelRecipeSize(const CPanelFile& file, LONG& bytes, int version);
PAVIMOMODEL_EXPORT bool GetPanelRecipeSizeNetwork(const CPanelFile& file, LONG& bytes, int version);

bool IsPanelVersionListed(const CPanelFile& file, int version);
bool GetPanelPreviousVersion(const CPanelFile& file, int& version);
bool GetPanelNextVersion(const CPanelFile& file, int& version);
int GetPanelLatestVersion(const CPanelFile& file);

// 1 for a memory card ("SSFDC;1"), else 0.
bool GetPanelMemoryType(const CPanelFile& file, LONG& type);

// The colours of "Display"/"Colors" ("name";number|...:default): names
// without their quotes; an item without ';' is a name with number 0.
PAVIMOMODEL_EXPORT void GetPanelColorNames(const CPanelFile& file, std::vector<std::string>& names);
PAVIMOMODEL_EXPORT bool HasPanelColorValue(const CPanelFile& file, LONG number);
// The default colour's number, else 4 or 1 from the display type's
// semigraphics; false when neither says.
PAVIMOMODEL_EXPORT bool GetPanelColorMode(const CPanelFile& file, LONG& mode);

// The display type of the model.
PAVIMOMODEL_EXPORT bool GetPanelNCode(const CPanelFile& file, LONG& value);
bool GetPanelRows(const CPanelFile& file, LONG& value);
bool GetPanelColumns(const CPanelFile& file, LONG& value);
bool GetPanelCharWidth(const CPanelFile& file, LONG& value);
bool GetPanelCharHeight(const CPanelFile& file, LONG& value);
bool GetPanelBargraphStart(const CPanelFile& file, LONG& value);
bool GetPanelHighlight(const CPanelFile& file, LONG& value);
bool GetPanelBlink(const CPanelFile& file, LONG& value);
bool GetPanelReverse(const CPanelFile& file, LONG& value);
PAVIMOMODEL_EXPORT bool GetPanelExtSemiGraphics(const CPanelFile& file, int item, LONG& value);
bool GetPanelTouchGridColumns(const CPanelFile& file, LONG& value);
bool GetPanelTouchGridRows(const CPanelFile& file, LONG& value);
bool GetPanelTouchScreenType(const CPanelFile& file, LONG& value);
bool GetPanelTouchFlag(const CPanelFile& file, LONG& value);
bool HasPanelGridlessTouch(const CPanelFile& file);
// The number list of "DownloadChar" (group count, last group's count, the
// numbers), at most `capacity` elements.
bool GetPanelDownloadChars(const CPanelFile& file, LONG* numbers, int capacity);
bool GetPanelColor(const CPanelFile& file, const char* key, std::array<LONG, 3>& colour);
bool GetPanelDisplaySection(const CPanelFile& file, std::string& section);
bool GetPanelFontKeys(const CPanelFile& file, std::vector<std::string>& keys);
bool GetPanelFontValue(const CPanelFile& file, const char* key, std::string& value);

}  // namespace panelfiles
