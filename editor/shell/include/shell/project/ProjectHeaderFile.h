// The project header file (".ppr"): a persistent tree that names the data
// file and keeps the editor-side settings the data file has no room for: the
// page layers, grid, zoom and layer view options, and whether parallel mode
// is disabled. Layout of the file: docs/persistent-tree-file.md.
#pragma once

#include <string>
#include <vector>

#include "pavimoshell_export.h"
#include "ptree/PersistentTree.h"
#include "kernel/objects/LayerData.h"

// The texts the header file is recognised by.
inline constexpr const char* kHeaderRootName = "Prj_Summary";
inline constexpr const char* kHeaderVersion = "6.3";
PAVIMOSHELL_EXPORT std::string GetHeaderClassId();  // current class id text + "Pavimo Project"
std::string GetOlderHeaderClassId();    // the same from the older class id

// The grid and layer view settings that the display model keeps in the tree.
struct HeaderViewSettings {
    int gridSizeX = 0;
    int gridSizeY = 0;
    int zoom = 100;
    int showAllLayers = 1;
    int hideInactiveLayers = 1;
};

// What the document writes into the header file.
struct ProjectHeader {
    std::string dataFilePath;  // as the document holds it (".\name.mpr" or absolute)
    bool parallelModeDisabled = false;
    std::vector<CLayerData> layers;
    HeaderViewSettings view;
};

// Writes the tree to `target` through a unique temporary file renamed over
// it; false (after "Invalid SECStrategy") when nothing could be written, and
// the old file then stays as it was.
PAVIMOSHELL_EXPORT bool WriteHeaderFile(const std::string& target, const ProjectHeader& header);

// Loads the tree of `path` into `root` (named "Prj_Summary" here); true only
// when it loaded and CheckHeaderRoot accepts it.
PAVIMOSHELL_EXPORT bool ReadHeaderFile(const std::string& path, SECPersistentTreeNode& root, SECPTNFactory& factory);
bool CheckHeaderRoot(const SECPersistentTreeNode& root);
// The "PATH" text (empty when missing); sets `parallelModeDisabled` only for
// the exact text "1" of "DisableParallelMode".
PAVIMOSHELL_EXPORT std::string ReadDataFileEntry(const SECPersistentTreeNode& root, bool& parallelModeDisabled);
// The layer list; the default layers when the tree has none or repeats a
// layer number.
PAVIMOSHELL_EXPORT std::vector<CLayerData> ReadLayers(const SECPersistentTreeNode& root);

// The display model's part: the "Grid" node and "LayerInfo" under "Layers".
void SaveGridSettings(SECPTNFactory& factory, SECPersistentTreeNode& root, const HeaderViewSettings& view);
// Grid steps default to the cell size and are clamped to 4..100; a zoom
// outside 50..800 (a missing one too) becomes 100; the layer options default to 1.
PAVIMOSHELL_EXPORT HeaderViewSettings LoadGridSettings(const SECPersistentTreeNode& root, int cellWidth,
                                                       int cellHeight);

// The data file of a project: the default ".\" + name + ".mpr" of the header
// path, used when "PATH" is empty or would leave the project folder.
std::string GetDefaultDataFileName(const std::string& headerPath);
PAVIMOSHELL_EXPORT std::string ChooseDataFilePath(const std::string& projectFolder, const std::string& pathEntry,
                                                  const std::string& headerPath);
