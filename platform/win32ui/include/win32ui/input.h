// Input state that goes with the queued mouse and key messages.
#pragma once

#include "win32ui/messages.h"
#include "win32ui/window.h"

#define VK_LBUTTON 0x01
#define VK_RBUTTON 0x02
#define VK_MBUTTON 0x04
#define VK_F2 0x71
#define VK_F4 0x73
#define VK_F6 0x75
#define VK_F10 0x79

extern "C" {
// The screen position of the pointer when the last message taken from the
// queue was made (x in the low word, y in the high word).
DWORD GetMessagePos();
// Bit 15 while the key or mouse button is down now, whatever messages are
// still queued (GetKeyState answers as of the message being handled).
SHORT GetAsyncKeyState(int virtualKey);
}
