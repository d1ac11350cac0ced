/*
 * Gathers the port, baud code and firmware folder from the command line and the registry, and
 * writes them back to the registry. A value given on the command line sets its own flag, and
 * ReadLoaderRegistry leaves flagged values alone, so parsing has to come first. Only the parser
 * clamps numbers; registry values come through as stored. Both readers return string ids of
 * messages and show nothing themselves.
 */
#include "LoaderOptions.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "PanelBaudCode.h"
#include "mirloader/resource.h"
#include "win32/registry.h"

namespace {

enum class Switch { None, Folder, Baud, Port };

std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return text;
}

// A switch begins with "/" or "-". An argument with a second "/" is a path
// (Linux paths begin with "/"), so it is a value.
bool isSwitch(const std::string& argument) {
    if (argument.empty()) return false;
    // This holds for numbers too: in "/COM -1" the "-1" is an unknown switch, and the port keeps
    // its earlier value.
    if (argument[0] == '-') return true;
    return argument[0] == '/' && argument.find('/', 1) == std::string::npos;
}

// Moves the code to the nearer end of 6 to 8: 5 becomes 6 and 9 becomes 8. With null messages it
// does so silently.
void clampBaud(LoaderOptions& options, std::vector<UINT>* messages) {
    if (options.baudIndex < 6) {
        options.baudIndex = 6;
        if (messages != nullptr) messages->push_back(IDS_BAUD_TOO_LOW);
    } else if (options.baudIndex > 8) {
        options.baudIndex = 8;
        if (messages != nullptr) messages->push_back(IDS_BAUD_TOO_HIGH);
    }
}

void clampPort(LoaderOptions& options, std::vector<UINT>* messages) {
    if (options.portIndex < 0) {
        options.portIndex = 0;
        if (messages != nullptr) messages->push_back(IDS_PORT_TOO_LOW);
    } else if (options.portIndex >= 32) {
        // Too high a port does not go to the nearest valid one: 40 becomes 1, not 31.
        options.portIndex = 1;
        if (messages != nullptr) messages->push_back(IDS_PORT_TOO_HIGH);
    }
}

}  // namespace

ParsedCommandLine ParseLoaderCommandLine(const std::vector<std::string>& arguments) {
    ParsedCommandLine parsed;
    LoaderOptions& options = parsed.options;
    Switch current = Switch::None;
    for (const std::string& original : arguments) {
        const std::string argument = upper(original);
        if (isSwitch(argument)) {
            const std::string name = argument.substr(1);
            // An unknown switch leaves no current one, so the values after it are skipped. A known
            // one stays current until the next switch, so "/BAUD 7 8" ends with 8.
            current = Switch::None;
            if (name == "FWDIR") current = Switch::Folder;
            else if (name == "BAUD") current = Switch::Baud;
            else if (name == "COM") current = Switch::Port;
            else if (name == "?" || name == "H" || name == "HILFE" || name == "HELP") options.help = true;
            continue;
        }
        switch (current) {
        case Switch::Folder:
            options.firmwareFolder = argument;
            options.folderGiven = true;
            break;
        case Switch::Baud:
            // atoi gives 0 for text that is no number, so "/BAUD abc" ends as code 6 with the
            // too-low message.
            options.baudIndex = std::atoi(argument.c_str());
            options.baudGiven = true;
            clampBaud(options, &parsed.messages);
            break;
        case Switch::Port:
            options.portIndex = std::atoi(argument.c_str());
            options.portGiven = true;
            clampPort(options, &parsed.messages);
            break;
        case Switch::None: break;
        }
    }
    // Values from the switches are already in range, so this pass can only change defaults, and it
    // does so without a message.
    clampBaud(options, nullptr);
    clampPort(options, nullptr);
    return parsed;
}

namespace {

// A 32-bit number value; false when it is there but cannot be read.
bool readNumber(HKEY key, const char* name, int& value) {
    DWORD type = 0, data = 0, size = sizeof data;
    const LONG result = RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size);
    // A missing value is no error: the caller's variable keeps what it had.
    if (result == ERROR_FILE_NOT_FOUND) return true;
    if (result != ERROR_SUCCESS || type != REG_DWORD || size != sizeof data) return false;
    value = static_cast<int>(data);
    return true;
}

bool readText(HKEY key, const char* name, std::string& value) {
    char buffer[300] = {};
    // One byte is held back, so the buffer stays terminated. A text of more than 299 bytes makes
    // the query fail and is reported as unreadable.
    DWORD type = 0, size = sizeof buffer - 1;
    const LONG result = RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    if (result == ERROR_FILE_NOT_FOUND) return true;
    if (result != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return false;
    // Registry text may be stored with or without its closing zero; strnlen stops at the zero or
    // at the stored size, whichever comes first.
    value.assign(buffer, strnlen(buffer, size));
    return true;
}

}  // namespace

std::vector<UINT> ReadLoaderRegistry(LoaderOptions& options) {
    std::vector<UINT> problems;
    HKEY key = nullptr;
    // Without the key there is nothing to report, and the options stay as they are.
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, kLoaderRegistryKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return problems;
    if (!options.portGiven && !readNumber(key, "Port", options.portIndex)) problems.push_back(IDS_PORT_UNREADABLE);
    if (!options.baudGiven && !readNumber(key, "Baud", options.baudIndex)) problems.push_back(IDS_BAUD_UNREADABLE);
    if (!options.folderGiven && !readText(key, "FWDir", options.firmwareFolder)) problems.push_back(IDS_FOLDER_UNREADABLE);
    RegCloseKey(key);
    return problems;
}

bool WriteLoaderRegistry(const LoaderOptions& options) {
    HKEY key = nullptr;
    if (RegCreateKeyEx(HKEY_CLASSES_ROOT, kLoaderRegistryKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return false;
    const DWORD port = static_cast<DWORD>(options.portIndex), baud = static_cast<DWORD>(options.baudIndex);
    bool written = RegSetValueEx(key, "Port", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&port), sizeof port) == ERROR_SUCCESS;
    // The call stands before "written", so each value is tried even after an earlier one failed,
    // while the result is true only if all three were stored.
    written = RegSetValueEx(key, "Baud", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&baud), sizeof baud) == ERROR_SUCCESS &&
              written;
    written = RegSetValueEx(key, "FWDir", 0, REG_SZ, reinterpret_cast<const BYTE*>(options.firmwareFolder.c_str()),
                            DWORD(options.firmwareFolder.size() + 1)) == ERROR_SUCCESS &&
              written;
    RegCloseKey(key);
    return written;
}

const char* BaudName(int baudIndex) {
    // The loader runs at 38,400 baud at the most: codes above show no rate.
    return baudIndex >= 0 && baudIndex <= 8 ? kPanelBaudNames[baudIndex] : "-";
}
