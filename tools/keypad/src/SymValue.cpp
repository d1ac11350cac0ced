/*
 * Implements the value box symbol: its defaults, its drawing in the editor, its property sheet and
 * its binary record in the keypad image. The property container holds its colours, alignment,
 * value type and font size, and drawing, editing and export read them from there. Drawing and
 * export also need the key model, for its palette and, on export, for the keypad rectangle and the
 * record id; without a model both do nothing.
 */
#include "keypad/SymValue.h"

#include <cstddef>
#include <cstring>

#include "afx/CArchive.h"
#include "keypad/MirKeyModel.h"
#include "keypad/PropSheets.h"

namespace keypad {

namespace {

#pragma pack(push, 1)
// Byte layout of the record as it is written, so the order and width of the fields must not
// change. Packing matters from the third byte on: unpacked, id would move from offset 3 to 4.
struct ValueBoxRecord {
    uint8_t type;
    uint8_t attribute1;
    uint8_t attribute2;
    int32_t id;
    int32_t fontSizeTimes8;
    uint8_t reserved1[6];
    int16_t x;
    int16_t y;
    int16_t width;
    int16_t height;
    int16_t reserved2;
    int16_t backColorIndex;
    int16_t foreColorIndex;
    uint8_t rows;
    uint8_t alignment;
    int16_t valueType;
    int16_t reserved3;
};
#pragma pack(pop)
// The asserts pin the layout at compile time. The offsets add up as 3 + 4 = 7, then 4 + 6 more to
// 17, 10 more to 27, 4 more to 31, 2 more to 33, and 4 more to the full 37 bytes.
static_assert(sizeof(ValueBoxRecord) == 37);
static_assert(offsetof(ValueBoxRecord, fontSizeTimes8) == 7);
static_assert(offsetof(ValueBoxRecord, x) == 17);
static_assert(offsetof(ValueBoxRecord, backColorIndex) == 27);
static_assert(offsetof(ValueBoxRecord, rows) == 31);
static_assert(offsetof(ValueBoxRecord, valueType) == 33);

constexpr uint8_t kValueBoxRecordType = 22;

}  // namespace

IMPLEMENT_SERIAL(CSymValue, CODMirSymbol, VERSIONABLE_SCHEMA | kKeypadSchema)

void CSymValue::Serialize(CArchive& ar) {
    CODMirSymbol::Serialize(ar);
    // Runs after the base class has loaded. Symbols from schemas 1 to 5 get font size 0, "Regular"
    // in the property page, in place of anything the load left there.
    if (ar.IsLoading() && loadedSchema() >= 1 && loadedSchema() <= 5) Properties().Set(FontSize, int32_t{0});
}

std::unique_ptr<diagram::CODComponent> CSymValue::Clone() const {
    return std::unique_ptr<diagram::CODComponent>(new CSymValue(*this));
}

bool CSymValue::InitSymbol(int width, int height) {
    // The defaults are set only once the base class has succeeded; on failure the properties are
    // left as they are.
    if (!CODMirSymbol::InitSymbol(width, height)) return false;
    diagram::CODPropertyContainer& p = Properties();
    p.Set(BackColor, diagram::ODColor{0xC0C0C0});
    // Colours are in COLORREF order with red in the low byte, so this is red on light grey.
    p.Set(ForeColor, diagram::ODColor{0x0000FF});
    p.Set(Alignment, int32_t{2});
    p.Set(ValueType, int32_t{0});
    p.Set(FontSize, int32_t{0});
    return true;
}

namespace {

// The short names the face shows, from the program's string table.
CString shortName(int value, const UINT (&ids)[4]) {
    CString text;
    // A value outside 0 to 3 gives an empty text instead of reading past the table.
    if (value >= 0 && value <= 3) text.LoadString(ids[value]);
    return text;
}

}  // namespace

bool CSymValue::ShowProperties(const std::vector<diagram::CODComponent*>& selection,
                               const diagram::CODViewport& viewport) {
    // The sheet sends changes to the model itself when they are applied, so the result of DoModal
    // is not needed and the return value is true even after Cancel.
    CSymValuePropSheet sheet(selection, viewport);
    sheet.DoModal();
    return true;
}

void CSymValue::DrawFace(HDC dc, const RECT& rect) {
    const CMirKeyModel* model = GetKeyModel();
    if (!model) return;
    const diagram::CODPropertyContainer& p = Properties();
    // The brush belongs to this function and is deleted after use. If none can be made the
    // background stays unpainted, but the text is still drawn.
    if (HBRUSH back = model->GetPalette().CreateBrush(static_cast<COLORREF>(p.GetInt(BackColor)))) {
        FillRect(dc, &rect, back);
        DeleteObject(reinterpret_cast<HGDIOBJ>(back));
    }
    static constexpr UINT kTypeNames[4] = {131, 132, 134, 135};
    static constexpr UINT kSizeNames[4] = {136, 137, 138, 140};
    // If one of the two values is out of range its name is empty, but the slash remains.
    const CString text = shortName(p.GetInt(ValueType), kTypeNames) + "/" + shortName(p.GetInt(FontSize), kSizeNames);
    // Zeroing leaves the unset fields at their defaults and keeps the face name terminated after
    // strncpy. The height below comes to 80 * 96 / 720 = 10.67, which MulDiv rounds to 11, so
    // lfHeight is -11.
    LOGFONT font{};
    // 8 points at the panel's 96 pixels an inch.
    font.lfHeight = -MulDiv(80, 96, 720);
    font.lfWeight = FW_NORMAL;
    std::strncpy(font.lfFaceName, "MS Sans Serif", sizeof font.lfFaceName - 1);
    // Alignment 3, "Default" in the property page, is drawn like 2, "Right". Only the drawing maps
    // it; the image record carries the 3 unchanged.
    const int alignment = p.GetInt(Alignment);
    DrawLabel(dc, text.GetString(), rect, font, static_cast<COLORREF>(p.GetInt(ForeColor)), alignment == 3 ? 2 : alignment,
              1);
}

std::vector<std::unique_ptr<KeypadImageRecord>> CSymValue::GetImageRecords(const diagram::CODViewport& viewport) {
    std::vector<std::unique_ptr<KeypadImageRecord>> records;
    CMirKeyModel* model = GetKeyModel();
    if (!model) return records;
    // The keypad rectangle also refreshes every symbol's face size.
    const PanelRect keypad = model->GetKeypadRect(viewport);
    const diagram::CODPropertyContainer& p = Properties();
    const CPanelPalette& palette = model->GetPalette();

    ValueBoxRecord r{};
    r.type = kValueBoxRecordType;
    // Takes the next id from the model's generator; the same id is passed to MakeRecord below.
    r.id = static_cast<int32_t>(model->GetIdGenerator().NextId());
    // The list index is scaled by 8: size 3 is written as 24.
    r.fontSizeTimes8 = p.GetInt(FontSize) * 8;
    // Positions are relative to the keypad's corner: a symbol at panel x 50 in a keypad whose left
    // edge is at 20 gets 30.
    r.x = static_cast<int16_t>(GetPanelX(viewport) - keypad.left);
    r.y = static_cast<int16_t>(GetPanelY(viewport) - keypad.top);
    r.width = static_cast<int16_t>(GetFaceWidth());
    r.height = static_cast<int16_t>(GetFaceHeight());
    // The record holds palette indexes, not colours, so a colour missing from the palette is
    // replaced by its nearest entry.
    r.backColorIndex = static_cast<int16_t>(palette.GetNearestIndex(static_cast<COLORREF>(p.GetInt(BackColor))));
    r.foreColorIndex = static_cast<int16_t>(palette.GetNearestIndex(static_cast<COLORREF>(p.GetInt(ForeColor))));
    // Whole grid rows only: with a grid height of 16, a box 70 high counts as 4 rows.
    r.rows = static_cast<uint8_t>(GetPanelHeight(viewport) / gridHeight());
    r.alignment = static_cast<uint8_t>(p.GetInt(Alignment));
    r.valueType = static_cast<int16_t>(p.GetInt(ValueType));

    records.push_back(MakeRecord(kValueBoxRecordType, 0, r.id, r));
    return records;
}

}  // namespace keypad
