// Lists whose entries a dialog template carries in a hidden combo box, each
// written as a name, a semicolon and a number ("Round;0").
#pragma once

#include <optional>
#include <string>

class CComboBox;
class CListCtrl;

struct ComboEntry {
    std::string name;
    long number = 0;
};

// The name and number of an entry; nothing when it has no semicolon or no
// number after it.
std::optional<ComboEntry> ParseComboEntry(const std::string& entry);

// Fills the report list from the combo box's entries: each becomes an item
// with the name as text, its position as image index and the number as
// item data; entries with a negative number are left out. The number of
// items added.
int FillListFromCombo(CListCtrl& list, CComboBox& combo);
