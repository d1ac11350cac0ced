// Enumerating subkeys and values, and the summary of a key.
#include <algorithm>
#include <cstring>

#include "registry_handles.h"

namespace win32::registry {
namespace {

// Copies a name with its terminator when it fits; capacity counts the
// terminator, the length reported back does not.
LONG copyName(const std::string& name, LPSTR buffer, LPDWORD capacity) {
    if (!buffer || !capacity) return ERROR_INVALID_PARAMETER;
    if (*capacity <= name.size()) return ERROR_MORE_DATA;
    std::memcpy(buffer, name.c_str(), name.size() + 1);
    *capacity = static_cast<DWORD>(name.size());
    return ERROR_SUCCESS;
}

// Keys keep no class text: callers that ask get the empty string.
void clearClass(LPSTR keyClass, LPDWORD classLength) {
    if (keyClass && classLength && *classLength) keyClass[0] = '\0';
    if (classLength) *classLength = 0;
}

// Keys keep no write time: callers that ask get zero.
void clearTime(LPFILETIME lastWriteTime) {
    if (lastWriteTime) *lastWriteTime = FILETIME{0, 0};
}

const Key* subkeyAt(const Key& key, DWORD index) {
    if (index >= key.subkeys().size()) return nullptr;
    return std::next(key.subkeys().begin(), index)->second.get();
}

template <typename T, typename Size>
DWORD longest(const T& items, Size size) {
    std::size_t most = 0;
    for (const auto& item : items) most = std::max(most, size(item));
    return static_cast<DWORD>(most);
}

void set(LPDWORD out, DWORD value) {
    if (out) *out = value;
}

}  // namespace
}  // namespace win32::registry

using namespace win32::registry;

extern "C" LONG RegEnumKeyEx(HKEY key, DWORD index, LPSTR name, LPDWORD nameLength, LPDWORD reserved, LPSTR keyClass,
                             LPDWORD classLength, LPFILETIME lastWriteTime) {
    return readKey(key, KEY_ENUMERATE_SUB_KEYS, [&](const Key& target) -> LONG {
        const Key* subkey = subkeyAt(target, index);
        if (!subkey) return ERROR_NO_MORE_ITEMS;
        if (LONG status = copyName(subkey->name(), name, nameLength); status != ERROR_SUCCESS) return status;
        clearClass(keyClass, classLength);
        clearTime(lastWriteTime);
        return ERROR_SUCCESS;
    });
}

extern "C" LONG RegEnumKey(HKEY key, DWORD index, LPSTR name, DWORD nameLength) {
    return RegEnumKeyEx(key, index, name, &nameLength, nullptr, nullptr, nullptr, nullptr);
}

extern "C" LONG RegEnumValue(HKEY key, DWORD index, LPSTR name, LPDWORD nameLength, LPDWORD reserved, LPDWORD type,
                             LPBYTE data, LPDWORD dataSize) {
    if (data && !dataSize) return ERROR_INVALID_PARAMETER;
    return readKey(key, KEY_QUERY_VALUE, [&](const Key& target) -> LONG {
        if (index >= target.values().size()) return ERROR_NO_MORE_ITEMS;
        const Value& value = target.values()[index];
        if (LONG status = copyName(value.name, name, nameLength); status != ERROR_SUCCESS) return status;
        set(type, value.type);
        if (!dataSize) return ERROR_SUCCESS;
        const auto needed = static_cast<DWORD>(value.data.size());
        LONG status = (data && *dataSize < needed) ? ERROR_MORE_DATA : ERROR_SUCCESS;
        if (data && status == ERROR_SUCCESS && needed) std::memcpy(data, value.data.data(), needed);
        *dataSize = needed;
        return status;
    });
}

extern "C" LONG RegQueryInfoKey(HKEY key, LPSTR keyClass, LPDWORD classLength, LPDWORD reserved, LPDWORD subKeys,
                                LPDWORD maxSubKeyLength, LPDWORD maxClassLength, LPDWORD values,
                                LPDWORD maxValueNameLength, LPDWORD maxValueLength, LPDWORD securityDescriptorSize,
                                LPFILETIME lastWriteTime) {
    return readKey(key, KEY_QUERY_VALUE, [&](const Key& target) -> LONG {
        clearClass(keyClass, classLength);
        set(subKeys, static_cast<DWORD>(target.subkeys().size()));
        set(maxSubKeyLength, longest(target.subkeys(), [](const auto& entry) { return entry.second->name().size(); }));
        set(maxClassLength, 0);
        set(values, static_cast<DWORD>(target.values().size()));
        set(maxValueNameLength, longest(target.values(), [](const Value& v) { return v.name.size(); }));
        set(maxValueLength, longest(target.values(), [](const Value& v) { return v.data.size(); }));
        set(securityDescriptorSize, 0);
        clearTime(lastWriteTime);
        return ERROR_SUCCESS;
    });
}
