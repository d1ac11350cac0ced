// Posted messages, GetMessage/PeekMessage and dispatching.
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <strings.h>
#include <thread>

#include "gui_thread.h"
#include "message_queue.h"
#include "native_event.h"
#include "remote_windows.h"

#include "win32/thread.h"
#include "win32/time.h"

namespace win32::ui {
namespace {

struct Queue {
    std::deque<MSG> messages;
    bool quit = false;
    int quitCode = 0;
};

struct Queues {
    std::mutex mutex;
    std::condition_variable arrived;
    std::map<DWORD, Queue> byThread;
};

Queues& queues() {
    static auto* all = new Queues;
    return *all;
}

// Set when the application is made (or the GUI thread first uses its queue),
// so posts from workers reach the GUI thread even before it has looked.
std::atomic<DWORD> guiThreadId = 0;
thread_local DWORD lastMessageTime = 0;
thread_local int sendDepth = 0;


bool matches(const MSG& message, HWND window, UINT low, UINT high) {
    if (window && message.hwnd != window && !IsChild(window, message.hwnd)) return false;
    if (low == 0 && high == 0) return true;
    return message.message >= low && message.message <= high;
}

// Takes (or peeks) the first message that fits; WM_QUIT when asked to quit and
// nothing else fits.
bool takeMessage(MSG& out, HWND window, UINT low, UINT high, bool remove) {
    Queues& all = queues();
    std::lock_guard lock(all.mutex);
    Queue& queue = all.byThread[GetCurrentThreadId()];
    for (auto it = queue.messages.begin(); it != queue.messages.end(); ++it) {
        if (!matches(*it, window, low, high)) continue;
        out = *it;
        if (remove) queue.messages.erase(it);
        return true;
    }
    if (queue.quit && ((low == 0 && high == 0) || (WM_QUIT >= low && WM_QUIT <= high))) {
        out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(queue.quitCode), 0, GetTickCount(), {}};
        if (remove) queue.quit = false;
        return true;
    }
    return false;
}

void postTo(DWORD thread, const MSG& message) {
    Queues& all = queues();
    {
        std::lock_guard lock(all.mutex);
        all.byThread[thread].messages.push_back(message);
    }
    all.arrived.notify_all();
    if (thread == guiThreadId && GetCurrentThreadId() != guiThreadId) wakeGuiThread();
}

}  // namespace

void rememberGuiThread() {
    if (isGuiThread() && QCoreApplication::instance()) guiThreadId = GetCurrentThreadId();
}

void postToGuiQueue(const MSG& message) {
    rememberGuiThread();
    const DWORD gui = guiThreadId;
    postTo(gui ? gui : GetCurrentThreadId(), message);
}

bool timerMessageWaiting(HWND window, UINT_PTR id) {
    Queues& all = queues();
    std::lock_guard lock(all.mutex);
    for (const auto& [thread, queue] : all.byThread)
        for (const MSG& message : queue.messages)
            if (message.message == WM_TIMER && message.hwnd == window && message.wParam == id) return true;
    return false;
}

void runPendingWork() {
    rememberGuiThread();
    for (int round = 0; round < 1000; ++round) {
        if (QCoreApplication::instance() && win32::isGuiThread()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            if (!insideWidgetEvent()) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        MSG message;
        bool any = false;
        while (takeMessage(message, nullptr, 0, WM_QUIT - 1, true) ||
               takeMessage(message, nullptr, WM_QUIT + 1, 0xFFFFFFFF, true)) {
            any = true;
            if (win32::filterInput(&message)) continue;
            TranslateMessage(&message);
            DispatchMessage(&message);
        }
        if (!any) return;
    }
}

void waitForWork() {
    rememberGuiThread();
    if (QCoreApplication::instance() && win32::isGuiThread()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (!insideWidgetEvent()) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return;
    }
    Queues& all = queues();
    std::unique_lock lock(all.mutex);
    Queue& queue = all.byThread[GetCurrentThreadId()];
    all.arrived.wait(lock, [&] { return !queue.messages.empty() || queue.quit; });
}

}  // namespace win32::ui

using namespace win32::ui;

extern "C" LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!findWindow(window)) return 0;
    return onGuiThread([&] {
        ++sendDepth;
        const LRESULT result = callProcedure(window, message, wParam, lParam);
        --sendDepth;
        return result;
    });
}

extern "C" BOOL InSendMessage() { return sendDepth > 0; }

extern "C" BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (win32::ui::isRemoteWindow(window)) return win32::ui::postToRemoteWindow(window, message, wParam, lParam);
    if (window && !peekWindow(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    const MSG posted{window, message, wParam, lParam, GetTickCount(), {}};
    if (!window) {
        postTo(GetCurrentThreadId(), posted);
        return TRUE;
    }
    postToGuiQueue(posted);
    return TRUE;
}

extern "C" BOOL PostThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
    postTo(threadId, MSG{nullptr, message, wParam, lParam, GetTickCount(), {}});
    if (threadId == guiThreadId) wakeGuiThread();
    return TRUE;
}

extern "C" BOOL PeekMessage(LPMSG message, HWND window, UINT low, UINT high, UINT remove) {
    if (!message) return FALSE;
    rememberGuiThread();
    if (!(remove & PM_NOYIELD) && QCoreApplication::instance() && win32::isGuiThread())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (!takeMessage(*message, window, low, high, (remove & PM_REMOVE) != 0)) return FALSE;
    lastMessageTime = message->time;
    return TRUE;
}

extern "C" BOOL GetMessage(LPMSG message, HWND window, UINT low, UINT high) {
    if (!message) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    if (window && !IsWindow(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return -1;
    }
    rememberGuiThread();
    while (!takeMessage(*message, window, low, high, true)) waitForWork();
    lastMessageTime = message->time;
    return message->message == WM_QUIT ? FALSE : TRUE;
}

extern "C" BOOL WaitMessage() {
    waitForWork();
    return TRUE;
}

extern "C" BOOL TranslateMessage(const MSG* message) {
    if (!message || message->message != WM_KEYDOWN) return FALSE;
    const UINT key = static_cast<UINT>(message->wParam);
    char character = 0;
    if (key == VK_BACK || key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE || key == VK_SPACE) character = static_cast<char>(key);
    else if (key >= '0' && key <= '9') character = static_cast<char>(key);
    else if (key >= 'A' && key <= 'Z') character = static_cast<char>(key - 'A' + 'a');
    if (!character) return FALSE;
    return PostMessage(message->hwnd, WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(character)),
                       message->lParam);
}

extern "C" LRESULT DispatchMessage(const MSG* message) {
    if (!message) return 0;
    if (message->message == WM_TIMER && message->lParam) {
        auto procedure = reinterpret_cast<TIMERPROC>(message->lParam);
        procedure(message->hwnd, WM_TIMER, message->wParam, GetTickCount());
        return 0;
    }
    if (!message->hwnd || !IsWindow(message->hwnd)) return 0;
    return SendMessage(message->hwnd, message->message, message->wParam, message->lParam);
}

extern "C" void PostQuitMessage(int exitCode) {
    Queues& all = queues();
    {
        std::lock_guard lock(all.mutex);
        Queue& queue = all.byThread[GetCurrentThreadId()];
        queue.quit = true;
        queue.quitCode = exitCode;
    }
    all.arrived.notify_all();
}

extern "C" DWORD GetMessageTime() { return lastMessageTime; }

extern "C" UINT RegisterWindowMessage(LPCSTR name) {
    std::mutex& mutex = win32::ui::registeredMessageMutex();
    std::vector<std::string>& names = win32::ui::registeredMessageNames();
    if (!name || !*name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::lock_guard lock(mutex);
    for (std::size_t i = 0; i < names.size(); ++i)
        if (strcasecmp(names[i].c_str(), name) == 0) return static_cast<UINT>(0xC000 + i);
    if (names.size() >= 0x4000) return 0;
    names.emplace_back(name);
    return static_cast<UINT>(0xC000 + names.size() - 1);
}

namespace win32 {
namespace {
std::atomic<InputFilter>& inputFilter() {
    static std::atomic<InputFilter> filter{nullptr};
    return filter;
}
}  // namespace

void setInputFilter(InputFilter filter) { inputFilter() = filter; }

bool filterInput(MSG* message) {
    const InputFilter filter = inputFilter();
    return filter != nullptr && message != nullptr && filter(message);
}

}  // namespace win32
