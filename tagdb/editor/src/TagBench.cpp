#include "tagbench/TagBench.h"

#include "afxui/CWinApp.h"
#include "afxui/CWnd.h"
#include "tagbench/TagBenchApp.h"
#include "win32/file.h"
#include "win32/messagebox.h"
#include "win32/path.h"
#include "win32ui/htmlhelp.h"

CDicMgr* g_pDicMgr = nullptr;
MDCDbMgr* g_pDbMgr = nullptr;
CWkspMgr* g_pWkspMgr = nullptr;
UINT g_cfDictionaryWorkspace = 0;
CString g_strHelpFile;

namespace tagbench {

CString loadText(UINT id) {
    CString text;
    text.LoadString(id);
    return text;
}

CString formatText(UINT id, const char* first, const char* second, const char* third) {
    CString text;
    text.Format(loadText(id).GetString(), first, second, third);
    return text;
}

int showMessage(const CString& text, UINT type) {
    CWnd* main = AfxGetMainWnd();
    return ::MessageBox(main != nullptr ? main->m_hWnd : nullptr, text.GetString(), "TagBench", type);
}

CString programFolder() {
    const CTagBenchApp* app = TagBenchGetApp();
    std::string folder = app != nullptr && !app->GetProgramFolder().IsEmpty() ? app->GetProgramFolder().str()
                                                                              : win32::programFolder();
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
    return CString(folder.c_str());
}

bool fileExists(const CString& path) {
    const DWORD attributes = GetFileAttributes(path.GetString());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

BOOL showTextPopup(HWND owner, UINT textId, POINT screenPoint) {
    const CString shown = loadText(textId);
    HH_POPUP popup{};
    popup.cbStruct = sizeof popup;
    popup.pszText = shown.GetString();
    popup.pt = screenPoint;
    popup.clrForeground = popup.clrBackground = static_cast<COLORREF>(-1);
    popup.rcMargins = RECT{-1, -1, -1, -1};
    popup.pszFont = "Ms Sans Serif,6";
    return ::HtmlHelp(owner, nullptr, HH_DISPLAY_TEXT_POPUP, reinterpret_cast<DWORD_PTR>(&popup)) != nullptr;
}

}  // namespace tagbench
