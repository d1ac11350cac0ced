// Reading, writing and deleting values.
#include <cstring>

#include "registry_handles.h"

namespace win32::registry {
namespace {

// Copies a value's bytes to the caller as RegQueryValueEx does: a null buffer
// asks for the size only; a short buffer gets ERROR_MORE_DATA and the size.
LONG copyData(const std::vector<BYTE>& data, LPBYTE buffer, LPDWORD size) {
    if (!size) return ERROR_SUCCESS;
    const auto needed = static_cast<DWORD>(data.size());
    if (buffer && *size < needed) {
        *size = needed;
        return ERROR_MORE_DATA;
    }
    if (buffer && needed) std::memcpy(buffer, data.data(), needed);
    *size = needed;
    return ERROR_SUCCESS;
}

std::string_view nameOf(LPCSTR valueName) { return valueName ? std::string_view(valueName) : std::string_view(); }

}  // namespace
}  // namespace win32::registry

using namespace win32::registry;

extern "C" LONG RegQueryValueEx(HKEY key, LPCSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data,
                                LPDWORD dataSize) {
    if (reserved || (data && !dataSize)) return ERROR_INVALID_PARAMETER;
    return readKey(key, KEY_QUERY_VALUE, [&](const Key& target) -> LONG {
        const Value* value = target.findValue(nameOf(valueName));
        if (!value) return ERROR_FILE_NOT_FOUND;
        if (type) *type = value->type;
        return copyData(value->data, data, dataSize);
    });
}

extern "C" LONG RegSetValueEx(HKEY key, LPCSTR valueName, DWORD reserved, DWORD type, const BYTE* data,
                              DWORD dataSize) {
    std::string_view name = nameOf(valueName);
    if (name.size() > kMaxValueNameLength || (!data && dataSize)) return ERROR_INVALID_PARAMETER;
    std::vector<BYTE> bytes(data, data + (data ? dataSize : 0));
    return writeKey(key, KEY_SET_VALUE, [&](Key& target, bool& changed) {
        target.setValue(name, type, std::move(bytes));
        changed = true;
        return ERROR_SUCCESS;
    });
}

extern "C" LONG RegDeleteValue(HKEY key, LPCSTR valueName) {
    return writeKey(key, KEY_SET_VALUE, [&](Key& target, bool& changed) -> LONG {
        changed = target.deleteValue(nameOf(valueName));
        return changed ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
    });
}

// A subkey without a default value reads as the empty string, as Windows
// answers this old call.
extern "C" LONG RegQueryValue(HKEY key, LPCSTR subKey, LPSTR data, LPLONG dataSize) {
    if (data && !dataSize) return ERROR_INVALID_PARAMETER;
    HKEY opened = nullptr;
    if (LONG status = RegOpenKeyEx(key, subKey, 0, KEY_QUERY_VALUE, &opened); status != ERROR_SUCCESS) return status;
    LONG status = readKey(opened, KEY_QUERY_VALUE, [&](const Key& target) -> LONG {
        const Value* value = target.findValue("");
        static const std::vector<BYTE> empty{0};
        if (value && value->type != REG_SZ && value->type != REG_EXPAND_SZ) return ERROR_INVALID_DATA;
        if (!dataSize) return ERROR_SUCCESS;
        if (*dataSize < 0) return ERROR_INVALID_PARAMETER;
        DWORD size = static_cast<DWORD>(*dataSize);
        LONG result = copyData(value ? value->data : empty, reinterpret_cast<LPBYTE>(data), &size);
        *dataSize = static_cast<LONG>(size);
        return result;
    });
    RegCloseKey(opened);
    return status;
}

// The old call stores a string as the default value of a subkey, which it
// creates; the size is taken from the string, not from the caller.
extern "C" LONG RegSetValue(HKEY key, LPCSTR subKey, DWORD type, LPCSTR data, DWORD dataSize) {
    if (type != REG_SZ || !data) return ERROR_INVALID_PARAMETER;
    HKEY created = nullptr;
    LONG status = RegCreateKeyEx(key, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr, &created,
                                 nullptr);
    if (status != ERROR_SUCCESS) return status;
    status = RegSetValueEx(created, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(data),
                           static_cast<DWORD>(std::strlen(data) + 1));
    RegCloseKey(created);
    return status;
}
