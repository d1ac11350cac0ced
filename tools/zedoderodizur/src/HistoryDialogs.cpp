#include "HistoryDialogs.h"

#include "TextExport.h"
#include "afx/CFile.h"
#include "afx/CMemFile.h"
#include "panellink/P32PANLINK.h"
#include "zedoderodizur/resource.h"
#include "win32ui/commctrl.h"

namespace {

constexpr UINT kHistoryBufferSize = 65535;

}  // namespace

BEGIN_MESSAGE_MAP(CHistoryDlg, CDialog)
    ON_BN_CLICKED(IDC_HISTORY_SAVE, OnSave)
END_MESSAGE_MAP()

CHistoryDlg::CHistoryDlg(UINT templateId, UINT listId, UINT bufferSize, CWnd* parent)
    : CDialog(templateId, parent), m_buffer(bufferSize, 0), m_listId(listId) {}

void CHistoryDlg::DoDataExchange(CDataExchange* exchange) {
    CDialog::DoDataExchange(exchange);
    DDX_Control(exchange, IDC_HISTORY_SAVE, m_save);
    DDX_Control(exchange, IDC_HISTORY_STATUS, m_status);
    DDX_Control(exchange, int(m_listId), m_list);
}

void CHistoryDlg::insertColumns(std::initializer_list<std::pair<const char*, int>> columns, const int* widths) {
    int index = 0;
    for (const auto& [heading, format] : columns) {
        m_list.InsertColumn(index, heading, format, widths[index]);
        ++index;
    }
    m_save.EnableWindow(FALSE);
}

void CHistoryDlg::addRow(const std::vector<std::string>& columns) {
    const int row = m_list.InsertItem(m_list.GetItemCount(), columns[0].c_str());
    for (std::size_t column = 1; column < columns.size(); ++column)
        m_list.SetItemText(row, int(column), columns[column].c_str());
}

void CHistoryDlg::finishDecoding(const HistoryLayout& layout) {
    m_layout = layout;
    m_status.SetWindowText(layout.status.c_str());
    if (!layout.valid) return;
    m_save.EnableWindow(TRUE);
    m_dataValid = TRUE;
}

CAlarmsDlg::CAlarmsDlg(UINT bufferSize, CWnd* parent) : CHistoryDlg(IDD_ALARMS, IDC_ALARM_LIST, bufferSize, parent) {}

void CAlarmsDlg::DoDataExchange(CDataExchange* exchange) {
    CHistoryDlg::DoDataExchange(exchange);
    int saveOnlyActive = m_saveOnlyActive;
    DDX_Check(exchange, IDC_SAVE_ONLY_ACTIVE, saveOnlyActive);
    m_saveOnlyActive = saveOnlyActive;
}

BOOL CAlarmsDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    static const int widths[] = {50, 100, 100, 140, 140, 80, 100, 100};
    insertColumns({{"No.", LVCFMT_RIGHT}, {"Static flags", LVCFMT_CENTER}, {"Dynamic flags", LVCFMT_CENTER},
                   {"On time", LVCFMT_LEFT}, {"Off time", LVCFMT_LEFT}, {"Value", LVCFMT_CENTER},
                   {"Link flags", LVCFMT_LEFT}, {"Log flags", LVCFMT_LEFT}},
                  widths);
    const HistoryLayout layout = CheckAlarmHistory(m_buffer.data(), m_received);
    long active = 0;
    for (std::size_t index = 0; layout.valid && index < layout.count; ++index) {
        const std::uint8_t* record = m_buffer.data() + kHistoryHeaderSize + index * layout.recordSize;
        addRow(AlarmColumns(record, layout.version, long(index + 1)));
        if (IsActiveAlarm(record)) ++active;
    }
    finishDecoding(layout);
    if (layout.valid && active > 0) {
        GetDlgItem(IDC_SAVE_ONLY_ACTIVE)->ShowWindow(SW_SHOW);
        CheckDlgButton(IDC_SAVE_ONLY_ACTIVE, BST_CHECKED);
        m_saveOnlyActive = TRUE;
    }
    if (m_closeAtOnce) EndDialog(IDOK);
    return TRUE;
}

void CAlarmsDlg::WriteText(CFile& file) {
    if (!m_dataValid) return;
    WriteTextMode(file, AlarmExportText(m_buffer.data(), m_layout, m_separator, m_saveOnlyActive != FALSE));
}

CEventsDlg::CEventsDlg(UINT bufferSize, CWnd* parent) : CHistoryDlg(IDD_EVENTS, IDC_EVENT_LIST, bufferSize, parent) {}

BOOL CEventsDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    static const int widths[] = {50, 60, 60, 80, 140};
    insertColumns({{"No.", LVCFMT_RIGHT}, {"Type", LVCFMT_LEFT}, {"Alarm", LVCFMT_RIGHT}, {"Value", LVCFMT_LEFT},
                   {"Time", LVCFMT_LEFT}},
                  widths);
    const HistoryLayout layout = CheckEventLog(m_buffer.data(), m_received);
    for (std::size_t index = 0; layout.valid && index < layout.count; ++index)
        addRow(EventColumns(m_buffer.data() + kHistoryHeaderSize + index * layout.recordSize, long(index + 1)));
    finishDecoding(layout);
    if (m_closeAtOnce) EndDialog(IDOK);
    return TRUE;
}

void CEventsDlg::WriteText(CFile& file) {
    if (!m_dataValid) return;
    WriteTextMode(file, EventExportText(m_buffer.data(), m_layout, m_separator));
}

namespace {

// The common steps of both uploads. Data that did not decode leaves any
// earlier export in place and counts as failed, as does an export file that
// cannot be created.
template <class Dialog>
int uploadHistory(DWORD (*upload)(DWORD, BYTE*), const char* path, char separator, bool unattended) {
    Dialog dialog(kHistoryBufferSize);
    const DWORD received = upload(dialog.BufferSize(), dialog.Buffer());
    if (received == 0) return 0;
    dialog.SetReceived(received);
    dialog.SetSeparator(separator);
    dialog.SetCloseAtOnce(unattended ? TRUE : FALSE);
    dialog.DoModal();
    if (!dialog.DataValid()) return 0;
    CMemFile file;
    dialog.WriteText(file);
    return SaveExportFile(file, path) ? 1 : 0;
}

}  // namespace

int UploadAlarmHistory(const char* path, char separator, bool unattended) {
    return uploadHistory<CAlarmsDlg>(UploadAlarmsData, path, separator, unattended);
}

int UploadEventLog(const char* path, char separator, bool unattended) {
    return uploadHistory<CEventsDlg>(UploadEventsData, path, separator, unattended);
}
