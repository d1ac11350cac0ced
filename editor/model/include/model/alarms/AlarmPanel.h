// Panel terms the alarm code reads from a display record: colour display,
// TrueType text, enhanced alarms, the colour modes of the alarm classes and
// the alarm texts, and the panel's black and white in a colour mode.
#pragma once

#include "sDISPLAYREC.h"
#include "win32/types.h"

namespace model::alarms {

inline constexpr BYTE kModeSixteen = 0;
inline constexpr BYTE kModeMonochrome = 1;
inline constexpr BYTE kModeDeep = 2;
inline constexpr BYTE kModeEight = 4;

inline constexpr LONG kBlack = 0x000000;
inline constexpr LONG kWhite = 0xFFFFFF;

bool IsColourDisplay(const sDISPLAYREC& record);
bool HasTrueTypeText(const sDISPLAYREC& record);
bool HasEnhancedAlarms(const sDISPLAYREC& record);
bool HasPixelZOrder(const sDISPLAYREC& record);
// The current display record has TrueType text and 8 or more colours.
bool IsDeepColourPanel();
// The class colour mode of a display record: deep colour also needs the
// current record's TrueType text.
BYTE ClassColourMode(const sDISPLAYREC& record);
// The mode alarm texts are drawn in: deep colour needs no TrueType text.
BYTE TextColourMode(const sDISPLAYREC& record);
// Palette indexes of the panel's black and white in a mode.
int PanelBlackIndex(int mode);
int PanelWhiteIndex(int mode);

}  // namespace model::alarms
