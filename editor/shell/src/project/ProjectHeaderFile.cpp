/*
 * Writes and reads the small header file that accompanies a project's data file, as a tree of
 * named nodes with string entries. It carries a class id, the path of the data file, the layers
 * and the grid and zoom settings. A reader calls ReadHeaderFile first, which checks the class id,
 * and then takes the parts from the same tree. Missing or unusable entries are replaced with
 * defaults.
 */
#include "shell/project/ProjectHeaderFile.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "ptree/PTNFileStrategy.h"
#include "shell/app/PavimoApp.h"
#include "win32/messagebox.h"

namespace {

constexpr const char* kRootNode = "ROOT";
constexpr const char* kBinaryNode = "Pavimo Binary Project";
constexpr const char* kLayersNode = "Layers";
constexpr const char* kGridNode = "Grid";
constexpr const char* kLayerInfoNode = "LayerInfo";
constexpr const char* kProjectSuffix = "Pavimo Project";

// Layer "Base" with id 7 becomes "Base_00007". The id is masked to 16 bits, so 65535 is the
// highest and always fits the five digits that ReadLayers cuts off again.
std::string layerKey(const CLayerData& layer) {
    char number[16];
    std::snprintf(number, sizeof number, "_%.5d", static_cast<int>(layer.id & 0xFFFFu));
    return layer.name + number;
}

// Backslashes become slashes and dot parts are resolved, so ".\sub\a.mpr" gives "sub/a.mpr". The
// disk is not consulted.
std::filesystem::path nativePath(const std::string& path) {
    std::string native = path;
    std::replace(native.begin(), native.end(), '\\', '/');
    return std::filesystem::path(native).lexically_normal();
}


}  // namespace

std::string GetHeaderClassId() { return std::string("{243A3AB1-C0F4-454A-A13C-1874FD336C96}") + kProjectSuffix; }

// This id is accepted by CheckHeaderRoot, but WriteHeaderFile stores only the current one.
std::string GetOlderHeaderClassId() {
    return std::string("{20F5FFE1-D5D8-11D1-BABF-9C0C3DD9DE45}") + kProjectSuffix;
}

void SaveGridSettings(SECPTNFactory& factory, SECPersistentTreeNode& root, const HeaderViewSettings& view) {
    SECPersistentTreeNode* grid = factory.CreateNode(kGridNode, &root);
    grid->SetStringEntry("GridSizeX", std::to_string(view.gridSizeX));
    grid->SetStringEntry("GridSizeY", std::to_string(view.gridSizeY));
    grid->SetStringEntry("ZoomSize", std::to_string(view.zoom));
    // WriteHeaderFile has already made this node for the layers. It is reused, since a second node
    // of the same name would split the settings from the layers.
    SECPersistentTreeNode* layers = root.FindChildNode(kLayersNode);
    if (layers == nullptr) layers = factory.CreateNode(kLayersNode, &root);
    SECPersistentTreeNode* info = factory.CreateNode(kLayerInfoNode, layers);
    info->SetStringEntry("ShowAllLayers", std::to_string(view.showAllLayers != 0 ? 1 : 0));
    info->SetStringEntry("HideInActiveLayer", std::to_string(view.hideInactiveLayers != 0 ? 1 : 0));
}

HeaderViewSettings LoadGridSettings(const SECPersistentTreeNode& root, int cellWidth, int cellHeight) {
    HeaderViewSettings view;
    const SECPersistentTreeNode empty("");
    const SECPersistentTreeNode* grid = root.FindChildNode(kGridNode);
    // An empty node stands in for a missing one, so the reads below need no separate path and
    // simply yield their defaults.
    if (grid == nullptr) grid = &empty;
    view.gridSizeX = static_cast<int>(std::clamp(grid->GetIntEntry("GridSizeX", cellWidth), 4L, 100L));
    view.gridSizeY = static_cast<int>(std::clamp(grid->GetIntEntry("GridSizeY", cellHeight), 4L, 100L));
    const long zoom = grid->GetIntEntry("ZoomSize", 4);
    // Values outside 50 to 800 fall back to 100 and are not clamped. A missing entry reads as 4
    // and so ends as 100 too.
    view.zoom = zoom > 800 || zoom < 50 ? 100 : static_cast<int>(zoom);
    const SECPersistentTreeNode* layers = root.FindChildNode(kLayersNode);
    const SECPersistentTreeNode* info = layers != nullptr ? layers->FindChildNode(kLayerInfoNode) : nullptr;
    if (info == nullptr) info = &empty;
    view.showAllLayers = info->GetIntEntry("ShowAllLayers", 1) != 0 ? 1 : 0;
    view.hideInactiveLayers = info->GetIntEntry("HideInActiveLayer", 1) != 0 ? 1 : 0;
    return view;
}

bool WriteHeaderFile(const std::string& target, const ProjectHeader& header) {
    SECPTNFactory factory;
    SECPersistentTreeNode* root = factory.CreateNode(kHeaderRootName, nullptr);
    factory.CreateNode(kRootNode, root)->SetStringEntry("CLSID", GetHeaderClassId());
    SECPersistentTreeNode* binary = factory.CreateNode(kBinaryNode, root);
    binary->SetStringEntry("PATH", header.dataFilePath);
    // The entry is written only when the mode is disabled; its absence means that it is not.
    if (header.parallelModeDisabled) binary->SetStringEntry("DisableParallelMode", "1");
    binary->SetStringEntry("VERSION", kHeaderVersion);
    SECPersistentTreeNode* layers = factory.CreateNode(kLayersNode, root);
    for (const CLayerData& layer : header.layers) layers->SetStringEntry(layerKey(layer), std::to_string(layer.flags));
    SaveGridSettings(factory, *root, header.view);
    // The strategy writes a unique temporary file and renames it over the
    // target, so a failed save leaves the previous header file whole.
    if (SECPTNFileStrategy(target).StoreTree(*root)) return true;
    MessageBox(nullptr, "Invalid SECStrategy", PavGetCaption(), MB_OK);
    return false;
}

bool CheckHeaderRoot(const SECPersistentTreeNode& root) {
    const SECPersistentTreeNode* node = root.FindChildNode(kRootNode);
    if (node == nullptr) return false;
    const std::string classId = node->GetStringEntry("CLSID");
    return classId == GetHeaderClassId() || classId == GetOlderHeaderClassId();
}

// Fails both for a file that cannot be loaded and for one with a foreign class id. In the second
// case the tree is already filled, so the result must be checked before using it.
bool ReadHeaderFile(const std::string& path, SECPersistentTreeNode& root, SECPTNFactory& factory) {
    root.SetNodeName(kHeaderRootName);
    if (!SECPTNFileStrategy(path).LoadTree(root, factory)) return false;
    return CheckHeaderRoot(root);
}

std::string ReadDataFileEntry(const SECPersistentTreeNode& root, bool& parallelModeDisabled) {
    const SECPersistentTreeNode* binary = root.FindChildNode(kBinaryNode);
    if (binary == nullptr) return {};
    // The flag is only ever raised here, so the caller has to set it to its default beforehand.
    if (binary->GetStringEntry("DisableParallelMode") == "1") parallelModeDisabled = true;
    return binary->GetStringEntry("PATH");
}

std::vector<CLayerData> ReadLayers(const SECPersistentTreeNode& root) {
    std::vector<CLayerData> layers;
    if (const SECPersistentTreeNode* node = root.FindChildNode(kLayersNode)) {
        for (const auto& [key, value] : node->GetEntries()) {
            // "<name>_<5 digits>"; a shorter key names no layer.
            if (key.size() < 6) continue;
            CLayerData layer;
            // From "Base_00007" the last five characters give id 7, and the name is what precedes
            // the underscore. A key of exactly six characters gives a layer without a name.
            layer.id = static_cast<WORD>(std::strtoul(key.substr(key.size() - 5).c_str(), nullptr, 10));
            layer.name = key.substr(0, key.size() - 6);
            layer.flags = static_cast<DWORD>(std::strtoul(value.c_str(), nullptr, 10));
            const bool repeated = std::any_of(layers.begin(), layers.end(), [&](const CLayerData& other) {
                return (other.id & 0xFFFFu) == (layer.id & 0xFFFFu);
            });
            if (repeated) {
                // Ids must be unique. One repeated id discards the whole list, and the default
                // layers below take its place.
                layers.clear();
                break;
            }
            layers.push_back(std::move(layer));
        }
    }
    if (layers.empty()) layers = MakeDefaultLayers();
    return layers;
}

// For "C:\work\line.prj" the result is ".\line.mpr", a path relative to the project folder.
std::string GetDefaultDataFileName(const std::string& headerPath) {
    return ".\\" + nativePath(headerPath).stem().string() + ".mpr";
}

// Returns the header's entry unchanged when it leads into the project folder, and the default name
// otherwise.
std::string ChooseDataFilePath(const std::string& projectFolder, const std::string& pathEntry,
                               const std::string& headerPath) {
    if (pathEntry.empty()) return GetDefaultDataFileName(headerPath);
    // Only a data file inside the project folder is taken from the header
    // file; a path that leads elsewhere is not the project's own file.
    const std::filesystem::path folder = nativePath(projectFolder + "/");
    std::filesystem::path entry = nativePath(pathEntry);
    if (entry.is_relative()) entry = (folder / entry).lexically_normal();
    // With the folder "/p/a", an entry of "..\b\x.mpr" becomes "/p/b/x.mpr" and is "../b/x.mpr"
    // relative to the folder; the leading ".." marks it as outside. An entry that is the folder
    // itself or ends in a slash names no file and is refused as well.
    const std::filesystem::path relative = entry.lexically_relative(folder);
    const bool inside = !relative.empty() && *relative.begin() != ".." && relative != "." && entry.has_filename();
    return inside ? pathEntry : GetDefaultDataFileName(headerPath);
}
