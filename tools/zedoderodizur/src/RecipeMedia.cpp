#include "RecipeMedia.h"

#include <stdlib.h>

#include <filesystem>

#include "zedoderodizur/resource.h"

namespace {

const char* const kDataFile = "recipe.dat";
const char* const kStickDataFile = "RECIPE.DAT";
const char* const kDescriptionFile = "recipefielddesc.dat";
const char* const kStickDescriptionFile = "rcpfdsc.dat";
constexpr int kGenericFileType = 64;

std::string fetch(int linkKind, CMirSSFDC& card, const CUsbStick& stick, const char* name) {
    return linkKind == kLinkMemoryCard ? card.UploadFromCard(name) : stick.CopyFromStick(name);
}

// The field description of the medium; on a stick the short name when the
// long one is missing.
std::string fetchDescription(int linkKind, CMirSSFDC& card, const CUsbStick& stick) {
    std::string path = fetch(linkKind, card, stick, kDescriptionFile);
    if (path.empty() && linkKind == kLinkUsbStick) path = stick.CopyFromStick(kStickDescriptionFile);
    return path;
}

// A private folder for the written "recipe.dat": the card program names the
// card file after it, and a fixed path in the shared temporary folder could
// be taken over by another user.
std::string privateFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kelo-recipeXXXXXX").string();
    return ::mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
}

void removeFile(const std::string& path) {
    std::error_code error;
    if (!path.empty()) std::filesystem::remove(path, error);
}

}  // namespace

UINT UploadRecipesFromMedia(int linkKind, const std::string& textPath, CMirSSFDC& card, const CUsbStick& stick,
                            RecipeTextUi& ui, const std::string& pluginFolder) {
    const std::string data = fetch(linkKind, card, stick, kDataFile);
    const std::string description = fetchDescription(linkKind, card, stick);
    CRecipe recipe;  // keeps the default separator ","
    const bool written = recipe.ExportFilesToCsv(textPath, data, description, ui, pluginFolder);
    removeFile(data);
    removeFile(description);
    return written ? IDS_LARGE_RECIPES_UPLOAD_DONE : IDS_UPLOAD_ERROR;
}

UINT DownloadRecipesToMedia(int linkKind, const std::string& textPath, CMirSSFDC& card, const CUsbStick& stick,
                            RecipeTextUi& ui, const std::string& pluginFolder) {
    const std::string description = fetchDescription(linkKind, card, stick);
    const std::string folder = privateFolder();
    CRecipe recipe;
    const std::string written = folder.empty() ? "" : recipe.ImportCsvToFile(textPath, description, folder, ui, pluginFolder);
    BOOL taken = FALSE;
    if (!written.empty())
        taken = linkKind == kLinkMemoryCard ? card.DownloadToCard(written, kGenericFileType)
                                            : stick.CopyToStick(written, kStickDataFile);
    removeFile(written);
    removeFile(folder);
    removeFile(description);
    return taken ? IDS_LARGE_RECIPE_DOWNLOAD_DONE : IDS_RECIPE_DOWNLOAD_ERROR;
}
