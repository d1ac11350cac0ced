// CAlarmsDlg and CEventsDlg: show the alarm history or the event log that
// a panel delivered, decoded into a list with a status line, and write it
// as a text export once the dialog is closed. The upload operations that
// run them are at the end.
#pragma once

#include <cstdint>
#include <vector>

#include "HistoryRecords.h"
#include "afxui/afxwin.h"

class CFile;

// What both history dialogs share: the receive buffer, the separator, the
// Save button (saving happens after the dialog closes), the status edit and
// the list.
class CHistoryDlg : public CDialog {
public:
    CHistoryDlg(UINT templateId, UINT listId, UINT bufferSize, CWnd* parent);

    BYTE* Buffer() { return m_buffer.data(); }
    UINT BufferSize() const { return UINT(m_buffer.size()); }
    void SetReceived(DWORD count) { m_received = count <= m_buffer.size() ? count : DWORD(m_buffer.size()); }
    void SetSeparator(char separator) { m_separator = separator; }
    // Ends the dialog as soon as the list is filled (unattended runs).
    void SetCloseAtOnce(BOOL close) { m_closeAtOnce = close; }
    BOOL DataValid() const { return m_dataValid; }

protected:
    void DoDataExchange(CDataExchange* exchange) override;
    void OnSave() {}
    void insertColumns(std::initializer_list<std::pair<const char*, int>> columns, const int* widths);
    void addRow(const std::vector<std::string>& columns);
    // Shows the status; a valid layout enables Save and marks the data valid.
    void finishDecoding(const HistoryLayout& layout);

    std::vector<std::uint8_t> m_buffer;
    DWORD m_received = 0;
    char m_separator = ',';
    BOOL m_closeAtOnce = FALSE;
    CButton m_save;
    CEdit m_status;
    CListCtrl m_list;
    BOOL m_dataValid = FALSE;
    HistoryLayout m_layout;

private:
    UINT m_listId;
    DECLARE_MESSAGE_MAP()
};

class CAlarmsDlg : public CHistoryDlg {
public:
    explicit CAlarmsDlg(UINT bufferSize, CWnd* parent = nullptr);
    // Writes the export when the data decoded; nothing otherwise.
    void WriteText(CFile& file);
    BOOL SaveOnlyActive() const { return m_saveOnlyActive; }

protected:
    void DoDataExchange(CDataExchange* exchange) override;
    BOOL OnInitDialog() override;

private:
    BOOL m_saveOnlyActive = FALSE;
};

class CEventsDlg : public CHistoryDlg {
public:
    explicit CEventsDlg(UINT bufferSize, CWnd* parent = nullptr);
    void WriteText(CFile& file);

protected:
    BOOL OnInitDialog() override;
};

// Reads the alarm history (or event log) from the connected panel, shows it
// and writes the export; 1 when the history was read, decoded and written,
// 0 otherwise. `unattended` closes the dialog as soon as it is filled.
int UploadAlarmHistory(const char* path, char separator, bool unattended);
int UploadEventLog(const char* path, char separator, bool unattended);
