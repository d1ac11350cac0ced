#include "kernel/objects/ObjectKindTable.h"

#include <cstring>

#include "kernel/objects/PanelWindow.h"

namespace {

constexpr ObjectKind kKinds[] = {
    {33019, "CTTFText", "CStaticTextOb"},
    {33036, "CColorBoxData", "CColorBoxOb"},
    {32780, "CNumericField", "CFieldNumericOb"},
    {32781, "CBarGraphField", "CFieldBargraphOb"},
    {32782, "CTTFMsgTextField", "CFieldMsgTextOb"},
    {32782, "CMsgTextField", "CFieldMsgTextOb"},
    {32802, "CDynGraphicField", "CFieldDynGraphOb"},
    {32783, "CAttributeField", "CFieldAttributeOb"},
    {33037, "CBitmapData", "CBitmapOb"},
    {32829, "CPushTouchCellData", "CTCPushBtnOb"},
    {32830, "CIllumTouchCellData", "CTCIllumBtnOb"},
    {32828, "CAsciiTouchCellData", "CTCAsciiKeyOb"},
    {32827, "CFuncTouchCellData", "CTCPanelKeyOb"},
    {32831, "CSwitchTouchCellData", "CTCSwitchOb"},
    {32832, "CLightTouchCellData", "CTCLightOb"},
    {32988, "CMeterInstrumentData", "CMeterInstrumentOb"},
    {32989, "CTimeBoxData", "CTimeBoxOb"},
    {32995, "CTrendWndData", "CTrendWindowOb"},
    {32833, "COldTouchCellData", "CTCGenericBtnOb"},
    {32846, "CDateField", "CFieldDateOb"},
    {32850, "CTimeField", "CFieldTimeOb"},
    {32849, "CRecipeMenuField", "CFieldRecipeMenuOb"},
    {33022, "CLineData", "CLineOb"},
    {33027, "CCharLineData", "CLineOb"},
    {33023, "CRectData", "CRectOb"},
    {33021, "CCharRectData", "CRectOb"},
    {33029, "COvalData", "COvalOb"},
    {33055, "CSVGDataChunk", "CSVGOb"},
    {33104, "CGroupData", "CGroupOb"},
    // Data-entry items: no tool inserts them.
    {10116, "CDEntryData", "CDEOb"},
    {33185, "CVideoInputData", "CVideoInputOb"},
};

}  // namespace

std::span<const ObjectKind> ObjectKindTable() { return kKinds; }

const ObjectKind* FindKindByTool(UINT tool) {
    for (const ObjectKind& kind : kKinds)
        if (kind.tool == tool) return &kind;
    return nullptr;
}

const ObjectKind* FindKindOfChunk(const CObDataChunk& chunk) {
    const char* name = chunk.GetRuntimeClass()->m_lpszClassName;
    for (const ObjectKind& kind : kKinds)
        if (std::strcmp(kind.chunkClass, name) == 0) return &kind;
    return nullptr;
}

std::unique_ptr<CPavOb> CreateEditorObject(CObDataChunk* chunk) {
    const ObjectKind* kind = chunk ? FindKindOfChunk(*chunk) : nullptr;
    if (!kind) return nullptr;
    std::unique_ptr<CPavOb> object = MakeRegisteredEditorObject(kind->editorClass, chunk);
    if (!object) object = std::make_unique<CGenericPavOb>(chunk, kind->editorClass);
    // Editor objects show crop marks as the view's switch says.
    object->SetCropMarks((PanelWindow().editOptions & EDIT_SHOW_CROP_MARKS) ? 1 : 0);
    return object;
}

std::unique_ptr<CPavOb> CreateObjectForTool(UINT tool, int languageCount) {
    const ObjectKind* kind = FindKindByTool(tool);
    CRuntimeClass* runtimeClass = kind ? CRuntimeClass::FromName(kind->chunkClass) : nullptr;
    CObject* object = runtimeClass ? runtimeClass->CreateObject() : nullptr;
    auto* chunk = dynamic_cast<CObDataChunk*>(object);
    if (!chunk) {
        delete object;
        return nullptr;
    }
    chunk->InitObject();
    chunk->SetDefaults();
    chunk->SetLanguageCount(languageCount);
    if (auto made = MakeRegisteredEditorObject(kind->editorClass, chunk)) return made;
    return std::make_unique<CGenericPavOb>(chunk, kind->editorClass);
}
