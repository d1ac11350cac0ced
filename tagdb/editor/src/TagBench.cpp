#include "tagbench/TagBench.h"

#include "afxui/CWinApp.h"
#include "afxui/CWnd.h"
#include "tagbench/TagBenchApp.h"
#include "win32/file.h"
#include "win32/messagebox.h"
#include "win32/path.h"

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

}  // namespace tagbench
