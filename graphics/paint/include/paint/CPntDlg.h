// The base of the paint library's dialogs: a dialog that opens where the
// user last left it. Its position is kept in the application's profile,
// section "PaintDlg:" and the template number, keys "X" and "Y".
#pragma once

#include "afxui/afxwin.h"
#include "mpnt_export.h"

class MPNT_EXPORT CPntDlg : public CDialog {
    DECLARE_DYNAMIC(CPntDlg)

public:
    explicit CPntDlg(UINT templateId, CWnd* parent = nullptr);
    // The profile section of a dialog made from a template name uses number 0.
    explicit CPntDlg(LPCSTR templateName, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    virtual BOOL SaveWindowPosition();
    virtual BOOL RestoreWindowPosition();

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    CString ProfileSection() const;
    void CentreOnParent();

    UINT m_nTemplateId;
};
