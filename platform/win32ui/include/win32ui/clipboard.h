// The clipboard over Qt's: plain text (CF_TEXT, bytes in the ANSI code page,
// UTF-8 on Qt's side), formats registered by name (kept as MIME data of their
// own type, readable by this process and every other one of the suite), and
// the viewer chain that tells windows of each change.
//
// Pictures: CF_DIB is a packed DIB in a global block (kept as MIME data of
// its own type and as Qt image data, so other programs see the picture); a
// picture another program put there (Qt image data) is offered as both
// CF_DIB and CF_BITMAP. CF_BITMAP and CF_PALETTE hold GDI objects, which a
// 32-bit handle cannot carry here, so they travel through the calls below
// that take and give bitmap handles, and through CF_PALETTE blocks that hold
// a palette record (version 0x300, entry count, then red, green, blue, flags
// per entry) made from the DIB's colour table.
//
// File lists: CF_HDROP (win32ui/shellapi.h) is a file-drop block, kept as its
// own MIME data and as local file URLs, so the desktop's file lists arrive as
// blocks too and ours reach the desktop. A malformed block is refused.
//
// Data blocks are global memory handles. A block handed to SetClipboardData
// belongs to the clipboard from then on; one returned by GetClipboardData
// stays the clipboard's and lives until the clipboard is emptied or changed.
#pragma once

#include "platform_win32ui_export.h"
#include "win32/clipformat.h"
#include "win32/types.h"
#include "win32ui/gdi.h"
#include "win32ui/window.h"

#define CF_TEXT 1
#define CF_BITMAP 2
#define CF_OEMTEXT 7
#define CF_DIB 8
#define CF_PALETTE 9
#define CF_UNICODETEXT 13
#define WM_DRAWCLIPBOARD 0x0308
#define WM_CHANGECBCHAIN 0x030D

extern "C" {
// FALSE while another window has it open.
PLATFORM_WIN32UI_EXPORT BOOL OpenClipboard(HWND owner);
PLATFORM_WIN32UI_EXPORT BOOL CloseClipboard();
// Only while open; the caller becomes the clipboard's owner.
PLATFORM_WIN32UI_EXPORT BOOL EmptyClipboard();
// Only while open; the block's bytes up to the first NUL for CF_TEXT, all of
// them for a registered format. The block on success, 0 otherwise.
PLATFORM_WIN32UI_EXPORT HGLOBAL SetClipboardData(UINT format, HGLOBAL data);
// Only while open; 0 when the clipboard holds no such data.
PLATFORM_WIN32UI_EXPORT HGLOBAL GetClipboardData(UINT format);
PLATFORM_WIN32UI_EXPORT BOOL IsClipboardFormatAvailable(UINT format);
// Puts the window at the head of the viewer chain and sends it
// WM_DRAWCLIPBOARD; returns the window that was the head (the next viewer).
PLATFORM_WIN32UI_EXPORT HWND SetClipboardViewer(HWND viewer);
// Takes the window out of the chain: WM_CHANGECBCHAIN (removed, next) goes to
// the head, which passes it along until it reaches the viewer before it.
PLATFORM_WIN32UI_EXPORT BOOL ChangeClipboardChain(HWND removed, HWND next);
// Only while open: the bitmap's picture as CF_BITMAP (and so CF_DIB); the
// handle stays the caller's. FALSE for a handle that is no bitmap.
PLATFORM_WIN32UI_EXPORT BOOL SetClipboardBitmap(HBITMAP bitmap);
// Only while open: a new bitmap of the held picture, which the caller deletes;
// null when the clipboard holds none.
PLATFORM_WIN32UI_EXPORT HBITMAP GetClipboardBitmap();
}
