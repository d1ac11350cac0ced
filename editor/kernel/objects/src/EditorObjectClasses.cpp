// The registry of editor object classes by name, which the kind table asks
// before it falls back to the generic object.
#include <map>
#include <string>

#include "kernel/objects/ObjectKindTable.h"

namespace {

std::map<std::string, EditorObjectMaker>& Makers() {
    static std::map<std::string, EditorObjectMaker> makers;
    return makers;
}

}  // namespace

void RegisterEditorObjectClass(const char* editorClass, EditorObjectMaker maker) {
    if (!editorClass) return;
    if (maker) Makers()[editorClass] = std::move(maker);
    else Makers().erase(editorClass);
}

std::unique_ptr<CPavOb> MakeRegisteredEditorObject(const char* editorClass, CObDataChunk* chunk) {
    const auto it = editorClass ? Makers().find(editorClass) : Makers().end();
    return it == Makers().end() ? nullptr : it->second(chunk);
}
