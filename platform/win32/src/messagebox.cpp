/*
 * Answers message boxes and beeps through replaceable callbacks that share one mutex. With no
 * presenter set, the text goes to standard error and the answer follows from the type's default
 * button, without waiting for a user.
 */
#include "win32/messagebox.h"

#include <cstdio>
#include <mutex>

namespace {

std::mutex presenterMutex;
win32::MessageBoxPresenter presenter;
win32::MessageBeepHook beepHook;

int presentOnStandardError(const win32::MessageBoxRequest& request) {
    std::fprintf(stderr, "[%s] %s\n", request.caption.c_str(), request.text.c_str());
    return win32::defaultMessageBoxAnswer(request.type);
}

}  // namespace

extern "C" int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    win32::MessageBoxRequest request{owner, text ? text : "", caption ? caption : "Error", type};
    win32::MessageBoxPresenter current;
    {
        // Only the copy is made under the lock: the mutex is not recursive, so a presenter that
        // opens another box or replaces itself would deadlock if called while it is held.
        std::lock_guard lock(presenterMutex);
        current = presenter;
    }
    return current ? current(request) : presentOnStandardError(request);
}

extern "C" BOOL MessageBeep(UINT type) {
    win32::MessageBeepHook current;
    {
        std::lock_guard lock(presenterMutex);
        current = beepHook;
    }
    if (current) current(type);
    return TRUE;
}

namespace win32 {

// Hands back the previous presenter so a caller can restore it; an empty replacement brings back
// standard error.
MessageBoxPresenter setMessageBoxPresenter(MessageBoxPresenter replacement) {
    std::lock_guard lock(presenterMutex);
    MessageBoxPresenter previous = std::move(presenter);
    presenter = std::move(replacement);
    return previous;
}

MessageBeepHook setMessageBeepHook(MessageBeepHook hook) {
    std::lock_guard lock(presenterMutex);
    MessageBeepHook previous = std::move(beepHook);
    beepHook = std::move(hook);
    return previous;
}

int defaultMessageBoxAnswer(UINT type) {
    static const int answers[][3] = {
        {IDOK, IDOK, IDOK},            // MB_OK
        {IDOK, IDCANCEL, IDCANCEL},    // MB_OKCANCEL
        {IDABORT, IDRETRY, IDIGNORE},  // MB_ABORTRETRYIGNORE
        {IDYES, IDNO, IDCANCEL},       // MB_YESNOCANCEL
        {IDYES, IDNO, IDNO},           // MB_YESNO
        {IDRETRY, IDCANCEL, IDCANCEL}, // MB_RETRYCANCEL
    };
    // The type 0x103 (MB_YESNOCANCEL with MB_DEFBUTTON2) gives kind 3 and button 1, so IDNO.
    UINT kind = type & MB_TYPEMASK;
    UINT button = (type & MB_DEFMASK) >> 8;
    // Kinds past the table answer as MB_OK, and a fourth default button counts as the first.
    if (kind >= std::size(answers)) kind = 0;
    if (button > 2) button = 0;
    return answers[kind][button];
}

}  // namespace win32
