// "Swap Protocol": shows the first and the second protocol's drivers and
// lets the user confirm an exchange of their roles that the panel can run.
#pragma once

#include <functional>
#include <string>

#include "pavimoprojectdlg_export.h"
#include "afxui/afxwin.h"

class PAVIMOPROJECTDLG_EXPORT CSwapProtocolDlg : public CDialog {
public:
    struct Services {
        // The driver file names (empty for a driver that is not installed).
        std::string primaryName;
        std::string secondaryName;
        // Whether the pair may run the other way round: empty, or the
        // reason it may not.
        std::function<std::string()> checkSwap;
        // OK after a successful "Swap": the document's swap command.
        std::function<void()> swap;
    };

    explicit CSwapProtocolDlg(Services services, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void OnSwap();
    DECLARE_MESSAGE_MAP()

private:
    void showNames();

    Services m_services;
    bool m_bSwapped = false;
};
