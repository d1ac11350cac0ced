// The kinds of page objects the editor makes objects of: the rows of the
// model's kind table (model/chunks/ObjectKinds.h) that name an editor class,
// in the order lookups walk them.
#pragma once

#include <functional>
#include <memory>
#include <span>

#include "pavimoobjectcore_export.h"
#include "kernel/objects/PavOb.h"
#include "model/chunks/ObjectKinds.h"

// Tools named by the view itself.
inline constexpr UINT TOOL_SELECTION_CURSOR = 33024;
inline constexpr UINT TOOL_SELECTION = 33025;
inline constexpr UINT TOOL_TEXT = 33019;
inline constexpr UINT TOOL_NUMERIC_FIELD = 32780;

PAVIMOOBJECTCORE_EXPORT std::span<const ObjectKind> ObjectKindTable();
// The first row of the tool, or of the chunk's exact class; null for none.
PAVIMOOBJECTCORE_EXPORT const ObjectKind* FindKindByTool(UINT tool);
PAVIMOOBJECTCORE_EXPORT const ObjectKind* FindKindOfChunk(const CObDataChunk& chunk);

// The editor object of a chunk; null for a class without a row.
PAVIMOOBJECTCORE_EXPORT std::unique_ptr<CPavOb> CreateEditorObject(CObDataChunk* chunk);
// A new chunk of the tool's class, initialised with its defaults and the
// project's language count, inside its editor object; null for an unknown
// tool or a class that cannot be created. The caller owns the chunk.
PAVIMOOBJECTCORE_EXPORT std::unique_ptr<CPavOb> CreateObjectForTool(UINT tool, int languageCount);

// The editor object classes of the kinds: until a kind's class is
// registered, a generic object stands for it.
using EditorObjectMaker = std::function<std::unique_ptr<CPavOb>(CObDataChunk* chunk)>;
// Registers the maker of an editor class by its name (an empty maker removes it).
PAVIMOOBJECTCORE_EXPORT void RegisterEditorObjectClass(const char* editorClass, EditorObjectMaker maker);
// The maker of a class: the object is attached after construction, so that
// the class's own attach runs.
template <class Object>
EditorObjectMaker EditorObjectMakerOf() {
    return [](CObDataChunk* chunk) -> std::unique_ptr<CPavOb> {
        auto object = std::make_unique<Object>();
        object->AttachData(chunk);
        return object;
    };
}
// The registered class's object for the chunk; null when none is registered.
PAVIMOOBJECTCORE_EXPORT std::unique_ptr<CPavOb> MakeRegisteredEditorObject(const char* editorClass,
                                                                           CObDataChunk* chunk);
