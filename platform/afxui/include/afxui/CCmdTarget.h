// The base of every object that handles commands through a message map.
#pragma once

#include "afx/CObject.h"
#include "afxui/MessageMap.h"
#include "platform_afxui_export.h"

class PLATFORM_AFXUI_EXPORT CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)

public:
    CCmdTarget() = default;

    // Looks the command or notification up in the message map; nCode is the
    // control code of a command, MAKELONG(code, WM_NOTIFY) for a notification
    // with pExtra an AFX_NOTIFY. TRUE when a handler took it.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

    // The entry of the map chain that handles the message, or null.
    static const AFX_MSGMAP_ENTRY* FindMessageEntry(const AFX_MSGMAP* map, UINT message, UINT code, UINT id);

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
};
