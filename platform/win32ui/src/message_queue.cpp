// Posted messages, GetMessage/PeekMessage and dispatching.
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <strings.h>
#include <thread>

#include "win32ui/input.h"
#include "gui_thread.h"
#include "dialog_internal.h"
#include "message_queue.h"
#include "native_event.h"
#include "remote_windows.h"
#include "system_procedures.h"
#include "text_convert.h"

#include "win32/thread.h"
#include "win32/time.h"

namespace win32::ui {
namespace {

struct Entry {
    MSG message;
    QueuedEventPtr event;  // the toolkit's event an input message was made from
    bool fromInput = false;
};

struct Queue {
    std::deque<Entry> messages;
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
thread_local POINT lastMessagePos{};
thread_local int sendDepth = 0;

// Input messages taken from the queue whose events wait for their dispatch
// (or TranslateMessage); a loop that drops a message leaves its event here
// until newer ones push it out.
struct Taken {
    MSG message;
    QueuedEventPtr event;
};
thread_local std::deque<Taken> takenEvents;
constexpr std::size_t kTakenKept = 64;

bool sameMessage(const MSG& a, const MSG& b) {
    return a.hwnd == b.hwnd && a.message == b.message && a.wParam == b.wParam && a.lParam == b.lParam &&
           a.time == b.time && a.pt.x == b.pt.x && a.pt.y == b.pt.y;
}

void keepTakenEvent(const MSG& message, QueuedEventPtr event) {
    if (!event) return;
    takenEvents.push_back({message, std::move(event)});
    if (takenEvents.size() > kTakenKept) takenEvents.pop_front();
}

QueuedEventPtr findTaken(const MSG& message, bool remove) {
    for (auto it = takenEvents.begin(); it != takenEvents.end(); ++it) {
        if (!sameMessage(it->message, message)) continue;
        QueuedEventPtr event = it->event;
        if (remove) takenEvents.erase(it);
        return event;
    }
    return nullptr;
}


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
        if (!matches(it->message, window, low, high)) continue;
        out = it->message;
        if (remove) {
            if (it->fromInput) noteInputTaken(out, it->event ? it->event->event.get() : nullptr);
            keepTakenEvent(out, std::move(it->event));
            queue.messages.erase(it);
        }
        return true;
    }
    if (queue.quit && ((low == 0 && high == 0) || (WM_QUIT >= low && WM_QUIT <= high))) {
        out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(queue.quitCode), 0, GetTickCount(), {}};
        if (remove) queue.quit = false;
        return true;
    }
    return false;
}

// As takeMessage, for a loop of the GUI thread: messages of dialogs run for
// other threads never reach it, their dialogs' loops take them on the way.
bool takeForThisLoop(MSG& out, HWND window, UINT low, UINT high, bool remove) {
    while (takeMessage(out, window, low, high, remove)) {
        if (!belongsToOtherThreadDialog(out.hwnd)) return true;
        if (!remove && !takeMessage(out, window, low, high, true)) return false;
        serveOtherThreadDialog(out);
    }
    return false;
}

// Consecutive mouse moves of one window merge into the last, as Windows
// keeps only the newest position of a pointer that moved on (moves a program
// posts itself stay apart).
bool mergesWithLast(const std::deque<Entry>& messages, const Entry& entry) {
    if (entry.message.message != WM_MOUSEMOVE || !entry.fromInput || messages.empty()) return false;
    const Entry& last = messages.back();
    return last.fromInput && last.message.message == WM_MOUSEMOVE && last.message.hwnd == entry.message.hwnd &&
           last.message.wParam == entry.message.wParam;
}

void postTo(DWORD thread, const MSG& message, QueuedEventPtr event = nullptr, bool first = false,
            bool fromInput = false) {
    Queues& all = queues();
    {
        std::lock_guard lock(all.mutex);
        std::deque<Entry>& messages = all.byThread[thread].messages;
        Entry entry{message, std::move(event), fromInput};
        if (mergesWithLast(messages, entry)) messages.back() = std::move(entry);
        else if (first) messages.push_front(std::move(entry));
        else messages.push_back(std::move(entry));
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

void postInput(const MSG& message, QueuedEventPtr event) {
    rememberGuiThread();
    const DWORD gui = guiThreadId;
    postTo(gui ? gui : GetCurrentThreadId(), message, std::move(event), false, true);
}

QueuedEventPtr eventOfTakenMessage(const MSG& message) { return findTaken(message, false); }

bool timerMessageWaiting(HWND window, UINT_PTR id) {
    Queues& all = queues();
    std::lock_guard lock(all.mutex);
    for (const auto& [thread, queue] : all.byThread)
        for (const Entry& entry : queue.messages) {
            const MSG& message = entry.message;
            if (message.message == WM_TIMER && message.hwnd == window && message.wParam == id) return true;
        }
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
        while (takeForThisLoop(message, nullptr, 0, WM_QUIT - 1, true) ||
               takeForThisLoop(message, nullptr, WM_QUIT + 1, 0xFFFFFFFF, true)) {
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
    if (!takeForThisLoop(*message, window, low, high, (remove & PM_REMOVE) != 0)) return FALSE;
    lastMessageTime = message->time;
    lastMessagePos = message->pt;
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
    while (!takeForThisLoop(*message, window, low, high, true)) waitForWork();
    lastMessageTime = message->time;
    lastMessagePos = message->pt;
    return message->message == WM_QUIT ? FALSE : TRUE;
}

extern "C" BOOL WaitMessage() {
    waitForWork();
    return TRUE;
}

namespace {

// The character a key makes when the toolkit gave no text (a key a program posted).
char characterOfKey(UINT key) {
    if (key == VK_BACK || key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE || key == VK_SPACE) return static_cast<char>(key);
    if (key >= '0' && key <= '9') return static_cast<char>(key);
    if (key >= 'A' && key <= 'Z') return static_cast<char>(key - 'A' + 'a');
    return 0;
}

}  // namespace

// The characters of a key go first in the queue, ahead of the key's release,
// and the first of them carries the key's event to an edit that inserts it.
extern "C" BOOL TranslateMessage(const MSG* message) {
    if (!message || (message->message != WM_KEYDOWN && message->message != WM_SYSKEYDOWN)) return FALSE;
    const UINT charMessage = message->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    const QueuedEventPtr event = findTaken(*message, false);
    std::string characters;
    if (event && event->event && (event->event->type() == QEvent::KeyPress)) {
        if (!typesCharacter(event->event.get())) return FALSE;
        characters = fromQString(static_cast<QKeyEvent*>(event->event.get())->text());
    } else if (const char character = characterOfKey(static_cast<UINT>(message->wParam))) {
        characters.assign(1, character);
    }
    if (characters.empty() || !message->hwnd) return FALSE;
    const DWORD thread = GetCurrentThreadId();
    for (std::size_t i = characters.size(); i-- > 0;) {
        const MSG made{message->hwnd, charMessage, static_cast<WPARAM>(static_cast<unsigned char>(characters[i])),
                       message->lParam, message->time, message->pt};
        postTo(thread, made, i == 0 ? event : nullptr, true);
    }
    return TRUE;
}

namespace {
// A button pressed in a child window is first told to it and, through the
// default procedure, to its parents: a view of a split frame becomes the
// frame's active one that way.
void tellOfMouseActivation(const MSG& message) {
    const UINT pressed = message.message;
    if (pressed != WM_LBUTTONDOWN && pressed != WM_RBUTTONDOWN && pressed != WM_MBUTTONDOWN) return;
    if (!(GetWindowLong(message.hwnd, GWL_STYLE) & WS_CHILD)) return;
    HWND top = message.hwnd;
    while (GetWindowLong(top, GWL_STYLE) & WS_CHILD && GetParent(top)) top = GetParent(top);
    SendMessage(message.hwnd, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top), MAKELPARAM(HTCLIENT, pressed));
}
}  // namespace

extern "C" LRESULT DispatchMessage(const MSG* message) {
    if (!message) return 0;
    if (message->message == WM_TIMER && message->lParam) {
        auto procedure = reinterpret_cast<TIMERPROC>(message->lParam);
        procedure(message->hwnd, WM_TIMER, message->wParam, GetTickCount());
        return 0;
    }
    if (!message->hwnd || !IsWindow(message->hwnd)) return 0;
    tellOfMouseActivation(*message);
    if (const QueuedEventPtr event = findTaken(*message, true)) {
        return onGuiThread([&] {
            ++sendDepth;
            routeQueued(message->hwnd, message->message, message->wParam, message->lParam, *event);
            --sendDepth;
            return LRESULT(0);
        });
    }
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

extern "C" DWORD GetMessagePos() {
    return MAKELONG(static_cast<WORD>(lastMessagePos.x), static_cast<WORD>(lastMessagePos.y));
}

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
