/*
 * Holds the macro command that sets display attributes on a rectangle of character cells, and
 * moves its five parameter bytes to and from an action record. Row and column count from 1.
 * Defaults come from the cursor position, and changes come from a dialog that works on a copy.
 * Loading and the panel check report an unusable command by marking it invalid.
 */
#include "model/macros/AttributePrimitive.h"

#include "CommandText.h"
#include "model/project/ModelStrings.h"
#include "model/panel/PanelDisplayData.h"
#include "model/macros/ActionParameters.h"
#include "model/macros/CommandRules.h"
#include "modelservices/MacroCommandHost.h"
#include "modelservices/PanelDescription.h"

IMPLEMENT_DYNCREATE(CPrimitiveAttribute, CPrimitiveData)

namespace {

constexpr UINT kAttributeDescription = 9274;
constexpr UINT kWordClear = 9018;
constexpr UINT kWordBlink = 9019;
constexpr UINT kWordHighlight = 9020;
constexpr UINT kWordReverse = 9021;

// The five parameter bytes are written as they lie in memory.
static_assert(sizeof(model::AttributeParameters) == 5);

}  // namespace

CPrimitiveAttribute::CPrimitiveAttribute() {
    // The parameter length must stay equal to the size of the parameter structure, which the
    // assertion above fixes at 5.
    SetOpcode(90);
    SetParamLength(5);
}

void CPrimitiveAttribute::CopyFrom(const CPrimitiveData& source) {
    CPrimitiveData::CopyFrom(source);
    // A source of another class leaves the parameters as they were.
    if (auto* other = dynamic_cast<const CPrimitiveAttribute*>(&source)) parameters_ = other->parameters_;
}

void CPrimitiveAttribute::SetDefaults() {
    // The cursor in pixels, divided by the character cell, gives the cell
    // counted from 0.
    const model::Point cursor = model::CurrentMacroCommandHost().CursorPosition();
    const model::PanelDescription& panel = model::CurrentPanelDescription();
    // A cell size of 0 counts as cell 0, which avoids a division by zero. A cursor at x 50 with
    // cells 8 wide is in cell 6, stored as column 7.
    const int column = panel.CharWidth() > 0 ? cursor.x / panel.CharWidth() : 0;
    const int row = panel.CharHeight() > 0 ? cursor.y / panel.CharHeight() : 0;
    parameters_.column = static_cast<BYTE>(column + 1);
    parameters_.row = static_cast<BYTE>(row + 1);
    parameters_.width = 1;
    parameters_.height = 1;
    parameters_.attributes = 0;
}

void CPrimitiveAttribute::LoadAction(const sACTION* record) {
    if (!record) return;
    CPrimitiveData::LoadAction(record);
    // Parameters that cannot be read make the command invalid instead of raising an error.
    if (!model::action::Read(record, 0, parameters_)) SetValid(FALSE);
}

void CPrimitiveAttribute::StoreAction(sACTION* record) const {
    if (!record) return;
    CPrimitiveData::StoreAction(record);
    model::action::Write(record, 0, parameters_);
}

BOOL CPrimitiveAttribute::EditParameters(BOOL, HWND parent) {
    model::MacroParamDialogs* dialogs = model::CurrentMacroParamDialogs();
    // The dialog edits a copy, so cancelling it or having no dialog provider leaves the stored
    // parameters alone.
    model::AttributeParameters edited = parameters_;
    if (!dialogs || !dialogs->EditAttribute(parent, GetOpcode(), edited)) return FALSE;
    parameters_ = edited;
    return TRUE;
}

// The return value is TRUE in either case; the verdict lies in the valid flag, which is cleared
// for panels with the pixel z-order capability and not set again here. A null display means the
// current one.
BOOL CPrimitiveAttribute::CheckPanelCapabilities(model::PavimoDocServices*, const sDISPLAYREC* display) {
    const sDISPLAYREC& record = display ? *display : model::CurrentDisplayRecord();
    if (record.capabilities & DISPLAY_CAP_PIXEL_ZORDER) SetValid(FALSE);
    return TRUE;
}

std::string CPrimitiveAttribute::GetDescription() const {
    const BYTE bits = parameters_.attributes;
    // Only one word is shown even if several bits are set: reverse comes before highlight and
    // highlight before blink. With none of the three the text uses the word for clear.
    const UINT word = (bits & ATTRIBUTE_REVERSE)     ? kWordReverse
                      : (bits & ATTRIBUTE_HIGHLIGHT) ? kWordHighlight
                      : (bits & ATTRIBUTE_BLINK)     ? kWordBlink
                                                     : kWordClear;
    return model::FormatModelString(kAttributeDescription, model::LoadModelString(word).c_str(),
                                    static_cast<int>(parameters_.row), static_cast<int>(parameters_.column));
}

BOOL CPrimitiveAttribute::IsAllowedIn(int context, int) const {
    return model::IsPageContext(context) ? TRUE : FALSE;
}

// Moves a position outside the grid to 1, then cuts the size to what is left. The order matters,
// as the remaining space is measured from the corrected position. In 40 columns, column 38 with
// width 10 leaves 40 - 38 + 1 = 3, so the width becomes 3. A grid without rows or columns changes
// nothing, and a width or height of 0 stays 0.
void CPrimitiveAttribute::FitToGrid(model::AttributeParameters& p, int rows, int columns) {
    if (rows < 1 || columns < 1) return;
    if (p.row == 0 || p.row > rows) p.row = 1;
    if (p.column == 0 || p.column > columns) p.column = 1;
    const int widthLeft = columns - p.column + 1;
    const int heightLeft = rows - p.row + 1;
    if (p.width > widthLeft) p.width = static_cast<BYTE>(widthLeft);
    if (p.height > heightLeft) p.height = static_cast<BYTE>(heightLeft);
}
