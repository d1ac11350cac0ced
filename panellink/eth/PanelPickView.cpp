#include "PanelPickView.h"

#include "PanelPickResources.h"
#include "resource.h"
#include "win32ui/windows.h"

namespace panellink {

namespace {

// Column widths in pixels; the first column starts with the mode mark.
constexpr int kColumnWidths[4] = {100, 120, 50, 80};
constexpr int kMarkSize = 10;
constexpr int kMarkColumn = 16;
constexpr int kLineHeight = 18;
constexpr int kTitleHeight = 16;

struct ToolbarButton {
    int command;
    const char* label;
};

// In the order of the toolbar resource.
constexpr ToolbarButton kToolbarButtons[] = {
    {ID_PANEL_TO_CONFIGURATION, "Configuration"},
    {ID_PANEL_TO_OPERATION, "Operation"},
    {ID_PANEL_CHANGE_ADDRESS, "IP Address..."},
    {ID_PANEL_REFRESH, "Refresh"},
};

constexpr UINT kColumnTitles[4] = {IDS_COLUMN_IP, IDS_COLUMN_MAC, IDS_COLUMN_HARDWARE, IDS_COLUMN_MODE};

RECT childRect(HWND dialog, int id) {
    RECT rect{};
    HWND child = GetDlgItem(dialog, id);
    GetWindowRect(child, &rect);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

HWND createChild(HWND dialog, LPCSTR className, const std::string& text, DWORD style, const RECT& at, int id) {
    HWND child = CreateWindowEx(0, className, text.c_str(), WS_CHILD | WS_VISIBLE | style, at.left, at.top,
                                at.right - at.left, at.bottom - at.top, dialog,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ethPanLinkInstance(), nullptr);
    SendMessage(child, WM_SETFONT, SendMessage(dialog, WM_GETFONT, 0, 0), 0);
    return child;
}

COLORREF markColour(DWORD mode) {
    switch (mode) {
    case kNodeConfiguration: return RGB(0, 64, 192);
    case kNodeOperation: return RGB(0, 160, 0);
    default: return RGB(208, 160, 0);
    }
}

void fill(HDC dc, const RECT& rect, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    DeleteObject(reinterpret_cast<HGDIOBJ>(brush));
}

}  // namespace

NodeLineTexts nodeLineTexts(const PanelNode& node, DWORD mode) {
    std::string modeText;
    if (mode == kNodeConfiguration) modeText = ethPanLinkText(IDS_MODE_CONFIGURATION);
    if (mode == kNodeOperation) modeText = ethPanLinkText(IDS_MODE_OPERATION);
    if (mode == kNodeSwitchingToConfiguration || mode == kNodeSwitchingToOperation) modeText = "Transient";
    return {node.ip, macText(node.mac), std::to_string(node.hardware), modeText};
}

std::string nodeLineText(const NodeLineTexts& texts) {
    return texts[0] + '\t' + texts[1] + '\t' + texts[2] + '\t' + texts[3];
}

void createPickToolbar(HWND dialog) {
    const RECT place = childRect(dialog, IDC_TOOLBAR_PLACE);
    ShowWindow(GetDlgItem(dialog, IDC_TOOLBAR_PLACE), SW_HIDE);
    constexpr int kGap = 4;
    const int count = static_cast<int>(std::size(kToolbarButtons));
    const int width = (place.right - place.left - (count - 1) * kGap) / count;
    for (int i = 0; i < count; ++i) {
        RECT at{place.left + i * (width + kGap), place.top, place.left + i * (width + kGap) + width, place.bottom};
        createChild(dialog, WC_BUTTON, kToolbarButtons[i].label, BS_PUSHBUTTON | WS_TABSTOP, at,
                    kToolbarButtons[i].command);
    }
}

void createColumnTitles(HWND dialog) {
    const RECT list = childRect(dialog, IDC_PANEL_LIST);
    int left = list.left + GetSystemMetrics(SM_CXBORDER);
    for (int column = 0; column < 4; ++column) {
        const int right = std::min<int>(left + kColumnWidths[column], list.right);
        RECT at{left + (column == 0 ? kMarkColumn : 0), list.top - kTitleHeight - 2, right - 2, list.top - 2};
        createChild(dialog, WC_STATIC, ethPanLinkText(kColumnTitles[column]), SS_LEFT | SS_NOPREFIX, at, -1);
        left = right;
    }
}

void measureNodeLine(MEASUREITEMSTRUCT& item) { item.itemHeight = kLineHeight; }

void drawNodeLine(const DRAWITEMSTRUCT& item, DWORD mode, const NodeLineTexts& texts) {
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    fill(item.hDC, item.rcItem, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    const int middle = (item.rcItem.top + item.rcItem.bottom) / 2;
    RECT mark{item.rcItem.left + 3, middle - kMarkSize / 2, item.rcItem.left + 3 + kMarkSize, middle + kMarkSize / 2};
    fill(item.hDC, mark, markColour(mode));
    SetBkMode(item.hDC, TRANSPARENT);
    SetTextColor(item.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    int left = item.rcItem.left;
    for (int column = 0; column < 4; ++column) {
        RECT cell{left + (column == 0 ? kMarkColumn : 2), item.rcItem.top, left + kColumnWidths[column] - 2,
                  item.rcItem.bottom};
        DrawText(item.hDC, texts[column].c_str(), static_cast<int>(texts[column].size()), &cell,
                 DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
        left += kColumnWidths[column];
    }
    if (item.itemState & ODS_FOCUS) DrawFocusRect(item.hDC, &item.rcItem);
}

}  // namespace panellink
