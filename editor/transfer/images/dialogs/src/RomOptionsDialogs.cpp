/*
 * Two dialogs, one a class and one a plain dialog procedure, fill the same two lists from INI key
 * names and share ReadRomChoices to turn the controls into a record. Both write into a record the
 * caller owns, so it must outlive the modal call. The class also ties its OK button to the
 * choices, while the plain procedure starts with both contents checked and clears part of the
 * record on Cancel. The file filter texts are loaded here too, from the library's own resources.
 */
#include "imagesdialogs/RomOptionsDialogs.h"

#include <string>
#include <vector>

#include "DialogWindowPlacement.h"
#include "images/ProjectFile.h"
#include "images/RomOptions.h"
#include "imagesdialogs/resource.h"
#include "win32/ini.h"
#include "win32/module.h"
#include "win32/resources.h"

namespace imagesdialogs {

namespace {

HINSTANCE OwnModule() {
    // The address of a static of this library identifies the module that holds its dialogs and
    // strings, which need not be the executable.
    static const int anchor = 0;
    return win32::moduleOfAddress(&anchor);
}

std::vector<std::string> sectionKeys(const std::string& iniFile, const char* section) {
    std::vector<char> keys(4096, '\0');
    // A null key name asks for the names of all keys in the section, each ended by a zero, instead
    // of one value.
    const DWORD length = GetPrivateProfileString(section, nullptr, "", keys.data(), static_cast<DWORD>(keys.size()),
                                                 iniFile.c_str());
    std::vector<std::string> names;
    // Each step skips a name and its zero: for "A", zero, "BC", zero the length is 5, the names
    // start at 0 and 2, and the loop stops at 5. A missing section gives an empty list.
    for (DWORD at = 0; at < length && keys[at] != '\0';) {
        names.emplace_back(keys.data() + at);
        at += static_cast<DWORD>(names.back().size()) + 1;
    }
    return names;
}

// A list filled from the key names of a section, its first or last entry
// selected.
void fillFromSection(HWND dialog, int id, const std::string& iniFile, const char* section, bool selectLast) {
    SendDlgItemMessage(dialog, id, CB_RESETCONTENT, 0, 0);
    const auto keys = sectionKeys(iniFile, section);
    for (const std::string& key : keys) SendDlgItemMessage(dialog, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(key.c_str()));
    // With three keys the last one is index 2. An empty section leaves nothing selected, and the
    // size is not decremented below zero.
    if (!keys.empty()) SendDlgItemMessage(dialog, id, CB_SETCURSEL, selectLast ? keys.size() - 1 : 0, 0);
}

std::string listText(HWND dialog, int id) {
    char text[257] = "";
    GetDlgItemText(dialog, id, text, sizeof text);
    return text;
}

int checkedContents(HWND dialog) {
    if (IsDlgButtonChecked(dialog, IDC_ROM_PROJECT_ONLY) == BST_CHECKED) return ROM_PROJECT_ONLY;
    if (IsDlgButtonChecked(dialog, IDC_ROM_PROTOCOL_ONLY) == BST_CHECKED) return ROM_PROTOCOL_ONLY;
    if (IsDlgButtonChecked(dialog, IDC_ROM_BOTH) == BST_CHECKED) return ROM_BOTH;
    // No button is checked; callers must tell this from the contents values, which start at 0.
    return -1;
}

}  // namespace

sROMOPTIONS ReadRomChoices(HWND dialog, DWORD contents) {
    sROMOPTIONS options{};
    const std::string flash = listText(dialog, IDC_ROM_FLASH_TYPES);
    // Without a flash text the size is 0 and the parser is not called.
    options.romSize = flash.empty() ? 0 : images::MemorySizeFromText(flash);
    const int checked = checkedContents(dialog);
    // The caller's contents value survives when no radio button is checked.
    options.contents = checked >= 0 ? static_cast<DWORD>(checked) : contents;
    options.firmwareVersion = images::FirmwareVersionFromText(listText(dialog, IDC_ROM_FIRMWARE));
    return options;
}

BEGIN_MESSAGE_MAP(CRomOptionsDialog, CDialog)
    ON_BN_CLICKED(IDC_ROM_PROJECT_ONLY, OnContentsChosen)
    ON_BN_CLICKED(IDC_ROM_PROTOCOL_ONLY, OnContentsChosen)
    ON_BN_CLICKED(IDC_ROM_BOTH, OnContentsChosen)
    ON_CBN_SELCHANGE(IDC_ROM_FLASH_TYPES, UpdateControls)
END_MESSAGE_MAP()

CRomOptionsDialog::CRomOptionsDialog(const RomOptionsFiles& files, CWnd* parent)
    : CDialog(IDD_ROM_OPTIONS, parent), m_files(files) {}

BOOL CRomOptionsDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    CenterDialogBox(m_hWnd);
    fillFromSection(m_hWnd, IDC_ROM_FLASH_TYPES, m_files.displaysIni, "ExternalMem", false);
    fillFromSection(m_hWnd, IDC_ROM_FIRMWARE, m_files.mainIni, "PanelCapabilities", true);
    m_nRadio = m_pOptions != nullptr ? static_cast<int>(m_pOptions->contents) : -1;
    constexpr int kRadioOfContents[] = {IDC_ROM_PROJECT_ONLY, IDC_ROM_PROTOCOL_ONLY, IDC_ROM_BOTH};
    // The contents value indexes the table, so anything outside 0 to 2, including the -1 of a
    // missing record, leaves all three buttons unchecked.
    if (m_nRadio >= 0 && m_nRadio <= 2) CheckRadioButton(IDC_ROM_PROJECT_ONLY, IDC_ROM_BOTH, kRadioOfContents[m_nRadio]);
    // Must come after the lists and the radio button are set, as it reads both back from the
    // controls.
    UpdateControls();
    return TRUE;
}

void CRomOptionsDialog::OnContentsChosen() { UpdateControls(); }

// Only "&Both" needs a flash type, and one whose value holds more than
// zeros and commas.
void CRomOptionsDialog::UpdateControls() {
    // The checked button is the source of truth here; the member is just refreshed from it, to -1
    // when none is checked.
    m_nRadio = checkedContents(m_hWnd);
    HWND flash = ::GetDlgItem(m_hWnd, IDC_ROM_FLASH_TYPES);
    HWND ok = ::GetDlgItem(m_hWnd, IDOK);
    if (m_nRadio != ROM_BOTH) {
        ::EnableWindow(flash, FALSE);
        ::EnableWindow(ok, TRUE);
        // Without the need for a flash type, OK is available whatever the list holds.
        return;
    }
    ::EnableWindow(flash, TRUE);
    char value[513] = "";
    // The list shows key names only, so the value behind the selected key is read from the file
    // again on each update.
    GetPrivateProfileString("ExternalMem", listText(m_hWnd, IDC_ROM_FLASH_TYPES).c_str(), "", value, sizeof value,
                            m_files.displaysIni.c_str());
    ::EnableWindow(ok, images::FlashTypeValueUsable(value) ? TRUE : FALSE);
}

void CRomOptionsDialog::OnOK() {
    // The old contents value is read as the fallback before the assignment replaces the record.
    if (m_pOptions != nullptr) *m_pOptions = ReadRomChoices(m_hWnd, m_pOptions->contents);
    EndDialog(IDOK);
}

INT_PTR CALLBACK RomSelectionDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // The request pointer is null until WM_INITDIALOG stores it, and messages can arrive before
    // that.
    auto* request = reinterpret_cast<RomSelectionRequest*>(GetWindowLongPtr(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG: {
        request = reinterpret_cast<RomSelectionRequest*>(lParam);
        if (request == nullptr || request->options == nullptr) {
            // Without a record to fill the dialog ends at once, with the same result as Cancel.
            EndDialog(dialog, 0);
            return TRUE;
        }
        SetWindowLongPtr(dialog, DWLP_USER, lParam);
        CenterDialogBox(dialog);
        CheckRadioButton(dialog, IDC_ROM_PROJECT_ONLY, IDC_ROM_BOTH, IDC_ROM_BOTH);
        fillFromSection(dialog, IDC_ROM_FLASH_TYPES, request->files.displaysIni, "ExternalMem", false);
        fillFromSection(dialog, IDC_ROM_FIRMWARE, request->files.mainIni, "PanelCapabilities", true);
        return TRUE;
    }
    case WM_COMMAND: {
        const WORD code = HIWORD(wParam);
        // Code 0 is a button click or menu choice and 1 an accelerator; other notifications are
        // left unhandled, as are commands that come before the request is stored.
        if ((code != 0 && code != 1) || request == nullptr) return FALSE;
        if (LOWORD(wParam) == IDOK) {
            *request->options = ReadRomChoices(dialog, request->options->contents);
            EndDialog(dialog, IDOK);
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            // Cancel changes the caller's record too: size and contents become 0, while the
            // firmware version stays as it was.
            request->options->romSize = 0;
            request->options->contents = 0;
            EndDialog(dialog, 0);
            return TRUE;
        }
        return FALSE;
    }
    // Closing the window is posted as a Cancel command, so the record is cleared on this way out
    // as well.
    case WM_CLOSE: PostMessage(dialog, WM_COMMAND, IDCANCEL, 0); return TRUE;
    default: return FALSE;
    }
}

INT_PTR ShowRomSelectionDialog(HWND parent, HINSTANCE module, const RomSelectionRequest& request) {
    // The call is modal, so the address of the request stays valid for as long as the procedure
    // uses it.
    return DialogBoxParam(module != nullptr ? module : OwnModule(), "ROM_SELECTION", parent, &RomSelectionDlgProc,
                          reinterpret_cast<LPARAM>(&request));
}

std::size_t LoadFileFilter(int type, int variant, std::string& filter) {
    UINT id = IDS_FILTER_PROJECT;
    switch (type) {
    case images::PROJECT_FILE_EPROM: id = IDS_FILTER_EPROM; break;
    case images::PROJECT_FILE_NETWORK: id = IDS_FILTER_NETWORK; break;
    case images::PROJECT_FILE_IMAGE: id = IDS_FILTER_IMAGES; break;
    // The variant matters for this type alone: nonzero picks the tag filter, 0 the icon filter.
    // Unlisted types keep the project filter.
    case images::PROJECT_FILE_TAGS: id = variant != 0 ? IDS_FILTER_TAGS : IDS_FILTER_ICON; break;
    default: break;
    }
    char text[129] = "";
    const int length = LoadString(OwnModule(), id, text, sizeof text);
    filter.assign(text, static_cast<std::size_t>(length > 0 ? length : 0));
    for (char& c : filter)
        if (c == '\t') c = '\0';
    // The size counts the embedded zeros: "a", tab, "*.a" gives 5, where a C string length would
    // stop at 1.
    return filter.size();
}

}  // namespace imagesdialogs
