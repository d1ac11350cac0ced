// What the family's symbol file readers share: the lines of a symbol text
// file ("name:type:segment:offset:bit field"), its type names, the byte
// order question, the group of an area and the report of long names.
#pragma once

#include <array>
#include <string_view>

#include "win32/types.h"

namespace plc::codesys2 {

// The lines of the text: CR ends one, an LF after it (or alone) too; the
// visit returns false to stop.
template <typename Visit>
void ForEachSymbolLine(std::string_view text, Visit visit) {
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find_first_of("\r\n", at);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(at, end - at);
        at = end;
        if (at < text.size() && text[at] == '\r') ++at;
        if (at < text.size() && text[at] == '\n') ++at;
        if (!visit(line)) return;
    }
}

// The five fields of a symbol line; false for an empty line, a comment
// (";") or a line that stops before the bit field.
bool SplitSymbolFields(std::string_view line, std::array<std::string_view, 5>& fields);
// The data format of a type name in the byte order; 0: the line names no tag.
WORD FormatOfSymbolType(std::string_view type, bool motorola);
// The leading decimal digits, saturated at 32 bits.
unsigned long DecimalOf(std::string_view text);
// Dialog 102: whether the variables lie in Motorola byte order.
bool AsksMotorolaByteOrder();
const char* SymbolGroupOf(WORD area);
// "n Tags not imported due to long name", when n > 0.
void ReportLongNames(int skipped);

}  // namespace plc::codesys2
