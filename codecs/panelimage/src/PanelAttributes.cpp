/*
 * Looks up tuning values for a panel model in an INI-style attribute file. The project's panel
 * record supplies the model name and firmware version, the name picks the file and the version
 * picks the section. When a section lacks the key, the search steps down through the file's
 * version list, and each failure on the way ends in the caller's default.
 */
#include "PanelAttributes.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "DriverBinding.h"
#include "ProjectFields.h"
#include "ProjectSetupBlocks.h"
#include "win32/ini.h"
#include "win32/memory.h"

namespace saveget {
namespace {

// Marks a key as absent, so a stored value of -777 reads as missing too.
constexpr int kNotThere = -777;
constexpr DWORD kVersionsText = 4048;
constexpr std::size_t kModelName = 20;

// The version is padded to four digits: 350 reads section "Attributes.v0350".
int readVersion(const std::string& file, int version, const char* key) {
    char section[32];
    std::snprintf(section, sizeof section, "Attributes.v%04d", version);
    return static_cast<int>(GetPrivateProfileInt(section, key, kNotThere, file.c_str()));
}

// "v0300, v0350,v0400": each entry without its leading blanks, zeros and 'v's.
std::vector<int> listedVersions(const std::string& file) {
    std::vector<char> text(kVersionsText + 1, '\0');
    GetPrivateProfileString("Attributes", "Versions", "", text.data(), kVersionsText, file.c_str());
    std::vector<int> versions;
    const char* p = text.data();
    if (!*p) return versions;
    while (true) {
        const char* end = std::strchr(p, ',');
        std::string token(p, end ? end : p + std::strlen(p));
        // Skipping zeros as well means an entry of only zeros finds no first character and counts
        // as version 0.
        const auto first = token.find_first_not_of(" \t0v");
        versions.push_back(first == std::string::npos ? 0 : std::atoi(token.c_str() + first));
        if (!end) break;
        p = end + 1;
    }
    return versions;
}

}  // namespace

std::string PanelAttributeFile(const std::string& folder, const std::string& model) {
    if (model.empty() || model.find_first_of("/\\") != std::string::npos || model.find("..") != std::string::npos)
        return {};
    return folder + "Panels/" + model + ".dat";
}

int PanelAttributeFromFile(const std::string& file, int version, const char* key, int defaultValue) {
    int value = readVersion(file, version, key);
    if (value != kNotThere) return value;
    const std::vector<int> versions = listedVersions(file);
    int current = version;
    while (true) {
        // Expects the list in ascending order. With 300, 350 and 400 listed, version 375 stops at
        // 400 and steps back to 350, then to 300, then gives up. Each step goes strictly lower, so
        // the loop ends.
        const auto at = std::find_if(versions.begin(), versions.end(), [&](int v) { return v >= current; });
        // the first listed version has nothing below it, and a version above
        // every listed one has no entry to stand before
        if (at == versions.end() || at == versions.begin()) return defaultValue;
        current = *(at - 1);
        value = readVersion(file, current, key);
        if (value != kNotThere) return value;
    }
}

int GetPanelAttribute(const sPROJECT& project, const char* key, int defaultValue) {
    // records read from a disk body are shorter than the editor's own
    const auto info = win32::resolve(projectDword(project, project::kPanelInfo));
    // A record that stops at or before the name's offset has no model to look up.
    if (info.size() <= kModelName) return defaultValue;
    // A name without a terminating zero runs to the end of the record.
    const auto nameEnd = std::find(info.begin() + kModelName, info.end(), BYTE{0});
    const std::string model(info.begin() + kModelName, nameEnd);
    const std::string folder = CodecModuleFolder();
    if (folder.empty()) return defaultValue;
    const std::string file = PanelAttributeFile(folder, model);
    if (file.empty()) return defaultValue;
    // Major 3 and minor 50 give 350, the form the section names use.
    const int version = info[panelinfo::kVersionMajor] * 100 + info[panelinfo::kVersionMinor];
    return PanelAttributeFromFile(file, version, key, defaultValue);
}

ReadOptimisationLimits OptimisationLimits(const sPROJECT& project) {
    if (IsNetworkProject(project)) return {};
    return {GetPanelAttribute(project, "MaxNumberOptimizedMessages", kDefaultMaxMessages),
            GetPanelAttribute(project, "MaxLengthOfOptimizedMessages", kDefaultMaxLength)};
}

}  // namespace saveget
