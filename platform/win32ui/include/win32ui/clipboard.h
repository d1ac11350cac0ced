// The clipboard over Qt's: plain text (CF_TEXT, bytes in the ANSI code page,
// UTF-8 on Qt's side), formats registered by name (kept as MIME data of their
// own type, readable by this process and every other one of the suite), and
// the viewer chain that tells windows of each change.
//
// Data blocks are global memory handles. A block handed to SetClipboardData
// belongs to the clipboard from then on; one returned by GetClipboardData
// stays the clipboard's and lives until the clipboard is emptied or changed.
#pragma once

#include "win32/types.h"
#include "win32ui/window.h"

#define CF_TEXT 1
#define WM_DRAWCLIPBOARD 0x0308
#define WM_CHANGECBCHAIN 0x030D

extern "C" {
// FALSE while another window has it open.
BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
// Only while open; the caller becomes the clipboard's owner.
BOOL EmptyClipboard();
// Only while open; the block's bytes up to the first NUL for CF_TEXT, all of
// them for a registered format. The block on success, 0 otherwise.
HGLOBAL SetClipboardData(UINT format, HGLOBAL data);
// Only while open; 0 when the clipboard holds no such data.
HGLOBAL GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
// The same number for the same name (ignoring case), from 0xC000 up.
UINT RegisterClipboardFormat(LPCSTR name);
// Puts the window at the head of the viewer chain and sends it
// WM_DRAWCLIPBOARD; returns the window that was the head (the next viewer).
HWND SetClipboardViewer(HWND viewer);
// Takes the window out of the chain: WM_CHANGECBCHAIN (removed, next) goes to
// the head, which passes it along until it reaches the viewer before it.
BOOL ChangeClipboardChain(HWND removed, HWND next);
}
