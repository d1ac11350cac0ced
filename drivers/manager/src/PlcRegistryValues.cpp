/*
 * Wraps the registry's string calls in std::string terms: each read asks for the size first, and a
 * failed call comes back as an empty string or false.
 */
#include "PlcRegistryValues.h"

#include <algorithm>
#include <vector>

namespace mec {

std::string readRegistryString(HKEY key, const char* valueName) {
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueEx(key, valueName, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return {};
    if ((type != REG_SZ && type != REG_EXPAND_SZ) || size == 0) return {};
    // Stored strings need not end in a null, so one spare byte takes it: 5 bytes without one get a
    // buffer of 6 and a null at index 5.
    std::vector<BYTE> data(size + 1, 0);
    if (RegQueryValueEx(key, valueName, nullptr, &type, data.data(), &size) != ERROR_SUCCESS) return {};
    data[std::min<std::size_t>(size, data.size() - 1)] = 0;
    return std::string(reinterpret_cast<const char*>(data.data()));
}

bool writeRegistryString(HKEY key, const char* valueName, const std::string& text) {
    // The size of REG_SZ data includes the terminating null, hence the + 1.
    return RegSetValueEx(key, valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                         static_cast<DWORD>(text.size() + 1)) == ERROR_SUCCESS;
}

bool writeRegistryDefault(HKEY key, const char* subKey, const std::string& text) {
    return RegSetValue(key, subKey, REG_SZ, text.c_str(), static_cast<DWORD>(text.size())) == ERROR_SUCCESS;
}

}  // namespace mec
