// The import of the variable list that the ProConOS programming tool
// exports as CSV: one tag per line, addressed by a CRC-32 key of the
// variable's name.
//
// Fields of a line (counted from 0, separated by ","; no quoting): 0 the
// name ("group.name"), 2 the type text, 4 the 14-character location (bit
// number at 11, "I"/"Q"/"M" at 13), 6 the type code, 7 the array marker,
// 8 and 9 the bounds and 12 the element type code of an array.
#include <array>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "ProconosFamily.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/DriverTables.h"
#include "plcframework/PluginModule.h"
#include "plcframework/TagImport.h"
#include "win32ui/dialog.h"

namespace plc::proconos {
namespace {

constexpr UINT kByteOrderDialog = 105;
constexpr int kIntel = 1, kMotorola = 2;
constexpr std::size_t kLocationLength = 14;
constexpr WORD kNoArea = 32;
constexpr char kGlobalGroup[] = "Global Variables";
// Tag indexes are 16 bits wide.
constexpr LONG kMostTags = 65535;

// The areas of type codes 0..19; 0 names none.
constexpr std::array<WORD, 20> kAreaOfCode = {0, 1, 2, 3, 4, 0, 5, 6, 7, 0, 8, 9, 10, 0, 0, 0, 11, 12, 13, 14};
constexpr WORD kArrayOffset = 14;

constexpr std::array<DWORD, 256> makeCrcTable() {
    std::array<DWORD, 256> table{};
    for (DWORD n = 0; n < 256; ++n) {
        DWORD c = n;
        for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}
constexpr auto kCrcTable = makeCrcTable();

// The big-endian controller's formats of the little-endian ones.
WORD motorolaFormat(WORD format) {
    switch (format) {
    case 4: return kWordInv;
    case 6: return kDwordInv;
    case 9: return kRealInv;
    case 18: return 26;
    case 20: return 27;
    case 23: return 28;
    default: return format;
    }
}

INT_PTR CALLBACK byteOrderProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) return TRUE;
    if (message == WM_COMMAND && (LOWORD(wParam) == kIntel || LOWORD(wParam) == kMotorola)) {
        EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

long number(std::string_view text) { return std::strtol(std::string(text).c_str(), nullptr, 10); }

class CsvImport {
public:
    CsvImport(const uPLCSETUP* setup, sP32TAG* block, LONG& count, bool motorola)
        : setup_(setup), block_(block), count_(count), motorola_(motorola) {}

    // False once the import ends (a location of another length, or no memory).
    bool line(std::string_view text) {
        startLine();
        std::size_t field = 0, start = 0;
        for (std::size_t at = 0; at <= text.size(); ++at) {
            if (at < text.size() && text[at] != ',') continue;
            if (!take(field++, text.substr(start, at - start))) return false;
            start = at + 1;
        }
        return finishLine();
    }
    sP32TAG* block() const { return block_; }

private:
    void startLine() {
        address_ = uPLCADR{};
        group_.clear();
        name_.clear();
        isBool_ = false;
        skipped_ = false;
    }

    bool take(std::size_t field, std::string_view text) {
        const WORD model = codesys3::ModelOfSetup(setup_);
        const bool array = AddressFieldValue(address_, AddressField::ArrayFlag) != 0;
        switch (field) {
        case 0: name(text); break;
        case 2: isBool_ = text.substr(0, 4) == "BOOL"; break;
        case 4: {
            // A line without a location (a header) ends the list.
            if (text.size() != kLocationLength) return false;
            SetAddressBitField(address_, isBool_ ? static_cast<WORD>((text[11] & 7) + 1) : WORD{1});
            DWORD flags = AddressFieldValue(address_, AddressField::Flags) & ~DWORD{kInputVariable | kOutputVariable};
            if (text[13] == 'I') flags |= kInputVariable;
            if (text[13] == 'Q') flags |= kOutputVariable;
            SetAddressFieldValue(address_, AddressField::Flags, flags);
            break;
        }
        case 6: {
            const long code = number(text);
            if (code < 0 || code >= static_cast<long>(kAreaOfCode.size())) break;
            const WORD area = kAreaOfCode[static_cast<std::size_t>(code)];
            SetAddressArea(address_, area);
            SetAddressFormat(address_, area ? GetAreaDefaultFormat(model, area) : WORD{0});
            break;
        }
        case 7: SetAddressFieldValue(address_, AddressField::ArrayFlag, !text.empty() && text[0] == '1'); break;
        case 8:
            if (array) SetAddressFieldValue(address_, AddressField::LowerBound, static_cast<DWORD>(number(text)));
            break;
        case 9:
            if (array) SetAddressFieldValue(address_, AddressField::UpperBound, static_cast<DWORD>(number(text)));
            break;
        case 12: {
            if (!array) break;
            const long code = number(text);
            const WORD element =
                code >= 0 && code < static_cast<long>(kAreaOfCode.size()) ? kAreaOfCode[static_cast<std::size_t>(code)] : 0;
            SetAddressArea(address_, element ? static_cast<WORD>(element + kArrayOffset) : kNoArea);
            SetAddressFormat(address_, element ? GetAreaDefaultFormat(model, element) : WORD{0});
            break;
        }
        default: break;
        }
        return true;
    }

    void name(std::string_view text) {
        SetAddressOffset(address_, VariableKey(text));
        const std::size_t dot = text.find('.');
        const bool grouped = dot != std::string_view::npos && dot > 0;
        group_ = grouped ? std::string(text.substr(0, dot)) : kGlobalGroup;
        name_ = std::string(grouped ? text.substr(dot + 1) : text);
        // A name longer than the record's field would be cut to another.
        if (group_.size() > kTagTextLength || name_.size() > kTagTextLength) skipped_ = true;
    }

    bool finishLine() {
        const WORD area = AddressArea(address_);
        // Types without an area, and arrays of types the controller lacks, give no tag.
        if (name_.empty() || skipped_ || area == 0 || area >= kNoArea) return true;
        if (motorola_) SetAddressFormat(address_, motorolaFormat(AddressFormat(address_)));
        if (count_ >= kMostTags) return false;
        sP32TAG* grown = AppendTagRecord(block_, count_, address_, setup_, group_.c_str(), name_.c_str());
        if (grown == nullptr) return false;
        block_ = grown;
        block_[count_ - 1].plcAddress = address_;
        return true;
    }

    const uPLCSETUP* setup_;
    sP32TAG* block_;
    LONG& count_;
    const bool motorola_;
    uPLCADR address_{};
    std::string group_, name_;
    bool isBool_ = false;
    bool skipped_ = false;
};

}  // namespace

DWORD VariableKey(std::string_view name) {
    DWORD key = 0;
    for (const char c : name) key = kCrcTable[(key ^ static_cast<BYTE>(c)) & 0xFF] ^ (key >> 8);
    return key;
}

sP32TAG* ParseVariableList(const char* text, std::size_t length, const uPLCSETUP* setup, sP32TAG* block, LONG& count,
                           BYTE) {
    count = 0;
    if (text == nullptr) return block;
    const bool motorola =
        DialogBoxParam(PluginModule(), MAKEINTRESOURCE(kByteOrderDialog), nullptr, byteOrderProc, 0) == kMotorola;
    CsvImport import(setup, block, count, motorola);
    const std::string_view all(text, length);
    std::size_t start = 0;
    while (start < all.size()) {
        std::size_t end = all.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = all.size();
        if (!import.line(all.substr(start, end - start))) break;
        // A carriage return takes the character after it along.
        start = end + (end < all.size() && all[end] == '\r' ? 2 : 1);
    }
    return import.block();
}

}  // namespace plc::proconos
