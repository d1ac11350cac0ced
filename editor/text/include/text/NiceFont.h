// Smooth and enhanced fonts. Smooth-font panels draw double, large and
// extra-large text from fonts the editor renders from the panel font at 2,
// 4 and 8 times the cell; a panel font is an "enhanced font" when its face
// exists at all four cell sizes.
#pragma once

#include "win32/types.h"

namespace text {

// Capability word of the panel model: bit 1 enhanced fonts, bit 2 smooth fonts.
constexpr WORD kEnhancedFontsCapability = 0x0002;
constexpr WORD kSmoothFontsCapability = 0x0004;
// Object kind of enhanced-font texts.
constexpr BYTE kEnhancedTextKind = 10;

BOOL IsNiceFontSupported();
BOOL IsEnhancedFontSupported();
// Smooth fonts supported, a project open and some page or special page
// holds an enhanced-font text.
BOOL IsEnhancedFontInUse();
// The face of the font (a key of the display type's font section) exists
// at one, two, four and eight times the panel's cell; TRUE without an open
// project.
BOOL IsEnhancedFont(const char* fontName);

}  // namespace text
