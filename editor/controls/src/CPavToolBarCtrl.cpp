/*
 * Wraps the common toolbar control, filling it from a toolbar resource and a bitmap that share one
 * id. Create has to succeed first, since everything else works by sending messages to the window.
 * The queries ask the control each time rather than keep a copy of the button state.
 */
#include "controls/CPavToolBarCtrl.h"

#include "afxui/ResourceChain.h"
#include "win32/resources.h"
#include "win32ui/styles.h"

BOOL CPavToolBarCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    if (!CreateEx(0, TOOLBARCLASSNAME, "", style | WS_CHILD, rect, parent, id)) return FALSE;
    // The control learns the size of TBBUTTON here, which it needs before any button or bitmap is
    // added.
    SendMessage(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
    return TRUE;
}

BOOL CPavToolBarCtrl::LoadToolBar(UINT resourceId) {
    const LPCSTR name = MAKEINTRESOURCE(resourceId);
    const HINSTANCE module = AfxFindResourceHandle(name, RT_TOOLBAR);
    const auto resource = win32::loadToolbarResource(module, name);
    // Without the resource the control is left untouched; a failure further down returns after the
    // sizes have been changed but before any button is added.
    if (!resource) return FALSE;
    SendMessage(TB_SETBITMAPSIZE, 0, MAKELONG(resource->buttonWidth, resource->buttonHeight));
    // The button is 7 pixels larger each way than its picture, leaving room for the border: a 16
    // by 15 picture gives a 23 by 22 button.
    SendMessage(TB_SETBUTTONSIZE, 0, MAKELONG(resource->buttonWidth + 7, resource->buttonHeight + 7));
    // The picture goes in as a bitmap handle: a module handle of 0 (the
    // program's own resources) would make the id read as a handle.
    const HBITMAP strip = LoadBitmap(AfxFindResourceHandle(name, RT_BITMAP), name);
    if (!strip) return FALSE;
    TBADDBITMAP source{nullptr, reinterpret_cast<UINT_PTR>(strip)};
    // The first parameter is the number of pictures in the strip, one for each command entry; the
    // control answers -1 on failure.
    const LRESULT added = SendMessage(TB_ADDBITMAP, resource->commands.size(), reinterpret_cast<LPARAM>(&source));
    DeleteObject(reinterpret_cast<HGDIOBJ>(strip));
    if (added < 0) return FALSE;
    std::vector<TBBUTTON> buttons;
    int image = 0;
    for (WORD command : resource->commands) {
        TBBUTTON button{};
        button.idCommand = command;
        button.fsStyle = command ? LoadedButtonStyle(command) : BYTE{TBSTYLE_BUTTON};
        button.fsState = TBSTATE_ENABLED;
        button.iBitmap = image++;
        buttons.push_back(button);
    }
    SendMessage(TB_ADDBUTTONS, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
    SendMessage(TB_AUTOSIZE);
    return TRUE;
}

BOOL CPavToolBarCtrl::HideButton(int command, BOOL hide) {
    return static_cast<BOOL>(SendMessage(TB_HIDEBUTTON, static_cast<WPARAM>(command), MAKELONG(hide, 0)));
}

BOOL CPavToolBarCtrl::IsButtonHidden(int command) const {
    return SendMessage(TB_ISBUTTONHIDDEN, static_cast<WPARAM>(command)) != 0;
}

int CPavToolBarCtrl::GetButtonCount() const { return static_cast<int>(SendMessage(TB_BUTTONCOUNT)); }

int CPavToolBarCtrl::GetButtonCommand(int index) const {
    TBBUTTON button{};
    // The control refuses an index outside its range, which becomes -1 here.
    if (!SendMessage(TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&button))) return -1;
    return button.idCommand;
}

int CPavToolBarCtrl::CommandToIndex(int command) const {
    // An index counts hidden buttons and separators too; an unknown command gives -1.
    return static_cast<int>(SendMessage(TB_COMMANDTOINDEX, static_cast<WPARAM>(command)));
}

int CPavToolBarCtrl::CountVisibleButtons() const {
    int visible = 0;
    for (int i = 0; i < GetButtonCount(); ++i) {
        TBBUTTON button{};
        SendMessage(TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&button));
        // Separators take up an index but are no buttons for this count, so the result can be
        // below GetButtonCount even with nothing hidden.
        if (!(button.fsStyle & TBSTYLE_SEP) && !(button.fsState & TBSTATE_HIDDEN)) ++visible;
    }
    return visible;
}

SIZE CPavToolBarCtrl::GetButtonSize() const {
    const auto size = static_cast<DWORD>(SendMessage(TB_GETBUTTONSIZE));
    // The control packs both sizes in one value, width in the low word and height in the high
    // word.
    return {LOWORD(size), HIWORD(size)};
}
