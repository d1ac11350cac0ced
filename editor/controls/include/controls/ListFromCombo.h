// Lists whose entries a dialog template carries in a hidden combo box, each
// written as a name, a semicolon and a number ("Round;0").
#pragma once

#include <optional>
#include <string>

#include "pavimocontrols_export.h"

class CComboBox;
class CListCtrl;

struct ComboEntry {
    std::string name;
    long number = 0;
};

// The name and number of an entry; nothing when it has no semicolon, the
// semicolon comes first, or no number follows it.
PAVIMOCONTROLS_EXPORT std::optional<ComboEntry> ParseComboEntry(const std::string& entry);

// Fills the report list from the combo box's entries: one column as wide as
// the list less 16 pixels, the old items gone, then each coded entry an
// item with the name as text, its position in the list as image index and
// the number as item data; other entries (a negative number among them)
// are left out. The number of items added.
PAVIMOCONTROLS_EXPORT int FillListFromCombo(CListCtrl& list, CComboBox& combo);
// Replaces each coded entry of the combo box by its name, with the number
// as item data; other entries stay as they are.
PAVIMOCONTROLS_EXPORT void StripCodedCombo(CComboBox& combo);
