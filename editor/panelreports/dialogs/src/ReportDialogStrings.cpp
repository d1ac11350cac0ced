#include "ReportDialogStrings.h"

#include <vector>

#include "afxui/CWinApp.h"
#include "afxui/ResourceChain.h"
#include "win32ui/htmlhelp.h"
#include "win32/module.h"
#include "win32/resources.h"

namespace reportdlg {
namespace {

const char kModuleAnchor = 0;
// The library joins the resource chain while it is loaded, so its dialog
// templates are found through the host.
CDynLinkLibrary extensionModule(&kModuleAnchor);
constexpr UINT kHelpContextBase = 0x10000;

void ReplaceText(CWnd& dialog, int id, int index, const std::string& text, UINT getData, UINT remove, UINT insert,
                 UINT setData, UINT getSelection, UINT setSelection) {
    const LRESULT data = dialog.SendDlgItemMessage(id, getData, static_cast<WPARAM>(index));
    const LRESULT selection = dialog.SendDlgItemMessage(id, getSelection);
    dialog.SendDlgItemMessage(id, remove, static_cast<WPARAM>(index));
    dialog.SendDlgItemMessage(id, insert, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.c_str()));
    dialog.SendDlgItemMessage(id, setData, static_cast<WPARAM>(index), data);
    dialog.SendDlgItemMessage(id, setSelection, static_cast<WPARAM>(selection));
}

}  // namespace

HINSTANCE DialogModule() { return win32::moduleOfAddress(&kModuleAnchor); }

std::string DialogString(UINT id) {
    std::vector<char> text(1024, '\0');
    const int copied = LoadString(win32::moduleOfAddress(&kModuleAnchor), id, text.data(),
                                  static_cast<int>(text.size()));
    return copied > 0 ? std::string(text.data(), static_cast<std::size_t>(copied)) : std::string();
}

int AddComboText(CWnd& dialog, int id, const std::string& text) {
    return static_cast<int>(dialog.SendDlgItemMessage(id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str())));
}

int AddListText(CWnd& dialog, int id, const std::string& text) {
    return static_cast<int>(dialog.SendDlgItemMessage(id, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str())));
}

void ReplaceListText(CWnd& dialog, int id, int index, const std::string& text) {
    ReplaceText(dialog, id, index, text, LB_GETITEMDATA, LB_DELETESTRING, LB_INSERTSTRING, LB_SETITEMDATA,
                LB_GETCURSEL, LB_SETCURSEL);
}

void ReplaceComboText(CWnd& dialog, int id, int index, const std::string& text) {
    ReplaceText(dialog, id, index, text, CB_GETITEMDATA, CB_DELETESTRING, CB_INSERTSTRING, CB_SETITEMDATA,
                CB_GETCURSEL, CB_SETCURSEL);
}

void ShowCommandHelp(UINT command) {
    if (CWnd* main = AfxGetMainWnd()) main->WinHelp(kHelpContextBase + command, HH_HELP_CONTEXT);
}

}  // namespace reportdlg
