#include "win32ui/htmlhelp.h"

#include <sys/stat.h>

#include <mutex>

#include "win32/messagebox.h"
#include "win32/path.h"

namespace win32 {
namespace {

struct Recorded {
    std::mutex mutex;
    std::vector<HelpRequest> requests;
};

Recorded& recorded() {
    static Recorded* instance = new Recorded;
    return *instance;
}

void record(HWND caller, LPCSTR file, UINT command, DWORD_PTR data) {
    std::lock_guard lock(recorded().mutex);
    recorded().requests.push_back({caller, file ? file : "", command, data});
}

// The HTML Help commands that show a topic, a contents, an index or a
// control's help from the file they name. The text pop-up and closing the
// windows need no file of theirs.
bool showsFromFile(UINT command) {
    switch (command) {
    case HH_DISPLAY_TOPIC:
    case HH_DISPLAY_TOC:
    case HH_DISPLAY_INDEX:
    case HH_DISPLAY_SEARCH:
    case HH_HELP_CONTEXT:
    case HH_TP_HELP_CONTEXTMENU:
    case HH_TP_HELP_WM_HELP: return true;
    default: return false;
    }
}

bool isFile(const std::string& path) {
    struct stat facts {};
    return ::stat(path.c_str(), &facts) == 0 && S_ISREG(facts.st_mode);
}

// The box that says the help file is not there, over the window that asked.
void sayMissing(HWND caller, const std::string& text, const char* caption) {
    const HWND owner = caller == nullptr || caller == GetDesktopWindow() ? GetActiveWindow() : caller;
    MessageBox(owner, text.c_str(), caption, MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

std::string helpFileOf(const std::string& request) {
    std::string file = request;
    // "file.chm::/topic.htm" and "file.chm>window" name the file before the marks.
    if (const std::size_t topic = file.find("::"); topic != std::string::npos) file.resize(topic);
    if (const std::size_t window = file.find('>'); window != std::string::npos) file.resize(window);
    if (file.empty()) return {};
    // A bare name is looked for in the program's folder, as the help viewer looks beside the program.
    if (isBareFileName(file)) {
        const std::string beside = resolvePath(joinPath(programFolder(), file));
        if (isFile(beside)) return beside;
        return joinPath(programFolder(), file);
    }
    return resolvePath(file);
}

bool helpFileIsThere(const std::string& request) { return isFile(helpFileOf(request)); }

std::vector<HelpRequest> helpRequests() {
    std::lock_guard lock(recorded().mutex);
    return recorded().requests;
}

void clearHelpRequests() {
    std::lock_guard lock(recorded().mutex);
    recorded().requests.clear();
}

}  // namespace win32

extern "C" HWND HtmlHelp(HWND caller, LPCSTR file, UINT command, DWORD_PTR data) {
    win32::record(caller, file, command, data);
    if (file && *file && win32::showsFromFile(command) && !win32::helpFileIsThere(file))
        win32::sayMissing(caller, "Cannot open the file: " + win32::helpFileOf(file) + ".", "HTML Help");
    return nullptr;
}

extern "C" BOOL WinHelp(HWND caller, LPCSTR file, UINT command, ULONG_PTR data) {
    win32::record(caller, file, command, data);
    if (command == HELP_QUIT || !file || !*file) return TRUE;
    if (!win32::helpFileIsThere(file)) {
        win32::sayMissing(caller, "Cannot find the " + win32::fileNameOf(file) + " file.", "Help");
        return FALSE;
    }
    return TRUE;
}
