#include "win32ui/htmlhelp.h"

#include <mutex>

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

}  // namespace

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
    std::lock_guard lock(win32::recorded().mutex);
    win32::recorded().requests.push_back({caller, file ? file : "", command, data});
    return nullptr;
}
