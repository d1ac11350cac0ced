// The base of the editors' dialogs: a dialog with the control helpers on
// itself and two questions a host asks of its pages and dialogs.
#pragma once

#include "mec_export.h"
#include "afxui/afxwin.h"
#include "mec/CDlgCtrlUtils.h"

class MEC_EXPORT CDialogEx : public CDialog, public CDlgCtrlUtils {
public:
    explicit CDialogEx(UINT templateId);
    CDialogEx(UINT templateId, CWnd* parent);

    // Added after the dialog's own virtual operations, in this order.
    virtual unsigned long GetPageType();  // all bits set: any kind
    virtual BOOL IsValid();               // TRUE

protected:
    void DoDataExchange(CDataExchange* exchange) override;
    DECLARE_MESSAGE_MAP()
};
