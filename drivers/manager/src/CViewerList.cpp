#include "mec/CViewerList.h"

#include <vector>

#include "mec/CLeadViewerWnd.h"
#include "win32/registry.h"

namespace {

// A DWORD value; FALSE when missing or of another type.
BOOL readNumber(HKEY key, LPCSTR name, DWORD& value) {
    DWORD type = 0, size = sizeof value;
    return RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size) == ERROR_SUCCESS &&
           type == REG_DWORD && size == sizeof value;
}

// A text value; FALSE when missing or of another type.
BOOL readText(HKEY key, LPCSTR name, CString& value) {
    DWORD type = 0, size = 0;
    if (RegQueryValueEx(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_SZ) return FALSE;
    std::vector<char> buffer(std::size_t(size) + 1, '\0');
    if (RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(buffer.data()), &size) != ERROR_SUCCESS)
        return FALSE;
    value = buffer.data();
    return TRUE;
}

}  // namespace

CViewerWnd* CViewerList::CreateViewerObject(DWORD type) {
    return type == VIEWER_TYPE_LEAD ? new CLeadViewerWnd(0) : nullptr;
}

CViewerWnd* CViewerList::CreateViewer(DWORD type, DWORD style, LPCSTR fileInfo) {
    CViewerWnd* viewer = CreateViewerObject(type);
    if (!viewer) return nullptr;
    viewer->SetFileInfo(fileInfo);
    viewer->SetViewerStyle(style);
    return viewer;
}

CViewerWnd* CViewerList::AddViewer(DWORD type, DWORD style, LPCSTR fileInfo) {
    CViewerWnd* viewer = CreateViewer(type, style, fileInfo);
    if (viewer) AddTail(viewer);
    return viewer;
}

// A subkey whose values are missing or of the wrong type is skipped.
BOOL CViewerList::LoadFromRegistry(LPCSTR keyName) {
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, keyName, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return FALSE;
    BOOL added = FALSE;
    for (DWORD index = 0;; ++index) {
        char name[256];
        DWORD length = sizeof name;
        if (RegEnumKeyEx(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        HKEY subkey = nullptr;
        if (RegOpenKeyEx(key, name, 0, KEY_ALL_ACCESS, &subkey) != ERROR_SUCCESS) continue;
        DWORD type = 0, style = 0;
        CString fileInfo;
        if (readNumber(subkey, "Type", type) && readNumber(subkey, "Style", style) &&
            readText(subkey, "File Info", fileInfo) && AddViewer(type, style, fileInfo))
            added = TRUE;
        RegCloseKey(subkey);
    }
    RegCloseKey(key);
    return added;
}

void CViewerList::DeleteAll() {
    for (POSITION position = GetHeadPosition(); position;) delete GetNext(position);
    RemoveAll();
}
