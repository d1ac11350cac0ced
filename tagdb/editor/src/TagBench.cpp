#include "tagbench/TagBench.h"

#include <string>
#include <vector>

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

CString formatInserts(UINT id, std::initializer_list<const char*> inserts) {
    const std::string text = loadText(id).str();
    const std::vector<const char*> values(inserts);
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char next = text[++i];
        if (next < '1' || next > '9') {
            out += next;
            continue;
        }
        const std::size_t index = static_cast<std::size_t>(next - '1');
        if (index < values.size() && values[index] != nullptr) out += values[index];
        // The insert's type, "!s!", says nothing more for texts.
        if (text.compare(i + 1, 3, "!s!") == 0) i += 3;
    }
    return CString(out.c_str());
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
