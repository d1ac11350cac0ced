// Input-method composition as a window sees it: WM_IME_STARTCOMPOSITION when
// a composition opens, WM_IME_COMPOSITION with GCS_RESULTSTR when text is
// committed, WM_IME_ENDCOMPOSITION when it closes. The committed text is
// read with ImmGetCompositionStringW while the message is handled; a window
// that reads it and does not pass the message on has taken the text, else
// the control inserts it as usual.
#pragma once

#include "platform_win32ui_export.h"
#include "win32/types.h"

#define WM_IME_STARTCOMPOSITION 0x010D
#define WM_IME_ENDCOMPOSITION 0x010E
#define WM_IME_COMPOSITION 0x010F
#define GCS_RESULTSTR 0x0800
#define SCS_SETSTR 0x0009

using HIMC = struct HIMC__*;

extern "C" {
PLATFORM_WIN32UI_EXPORT HIMC ImmGetContext(HWND window);
PLATFORM_WIN32UI_EXPORT BOOL ImmReleaseContext(HWND window, HIMC context);
// The committed text as UTF-16 bytes (no terminator), at most `size` of
// them; with size 0 the length in bytes. Other kinds give 0.
PLATFORM_WIN32UI_EXPORT LONG ImmGetCompositionStringW(HIMC context, DWORD kind, LPVOID buffer, DWORD size);
// Sets the result text of the window's context (SCS_SETSTR), as an input
// method would commit it.
BOOL ImmSetCompositionStringW(HIMC context, DWORD kind, LPCVOID composition, DWORD size, LPCVOID reading,
                              DWORD readingSize);
}

namespace win32::ui {
// The window system committed text to the window: the composition messages
// go through its procedure; true when the window took the text itself.
PLATFORM_WIN32UI_EXPORT bool commitInputMethodText(HWND window, const char16_t* text, std::size_t length);
}  // namespace win32::ui
