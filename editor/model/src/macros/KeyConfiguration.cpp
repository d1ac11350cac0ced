/*
 * Sorts the panel keys into those that can still get a macro, grouped by folder, and those that
 * already have an entry in the macro list. Both answers are worked out on each call from one
 * static key table and the list passed in, so no state is kept here. Appending a key to the list
 * therefore moves it from the available items to the configured ones at the next query.
 */
#include "model/macros/KeyConfiguration.h"

#include <algorithm>

#include "model/macros/MacroKeyData.h"
#include "model/macros/MacroKeyDataVector.h"

namespace model {
namespace {

constexpr WORD kPowerUpKey = 253;
constexpr WORD kTouchKeyBit = 0x200;
constexpr WORD kNoKey = 0xFFFF;

// The second column is the image number and the last one the key code, which is what lookups
// search for. F1 has image 0 and code 33.
constexpr KeyTableRow kRows[] = {
    {0, 0, "F1", 33},    {0, 1, "F2", 34},    {0, 2, "F3", 35},    {0, 3, "F4", 36},    {0, 4, "F5", 37},
    {0, 5, "F6", 38},    {0, 6, "F7", 39},    {0, 7, "F8", 40},    {0, 8, "F9", 41},    {0, 9, "F10", 42},
    {0, 10, "F11", 43},  {0, 11, "F12", 44},  {0, 12, "F13", 45},  {0, 13, "F14", 46},  {0, 14, "F15", 47},
    {0, 15, "F16", 48},  {0, 16, "F17", 49},  {0, 17, "F18", 50},  {0, 18, "F19", 51},  {0, 19, "F20", 52},
    {0, 20, "F21", 53},  {0, 21, "F22", 54},  {0, 22, "F23", 55},  {0, 23, "F24", 56},  {0, 24, "F25", 57},
    {0, 25, "F26", 58},  {0, 26, "F27", 59},  {0, 27, "F28", 60},  {0, 28, "F29", 61},  {0, 29, "F30", 62},
    {0, 30, "F31", 63},  {0, 31, "F32", 64},  {0, 32, "F33", 65},  {0, 33, "F34", 66},  {0, 34, "F35", 67},
    {0, 35, "F36", 68},  {1, 36, "0", 9},     {1, 37, "1", 10},    {1, 38, "2", 11},    {1, 39, "3", 12},
    {1, 40, "4", 13},    {1, 41, "5", 14},    {1, 42, "6", 15},    {1, 43, "7", 16},    {1, 44, "8", 17},
    {1, 45, "9", 18},    {1, 46, "A", 25},    {1, 47, "B", 26},    {1, 48, "C", 27},    {1, 49, "D", 28},
    {1, 50, "E", 29},    {1, 51, "F", 30},    {2, 52, "HELP", 31}, {2, 53, "CLEAR", 32}, {2, 54, "ENTER", 5},
    {2, 55, "+/-", 20},  {2, 56, ".", 19},    {2, 57, "<-", 1},    {2, 58, "->", 2},    {2, 59, "V", 3},
    {2, 60, "^", 4},     {2, 61, "PgUp", 97}, {2, 62, "PgDn", 98}, {2, 63, "Esc", 99},  {2, 64, "Home", 100},
    {2, 65, "Question", 101},
};
static_assert(std::size(kRows) == 66);

// An entry counts even if its macros are still empty.
bool HasKeyMacro(const CMacroKeyDataVector& list, int keyCode) {
    return std::any_of(list.Keys().begin(), list.Keys().end(),
                       [keyCode](const CMacroKeyData* key) { return key->GetKeyCode() == keyCode; });
}

// Touch keys and the power-up pseudo key are not panel keys of the dialog.
bool IsConfigurablePanelKey(WORD code) {
    // 0xFFFF also has bit 0x200 set, so it must be tested before the mask or it would be dropped
    // as a touch key. Code 0x205 is rejected, code 33 passes.
    return (code == kNoKey || !(code & kTouchKeyBit)) && code != kPowerUpKey;
}

}  // namespace

std::span<const KeyTableRow> PanelKeyTable() { return kRows; }

// The result points into the static table and must not be freed. It is null for codes without a
// row.
const KeyTableRow* FindKeyTableRow(int keyCode) {
    for (const KeyTableRow& row : kRows)
        if (row.keyCode == keyCode) return &row;
    return nullptr;
}

// Unknown codes give 0, which is also the image of F1.
int KeyImage(int keyCode) {
    const KeyTableRow* row = FindKeyTableRow(keyCode);
    return row ? row->image : 0;
}

std::array<std::vector<KeyBarItem>, kKeyFolderCount> AvailableKeyItems(const CMacroKeyDataVector* list) {
    std::array<std::vector<KeyBarItem>, kKeyFolderCount> folders;
    for (const KeyTableRow& row : kRows) {
        if (list && HasKeyMacro(*list, row.keyCode)) continue;
        // The folder number is used directly as an index, so a new row needs a folder below
        // kKeyFolderCount.
        folders[static_cast<std::size_t>(row.folder)].push_back({row.text, row.image, static_cast<WORD>(row.keyCode)});
    }
    return folders;
}

// Items follow the order of the macro list, not that of the key table; a null list gives no items.
std::vector<KeyBarItem> ConfiguredKeyItems(const CMacroKeyDataVector* list) {
    std::vector<KeyBarItem> items;
    if (!list) return items;
    for (const CMacroKeyData* key : list->Keys()) {
        const WORD code = key->GetKeyCode();
        if (!IsConfigurablePanelKey(code)) continue;
        items.push_back({key->GetKeyName(), KeyImage(code), code});
    }
    return items;
}

void AddConfiguredKey(CMacroKeyDataVector& list, WORD keyCode) { list.Append(new CMacroKeyData(keyCode)); }

}  // namespace model
