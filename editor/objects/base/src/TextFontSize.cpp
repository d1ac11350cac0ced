#include "objbase/TextFontSize.h"

#include "afxui/afxwin.h"
#include "model/chunks/ObDataChunk.h"
#include "modelservices/PanelDescription.h"
#include "objbase/ModuleStrings.h"
#include "kernel/objects/PanelWindow.h"
#include "objbase/resource.h"
#include "win32/module.h"
#include "win32/resources.h"

namespace {

constexpr UINT kToolBarId = 131;
// The display flag of panels that show double-size characters.
constexpr WORD kDoubleSizeFlag = 0x0020;
constexpr int kRegularSize = 1;

const int kModuleAnchor = 0;

UINT CommandOfSizeCode(int code) {
    return code == 4 ? ID_SIZE_DOUBLE : code == 2 ? ID_SIZE_LARGE : code == 3 ? ID_SIZE_EXTRA_LARGE : ID_SIZE_REGULAR;
}

}  // namespace

namespace objbase {

bool CreateTextToolBar(CWnd* page, CTextToolBarCtrl& bar) {
    const HWND placeholder = page ? ::GetDlgItem(page->GetSafeHwnd(), IDC_TEXT_TOOLBAR_PLACEHOLDER) : nullptr;
    if (!placeholder) return false;
    RECT r{};
    ::GetWindowRect(placeholder, &r);
    page->ScreenToClient(&r);
    ::ShowWindow(placeholder, SW_HIDE);
    if (!bar.Create(WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_NODIVIDER, r, page, kToolBarId))
        return false;
    bar.CreateButtons();
    bar.HideButton(ID_TEXT_FONT_SIZE, FALSE);
    return true;
}

HMENU LoadFontSizeMenu(int sizeCode) {
    HMENU bar = LoadMenu(win32::moduleOfAddress(&kModuleAnchor), MAKEINTRESOURCE(IDM_TEXT_FONT_SIZE));
    HMENU sizes = bar ? GetSubMenu(bar, 0) : nullptr;
    if (!sizes) return bar;
    const bool doubleSize = (PanelWindow().display.displayFlags & kDoubleSizeFlag) != 0;
    const bool largeSizes = model::CurrentPanelDescription().OffersLargeFontSizes();
    EnableMenuItem(sizes, ID_SIZE_DOUBLE, MF_BYCOMMAND | (doubleSize ? MF_ENABLED : MF_GRAYED));
    for (UINT id : {ID_SIZE_LARGE, ID_SIZE_EXTRA_LARGE})
        EnableMenuItem(sizes, id, MF_BYCOMMAND | (largeSizes ? MF_ENABLED : MF_GRAYED));
    const UINT marked = CommandOfSizeCode(sizeCode);
    for (UINT id = ID_SIZE_REGULAR; id <= ID_SIZE_EXTRA_LARGE; ++id)
        CheckMenuItem(sizes, id, MF_BYCOMMAND | (id == marked ? MF_CHECKED : MF_UNCHECKED));
    return bar;
}

int FontSizeCodeOfCommand(UINT id) {
    return id == ID_SIZE_DOUBLE ? 4 : id == ID_SIZE_LARGE ? 2 : id == ID_SIZE_EXTRA_LARGE ? 3 : kRegularSize;
}

void TrackFontSizeMenu(CWnd* page, CTextToolBarCtrl& bar, int sizeCode) {
    HMENU menu = LoadFontSizeMenu(sizeCode);
    if (!menu) return;
    RECT button{};
    const int index = static_cast<int>(bar.SendMessage(TB_COMMANDTOINDEX, ID_TEXT_FONT_SIZE, 0));
    bar.SendMessage(TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&button));
    POINT at{button.left, button.bottom};
    bar.ClientToScreen(&at);
    TrackPopupMenu(GetSubMenu(menu, 0), TPM_LEFTALIGN | TPM_TOPALIGN, at.x, at.y, 0, page->GetSafeHwnd(), nullptr);
    DestroyMenu(menu);
}

bool ChooseFontSize(CWnd* page, CObDataChunk& data, int sizeCode, const std::function<void(int, BOOL)>& setFontSize,
                    const std::function<bool()>& placementValid) {
    const int oldCode = data.GetRecord()->gridCode;
    const model::Size oldSize = data.GetSize();
    setFontSize(sizeCode, TRUE);
    if (sizeCode == kRegularSize || placementValid()) return true;
    setFontSize(oldCode, FALSE);
    data.SetSize(oldSize);
    page->MessageBox(LoadModuleString(&kModuleAnchor, IDS_OB_SIZE_INVALID).GetString(), nullptr, MB_OK);
    return false;
}

}  // namespace objbase
