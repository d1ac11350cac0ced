#include "reportshell/CStoredSetting.h"

#include <cctype>
#include <cstring>
#include <string>

#include "afxui/afxwin.h"
#include "reporteditor/resource.h"
#include "win32/module.h"
#include "win32/resources.h"
#include "pavabout/CompanyKey.h"

CStoredSetting* g_pStoredSetting = nullptr;

CRegistryAccess::~CRegistryAccess() { Close(); }

void CRegistryAccess::SetRoot(HKEY root, const CString& basePath) {
    m_hRoot = root;
    m_strBasePath = basePath;
}

bool CRegistryAccess::Open(LPCSTR group, REGSAM access) {
    Close();
    const CString path = m_strBasePath + "\\" + group;
    HKEY key = nullptr;
    m_nStatus = RegCreateKeyEx(m_hRoot, path, 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr, &key, nullptr);
    if (m_nStatus == ERROR_SUCCESS) m_hKey = key;
    return m_nStatus == ERROR_SUCCESS;
}

void CRegistryAccess::Close() {
    if (m_hKey) RegCloseKey(m_hKey);
    m_hKey = nullptr;
}

bool CRegistryAccess::query(LPCSTR name) {
    if (!m_hKey) return false;
    std::memset(m_buffer, 0, sizeof m_buffer);
    m_nBufferSize = kBufferSize;
    m_nStatus = RegQueryValueEx(m_hKey, name, nullptr, &m_nType, m_buffer, &m_nBufferSize);
    return m_nStatus == ERROR_SUCCESS && m_nBufferSize <= kBufferSize;
}

bool CRegistryAccess::ReadDword(LPCSTR name, DWORD& value) {
    if (!query(name)) return false;
    // The stored type is not checked: the first four bytes are the number.
    std::memcpy(&value, m_buffer, sizeof value);
    return true;
}

bool CRegistryAccess::ReadString(LPCSTR name, CString& text) {
    if (!query(name)) return false;
    const auto* chars = reinterpret_cast<const char*>(m_buffer);
    text = CString(std::string(chars, strnlen(chars, m_nBufferSize)).c_str());
    return true;
}

// A stored record of another size is not the one asked for.
bool CRegistryAccess::ReadBinary(LPCSTR name, void* destination, DWORD size) {
    if (!destination || size > kBufferSize || !query(name) || m_nBufferSize != size) return false;
    std::memcpy(destination, m_buffer, size);
    return true;
}

bool CRegistryAccess::WriteDword(LPCSTR name, DWORD value) {
    if (!m_hKey) return false;
    m_nStatus = RegSetValueEx(m_hKey, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    return m_nStatus == ERROR_SUCCESS;
}

bool CRegistryAccess::WriteString(LPCSTR name, const CString& text) {
    if (!m_hKey) return false;
    m_nStatus = RegSetValueEx(m_hKey, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(static_cast<LPCSTR>(text)),
                              static_cast<DWORD>(text.GetLength() + 1));
    return m_nStatus == ERROR_SUCCESS;
}

bool CRegistryAccess::WriteBinary(LPCSTR name, const void* data, DWORD size) {
    if (!m_hKey) return false;
    m_nStatus = RegSetValueEx(m_hKey, name, 0, REG_BINARY, static_cast<const BYTE*>(data), size);
    return m_nStatus == ERROR_SUCCESS;
}

namespace {

constexpr LPCSTR kPrint = "CommonPrintDialogOptions";
constexpr LPCSTR kView = "ViewAndPageLayout";
constexpr LPCSTR kPreferences = "Preferences";

CString makerText(LPCSTR aboutLibrary) {
    return pavabout::CompanyKey(pavabout::WithoutString::Empty, aboutLibrary).c_str();
}

}  // namespace

int HideEmptyTablesFlag = 1;

CString GetProgramFolder() {
    char path[1024] = {};
    const DWORD length = GetModuleFileName(nullptr, path, sizeof path);
    std::string folder(path, length < sizeof path ? length : 0);
    const auto slash = folder.find_last_of("/\\");
    folder = slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
    return folder.c_str();
}


struct CStoredSetting::Number {
    LPCSTR group;
    LPCSTR name;
    int fallback;
    bool writeFallback;
};

struct CStoredSetting::Text {
    LPCSTR group;
    LPCSTR name;
    bool programFolderDefault;
};

CStoredSetting::CStoredSetting(LPCSTR aboutLibrary) {
    SetRoot(HKEY_CURRENT_USER, "Software\\" + makerText(aboutLibrary) + "Report");
}

bool CStoredSetting::writeFailed() {
    Close();
    char text[256] = {};
    AfxLoadString(IDS_REGISTRY_WRITE_FAILED, text, sizeof text);
    MessageBox(nullptr, text, "", MB_OK);
    return false;
}

bool CStoredSetting::readNumber(const Number& setting, int& value) {
    if (!Open(setting.group, KEY_ALL_ACCESS)) return false;
    DWORD stored = 0;
    if (ReadDword(setting.name, stored)) {
        Close();
        value = static_cast<int>(stored);
        return true;
    }
    if (setting.writeFallback) writeNumber(setting, setting.fallback);
    Close();
    value = setting.fallback;
    return true;
}

bool CStoredSetting::writeNumber(const Number& setting, int value) {
    if (!Open(setting.group, KEY_ALL_ACCESS)) return false;
    if (!WriteDword(setting.name, static_cast<DWORD>(value))) return writeFailed();
    Close();
    return true;
}

bool CStoredSetting::readText(const Text& setting, CString& text) {
    if (!Open(setting.group, KEY_ALL_ACCESS)) return false;
    if (ReadString(setting.name, text)) {
        Close();
        return true;
    }
    if (setting.programFolderDefault) {
        text = GetProgramFolder();
        writeText(setting, text);
    } else {
        text = "c:\\";
    }
    Close();
    return false;
}

bool CStoredSetting::GetChosenFolder(bool (CStoredSetting::*get)(CString&), CString& folder) {
    if (!(this->*get)(folder)) return false;
    // "c:", "c:\" or "c:/": a drive and nothing below it.
    const int length = folder.GetLength();
    const bool driveRoot = length >= 2 && length <= 3 && std::isalpha(static_cast<unsigned char>(folder[0])) &&
                           folder[1] == ':' && (length == 2 || folder[2] == '\\' || folder[2] == '/');
    return !driveRoot && !folder.IsEmpty();
}

bool CStoredSetting::writeText(const Text& setting, const CString& text) {
    if (!Open(setting.group, KEY_ALL_ACCESS)) return false;
    if (!WriteString(setting.name, text)) return writeFailed();
    Close();
    return true;
}

namespace {

constexpr CStoredSetting::Number kPagesSelection{kPrint, "PagesSelection", 0, true};
constexpr CStoredSetting::Number kSupressPagebreak{kPrint, "SupressPagebreak", 1, true};
constexpr CStoredSetting::Number kHideEmptyTables{kPrint, "HideEmptyTables", 1, true};
constexpr CStoredSetting::Number kSaveChanges{kPrint, "SaveChanges", 0, false};
constexpr CStoredSetting::Number kViewPageGridlines{kView, "ViewPageGridlines", 1, true};
constexpr CStoredSetting::Number kViewTree{kView, "ViewTree", 1, true};
constexpr CStoredSetting::Number kInitialTemplateSelection{kPreferences, "InitialTemplateSelection", 2, true};
constexpr CStoredSetting::Number kZoom{kPreferences, "Zoom", 100, true};
constexpr CStoredSetting::Number kTimeFormat{kPreferences, "TimeFormat", 0, true};
constexpr CStoredSetting::Number kDateFormat{kPreferences, "DateFormat", 0, true};
constexpr CStoredSetting::Number kSuppressCoverPages{kPreferences, "SuppressCoverPages", 1, true};
constexpr CStoredSetting::Number kMarkLanguageName{kPreferences, "MarkLanguageName", 0, true};
constexpr CStoredSetting::Number kAddLanguageNameAfterString{kPreferences, "AddLanguageNameAfterString", 1, true};
constexpr CStoredSetting::Number kUsePanelFont{kPreferences, "UsePanelFont", 0, true};
constexpr CStoredSetting::Number kEnableAutoRefresh{kPreferences, "EnableAutoRefresh", 0, true};

constexpr CStoredSetting::Text kDefaultTemplate{kPreferences, "DefaultTemplate", false};
constexpr CStoredSetting::Text kTemplateDirectory{kPreferences, "TemplateDirectory", false};
constexpr CStoredSetting::Text kProjectDirectory{kPreferences, "ProjectDirectory", false};
constexpr CStoredSetting::Text kLastUsedTemplate{kPreferences, "LastUsedTemplate", false};
constexpr CStoredSetting::Text kBitmapDirectory{kPreferences, "BitmapDirectory", false};
constexpr CStoredSetting::Text kFontDirectory{kPreferences, "FontDirectory", true};

}  // namespace

int CStoredSetting::GetPagesSelection() {
    int value = 0;
    return readNumber(kPagesSelection, value) ? value : 0;
}
bool CStoredSetting::SetPagesSelection(int value) { return writeNumber(kPagesSelection, value); }

bool CStoredSetting::GetSupressPagebreak() {
    int value = 0;
    return readNumber(kSupressPagebreak, value) ? value != 0 : true;
}
bool CStoredSetting::SetSupressPagebreak(bool value) { return writeNumber(kSupressPagebreak, value ? 1 : 0); }

bool CStoredSetting::GetHideEmptyTables() {
    int value = 0;
    return readNumber(kHideEmptyTables, value) ? value != 0 : true;
}
bool CStoredSetting::SetHideEmptyTables(bool value) { return writeNumber(kHideEmptyTables, value ? 1 : 0); }

int CStoredSetting::GetSaveChanges() {
    int value = 0;
    return readNumber(kSaveChanges, value) ? value : 0;
}
bool CStoredSetting::SetSaveChanges(int value) { return writeNumber(kSaveChanges, value); }

bool CStoredSetting::GetViewPageGridlines() {
    int value = 0;
    return readNumber(kViewPageGridlines, value) ? value != 0 : false;
}
bool CStoredSetting::SetViewPageGridlines(bool value) { return writeNumber(kViewPageGridlines, value ? 1 : 0); }

bool CStoredSetting::GetViewTree(int& value) { return readNumber(kViewTree, value); }
bool CStoredSetting::SetViewTree(int value) { return writeNumber(kViewTree, value); }

bool CStoredSetting::GetPosition(WINDOWPLACEMENT& placement) {
    static_assert(sizeof(WINDOWPLACEMENT) == 44);
    if (!Open(kView, KEY_ALL_ACCESS)) return false;
    WINDOWPLACEMENT read;
    const bool ok = ReadBinary("Position", &read, sizeof read);
    Close();
    if (ok) placement = read;
    return ok;
}

bool CStoredSetting::SetPosition(const WINDOWPLACEMENT& placement) {
    if (!Open(kView, KEY_ALL_ACCESS)) return false;
    if (!WriteBinary("Position", &placement, sizeof placement)) return writeFailed();
    Close();
    return true;
}

int CStoredSetting::GetInitialTemplateSelection() {
    int value = 0;
    return readNumber(kInitialTemplateSelection, value) ? value : 0;
}
bool CStoredSetting::SetInitialTemplateSelection(int value) { return writeNumber(kInitialTemplateSelection, value); }

#define PAV_NUMBER_SETTING(name, setting)                                            \
    bool CStoredSetting::Get##name(int& value) { return readNumber(setting, value); } \
    bool CStoredSetting::Set##name(int value) { return writeNumber(setting, value); }
PAV_NUMBER_SETTING(Zoom, kZoom)
PAV_NUMBER_SETTING(TimeFormat, kTimeFormat)
PAV_NUMBER_SETTING(DateFormat, kDateFormat)
PAV_NUMBER_SETTING(SuppressCoverPages, kSuppressCoverPages)
PAV_NUMBER_SETTING(MarkLanguageName, kMarkLanguageName)
PAV_NUMBER_SETTING(AddLanguageNameAfterString, kAddLanguageNameAfterString)
PAV_NUMBER_SETTING(UsePanelFont, kUsePanelFont)
PAV_NUMBER_SETTING(EnableAutoRefresh, kEnableAutoRefresh)
#undef PAV_NUMBER_SETTING

#define PAV_TEXT_SETTING(name, setting)                                                   \
    bool CStoredSetting::Get##name(CString& text) { return readText(setting, text); }       \
    bool CStoredSetting::Set##name(const CString& text) { return writeText(setting, text); }
PAV_TEXT_SETTING(DefaultTemplate, kDefaultTemplate)
PAV_TEXT_SETTING(TemplateDirectory, kTemplateDirectory)
PAV_TEXT_SETTING(ProjectDirectory, kProjectDirectory)
PAV_TEXT_SETTING(LastUsedTemplate, kLastUsedTemplate)
PAV_TEXT_SETTING(BitmapDirectory, kBitmapDirectory)
PAV_TEXT_SETTING(FontDirectory, kFontDirectory)
#undef PAV_TEXT_SETTING
