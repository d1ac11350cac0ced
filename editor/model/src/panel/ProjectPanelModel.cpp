#include "model/panel/ProjectPanelModel.h"

#include <cstdio>
#include <cstring>

#include "model/panel/PanelFile.h"
#include "model/chunks/ProjectChunks.h"
#include "model/panel/ModelCapabilities.h"
#include "win32/messagebox.h"

namespace panelfiles {

namespace {

// The panel model block: the model code and the brand (bits 2-5).
constexpr std::size_t kModelBlockCode = 4;
constexpr std::size_t kModelBlockBrand = 125;
constexpr BYTE kBrandMask = 0x3C;
constexpr int kBrandShift = 2;
// Where the project keeps what tells a graphic panel, touch objects and a
// memory card. These places are taken as this editor's project image keeps
// them: the graphic-panel font descriptor and the graphics flag of the
// display type; the touch object flags (bits 0-2 of the word at 702) with
// the touch object block at 706; the memory card size code.
constexpr std::size_t kGraphicFontDescriptor = 726;
constexpr const char* kGraphicsKey = "ExtSemiGraphics";
constexpr int kGraphicsItem = 2;
constexpr std::size_t kTouchObjectFlags = 702;
constexpr DWORD kTouchObjectMask = 0x07;
constexpr std::size_t kTouchObjectBlock = 706;
constexpr std::size_t kMemoryCardCode = 404;

constexpr const char* kUnknownDisplay = "Error - This project has an display type (%d).";

template <typename T>
T readAt(const BYTE* bytes, std::size_t at) {
    T value{};
    std::memcpy(&value, bytes + at, sizeof value);
    return value;
}

}  // namespace

PanelQuery ProjectPanelQuery(const sPROJECT& project) {
    static_assert(sizeof(sPROJECT) == 1002);
    const BYTE* root = reinterpret_cast<const BYTE*>(&project);
    PanelQuery query;
    if (const BYTE* block = model::GetPanelModelBlock(project)) {
        query.modelCode = readAt<WORD>(block, kModelBlockCode);
        query.brand = (block[kModelBlockBrand] & kBrandMask) >> kBrandShift;
    }
    query.useDisplayCode = query.useGraphics = query.useTouch = query.useMemoryType = true;
    query.displayCode = project.targetSetup.displayType;
    query.graphicsWanted = readAt<VADDR>(root, kGraphicFontDescriptor) != 0 ||
                           model::CDisplaysFile(query.displayCode).IsListItemSet(kGraphicsKey, kGraphicsItem);
    query.touchWanted = (readAt<DWORD>(root, kTouchObjectFlags) & kTouchObjectMask) != 0 &&
                        readAt<VADDR>(root, kTouchObjectBlock) != 0;
    query.memoryCardWanted = root[kMemoryCardCode] != 0;
    return query;
}

bool CheckPanelModelFile(const model::CPanelFile& file) {
    LONG value = 0;
    return GetPanelMfgCode(file, value) && GetPanelRows(file, value);
}

int FindProjectPanelModelFile(const sPROJECT& project, std::string& path, const std::string& folder) {
    const PanelQuery query = ProjectPanelQuery(project);
    const int found = FindPanelModelFile(query, path, folder);
    if (found != kModelNotFound) return found;
    if (CheckPanelModelFile(model::CPanelFile(path, query.displayCode))) return kModelFound;
    char text[96];
    std::snprintf(text, sizeof text, kUnknownDisplay, query.displayCode);
    MessageBox(nullptr, text, nullptr, MB_OK | MB_ICONEXCLAMATION);
    return kModelNotFound;
}

}  // namespace panelfiles
