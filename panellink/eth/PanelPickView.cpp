#include "PanelPickView.h"

#include "PanelPickResources.h"
#include "ethpanlink/resource.h"
#include "win32ui/commctrl.h"
#include "win32ui/windows.h"

namespace panellink {

namespace {

struct Column {
    UINT title;
    int width;
};
constexpr Column kColumns[] = {
    {IDS_COLUMN_IP, 100}, {IDS_COLUMN_MAC, 120}, {IDS_COLUMN_HARDWARE, 50}, {IDS_COLUMN_MODE, 80}};

constexpr int kModeImageWidth = 16;
constexpr int kModeImagesGrow = 4;
constexpr COLORREF kModeImagesMask = RGB(255, 0, 0);

RECT childRect(HWND dialog, int id) {
    RECT rect{};
    GetWindowRect(GetDlgItem(dialog, id), &rect);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

}  // namespace

NodeLineTexts nodeLineTexts(const PanelNode& node, DWORD mode) {
    std::string modeText;
    if (mode == kNodeConfiguration) modeText = ethPanLinkText(IDS_MODE_CONFIGURATION);
    if (mode == kNodeOperation) modeText = ethPanLinkText(IDS_MODE_OPERATION);
    if (mode == kNodeSwitchingToConfiguration || mode == kNodeSwitchingToOperation) modeText = "Transient";
    return {node.ip, macText(node.mac), std::to_string(node.hardware), modeText};
}

HWND createPickToolbar(HWND dialog) {
    const RECT place = childRect(dialog, IDC_TOOLBAR_PLACE);
    const DWORD style = WS_VISIBLE | CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS;
    const HWND toolbar = win32::createToolbarFromResource(dialog, style, IDR_PANEL_TOOLBAR, ethPanLinkInstance(),
                                                          MAKEINTRESOURCE(IDR_PANEL_TOOLBAR));
    if (!toolbar) return nullptr;
    MoveWindow(toolbar, place.left, place.top, place.right - place.left, place.bottom - place.top, TRUE);
    ShowWindow(GetDlgItem(dialog, IDC_TOOLBAR_PLACE), SW_HIDE);
    return toolbar;
}

HIMAGELIST setUpNodeList(HWND list) {
    int index = 0;
    for (const Column& column : kColumns) {
        const std::string title = ethPanLinkText(column.title);
        LVCOLUMN added{};
        added.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        added.fmt = LVCFMT_LEFT;
        added.cx = column.width;
        added.pszText = const_cast<LPSTR>(title.c_str());
        SendMessage(list, LVM_INSERTCOLUMN, static_cast<WPARAM>(index++), reinterpret_cast<LPARAM>(&added));
    }
    const LPARAM added = LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES;
    const LPARAM style = SendMessage(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0);
    SendMessage(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, style | added);
    const HIMAGELIST images = ImageList_LoadBitmap(ethPanLinkInstance(), MAKEINTRESOURCE(IDB_PANEL_MODES),
                                                   kModeImageWidth, kModeImagesGrow, kModeImagesMask);
    SendMessage(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images));
    return images;
}

}  // namespace panellink
