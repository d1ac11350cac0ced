// The report editor's stored settings: preferences, print dialog choices and
// the main window's placement, in three group keys below
// HKEY_CURRENT_USER\Software\<maker>\Report. Every accessor opens its group,
// reads or writes one value and closes it again; nothing is cached. A value
// that is missing reads as its default, which most getters write back.
#pragma once

#include "reportshell_export.h"
#include "afx/CString.h"
#include "win32/registry.h"
#include "win32ui/window.h"

class REPORTSHELL_EXPORT CRegistryAccess {
public:
    static constexpr DWORD kBufferSize = 512;

    CRegistryAccess() = default;
    virtual ~CRegistryAccess();
    CRegistryAccess(const CRegistryAccess&) = delete;
    CRegistryAccess& operator=(const CRegistryAccess&) = delete;

    void SetRoot(HKEY root, const CString& basePath);
    const CString& GetBasePath() const { return m_strBasePath; }
    bool Open(LPCSTR group, REGSAM access);
    void Close();
    // Each is false at once without an open key, and true when the registry
    // answered success. Values longer than the buffer fail as missing.
    bool ReadDword(LPCSTR name, DWORD& value);
    bool ReadString(LPCSTR name, CString& text);
    bool ReadBinary(LPCSTR name, void* destination, DWORD size);
    bool WriteDword(LPCSTR name, DWORD value);
    bool WriteString(LPCSTR name, const CString& text);
    bool WriteBinary(LPCSTR name, const void* data, DWORD size);
    LONG GetLastStatus() const { return m_nStatus; }

private:
    bool query(LPCSTR name);

    HKEY m_hKey = nullptr;
    HKEY m_hRoot = nullptr;
    CString m_strBasePath;
    LONG m_nStatus = 0;
    BYTE m_buffer[kBufferSize] = {};
    DWORD m_nBufferSize = kBufferSize;
    DWORD m_nType = 0;
};

class REPORTSHELL_EXPORT CStoredSetting : public CRegistryAccess {
public:
    // The maker's key word comes from string 22409 of the about-box library.
    explicit CStoredSetting(LPCSTR aboutLibrary = "PavAbout.Dll");
    ~CStoredSetting() override = default;

    int GetPagesSelection();
    bool SetPagesSelection(int value);
    bool GetSupressPagebreak();
    bool SetSupressPagebreak(bool value);
    bool GetHideEmptyTables();
    bool SetHideEmptyTables(bool value);
    int GetSaveChanges();
    bool SetSaveChanges(int value);

    bool GetViewPageGridlines();
    bool SetViewPageGridlines(bool value);
    bool GetViewTree(int& value);
    bool SetViewTree(int value);
    // The 44-byte window placement record.
    bool GetPosition(WINDOWPLACEMENT& placement);
    bool SetPosition(const WINDOWPLACEMENT& placement);

    bool GetDefaultTemplate(CString& text);
    bool SetDefaultTemplate(const CString& text);
    bool GetTemplateDirectory(CString& text);
    bool SetTemplateDirectory(const CString& text);
    bool GetProjectDirectory(CString& text);
    bool SetProjectDirectory(const CString& text);
    // Reads a folder setting (the template or the project folder) that is to
    // be entered: true with the folder only when one was chosen. The default
    // "c:\", also when a preference sheet that showed it stored it back, is
    // a Windows system drive's root, which here would be the file system's:
    // the folder the program was started in stays current instead.
    bool GetChosenFolder(bool (CStoredSetting::*get)(CString&), CString& folder);
    int GetInitialTemplateSelection();
    bool SetInitialTemplateSelection(int value);
    bool GetLastUsedTemplate(CString& text);
    bool SetLastUsedTemplate(const CString& text);
    bool GetZoom(int& value);
    bool SetZoom(int value);
    bool GetBitmapDirectory(CString& text);
    bool SetBitmapDirectory(const CString& text);
    bool GetTimeFormat(int& value);
    bool SetTimeFormat(int value);
    bool GetDateFormat(int& value);
    bool SetDateFormat(int value);
    bool GetSuppressCoverPages(int& value);
    bool SetSuppressCoverPages(int value);
    bool GetMarkLanguageName(int& value);
    bool SetMarkLanguageName(int value);
    bool GetAddLanguageNameAfterString(int& value);
    bool SetAddLanguageNameAfterString(int value);
    bool GetUsePanelFont(int& value);
    bool SetUsePanelFont(int value);
    bool GetEnableAutoRefresh(int& value);
    bool SetEnableAutoRefresh(int value);
    // The folder of the panel font files; the program's folder, ending with
    // a separator, by default.
    bool GetFontDirectory(CString& text);
    bool SetFontDirectory(const CString& text);

    // A value of the table: group, name, default and whether a read that
    // finds it missing writes the default.
    struct Number;
    struct Text;

private:
    // Reads a number; missing: the default, written back when asked. On an
    // unopenable key: nothing, false.
    bool readNumber(const Number& setting, int& value);
    bool writeNumber(const Number& setting, int value);
    bool readText(const Text& setting, CString& text);
    bool writeText(const Text& setting, const CString& text);
    bool writeFailed();
};

extern REPORTSHELL_EXPORT CStoredSetting* g_pStoredSetting;

// The folder of the program file, ending with a separator.
REPORTSHELL_EXPORT CString GetProgramFolder();

// The program-wide copy of the stored "hide empty tables" choice, which the
// print code reads; the print dialog and the general preferences set it.
extern REPORTSHELL_EXPORT int HideEmptyTablesFlag;
