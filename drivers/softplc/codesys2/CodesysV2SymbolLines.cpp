// The family's shared symbol line pieces.
#include "CodesysV2SymbolLines.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "CodesysV2Family.h"
#include "plcframework/PluginModule.h"
#include "win32/messagebox.h"
#include "win32ui/dialog.h"
#include "win32ui/messages.h"

namespace plc::codesys2 {
namespace {

constexpr UINT kByteOrderDialog = 102;
constexpr int kMotorolaButton = 1002;

struct TypeRow {
    const char* begins;
    WORD intel, motorola;  // 0: the line is skipped
};
// Rows match by their beginning and the first match wins, so "STRING(80)" finds STRING. A new row
// that begins like a longer name must stand after it.
constexpr TypeRow kTypes[] = {
    {"DATA", 0, 0},      {"ARRAY", 0, 0},    {"BOOL", kBit, kBit},       {"BYTE", kByte, kByte},
    {"SINT", kByte, kByte}, {"INT", kWord, kWordInv}, {"WORD", kWord, kWordInv}, {"UINT", kWord, kWordInv},
    {"USINT", kByte, kByte}, {"DWORD", kDword, kDwordInv}, {"DINT", kDword, kDwordInv},
    {"POINTER", kDword, kDwordInv}, {"DATE", kDword, kDwordInv}, {"DT", kDword, kDwordInv},
    {"TOD", kDword, kDwordInv}, {"UDINT", kDword, kDwordInv}, {"FLOAT", kFloat, kFloatInv},
    {"REAL", kFloat, kFloatInv}, {"STRING", kAscii, kAscii}, {"TIME", kTime, kTimeInv},
};

}  // namespace

WORD FormatOfSymbolType(std::string_view type, bool motorola) {
    for (const TypeRow& row : kTypes)
        if (type.substr(0, std::strlen(row.begins)) == row.begins) return motorola ? row.motorola : row.intel;
    // An unlisted type is read as a byte rather than skipped; only a row holding 0 drops the line.
    return kByte;
}

// Text without a leading digit gives 0, the same as "0"; readSymbolLine therefore looks at the
// offset's first character itself to tell them apart.
unsigned long DecimalOf(std::string_view text) {
    unsigned long value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') break;
        value = std::min<unsigned long>(value * 10 + static_cast<unsigned long>(c - '0'), 0xFFFFFFFFul);
    }
    return value;
}

namespace {

INT_PTR ByteOrderProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) return TRUE;
    // A high word of 0 is a button click; other notifications fall through to the default
    // handling.
    if (message == WM_COMMAND && HIWORD(wParam) == 0) {
        const int id = LOWORD(wParam);
        if (id == IDOK || id == IDCANCEL || id == kMotorolaButton) {
            EndDialog(dialog, id);
            return TRUE;
        }
    }
    return FALSE;
}

}  // namespace

// Modal, and anything but the Motorola button counts as Intel order, so cancelling or a dialog
// that fails to open does not stop the import.
bool AsksMotorolaByteOrder() {
    return DialogBoxParam(PluginModule(), MAKEINTRESOURCE(kByteOrderDialog), nullptr, ByteOrderProc, 0) ==
           kMotorolaButton;
}

const char* SymbolGroupOf(WORD area) {
    switch (area) {
    case 2: return "Memory";
    case 3: return "Input";
    case 4: return "Output";
    case 5: return "Retain";
    // Area 6 lands here, and so does any other area without a case of its own.
    default: return "Parameters";
    }
}

void ReportLongNames(int skipped) {
    if (skipped <= 0) return;
    const std::string message = std::to_string(skipped) + " Tags not imported due to long name";
    MessageBox(nullptr, message.c_str(), "Tag Names to long", MB_OK | MB_ICONWARNING);
}

// The fields are views into the line and live no longer than its text. On false, some of them may
// already be overwritten.
bool SplitSymbolFields(std::string_view line, std::array<std::string_view, 5>& fields) {
    if (line.empty() || line[0] == ';') return false;
    std::size_t from = 0;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::size_t colon = line.find(':', from);
        fields[i] = line.substr(from, colon == std::string_view::npos ? line.npos : colon - from);
        // Running out of colons is fine only in the fifth field: "a:INT:0:12:0" passes,
        // "a:INT:0:12" ends at the fourth and fails.
        if (colon == std::string_view::npos) return i + 1 == fields.size();
        from = colon + 1;
    }
    // Reached when a colon follows the fifth field; the rest of the line is ignored.
    return true;
}

}  // namespace plc::codesys2
