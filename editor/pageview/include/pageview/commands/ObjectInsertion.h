// Inserting a new object of an insertion tool at a rectangle, and where the
// Enter key puts a new numeric field.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "pavimopageview_export.h"
#include "pageview/clipboard/ObjectPaste.h"
#include "kernel/objects/PavOb.h"

// TRUE when the object of the tool was placed and its insert command ran;
// a refused object is deleted.
PAVIMOPAGEVIEW_EXPORT BOOL InsertObjectAtRect(const PasteTarget& target, const model::Rect& rect, UINT tool,
                                              int languageCount);

// True, after the page's object-limit message, when the page can take no
// more objects.
bool RefuseOnFullPage(const PasteTarget& target);

// How a rectangle drawn with an insertion tool gets its size.
struct DrawnSizeRules {
    bool graphicPanel = true;
    bool line = false;
    // The grid step with snap to grid on, else one pixel.
    model::Size step{1, 1};
    model::Size cell{1, 1};
    // The object's own minimum size, in cells (character panels).
    model::Size minimum{1, 1};
};
// On graphic panels (lines excepted) a zero height becomes one step, else a
// zero width does; on character panels a side shorter than a cell becomes
// the object's minimum, in the direction it was drawn.
PAVIMOPAGEVIEW_EXPORT model::Rect SizeDrawnRect(model::Rect rect, const DrawnSizeRules& rules);
// The object drawn with a tool, placed where its chunk says after the fit
// and placement checks; a refused object's chunk is deleted. The chunk
// already holds the drawn rectangle and whatever size its sheet gave it.
BOOL InsertDrawnObject(const PasteTarget& target, std::unique_ptr<CPavOb> object);

// A text typed at the caret (`rect`, one cell at the text size) becomes a
// text object in the edit language; refused on a full page.
PAVIMOPAGEVIEW_EXPORT BOOL InsertTypedText(const PasteTarget& target, const model::Rect& rect, const std::string& text,
                                           int languageCount, int editLanguage);
// Plain text pasted at the panel point becomes a text object sized by its
// lines (TextPasteCells) in character cells.
PAVIMOPAGEVIEW_EXPORT BOOL PasteTextAsObject(const PasteTarget& target, const std::string& text, model::Point point,
                                             int languageCount, int editLanguage);

// The rectangle of the field Enter creates: the marked block when there is
// one, else at the caret the default field record's size in cells when the
// project has one, else 4 cells wide and 1 high.
PAVIMOPAGEVIEW_EXPORT model::Rect EnterFieldRect(model::Point caret, const model::Rect& block, model::Size cell,
                                                 std::optional<model::Size> defaultFieldCells);
