#include "panelreportdialogs/HListBox.h"

#include <algorithm>
#include <vector>

#include "win32ui/gdi.h"
#include "win32ui/window.h"

namespace {
constexpr std::size_t kLongestTip = 80;
}

// The text's width in the list's font, with room for the borders.
int CHListBox::extentOf(const std::string& text) const {
    const HDC dc = GetDC(m_hWnd);
    if (dc == nullptr) return 0;
    const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT)));
    SIZE size{};
    GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(m_hWnd, dc);
    return size.cx + 3 * GetSystemMetrics(SM_CXBORDER);
}

void CHListBox::widenTo(int extent) {
    if (extent <= m_nMaxExtent) return;
    m_nMaxExtent = extent;
    SendMessage(LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(m_nMaxExtent));
}

std::string CHListBox::textOf(int index) const {
    const LRESULT length = SendMessage(LB_GETTEXTLEN, static_cast<WPARAM>(index));
    if (length < 0) return {};
    std::vector<char> text(static_cast<std::size_t>(length) + 1, '\0');
    SendMessage(LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    return text.data();
}

int CHListBox::AddString(const std::string& text) {
    const int index = static_cast<int>(SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str())));
    widenTo(extentOf(text));
    return index;
}

int CHListBox::InsertString(int index, const std::string& text) {
    const int at = static_cast<int>(
        SendMessage(LB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.c_str())));
    widenTo(extentOf(text));
    return at;
}

// The widest remaining entry sets the extent again.
int CHListBox::DeleteString(int index) {
    const int left = static_cast<int>(SendMessage(LB_DELETESTRING, static_cast<WPARAM>(index)));
    int widest = 0;
    for (int i = 0; i < GetCount(); ++i) widest = std::max(widest, extentOf(textOf(i)));
    m_nMaxExtent = widest;
    SendMessage(LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(m_nMaxExtent));
    return left;
}

void CHListBox::ResetContent() {
    CListBox::ResetContent();
    m_nMaxExtent = 0;
    SendMessage(LB_SETHORIZONTALEXTENT, 0);
}

std::string CHListBox::TipText(int index) const {
    if (index < 0 || index >= GetCount()) return {};
    std::string text = textOf(index);
    if (text.size() > kLongestTip) text.resize(kLongestTip);
    return text;
}
