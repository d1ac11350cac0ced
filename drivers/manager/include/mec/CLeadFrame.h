// A window that shows one kit control on a white background and fits the
// picture into itself.
#pragma once

#include "afxui/afxwin.h"

class CLeadFrame : public CWnd {
    DECLARE_DYNAMIC(CLeadFrame)

public:
    CLeadFrame() = default;

    // The frame window and inside it a visible kit control of the same
    // rectangle and id; FALSE when the frame cannot be made, else the
    // control's creation result.
    BOOL Create(LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id);
    CKitImageCtrl* GetCtrl() { return &m_ctrl; }

    // Places the control: fitted in paint size modes 1 and 3, else from half
    // the free space on each axis to the client area's right and bottom.
    void CenterImage();
    // The picture fitted into the frame's client area (never enlarged).
    void CenterInFrame(const RECT& picture, RECT* out) const;
    static void CenterRects(const RECT& picture, const RECT& frame, RECT* out);

protected:
    LRESULT OnEraseBackground(WPARAM wParam, LPARAM);
    LRESULT OnShowWindow(WPARAM wParam, LPARAM);
    void PostNcDestroy() override;

    CKitImageCtrl m_ctrl;

    DECLARE_MESSAGE_MAP()
};
