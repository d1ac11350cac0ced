// Inserting a new object of an insertion tool at a rectangle, and where the
// Enter key puts a new numeric field.
#pragma once

#include <optional>
#include <string>

#include "pageview/ObjectPaste.h"

// TRUE when the object of the tool was placed and its insert command ran;
// a refused object is deleted.
BOOL InsertObjectAtRect(const PasteTarget& target, const model::Rect& rect, UINT tool, int languageCount);

// A text typed at the caret (`rect`, one cell at the text size) becomes a
// text object in the edit language; refused on a full page.
BOOL InsertTypedText(const PasteTarget& target, const model::Rect& rect, const std::string& text, int languageCount,
                     int editLanguage);
// Plain text pasted at the panel point becomes a text object sized by its
// lines (TextPasteCells) in character cells.
BOOL PasteTextAsObject(const PasteTarget& target, const std::string& text, model::Point point, int languageCount,
                       int editLanguage);

// The rectangle of the field Enter creates: the marked block when there is
// one, else at the caret the default field record's size in cells when the
// project has one, else 4 cells wide and 1 high.
model::Rect EnterFieldRect(model::Point caret, const model::Rect& block, model::Size cell,
                           std::optional<model::Size> defaultFieldCells);
