// The panel setup's switches between the panel's own character set and a
// panel font bitmap, and of the colour plane of character pages.
#pragma once

#include <functional>

#include "pavimoshell_export.h"
#include "sPROJECT.h"

// Builds the panel font bitmap of the image (the panel font's glyphs); the
// editor installs it. Without one the switches only change the image's
// flags and blocks.
using PanelFontBitmapBuilder = std::function<void(sPROJECT&)>;
PAVIMOSHELL_EXPORT void SetPanelFontBitmapBuilder(PanelFontBitmapBuilder builder);

// The image's switch words: the u16 at 710 (the page count while the font
// bitmap is on) and bit 0 of the byte at 712 (the colour plane).
PAVIMOSHELL_EXPORT WORD GetPanelFontPages(const sPROJECT& project);
PAVIMOSHELL_EXPORT bool HasColourPlaneFlag(const sPROJECT& project);

// touchGrid: on touch panels the panel model's touch grid kind (0 without
// touch); above 2 the touch folder goes when the bitmap is switched off.
PAVIMOSHELL_EXPORT void SetPanelFontBitmapMode(bool on, sPROJECT& project, int touchGrid);
// panelFontSwitch: the editor's panel-font switch.
PAVIMOSHELL_EXPORT void SetColourPlaneMode(bool on, sPROJECT& project, bool panelFontSwitch);
