#include "opcserver/MachineProfile.h"

#include <afxui/CWinApp.h>
#include <win32/registry.h>

#include <vector>

namespace {

// Closes the key when it goes out of scope.
class Key {
public:
    Key() = default;
    ~Key()
    {
        if (m_key)
            RegCloseKey(m_key);
    }
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    HKEY* out() { return &m_key; }
    HKEY get() const { return m_key; }
    explicit operator bool() const { return m_key != nullptr; }

private:
    HKEY m_key = nullptr;
};

constexpr REGSAM kAccess = KEY_READ | KEY_WRITE;

bool createKey(HKEY parent, LPCSTR name, Key& key)
{
    DWORD disposition = 0;
    return RegCreateKeyEx(parent, name, 0, nullptr, REG_OPTION_NON_VOLATILE, kAccess, nullptr, key.out(),
                          &disposition) == ERROR_SUCCESS;
}

// Software\<registry key>\<application name>, created when missing.
bool openApplicationKey(Key& application)
{
    CWinApp* app = AfxGetApp();
    if (!app || !app->m_pszRegistryKey || !app->m_pszAppName)
        return false;
    Key software, company;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software", 0, kAccess, software.out()) != ERROR_SUCCESS)
        return false;
    return createKey(software.get(), app->m_pszRegistryKey, company) &&
           createKey(company.get(), app->m_pszAppName, application);
}

bool openSectionKey(LPCSTR section, Key& key)
{
    Key application;
    return section && openApplicationKey(application) && createKey(application.get(), section, key);
}

}  // namespace

UINT GetMachineProfileInt(LPCSTR section, LPCSTR entry, int defaultValue)
{
    Key key;
    if (!openSectionKey(section, key))
        return static_cast<UINT>(defaultValue);
    DWORD value = 0, type = 0, size = sizeof value;
    if (RegQueryValueEx(key.get(), entry, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof value)
        return static_cast<UINT>(defaultValue);
    return value;
}

CString GetMachineProfileString(LPCSTR section, LPCSTR entry, LPCSTR defaultValue)
{
    const CString fallback = defaultValue ? defaultValue : "";
    Key key;
    if (!openSectionKey(section, key))
        return fallback;
    DWORD type = 0, size = 0;
    if (RegQueryValueEx(key.get(), entry, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_SZ)
        return fallback;
    std::vector<char> text(size + 1, '\0');
    if (RegQueryValueEx(key.get(), entry, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size) !=
        ERROR_SUCCESS)
        return fallback;
    return CString(text.data());
}

BOOL WriteMachineProfileInt(LPCSTR section, LPCSTR entry, int value)
{
    Key key;
    if (!openSectionKey(section, key))
        return FALSE;
    const DWORD stored = static_cast<DWORD>(value);
    return RegSetValueEx(key.get(), entry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&stored), sizeof stored) ==
           ERROR_SUCCESS;
}

BOOL WriteMachineProfileString(LPCSTR section, LPCSTR entry, LPCSTR value)
{
    if (!entry) {
        Key application;
        return section && openApplicationKey(application) && RegDeleteKey(application.get(), section) == ERROR_SUCCESS;
    }
    Key key;
    if (!openSectionKey(section, key))
        return FALSE;
    if (!value)
        return RegDeleteValue(key.get(), entry) == ERROR_SUCCESS;
    const CString text(value);
    return RegSetValueEx(key.get(), entry, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.GetString()),
                         static_cast<DWORD>(text.GetLength() + 1)) == ERROR_SUCCESS;
}
