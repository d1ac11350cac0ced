// The process-wide window table. Handles count up from a base and are never
// reused, so a stale handle finds nothing instead of another window.
#include <mutex>
#include <unordered_map>

#include "window_object.h"

namespace win32::ui {
namespace {

struct Table {
    std::mutex mutex;
    std::unordered_map<std::uintptr_t, std::unique_ptr<Window>> windows;
    std::uintptr_t next = 0x10010;
};

Table& table() {
    static Table* instance = new Table;  // outlives static destructors of plug-ins
    return *instance;
}

}  // namespace

Window* peekWindow(HWND handle) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    const auto found = t.windows.find(reinterpret_cast<std::uintptr_t>(handle));
    return found == t.windows.end() ? nullptr : found->second.get();
}

Window* findWindow(HWND handle) {
    Window* window = peekWindow(handle);
    if (!window) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return window;
}

Window& addWindow(std::unique_ptr<Window> window) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    const std::uintptr_t value = t.next;
    t.next += 4;
    window->handle = reinterpret_cast<HWND>(value);
    Window& added = *window;
    t.windows.emplace(value, std::move(window));
    return added;
}

void removeWindow(HWND handle) {
    std::unique_ptr<Window> removed;
    {
        Table& t = table();
        std::lock_guard lock(t.mutex);
        const auto found = t.windows.find(reinterpret_cast<std::uintptr_t>(handle));
        if (found == t.windows.end()) return;
        removed = std::move(found->second);
        t.windows.erase(found);
    }
}

std::vector<HWND> allWindows() {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    std::vector<HWND> handles;
    handles.reserve(t.windows.size());
    for (const auto& entry : t.windows) handles.push_back(entry.second->handle);
    return handles;
}

HWND windowOfWidgetPointer(const QWidget* widget) {
    if (!widget) return nullptr;
    Table& t = table();
    std::lock_guard lock(t.mutex);
    for (const auto& entry : t.windows)
        if (entry.second->widget.data() == widget || entry.second->menuFrame.data() == widget ||
            entry.second->captionFrame.data() == widget)
            return entry.second->handle;  // a window with a menu bar is its frame on screen
    return nullptr;
}

}  // namespace win32::ui
