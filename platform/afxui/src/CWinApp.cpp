/*
 * Runs the application: its message loop, recent-file list, command line and registry settings.
 * The constructor records the object as the current application, which AfxGetApp and AfxGetMainWnd
 * read. Run pumps messages while there is a main window and finishes through ExitInstance, which
 * saves the recent files. Document work is forwarded to the CDocManager that AddDocTemplate
 * creates when there is none. Registry paths are built from the registry key and the application
 * name, so both must be set before LoadStdProfileSettings reads the list.
 */
#include "afxui/CWinApp.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "afxui/CCmdUI.h"
#include "afxui/CCommandLineInfo.h"
#include "afxui/CommandIds.h"
#include "afxui/SECSplashWnd.h"
#include "afxui/CDocument.h"
#include "afxui/CWnd.h"
#include "win32/file.h"
#include "win32/registry.h"

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

namespace {

CWinApp*& currentApp() {
    static CWinApp* app = nullptr;
    return app;
}

// Closes its registry handle at the end of the scope, so the early returns of the profile methods
// need no cleanup. After a failed open the handle is still null and nothing is closed. Use out()
// for one open only, because a second would overwrite a handle not yet closed.
class Key {
public:
    ~Key() {
        if (key_ != nullptr) RegCloseKey(key_);
    }
    HKEY* out() { return &key_; }
    HKEY get() const { return key_; }

private:
    HKEY key_ = nullptr;
};

}  // namespace

CWinApp* AfxGetApp() { return currentApp(); }

CWnd* AfxGetMainWnd() { return currentApp() ? currentApp()->m_pMainWnd : nullptr; }

CWinApp::CWinApp(LPCSTR appName) : appName_(appName ? appName : "") {
    // m_pszAppName points into the buffer of appName_, so it must be fetched again after every
    // assignment, as SetAppName does.
    m_pszAppName = appName_.GetString();
    currentApp() = this;
}

CWinApp::~CWinApp() {
    // A splash outlives no program: its window, and with it its object, goes
    // with the application whether or not its time was up.
    SECSplashWnd::CloseAll();
    delete m_pDocManager;
    // A later CWinApp may have taken the place over, and its registration must stay.
    if (currentApp() == this) currentApp() = nullptr;
}

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
    ON_UPDATE_COMMAND_UI(ID_FILE_MRU_FILE1, OnUpdateRecentFileMenu)
    ON_COMMAND(ID_APP_EXIT, OnAppExit)
END_MESSAGE_MAP()

void CWinApp::OnAppExit() {
    // Closing is only requested. Run ends once the window is really destroyed, when
    // CWnd::WindowProc clears m_pMainWnd.
    if (m_pMainWnd != nullptr) m_pMainWnd->SendMessage(WM_CLOSE, 0, 0);
}

BOOL CWinApp::PreTranslateMessage(MSG* message) { return win32::filterInput(message) ? TRUE : FALSE; }

// The menu item of the first recent file stands for the list: it becomes one
// item per file ("&1 path" on), or, with no file, the greyed placeholder.
void CWinApp::OnUpdateRecentFileMenu(CCmdUI* ui) {
    if (ui->m_pMenu == nullptr) {
        ui->Enable(!recentFiles_.empty());
        return;
    }
    const HMENU menu = ui->m_pMenu->m_hMenu;
    // Items added by an earlier update go first, or they would pile up each time. The first item
    // stays, because it marks the position of the list.
    for (UINT id = ID_FILE_MRU_FILE1 + 1; id <= ID_FILE_MRU_FILE16; ++id) ::DeleteMenu(menu, id, MF_BYCOMMAND);
    if (recentFiles_.empty()) {
        ::ModifyMenu(menu, ui->m_nIndex, MF_BYPOSITION | MF_STRING | MF_GRAYED, ID_FILE_MRU_FILE1, "Recent File");
        ui->m_bEnableChanged = TRUE;
        return;
    }
    // The first file replaces the existing item and the others are inserted behind it. With three
    // files and m_nIndex 5, position 5 is modified, 6 and 7 are inserted, and m_nIndex ends at 7.
    // The limit of 16 matches the command ids up to ID_FILE_MRU_FILE16.
    for (std::size_t i = 0; i < recentFiles_.size() && i < 16; ++i) {
        CString text;
        text.Format("&%d %s", static_cast<int>(i + 1), recentFiles_[i].GetString());
        const UINT id = ID_FILE_MRU_FILE1 + static_cast<UINT>(i);
        const UINT at = ui->m_nIndex + static_cast<UINT>(i);
        if (i == 0) ::ModifyMenu(menu, at, MF_BYPOSITION | MF_STRING, id, text.GetString());
        else ::InsertMenu(menu, at, MF_BYPOSITION | MF_STRING, id, text.GetString());
    }
    // The items are set: the menu's update goes on after the last of them.
    ui->m_nIndex += static_cast<UINT>(std::min<std::size_t>(recentFiles_.size(), 16) - 1);
    ui->m_bEnableChanged = TRUE;
}

int CWinApp::ExitInstance() {
    // An override that does not call this base method loses the changes to the recent-file list.
    SaveStdProfileSettings();
    return 0;
}

int CWinApp::Run() {
    MSG message{};
    // The window is tested before each wait, since GetMessage would block with no window left;
    // CWnd posts WM_NULL to wake a loop already waiting. GetMessage gives 0 for WM_QUIT and -1 for
    // an error, and both end the loop.
    while (m_pMainWnd != nullptr && GetMessage(&message, nullptr, 0, 0) > 0) {
        if (PreTranslateMessage(&message)) continue;
        TranslateMessage(&message);
        DispatchMessage(&message);
    }
    // Still set only if the loop ended through GetMessage, so the window is destroyed before
    // ExitInstance runs.
    if (m_pMainWnd != nullptr) m_pMainWnd->DestroyWindow();
    return ExitInstance();
}

void CWinApp::SetAppName(LPCSTR name) {
    appName_ = name ? name : "";
    m_pszAppName = appName_.GetString();
}

void CWinApp::LoadStdProfileSettings(UINT maxRecentFiles) {
    // Zero turns the list off: nothing is added and nothing is saved.
    maxRecentFiles_ = maxRecentFiles;
    recentFiles_.clear();
    for (UINT i = 1; i <= maxRecentFiles; ++i) {
        CString entry;
        entry.Format("File%u", i);
        const CString file = GetProfileString("Recent File List", entry.GetString());
        // Gaps close up: with only File1 and File3 stored, they become entries 0 and 1.
        if (!file.IsEmpty()) recentFiles_.push_back(file);
    }
}

void CWinApp::SaveStdProfileSettings() {
    if (maxRecentFiles_ == 0) return;
    // Slots beyond the list are passed as null, which deletes their values. With a maximum of 4
    // and two files, File3 and File4 are removed, so dropped files do not return at the next
    // start.
    for (UINT i = 1; i <= maxRecentFiles_; ++i) {
        CString entry;
        entry.Format("File%u", i);
        WriteProfileString("Recent File List", entry.GetString(),
                           i <= recentFiles_.size() ? recentFiles_[i - 1].GetString() : nullptr);
    }
}

void CWinApp::AddToRecentFileList(LPCSTR path) {
    if (maxRecentFiles_ == 0 || path == nullptr || *path == '\0') return;
    // Copied first, because path may point into the entry that is erased below.
    const CString file(path);
    for (auto it = recentFiles_.begin(); it != recentFiles_.end(); ++it) {
        if (it->CompareNoCase(path) == 0) {
            recentFiles_.erase(it);
            break;
        }
    }
    // The newest file leads, in its latest spelling: adding "B" to a, b, c gives B, a, c.
    recentFiles_.insert(recentFiles_.begin(), file);
    if (recentFiles_.size() > maxRecentFiles_) recentFiles_.resize(maxRecentFiles_);
}

void CWinApp::RemoveFromRecentFileList(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= recentFiles_.size()) return;
    recentFiles_.erase(recentFiles_.begin() + index);
}

void CWinApp::AddDocTemplate(CDocTemplate* docTemplate) {
    if (m_pDocManager == nullptr) m_pDocManager = new CDocManager;
    m_pDocManager->AddDocTemplate(docTemplate);
}

CDocument* CWinApp::OpenDocumentFile(LPCSTR path) {
    return m_pDocManager ? m_pDocManager->OpenDocumentFile(path) : nullptr;
}

// Without a document manager there is nothing to save, so the caller may go on.
BOOL CWinApp::SaveAllModified() { return m_pDocManager ? m_pDocManager->SaveAllModified() : TRUE; }

void CWinApp::CloseAllDocuments(BOOL endSession) {
    if (m_pDocManager) m_pDocManager->CloseAllDocuments(endSession);
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info, int argc, const char* const* argv) {
    // Index 0 is parsed like the rest, so argv must not include the program name.
    for (int i = 0; i < argc; ++i) {
        const char* param = argv[i];
        // "/x" is a flag as on Windows, unless it is a path here: one with a
        // further separator or naming something that exists.
        const bool slashFlag = param[0] == '/' && param[1] != '\0' && std::strchr(param + 1, '/') == nullptr &&
                               GetFileAttributes(param) == INVALID_FILE_ATTRIBUTES;
        const bool flag = param[0] == '-' || slashFlag;
        // The flag character is stripped: "-n" arrives as "n", while "/home/a.txt" is passed
        // whole. The last argument tells ParseParam that the line ends here.
        info.ParseParam(flag ? param + 1 : param, flag, i + 1 == argc);
    }
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& info) {
    switch (info.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        // A handler found through command routing takes precedence; OnFileNew is the fallback.
        if (!OnCmdMsg(ID_FILE_NEW, 0, nullptr, nullptr)) OnFileNew();
        return m_pMainWnd != nullptr;
    case CCommandLineInfo::FileOpen:
        return OpenDocumentFile(info.m_strFileName.GetString()) != nullptr;
    case CCommandLineInfo::FileNothing:
        return TRUE;
    default:
        // Printing, DDE and registration runs are not supported here.
        return FALSE;
    }
}

void CWinApp::OnFileNew() {
    if (m_pDocManager) m_pDocManager->OnFileNew();
}

void CWinApp::OnFileOpen() {
    if (m_pDocManager) m_pDocManager->OnFileOpen();
}

BOOL CWinApp::OnOpenRecentFile(UINT id) {
    const UINT index = id - ID_FILE_MRU_FILE1;
    // The subtraction is unsigned, so an id below ID_FILE_MRU_FILE1 wraps to a huge index and is
    // refused here too.
    if (index >= recentFiles_.size()) return FALSE;
    // A copy, since opening a document may reorder the list.
    const CString file = recentFiles_[index];
    if (OpenDocumentFile(file.GetString()) == nullptr) {
        recentFiles_.erase(recentFiles_.begin() + index);
    }
    return TRUE;
}

void CWinApp::SetRegistryKey(LPCSTR key) {
    registryKey_ = key ? key : "";
    m_pszRegistryKey = registryKey_.GetString();
}

CString CWinApp::sectionKey(LPCSTR section) const {
    CString path("Software\\");
    path += registryKey_;
    // A key that already ends in a backslash gets no second one. Key "Vendor", application "Tool"
    // and section "View" give Software\Vendor\Tool\View; an empty section stops at the
    // application's key.
    if (!registryKey_.IsEmpty() && registryKey_[registryKey_.GetLength() - 1] != '\\') path += "\\";
    path += appName_;
    if (section != nullptr && *section != '\0') {
        path += "\\";
        path += section;
    }
    return path;
}

UINT CWinApp::GetProfileInt(LPCSTR section, LPCSTR entry, int defaultValue) {
    Key key;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, sectionKey(section), 0, KEY_READ, key.out()) != ERROR_SUCCESS)
        return static_cast<UINT>(defaultValue);
    DWORD value = 0;
    DWORD size = sizeof value;
    DWORD type = 0;
    // A value of another type or size counts as missing and yields the default.
    if (RegQueryValueEx(key.get(), entry, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof value)
        return static_cast<UINT>(defaultValue);
    return value;
}

BOOL CWinApp::WriteProfileInt(LPCSTR section, LPCSTR entry, int value) {
    Key key;
    if (RegCreateKey(HKEY_CURRENT_USER, sectionKey(section), key.out()) != ERROR_SUCCESS) return FALSE;
    const DWORD stored = static_cast<DWORD>(value);
    return RegSetValueEx(key.get(), entry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&stored), sizeof stored) ==
           ERROR_SUCCESS;
}

CString CWinApp::GetProfileString(LPCSTR section, LPCSTR entry, LPCSTR defaultValue) {
    Key key;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, sectionKey(section), 0, KEY_READ, key.out()) == ERROR_SUCCESS) {
        DWORD size = 0;
        DWORD type = 0;
        if (RegQueryValueEx(key.get(), entry, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ) {
            // Registry strings may be stored without a terminator, so one extra zero byte
            // guarantees an end. If the value grows between the two queries, the second fails and
            // the default is returned.
            std::string text(size + 1, '\0');
            if (RegQueryValueEx(key.get(), entry, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size) ==
                ERROR_SUCCESS)
                return CString(text.c_str());
        }
    }
    return CString(defaultValue ? defaultValue : "");
}

BOOL CWinApp::WriteProfileString(LPCSTR section, LPCSTR entry, LPCSTR value) {
    Key key;
    if (RegCreateKey(HKEY_CURRENT_USER, sectionKey(section), key.out()) != ERROR_SUCCESS) return FALSE;
    // Null deletes the entry, and the result is FALSE if there was none; an empty string is stored
    // as a value.
    if (value == nullptr) return RegDeleteValue(key.get(), entry) == ERROR_SUCCESS;
    const DWORD size = static_cast<DWORD>(std::char_traits<char>::length(value) + 1);
    return RegSetValueEx(key.get(), entry, 0, REG_SZ, reinterpret_cast<const BYTE*>(value), size) == ERROR_SUCCESS;
}

BOOL CWinApp::GetProfileBinary(LPCSTR section, LPCSTR entry, BYTE** data, UINT* bytes) {
    *data = nullptr;
    *bytes = 0;
    Key key;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, sectionKey(section), 0, KEY_READ, key.out()) != ERROR_SUCCESS) return FALSE;
    DWORD size = 0;
    DWORD type = 0;
    if (RegQueryValueEx(key.get(), entry, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_BINARY)
        return FALSE;
    // The caller receives this array and must release it with delete[]. An empty value still gets
    // one byte, so success gives a non-null pointer with a count of 0.
    auto buffer = std::make_unique<BYTE[]>(size == 0 ? 1 : size);
    if (RegQueryValueEx(key.get(), entry, nullptr, &type, buffer.get(), &size) != ERROR_SUCCESS) return FALSE;
    *data = buffer.release();
    *bytes = size;
    return TRUE;
}

BOOL CWinApp::WriteProfileBinary(LPCSTR section, LPCSTR entry, const BYTE* data, UINT bytes) {
    Key key;
    if (RegCreateKey(HKEY_CURRENT_USER, sectionKey(section), key.out()) != ERROR_SUCCESS) return FALSE;
    return RegSetValueEx(key.get(), entry, 0, REG_BINARY, data, bytes) == ERROR_SUCCESS;
}
