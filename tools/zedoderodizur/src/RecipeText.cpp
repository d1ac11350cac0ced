// The recipe text files: the item file (one line per item, one column per
// data set), its transposed "r_" companion, and the card and stick form
// that carries its field description as a hexadecimal tail. Lines are
// written with CR LF and read with or without the CR.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string_view>

#include "HexStream.h"
#include "LargeRecipeData.h"
#include "Recipe.h"
#include "TextExport.h"
#include "win32/file.h"
#include "zedoderodizur/resource.h"

namespace {

const char* const kFormatDataMark = "#FORMATDATA";

std::vector<std::string> readLines(std::ifstream& in) {
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::string format(const std::string& pattern, int a, int b = 0, int c = 0) {
    char text[512];
    std::snprintf(text, sizeof text, pattern.c_str(), a, b, c);
    return text;
}

std::string pageLine(unsigned page, std::size_t sets, const std::string& separator) {
    char head[32];
    std::snprintf(head, sizeof head, "#Page %02u", page);
    std::string line = head + separator + "Item";
    for (std::size_t s = 1; s <= sets; ++s) line += separator + "DS" + std::to_string(s);
    return line + "\n";
}

// The bytes of a value: from the item's offset to the end of its data set.
std::span<const std::uint8_t> valueBytes(const std::uint8_t* set, std::size_t setSize, std::size_t offset) {
    if (offset >= setSize) return {};
    return {set + offset, setSize - offset};
}

// The companion file's path: "r_" before the file's own name.
std::filesystem::path companionPath(const std::string& path) {
    const std::filesystem::path p(path);
    return p.parent_path() / ("r_" + p.filename().string());
}

// How many data sets the header of a page line names ("DS1", "DS2", ...),
// whatever its separator.
std::size_t dataSetLabels(const std::string& line) {
    std::size_t count = 0;
    for (std::size_t at = line.find("DS"); at != std::string::npos; at = line.find("DS", at + 2))
        if (at + 2 < line.size() && std::isdigit(static_cast<unsigned char>(line[at + 2]))) ++count;
    return count;
}

// Number of data sets of a page line: separators after trailing ones are
// dropped, less the one before "Item".
std::size_t setCountOf(std::string line, const std::string& separator) {
    while (line.size() >= separator.size() && line.ends_with(separator)) line.resize(line.size() - separator.size());
    std::size_t count = 0;
    for (std::size_t at = line.find(separator); at != std::string::npos; at = line.find(separator, at + separator.size()))
        ++count;
    return count == 0 ? 0 : count - 1;
}

// Why an item line could not be read, and at which column (counted from 1,
// the type column being the first).
struct LineFault {
    enum Kind { None, Short, Quoted, NotANumber } kind = None;
    std::size_t column = 0;
    explicit operator bool() const { return kind != None; }
};

constexpr std::size_t kFirstValueColumn = 3;

// A spreadsheet quotes a text that holds the separator; read column by column
// it would split and move every later value one data set on.
bool quotedOverSeparator(std::string_view line, std::size_t start, std::string_view separator) {
    if (start >= line.size() || line[start] != '"') return false;
    const std::size_t close = line.find('"', start + 1);
    const std::size_t next = line.find(separator, start);
    return close != std::string_view::npos && next != std::string_view::npos && next < close;
}

// Reads the data sets of one item line into `set(k)` from `pos` (the
// separator before the first value) on.
template <typename SetBytes>
LineFault parseSets(const CRecipeItemDescription& item, const std::string& line, std::size_t pos, std::size_t sets,
                    const std::string& separator, const RecipePlugins& plugins, SetBytes set) {
    // An array takes its length in characters whatever they are.
    const bool raw = item.typeCode == kRecipeText && item.displayFormat != kRecipeTextFormat;
    for (std::size_t k = 0; k < sets; ++k) {
        const std::size_t column = kFirstValueColumn + k;
        if (pos == std::string::npos) return {LineFault::Short, column};
        const std::size_t start = pos + separator.size();
        if (!raw) {
            if (quotedOverSeparator(line, start, separator)) return {LineFault::Quoted, column};
            const std::size_t end = std::min(line.find(separator, start), line.size());
            if (!CRecipe::ReadsAsValue(item, std::string_view(line).substr(start, end - start)))
                return {LineFault::NotANumber, column};
        }
        pos = CRecipe::ParseValueByPlugin(item, line, start, separator, set(k), plugins);
    }
    return {};
}

// Shows the message of a value that cannot be read; a line that runs out of
// columns fails without one.
void reportFault(RecipeTextUi& ui, const LineFault& fault, std::size_t lineNumber) {
    if (fault.kind == LineFault::Quoted)
        ui.Show(format(ui.LoadText(IDS_RECIPE_QUOTED_VALUE), int(lineNumber), int(fault.column)));
    else if (fault.kind == LineFault::NotANumber)
        ui.Show(format(ui.LoadText(IDS_RECIPE_NOT_A_NUMBER), int(lineNumber), int(fault.column)));
}

// Splits off the type and name columns; answers the position of the
// separator before the first value, npos when there is none. A quoted name
// holding the separator is a fault of the second column.
std::size_t readItemColumns(const std::string& line, const std::string& separator, std::string& type,
                            std::string& name, LineFault& fault) {
    const std::size_t typeEnd = line.find(separator);
    type = line.substr(0, typeEnd);
    if (typeEnd == std::string::npos) return typeEnd;
    const std::size_t nameStart = typeEnd + separator.size();
    if (quotedOverSeparator(line, nameStart, separator)) fault = {LineFault::Quoted, 2};
    const std::size_t nameEnd = line.find(separator, nameStart);
    name = line.substr(nameStart, nameEnd == std::string::npos ? std::string::npos : nameEnd - nameStart);
    return nameEnd;
}

// The installed plug-ins of the folder; none when no folder is given.
std::unique_ptr<RecipePluginList> pluginListOf(const std::string& folder) {
    return folder.empty() ? nullptr : std::make_unique<RecipePluginList>(folder);
}

std::string pluginOf(const RecipePluginList* installed, const RecipeFieldItemRecord& record) {
    return installed == nullptr ? std::string() : installed->PathOf(record.protocol);
}

}  // namespace

bool CRecipe::ExportCsv(const std::string& path, RecipeTextUi& ui, const RecipePlugins& plugins) const {
    return writeItemFiles(path, ui, plugins, [](const CRecipePage& p, std::size_t, std::size_t k, std::size_t offset) {
        const std::size_t setStart = std::size_t(p.setSize) * k;
        if (setStart + p.setSize > p.data.size()) return std::span<const std::uint8_t>();
        return valueBytes(p.data.data() + setStart, p.setSize, offset);
    });
}

bool CRecipe::ExportLargeCsv(const std::string& path, RecipeTextUi& ui, const RecipePlugins& plugins,
                             std::span<const std::uint8_t> panelFile) const {
    // The data end where the file's checksum begins.
    const std::size_t dataEnd = panelFile.size() >= kPanelRecipeFileHeaderSize + 2 ? panelFile.size() - 2 : 0;
    return writeItemFiles(path, ui, plugins,
                          [&](const CRecipePage& p, std::size_t pageStart, std::size_t k, std::size_t offset) {
                              const std::size_t setAt = kPanelRecipeFileHeaderSize + pageStart + k * p.setSize;
                              if (setAt >= dataEnd) return std::span<const std::uint8_t>();
                              return valueBytes(panelFile.data() + setAt, std::min<std::size_t>(p.setSize, dataEnd - setAt),
                                                offset);
                          });
}

bool CRecipe::writeItemFiles(const std::string& path, RecipeTextUi& ui, const RecipePlugins& plugins,
                             const ValueSource& valueOf) const {
    std::string items;
    std::string transposed;
    std::size_t pageStart = 0;
    const std::size_t last = std::max<std::size_t>(m_highestPage, m_pageCount);
    for (std::size_t number = 1; number <= last; ++number) {
        const auto page = m_pages.find(std::uint16_t(number));
        const auto described = m_items.find(std::uint16_t(number));
        if (page == m_pages.end() || described == m_items.end()) continue;
        const CRecipePage& p = *page->second;
        items += pageLine(unsigned(number), p.setCount, m_separator);
        char head[32];
        std::snprintf(head, sizeof head, "#Page %02u", unsigned(number));
        std::string types = head, names = "Item";
        std::vector<std::string> sets(p.setCount);
        for (std::size_t k = 0; k < sets.size(); ++k) sets[k] = "DS" + std::to_string(k + 1);
        for (const auto& item : described->second) {
            items += item->GetTypeName() + m_separator + item->name;
            types += m_separator + item->GetTypeName();
            names += m_separator + item->name;
            for (std::size_t k = 0; k < p.setCount; ++k) {
                const std::string value = FormatValueByPlugin(*item, valueOf(p, pageStart, k, item->offset), plugins);
                items += m_separator + value;
                sets[k] += m_separator + value;
            }
            items += "\n";
        }
        transposed += types + "\n" + names + "\n";
        for (const std::string& set : sets) transposed += set + "\n";
        pageStart += p.DataSize();
    }
    if (!win32::replaceFileContents(path, TextModeLines(items))) {
        ui.Show("Can't open file " + path);
        return false;
    }
    const std::filesystem::path second = companionPath(path);
    // The item file alone is no finished export: the caller must hear that
    // the pair is incomplete.
    if (!win32::replaceFileContents(second.string(), TextModeLines(transposed))) {
        ui.Show("Can't open file " + second.string());
        return false;
    }
    return true;
}

bool CRecipe::ImportCsv(const std::string& path, RecipeTextUi& ui, const RecipePlugins& plugins) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ui.Show(path + " was not found.");
        return false;
    }
    const std::vector<std::string> lines = readLines(in);
    std::size_t line = 0;
    std::size_t running = kRecipeImageHeaderSize + kRecipeRecordSize * m_pageCount;
    for (std::size_t read = 0; read < m_pageCount && line < lines.size(); ++read) {
        const std::string& head = lines[line++];
        const std::size_t digit = head.find_first_of("0123456789");
        if (digit == std::string::npos) return false;
        const long number = std::strtol(head.c_str() + digit, nullptr, 10);
        const auto page = m_pages.find(std::uint16_t(number));
        const auto described = m_items.find(std::uint16_t(number));
        if (number < 0 || number > 0xFFFF || page == m_pages.end() || described == m_items.end()) return false;
        CRecipePage& p = *page->second;
        // A page line without the separator was written with another one:
        // read on, every page would lose its data sets. Such a line names its
        // data sets, which the separator finds none of; a line that names
        // none is no page line at all.
        if (head.find(m_separator) == std::string::npos) {
            const std::size_t named = dataSetLabels(head);
            if (named == 0) ui.Show(format(ui.LoadText(IDS_RECIPE_PAGE_EXPECTED), int(line)));
            else ui.Show(format(ui.LoadText(IDS_RECIPE_SET_COUNT), int(line), int(setCountOf(head, m_separator)), int(named)));
            return false;
        }
        const std::size_t sets = std::min<std::size_t>(setCountOf(head, m_separator), 0xFFFF);
        p.dataOffset = std::uint32_t(running);
        p.SetSetCount(std::uint16_t(sets));
        for (const auto& item : described->second) {
            if (line >= lines.size()) return false;
            const std::string& text = lines[line++];
            std::string type, name;
            LineFault fault;
            const std::size_t pos = readItemColumns(text, m_separator, type, name, fault);
            if (fault) {
                reportFault(ui, fault, line);
                return false;
            }
            if (type.starts_with("SF:"))
                item->displayFormat = std::uint8_t(std::strtoul(type.substr(3, 2).c_str(), nullptr, 16));
            item->name = name;
            const auto set = [&](std::size_t k) {
                const std::size_t start = std::size_t(p.setSize) * k + item->offset;
                return item->offset < p.setSize ? std::span<std::uint8_t>(p.data.data() + start, p.setSize - item->offset)
                                                : std::span<std::uint8_t>();
            };
            if (const LineFault fault = parseSets(*item, text, pos, sets, m_separator, plugins, set)) {
                reportFault(ui, fault, line);
                return false;
            }
        }
        running += p.DataSize();
    }
    m_image.assign(GetImageSize(), 0);
    if (!StoreImage()) return false;
    UpdateChecksum();
    return true;
}

bool CRecipe::ExportFilesToCsv(const std::string& textPath, const std::string& dataPath,
                               const std::string& descriptionPath, RecipeTextUi& ui,
                               const std::string& pluginFolder) const {
    CLargeRecipeData files;
    files.Load(dataPath, descriptionPath);
    if (files.m_data.empty() || files.m_description.empty()) return false;
    const std::unique_ptr<RecipePluginList> installed = pluginListOf(pluginFolder);
    std::string text;
    for (std::size_t page = 0; page < files.GetPageCount(); ++page) {
        const std::uint8_t* data = files.GetPageData(page);
        if (data == nullptr) return false;  // a data file shorter than its description
        const std::size_t setSize = files.GetSetSize(page);
        text += pageLine(files.GetPageNumber(page), files.GetSetCount(page), m_separator);
        for (std::size_t index = 0; index < files.GetItemCount(page); ++index) {
            CRecipeItemDescription item = ItemFromFieldRecord(*files.GetItemRecord(page, index));
            const LoadedPlugin plugin(pluginOf(installed.get(), *files.GetItemRecord(page, index)));
            const RecipePlugins both{plugin.module(), plugin.module()};
            item.ResolveName(plugin.module());
            text += item.GetTypeName() + m_separator + item.name;
            for (std::size_t k = 0; k < files.GetSetCount(page); ++k)
                text += m_separator +
                        FormatValueByPlugin(item, valueBytes(data + k * setSize, setSize, item.offset), both);
            text += "\n";
        }
    }
    const CHexStream hex(files.m_description.data(), int(files.m_description.size()));
    text += std::string("\n\n\n") + kFormatDataMark + " (Don't delete this)" + m_separator + hex.text() + "\n";
    if (!win32::replaceFileContents(textPath, TextModeLines(text))) {
        ui.Show("Can't open file " + textPath);
        return false;
    }
    return true;
}

std::string CRecipe::ImportCsvToFile(const std::string& textPath, const std::string& descriptionPath,
                                     const std::string& folder, RecipeTextUi& ui,
                                     const std::string& pluginFolder) const {
    std::ifstream in(textPath, std::ios::binary);
    if (!in) return "";
    const std::vector<std::string> lines = readLines(in);
    CLargeRecipeData files;
    files.Load("", descriptionPath);
    if (files.m_description.empty()) {
        for (const std::string& line : lines) {
            if (!line.starts_with(kFormatDataMark)) continue;
            const std::size_t at = line.find(m_separator);
            if (at == std::string::npos) break;
            const CHexStream hex(line.c_str() + at + m_separator.size());
            std::vector<std::uint8_t> bytes(hex.text().size() / 2);
            bytes.resize(std::size_t(std::max(0, hex.GetBytes(bytes.data(), int(bytes.size()), 0))));
            files.SetDescription(std::move(bytes));
            break;
        }
    }
    if (files.m_description.empty()) {
        ui.Show(ui.LoadText(IDS_RECIPE_NO_FORMAT));
        return "";
    }
    files.AllocateData();
    if (files.m_data.empty()) return "";
    const std::unique_ptr<RecipePluginList> installed = pluginListOf(pluginFolder);
    std::size_t line = 0;  // lines are counted from 1 in messages
    for (std::size_t page = 0; page < files.GetPageCount(); ++page) {
        std::uint8_t* data = files.GetPageData(page);
        const std::size_t setSize = files.GetSetSize(page);
        const std::size_t expected = files.GetSetCount(page);
        if (line >= lines.size() || !lines[line].starts_with("#Page")) {
            ui.Show(format(ui.LoadText(IDS_RECIPE_PAGE_EXPECTED), int(line + 1)));
            return "";
        }
        const std::size_t sets = setCountOf(lines[line++], m_separator);
        if (sets != expected) {
            ui.Show(format(ui.LoadText(IDS_RECIPE_SET_COUNT), int(line), int(sets), int(expected)));
            return "";
        }
        if (data == nullptr) return "";
        for (std::size_t index = 0; index < files.GetItemCount(page); ++index) {
            CRecipeItemDescription item = ItemFromFieldRecord(*files.GetItemRecord(page, index));
            const LoadedPlugin plugin(pluginOf(installed.get(), *files.GetItemRecord(page, index)));
            const RecipePlugins both{plugin.module(), plugin.module()};
            // An item reaching past its data set would write into the next one.
            if (item.offset + std::size_t(item.GetValueSize()) > setSize || line >= lines.size()) return "";
            const std::string& text = lines[line++];
            std::string type;
            LineFault fault;
            const std::size_t pos = readItemColumns(text, m_separator, type, item.name, fault);
            const auto set = [&](std::size_t k) {
                return std::span<std::uint8_t>(data + k * setSize + item.offset, setSize - item.offset);
            };
            if (!fault) fault = parseSets(item, text, pos, sets, m_separator, both, set);
            if (fault) {
                reportFault(ui, fault, line);
                return "";
            }
        }
    }
    const std::string path = (std::filesystem::path(folder) / "recipe.dat").string();
    if (!files.Save(path)) return "";
    return path;
}

bool CRecipe::BuildPanelFile(const std::string& textPath, RecipeTextUi& ui, const RecipePlugins& plugins) {
    if (!ImportCsv(textPath, ui, plugins)) return false;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    m_panelFile = BuildPanelFileData(local);
    return true;
}
