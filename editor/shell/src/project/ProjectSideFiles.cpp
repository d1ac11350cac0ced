/*
 * Names, lists, writes and deletes the files that accompany a project: the SVG pages with their
 * ".svg-proj" list, and the side files of a memory card. It also builds an empty image metafile in
 * memory. File names come from the base name of the document path, so writing and deleting must be
 * given the same path to meet the same files. Folders are put directly in front of file names and
 * must therefore end in a slash, as FolderOfPath returns them.
 */
#include "shell/project/ProjectSideFiles.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "shell/document/SpecialPageTable.h"
#include "win32/file.h"
#include "win32/time.h"

namespace {

// Page numbers above this one are special pages and get an "SP" name.
constexpr int kLastOrdinaryPage = 32811;
constexpr char kMetafileName[] = "PavImgMF.dat";

namespace fs = std::filesystem;

// Backslashes become slashes, because std::filesystem does not treat a backslash as a separator on
// every platform and would take a whole Windows path for one file name.
std::string NativePath(const std::string& path) {
    std::string native = path;
    std::replace(native.begin(), native.end(), '\\', '/');
    return native;
}

std::string BaseNameOf(const std::string& path) { return fs::path(NativePath(path)).stem().string(); }

void RemoveIfThere(const std::string& path) {
    std::error_code ignored;
    // The error code keeps remove from throwing; a file that is missing or cannot be deleted is
    // passed over.
    fs::remove(fs::path(NativePath(path)), ignored);
}

// base + "P" + three digits + ".svg", any case of the letters: a user's
// "PlantPhoto.svg" beside a project "Plant" is not one.
bool IsPageSvgFile(const std::string& name, const std::string& base) {
    constexpr std::size_t kTail = 1 + 3 + 4;
    // The tail has exactly 8 characters, which also makes the fixed positions below valid. For the
    // base "Plant", "PlantP007.svg" has 5 + 8 = 13 characters and passes.
    if (name.size() != base.size() + kTail) return false;
    auto sameText = [](const std::string& a, const std::string& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
        });
    };
    const std::string tail = name.substr(base.size());
    return sameText(name.substr(0, base.size()), base) && std::toupper(static_cast<unsigned char>(tail[0])) == 'P' &&
           std::all_of(tail.begin() + 1, tail.begin() + 4, [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }) &&
           sameText(tail.substr(4), ".svg");
}

void DeletePageSvgFiles(const std::string& folder, const std::string& base) {
    std::error_code error;
    // An empty folder means the current one. A folder that cannot be opened gives an empty
    // iteration through the error code.
    for (const auto& entry : fs::directory_iterator(fs::path(NativePath(folder.empty() ? "." : folder)), error)) {
        if (!entry.is_regular_file(error)) continue;
        if (IsPageSvgFile(entry.path().filename().string(), base)) RemoveIfThere(entry.path().string());
    }
}

std::string NameAfterLastSlash(const std::string& path) {
    const std::string native = NativePath(path);
    const std::size_t slash = native.rfind('/');
    return slash == std::string::npos ? native : native.substr(slash + 1);
}

template <typename T>
std::size_t Put(BYTE* block, std::size_t at, T value) {
    std::memcpy(block + at, &value, sizeof value);
    return at + sizeof value;
}

}  // namespace

// Page 7 of "Plant" becomes "PlantP007.svg". Special pages use the index derived from their
// command number, without leading zeros.
std::string GetSvgPageFileName(const std::string& documentPath, int pageNumber) {
    const std::string base = BaseNameOf(documentPath);
    char name[32] = "";
    if (pageNumber > kLastOrdinaryPage)
        std::snprintf(name, sizeof name, "SP%d.svg", SpecialPageIndexFromCommand(pageNumber));
    else
        std::snprintf(name, sizeof name, "P%03d.svg", pageNumber);
    return base + name;
}

std::string BaseNameOfPath(const std::string& path) { return BaseNameOf(path); }

std::string FolderOfPath(const std::string& path) {
    const std::string native = NativePath(path);
    const std::size_t slash = native.rfind('/');
    // The slash stays at the end, so "C:\Jobs\Plant.x" gives "C:/Jobs/". A path without a folder
    // gives an empty string.
    return slash == std::string::npos ? std::string() : native.substr(0, slash + 1);
}

std::vector<std::string> CollectSvgPageFiles(const std::string& folder, const std::string& documentPath,
                                             const std::vector<SvgPage>& pages) {
    std::vector<std::string> files;
    // Two passes put the ordinary pages before the special ones, each group in the order of the
    // given pages. Pages without SVG shapes are left out.
    for (bool special : {false, true})
        for (const SvgPage& page : pages)
            if (page.hasSvgShapes && (page.pageNumber > kLastOrdinaryPage) == special)
                files.push_back(folder + GetSvgPageFileName(documentPath, page.pageNumber));
    return files;
}

std::vector<std::string> WriteSvgPageList(const std::string& folder, const std::string& documentPath,
                                          const std::vector<SvgPage>& pages, SvgExportFlags flags) {
    const std::string base = BaseNameOf(documentPath);
    if (flags.imageExport) {
        // Old page files go first, so a page that has since been removed or lost its shapes leaves
        // no file behind.
        DeletePageSvgFiles(folder, base);
        if (!flags.noList) {
            std::string list;
            for (const std::string& path : CollectSvgPageFiles(folder, documentPath, pages))
                list += NameAfterLastSlash(path) + '\n';
            win32::replaceFileContents(NativePath(folder + base + ".svg-proj"), list);
        }
    }
    // Unlike the list file, the result names each given page in its given order, with or without
    // SVG shapes.
    std::vector<std::string> paths;
    for (const SvgPage& page : pages) paths.push_back(folder + GetSvgPageFileName(documentPath, page.pageNumber));
    return paths;
}

void DeleteSvgFiles(const std::string& folder, const std::string& documentPath, const std::vector<SvgPage>& pages,
                    bool graphicPanel) {
    if (!graphicPanel) return;
    RemoveIfThere(folder + BaseNameOf(documentPath) + ".svg-proj");
    // Only files of the pages passed in are removed, so the page list must still hold the pages
    // whose files should go.
    for (const std::string& path : CollectSvgPageFiles(folder, documentPath, pages)) RemoveIfThere(path);
}

void DeleteCardSideFiles(const std::string& folder, bool panelGraphics) {
    if (panelGraphics) {
        RemoveIfThere(folder + "Graphics.gfx");
        RemoveIfThere(folder + "Alarm_icons.gfx");
    }
    RemoveIfThere(folder + "Recipedefault.dat");
}

// Built in memory: the same bytes a round trip through a temporary file
// gave, without a shared file name in the temporary folder.
BYTE* BuildEmptyImageMetafile(DWORD* outLength) {
    // The caller owns the block and must release it with free. The fields written below come to 63
    // bytes with the 12-letter name, so kEmptyImageMetafileSize must not be smaller; calloc leaves
    // the rest zero.
    auto* block = static_cast<BYTE*>(std::calloc(kEmptyImageMetafileSize, 1));
    if (!block) return nullptr;
    const std::time_t now = win32::currentTime();
    std::tm local{};
    localtime_r(&now, &local);
    const BYTE nameLength = static_cast<BYTE>(std::strlen(kMetafileName));
    std::size_t at = Put<BYTE>(block, 0, 1);
    at = Put<DWORD>(block, at, 0);
    at = Put<BYTE>(block, at, static_cast<BYTE>(local.tm_sec));
    at = Put<BYTE>(block, at, static_cast<BYTE>(local.tm_min));
    at = Put<BYTE>(block, at, static_cast<BYTE>(local.tm_hour));
    at = Put<BYTE>(block, at, static_cast<BYTE>(local.tm_mday));
    // tm counts months from 0 and years from 1900, so both are shifted to calendar values.
    at = Put<BYTE>(block, at, static_cast<BYTE>(local.tm_mon + 1));
    at = Put<WORD>(block, at, static_cast<WORD>(local.tm_year + 1900));
    at = Put<BYTE>(block, at, nameLength);
    std::memcpy(block + at, kMetafileName, nameLength);
    at += nameLength;
    at = Put<DWORD>(block, at, 0);
    at = Put<DWORD>(block, at, kEmptyImageMetafileSize);
    at = Put<WORD>(block, at, 0);
    at = Put<WORD>(block, at, 5);
    at = Put<DWORD>(block, at, 0);
    at = Put<DWORD>(block, at, 0);
    for (int part = 0; part < 4; ++part) {
        at = Put<BYTE>(block, at, 2);
        // The first part has a two-byte value and the other three have four bytes, so the parts
        // take 3 + 5 + 5 + 5 = 18 bytes.
        at = part == 0 ? Put<WORD>(block, at, 0) : Put<DWORD>(block, at, 0);
    }
    if (outLength) *outLength = static_cast<DWORD>(at);
    return block;
}
