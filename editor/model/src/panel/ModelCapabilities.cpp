#include "model/panel/ModelCapabilities.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace panelfiles {

namespace {

constexpr std::size_t kModelNameLength = 63;

template <typename T>
bool take(const std::optional<T>& read, LONG& out) {
    if (!read) return false;
    out = static_cast<LONG>(*read);
    return true;
}

bool support(const CPanelFile& file, const char* key, LONG& value, int version) {
    return file.GetSupport(key, version, value, true);
}

bool shortValue(const CPanelFile& file, const char* key, LONG& value, int version) {
    const auto read = file.GetInt(key, version);
    return take(read ? std::optional<SHORT>(static_cast<SHORT>(*read)) : std::nullopt, value);
}

struct NamedItem {
    std::string name;
    LONG number = 0;
};

struct NamedList {
    std::vector<NamedItem> items;
    int defaultIndex = 0;
};

std::optional<NamedList> colours(const CPanelFile& file) {
    const auto text = file.GetString("Colors", CPanelFile::kDisplay);
    if (!text) return std::nullopt;
    NamedList list;
    std::string items = *text;
    const std::size_t colon = items.rfind(':');
    if (colon != std::string::npos) {
        list.defaultIndex = static_cast<int>(std::strtol(items.c_str() + colon + 1, nullptr, 10));
        items.erase(colon);
    }
    std::size_t start = 0;
    while (start <= items.size()) {
        const std::size_t end = std::min(items.find('|', start), items.size());
        const std::string item = items.substr(start, end - start);
        const std::size_t semicolon = item.find(';');
        NamedItem named;
        named.name = item.substr(0, semicolon);
        named.name.erase(std::remove(named.name.begin(), named.name.end(), '"'), named.name.end());
        if (semicolon != std::string::npos) named.number = std::strtol(item.c_str() + semicolon + 1, nullptr, 10);
        list.items.push_back(std::move(named));
        start = end + 1;
    }
    return list;
}

}  // namespace

bool GetPanelModelName(const CPanelFile& file, std::string& name) {
    const auto read = file.GetString("ModelName", CPanelFile::kModel);
    if (!read) return false;
    name = read->substr(0, kModelNameLength);
    return true;
}

bool GetPanelMfgCode(const CPanelFile& file, LONG& code) { return take(file.GetInt("MfgCode", CPanelFile::kModel), code); }

bool GetPanelTouchscreenSupport(const CPanelFile& file, LONG& value) {
    return support(file, "TouchscreenSupport", value, CPanelFile::kDisplay);
}

#define PANEL_SUPPORT(Name, Key) \
    bool Name(const CPanelFile& file, LONG& value, int version) { return support(file, Key, value, version); }
PANEL_SUPPORT(GetPanelTrendSupport, "TrendSupport")
PANEL_SUPPORT(GetPanelInstrumentSupport, "InstrumentSupport")
PANEL_SUPPORT(GetPanelMultiLanguageSupport, "MultiLanguageSupport")
PANEL_SUPPORT(GetPanelReportPrintoutSupport, "ReportPrintoutSupport")
PANEL_SUPPORT(GetPanelNiceFontsSupport, "NiceFontsSupport")
PANEL_SUPPORT(GetPanelTextObjectSupport, "TextObjectSupport")
PANEL_SUPPORT(GetPanelOOTCSupport, "OOTCSupport")
PANEL_SUPPORT(GetPanelForthSupport, "ForthSupport")
PANEL_SUPPORT(GetPanelExtDataEntrySupport, "ExtDataEntrySupport")
PANEL_SUPPORT(GetPanelScreenSaverSupport, "ScreenSaverSupport")
PANEL_SUPPORT(GetPanelGatewaySupport, "GatewaySupport")
PANEL_SUPPORT(GetPanelObject256ColorSupport, "Object256ColorSupport")
#undef PANEL_SUPPORT

bool GetPanelMaxTrendBuffersOnPage(const CPanelFile& file, LONG& value, int version) {
    return shortValue(file, "MaxTrendBuffersOnPage", value, version);
}

bool GetPanelMaxTrendCurvesOnTrendWindows(const CPanelFile& file, LONG& value, int version) {
    return shortValue(file, "MaxTrendCurvesOnTrendWindows", value, version);
}

bool GetPanelImSupport(const CPanelFile& file, LONG& bytes, int version) {
    return take(file.GetSize("imSupport", version), bytes);
}

bool GetPanelRecipeSize(const CPanelFile& file, LONG& bytes, int version) {
    return take(file.GetSize("RecipeSize", version), bytes);
}

bool GetPanelRecipeSizeNetwork(const CPanelFile& file, LONG& bytes, int version) {
    return take(file.GetSize("RecipeSizeNetwork", version), bytes);
}

bool IsPanelVersionListed(const CPanelFile& file, int version) { return file.IsVersionListed(version); }

bool GetPanelPreviousVersion(const CPanelFile& file, int& version) {
    const auto previous = file.PreviousVersion(version);
    if (previous) version = *previous;
    return previous.has_value();
}

bool GetPanelNextVersion(const CPanelFile& file, int& version) {
    const auto next = file.NextVersion(version);
    if (next) version = *next;
    return next.has_value();
}

int GetPanelLatestVersion(const CPanelFile& file) { return file.LatestVersion(); }

bool GetPanelMemoryType(const CPanelFile& file, LONG& type) {
    const auto text = file.GetString("MemoryType", CPanelFile::kAttributes);
    if (!text) return false;
    type = *text == "SSFDC;1" ? 1 : 0;
    return true;
}

void GetPanelColorNames(const CPanelFile& file, std::vector<std::string>& names) {
    if (const auto list = colours(file))
        for (const NamedItem& item : list->items) names.push_back(item.name);
}

bool HasPanelColorValue(const CPanelFile& file, LONG number) {
    const auto list = colours(file);
    return list && std::any_of(list->items.begin(), list->items.end(),
                               [&](const NamedItem& item) { return item.number == number; });
}

bool GetPanelColorMode(const CPanelFile& file, LONG& mode) {
    if (const auto list = colours(file)) {
        // A default index past the items names no colour.
        if (list->defaultIndex < 0 || list->defaultIndex >= static_cast<int>(list->items.size())) return false;
        mode = list->items[list->defaultIndex].number;
        return true;
    }
    if (!file.Displays().GetString("ExtSemiGraphics")) return false;
    mode = file.Displays().ColourCount();
    return true;
}

bool GetPanelNCode(const CPanelFile& file, LONG& value) { return take(file.Displays().GetInt("NCode"), value); }
bool GetPanelRows(const CPanelFile& file, LONG& value) { return take(file.Displays().GetInt("Rows"), value); }
bool GetPanelColumns(const CPanelFile& file, LONG& value) { return take(file.Displays().GetInt("Columns"), value); }
bool GetPanelCharWidth(const CPanelFile& file, LONG& value) { return take(file.Displays().GetInt("CharWidth"), value); }
bool GetPanelCharHeight(const CPanelFile& file, LONG& value) {
    return take(file.Displays().GetInt("CharHeight"), value);
}
bool GetPanelBargraphStart(const CPanelFile& file, LONG& value) {
    return take(file.Displays().GetInt("BargraphStart"), value);
}

namespace {
bool attribute(const CPanelFile& file, const char* word, LONG& value) {
    if (!file.Displays().GetString("Attributes")) return false;
    value = file.Displays().HasAttribute("Attributes", word) ? 1 : 0;
    return value != 0;
}
}  // namespace

bool GetPanelHighlight(const CPanelFile& file, LONG& value) { return attribute(file, "Highlight", value); }
bool GetPanelBlink(const CPanelFile& file, LONG& value) { return attribute(file, "Blink", value); }
bool GetPanelReverse(const CPanelFile& file, LONG& value) { return attribute(file, "Reverse", value); }

bool GetPanelExtSemiGraphics(const CPanelFile& file, int item, LONG& value) {
    if (item < 0 || item > 5 || !file.Displays().GetString("ExtSemiGraphics")) return false;
    value = file.Displays().IsListItemSet("ExtSemiGraphics", item) ? 1 : 0;
    return true;
}

bool GetPanelTouchGridColumns(const CPanelFile& file, LONG& value) { return take(file.Displays().GetTouchColumns(), value); }
bool GetPanelTouchGridRows(const CPanelFile& file, LONG& value) { return take(file.Displays().GetTouchRows(), value); }
bool GetPanelTouchScreenType(const CPanelFile& file, LONG& value) { return take(file.Displays().GetTouchType(), value); }
bool GetPanelTouchFlag(const CPanelFile& file, LONG& value) { return take(file.Displays().GetTouchFlag(), value); }
bool HasPanelGridlessTouch(const CPanelFile& file) { return file.Displays().HasGridlessTouch(); }

bool GetPanelDownloadChars(const CPanelFile& file, LONG* numbers, int capacity) {
    const auto text = file.Displays().GetString("DownloadChar");
    return text && model::ParseRangeNumbers(text->c_str(), numbers, capacity);
}

bool GetPanelColor(const CPanelFile& file, const char* key, std::array<LONG, 3>& colour) {
    const auto text = file.Displays().GetString(key);
    if (!text) return false;
    colour = model::ParseColorTriple(text->c_str());
    return true;
}

bool GetPanelDisplaySection(const CPanelFile& file, std::string& section) {
    section = file.Displays().Section();
    return true;
}

bool GetPanelFontKeys(const CPanelFile& file, std::vector<std::string>& keys) {
    keys = file.Displays().GetFontSectionKeys();
    return !keys.empty();
}

bool GetPanelFontValue(const CPanelFile& file, const char* key, std::string& value) {
    const auto read = file.Displays().GetFontValue(key);
    if (!read) return false;
    value = *read;
    return true;
}

}  // namespace panelfiles
