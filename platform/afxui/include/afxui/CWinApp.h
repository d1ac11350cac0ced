// The application object: its name, its registry key and its profile, the
// per-user settings kept under "Software\<registry key>\<application name>".
#pragma once

#include "afxui/CCmdTarget.h"
#include "afx/CString.h"

class CWinApp : public CCmdTarget {
    DECLARE_DYNAMIC(CWinApp)

public:
    explicit CWinApp(LPCSTR appName = nullptr);
    ~CWinApp() override;

    // The registry key of the company; the profile lives under it from now on.
    void SetRegistryKey(LPCSTR key);
    LPCSTR m_pszAppName = nullptr;
    LPCSTR m_pszRegistryKey = nullptr;

    UINT GetProfileInt(LPCSTR section, LPCSTR entry, int defaultValue);
    BOOL WriteProfileInt(LPCSTR section, LPCSTR entry, int value);
    CString GetProfileString(LPCSTR section, LPCSTR entry, LPCSTR defaultValue = nullptr);
    BOOL WriteProfileString(LPCSTR section, LPCSTR entry, LPCSTR value);
    // Raw bytes; *data is a new[] block the caller deletes. FALSE (and null)
    // when the value is missing.
    BOOL GetProfileBinary(LPCSTR section, LPCSTR entry, BYTE** data, UINT* bytes);
    BOOL WriteProfileBinary(LPCSTR section, LPCSTR entry, const BYTE* data, UINT bytes);

private:
    CString appName_;
    CString registryKey_;
    CString sectionKey(LPCSTR section) const;
};

// The application object of the process, null when none was made.
CWinApp* AfxGetApp();
