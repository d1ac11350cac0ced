// Forwards notifications of a window to a chosen receiver: the target it was
// plugged into, or else the parent of the window it is attached to.
#pragma once

#include "mec_export.h"
#include "afxui/afxwin.h"

// Sent to a target when a window plugs into it; wParam is the window object.
#define WM_MEC_SOCKET_PLUGGED 0xA331

class MEC_EXPORT CWndSocket {
public:
    CWndSocket() = default;
    CWndSocket(const CWndSocket&) = default;
    CWndSocket& operator=(const CWndSocket&) = default;

    virtual ~CWndSocket();
    // WM_NOTIFY to the receiver with the header's control id; 0 when there is
    // no receiver with a live window.
    virtual int Notify(NMHDR* header);
    // The message to the receiver; -1 when there is none.
    virtual int SendMsg(UINT message, WPARAM wParam, LPARAM lParam);

    void Attach(CWnd* window) { m_pAttached = window; }
    void PlugInTo(CWnd* target);

protected:
    CWnd* receiver() const;

    CWnd* m_pTarget = nullptr;
    CWnd* m_pAttached = nullptr;
};
