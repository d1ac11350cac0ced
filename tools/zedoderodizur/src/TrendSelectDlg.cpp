#include "TrendSelectDlg.h"

#include <cstdio>
#include <memory>

#include "App.h"
#include "TextExport.h"
#include "afx/CFile.h"
#include "afx/CMemFile.h"
#include "panellink/P32PANLINK.h"
#include "zedoderodizur/resource.h"

namespace {

constexpr int kAllBuffers = -1;

}  // namespace

BEGIN_MESSAGE_MAP(CTrendSelectDlg, CDialog)
    ON_BN_CLICKED(IDC_UPLOAD_ALL, OnUploadAllClicked)
    ON_LBN_SELCHANGE(IDC_TREND_LIST, OnSelchangeList)
END_MESSAGE_MAP()

CTrendSelectDlg::CTrendSelectDlg(CWnd* parent) : CDialog(IDD_TREND_SELECT, parent) {}

void CTrendSelectDlg::SetDirectory(const std::uint8_t* directory, std::size_t size) {
    m_directory = directory;
    m_directorySize = size;
    m_entries = ParseTrendDirectory(directory, size);
}

void CTrendSelectDlg::DoDataExchange(CDataExchange* exchange) {
    CDialog::DoDataExchange(exchange);
    DDX_Control(exchange, IDC_TREND_SAMPLES, m_sampleCount);
    DDX_Control(exchange, IDC_TREND_LIST, m_list);
    DDX_Control(exchange, IDC_UPLOAD_ALL, m_uploadAll);
}

BOOL CTrendSelectDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    const CString option = ProgramCommandLine().GetSwitchValue("-trend", "");
    const std::string wanted = static_cast<const char*>(option);
    int remembered = 0;
    int position = 0;
    for (const TrendEntry& entry : m_entries) {
        ++position;
        const int index = m_list.AddString(entry.name.c_str());
        m_list.SetItemData(index, entry.sampleCount);
        if (!wanted.empty() && wanted == entry.name && remembered == 0) remembered = position;
    }
    showSampleCount();
    if (option.CompareNoCase("ALL") == 0) EndDialog(kAllBuffers);
    else if (remembered != 0) EndDialog(remembered);
    else if (!wanted.empty() && m_unattended) EndDialog(0);
    return TRUE;
}

void CTrendSelectDlg::showSampleCount() {
    const int selection = m_list.GetCurSel();
    if (selection < 0) return;
    char text[64];
    std::snprintf(text, sizeof text, "Nr. of samples: %d", int(m_list.GetItemData(selection)));
    m_sampleCount.SetWindowText(text);
}

void CTrendSelectDlg::OnUploadAllClicked() { m_list.EnableWindow(m_uploadAll.GetCheck() == BST_CHECKED ? FALSE : TRUE); }

void CTrendSelectDlg::OnSelchangeList() { showSampleCount(); }

void CTrendSelectDlg::OnOK() {
    if (m_uploadAll.GetCheck() == BST_CHECKED) {
        EndDialog(kAllBuffers);
        return;
    }
    EndDialog(m_list.GetCurSel() + 1);
}

void CTrendSelectDlg::OnCancel() { EndDialog(0); }

std::uint32_t CTrendSelectDlg::WriteTrend(CFile& file, const std::string& name, const std::uint8_t* data,
                                          std::size_t size, std::uint32_t sampleCount) const {
    return WriteTrendLines([&](const std::string& line) { WriteTextMode(file, line); }, name, data, size,
                           sampleCount, m_separator);
}

namespace {

// Uploads one buffer into the cleared data block and writes it.
void exportBuffer(const CTrendSelectDlg& dialog, CFile& file, std::vector<std::uint8_t>& block,
                  const TrendEntry& entry) {
    const DWORD received = UploadTrendsData(DWORD(block.size()), block.data(), 0, entry.number);
    dialog.WriteTrend(file, entry.name, block.data(), std::min<std::size_t>(received, block.size()),
                      entry.sampleCount);
}

}  // namespace

// The chosen list position selects that directory entry, whose buffer
// number is then uploaded. An export file that cannot be created counts as
// failed.
int UploadTrends(const char* path, char separator, bool unattended) {
    CTrendSelectDlg dialog;
    dialog.SetSeparator(separator);
    dialog.SetUnattended(unattended);
    std::vector<std::uint8_t> directory(kTrendBlockSize, 0);
    const DWORD size = UploadTrendsData(DWORD(directory.size()), directory.data(), 1, 0);
    if (size == 0) return 0;
    dialog.SetDirectory(directory.data(), std::min<std::size_t>(size, directory.size()));
    const int choice = int(dialog.DoModal());
    const auto& entries = dialog.Entries();
    if (choice == 0 || (choice > 0 && std::size_t(choice) > entries.size())) return 0;
    CMemFile file;
    std::vector<std::uint8_t> block(kTrendBlockSize, 0);
    if (choice == kAllBuffers) {
        for (const TrendEntry& entry : entries) exportBuffer(dialog, file, block, entry);
    } else {
        exportBuffer(dialog, file, block, entries[std::size_t(choice) - 1]);
    }
    return SaveExportFile(file, path) ? choice : 0;
}
