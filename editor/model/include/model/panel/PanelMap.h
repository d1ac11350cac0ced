// The list of panel models: one entry per model file ("*.dat" with a
// "ModelName") of the model folder, and the search that finds the file of a
// panel from the codes the project or the panel gives.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "win32/types.h"
#include "pavimomodel_export.h"

namespace panelfiles {

struct PanelMapEntry {
    bool valid = true;  // still taking part in the current search
    WORD displayOrder = 0;
    WORD displayCode = 0;
    WORD mfgCode = 0;
    WORD brand = 0;
    std::string modelName;
    std::string path;
};

// What describes the panel whose model file is looked for; each test takes
// part only when switched on.
struct PanelQuery {
    int modelCode = 0;
    int brand = 0;
    bool useDisplayCode = false;
    int displayCode = 0;
    bool useGraphics = false;
    bool graphicsWanted = false;
    bool useTouch = false;
    bool touchWanted = false;
    bool useMemoryType = false;
    bool memoryCardWanted = false;
    // ':' or ';' ask for a model whose firmware can be downloaded.
    char firmwareMark = 0;
};

// Results of a search.
inline constexpr int kModelFound = 1;          // by model code, or by display code alone
inline constexpr int kModelFoundByTests = -1;  // by the further tests
inline constexpr int kModelFirstOfSeveral = -2;
inline constexpr int kModelNotFound = 0;

class PAVIMOMODEL_EXPORT CPanelMap {
public:
    // Lists the model files of the folder; true when at least one is listed.
    bool Load(const std::string& folder);
    const std::vector<PanelMapEntry>& Entries() const { return entries_; }
    const std::string& Folder() const { return folder_; }

    std::optional<std::string> FindFileByName(const std::string& name) const;
    // The entry with both codes, else the first with the model code.
    std::optional<std::string> FindFileByCode(int modelCode, int brand) const;
    std::optional<std::string> FindNameByCode(int modelCode, int brand, bool exactOnly) const;
    std::vector<PanelMapEntry> CopyValidEntries() const;
    void ValidateAll();

    // Each filter drops the valid entries that do not match and returns how
    // many are still valid.
    int FilterByIntKey(const char* section, const char* key, LONG value);
    int FilterByShortKey(const char* section, const char* key, int value);
    int ExcludeByShortKey(const char* section, const char* key, int value);
    int FilterByText(const char* section, const char* key, const char* text, bool ignoreCase);
    int FilterByBrand(int brand);
    int FilterBySupport(const char* key, bool wanted);
    int FilterByDisplayFlag(const char* key, int item, bool wanted);
    int FilterByTouchScreenType(int type);
    int FilterByMemoryType(const char* section, int wanted);
    int FilterDownloadable();
    int FilterNotDownloadable();

    // One of the results above; `path` takes the chosen file and is left as
    // it was when nothing is found.
    int FindModelFile(const PanelQuery& query, std::string& path);

    void InsertSorted(PanelMapEntry entry);

private:
    template <typename Keep>
    int Filter(Keep keep);
    int ValidCount() const;

    std::vector<PanelMapEntry> entries_;
    std::string folder_;
};

// "Panels" in the program folder.
PAVIMOMODEL_EXPORT std::string ModelFolder();
// The generic model file of a folder.
PAVIMOMODEL_EXPORT std::string GenericModelFile(const std::string& folder);

// The file of the first listed model with the model code, else the generic
// model file when the folder has one; empty when neither is there.
PAVIMOMODEL_EXPORT std::string FindModelFileByCode(int modelCode, const std::string& folder = {});

// Finds the model file of a panel in the folder (the model folder when
// empty). `path` is the generic file unless a model is found; 0 when none.
PAVIMOMODEL_EXPORT int FindPanelModelFile(const PanelQuery& query, std::string& path, const std::string& folder = {});
// "MfgCode" of the generic model file (-1 normally); 30583 when it has none.
PAVIMOMODEL_EXPORT int GetGenericPanelMfgCode(std::string* path = nullptr, const std::string& folder = {});

}  // namespace panelfiles
