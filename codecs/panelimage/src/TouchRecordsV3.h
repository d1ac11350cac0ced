// Pieces of the touch-cell records of character-cell panels (page-object
// directory version 3): the cell box with its label rows, the attribute and
// colour bytes, picture numbers by name and the extension block that ends
// every record.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "Image.h"
#include "sPROJECT.h"
#include "win32/types.h"

namespace saveget {

struct CellBoxV3 {
    BYTE column = 0, row = 0, width = 0, height = 0;
    bool wrongData = false;  // a 0 before or after the label rows (kinds other than 7)
};
// The object's cell box with the rows its fixed-font label takes; the
// capability record may be null (bit clear).
CellBoxV3 TouchCellBoxV3(std::span<const BYTE> object, const BYTE* panelCapability);

BYTE AttributeByteV3(std::span<const BYTE> object);
// The plain record's colour byte of the released or pressed state.
BYTE ColourByteV3(std::span<const BYTE> object, bool pressed, bool monochrome);

// The 1-based position of the name in the project's second picture table; 0
// for an empty name, 0xFFFF for a null name or one not in the table.
WORD PictureNumberByName(sPROJECT& project, const char* name);

// The text an object pointer at `offset` names; empty when the pointer is 0,
// resolves to nothing or lies outside the object.
std::string ObjectPointerText(std::span<const BYTE> object, std::size_t offset);

// The extension block: `trailerNames` are the object offsets of the pointers
// to the 8-byte picture names that follow it (none for kinds above 6).
DWORD TouchExtensionV3Size(const sPROJECT& project, std::span<const BYTE> object,
                           std::span<const std::size_t> trailerNames);
// Writes it at `position`; the offset behind it. Nothing when the project is
// marked not uploadable.
DWORD WriteTouchExtensionV3(sPROJECT& project, std::span<const BYTE> object, std::span<const std::size_t> trailerNames,
                            Image& image, DWORD position);

// Writes the record of a key, button, light, text box, time box or kind 12
// object (kinds 0-6, 10-12) at `start`, which it may move to the next page;
// false for a kind it has no layout for. A cell
// with a 0 in its box still gets its record and marks the pass's data wrong.
bool WriteTouchRecordV3(sPROJECT& project, std::span<BYTE> object, Image& image, DWORD& start, DWORD& end);

// Upload: the cell box a record stored, with the label rows given back to
// the cell (the object's kind, flags and positions are already restored).
CellBoxV3 StoredCellBoxV3(CellBoxV3 stored, std::span<const BYTE> object, const BYTE* panelCapability);
// Upload: the cell box of a pixel box; a cell size of 0 gives an empty box.
CellBoxV3 CellBoxFromPixels(WORD x, WORD y, WORD width, WORD height, BYTE cellWidth, BYTE cellHeight);
// Upload: a meter scale value stored under the older rule, where the start
// angle `angle` stood for `lower` and angle + `sweep` for `upper`.
int32_t OlderMeterScaleValue(int32_t value, int16_t angle, int16_t sweep, int32_t lower, int32_t upper);

// Whether the project carries the extension blocks, and in which form.
bool ProjectUploadable(const sPROJECT& project);
bool MultiLanguageExtensions(const sPROJECT& project);

}  // namespace saveget
