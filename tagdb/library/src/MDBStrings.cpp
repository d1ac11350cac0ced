#include "MDBStrings.h"

#include <vector>

#include "afxui/CWinApp.h"
#include "afxui/CWnd.h"
#include "win32/messagebox.h"
#include "win32/module.h"
#include "win32/resources.h"

namespace mdb {

namespace {

HMODULE libraryModule() { return win32::moduleOfAddress(reinterpret_cast<const void*>(&loadString)); }

}  // namespace

CString loadString(UINT id) {
    std::vector<char> buffer(1024);
    const int copied = ::LoadString(libraryModule(), id, buffer.data(), static_cast<int>(buffer.size()));
    return copied > 0 ? CString(buffer.data(), copied) : CString();
}

CString formatString(UINT id, const CString& argument) {
    CString text;
    text.Format(loadString(id).GetString(), argument.GetString());
    return text;
}

// The library's messages are the program's: its name is their caption, and
// they stand over its main window.
int showMessage(const CString& text, UINT type) {
    const CWinApp* app = AfxGetApp();
    const char* caption = app != nullptr && app->m_pszAppName != nullptr ? app->m_pszAppName : "";
    const CWnd* main = AfxGetMainWnd();
    return ::MessageBox(main != nullptr ? main->m_hWnd : nullptr, text, caption, type);
}

}  // namespace mdb
