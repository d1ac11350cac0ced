/*
 * Looks up object kinds by tool or by chunk class and makes the editor object that goes with a
 * kind. A class registered under the kind's editor name is tried first, and the generic object
 * stands in when there is none. One path wraps an existing chunk, the other creates the chunk too.
 */
#include "kernel/objects/ObjectKindTable.h"

#include <cstring>

#include "kernel/objects/PanelWindow.h"

std::span<const ObjectKind> ObjectKindTable() { return EditorObjectKindRows(); }

const ObjectKind* FindKindByTool(UINT tool) {
    for (const ObjectKind& kind : ObjectKindTable())
        if (kind.tool == tool) return &kind;
    return nullptr;
}

// Matches by the exact runtime class name, so a chunk of a derived class does not find its base's
// row.
const ObjectKind* FindKindOfChunk(const CObDataChunk& chunk) {
    const char* name = chunk.GetRuntimeClass()->m_lpszClassName;
    for (const ObjectKind& kind : ObjectKindTable())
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
    // Also reached when the tool is unknown; past this point kind is not null.
    if (!chunk) {
        delete object;
        return nullptr;
    }
    // The chunk is set up before it is wrapped, because the CPavOb constructor reads its order and
    // rectangle.
    chunk->InitObject();
    chunk->SetDefaults();
    chunk->SetLanguageCount(languageCount);
    if (auto made = MakeRegisteredEditorObject(kind->editorClass, chunk)) return made;
    return std::make_unique<CGenericPavOb>(chunk, kind->editorClass);
}
