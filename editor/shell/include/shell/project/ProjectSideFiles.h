// Files a project keeps beside its header and data files: the SVG files of
// graphic pages with the list that names them, the side files of a card
// download, and the empty image metafile of the card and ROM image builder.
// Names come from the document's path: its folder and its base name.
#pragma once

#include <string>
#include <vector>

#include "pavimoshell_export.h"
#include "win32/types.h"

// A page of the page list or the special page list (special pages by their
// command 32812-32820) and whether it holds SVG-rendered shapes.
struct SvgPage {
    int pageNumber = 1;
    bool hasSvgShapes = false;
};

// The folder of a path: up to and including its last slash or backslash
// (empty without one).
std::string FolderOfPath(const std::string& path);
// The file name of a path without folder and extension.
std::string BaseNameOfPath(const std::string& path);
// Base + "P%03d.svg", or base + "SP%d.svg" with the special page index.
PAVIMOSHELL_EXPORT std::string GetSvgPageFileName(const std::string& documentPath, int pageNumber);
// The paths (folder + file name) of the pages with SVG-rendered shapes,
// ordinary pages first: the caller lists them in that order.
std::vector<std::string> CollectSvgPageFiles(const std::string& folder, const std::string& documentPath,
                                             const std::vector<SvgPage>& pages);

struct SvgExportFlags {
    bool imageExport = false;  // the commit builds a panel image
    bool noList = false;       // the export writes no list file
};
// Removes the old page files (only base + "P" + three digits + ".svg") and
// writes the list file; answers each page's SVG file path, in page order.
PAVIMOSHELL_EXPORT std::vector<std::string> WriteSvgPageList(const std::string& folder, const std::string& documentPath,
                                                             const std::vector<SvgPage>& pages, SvgExportFlags flags);
// Removes the list file and the pages' SVG files (graphic panels only).
PAVIMOSHELL_EXPORT void DeleteSvgFiles(const std::string& folder, const std::string& documentPath,
                                       const std::vector<SvgPage>& pages, bool graphicPanel);
// Removes the panel graphics and alarm icon files (when the panel model has
// them) and the recipe defaults file of the project folder.
PAVIMOSHELL_EXPORT void DeleteCardSideFiles(const std::string& folder, bool panelGraphics);

inline constexpr DWORD kEmptyImageMetafileSize = 63;
// A new C heap block (freed with free) holding the empty image metafile;
// its length goes to outLength. Null when memory runs out.
PAVIMOSHELL_EXPORT BYTE* BuildEmptyImageMetafile(DWORD* outLength);
