// The dialogs of the USB stick commands: the drive choice
// `CSelectUSBDriveDlg` (647) over the mounted removable volumes, and the
// firmware selection `CUpdateFwDlg` (649) over the code files of the card
// firmware folder.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "pavimoimagesdialogs_export.h"
#include "afxui/afxwin.h"
#include "images/FirmwareFiles.h"

namespace imagesdialogs {

class PAVIMOIMAGESDIALOGS_EXPORT CSelectUSBDriveDlg : public CDialog {
public:
    CSelectUSBDriveDlg(UINT titleString, CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override;
    // The chosen volume root, after OK.
    const std::string& GetDrive() const { return m_strDrive; }

private:
    UINT m_nTitle;
    std::string m_strDrive;
};

// The "Mirak" folder of a chosen volume root (without trailing separator).
PAVIMOIMAGESDIALOGS_EXPORT std::string UsbFolderOf(const std::string& drive);

class PAVIMOIMAGESDIALOGS_EXPORT CUpdateFwDlg : public CDialog {
public:
    // `firmwareFolder` is the card program's `FWPath`; `firstType` the
    // panel model's first firmware type code.
    CUpdateFwDlg(std::string targetFolder, std::string firmwareFolder, int firstType, CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override;
    // The chosen file names by kind (images::CODE_BOOT ...), empty for none.
    const std::array<std::string, 4>& GetChosenFiles() const { return m_chosen; }

private:
    void FillLists();
    void Validate(int referenceList);
    WORD ChosenCode(int list) const;
    void OnBootChanged();
    void OnFirmChanged();
    void OnMipsChanged();

    std::string m_strTarget;
    std::string m_strFirmwareFolder;
    int m_nFirstType;
    std::vector<images::CodeFileEntry> m_entries;
    std::array<std::vector<const images::CodeFileEntry*>, 4> m_offered;
    std::array<std::string, 4> m_chosen;

    DECLARE_MESSAGE_MAP()
};

}  // namespace imagesdialogs
