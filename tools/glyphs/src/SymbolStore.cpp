#include "glyphs/SymbolStore.h"

#include <vector>

#include "IniRangeNumbers.h"
#include "glyphs/SymbolSize.h"
#include "win32/ini.h"
#include "win32/types.h"

namespace glyphs {

namespace {

constexpr DWORD kFirstReadNumbers = 260;
constexpr DWORD kNameListBytes = 2048;
constexpr int kHeadNumbers = 3;  // r, c, kind

int usableIndex(long index) { return index <= 0 || index > 254 ? kBlankIndex : static_cast<int>(index); }

}  // namespace

std::string symbolValue(const Symbol& symbol) {
    std::string value = std::to_string(symbol.rows) + "," + std::to_string(symbol.columns) + "," +
                        (symbol.composed ? "1" : "0");
    const std::size_t count = symbol.composed ? symbol.cells.size() : std::min<std::size_t>(1, symbol.cells.size());
    for (std::size_t i = 0; i < count; ++i) value += "," + std::to_string(symbol.cells[i]);
    return value;
}

bool SymbolStore::store(const std::string& name, const Symbol& symbol) const {
    if (name.empty()) return false;
    return WritePrivateProfileString(section_.c_str(), name.c_str(), symbolValue(symbol).c_str(), ini_.c_str());
}

std::optional<Symbol> SymbolStore::read(const std::string& name) const {
    std::vector<LONG> numbers(kFirstReadNumbers, 0);
    if (GetIniRangeNumbers(ini_.c_str(), section_.c_str(), name.c_str(), "", numbers.data(), kFirstReadNumbers) != 0)
        return std::nullopt;
    const long rows = numbers[2];
    const long columns = numbers[3];
    if (numbers[1] <= kHeadNumbers || rows < 1 || columns < 1 || !symbolSizeFits(columns, rows)) return std::nullopt;
    const int cellCount = static_cast<int>(rows * columns);
    // Read again with room for exactly the cells the size names; cells the
    // value lacks stay 0 and so show the blank.
    const DWORD room = static_cast<DWORD>(cellCount + kHeadNumbers + 2);
    numbers.assign(room, 0);
    if (GetIniRangeNumbers(ini_.c_str(), section_.c_str(), name.c_str(), "", numbers.data(), room) != 0)
        return std::nullopt;
    Symbol symbol;
    symbol.rows = static_cast<int>(rows);
    symbol.columns = static_cast<int>(columns);
    symbol.composed = numbers[4] != 0;
    const long first = numbers[5];
    for (int k = 0; k < cellCount; ++k)
        symbol.cells.push_back(usableIndex(symbol.composed ? numbers[5 + k] : first + k));
    return symbol;
}

std::vector<std::string> SymbolStore::names() const {
    std::vector<char> buffer(kNameListBytes, '\0');
    const DWORD got =
        GetPrivateProfileString(section_.c_str(), nullptr, "", buffer.data(), kNameListBytes, ini_.c_str());
    std::vector<std::string> keys;
    for (std::size_t at = 0; at < got && buffer[at] != '\0';) {
        const std::string key(buffer.data() + at);
        keys.push_back(key);
        at += key.size() + 1;
    }
    return keys;
}

bool SymbolStore::remove(const std::string& name) const {
    return WritePrivateProfileString(section_.c_str(), name.c_str(), nullptr, ini_.c_str());
}

}  // namespace glyphs
