// CLoaderDlg: the loader's window (dialog 102). It leads the user through
// six steps: switch the panel off (1), find it as it comes up (2), choose a
// boot code file (3) or give up (4), download it (5) and be done (6).
#pragma once

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "LoaderOptions.h"
#include "PanelLinkCalls.h"
#include "afxui/afxwin.h"

// Commands the connect worker posts.
constexpr UINT kConnected = 10051;
constexpr UINT kNotConnected = 10052;
// Posted by the connect worker with the attempt count in wParam.
constexpr UINT WM_LOADER_ATTEMPT = WM_APP + 1;
// Posted by the download worker with the link's result in wParam.
constexpr UINT WM_LOADER_DOWNLOADED = WM_APP + 2;
constexpr UINT_PTR kWatchdogTimer = 2;
constexpr UINT kWatchdogPeriodMs = 10000;
// How often the window looks for the editor's request to come to the front.
constexpr UINT_PTR kRaiseTimer = 3;
constexpr UINT kRaisePeriodMs = 500;

class CLoaderDlg : public CDialog {
public:
    CLoaderDlg(const LoaderOptions& options, const PanelLinkCalls& link);
    ~CLoaderDlg() override;

    int step() const { return m_step; }
    const LoaderOptions& options() const { return m_options; }
    BYTE settingsByte() const { return m_settings; }
    const std::vector<BYTE>& image() const { return m_image; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    void OnClose();
    void OnStart();
    void OnSettings();
    void OnSearch();
    void OnSelectFile();
    void OnConnected();
    void OnNotConnected();
    LRESULT OnAttempt(WPARAM attempts, LPARAM);
    LRESULT OnDownloaded(WPARAM result, LPARAM);
    LRESULT OnLinkStatus(WPARAM kind, LPARAM value);
    LRESULT OnTimer(WPARAM id, LPARAM);
    LRESULT OnHelp(WPARAM, LPARAM);

private:
    void enterStep(int step);
    void showControls(std::initializer_list<int> visible);
    void fillFileList();
    bool loadSelectedFile();
    void startConnectWorker();
    void connectWorker();
    void startDownloadWorker();
    void stopWorkers();
    void resetLink();
    bool identify(int& attempts);
    void setBaudBits(int index) { m_settings = static_cast<BYTE>((m_settings & 0xF0) | (index & 0x0F)); }
    CString text(UINT id) const;

    LoaderOptions m_options;
    PanelLinkCalls m_link;
    int m_step = 0;
    BYTE m_settings = 0x16;
    BYTE m_identification[65] = {};
    BYTE m_found[65] = {};
    bool m_older = false;
    std::string m_selectedFolder;
    std::vector<BYTE> m_image;
    CComboBox m_files;
    bool m_progressSeen = false;
    bool m_firstPeriod = false;
    std::thread m_connect;
    std::thread m_download;
    std::atomic<bool> m_stopConnect = false;

    DECLARE_MESSAGE_MAP()
};
