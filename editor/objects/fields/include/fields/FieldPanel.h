// What the field objects and pages read of the current panel: its colours
// and the capabilities that decide about TrueType fields and leading zeros.
#pragma once

#include "pavimofieldobjects_export.h"
#include "model/chunks/ObDataChunk.h"
#include "kernel/objects/PanelWindow.h"
#include "win32ui/gdi.h"

#include <string>

#include "afx/CString.h"

class CDC;
class CFieldOb;
class CFieldRec;

namespace fields {

// A colour of the panel window record's table (rounded on 16-bit panels).
PAVIMOFIELDOBJECTS_EXPORT COLORREF DisplayColour(PanelColour which);
// The chunk's text colour on a colour panel, else the screen data colour.
PAVIMOFIELDOBJECTS_EXPORT COLORREF TextColour(const CObDataChunk& chunk);
PAVIMOFIELDOBJECTS_EXPORT COLORREF BackgroundColour(const CObDataChunk& chunk);

bool IsGraphicPanel();
// A graphic panel with TrueType text.
bool PanelShowsTrueTypeText();
// That, and its model takes TrueType numeric fields.
bool PanelShowsTrueTypeFields();
// The panel model's "FieldLeadingZero" value is set.
bool PanelShowsLeadingZeros();
// The project's date and time format byte: the date shows the month first.
PAVIMOFIELDOBJECTS_EXPORT bool ProjectDateIsMonthFirst();
// The same byte: the time is shown with the 24-hour clock.
bool ProjectTimeIs24Hour();

// A description text: the format with the kind label and the reference,
// then the network node.
CString FieldDescription(const CFieldRec* field, UINT format);
// The text in the panel font in the field's colours, crop marks in the editor.
void DrawPanelFieldText(CFieldOb& object, CDC* dc, const model::Rect* target, int flags, const std::string& text);

}  // namespace fields
