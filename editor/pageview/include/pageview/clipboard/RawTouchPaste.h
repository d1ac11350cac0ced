// Pasting touch objects from the raw clipboard buffer of the previous
// generation (standard format 5): a raw page block or a stand-alone closing
// block, walked with CClipRawBuffer. Its closing block holds the touch
// section: a record count (one record when the section stands alone), a
// word, the section's length and the records. Each record begins with the
// touch kind word and holds the kind's common block and text; the object
// made for the kind reads it and says how long it was, which finds the next.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "pavimopageview_export.h"
#include "model/touch/TouchCellData.h"
#include "pageview/clipboard/ObjectPaste.h"

inline constexpr UINT kRawTouchCellFormat = 5;

// The objects of the buffer, each placed by the cells its record names.
// Reading stops at a kind without an object class or a record that does not
// fit in the buffer; what was read before stays.
PAVIMOPAGEVIEW_EXPORT std::vector<std::unique_ptr<CTouchCellData>> ReadRawTouchCells(std::span<const BYTE> buffer,
                                                                                     int languages);

// Each object read goes through the fit, placement and panel checks and is
// inserted by a command of its own; TRUE when any was inserted. A single
// object takes the marked block (at least 2 x 2) or goes to the point; more
// keep the places their records give.
BOOL PasteRawTouchCells(const PasteTarget& target, std::span<const BYTE> buffer, model::Point point, int languages);
