// The transfer window: a modeless dialog that shows a job's state (status
// line, details log, progress bar, percentage, speed, time left), holds the
// job and runs the transfer sequences, handles the link status message 1324
// and the sequences' commands 10051-10053, and runs a watchdog that turns a
// transfer that stopped without completing into an error.
#pragma once

#include <atomic>
#include <ctime>
#include <memory>
#include <thread>
#include <vector>

#include "senddlg_export.h"
#include "afxui/afxwin.h"
#include "panellink/P32PANLINK.h"

class SENDDLG_EXPORT CDownloadDlg : public CDialog {
public:
    enum { IDD = 2003 };
    // Commands the sequences post to the window.
    static constexpr UINT kConnected = 10051;
    static constexpr UINT kConnectionFailed = 10052;
    static constexpr UINT kDownloadEnded = 10053;
    static constexpr UINT_PTR kWatchdogTimer = 2;
    static constexpr UINT kWatchdogPeriod = 5000;
    // Job kinds.
    static constexpr int kDownloadJob = 1;
    static constexpr int kPropertyJob = 3;
    static constexpr int kFileListJob = 4;

    CDownloadDlg();
    ~CDownloadDlg() override;

    // Makes the window from its template, hidden, without a parent.
    BOOL CreateHidden();

    // Texts.
    void ClearTexts();
    void ShowStatus(const CString& text);
    void AddDetails(const CString& text);
    void EnableOkButton(BOOL on);
    void EnableCancelButton(BOOL on);
    void StartWatchdog();
    void StopWatchdog();

    // The job and the sequences.
    void SetJob(const BYTE* data, int size, int kind, int subtype, int port, int parity, int baud, int stop,
                int dataBits);
    void SetSettingsTarget(int* target) { settingsTarget_ = target; }
    void SetConnectOnly(BOOL on) { connectOnly_ = on ? 1 : 0; }
    void StartDownloadJob();
    int ConnectSequence();
    int EnsureConfigMode();
    void DownloadWorker();
    void RestoreLine();
    int RunFileListJob();
    int RunPropertyJob(sSSFDCPROPERTY* props);

    // What the manager and the tests read of the job.
    int IsBusy() const { return busy_.load(); }
    BYTE* JobBuffer() { return jobBuffer_ ? jobBuffer_->data() : nullptr; }
    int JobSize() const { return jobSize_; }
    void FreeJobBuffer() { jobBuffer_.reset(); }
    int Port() const { return port_.load(); }
    BYTE SettingsByte() const { return settings_.load(); }
    int JobKind() const { return jobKind_; }
    void SetStartTime(std::time_t start) { startTime_ = start; }
    BOOL WindowExists() const { return ::IsWindow(m_hWnd); }
    // Waits until the worker threads have ended (the window thread keeps
    // handling messages meanwhile).
    void JoinWorkers();
    // Handles the commands a card job's connection posted, while the window
    // still knows them as the card job's.
    void HandlePendingCommands();

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnCancel() override;
    void DoDataExchange(CDataExchange* exchange) override;
    LRESULT OnLinkStatus(WPARAM kind, LPARAM value);
    LRESULT OnWatchdogTimer(WPARAM id, LPARAM);
    LRESULT OnRunCall(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    void setText(int id, const CString& text);
    void setBaudIndex(BYTE index);
    BOOL identifyUntil(std::time_t start);
    void postCommand(UINT id);
    void startThread(std::thread& thread, void (CDownloadDlg::*entry)());
    void connectEntry();
    void joinThread(std::thread& thread);

    // The job record.
    int* settingsTarget_ = nullptr;
    std::atomic<int> busy_{0};
    UINT_PTR timerId_ = 0;
    std::atomic<int> connectOnly_{0};
    std::atomic<int> port_{0};
    std::atomic<BYTE> settings_{0};
    int kind_ = 0;
    int subtype_ = 0;
    std::shared_ptr<std::vector<BYTE>> jobBuffer_;
    int jobSize_ = 0;
    // What the download worker sends: taken from the job on the window
    // thread when the worker starts, so a new job given meanwhile (a break)
    // does not free the bytes under the running transfer.
    std::shared_ptr<std::vector<BYTE>> transferData_;
    int transferSize_ = 0;
    std::time_t startTime_ = 0;
    int jobKind_ = 0;

    std::atomic<int> runningWorkers_{0};
    std::atomic<bool> downloading_{false};
    std::thread connectThread_;
    std::thread downloadThread_;
};
