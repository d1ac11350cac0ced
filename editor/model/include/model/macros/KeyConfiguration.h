// The panel keys of the key configuration: the 66-row key table grouped in
// three folders (function keys, numbers, symbols), and the two item lists
// the dialog shows: the keys still available in a key-macro list and the
// keys it has configured.
#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include "win32/types.h"
#include "pavimomodel_export.h"

class CMacroKeyDataVector;

namespace model {

struct KeyTableRow {
    int folder;
    int image;
    char text[12];
    int keyCode;
};

inline constexpr int kKeyFolderCount = 3;

// The rows in table order, without the end row.
std::span<const KeyTableRow> PanelKeyTable();
// The first row with the code; null when none has it.
PAVIMOMODEL_EXPORT const KeyTableRow* FindKeyTableRow(int keyCode);
// The image of the first row with the code; 0 when none has it.
PAVIMOMODEL_EXPORT int KeyImage(int keyCode);

struct KeyBarItem {
    std::string text;
    int image = 0;
    WORD keyCode = 0;
};

// Per folder, in table order, the rows whose key has no key macro in the
// list (all rows without a list).
PAVIMOMODEL_EXPORT std::array<std::vector<KeyBarItem>, kKeyFolderCount> AvailableKeyItems(
    const CMacroKeyDataVector* list);
// The list's key macros in list order, without touch keys and the power-up
// pseudo key, named as the key macros name themselves.
PAVIMOMODEL_EXPORT std::vector<KeyBarItem> ConfiguredKeyItems(const CMacroKeyDataVector* list);
// Appends an empty key macro for the code.
PAVIMOMODEL_EXPORT void AddConfiguredKey(CMacroKeyDataVector& list, WORD keyCode);

}  // namespace model
