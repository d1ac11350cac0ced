// Windows as drop targets over Qt's drag and drop. A registered target hears
// a drag entering, moving over and leaving its window (the point in client
// coordinates, MK_* key bits, the dragged file list when there is one) and
// answers the DROPEFFECT it would take. A drop on a window with
// WS_EX_ACCEPTFILES reaches it as WM_DROPFILES with a file-drop block
// (win32ui/shellapi.h) that the window releases with DragFinish.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform_win32ui_export.h"
#include "win32/types.h"
#include "win32ui/geometry.h"
#include "win32ui/window.h"

using DROPEFFECT = DWORD;
#define DROPEFFECT_NONE 0
#define DROPEFFECT_COPY 1
#define DROPEFFECT_MOVE 2

namespace win32::ui {

struct DragState {
    POINT point{};                   // client coordinates of the window
    DWORD keyState = 0;              // MK_CONTROL, MK_SHIFT, MK_LBUTTON
    bool hasFiles = false;           // the data holds a file list
    std::vector<std::string> files;  // the listed paths
    bool hasText = false;            // the data holds plain text
    std::string text;                // that text, in the ANSI code page
    // The other clipboard formats the data holds (registered formats, a
    // picture as CF_DIB), each with its bytes.
    std::map<UINT, std::vector<BYTE>> formats;
};

class DropTarget {
public:
    virtual ~DropTarget() = default;
    virtual DWORD dragEnter(HWND window, const DragState& state) = 0;
    virtual DWORD dragOver(HWND window, const DragState& state) = 0;
    virtual void dragLeave(HWND window) = 0;
    // A drop the target takes itself; DROPEFFECT_NONE leaves it to the
    // window (a file list then goes as WM_DROPFILES).
    virtual DWORD drop(HWND window, const DragState& state) { return DROPEFFECT_NONE; }
};

// One target per window; FALSE for a window that is not ours. Revoking is
// also done when the window is destroyed.
PLATFORM_WIN32UI_EXPORT BOOL registerDropTarget(HWND window, DropTarget* target);
PLATFORM_WIN32UI_EXPORT void revokeDropTarget(HWND window);
PLATFORM_WIN32UI_EXPORT DropTarget* dropTargetOf(HWND window);

// What a drop delivers: WM_DROPFILES with a new block of the files at the
// point, when the window accepts files. FALSE when it does not.
PLATFORM_WIN32UI_EXPORT BOOL deliverDroppedFiles(HWND window, const std::vector<std::string>& files, POINT point);

// A drag this program starts from one of its windows: plain text (CF_TEXT)
// and any other clipboard formats, with the effects the source allows.
struct DragRequest {
    HWND source = nullptr;
    std::string text;
    std::map<UINT, std::vector<BYTE>> formats;
    DWORD allowed = DROPEFFECT_COPY | DROPEFFECT_MOVE;
};
// Runs the drag until it is dropped or given up; the effect the target took
// (DROPEFFECT_NONE when none).
PLATFORM_WIN32UI_EXPORT DWORD runDrag(const DragRequest& request);
// Tests answer drags themselves; returns the presenter before.
using DragPresenter = std::function<DWORD(const DragRequest&)>;
PLATFORM_WIN32UI_EXPORT DragPresenter setDragPresenter(DragPresenter presenter);

}  // namespace win32::ui
