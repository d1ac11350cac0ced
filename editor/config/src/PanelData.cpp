#include "config/PanelData.h"

#include <string_view>

#include "UtilityFrame.h"
#include "win32/ini.h"
#include "win32/memory.h"
#include "win32/messagebox.h"

namespace {

std::vector<PanelDisplayEntry>& table() {
    static std::vector<PanelDisplayEntry> displays;
    return displays;
}

// The section's "key=value" lines, which GetPrivateProfileSection hands out
// separated by zeros.
std::vector<std::pair<std::string, std::string>> sectionEntries(LPCSTR section, LPCSTR file) {
    std::vector<char> buffer(32768);
    const DWORD length = GetPrivateProfileSection(section, buffer.data(), static_cast<DWORD>(buffer.size()), file);
    std::vector<std::pair<std::string, std::string>> entries;
    for (DWORD at = 0; at < length && buffer[at] != '\0';) {
        const std::string_view line(buffer.data() + at);
        at += static_cast<DWORD>(line.size()) + 1;
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos || equals == 0) continue;
        entries.emplace_back(std::string(line.substr(0, equals)), std::string(line.substr(equals + 1)));
    }
    return entries;
}

WORD readWord(const std::string& section, LPCSTR key, int fallback, LPCSTR file) {
    return static_cast<WORD>(GetPrivateProfileInt(section.c_str(), key, fallback, file));
}

}  // namespace

int InitPanelData(HINSTANCE, LPCSTR displaysIniPath) {
    // The utility library, and the codecs through it, allocate image blocks
    // with the program's allocator.
    SetAppFmalloc(&AppFmallocExport);
    table().clear();
    for (const auto& [key, value] : sectionEntries("Panel Model1", displaysIniPath)) {
        PanelDisplayEntry entry;
        // Section names of the display records are at most 9 characters.
        entry.section = key.substr(0, 9);
        entry.name = value.substr(0, 79);
        entry.code = readWord(entry.section, "NCode", 1, displaysIniPath);
        entry.rows = readWord(entry.section, "Rows", 2, displaysIniPath);
        entry.columns = readWord(entry.section, "Columns", 40, displaysIniPath);
        entry.charWidth = readWord(entry.section, "CharWidth", 6, displaysIniPath);
        entry.charHeight = readWord(entry.section, "CharHeight", 8, displaysIniPath);
        table().push_back(entry);
    }
    if (table().empty()) {
        MessageBox(nullptr, "Cannot find display definitions", nullptr, MB_OK | MB_ICONSTOP);
        return 0;
    }
    return 1;
}

const std::vector<PanelDisplayEntry>& GetPanelDisplays() { return table(); }

void FreePanelData() {
    table().clear();
    table().shrink_to_fit();
}
