// Dropped file lists: the file-drop block (clipboard format CF_HDROP, also
// what WM_DROPFILES hands over) and the calls that read it.
//
// A block is a 20-byte DROPFILES header followed by the list: each path
// NUL-terminated, one more NUL at the end. Blocks come from other programs,
// so every reader checks the list offset, each path and the final NUL
// against the block's size; a block that fails holds no files at all.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "win32/types.h"
#include "win32ui/geometry.h"
#include "win32ui/window.h"

#define CF_HDROP 15
#define WM_DROPFILES 0x0233
#define WS_EX_ACCEPTFILES 0x00000010L

struct HDROP__;
using HDROP = HDROP__*;

#pragma pack(push, 1)
struct DROPFILES {
    DWORD pFiles;  // offset of the list from the start of the block
    int32_t ptX;   // the drop point
    int32_t ptY;
    BOOL fNC;      // the point lies in the non-client area
    BOOL fWide;    // the list is in wide characters (never made here)
};
#pragma pack(pop)
static_assert(sizeof(DROPFILES) == 20);

extern "C" {
// index 0xFFFFFFFF: the number of files. Otherwise the index-th path copied
// into the buffer (cut to fit, NUL-terminated) and its length; with no
// buffer, the length alone. 0 for a bad block or index.
UINT DragQueryFile(HDROP drop, UINT index, LPSTR buffer, UINT size);
// The drop point in the window's client coordinates; FALSE for a bad block.
BOOL DragQueryPoint(HDROP drop, POINT* point);
// Releases the block handed over with WM_DROPFILES.
void DragFinish(HDROP drop);
// Sets or clears the window's WS_EX_ACCEPTFILES.
void DragAcceptFiles(HWND window, BOOL accept);
}

namespace win32::ui {

// A new global block holding the paths as a file-drop block; 0 when none fits.
HGLOBAL makeDropFilesBlock(const std::vector<std::string>& paths, POINT point = {0, 0});
// The paths of a block's bytes; nothing when the block is malformed.
std::optional<std::vector<std::string>> readDropFiles(const BYTE* bytes, std::size_t size);
std::optional<std::vector<std::string>> readDropFiles(HGLOBAL block);

}  // namespace win32::ui
