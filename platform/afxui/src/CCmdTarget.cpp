/*
 * Finds and runs the handler for a command, a notification or an update request by searching
 * chained tables of message-map entries. OnCmdMsg turns the code it is given into a message and a
 * code, FindMessageEntry searches the object's own table and then its base tables, and the entry's
 * thunk makes the call. The first match wins, so a derived class's entry hides one of its base.
 */
#include "afxui/CCmdTarget.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
    // The null thunk ends the table, and the null base link in the map ends the walk.
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(const AFX_MSGMAP* map, UINT message, UINT code, UINT id) {
    for (; map != nullptr; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* entry = map->lpEntries; entry->thunk != nullptr; ++entry) {
            // Notification codes travel in 16 bits beside WM_NOTIFY.
            const bool sameCode = message == WM_NOTIFY ? LOWORD(entry->nCode) == LOWORD(code) : entry->nCode == code;
            if (entry->nMessage == message && sameCode && id >= entry->nID && id <= entry->nLastID)
                return entry;
        }
    }
    return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    // A notification has WM_NOTIFY (0x004E) in the high word: 0x004EFFFE is WM_NOTIFY with code
    // 0xFFFE.
    const UINT message = HIWORD(nCode) == WM_NOTIFY ? WM_NOTIFY : WM_COMMAND;
    const UINT code = message == WM_NOTIFY ? LOWORD(nCode) : static_cast<UINT>(nCode);
    const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(GetMessageMap(), message, code, nID);
    if (entry == nullptr) return FALSE;
    // Only asked who handles it: nothing runs.
    if (pHandlerInfo != nullptr) {
        pHandlerInfo->pTarget = this;
        return TRUE;
    }
    if (message == WM_NOTIFY) {
        auto* notify = static_cast<AFX_NOTIFY*>(pExtra);
        return entry->thunk(this, nID, reinterpret_cast<LPARAM>(notify->pNMHDR), notify->pResult);
    }
    LRESULT ignored = 0;
    // A command-update request carries the CCmdUI to fill.
    const LPARAM extra = static_cast<UINT>(nCode) == CN_UPDATE_COMMAND_UI ? reinterpret_cast<LPARAM>(pExtra) : 0;
    // The thunk's result is passed on, so finding an entry does not by itself mean handled.
    return entry->thunk(this, MAKEWPARAM(nID, nCode), extra, &ignored);
}
