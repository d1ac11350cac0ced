// The toolbar base of the editor's tool palettes: a toolbar that can carry
// child controls in place of buttons, with four set-up steps its palettes
// override, a flat look, and the target window of the last idle update.
#pragma once

#include "mdutil_export.h"
#include "afxui/CToolBar.h"

class MDUTIL_EXPORT CToolBarEx : public CToolBar {
    DECLARE_DYNAMIC(CToolBarEx)

public:
    virtual void SetFlatLook(BOOL flat) { m_bFlatLook = flat; }
    BOOL GetFlatLook() const { return m_bFlatLook; }
    // The set-up steps: rows kept free for controls, the button table, the
    // child controls of a bitmap. The base has nothing to set up.
    virtual BOOL SetPaddingRows() { return TRUE; }
    virtual BOOL SetupButtonInfo() { return TRUE; }
    virtual BOOL SetupToolbarControls(UINT bitmapId) { return TRUE; }

    void OnUpdateCmdUI(CWnd* target, BOOL disableIfNoHandler) override;
    // The window whose handlers answered the last idle update.
    CWnd* GetUpdateTarget() const { return m_pUpdateTarget; }
    void OnNcPaint() override;

protected:
    BOOL m_bFlatLook = TRUE;
    CWnd* m_pUpdateTarget = nullptr;
};
