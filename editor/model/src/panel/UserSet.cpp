/*
 * Reads and writes settings in userset.dat, an ini file with a section for the display type, taken
 * from the given folder or, if that is empty, from the model folder.
 */
#include "model/panel/UserSet.h"

#include "IniRangeNumbers.h"
#include "model/panel/PanelFile.h"
#include "model/panel/PanelMap.h"
#include "win32/ini.h"
#include "win32/path.h"

namespace panelfiles {

CUserSet::CUserSet(int displayType, const std::string& folder)
    : path_(win32::joinPath(folder.empty() ? ModelFolder() : folder, "userset.dat")),
      section_(model::FormatDisplayTypeSection(displayType)) {}

std::optional<std::string> CUserSet::GetString(const char* key) const {
    // An empty text gives nullopt, and at most 255 characters are taken.
    std::array<char, 256> buffer{};
    GetPrivateProfileString(section_.c_str(), key, "", buffer.data(), buffer.size(), path_.c_str());
    if (buffer[0] == '\0') return std::nullopt;
    return std::string(buffer.data());
}

bool CUserSet::WriteString(const char* key, const char* text) const {
    return WritePrivateProfileString(section_.c_str(), key, text, path_.c_str()) != FALSE;
}

std::optional<std::array<LONG, 3>> CUserSet::GetColor(const char* key) const {
    std::array<LONG, 5> numbers{};
    if (GetIniRangeNumbers(path_.c_str(), section_.c_str(), key, "", numbers.data(), numbers.size()) != 0)
        return std::nullopt;
    // The colour must be led by 1 and 3: the numbers 1, 3, 10, 20, 30 give 10, 20, 30, while
    // another lead gives nullopt.
    if (numbers[0] != 1 || numbers[1] != 3) return std::nullopt;
    return std::array<LONG, 3>{numbers[2], numbers[3], numbers[4]};
}

}  // namespace panelfiles
