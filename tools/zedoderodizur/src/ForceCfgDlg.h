// CForceCfgDlg: forces a panel whose application does not answer into
// configuration mode over the serial link. After Start it keeps asking for
// the panel's identification while the user switches the panel on, and
// sends the service-mode request as soon as the panel answers.
#pragma once

#include <atomic>
#include <thread>

#include "afxui/afxwin.h"

class CForceCfgDlg : public CDialog {
public:
    // States of a run.
    static constexpr int kRunning = 0;
    static constexpr int kStopRequested = 1;
    static constexpr int kStopped = 2;
    static constexpr int kSwitched = 3;

    explicit CForceCfgDlg(CWnd* parent = nullptr);
    ~CForceCfgDlg() override;

    int State() const { return m_state; }

protected:
    void DoDataExchange(CDataExchange* exchange) override;
    void OnStart();
    void OnStop();
    LRESULT OnTimer(WPARAM id, LPARAM);
    void OnCancel() override;

private:
    void worker(HWND progress);

    CStatic m_text;
    CWnd m_progress;
    CButton m_stop;
    CButton m_start;
    std::atomic<int> m_state{kStopped};
    std::thread m_worker;

    DECLARE_MESSAGE_MAP()
};
