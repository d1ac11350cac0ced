// Named symbols of a font in the panel model description file: section
// face name + " Symbols", one key per symbol name, value r, c, kind and the
// cells. Kind 0 (drawn) holds the index of the first of the c x r consecutive
// characters, kind 1 (composed) the c x r indices row by row.
//
// The file is text that anyone may edit: a stored value is checked (its
// number count, r and c at least 1 with r x c at most 256, every index)
// before it is used.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace glyphs {

constexpr int kSymbolNameLength = 31;
// A cell that names no usable character shows the blank (32).
constexpr int kBlankIndex = 32;

struct Symbol {
    int columns = 1;
    int rows = 1;
    bool composed = false;
    // Kind 0: the first index only; kind 1: columns x rows indices.
    std::vector<int> cells;
};

// The stored value, "r,c,kind,cells".
std::string symbolValue(const Symbol& symbol);

class SymbolStore {
public:
    SymbolStore(std::string iniPath, const std::string& faceName)
        : ini_(std::move(iniPath)), section_(faceName + " Symbols") {}

    bool store(const std::string& name, const Symbol& symbol) const;
    // The stored symbol with all columns x rows cells listed (a drawn one's
    // consecutive indices spelled out); cells 0 or above 254 become 32.
    // Nothing when the value is missing or does not hold a usable symbol.
    std::optional<Symbol> read(const std::string& name) const;
    // The symbol names in file order, as far as a 2048-byte key list holds them.
    std::vector<std::string> names() const;
    bool remove(const std::string& name) const;

private:
    std::string ini_;
    std::string section_;
};

}  // namespace glyphs
