#include "model/panel/PanelMap.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <strings.h>

#include "model/panel/PanelFile.h"
#include "win32/ini.h"
#include "win32/path.h"

namespace panelfiles {

namespace {

// Missing integers: the list reads with 30583, the filters with -777.
constexpr int kListMissing = 30583;
constexpr int kMissingInt = -777;
constexpr WORD kUnorderedModel = 61440;
constexpr std::size_t kModelNameLength = 254;
constexpr std::size_t kPathLength = 260;

std::string readText(const char* section, const char* key, const std::string& file) {
    std::array<char, 256> buffer{};
    GetPrivateProfileString(section, key, "", buffer.data(), buffer.size(), file.c_str());
    return buffer.data();
}

int readInt(const char* section, const char* key, int missing, const std::string& file) {
    return static_cast<int>(GetPrivateProfileInt(section, key, missing, file.c_str()));
}

bool isYes(const std::string& text) { return std::strtol(text.c_str(), nullptr, 10) != 0; }

// 0, 1, or 2 for a value that offers both.
int downloadableValue(const std::string& text) {
    if (text.find('|') != std::string::npos) return 2;
    return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

std::vector<std::string> modelFilesOf(const std::string& folder) {
    std::vector<std::string> files;
    std::error_code error;
    for (const auto& item : std::filesystem::directory_iterator(win32::resolvePath(folder), error)) {
        if (!item.is_regular_file(error)) continue;
        std::string extension = item.path().extension().string();
        if (strcasecmp(extension.c_str(), ".dat") == 0) files.push_back(item.path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

bool CPanelMap::Load(const std::string& folder) {
    entries_.clear();
    folder_ = folder;
    const std::vector<std::string> files = modelFilesOf(folder);
    entries_.reserve(files.size());
    for (const std::string& file : files) {
        if (file.size() > kPathLength) continue;
        const std::string name = readText("Model", "ModelName", file);
        if (name.empty()) continue;
        PanelMapEntry entry;
        entry.mfgCode = static_cast<WORD>(readInt("Model", "MfgCode", kListMissing, file));
        entry.brand = static_cast<WORD>(readInt("Model", "Brand", 0, file));
        entry.modelName = name.substr(0, kModelNameLength);
        entry.displayOrder = static_cast<WORD>(readInt("Model", "DisplayOrder", kUnorderedModel, file));
        entry.displayCode = static_cast<WORD>(readInt("Display", "DisplayCode", 0, file));
        entry.path = file;
        InsertSorted(std::move(entry));
    }
    return !entries_.empty();
}

void CPanelMap::InsertSorted(PanelMapEntry entry) {
    const auto after = std::find_if(entries_.begin(), entries_.end(), [&](const PanelMapEntry& listed) {
        return listed.displayOrder > entry.displayOrder ||
               (listed.displayOrder == entry.displayOrder &&
                strcasecmp(listed.modelName.c_str(), entry.modelName.c_str()) > 0);
    });
    entry.valid = true;
    entries_.insert(after, std::move(entry));
}

std::optional<std::string> CPanelMap::FindFileByName(const std::string& name) const {
    for (const PanelMapEntry& entry : entries_)
        if (entry.modelName == name) return entry.path;
    return std::nullopt;
}

std::optional<std::string> CPanelMap::FindFileByCode(int modelCode, int brand) const {
    std::optional<std::string> name = FindNameByCode(modelCode, brand, false);
    if (!name) return std::nullopt;
    for (const PanelMapEntry& entry : entries_)
        if (entry.mfgCode == static_cast<WORD>(modelCode) && entry.modelName == *name) return entry.path;
    return std::nullopt;
}

std::optional<std::string> CPanelMap::FindNameByCode(int modelCode, int brand, bool exactOnly) const {
    const WORD code = static_cast<WORD>(modelCode);
    for (const PanelMapEntry& entry : entries_)
        if (entry.mfgCode == code && entry.brand == static_cast<WORD>(brand)) return entry.modelName;
    if (exactOnly) return std::nullopt;
    for (const PanelMapEntry& entry : entries_)
        if (entry.mfgCode == code) return entry.modelName;
    return std::nullopt;
}

std::vector<PanelMapEntry> CPanelMap::CopyValidEntries() const {
    std::vector<PanelMapEntry> valid;
    std::copy_if(entries_.begin(), entries_.end(), std::back_inserter(valid),
                 [](const PanelMapEntry& entry) { return entry.valid; });
    return valid;
}

void CPanelMap::ValidateAll() {
    for (PanelMapEntry& entry : entries_) entry.valid = true;
}

int CPanelMap::ValidCount() const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return e.valid; }));
}

template <typename Keep>
int CPanelMap::Filter(Keep keep) {
    for (PanelMapEntry& entry : entries_)
        if (entry.valid && !keep(entry)) entry.valid = false;
    return ValidCount();
}

int CPanelMap::FilterByIntKey(const char* section, const char* key, LONG value) {
    return Filter([&](const PanelMapEntry& entry) {
        const int read = readInt(section, key, kMissingInt, entry.path);
        return read != kMissingInt && read == value;
    });
}

int CPanelMap::FilterByShortKey(const char* section, const char* key, int value) {
    return Filter([&](const PanelMapEntry& entry) {
        return static_cast<WORD>(readInt(section, key, kListMissing, entry.path)) == static_cast<WORD>(value);
    });
}

int CPanelMap::ExcludeByShortKey(const char* section, const char* key, int value) {
    return Filter([&](const PanelMapEntry& entry) {
        const int read = readInt(section, key, kListMissing, entry.path);
        return read == kListMissing || static_cast<WORD>(read) != static_cast<WORD>(value);
    });
}

int CPanelMap::FilterByText(const char* section, const char* key, const char* text, bool ignoreCase) {
    return Filter([&](const PanelMapEntry& entry) {
        const std::string read = readText(section, key, entry.path);
        return ignoreCase ? strcasecmp(read.c_str(), text) == 0 : read == text;
    });
}

int CPanelMap::FilterByBrand(int brand) {
    return Filter([&](const PanelMapEntry& entry) {
        return static_cast<WORD>(readInt("Model", "Brand", 0, entry.path)) == static_cast<WORD>(brand);
    });
}

int CPanelMap::FilterBySupport(const char* key, bool wanted) {
    return Filter([&](const PanelMapEntry& entry) {
        const std::string value = readText("Display", key, entry.path);
        if (value.empty()) return !wanted;
        if (value.find(':') != std::string::npos) return true;
        return isYes(value) == wanted;
    });
}

int CPanelMap::FilterByDisplayFlag(const char* key, int item, bool wanted) {
    return Filter([&](const PanelMapEntry& entry) {
        const std::string section = model::FormatDisplayTypeSection(entry.displayCode);
        const std::string value = readText(section.c_str(), key, model::DisplaysFileName());
        if (value.empty()) return !wanted;
        return model::GetListItemFlag(value.c_str(), item) == wanted;
    });
}

int CPanelMap::FilterByTouchScreenType(int type) {
    return Filter([&](const PanelMapEntry& entry) {
        int read = readInt("Display", "TouchScreenType", kMissingInt, entry.path);
        if (read == kMissingInt) {
            const std::string section = model::FormatDisplayTypeSection(entry.displayCode);
            read = readInt(section.c_str(), "TSType", kMissingInt, model::DisplaysFileName());
        }
        return read != kMissingInt && read == type;
    });
}

int CPanelMap::FilterByMemoryType(const char* section, int wanted) {
    return Filter([&](const PanelMapEntry& entry) {
        const std::string value = readText(section, "MemoryType", entry.path);
        if (value.empty()) return false;
        std::size_t separator = value.find('|');
        if (separator == std::string::npos) separator = value.find(';');
        const long number =
            separator == std::string::npos ? kListMissing : std::strtol(value.c_str() + separator + 1, nullptr, 10);
        return static_cast<WORD>(number) == static_cast<WORD>(wanted);
    });
}

int CPanelMap::FilterDownloadable() {
    return Filter([&](const PanelMapEntry& entry) {
        const std::string value = readText("Firmware", "Downloadable", entry.path);
        if (value.empty()) return false;
        const int downloadable = downloadableValue(value);
        return downloadable == 1 || downloadable == 2;
    });
}

int CPanelMap::FilterNotDownloadable() {
    return Filter([&](const PanelMapEntry& entry) {
        const std::string value = readText("Firmware", "Downloadable", entry.path);
        if (value.empty()) return true;
        const int downloadable = downloadableValue(value);
        return downloadable == 0 || downloadable == 2;
    });
}

int CPanelMap::FindModelFile(const PanelQuery& query, std::string& path) {
    const auto first = [&](int result) {
        for (const PanelMapEntry& entry : entries_)
            if (entry.valid) {
                path = entry.path;
                return result;
            }
        return kModelNotFound;
    };
    ValidateAll();
    int remaining = Filter([&](const PanelMapEntry& entry) { return entry.mfgCode == static_cast<WORD>(query.modelCode); });
    if (remaining > 1) remaining = Filter([&](const PanelMapEntry& entry) { return entry.brand == static_cast<WORD>(query.brand); });
    if (remaining > 0) return first(kModelFound);

    ValidateAll();
    remaining = static_cast<int>(entries_.size());
    if (query.useDisplayCode) remaining = FilterByIntKey("Display", "DisplayCode", query.displayCode);
    if (remaining == 1) return first(kModelFound);

    const bool memoryTests = query.useMemoryType;
    const bool downloadWanted = query.firmwareMark == ':' || query.firmwareMark == ';';
    const std::pair<bool, std::function<int()>> steps[] = {
        {query.useGraphics, [&] { return FilterByDisplayFlag("ExtSemiGraphics", 2, query.graphicsWanted); }},
        {query.useTouch, [&] { return FilterBySupport("TouchscreenSupport", query.touchWanted); }},
        {memoryTests, [&] { return FilterByMemoryType("Attributes", query.memoryCardWanted ? 1 : 0); }},
        {memoryTests, [&] { return downloadWanted ? FilterDownloadable() : FilterNotDownloadable(); }},
    };
    for (const auto& [on, filter] : steps) {
        if (remaining <= 1 || !on) continue;
        remaining = filter();
        if (remaining == 1) return first(kModelFoundByTests);
    }
    return remaining > 1 ? first(kModelFirstOfSeveral) : kModelNotFound;
}

std::string ModelFolder() { return win32::joinPath(win32::programFolder(), "Panels"); }

std::string GenericModelFile(const std::string& folder) { return win32::joinPath(folder, "Generic.dat"); }

std::string FindModelFileByCode(int modelCode, const std::string& folder) {
    const std::string models = folder.empty() ? ModelFolder() : folder;
    CPanelMap map;
    map.Load(models);
    if (auto path = map.FindFileByCode(modelCode, 0)) return *path;
    const std::string generic = win32::resolvePath(GenericModelFile(models));
    std::error_code error;
    return std::filesystem::is_regular_file(generic, error) ? generic : std::string();
}

int FindPanelModelFile(const PanelQuery& query, std::string& path, const std::string& folder) {
    const std::string models = folder.empty() ? ModelFolder() : folder;
    path = GenericModelFile(models);
    CPanelMap map;
    if (!map.Load(models)) return kModelNotFound;
    return map.FindModelFile(query, path);
}

int GetGenericPanelMfgCode(std::string* path, const std::string& folder) {
    const std::string file = GenericModelFile(folder.empty() ? ModelFolder() : folder);
    if (path != nullptr) *path = file;
    return readInt("Model", "MfgCode", kListMissing, file);
}

}  // namespace panelfiles
