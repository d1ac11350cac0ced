// Test hooks of the window layer: a script that drives the next modal dialog
// headlessly, a message-box sink, timers fired by hand, offscreen rendering to
// PNG and a layout check. Nothing here waits on wall time.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform_win32ui_export.h"
#include "win32/messagebox.h"
#include "win32ui/dialog.h"

namespace win32 {

// Acts on a dialog the way a user would, through the real controls, so the
// dialog procedure gets the notifications it gets from a person. Each action
// lets queued messages and Qt events run before it returns.
class PLATFORM_WIN32UI_EXPORT DialogPilot {
public:
    explicit DialogPilot(HWND dialog) : dialog_(dialog) {}

    HWND dialog() const { return dialog_; }
    HWND control(int id) const;
    // Replaces an edit's (or a drop-down combo's edit's) text as typing would.
    void setText(int id, const std::string& text);
    // Picks a line of a combo or list box as a click would; false when out of range.
    bool choose(int id, int index);
    bool chooseText(int id, const std::string& text);
    // Sets a check box or radio button the way clicking it would.
    void check(int id, bool checked);
    // Clicks a button (also a disabled one does nothing, as on screen).
    void press(int id);
    // Types characters into the control that has them, key by key.
    void type(int id, const std::string& characters);
    // Clicks the up (or down) arrow of an up-down control.
    void spin(int id, bool up);
    // Double-clicks the current line of a list box or list view.
    void doubleClick(int id);
    // Right-clicks a line of a list view (selecting it, as on screen).
    void rightClick(int id, int index);
    // Presses the menu key in a control.
    void menuKey(int id);
    // Clicks the button of a command on a toolbar (a disabled one does nothing).
    void pressToolbarButton(int toolbarId, int command);
    bool isToolbarButtonEnabled(int toolbarId, int command) const;

    std::string text(int id) const;
    std::string caption() const;
    bool isChecked(int id) const;
    bool isEnabled(int id) const;
    bool isVisible(int id) const;
    // The selected line of a list or combo box or list view, -1 for none.
    int selection(int id) const;
    // The lines of a list or combo box; of a list view, each line's column
    // texts as shown, separated by tabs.
    std::vector<std::string> items(int id) const;
    // True once EndDialog was called (or the window is gone).
    bool ended() const;

    // Runs queued messages and Qt events until none is left.
    static void settle();

private:
    HWND dialog_;
};

using DialogScript = std::function<void(DialogPilot&)>;

// The next modal dialog runs the script once WM_INITDIALOG is done, inside its
// modal loop. A dialog the script leaves open is ended with `leftOpenResult`.
// Scripts queue: each modal dialog takes the first one.
PLATFORM_WIN32UI_EXPORT void scriptNextDialog(DialogScript script, INT_PTR leftOpenResult = -2);
PLATFORM_WIN32UI_EXPORT void clearDialogScripts();
PLATFORM_WIN32UI_EXPORT std::size_t pendingDialogScripts();

// Answers message boxes from a queue and records every one shown. Installed for
// the object's lifetime; the previous presenter comes back afterwards. With
// no answer queued a box answers its default button.
class PLATFORM_WIN32UI_EXPORT MessageBoxSink {
public:
    MessageBoxSink();
    ~MessageBoxSink();
    MessageBoxSink(const MessageBoxSink&) = delete;
    MessageBoxSink& operator=(const MessageBoxSink&) = delete;

    void queueAnswer(int answer) { answers_.push_back(answer); }
    const std::vector<MessageBoxRequest>& shown() const { return shown_; }
    void clear() { shown_.clear(); }

private:
    int present(const MessageBoxRequest& request);

    std::deque<int> answers_;
    std::vector<MessageBoxRequest> shown_;
    MessageBoxPresenter previous_;
};

// What a pop-up menu offered when it was shown.
struct PopupMenuEntry {
    UINT id = 0;
    std::string text;
    bool enabled = true;
    bool checked = false;
    bool separator = false;
    bool popup = false;
    bool picture = false;  // a bitmap shows beside the text (MIIM_BITMAP)
};
struct PopupMenuRequest {
    HWND owner = nullptr;
    POINT at{};
    UINT flags = 0;
    std::vector<PopupMenuEntry> items;
};

// Answers pop-up menus (TrackPopupMenu) from a queue of commands and records
// every menu shown. A queued command that the menu does not offer enabled,
// or no queued command, dismisses the menu. Installed for the object's
// lifetime.
class PLATFORM_WIN32UI_EXPORT PopupMenuSink {
public:
    PopupMenuSink();
    ~PopupMenuSink();
    PopupMenuSink(const PopupMenuSink&) = delete;
    PopupMenuSink& operator=(const PopupMenuSink&) = delete;

    void queueChoice(UINT command) { choices_.push_back(command); }
    const std::vector<PopupMenuRequest>& shown() const { return shown_; }
    // The command chosen for a menu (0: dismissed).
    UINT present(const PopupMenuRequest& request);

private:
    std::deque<UINT> choices_;
    std::vector<PopupMenuRequest> shown_;
    PopupMenuSink* previous_ = nullptr;
};

// The menu bar of a window as a person uses it. The items of the bar itself;
// a pop-up of the bar opened (the window gets WM_INITMENUPOPUP first) with
// the items it then shows; an item chosen: each pop-up on the way opened, the
// item highlighted (WM_MENUSELECT) and, when it is enabled then, WM_COMMAND
// sent. False when the bar does not offer the command enabled.
PLATFORM_WIN32UI_EXPORT std::vector<PopupMenuEntry> menuBarEntries(HWND window);
PLATFORM_WIN32UI_EXPORT std::vector<PopupMenuEntry> openMenuBarPopup(HWND window, int position);
PLATFORM_WIN32UI_EXPORT bool chooseMenuBarItem(HWND window, UINT command);
// Renders the window with pop-up `position` of its menu bar open below it,
// as the window shows it after WM_INITMENUPOPUP.
PLATFORM_WIN32UI_EXPORT bool renderMenuBarPopupToPng(HWND window, int position, const std::string& path);

// Timers: in manual mode (the default for tests that ask for it) SetTimer
// starts no clock; a test fires a timer by hand, which posts its WM_TIMER.
// An animated cursor's frames, the frame of each step, each step's time and
// the step shown; false for other cursors. Stepping does what the cursor's
// timer does: the current animated cursor shows its next step.
struct AnimatedCursorDescription {
    int frames = 0;
    std::vector<int> sequence;
    std::vector<int> milliseconds;
    int step = 0;
};
PLATFORM_WIN32UI_EXPORT bool describeAnimatedCursor(HCURSOR cursor, AnimatedCursorDescription& description);
PLATFORM_WIN32UI_EXPORT void stepAnimatedCursor();

PLATFORM_WIN32UI_EXPORT void setManualTimers(bool manual);
PLATFORM_WIN32UI_EXPORT bool fireTimer(HWND window, UINT_PTR id);
PLATFORM_WIN32UI_EXPORT bool isTimerActive(HWND window, UINT_PTR id);
PLATFORM_WIN32UI_EXPORT UINT timerInterval(HWND window, UINT_PTR id);

// Renders a window (with its children) offscreen into a PNG file. A window
// with a title bar (WS_CAPTION) gets a caption bar with its caption text drawn
// above its client area; other windows show their client area only.
PLATFORM_WIN32UI_EXPORT bool renderWindowToPng(HWND window, const std::string& path);
// The height of the caption bar renderWindowToPng draws above the window's
// client area: 0 for a window without a title bar.
PLATFORM_WIN32UI_EXPORT int pictureCaptionHeight(HWND window);

// Problems of a dialog's layout: a visible control that does not lie inside
// the dialog's client area, or two visible controls that overlap (a group box
// may hold others, and a control may sit in a frame's inside). Empty when fine.
PLATFORM_WIN32UI_EXPORT std::vector<std::string> findLayoutProblems(HWND dialog);

// The texts of a tab control's tabs, in their order.
PLATFORM_WIN32UI_EXPORT std::vector<std::string> tabTexts(HWND tabControl);

}  // namespace win32
