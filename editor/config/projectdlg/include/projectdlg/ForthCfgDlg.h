// "Configure Forth Interpreter": whether the panel runs a Forth program
// beside the controller protocol, and the program file to send.
#pragma once

#include <functional>
#include <string>

#include "pavimoprojectdlg_export.h"
#include "afxui/afxwin.h"
#include "grid/CBrowseFileEdit.h"

class PAVIMOPROJECTDLG_EXPORT CForthCfgDlg : public CDialog {
public:
    // OK hands the typed file name and the box's state to `apply` (the
    // document's command) after the dialog closed.
    using Apply = std::function<void(const std::string& fileName, BOOL enabled)>;

    CForthCfgDlg(std::string fileName, BOOL enabled, Apply apply, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void OnEnableClicked();
    DECLARE_MESSAGE_MAP()

private:
    std::string m_strFileName;
    BOOL m_bEnabled;
    Apply m_apply;
    CBrowseFileEdit m_fileEdit;
};
