// Pieces of the touch-cell records of character-cell panels (page-object
// directory version 3): the cell box with its label rows, the attribute and
// colour bytes, picture numbers by name and the extension block that ends
// every record.
#pragma once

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

// Whether the project carries the extension blocks, and in which form.
bool ProjectUploadable(const sPROJECT& project);
bool MultiLanguageExtensions(const sPROJECT& project);

}  // namespace saveget
