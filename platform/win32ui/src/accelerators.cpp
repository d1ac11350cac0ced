// Accelerator tables. A handle names one of our table objects, checked on every
// use, so a stale or made-up handle is refused.
#include "win32ui/accelerators.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "win32/error.h"
#include "win32/resources.h"
#include "win32ui/window.h"

namespace {

// An ACCELERATORS resource entry; bit 0x80 of the flags marks the last one.
#pragma pack(push, 1)
struct AcceleratorResourceEntry {
    WORD flags;
    WORD key;
    WORD command;
    WORD padding;
};
#pragma pack(pop)
static_assert(sizeof(AcceleratorResourceEntry) == 8);
// This bit is the only end mark the loader accepts; the resource's size alone never ends a table
// normally.
constexpr WORD kLastEntry = 0x80;

// The mutex guards both the map and the next handle value. ACCEL lists are held by value, so
// erasing a map entry frees its table.
struct Tables {
    std::mutex mutex;
    std::unordered_map<HACCEL, std::vector<ACCEL>> tables;
    std::uintptr_t next = 0x40010;
};

// The object is allocated once and never deleted, so calls made while static objects are being
// destroyed at exit still find a live mutex and map.
Tables& tables() {
    static Tables* instance = new Tables;
    return *instance;
}

// Handles are plain numbers counted up by 4 (0x40010, 0x40014, ...), not addresses. None is given
// out again after its table is destroyed, so an old handle fails the lookup instead of naming a
// newer table.
HACCEL addTable(std::vector<ACCEL> entries) {
    Tables& t = tables();
    std::lock_guard lock(t.mutex);
    const auto handle = reinterpret_cast<HACCEL>(t.next);
    t.next += 4;
    t.tables.emplace(handle, std::move(entries));
    return handle;
}

// The match is exact in both directions: an entry for Ctrl+S does not fire while Shift is also
// down. GetKeyState sets bit 15 for a held key, which makes the SHORT negative.
bool modifiersMatch(BYTE flags) {
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool control = GetKeyState(VK_CONTROL) < 0;
    const bool alt = GetKeyState(VK_MENU) < 0;
    return shift == ((flags & FSHIFT) != 0) && control == ((flags & FCONTROL) != 0) && alt == ((flags & FALT) != 0);
}

// Virtual-key entries compare key-down messages and the modifiers. Character entries compare
// WM_CHAR or WM_SYSCHAR by code alone, since Shift has already shaped the character.
bool matches(const ACCEL& entry, const MSG& message) {
    if (entry.fVirt & FVIRTKEY)
        return (message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN) && message.wParam == entry.key &&
               modifiersMatch(entry.fVirt);
    return (message.message == WM_CHAR || message.message == WM_SYSCHAR) && message.wParam == entry.key;
}

}  // namespace

extern "C" HACCEL LoadAccelerators(HINSTANCE instance, LPCSTR name) {
    const HRSRC resource = FindResource(instance, name, RT_ACCELERATOR);
    if (!resource) return nullptr;
    const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(instance, resource)));
    const DWORD size = SizeofResource(instance, resource);
    if (!bytes) return nullptr;
    std::vector<ACCEL> entries;
    // Only whole 8-byte entries are read: with 20 bytes, those at 0 and 8 are, and the 4 left over
    // are not. Entries are copied out with memcpy, so the resource needs no alignment.
    for (DWORD at = 0; at + sizeof(AcceleratorResourceEntry) <= size; at += sizeof(AcceleratorResourceEntry)) {
        AcceleratorResourceEntry entry{};
        std::memcpy(&entry, bytes + at, sizeof entry);
        // The mask removes the end mark, so the stored flags hold only key and modifier bits.
        entries.push_back({static_cast<BYTE>(entry.flags & 0x7F), entry.key, entry.command});
        if (entry.flags & kLastEntry) return addTable(std::move(entries));
    }
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return nullptr;  // no last entry: damaged
}

extern "C" HACCEL CreateAcceleratorTable(LPACCEL entries, int count) {
    if (!entries || count <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return addTable(std::vector<ACCEL>(entries, entries + count));
}

extern "C" BOOL DestroyAcceleratorTable(HACCEL table) {
    Tables& t = tables();
    std::lock_guard lock(t.mutex);
    return t.tables.erase(table) == 1;
}

// Returns 1 once a command has been sent, whatever the window answered, and 0 when the caller
// should go on to translate and dispatch the message itself.
extern "C" int TranslateAccelerator(HWND window, HACCEL table, LPMSG message) {
    if (!message || !window) return 0;
    WORD command = 0;
    {
        // The lock ends with this block, before SendMessage. The window's handler may load,
        // destroy or translate tables itself, and the mutex is not recursive, so sending under the
        // lock would deadlock.
        Tables& t = tables();
        std::lock_guard lock(t.mutex);
        const auto found = t.tables.find(table);
        if (found == t.tables.end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return 0;
        }
        for (const ACCEL& entry : found->second)
            if (matches(entry, *message)) {
                command = entry.cmd;
                break;
            }
    }
    // Zero doubles as "nothing matched", so an entry whose command is 0 sends nothing.
    if (command == 0) return 0;
    // The 1 in the high word tells the handler that the command came from an accelerator; a menu
    // choice has 0 there.
    SendMessage(window, WM_COMMAND, MAKEWPARAM(command, 1), 0);
    return 1;
}
