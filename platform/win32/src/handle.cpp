/*
 * Maps opaque HANDLE values to shared objects and routes the close, read, write and flush calls to
 * them. An object enters a process-wide table through registerHandle, which returns its key as the
 * handle. The file calls look the key up and then work on their own shared_ptr, after the table
 * lock is released. CloseHandle takes the entry out before it closes the object, so the handle
 * value stops resolving even while another thread still holds the object.
 */
#include "win32/handle.h"

#include <mutex>
#include <unordered_map>

#include "win32/error.h"

namespace win32 {

namespace {

struct HandleTable {
    std::mutex mutex;
    std::unordered_map<std::uintptr_t, std::shared_ptr<HandleObject>> objects;
    // Multiples of 4 as on Windows, starting well above the small values that callers
    // sometimes treat as "no handle".
    std::uintptr_t next = 0x1000;
};

HandleTable& table()
{
    static HandleTable instance;
    return instance;
}

std::uintptr_t keyOf(HANDLE handle) { return reinterpret_cast<std::uintptr_t>(handle); }

} // namespace

// The base version fails without touching the count, so ReadFile reports the 0 it passed in.
bool HandleObject::read(void*, DWORD, DWORD&, OVERLAPPED*)
{
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
}

bool HandleObject::write(const void*, DWORD, DWORD&, OVERLAPPED*)
{
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
}

bool HandleObject::flush()
{
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
}

HANDLE registerHandle(std::shared_ptr<HandleObject> object)
{
    if (!object)
        return INVALID_HANDLE_VALUE;
    HandleTable& handles = table();
    std::lock_guard lock(handles.mutex);
    const std::uintptr_t key = handles.next;
    // Keys count up and a closed one is not handed out again: the first handle is 0x1000, the next
    // 0x1004. A stale handle therefore fails the lookup instead of reaching a newer object.
    handles.next += 4;
    handles.objects.emplace(key, std::move(object));
    return reinterpret_cast<HANDLE>(key);
}

std::shared_ptr<HandleObject> findHandle(HANDLE handle)
{
    HandleTable& handles = table();
    std::lock_guard lock(handles.mutex);
    const auto found = handles.objects.find(keyOf(handle));
    if (found == handles.objects.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // The copied pointer keeps the object alive for the caller even if another thread closes the
    // handle meanwhile.
    return found->second;
}

std::shared_ptr<HandleObject> unregisterHandle(HANDLE handle)
{
    HandleTable& handles = table();
    std::lock_guard lock(handles.mutex);
    const auto found = handles.objects.find(keyOf(handle));
    if (found == handles.objects.end())
        return nullptr;
    // Moved out before the erase, so a last reference is dropped in the caller, after the lock is
    // gone. Of two threads closing the same handle, one gets the object and the other null.
    std::shared_ptr<HandleObject> object = std::move(found->second);
    handles.objects.erase(found);
    return object;
}

} // namespace win32

extern "C" {

BOOL CloseHandle(HANDLE handle)
{
    const auto object = win32::unregisterHandle(handle);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return object->close() ? TRUE : FALSE;
}

BOOL ReadFile(HANDLE handle, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead, LPOVERLAPPED overlapped)
{
    // Cleared before the checks, so a call that fails early reports 0 bytes.
    if (bytesRead)
        *bytesRead = 0;
    const auto object = win32::findHandle(handle);
    if (!object)
        return FALSE;
    if (!buffer && bytesToRead > 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    DWORD done = 0;
    // The count is passed on whatever the result, so a transfer that fails partway can still show
    // what it moved.
    const bool ok = object->read(buffer, bytesToRead, done, overlapped);
    if (bytesRead)
        *bytesRead = done;
    return ok ? TRUE : FALSE;
}

BOOL WriteFile(HANDLE handle, LPCVOID buffer, DWORD bytesToWrite, LPDWORD bytesWritten, LPOVERLAPPED overlapped)
{
    if (bytesWritten)
        *bytesWritten = 0;
    const auto object = win32::findHandle(handle);
    if (!object)
        return FALSE;
    if (!buffer && bytesToWrite > 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    DWORD done = 0;
    const bool ok = object->write(buffer, bytesToWrite, done, overlapped);
    if (bytesWritten)
        *bytesWritten = done;
    return ok ? TRUE : FALSE;
}

BOOL FlushFileBuffers(HANDLE handle)
{
    const auto object = win32::findHandle(handle);
    return object && object->flush() ? TRUE : FALSE;
}

} // extern "C"
