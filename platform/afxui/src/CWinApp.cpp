#include "afxui/CWinApp.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "win32/registry.h"

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

namespace {

CWinApp*& currentApp() {
    static CWinApp* app = nullptr;
    return app;
}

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

CWinApp::CWinApp(LPCSTR appName) : appName_(appName ? appName : "") {
    m_pszAppName = appName_.GetString();
    currentApp() = this;
}

CWinApp::~CWinApp() {
    if (currentApp() == this) currentApp() = nullptr;
}

void CWinApp::SetRegistryKey(LPCSTR key) {
    registryKey_ = key ? key : "";
    m_pszRegistryKey = registryKey_.GetString();
}

CString CWinApp::sectionKey(LPCSTR section) const {
    CString path("Software\\");
    path += registryKey_;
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
