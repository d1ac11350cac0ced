// CCodeSelDialog: the "Update firmware" window (dialog 13000) in which the
// user chooses which panel code file of each kind to write to the card, or
// to leave a kind as it is. It shows the versions now on the card, proposes
// newer files, refuses incompatible or incomplete choices and can narrow the
// offered files with a panel description file (".dat").
#pragma once

#include <vector>

#include "p32codesel_export.h"
#include "afxui/afxwin.h"
#include "codesel/CodeFiles.h"
#include "memcard/CodeFileDesc.h"
#include "memcard/SSFDCLibException.h"

class CMirSSFDCDevice;

class P32CODESEL_EXPORT CCodeSelDialog : public CDialog {
public:
    explicit CCodeSelDialog(CWnd* parent = nullptr);
    ~CCodeSelDialog() override;

    void locateSSFDCDevice(CMirSSFDCDevice* device) { m_device = device; }
    void SetPath(const CString& folder);
    void SetDat(const char* name) { m_dat = name != nullptr ? name : ""; }
    void SetFlags(unsigned char flags) { m_flags = flags; }

    // "<Do not update>", or the code folder followed by the chosen file.
    CString getBootFilename() const { return chosenPath(m_bootName); }
    CString getFirmwareFilename() const { return chosenPath(m_firmName); }
    CString getMIPSFilename() const { return chosenPath(m_mipsName); }
    CString getMSERFilename() const { return chosenPath(m_mserName); }

    // Enables "&Update" and answers true when the choice may be written;
    // otherwise shows why in the message line.
    bool CheckCompatibility();
    // Runs the window; a card error met while it reads the card's versions
    // ends it and is thrown on to the caller.
    INT_PTR DoModal() override;
    // Refreshes the controls from the members.
    void FillFilesCombo();

    bool exitRequested = false;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* exchange) override;
    void OnOK() override;

    void SetFilenames();
    void RefillNonBootCombos(bool force, unsigned bootType);
    int GetBootTypesFromDat(std::vector<WORD>& types) const;
    int GetFilesTypesFromDat(std::vector<WORD>& types, unsigned bootType) const;
    void OnExit();
    void OnBrowse();
    void OnSelchangeComboBoot();
    void OnSelchangeComboOther();

private:
    CString chosenPath(const CString& name) const;
    void refillList(CCodeFiles& files, CComboBox& box, const CString& pattern, const CCodeFileDesc& card, int bit);
    void useFixedPitchFont();
    // SetFilenames, ending the window on a card error (kept for DoModal).
    bool refreshFromCard();

    CString m_path;
    CCodeFiles m_bootFiles, m_firmFiles, m_mipsFiles, m_mserFiles;
    CCodeFileDesc m_cardBoot, m_cardFirm, m_cardMips, m_cardMser;
    unsigned m_lastBootType = 0;
    CString m_dat;
    unsigned char m_flags = 0;
    CFont m_font;
    CComboBox m_comboType, m_comboBoot, m_comboFirm, m_comboMips, m_comboMser;
    CString m_versionFirm, m_versionMips, m_versionMser, m_versionBoot, m_message;
    CMirSSFDCDevice* m_device = nullptr;
    CSSFDCLibException* m_failure = nullptr;
    CString m_mserName, m_mipsName, m_firmName, m_bootName;

    DECLARE_MESSAGE_MAP()
};
