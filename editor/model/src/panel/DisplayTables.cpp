/*
 * Builds two in-memory tables, panel displays and touchscreen types, from the sections of an INI
 * file. A key in the model list doubles as the name of the section that describes that panel.
 * LoadPanelModels has to run before LoadTouchScreens, because the second one goes back over the
 * display records and completes their touch grid and flag. Both loaders empty their table first,
 * so a failed load leaves it empty.
 */
#include "model/panel/DisplayTables.h"

#include <array>
#include <cstring>
#include <string>

#include "model/panel/PanelFile.h"
#include "win32/ini.h"
#include "win32/messagebox.h"

namespace panelfiles {

namespace {

// The section names of the display records hold 9 characters and their end.
constexpr std::size_t kSectionNameLength = sizeof(sDISPLAYREC::sectionName) - 1;
// One byte less than the field, so that a name of full length still ends with a zero in the zeroed
// record.
constexpr std::size_t kDisplayNameLength = sizeof(sDISPLAYREC::modelName) - 1;
constexpr DWORD kKeyListSize = 1024;

// The table is a local static, built on first use, so it is ready even when called during the
// start-up of another module.
std::vector<sDISPLAYREC>& displays() {
    static std::vector<sDISPLAYREC> table;
    return table;
}

std::vector<TouchScreenEntry>& touchScreens() {
    static std::vector<TouchScreenEntry> table;
    return table;
}

// The size is the number of characters wanted; one more is reserved for the closing zero. Longer
// values are cut, and a missing key gives an empty string.
std::string readText(const char* section, const char* key, DWORD size, const char* file) {
    std::vector<char> buffer(size + 1);
    GetPrivateProfileString(section, key, "", buffer.data(), static_cast<DWORD>(buffer.size()), file);
    return buffer.data();
}

// The fallback applies when the key is missing. Values are cut to 16 bits, so 65537 becomes 1.
WORD readWord(const char* section, const char* key, int fallback, const char* file) {
    return static_cast<WORD>(GetPrivateProfileInt(section, key, fallback, file));
}

void warn(const char* text) { MessageBox(nullptr, text, nullptr, MB_OK | MB_ICONWARNING); }

void readSemiGraphics(sDISPLAYREC& record, const char* section, const char* file) {
    constexpr WORD kSemiGraphicsBits =
        kDisplayGraphics | kDisplaySemiGraphics1 | kDisplaySemiGraphics2 | kDisplaySemiGraphics3 | kDisplaySemiGraphics4;
    std::array<LONG, 6> numbers{};
    int count = 0;
    const std::string text = readText(section, "ExtSemiGraphics", 255, file);
    // The checks treat count as the number of values from numbers[2] on: three fill numbers[2] to
    // numbers[4], and a fourth fills numbers[5]. Text that fails them clears all semigraphics bits
    // and kDisplayGraphics.
    if (!model::ParseRangeNumbers(text.c_str(), numbers.data(), static_cast<int>(numbers.size()), &count) ||
        numbers[0] < 1 || count < 3) {
        record.displayFlags &= static_cast<WORD>(~kSemiGraphicsBits);
        return;
    }
    const auto set = [&](WORD bit, bool on) {
        record.displayFlags = static_cast<WORD>(on ? record.displayFlags | bit : record.displayFlags & ~bit);
    };
    set(kDisplaySemiGraphics1, numbers[2] != 0);
    set(kDisplaySemiGraphics2, numbers[3] != 0);
    set(kDisplaySemiGraphics3, numbers[4] != 0);
    set(kDisplaySemiGraphics4, count == 4 && numbers[5] != 0);
    // Any of the first three sets implies kDisplayGraphics; the fourth alone does not. Values 1,
    // 0, 0 set kDisplaySemiGraphics1 and kDisplayGraphics.
    if (record.displayFlags & (kDisplaySemiGraphics1 | kDisplaySemiGraphics2 | kDisplaySemiGraphics3))
        record.displayFlags |= kDisplayGraphics;
}

void readTouchGrid(sDISPLAYREC& record, const char* section, const char* file) {
    std::array<LONG, 4> numbers{};
    int count = 0;
    const std::string text = readText(section, "TSGrid", 255, file);
    if (model::ParseRangeNumbers(text.c_str(), numbers.data(), static_cast<int>(numbers.size()), &count) &&
        count >= 2 && numbers[2] >= 1 && numbers[3] >= 1) {
        record.touchColumns = static_cast<WORD>(numbers[2]);
        record.touchRows = static_cast<WORD>(numbers[3]);
        record.displayFlags |= kDisplayTouch;
    }
    // TSType has the last word on the touch flag. When it is missing or -1 the flag is cleared
    // even after a valid TSGrid, though the grid size stays in the record; type 0 counts as a
    // touch panel.
    const int type = static_cast<int>(GetPrivateProfileInt(section, "TSType", -1, file));
    if (type == -1) {
        record.displayFlags &= static_cast<WORD>(~kDisplayTouch);
    } else {
        record.displayFlags |= kDisplayTouch;
        record.touchType = static_cast<WORD>(type);
    }
}

}  // namespace

bool LoadPanelModels(const char* file) {
    displays().clear();
    const std::vector<std::string> keys = model::ProfileKeyNames("Panel Model1", file, kKeyListSize);
    if (keys.empty()) {
        warn("Cannot find display definitions");
        return false;
    }
    std::vector<sDISPLAYREC>& table = displays();
    table.reserve(keys.size() + 1);
    for (const std::string& key : keys) {
        // A longer key cannot name its section in the record; cut, it would
        // name another one.
        if (key.size() > kSectionNameLength) continue;
        sDISPLAYREC record{};
        const std::string name = readText("Panel Model1", key.c_str(), kDisplayNameLength, file);
        std::memcpy(record.modelName, name.data(), std::min(name.size(), kDisplayNameLength));
        std::memcpy(record.sectionName, key.data(), key.size());
        const char* section = key.c_str();
        // The third argument stands in for a missing key, so a section without these entries
        // describes a panel of 2 rows by 40 columns with characters of 6 by 8.
        record.displayType = readWord(section, "NCode", 1, file);
        record.rows = readWord(section, "Rows", 2, file);
        record.columns = readWord(section, "Columns", 40, file);
        record.charWidth = readWord(section, "CharWidth", 6, file);
        record.charHeight = readWord(section, "CharHeight", 8, file);
        const std::string attributes = readText(section, "Attributes", 127, file);
        // The words are searched for anywhere in the text, so their order and separators do not
        // matter, but upper and lower case do.
        if (attributes.find("Highlight") != std::string::npos) record.displayFlags |= kDisplayHighlight;
        if (attributes.find("Blink") != std::string::npos) record.displayFlags |= kDisplayBlink;
        if (attributes.find("Reverse") != std::string::npos) record.displayFlags |= kDisplayReverse;
        readSemiGraphics(record, section, file);
        readTouchGrid(record, section, file);
        table.push_back(record);
    }
    return true;
}

bool LoadTouchScreens(const char* file) {
    touchScreens().clear();
    const std::vector<std::string> keys = model::ProfileKeyNames("Touchscreens", file, kKeyListSize);
    if (keys.empty()) {
        warn("Cannot find touchscreen definitions.");
        return false;
    }
    std::vector<TouchScreenEntry>& entries = touchScreens();
    for (const std::string& key : keys) {
        // A line that cannot be read still adds its entry, with all fields zero, so the table
        // keeps one entry per key in file order.
        TouchScreenEntry entry{};
        std::array<LONG, 7> numbers{};
        int count = 0;
        const std::string text = readText("Touchscreens", key.c_str(), 255, file);
        if (model::ParseRangeNumbers(text.c_str(), numbers.data(), static_cast<int>(numbers.size()), &count) &&
            numbers[0] >= 1 && count >= 4) {
            entry.type = numbers[2];
            entry.columns = numbers[3];
            entry.rows = numbers[4];
            entry.flags = numbers[5] != 0 ? 1 : 0;
        }
        entries.push_back(entry);
    }
    // Records without a matching type keep the grid read from TSGrid. Otherwise the first matching
    // entry replaces it, with 0 standing for the panel's own text size: columns 0 and rows 4 on a
    // panel of 8 rows by 40 columns give a grid of 40 by 4.
    for (sDISPLAYREC& record : displays()) {
        if (!(record.displayFlags & kDisplayTouch)) continue;
        for (const TouchScreenEntry& entry : entries) {
            // touchType is stored unsigned, so the cast restores a negative type: -2 is held as
            // 65534 and compares as -2 again.
            if (entry.type != static_cast<SHORT>(record.touchType)) continue;
            record.touchColumns = static_cast<WORD>(entry.columns ? entry.columns : record.columns);
            record.touchRows = static_cast<WORD>(entry.rows ? entry.rows : record.rows);
            if (entry.flags & 1)
                record.displayFlags |= kDisplayTouchFlag;
            else
                record.displayFlags &= static_cast<WORD>(~kDisplayTouchFlag);
            break;
        }
    }
    return true;
}

// The references stay valid for the life of the program, but pointers to single records do not
// survive another load or FreeDisplayTables.
const std::vector<sDISPLAYREC>& PanelDisplays() { return displays(); }
const std::vector<TouchScreenEntry>& TouchScreens() { return touchScreens(); }

// Clearing alone would keep the reserved memory; shrink_to_fit asks for its release. The tables
// can be loaded again afterwards.
void FreeDisplayTables() {
    displays().clear();
    displays().shrink_to_fit();
    touchScreens().clear();
    touchScreens().shrink_to_fit();
}

}  // namespace panelfiles
