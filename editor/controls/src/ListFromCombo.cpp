/*
 * Reads combo box entries of the form name;number. StripCodedCombo leaves the name and keeps the
 * number as item data, while FillListFromCombo copies the entries into a list. When both serve one
 * combo box the list comes first, since a stripped plain name no longer parses.
 */
#include "controls/ListFromCombo.h"

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "afxui/Controls.h"

// The last semicolon separates, so "a;b;7" gives the name "a;b" and 7. An empty name or number
// part is refused.
std::optional<ComboEntry> ParseComboEntry(const std::string& entry) {
    const std::size_t separator = entry.rfind(';');
    if (separator == std::string::npos || separator + 1 >= entry.size() || entry.front() == ';') return std::nullopt;
    const char* digits = entry.c_str() + separator + 1;
    char* end = nullptr;
    errno = 0;
    const long number = std::strtol(digits, &end, 10);
    // No digits or a number outside the range of long is refused; characters after the digits are
    // ignored.
    if (end == digits || errno == ERANGE) return std::nullopt;
    return ComboEntry{entry.substr(0, separator), number};
}

namespace {

std::string ComboItem(CComboBox& combo, int index) {
    const LRESULT length = combo.SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(index));
    if (length < 0) return {};
    // CB_GETLBTEXTLEN does not count the terminator, hence the extra character.
    std::vector<char> text(static_cast<std::size_t>(length) + 1, '\0');
    combo.SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    return text.data();
}

}  // namespace

void StripCodedCombo(CComboBox& combo) {
    const int count = static_cast<int>(combo.SendMessage(CB_GETCOUNT));
    for (int i = 0; i < count; ++i) {
        const std::optional<ComboEntry> entry = ParseComboEntry(ComboItem(combo, i));
        if (!entry || entry->number < 0) continue;
        // Deleting and inserting at the same index keeps the count and order, so the loop can go
        // on. The item data goes last, as the new entry starts without it.
        combo.SendMessage(CB_DELETESTRING, static_cast<WPARAM>(i));
        combo.SendMessage(CB_INSERTSTRING, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(entry->name.c_str()));
        combo.SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(i), static_cast<LPARAM>(entry->number));
    }
}

int FillListFromCombo(CListCtrl& list, CComboBox& combo) {
    RECT client{};
    list.GetClientRect(&client);
    list.InsertColumn(0, "", LVCFMT_LEFT, static_cast<int>(client.right - client.left) - 16);
    list.DeleteAllItems();
    const int count = static_cast<int>(combo.SendMessage(CB_GETCOUNT));
    int added = 0;
    for (int i = 0; i < count; ++i) {
        const std::optional<ComboEntry> entry = ParseComboEntry(ComboItem(combo, i));
        if (!entry || entry->number < 0) continue;
        LVITEM item{};
        item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
        // Counts inserted rows rather than combo entries, so skipped entries leave no gap in rows
        // or image numbers.
        item.iItem = added;
        item.iImage = added;
        item.pszText = const_cast<char*>(entry->name.c_str());
        item.lParam = static_cast<LPARAM>(entry->number);
        if (list.InsertItem(&item) >= 0) ++added;
    }
    return added;
}
