// The transfer manager's settings: the five line fields in "compar.cfg" in
// the host's folder, and the link choice, IP address and USB disk under the
// host's "Options" registry key. Both are outside input: a short file or a
// value of the wrong type leaves the defaults.
//
// "compar.cfg", 420 bytes, little-endian: port, parity, baud index, stop,
// data (signed 32-bit each) at 0 to 16; 400 reserved bytes, written as zeros.
#include <cstring>

#include "SendDlgState.h"
#include "panellink/EthPanLink.h"
#include "senddlg/CDownMgr.h"
#include "senddlg/SendDlgHost.h"
#include "win32/file.h"
#include "win32/handle.h"
#include "win32/registry.h"
#include "win32/user_settings.h"

namespace {

constexpr const char* kSettingsFile = "compar.cfg";
constexpr DWORD kSettingsSize = 420;
constexpr DWORD kLineFieldsSize = 20;
constexpr const char* kEthernetValue = "Ethernet Download";
constexpr const char* kIpAddressValue = "IP Address";
constexpr const char* kUseUsbValue = "Use USB Disk";
constexpr const char* kUsbDiskValue = "USB Disk";
constexpr DWORD kUsbDiskRoom = 512;

bool readNumber(HKEY key, const char* name, DWORD& value) {
    DWORD type = 0;
    DWORD size = sizeof value;
    DWORD read = 0;
    if (RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&read), &size) != ERROR_SUCCESS)
        return false;
    if (type != REG_DWORD || size != sizeof read) return false;
    value = read;
    return true;
}

bool readText(HKEY key, const char* name, CString& value) {
    char buffer[kUsbDiskRoom] = {};
    DWORD type = 0;
    DWORD size = sizeof buffer - 1;
    if (RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) != ERROR_SUCCESS)
        return false;
    if (type != REG_SZ) return false;
    buffer[std::min<DWORD>(size, sizeof buffer - 1)] = '\0';
    value = buffer;
    return true;
}

// The program folder is shipped: the line settings a user changes are read
// from and written to the user's copy, the shipped file only read.
std::string settingsToRead(const CString& folder) {
    return win32::userFileToRead(std::string(folder.GetString()) + kSettingsFile);
}

std::string settingsToWrite(const CString& folder) {
    return win32::userFileToWrite(std::string(folder.GetString()) + kSettingsFile);
}

void writeNumber(HKEY key, const char* name, DWORD value) {
    RegSetValueEx(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

}  // namespace

CString CDownMgr::GetAppPath() { return CString(senddlg::hostIdentity().folder.c_str()); }

CString CDownMgr::optionsKey() const {
    senddlg::HostIdentity host = senddlg::hostIdentity();
    return CString(("Software\\" + host.registryKey + host.appName + "\\Options").c_str());
}

void CDownMgr::setDefaultLine() {
    m_port = 1;
    m_parity = 0;
    m_baud = 8;
    m_stop = 1;
    m_data = 1;
}

void CDownMgr::LoadRegistry() {
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, optionsKey(), 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS) {
        DWORD number = 0;
        if (readNumber(key, kUseUsbValue, number)) m_useUsb = static_cast<int>(number);
        readText(key, kUsbDiskValue, m_usbDisk);
        if (readNumber(key, kEthernetValue, number)) m_ethernet = static_cast<int>(number);
        if (readNumber(key, kIpAddressValue, number)) {
            for (int i = 0; i < 4; ++i) m_ip[i] = static_cast<BYTE>(number >> (8 * i));
            senddlg::setIpAddressText(m_ip);
        }
        RegCloseKey(key);
    }
    // Also without stored settings: the route an earlier manager chose (a UDP
    // panel that may be gone) must not carry this manager's serial jobs.
    senddlg::useRoute(m_ethernet != 0, m_ip);
}

void CDownMgr::SaveRegistry() {
    HKEY key = nullptr;
    if (RegCreateKeyEx(HKEY_CURRENT_USER, optionsKey(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                       nullptr, &key, nullptr) != ERROR_SUCCESS)
        return;
    writeNumber(key, kEthernetValue, static_cast<DWORD>(m_ethernet));
    writeNumber(key, kUseUsbValue, static_cast<DWORD>(m_useUsb));
    RegSetValueEx(key, kUsbDiskValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(m_usbDisk.GetString()),
                  static_cast<DWORD>(m_usbDisk.GetLength() + 1));
    DWORD address = 0;
    for (int i = 0; i < 4; ++i) address |= static_cast<DWORD>(m_ip[i]) << (8 * i);
    writeNumber(key, kIpAddressValue, address);
    RegCloseKey(key);
}

int CDownMgr::ReadParameters() {
    LoadRegistry();
    const std::string path = settingsToRead(GetAppPath());
    HANDLE file = CreateFile(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 0;
    BYTE bytes[kSettingsSize] = {};
    DWORD read = 0;
    BOOL ok = ReadFile(file, bytes, kSettingsSize, &read, nullptr);
    CloseHandle(file);
    // A file too short for the five fields counts as unreadable.
    if (!ok || read < kLineFieldsSize) return 0;
    int32_t fields[5];
    std::memcpy(fields, bytes, sizeof fields);
    m_port = fields[0];
    m_parity = fields[1];
    m_baud = fields[2];
    m_stop = fields[3];
    m_data = fields[4];
    return 1;
}

void CDownMgr::SaveParameters() {
    SaveRegistry();
    char bytes[kSettingsSize] = {};
    const int32_t fields[5] = {m_port, m_parity, m_baud, m_stop, m_data};
    std::memcpy(bytes, fields, sizeof fields);
    win32::replaceFileContents(settingsToWrite(GetAppPath()), std::string_view(bytes, sizeof bytes));
}

int CDownMgr::IsFileExist(const char* path) {
    HANDLE file = CreateFile(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 0;
    CloseHandle(file);
    return 1;
}

int CDownMgr::IsDirectoryExists(const CString& path) {
    DWORD attributes = GetFileAttributes(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) return 0;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? 1 : 0;
}
