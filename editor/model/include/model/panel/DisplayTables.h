// The tables of panel displays and touch screens that the start-up builds
// from the display description file and keeps for the whole run.
#pragma once

#include <vector>

#include "sDISPLAYREC.h"
#include "win32/types.h"
#include "pavimomodel_export.h"

namespace panelfiles {

#pragma pack(push, 1)
struct TouchScreenEntry {
    LONG type;
    LONG columns;
    LONG rows;
    WORD flags;  // bit 0: the fourth number of its description is non-zero
    WORD reserved;
};
#pragma pack(pop)
static_assert(sizeof(TouchScreenEntry) == 16);

// Bits of the display flag word that the start-up sets.
inline constexpr WORD kDisplayHighlight = 0x0001;
inline constexpr WORD kDisplayBlink = 0x0002;
inline constexpr WORD kDisplayReverse = 0x0004;
inline constexpr WORD kDisplayTouch = 0x0008;
inline constexpr WORD kDisplayGraphics = 0x0010;
inline constexpr WORD kDisplaySemiGraphics2 = 0x0020;
inline constexpr WORD kDisplaySemiGraphics1 = 0x0040;
inline constexpr WORD kDisplaySemiGraphics3 = 0x0080;
inline constexpr WORD kDisplayTouchFlag = 0x0100;
inline constexpr WORD kDisplaySemiGraphics4 = 0x0200;

// One display record per key of "Panel Model1" of the file. False, after
// "Cannot find display definitions", when the section has no key.
PAVIMOMODEL_EXPORT bool LoadPanelModels(const char* displaysFile);
// One entry per key of "Touchscreens", then the touch grids of the displays
// with a touch screen. False, after "Cannot find touchscreen definitions.",
// when the section has no key.
PAVIMOMODEL_EXPORT bool LoadTouchScreens(const char* displaysFile);

// The tables (empty before the start-up and after FreeDisplayTables).
PAVIMOMODEL_EXPORT const std::vector<sDISPLAYREC>& PanelDisplays();
PAVIMOMODEL_EXPORT const std::vector<TouchScreenEntry>& TouchScreens();
PAVIMOMODEL_EXPORT void FreeDisplayTables();

}  // namespace panelfiles
