// A list box whose horizontal scroll extent follows its widest entry, and
// that gives an entry's full text (at most 80 characters) for its tooltip.
#pragma once

#include <string>

#include "pavimopanelreportdialogs_export.h"
#include "afxui/Controls.h"

// Windows' message for the horizontal extent of a list box.
#define LB_SETHORIZONTALEXTENT 0x0194

class PAVIMOPANELREPORTDIALOGS_EXPORT CHListBox : public CListBox {
public:
    int AddString(const std::string& text);
    int InsertString(int index, const std::string& text);
    int DeleteString(int index);
    void ResetContent();
    int GetMaxExtent() const { return m_nMaxExtent; }
    // The entry's text for its tooltip; empty for no entry.
    std::string TipText(int index) const;

private:
    int extentOf(const std::string& text) const;
    void widenTo(int extent);
    std::string textOf(int index) const;

    int m_nMaxExtent = 0;
};
