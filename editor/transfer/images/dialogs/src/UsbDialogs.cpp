/*
 * Lets the user pick a removable volume and then the code files to put on it. The firmware dialog
 * reads the folder into entries, offers those that suit the panel type in one list per kind, and
 * rechecks compatibility whenever one of the three visible lists changes. On OK it keeps file
 * names only; copying is left to the caller, which reads the results after the dialog has closed.
 */
#include "imagesdialogs/UsbDialogs.h"

#include "imagesdialogs/resource.h"
#include "senddlg/SendDlgHost.h"
#include "win32/messagebox.h"
#include "win32/module.h"
#include "win32/resources.h"

namespace imagesdialogs {

namespace {

HINSTANCE OwnModule() {
    static const int anchor = 0;
    return win32::moduleOfAddress(&anchor);
}

std::string loadString(UINT id) {
    char text[512] = "";
    const int length = LoadString(OwnModule(), id, text, sizeof text);
    return {text, static_cast<std::size_t>(length > 0 ? length : 0)};
}

// Indexed by code file kind: OnOK casts the position to the kind, and Validate passes kinds as
// positions, so the order must follow the enumeration.
constexpr std::array<int, 4> kLists = {IDC_FW_BOOT_LIST, IDC_FW_FIRM_LIST, IDC_FW_MIPS_LIST, IDC_FW_MSER_LIST};

}  // namespace

CSelectUSBDriveDlg::CSelectUSBDriveDlg(UINT titleString, CWnd* parent)
    : CDialog(IDD_USB_DRIVE, parent), m_nTitle(titleString) {}

BOOL CSelectUSBDriveDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText(loadString(m_nTitle).c_str());
    for (const std::string& root : senddlg::removableVolumes())
        SendDlgItemMessage(IDC_USB_DRIVES, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(root.c_str()));
    // The first volume is selected only if the list has no selection yet; with no volumes it stays
    // empty.
    if (SendDlgItemMessage(IDC_USB_DRIVES, CB_GETCURSEL) < 0) SendDlgItemMessage(IDC_USB_DRIVES, CB_SETCURSEL, 0);
    return TRUE;
}

void CSelectUSBDriveDlg::OnOK() {
    char text[MAX_PATH] = "";
    ::GetDlgItemText(m_hWnd, IDC_USB_DRIVES, text, sizeof text);
    // With no volume listed the text is empty even after OK, and the USB commands treat an empty
    // drive like Cancel.
    m_strDrive = text;
    EndDialog(IDOK);
}

std::string UsbFolderOf(const std::string& drive) {
    // "E:\" becomes "E:\Mirak" and "E:" also becomes "E:\Mirak", so a separator is neither doubled
    // nor left out.
    if (!drive.empty() && (drive.back() == '/' || drive.back() == '\\')) return drive + "Mirak";
    return drive + "\\Mirak";
}

BEGIN_MESSAGE_MAP(CUpdateFwDlg, CDialog)
    ON_CBN_SELCHANGE(IDC_FW_BOOT_LIST, OnBootChanged)
    ON_CBN_SELCHANGE(IDC_FW_FIRM_LIST, OnFirmChanged)
    ON_CBN_SELCHANGE(IDC_FW_MIPS_LIST, OnMipsChanged)
END_MESSAGE_MAP()

CUpdateFwDlg::CUpdateFwDlg(std::string targetFolder, std::string firmwareFolder, int firstType, CWnd* parent)
    : CDialog(IDD_UPDATE_FW_USB, parent),
      m_strTarget(std::move(targetFolder)),
      m_strFirmwareFolder(std::move(firmwareFolder)),
      m_nFirstType(firstType) {}

BOOL CUpdateFwDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    const auto names = images::CodeFileNames(m_strFirmwareFolder);
    if (!names) {
        ::MessageBox(m_hWnd, "Problem in finding the files", nullptr, MB_OK);
    } else {
        for (const std::string& name : *names) {
            bool readable = false;
            // The entry is kept even if its header could not be read; the message below only
            // informs the user.
            m_entries.push_back(images::ReadCodeFileEntry(m_strFirmwareFolder, name, readable));
            if (!readable) ::MessageBox(m_hWnd, "Error Reading Mips File Header ", nullptr, MB_OK);
        }
    }
    // Runs once all entries are in: the offered lists hold pointers to entries, and a vector that
    // grows may move its elements.
    FillLists();
    // The USB command has no current files to show; the MIPS service row
    // keeps its automatic choice out of sight.
    for (int id : {IDC_FW_MSER_LIST, IDC_FW_MSER_TEXT, IDC_FW_MSER_LABEL, IDC_FW_SHOW_ALL})
        ::ShowWindow(::GetDlgItem(m_hWnd, id), SW_HIDE);
    CheckDlgButton(IDC_FW_SHOW_ALL, BST_CHECKED);
    return TRUE;
}

void CUpdateFwDlg::FillLists() {
    m_offered = images::OfferedCodeFiles(m_entries, m_nFirstType);
    const std::string none = loadString(IDS_FW_DO_NOT_UPDATE);
    for (std::size_t list = 0; list < kLists.size(); ++list) {
        SendDlgItemMessage(kLists[list], CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(none.c_str()));
        for (const images::CodeFileEntry* entry : m_offered[list])
            SendDlgItemMessage(kLists[list], CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry->display.c_str()));
        // "Do not update" takes position 0, so the number of offered files is also the position of
        // the last one: three files select 3, and none selects 0, which means no update.
        SendDlgItemMessage(kLists[list], CB_SETCURSEL, m_offered[list].size());
    }
    // The check needs a selection in all of the lists, so it waits until the loop is done.
    Validate(images::CODE_BOOT);
}

// The code of a list's chosen file; 0 for "<Do not update>".
WORD CUpdateFwDlg::ChosenCode(int list) const {
    const LRESULT chosen = SendDlgItemMessage(kLists[static_cast<std::size_t>(list)], CB_GETCURSEL);
    const auto& offered = m_offered[static_cast<std::size_t>(list)];
    // Position 0 is the "no update" line and a missing selection is negative, so both give 0.
    // Position 1 is the first offered file, hence the subtraction below.
    if (chosen < 1 || static_cast<std::size_t>(chosen) > offered.size()) return 0;
    return offered[static_cast<std::size_t>(chosen - 1)]->code;
}

void CUpdateFwDlg::Validate(int referenceList) {
    // Each row names the two lists to compare with the reference list, in the order boot,
    // firmware, MIPS. The service list has no row, so it must not be passed as the reference.
    const int others[3][2] = {{images::CODE_FIRM, images::CODE_MIPS}, {images::CODE_BOOT, images::CODE_MIPS},
                              {images::CODE_BOOT, images::CODE_FIRM}};
    const auto& pair = others[referenceList];
    // The code of the list that changed goes first, followed by the other two; the result decides
    // both the OK button and the message.
    const bool compatible = images::CodesCompatible(ChosenCode(referenceList), ChosenCode(pair[0]), ChosenCode(pair[1]));
    ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), compatible ? TRUE : FALSE);
    ::SetDlgItemText(m_hWnd, IDC_FW_MESSAGE, compatible ? "" : loadString(IDS_FW_NOT_COMPATIBLE).c_str());
}

void CUpdateFwDlg::OnBootChanged() { Validate(images::CODE_BOOT); }
void CUpdateFwDlg::OnFirmChanged() { Validate(images::CODE_FIRM); }
void CUpdateFwDlg::OnMipsChanged() { Validate(images::CODE_MIPS); }

// Each list's text names the entry of its kind with that display text; the
// last match wins.
void CUpdateFwDlg::OnOK() {
    // Lists whose text matches no entry, such as "do not update", keep an empty name, and the
    // download skips those kinds.
    m_chosen = {};
    for (std::size_t list = 0; list < kLists.size(); ++list) {
        char text[256] = "";
        ::GetDlgItemText(m_hWnd, kLists[list], text, sizeof text);
        for (const images::CodeFileEntry& entry : m_entries)
            if (images::KindOf(entry) == static_cast<images::CodeFileKind>(list) && entry.display == text)
                m_chosen[list] = entry.fileName;
    }
    EndDialog(IDOK);
}

}  // namespace imagesdialogs
