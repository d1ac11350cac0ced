// The files of a project that travel to a panel beside its image: the
// TrueType font files its TrueType texts use, the SVG files the image's
// commit wrote for its graphic pages, and the Windows fonts folder the font
// files are taken from. The card and USB images and the panel download read
// them through these functions.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pavimoshell_export.h"

class CPavimoDoc;
class CProjectMgr;
class CTTFTable;

// The font files (bare file names, as the installed-font lists name them)
// of a TrueType font table, in table order, each file once (compared
// exactly); a description whose font is not installed is left out, without
// a message.
PAVIMOSHELL_EXPORT std::vector<std::string> TrueTypeFontFilesOfTable(const CTTFTable& table, CProjectMgr& fonts);
// The same for the open document's TrueType font descriptions; empty
// without a document, a project manager or a TrueType font.
std::vector<std::string> ProjectTrueTypeFontFiles(const CPavimoDoc& document);

// An SVG file of a page and its size on disk (0 when it was not written).
struct ProjectSvgFile {
    std::string path;
    std::uint64_t size = 0;
};
// The SVG files of the pages that hold SVG shapes, ordinary pages first,
// then the special pages, as the last image commit of the document named
// them (a commit for a graphic panel's image); empty otherwise.
PAVIMOSHELL_EXPORT std::vector<ProjectSvgFile> ProjectSvgFiles(const CPavimoDoc& document);
// Their paths alone, in the same order.
std::vector<std::string> ProjectSvgFilePaths(const CPavimoDoc& document);

// The Windows folder's "Fonts" folder with a trailing "/"; empty when the
// platform names no Windows folder.
PAVIMOSHELL_EXPORT std::string WindowsFontsFolder();
