// DialogBox and CreateDialog in their forms, and the queue of test scripts.
#include <deque>
#include <mutex>

#include "dialog_internal.h"
#include "gui_thread.h"

#include "win32/memory.h"

namespace win32::ui {
namespace {

// Test scripts wait here oldest first, each paired with the result its dialog ends with if the
// script leaves it open. The functions below hold the mutex for each access, so scripts can be
// queued on one thread and taken on another.
struct ScriptQueue {
    std::mutex mutex;
    std::deque<std::pair<DialogScript, INT_PTR>> scripts;
};

ScriptQueue& scriptQueue() {
    // Never deleted, so the queue still exists while other statics are destroyed at exit.
    static auto* queue = new ScriptQueue;
    return *queue;
}

// A dialog's owner is the top-level window of the parent it was given.
HWND ownerOf(HWND parent) {
    // Climbs past each WS_CHILD window: for a button on a panel in a frame it stops at the frame.
    // A null or dead parent ends as null, a dialog without an owner.
    HWND owner = parent;
    while (owner && (GetWindowLong(owner, GWL_STYLE) & WS_CHILD)) owner = GetParent(owner);
    return IsWindow(owner) ? owner : nullptr;
}

INT_PTR runFromTemplate(HINSTANCE instance, const std::optional<DialogTemplate>& dialog, HWND parent, DLGPROC procedure,
                        LPARAM param) {
    if (!dialog) return -1;
    // Without an application object there is no GUI thread to hand over to, so the dialog is then
    // made and run right here.
    if (!isGuiThread() && QCoreApplication::instance()) {
        const HWND owner = onGuiThread([&] { return ownerOf(parent); });
        // The lambda may capture by reference because it is called before this call returns.
        return runModalDialogForOtherThread(
            [&] { return createDialog(instance, *dialog, owner, procedure, param, true); }, owner);
    }
    const HWND owner = ownerOf(parent);
    // The modal flag keeps createDialog from showing the window; runModalDialog does that once it
    // has disabled the owner. Null also comes back when WM_INITDIALOG destroyed the dialog.
    const HWND handle = createDialog(instance, *dialog, owner, procedure, param, true);
    if (!handle) return -1;
    return runModalDialog(handle, owner);
}

HWND createFromTemplate(HINSTANCE instance, const std::optional<DialogTemplate>& dialog, HWND parent,
                        DLGPROC procedure, LPARAM param) {
    if (!dialog) return nullptr;
    // The parent goes in as given, not climbed to its top-level window, since a WS_CHILD template
    // must lie in that very window.
    return onGuiThread([&] { return createDialog(instance, *dialog, parent, procedure, param, false); });
}

// A template in memory carries no size. In a block of the address table
// (resources, global memory) it is read no further than its block; elsewhere
// the caller vouches for it, as on Windows, up to a bound.
std::optional<DialogTemplate> templateInMemory(LPCDLGTEMPLATE dialogTemplate) {
    if (const VADDR address = win32::addressOf(dialogTemplate)) {
        const std::span<BYTE> block = win32::resolve(address);
        return readDialogTemplate(dialogTemplate, block.size());
    }
    return readDialogTemplate(dialogTemplate, 0x10000);
}

}  // namespace

// On an empty queue both outputs keep what the caller put in them. The lock is gone before the
// script runs, so a script may itself open a modal dialog, which takes the next script.
bool takeDialogScript(DialogScript& script, INT_PTR& leftOpenResult) {
    ScriptQueue& queue = scriptQueue();
    std::lock_guard lock(queue.mutex);
    if (queue.scripts.empty()) return false;
    script = std::move(queue.scripts.front().first);
    leftOpenResult = queue.scripts.front().second;
    queue.scripts.pop_front();
    return true;
}

}  // namespace win32::ui

using namespace win32::ui;

extern "C" INT_PTR DialogBoxParam(HINSTANCE instance, LPCSTR name, HWND parent, DLGPROC procedure, LPARAM param) {
    return runFromTemplate(instance, loadDialogTemplate(instance, name), parent, procedure, param);
}

extern "C" INT_PTR DialogBox(HINSTANCE instance, LPCSTR name, HWND parent, DLGPROC procedure) {
    return DialogBoxParam(instance, name, parent, procedure, 0);
}

extern "C" INT_PTR DialogBoxIndirectParam(HINSTANCE instance, LPCDLGTEMPLATE dialogTemplate, HWND parent,
                                          DLGPROC procedure, LPARAM param) {
    return runFromTemplate(instance, templateInMemory(dialogTemplate), parent, procedure, param);
}

extern "C" HWND CreateDialogParam(HINSTANCE instance, LPCSTR name, HWND parent, DLGPROC procedure, LPARAM param) {
    return createFromTemplate(instance, loadDialogTemplate(instance, name), parent, procedure, param);
}

extern "C" HWND CreateDialog(HINSTANCE instance, LPCSTR name, HWND parent, DLGPROC procedure) {
    return CreateDialogParam(instance, name, parent, procedure, 0);
}

extern "C" HWND CreateDialogIndirectParam(HINSTANCE instance, LPCDLGTEMPLATE dialogTemplate, HWND parent,
                                          DLGPROC procedure, LPARAM param) {
    return createFromTemplate(instance, templateInMemory(dialogTemplate), parent, procedure, param);
}

namespace win32 {

// Only modal dialogs take scripts, so with A and B queued a modeless dialog leaves both, and the
// next modal one gets A.
void scriptNextDialog(DialogScript script, INT_PTR leftOpenResult) {
    ui::ScriptQueue& queue = ui::scriptQueue();
    std::lock_guard lock(queue.mutex);
    queue.scripts.emplace_back(std::move(script), leftOpenResult);
}

void clearDialogScripts() {
    ui::ScriptQueue& queue = ui::scriptQueue();
    std::lock_guard lock(queue.mutex);
    queue.scripts.clear();
}

// A script that is running has already left the queue and isn't counted.
std::size_t pendingDialogScripts() {
    ui::ScriptQueue& queue = ui::scriptQueue();
    std::lock_guard lock(queue.mutex);
    return queue.scripts.size();
}

}  // namespace win32
