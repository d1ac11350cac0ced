/*
 * Finds the description file of a panel model and reads the firmware versions listed in such a
 * file. A folder that cannot be opened, or a missing value, leads to an empty result.
 */
#include "shell/PanelModelFiles.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "win32/ini.h"

namespace {

constexpr int kGenericModel = -1;
// Differs from the generic number, so a file without a model number is not taken for the generic
// one.
constexpr int kNoModel = -2;

int ModelNumberOf(const std::string& file) {
    return static_cast<int>(GetPrivateProfileInt("Model", "MfgCode", kNoModel, file.c_str()));
}

}  // namespace

std::string FindPanelModelFile(int modelNumber, const std::string& programFolder) {
    std::error_code error;
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(programFolder) / "Panels", error))
        if (entry.is_regular_file(error) && entry.path().extension() == ".dat") files.push_back(entry.path().string());
    // Directory order is unspecified; sorting makes the choice between duplicate numbers
    // repeatable.
    std::sort(files.begin(), files.end());
    std::string generic;
    for (const std::string& file : files) {
        const int number = ModelNumberOf(file);
        if (number == modelNumber) return file;
        if (number == kGenericModel && generic.empty()) generic = file;
    }
    return generic;
}

std::vector<int> ListFirmwareVersions(const std::string& panelFile) {
    char text[1024] = {};
    GetPrivateProfileString("Attributes", "Versions", "", text, sizeof text, panelFile.c_str());
    std::string list = text;
    // Anything from the first colon on is dropped: "v450|V451|x:rest" gives 450 and 451.
    list = list.substr(0, list.find(':'));
    std::vector<int> versions;
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t end = std::min(list.find('|', start), list.size());
        const std::string item = list.substr(start, end - start);
        // Needs a "v" and one to five digits, which also keeps std::stoi from overflowing.
        const bool valid = item.size() > 1 && (item[0] == 'v' || item[0] == 'V') && item.size() <= 6 &&
                           std::all_of(item.begin() + 1, item.end(), [](unsigned char c) { return std::isdigit(c); });
        if (valid) versions.push_back(std::stoi(item.substr(1)));
        start = end + 1;
    }
    return versions;
}
