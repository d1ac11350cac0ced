#include "interface/DataTfrDlg.h"

#include <algorithm>
#include <cstring>

#include "interface/resource.h"
#include "afxui/ResourceChain.h"
#include "interface/InterfaceHost.h"
#include "interface/PanCtlrIfSheet.h"

namespace panelif {

namespace {

constexpr DWORD kSourceFieldOptions = 0x100000;
constexpr DWORD kDestinationFieldOptions = 0x10300000;

std::string LoadText(UINT id) {
    char text[256] = {};
    AfxLoadString(id, text, sizeof text);
    return text;
}

uPLCADR AddressOf(const CPlc2PlcDest& end) {
    uPLCADR address;
    std::memcpy(&address, end.address.data(), sizeof address);
    return address;
}

void SetAddress(CPlc2PlcDest& end, const uPLCADR& address) {
    std::memcpy(end.address.data(), &address, sizeof address);
}

}  // namespace

CDataTfrDlg::CDataTfrDlg(CPlc2PlcJob* job, int mode, CWnd* parent)
    : CDialogEx(IDD_DATA_TRANSFER, parent), job_(job), mode_(mode) {}

CPlc2PlcDest& CDataTfrDlg::Destination() {
    // A job read from a damaged image may come without one.
    if (job_->destinations.empty()) job_->destinations.resize(1);
    return job_->destinations[static_cast<std::size_t>(destination_ - 1)];
}

BOOL CDataTfrDlg::OnInitDialog() {
    CDialogEx::OnInitDialog();
    InterfaceHost& host = CurrentInterfaceHost();
    ::SetWindowText(m_hWnd, LoadText(mode_ == kJobEdit ? IDS_EDIT_JOB : IDS_INSERT_JOB).c_str());
    cycle_.SubClassControls(IDC_TFR_CYCLE_SPIN, IDC_TFR_CYCLE, m_hWnd);
    cycle_.SetRangeStepMiliSec(10, 990, 10);
    cycle_.SetRangeStepSec(1, 127, 1);

    const CTransferPlcData* jobs = host.TransferJobs();
    const bool cyclicFull = jobs != nullptr && jobs->CountCyclic() >= host.MaxCyclicTransfers();
    const bool requestFull = jobs != nullptr && jobs->CountOnRequest() > kMaxOnRequestJobs - 1;
    if (cyclicFull) {
        EnableDlgItem(IDC_TFR_IN_CYCLES, FALSE);
        if (mode_ == kJobInsert) {
            job_->cyclic = 0;
            job_->BuildLabel();
        }
    }
    if (requestFull) {
        EnableDlgItem(IDC_TFR_ON_REQUEST, FALSE);
        if (mode_ == kJobInsert) {
            job_->cyclic = 1;
            job_->BuildLabel();
            if (cyclicFull) EnableDlgItem(IDOK, FALSE);
        }
    }
    const bool cyclic = job_->cyclic != 0;
    ::CheckRadioButton(m_hWnd, IDC_TFR_ON_REQUEST, IDC_TFR_IN_CYCLES, cyclic ? IDC_TFR_IN_CYCLES : IDC_TFR_ON_REQUEST);
    EnableCycle(cyclic);
    if (cyclic) cycle_.SetMirakByte(static_cast<BYTE>(job_->cycleTime));
    const int words = job_->transferSize < 4 ? 1 : job_->transferSize / 2;
    ::SetDlgItemInt(m_hWnd, IDC_TFR_WORDS, static_cast<UINT>(words), FALSE);
    uPLCADR source = AddressOf(job_->source), destination = AddressOf(Destination());
    CheckReferenceController(source, FALSE);
    CheckReferenceController(destination, FALSE);
    SetAddress(job_->source, source);
    SetAddress(Destination(), destination);
    ShowAddresses();
    return TRUE;
}

void CDataTfrDlg::ShowAddresses() {
    InterfaceHost& host = CurrentInterfaceHost();
    ::SetDlgItemText(m_hWnd, IDC_TFR_SOURCE, host.AddressText(AddressOf(job_->source)).c_str());
    ::SetDlgItemText(m_hWnd, IDC_TFR_DEST, host.AddressText(AddressOf(Destination())).c_str());
}

void CDataTfrDlg::EnableCycle(bool enable) { cycle_.Enable(enable ? TRUE : FALSE); }

void CDataTfrDlg::UpdateConversions() {
    CTransferPlcData::BuildConversions(job_->source, Destination(), job_->transferMode);
}

BOOL CDataTfrDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (code == BN_CLICKED && id == IDC_TFR_SOURCE_BROWSE) OnBrowse(true);
    else if (code == BN_CLICKED && id == IDC_TFR_DEST_BROWSE) OnBrowse(false);
    else if (code == EN_KILLFOCUS && (id == IDC_TFR_SOURCE || id == IDC_TFR_DEST)) {
        // Typed text is not taken: the references come from the address dialog.
        ShowAddresses();
        UpdateConversions();
    } else if (code == BN_CLICKED && id == IDC_TFR_ON_REQUEST) {
        EnableCycle(false);
        job_->cyclic = 0;
        job_->BuildLabel();
    } else if (code == BN_CLICKED && id == IDC_TFR_IN_CYCLES) {
        job_->cyclic = 1;
        EnableCycle(true);
        job_->cycleTime = cycle_.GetMirakFlaggedByte();
        cycle_.SetMirakByte(static_cast<BYTE>(job_->cycleTime));
        job_->BuildLabel();
    } else if (code == EN_CHANGE && id == IDC_TFR_WORDS) {
        OnWordsChanged();
    } else if (code == EN_KILLFOCUS && id == IDC_TFR_WORDS) {
        OnWordsKillFocus();
    }
    return CDialogEx::OnCommand(wParam, lParam);
}

void CDataTfrDlg::OnBrowse(bool source) {
    CPlc2PlcDest& end = source ? job_->source : Destination();
    uPLCADR address = AddressOf(end);
    if (!CurrentInterfaceHost().EditFieldDefinition(m_hWnd, address,
                                                     source ? kSourceFieldOptions : kDestinationFieldOptions, 0, FALSE))
        return;
    SetAddress(end, address);
    ShowAddresses();
    UpdateConversions();
    job_->BuildLabel();
}

void CDataTfrDlg::OnWordsChanged() {
    BOOL read = FALSE;
    const UINT words = ::GetDlgItemInt(m_hWnd, IDC_TFR_WORDS, &read, FALSE);
    if (read && words > kMaxJobWords) ::SetDlgItemInt(m_hWnd, IDC_TFR_WORDS, kMaxJobWords, FALSE);
}

void CDataTfrDlg::OnWordsKillFocus() {
    BOOL read = FALSE;
    UINT words = ::GetDlgItemInt(m_hWnd, IDC_TFR_WORDS, &read, FALSE);
    if (!read || words == 0) {
        words = 1;
        ::SetDlgItemInt(m_hWnd, IDC_TFR_WORDS, words, FALSE);
    }
    job_->transferSize = static_cast<WORD>(2 * std::min<UINT>(words, kMaxJobWords));
}

void CDataTfrDlg::OnOK() {
    job_->cycleTime = job_->cyclic != 0 ? cycle_.GetMirakFlaggedByte() : 0;
    BOOL read = FALSE;
    const UINT words = ::GetDlgItemInt(m_hWnd, IDC_TFR_WORDS, &read, FALSE);
    job_->transferSize = static_cast<WORD>(2 * std::clamp<UINT>(read ? words : 1, 1, kMaxJobWords));
    CDialogEx::OnOK();
}

CDataTfrPropDlg::CDataTfrPropDlg(CTransferPlcData* jobs, const uPLCADR*, CWnd* parent)
    : CDialog(IDD_DATA_TRANSFER_PROPERTIES, parent), jobs_(jobs),
      mode_(jobs != nullptr ? jobs->GetTransferMode() : kTransferModeStandard) {}

BOOL CDataTfrPropDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    for (int id : {IDC_TFR_DIRECT_CONTROL, IDC_TFR_DIRECT_EDIT, IDC_TFR_DIRECT_BUTTON})
        ::ShowWindow(::GetDlgItem(m_hWnd, id), SW_HIDE);
    ::CheckDlgButton(m_hWnd, IDC_TFR_COMPATIBILITY, mode_ == kTransferModeCompatible ? BST_CHECKED : BST_UNCHECKED);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), TRUE);
    return TRUE;
}

BOOL CDataTfrPropDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IDC_TFR_COMPATIBILITY) {
        const bool ticked = ::IsDlgButtonChecked(m_hWnd, IDC_TFR_COMPATIBILITY) == BST_CHECKED;
        mode_ = ticked ? kTransferModeCompatible : kTransferModeStandard;
        if (ticked && (jobs_ == nullptr || jobs_->GetJobCount() == 0)) {
            ::MessageBox(m_hWnd, LoadText(IDS_JOB_NEEDED_FOR_MODE).c_str(), nullptr, MB_OK | MB_ICONEXCLAMATION);
            mode_ = kTransferModeStandard;
            ::CheckDlgButton(m_hWnd, IDC_TFR_COMPATIBILITY, BST_UNCHECKED);
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CDataTfrPropDlg::OnOK() {
    if (jobs_ != nullptr) {
        for (int position = 1; position <= jobs_->GetJobCount(); ++position) jobs_->GetJob(position)->transferMode = mode_;
        jobs_->SetTransferMode(mode_);
    }
    CDialog::OnOK();
}

}  // namespace panelif
