// Message maps: each window class lists the messages, commands and
// notifications it handles in a static table that names its base class's
// table, so a message is looked up from the most derived class down.
//
// An entry holds a small function that unpacks the message parameters and
// calls the member, so a handler keeps its own signature and access.
#pragma once

#include "win32ui/windows.h"

class CCmdTarget;

// Handles one message for the object; FALSE when it passes (the reflected
// "_EX" forms), the answer in *result.
using AFX_MSG_THUNK = BOOL (*)(CCmdTarget* target, WPARAM wParam, LPARAM lParam, LRESULT* result);

struct AFX_MSGMAP_ENTRY {
    UINT nMessage;  // window message, WM_COMMAND, WM_NOTIFY or a reflected one
    UINT nCode;     // control or notification code
    UINT nID;       // first control id
    UINT nLastID;   // last control id of a range
    AFX_MSG_THUNK thunk;
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// Notifications and commands sent back to the control that sent them.
#define WM_REFLECT_BASE 0xBC00

// What OnCmdMsg receives with a WM_NOTIFY (nCode = MAKELONG(code, WM_NOTIFY)).
struct AFX_NOTIFY {
    LRESULT* pResult;
    NMHDR* pNMHDR;
};
// Given to OnCmdMsg to look a handler up without running it: the target
// that would handle the command goes here.
struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget = nullptr;
};

#define CN_COMMAND 0
// The code of a command-update request; pExtra is the CCmdUI to fill.
#define CN_UPDATE_COMMAND_UI ((UINT)-1)

class CCmdUI;

#define DECLARE_MESSAGE_MAP()                          \
protected:                                             \
    static const AFX_MSGMAP* GetThisMessageMap();      \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                         \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const AFX_MSGMAP* theClass::GetThisMessageMap() {                                  \
        using ThisClass [[maybe_unused]] = theClass;                                   \
        using TheBaseClass = baseClass;                                                \
        static const AFX_MSGMAP_ENTRY entries[] = {
#define END_MESSAGE_MAP()                                                   \
    {0, 0, 0, 0, nullptr}};                                                 \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, \
                                          &entries[0]};                     \
    return &messageMap;                                                     \
    }

#define AFX_THIS(t) static_cast<ThisClass*>(t)

// Commands and control notifications.
#define ON_COMMAND(id, memberFxn)                                                     \
    {WM_COMMAND, CN_COMMAND, (UINT)(id), (UINT)(id),                                  \
     [](CCmdTarget* t, WPARAM, LPARAM, LRESULT*) -> BOOL { AFX_THIS(t)->memberFxn(); return TRUE; }},
#define ON_COMMAND_RANGE(id, idLast, memberFxn)                                       \
    {WM_COMMAND, CN_COMMAND, (UINT)(id), (UINT)(idLast),                              \
     [](CCmdTarget* t, WPARAM w, LPARAM, LRESULT*) -> BOOL {                          \
         AFX_THIS(t)->memberFxn(LOWORD(w));                                           \
         return TRUE;                                                                 \
     }},
// BOOL memberFxn(UINT id): FALSE lets the command go on to the next target.
#define ON_COMMAND_EX(id, memberFxn)                                                  \
    {WM_COMMAND, CN_COMMAND, (UINT)(id), (UINT)(id),                                  \
     [](CCmdTarget* t, WPARAM w, LPARAM, LRESULT*) -> BOOL { return AFX_THIS(t)->memberFxn(LOWORD(w)); }},
// void memberFxn(CCmdUI*): sets the enable, check and text state of a command.
#define ON_UPDATE_COMMAND_UI(id, memberFxn)                                           \
    {WM_COMMAND, CN_UPDATE_COMMAND_UI, (UINT)(id), (UINT)(id),                        \
     [](CCmdTarget* t, WPARAM, LPARAM l, LRESULT*) -> BOOL {                          \
         AFX_THIS(t)->memberFxn(reinterpret_cast<CCmdUI*>(l));                        \
         return TRUE;                                                                 \
     }},
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn)                             \
    {WM_COMMAND, CN_UPDATE_COMMAND_UI, (UINT)(id), (UINT)(idLast),                    \
     [](CCmdTarget* t, WPARAM, LPARAM l, LRESULT*) -> BOOL {                          \
         AFX_THIS(t)->memberFxn(reinterpret_cast<CCmdUI*>(l));                        \
         return TRUE;                                                                 \
     }},
#define ON_CONTROL(code, id, memberFxn)                                               \
    {WM_COMMAND, (UINT)(code), (UINT)(id), (UINT)(id),                                \
     [](CCmdTarget* t, WPARAM, LPARAM, LRESULT*) -> BOOL { AFX_THIS(t)->memberFxn(); return TRUE; }},
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)

// WM_NOTIFY from a child: void memberFxn(NMHDR*, LRESULT*).
#define ON_NOTIFY(code, id, memberFxn)                                                \
    {WM_NOTIFY, (UINT)(code), (UINT)(id), (UINT)(id),                                 \
     [](CCmdTarget* t, WPARAM, LPARAM l, LRESULT* r) -> BOOL {                        \
         AFX_THIS(t)->memberFxn(reinterpret_cast<NMHDR*>(l), r);                      \
         return TRUE;                                                                 \
     }},

// Reflected to the control that sent it: void memberFxn(NMHDR*, LRESULT*);
// the parent no longer hears of it. The _EX form returns BOOL: FALSE lets
// the parent handle it too.
#define ON_NOTIFY_REFLECT(code, memberFxn)                                            \
    {WM_REFLECT_BASE + WM_NOTIFY, (UINT)(code), 0, 0,                                 \
     [](CCmdTarget* t, WPARAM, LPARAM l, LRESULT* r) -> BOOL {                        \
         AFX_THIS(t)->memberFxn(reinterpret_cast<NMHDR*>(l), r);                      \
         return TRUE;                                                                 \
     }},
#define ON_NOTIFY_REFLECT_EX(code, memberFxn)                                         \
    {WM_REFLECT_BASE + WM_NOTIFY, (UINT)(code), 0, 0,                                 \
     [](CCmdTarget* t, WPARAM, LPARAM l, LRESULT* r) -> BOOL {                        \
         return AFX_THIS(t)->memberFxn(reinterpret_cast<NMHDR*>(l), r);               \
     }},
#define ON_CONTROL_REFLECT(code, memberFxn)                                           \
    {WM_REFLECT_BASE + WM_COMMAND, (UINT)(code), 0, 0,                                \
     [](CCmdTarget* t, WPARAM, LPARAM, LRESULT*) -> BOOL { AFX_THIS(t)->memberFxn(); return TRUE; }},

// Any message: LRESULT memberFxn(WPARAM, LPARAM).
#define ON_MESSAGE(message, memberFxn)                                                \
    {(UINT)(message), 0, 0, 0,                                                        \
     [](CCmdTarget* t, WPARAM w, LPARAM l, LRESULT* r) -> BOOL {                      \
         *r = AFX_THIS(t)->memberFxn(w, l);                                           \
         return TRUE;                                                                 \
     }},

// Window messages with their unpacked parameters.
#define ON_WM_SIZE()                                                                  \
    {WM_SIZE, 0, 0, 0, [](CCmdTarget* t, WPARAM w, LPARAM l, LRESULT*) -> BOOL {      \
         AFX_THIS(t)->OnSize(static_cast<UINT>(w), LOWORD(l), HIWORD(l));             \
         return TRUE;                                                                 \
     }},
#define ON_WM_GETMINMAXINFO()                                                         \
    {WM_GETMINMAXINFO, 0, 0, 0, [](CCmdTarget* t, WPARAM, LPARAM l, LRESULT*) -> BOOL { \
         AFX_THIS(t)->OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(l));              \
         return TRUE;                                                                 \
     }},
// A pop-up of the window's menu is about to open: void memberFxn(CMenu*, UINT index, BOOL sysMenu).
#define ON_WM_INITMENUPOPUP()                                                         \
    {WM_INITMENUPOPUP, 0, 0, 0, [](CCmdTarget* t, WPARAM w, LPARAM l, LRESULT*) -> BOOL { \
         AFX_THIS(t)->OnInitMenuPopup(CMenu::FromHandle(reinterpret_cast<HMENU>(w)), LOWORD(l), HIWORD(l)); \
         return TRUE;                                                                 \
     }},
// An item of the window's menu is highlighted: void memberFxn(UINT item, UINT flags, HMENU).
#define ON_WM_MENUSELECT()                                                            \
    {WM_MENUSELECT, 0, 0, 0, [](CCmdTarget* t, WPARAM w, LPARAM l, LRESULT*) -> BOOL { \
         AFX_THIS(t)->OnMenuSelect(LOWORD(w), HIWORD(w), reinterpret_cast<HMENU>(l)); \
         return TRUE;                                                                 \
     }},
#define ON_WM_CLOSE()                                                                 \
    {WM_CLOSE, 0, 0, 0, [](CCmdTarget* t, WPARAM, LPARAM, LRESULT*) -> BOOL {         \
         AFX_THIS(t)->OnClose();                                                      \
         return TRUE;                                                                 \
     }},
#define ON_WM_DESTROY()                                                               \
    {WM_DESTROY, 0, 0, 0, [](CCmdTarget* t, WPARAM, LPARAM, LRESULT*) -> BOOL {       \
         AFX_THIS(t)->OnDestroy();                                                    \
         return TRUE;                                                                 \
     }},
#define ON_WM_ERASEBKGND()                                                            \
    {WM_ERASEBKGND, 0, 0, 0, [](CCmdTarget* t, WPARAM w, LPARAM, LRESULT* r) -> BOOL { \
         *r = AFX_THIS(t)->OnEraseBkgnd(reinterpret_cast<HDC>(w));                    \
         return TRUE;                                                                 \
     }},
#define ON_WM_SETCURSOR()                                                             \
    {WM_SETCURSOR, 0, 0, 0, [](CCmdTarget* t, WPARAM w, LPARAM l, LRESULT* r) -> BOOL { \
         *r = AFX_THIS(t)->OnSetCursor(reinterpret_cast<HWND>(w), LOWORD(l), HIWORD(l)); \
         return TRUE;                                                                 \
     }},
#define ON_WM_LBUTTONDBLCLK()                                                         \
    {WM_LBUTTONDBLCLK, 0, 0, 0, [](CCmdTarget* t, WPARAM w, LPARAM l, LRESULT*) -> BOOL { \
         AFX_THIS(t)->OnLButtonDblClk(static_cast<UINT>(w), POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)}); \
         return TRUE;                                                                 \
     }},
