// A font as settings store it: the thirteen numbers of its LOGFONT in field
// order (height, width, escapement, orientation, weight, italic, underline,
// strike-out, character set, output precision, clip precision, quality,
// pitch and family), the face name kept apart.
#pragma once

#include "win32ui/gdi.h"

inline constexpr int kLogFontNumberCount = 13;

// The numbers' fields of `font`; the face name is left as it is.
inline void SetLogFontNumbers(LOGFONT& font, const long (&numbers)[kLogFontNumberCount]) {
    font.lfHeight = numbers[0];
    font.lfWidth = numbers[1];
    font.lfEscapement = numbers[2];
    font.lfOrientation = numbers[3];
    font.lfWeight = numbers[4];
    font.lfItalic = static_cast<BYTE>(numbers[5]);
    font.lfUnderline = static_cast<BYTE>(numbers[6]);
    font.lfStrikeOut = static_cast<BYTE>(numbers[7]);
    font.lfCharSet = static_cast<BYTE>(numbers[8]);
    font.lfOutPrecision = static_cast<BYTE>(numbers[9]);
    font.lfClipPrecision = static_cast<BYTE>(numbers[10]);
    font.lfQuality = static_cast<BYTE>(numbers[11]);
    font.lfPitchAndFamily = static_cast<BYTE>(numbers[12]);
}
