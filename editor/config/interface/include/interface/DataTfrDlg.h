// "Data Transfer": one controller-to-controller transfer job (how it runs,
// its source and destination references and its number of words), and "Data
// Transfer Properties": the project's transfer mode. The job dialog changes
// the job it is given while it runs, so callers hand it a new job or a copy.
#pragma once

#include "pavimopanelinterface_export.h"
#include "mec/CDialogEx.h"
#include "mec/MECTimerMgr.h"
#include "model/project/TransferPlcData.h"
#include "uPLCADR.h"

namespace panelif {

// How the job dialog is opened.
inline constexpr int kJobInsert = 0;
inline constexpr int kJobEdit = 1;
// The most words a job copies.
inline constexpr int kMaxJobWords = 30;
// The most on-request jobs a project holds.
inline constexpr int kMaxOnRequestJobs = 255;

class PAVIMOPANELINTERFACE_EXPORT CDataTfrDlg : public CDialogEx {
public:
    // `mode` is kJobInsert or kJobEdit; the job stays the caller's.
    CDataTfrDlg(CPlc2PlcJob* job, int mode, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    // The conversion lists of the job's source and first destination.
    void UpdateConversions();

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;

private:
    CPlc2PlcDest& Destination();
    void ShowAddresses();
    void EnableCycle(bool enable);
    void OnBrowse(bool source);
    void OnWordsChanged();
    void OnWordsKillFocus();

    CPlc2PlcJob* job_;
    int mode_;
    MECTimerMgr cycle_;
    // The destination the dialog shows (a job has one).
    int destination_ = 1;
};

class PAVIMOPANELINTERFACE_EXPORT CDataTfrPropDlg : public CDialog {
public:
    // `address` is not used by the tree, which passes none.
    CDataTfrPropDlg(CTransferPlcData* jobs, const uPLCADR* address = nullptr, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    int WorkingMode() const { return mode_; }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;

private:
    CTransferPlcData* jobs_;
    int mode_;
};

}  // namespace panelif
