#include "model/chunks/ObjectKinds.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "afx/CObject.h"
#include "model/resource.h"

namespace {

// Touch objects are named by their touch kind (0), everything else by a
// model string.
constexpr UINT kTouchName = 0;
// Objects that are not touch objects sort after every touch object.
constexpr int kNoTouch = 10;
// The SVG shapes (and the kinds built on them, but for the group) name their
// clipboard format by the panel's display: pixel objects or character shapes.
constexpr const char* kByDisplay = nullptr;

// Lines and rectangles answer their draw class and placement by the panel
// (pixel panels draw them as SVG shapes); their rows hold the character
// panel's values. The generic button answers its placement, overlap and
// touch order by its record (a style-8 button, a light); its row holds a
// plain button's.
constexpr ObjectKind kKinds[] = {
    // tool, chunk class, editor class, draw class, placement, overlap, clipboard, touch order, type name
    {33019, "CTTFText", "CStaticTextOb", 9, 0x20, 0x2C9, "PavTextOb", kNoTouch, IDS_STATIC_TEXT_TYPE_NAME},
    {33036, "CColorBoxData", "CColorBoxOb", 1, 0x80, 0x6FF, kByDisplay, kNoTouch, IDS_OBJECT_TYPE_NAME},
    {32780, "CNumericField", "CFieldNumericOb", 6, 0x4, 0x2C9, "PavFieldOb", kNoTouch, IDS_FIELD_TYPE_NAME},
    {32781, "CBarGraphField", "CFieldBargraphOb", 6, 0x4, 0x2C9, "PavFieldOb", kNoTouch, IDS_FIELD_TYPE_NAME},
    {32782, "CTTFMsgTextField", "CFieldMsgTextOb", 6, 0x4, 0x2C9, "PavFieldOb", kNoTouch, IDS_FIELD_TYPE_NAME},
    {32782, "CMsgTextField", "CFieldMsgTextOb", 6, 0x4, 0x2C9, "PavFieldOb", kNoTouch, IDS_FIELD_TYPE_NAME},
    {32802, "CDynGraphicField", "CFieldDynGraphOb", 5, 0x10, 0x2C9, "PavDynGrphOb", kNoTouch, IDS_FIELD_TYPE_NAME},
    {32783, "CAttributeField", "CFieldAttributeOb", 10, 0x8, 0x2FD, "PavFieldOb", kNoTouch, IDS_FIELD_TYPE_NAME},
    {33037, "CBitmapData", "CBitmapOb", 2, 0x1, 0x6AF, "PavDibOb", kNoTouch, IDS_BITMAP_TYPE_NAME},
    {32829, "CPushTouchCellData", "CTCPushBtnOb", 7, 0x2, 0x2C9, "PavTCOb", 2, kTouchName},
    {32830, "CIllumTouchCellData", "CTCIllumBtnOb", 7, 0x2, 0x2C9, "PavTCOb", 3, kTouchName},
    {32828, "CAsciiTouchCellData", "CTCAsciiKeyOb", 7, 0x2, 0x2C9, "PavTCOb", 1, kTouchName},
    {32827, "CFuncTouchCellData", "CTCPanelKeyOb", 7, 0x2, 0x2C9, "PavTCOb", 1, kTouchName},
    {32831, "CSwitchTouchCellData", "CTCSwitchOb", 7, 0x2, 0x2C9, "PavTCOb", 7, kTouchName},
    {32832, "CLightTouchCellData", "CTCLightOb", 5, 0x2, 0x2C9, "PavIndLight", 8, kTouchName},
    {32988, "CMeterInstrumentData", "CMeterInstrumentOb", 5, 0x400, 0x2C1, "PavDynOb", 6, kTouchName},
    {32989, "CTimeBoxData", "CTimeBoxOb", 6, 0x2, 0x2C9, "PavDynOb", 9, kTouchName},
    {32995, "CTrendWndData", "CTrendWindowOb", 5, 0x400, 0x2C1, "PavTrendWndOb", 5, kTouchName},
    {32833, "COldTouchCellData", "CTCGenericBtnOb", 7, 0x2, 0x2C9, "PavTCOb", 1, kTouchName},
    {32846, "CDateField", "CFieldDateOb", 6, 0x4, 0x2C9, "PavFieldOb", kNoTouch, IDS_FIELD_TYPE_NAME},
    {32850, "CTimeField", "CFieldTimeOb", 6, 0x4, 0x2C9, "PavFieldOb", kNoTouch, IDS_FIELD_TYPE_NAME},
    {32849, "CRecipeMenuField", "CFieldRecipeMenuOb", 6, 0x4, 0x2C9, "PavFieldOb", kNoTouch, IDS_FIELD_TYPE_NAME},
    {33022, "CLineData", "CLineOb", 3, 0x40, 0x6EF, kByDisplay, kNoTouch, IDS_CHAR_SHAPE_TYPE_NAME},
    {33027, "CCharLineData", "CLineOb", 3, 0x40, 0x6EF, kByDisplay, kNoTouch, IDS_CHAR_SHAPE_TYPE_NAME},
    {33023, "CRectData", "CRectOb", 3, 0x40, 0x6EF, kByDisplay, kNoTouch, IDS_CHAR_SHAPE_TYPE_NAME},
    {33021, "CCharRectData", "CRectOb", 3, 0x40, 0x6EF, kByDisplay, kNoTouch, IDS_CHAR_SHAPE_TYPE_NAME},
    {33029, "COvalData", "COvalOb", 4, 0x100, 0x629, kByDisplay, kNoTouch, IDS_SVG_TYPE_NAME},
    {33055, "CSVGDataChunk", "CSVGOb", 4, 0x100, 0x629, kByDisplay, kNoTouch, IDS_OBJECT_TYPE_NAME},
    {33104, "CGroupData", "CGroupOb", 11, 0x100, 0x629, "PavGroupOb", kNoTouch, IDS_OBJECT_TYPE_NAME},
    // Data-entry items: no tool inserts them.
    {10116, "CDEntryData", "CDEOb", 12, 0x800, 0x6FF, "PavTextOb", kNoTouch, IDS_OBJECT_TYPE_NAME},
    {33185, "CVideoInputData", "CVideoInputOb", 5, 0x400, 0x2C1, "PavTCOb", kNoTouch, IDS_OBJECT_TYPE_NAME},
    // Kinds without an editor object of their own: the plain static text
    // (the text tool makes TrueType texts), the touch graphic and reference
    // fields, and the touch kinds made inside other objects or read from
    // older projects.
    {0, "CStaticText", nullptr, 9, 0x20, 0x2C9, "PavTextOb", kNoTouch, IDS_STATIC_TEXT_TYPE_NAME},
    {0, "CTouchGraphicField", nullptr, 7, 0x4, 0x2C9, "PavFieldOb", kNoTouch, IDS_FIELD_TYPE_NAME},
    {0, "CRefField", nullptr, 6, 0x4, 0x2C9, "PavFieldOb", kNoTouch, IDS_FIELD_TYPE_NAME},
    {0, "CTrendBufferData", nullptr, 0, 0x2, 0x2C9, "PavDynOb", 4, kTouchName},
    {0, "CTextBoxData", nullptr, 9, 0x2, 0x2C9, "PavDynOb", 9, kTouchName},
    {0, "CBitmapTCData", nullptr, 2, 0x2, 0x2C9, "PavTCOb", 9, kTouchName},
};

constexpr std::size_t kEditorKindCount = [] {
    std::size_t count = 0;
    while (count < std::size(kKinds) && kKinds[count].editorClass) ++count;
    return count;
}();
static_assert(std::none_of(std::begin(kKinds) + kEditorKindCount, std::end(kKinds),
                           [](const ObjectKind& kind) { return kind.editorClass != nullptr; }),
              "the rows with an editor class come first");

// The rows by chunk class, made once from the table: orderings ask for
// every comparison.
const ObjectKind* FindRowOfName(const char* name) {
    static const std::unordered_map<std::string_view, const ObjectKind*> rows = [] {
        std::unordered_map<std::string_view, const ObjectKind*> byClass;
        for (const ObjectKind& kind : kKinds) byClass.emplace(kind.chunkClass, &kind);
        return byClass;
    }();
    const auto row = rows.find(name);
    return row == rows.end() ? nullptr : row->second;
}

}  // namespace

std::span<const ObjectKind> ObjectKindRows() { return kKinds; }

std::span<const ObjectKind> EditorObjectKindRows() { return std::span(kKinds).first(kEditorKindCount); }

const ObjectKind* FindObjectKindOfClass(const CRuntimeClass* runtimeClass) {
    for (const CRuntimeClass* at = runtimeClass; at; at = at->m_pBaseClass)
        if (const ObjectKind* row = FindRowOfName(at->m_lpszClassName)) return row;
    return nullptr;
}
