/*
 * Finds the files outside the project data that a document depends on: the TrueType files behind
 * its font table and the SVG files of its pages. Font descriptions are turned into file names by
 * the project manager, without a message for those it cannot find. A document without loaded
 * chunks gives empty lists.
 */
#include "shell/project/ProjectFontFiles.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "model/pages/PageData.h"
#include "model/pages/PageVector.h"
#include "model/text/TTFData.h"
#include "shell/document/DocumentChunks.h"
#include "shell/app/Managers.h"
#include "shell/document/PavimoDoc.h"
#include "win32/file.h"
#include "win32/path.h"
#include "win32ui/gdi.h"

namespace {

// A file name the font lists may hold that names no file of the fonts
// folder (a path of its own, or none) is not one of the project's files.
bool IsBareFileName(const std::string& name) {
    return !name.empty() && name.find_first_of("/\\") == std::string::npos && name != "." && name != "..";
}

LOGFONT LogFontOf(const CTTFData& font) {
    static_assert(sizeof(LOGFONT) == TTF_LOGFONT_SIZE, "a font description holds one LOGFONT");
    LOGFONT logFont{};
    // The bytes are copied because the table stores them raw; the assertion above keeps the copy
    // within both sides.
    std::memcpy(&logFont, font.GetLogFontBytes().data(), sizeof logFont);
    return logFont;
}

// A file that is missing or cannot be read counts as 0 bytes, so listing the files never fails on
// one of them.
std::uint64_t SizeOnDisk(const std::string& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(win32::resolvePath(path), error);
    return error ? 0 : static_cast<std::uint64_t>(size);
}

}  // namespace

std::vector<std::string> TrueTypeFontFilesOfTable(const CTTFTable& table, CProjectMgr& fonts) {
    std::vector<std::string> files;
    // Table indexes start at 1, so the count itself is the last valid one.
    for (DWORD index = 1; index <= table.GetCount(); ++index) {
        const CTTFData* font = table.GetByIndex(index);
        std::string listed, file;
        if (font == nullptr || !fonts.LookUpFontFileForLogFont(LogFontOf(*font), listed, file)) continue;
        // Several styles or sizes can share one file, which is listed once, at its first use.
        if (IsBareFileName(file) && std::find(files.begin(), files.end(), file) == files.end()) files.push_back(file);
    }
    return files;
}

std::vector<std::string> ProjectTrueTypeFontFiles(const CPavimoDoc& document) {
    const CDocumentChunks* chunks = document.GetChunks();
    if (chunks == nullptr || g_pProjectMgr == nullptr) return {};
    return TrueTypeFontFilesOfTable(chunks->chunks.trueTypeFonts, *g_pProjectMgr);
}

std::vector<ProjectSvgFile> ProjectSvgFiles(const CPavimoDoc& document) {
    const CDocumentChunks* chunks = document.GetChunks();
    if (chunks == nullptr) return {};
    std::vector<ProjectSvgFile> files;
    // Ordinary pages come before special ones. Paths are not compared, so a file used by two pages
    // appears twice.
    for (const CPageVector* list : {static_cast<const CPageVector*>(&chunks->chunks.pages),
                                    static_cast<const CPageVector*>(&chunks->chunks.specialPages)})
        for (const CPageData* page : *list)
            if (page != nullptr && !page->GetSvgFilePath().empty() && page->HasSvgShapes())
                files.push_back({page->GetSvgFilePath(), SizeOnDisk(page->GetSvgFilePath())});
    return files;
}

std::vector<std::string> ProjectSvgFilePaths(const CPavimoDoc& document) {
    std::vector<std::string> paths;
    for (const ProjectSvgFile& file : ProjectSvgFiles(document)) paths.push_back(file.path);
    return paths;
}

std::string WindowsFontsFolder() {
    char folder[MAX_PATH] = {};
    const UINT length = GetWindowsDirectory(folder, sizeof folder);
    // When the buffer is too small the call returns the size it needs, not a length, so such a
    // value must not be used to build the string.
    if (length == 0 || length >= sizeof folder) return {};
    return win32::joinPath(std::string(folder, length), "Fonts") + "/";
}
