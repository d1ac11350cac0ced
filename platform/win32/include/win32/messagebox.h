// Message boxes. The box itself is drawn by the window layer; with no window
// layer loaded (command-line tools, libraries under test) the text goes to
// standard error and the default button is the answer. Tests install a
// presenter to answer boxes and to read every text that was shown.
#pragma once

#include <functional>
#include <string>

#include "platform_win32_export.h"
#include "win32/types.h"

#define MB_OK 0x00000000L
#define MB_OKCANCEL 0x00000001L
#define MB_ABORTRETRYIGNORE 0x00000002L
#define MB_YESNOCANCEL 0x00000003L
#define MB_YESNO 0x00000004L
#define MB_RETRYCANCEL 0x00000005L
#define MB_ICONHAND 0x00000010L
#define MB_ICONQUESTION 0x00000020L
#define MB_ICONEXCLAMATION 0x00000030L
#define MB_ICONASTERISK 0x00000040L
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_DEFBUTTON1 0x00000000L
#define MB_DEFBUTTON2 0x00000100L
#define MB_DEFBUTTON3 0x00000200L
#define MB_APPLMODAL 0x00000000L
#define MB_SYSTEMMODAL 0x00001000L
#define MB_TASKMODAL 0x00002000L
#define MB_SETFOREGROUND 0x00010000L
#define MB_TOPMOST 0x00040000L
#define MB_TYPEMASK 0x0000000FL
#define MB_ICONMASK 0x000000F0L
#define MB_DEFMASK 0x00000F00L

#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7

// Beep kinds.
#define MB_BEEP_SIMPLE 0xFFFFFFFF

extern "C" {
PLATFORM_WIN32_EXPORT int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
PLATFORM_WIN32_EXPORT BOOL MessageBeep(UINT type);
}

namespace win32 {

struct MessageBoxRequest {
    HWND owner;
    std::string text;
    std::string caption;
    UINT type;
};

using MessageBoxPresenter = std::function<int(const MessageBoxRequest&)>;

// Replaces the presenter; an empty function restores the standard-error one.
// Returns the presenter that was in place.
PLATFORM_WIN32_EXPORT MessageBoxPresenter setMessageBoxPresenter(MessageBoxPresenter presenter);

// Replaces what MessageBeep does (nothing by default); tests record beeps
// through it. Returns the hook that was in place.
using MessageBeepHook = std::function<void(UINT type)>;
PLATFORM_WIN32_EXPORT MessageBeepHook setMessageBeepHook(MessageBeepHook hook);

// The button a box of this type answers when nobody presses anything.
PLATFORM_WIN32_EXPORT int defaultMessageBoxAnswer(UINT type);

}  // namespace win32
