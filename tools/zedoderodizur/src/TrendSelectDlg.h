// CTrendSelectDlg: lets the user choose one trend buffer of the panel's
// directory, or all of them, unless the command line's "-trend" option
// chooses. Results: 0 cancelled, -1 all buffers, k > 0 the buffer at list
// position k. WriteTrend writes one buffer into the export.
#pragma once

#include <cstdint>
#include <vector>

#include "TrendRecords.h"
#include "afxui/afxwin.h"

class CFile;

class CTrendSelectDlg : public CDialog {
public:
    explicit CTrendSelectDlg(CWnd* parent = nullptr);

    void SetDirectory(const std::uint8_t* directory, std::size_t size);
    void SetSeparator(char separator) { m_separator = separator; }
    // In unattended runs a "-trend" name that matches no entry ends the
    // choice with 0 instead of waiting for a person.
    void SetUnattended(bool unattended) { m_unattended = unattended; }
    const std::vector<TrendEntry>& Entries() const { return m_entries; }

    std::uint32_t WriteTrend(CFile& file, const std::string& name, const std::uint8_t* data, std::size_t size,
                             std::uint32_t sampleCount) const;

protected:
    void DoDataExchange(CDataExchange* exchange) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnUploadAllClicked();
    void OnSelchangeList();

private:
    void showSampleCount();

    const std::uint8_t* m_directory = nullptr;
    std::size_t m_directorySize = 0;
    std::vector<TrendEntry> m_entries;
    CStatic m_sampleCount;
    CListBox m_list;
    CButton m_uploadAll;
    char m_separator = ',';
    bool m_unattended = false;

    DECLARE_MESSAGE_MAP()
};

// Reads the panel's trend directory, lets the choice be made and writes the
// chosen buffers into the export; 0 for failure or cancel, otherwise the
// choice.
int UploadTrends(const char* path, char separator, bool unattended);
