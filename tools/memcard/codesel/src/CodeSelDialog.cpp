#include "codesel/CodeSelDialog.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include "codesel/PathDialog.h"
#include "memcard/MirSSFDCDevice.h"
#include "codesel/resource.h"
#include "win32/ini.h"
#include "win32/messagebox.h"
#include "win32/module.h"
#include "win32/path.h"
#include "win32/resources.h"
#include "win32ui/gdi.h"

namespace {

// The library's own texts are looked up in the library first.
CString libraryText(UINT id) {
    static const char anchor = 0;
    char buffer[256] = {};
    if (LoadString(win32::moduleOfAddress(&anchor), id, buffer, sizeof buffer) <= 0) AfxLoadString(id, buffer, sizeof buffer);
    return buffer;
}

// The descriptor an entry carries: none for "<Do not update>".
const CCodeFileDesc* selectedDescriptor(const CComboBox& box) {
    const int index = box.GetCurSel();
    if (index < 0) return nullptr;
    return reinterpret_cast<const CCodeFileDesc*>(box.GetItemData(index));
}

CString selectedText(const CComboBox& box) {
    const CCodeFileDesc* chosen = selectedDescriptor(box);
    return chosen != nullptr ? chosen->m_versionText : CString(kDoNotUpdate);
}

bool onCard(const CCodeFileDesc& card) { return card.m_version != -1; }

CString numbered(const char* format, unsigned number) {
    CString text;
    text.Format(format, number);
    return text;
}

}  // namespace

BEGIN_MESSAGE_MAP(CCodeSelDialog, CDialog)
    ON_BN_CLICKED(IDC_BROWSE, OnBrowse)
    ON_CBN_SELCHANGE(IDC_COMBO_BOOT, OnSelchangeComboBoot)
    ON_CBN_SELCHANGE(IDC_COMBO_FIRM, OnSelchangeComboOther)
    ON_CBN_SELCHANGE(IDC_COMBO_MIPS, OnSelchangeComboOther)
    ON_CBN_SELCHANGE(IDC_COMBO_MSER, OnSelchangeComboOther)
    ON_BN_CLICKED(IDC_CODE_EXIT, OnExit)
END_MESSAGE_MAP()

CCodeSelDialog::CCodeSelDialog(CWnd* parent) : CDialog(IDD_CODE_SELECTION, parent) {
    for (CCodeFileDesc* card : {&m_cardBoot, &m_cardFirm, &m_cardMips, &m_cardMser}) card->m_version = -1;
}

CCodeSelDialog::~CCodeSelDialog() = default;

void CCodeSelDialog::SetPath(const CString& folder) {
    m_path = folder;
    if (!m_path.IsEmpty() && m_path[m_path.GetLength() - 1] != '\\' && m_path[m_path.GetLength() - 1] != '/')
        m_path += "\\";
}

CString CCodeSelDialog::chosenPath(const CString& name) const {
    if (name == kDoNotUpdate) return name;
    return m_path + name;
}

void CCodeSelDialog::DoDataExchange(CDataExchange* exchange) {
    DDX_Control(exchange, IDC_COMBO_TYPE, m_comboType);
    DDX_Control(exchange, IDC_COMBO_MSER, m_comboMser);
    DDX_Control(exchange, IDC_COMBO_MIPS, m_comboMips);
    DDX_Control(exchange, IDC_COMBO_FIRM, m_comboFirm);
    DDX_Control(exchange, IDC_COMBO_BOOT, m_comboBoot);
    DDX_Text(exchange, IDC_VERSION_FIRM, m_versionFirm);
    DDX_Text(exchange, IDC_VERSION_MIPS, m_versionMips);
    DDX_Text(exchange, IDC_VERSION_MSER, m_versionMser);
    DDX_Text(exchange, IDC_VERSION_BOOT, m_versionBoot);
    DDX_Text(exchange, IDC_CODE_MESSAGE, m_message);
}

BOOL CCodeSelDialog::OnInitDialog() {
    if (!m_dat.IsEmpty()) {
        m_dat = m_path + "..\\panels\\" + m_dat;
        std::vector<WORD> types;
        if (GetBootTypesFromDat(types) == 0) m_dat.Empty();
    }
    CDialog::OnInitDialog();
    if (!refreshFromCard()) return TRUE;
    if (CWnd* browse = GetDlgItem(IDC_BROWSE)) browse->ShowWindow(m_path.IsEmpty() ? SW_SHOW : SW_HIDE);
    useFixedPitchFont();
    exitRequested = false;
    if (CWnd* first = GetDlgItem(IDOK)) GotoDlgCtrl(first);
    return FALSE;
}

INT_PTR CCodeSelDialog::DoModal() {
    m_failure = nullptr;
    const INT_PTR result = CDialog::DoModal();
    if (CSSFDCLibException* failure = std::exchange(m_failure, nullptr)) throw failure;
    return result;
}

// The window runs in the window layer's thread: a card error must not cross
// its event loop, so it ends the window and DoModal throws it.
bool CCodeSelDialog::refreshFromCard() {
    try {
        SetFilenames();
        return true;
    } catch (CSSFDCLibException* failure) {
        delete m_failure;
        m_failure = failure;
        EndDialog(IDCANCEL);
        return false;
    }
}

void CCodeSelDialog::useFixedPitchFont() {
    CWnd* sample = GetDlgItem(IDC_VERSION_BOOT);
    if (sample == nullptr) return;
    LOGFONT font{};
    if (HFONT current = sample->GetFont(); current == nullptr || GetObject(reinterpret_cast<HGDIOBJ>(current), sizeof font, &font) == 0) return;
    std::strncpy(font.lfFaceName, "Courier", sizeof font.lfFaceName - 1);
    m_font.DeleteObject();
    m_font.Attach(reinterpret_cast<HGDIOBJ>(CreateFontIndirect(&font)));
    for (int id = IDC_VERSION_BOOT; id <= IDC_COMBO_MSER; ++id)
        if (CWnd* control = GetDlgItem(id)) control->SetFont(m_font);
}

// --- the description file ------------------------------------------------------

namespace {

int readNumbers(const CString& file, const CString& key, std::vector<WORD>& numbers) {
    numbers.clear();
    if (file.IsEmpty()) return 0;
    char value[1025] = {};
    GetPrivateProfileString("Firmware", key.GetString(), "", value, sizeof value, file.GetString());
    if (value[0] == '\0') return 0;
    const char* part = value;
    for (;;) {
        numbers.push_back(static_cast<WORD>(std::atoi(part)));
        part = std::strchr(part, ',');
        if (part == nullptr) break;
        ++part;
    }
    return static_cast<int>(numbers.size());
}

}  // namespace

int CCodeSelDialog::GetBootTypesFromDat(std::vector<WORD>& types) const { return readNumbers(m_dat, "Types", types); }

int CCodeSelDialog::GetFilesTypesFromDat(std::vector<WORD>& types, unsigned bootType) const {
    return readNumbers(m_dat, numbered("Boot%03d", bootType), types);
}

// --- filling the lists -----------------------------------------------------------

void CCodeSelDialog::SetFilenames() {
    if (m_device != nullptr) {
        m_versionBoot = m_device->getCodeVersion(MIRAKCODE_BOOT, &m_cardBoot);
        m_versionFirm = m_device->getCodeVersion(MIRAKCODE_FIRMWARE, &m_cardFirm);
        m_versionMips = m_device->getCodeVersion(MIRAKCODE_MIPS_CODE, &m_cardMips);
        m_versionMser = m_device->getCodeVersion(MIRAKCODE_MIPS_SERVICE, &m_cardMser);
    }
    if (!m_dat.IsEmpty()) {
        std::vector<WORD> types;
        GetBootTypesFromDat(types);
        m_bootFiles.SetPath(m_path);
        m_bootFiles.FillItStart(m_comboBoot);
        for (const WORD type : types) m_bootFiles.FillIt(m_comboBoot, numbered("boot%02d*.bin", type).GetString());
        m_bootFiles.FillItClose(m_comboBoot, m_cardBoot, m_flags & 1);
        RefillNonBootCombos(true, types.size() == 1 ? types.front() : 0);
    } else {
        struct List {
            CCodeFiles& files;
            CComboBox& box;
            const char* pattern;
            const CCodeFileDesc& card;
            int bit;
        };
        const List lists[] = {{m_bootFiles, m_comboBoot, "boot*.bin", m_cardBoot, 0},
                              {m_firmFiles, m_comboFirm, "firm*.bin", m_cardFirm, 1},
                              {m_mipsFiles, m_comboMips, "MIPS*.bin", m_cardMips, 2},
                              {m_mserFiles, m_comboMser, "MSER*.bin", m_cardMser, 3}};
        for (const List& list : lists) {
            list.files.SetPath(m_path);
            list.files.Create(list.box, list.pattern, &list.box, list.card, (m_flags >> list.bit) & 1);
        }
    }
    FillFilesCombo();
    CheckCompatibility();
}

void CCodeSelDialog::refillList(CCodeFiles& files, CComboBox& box, const CString& pattern, const CCodeFileDesc& card,
                                int bit) {
    files.SetPath(m_path);
    files.FillItStart(box);
    files.FillIt(box, pattern.GetString());
    files.FillItClose(box, card, (m_flags >> bit) & 1);
}

void CCodeSelDialog::RefillNonBootCombos(bool force, unsigned bootType) {
    CString firm, mips, mser;
    std::vector<WORD> types;
    auto numberedPatterns = [&](unsigned type) {
        if (GetFilesTypesFromDat(types, type) != 3) return false;
        firm = numbered("firm%02d*.bin", types[0]);
        mips = numbered("mips%02d*.bin", types[1]);
        mser = numbered("mser%02d*.bin", types[2]);
        return true;
    };
    const CCodeFileDesc* boot = selectedDescriptor(m_comboBoot);
    if (boot != nullptr) {
        const unsigned type = static_cast<unsigned>(boot->m_firmwareType);
        if (!force && type == m_lastBootType) return;
        numberedPatterns(type);  // otherwise the patterns stay empty and offer nothing
        m_lastBootType = type;
    } else {
        m_lastBootType = 0;
        if (!force) return;
        firm = "firm*.bin";
        mips = "mips*.bin";
        mser = "mser*.bin";
        if (bootType != 0) numberedPatterns(bootType);
    }
    refillList(m_firmFiles, m_comboFirm, firm, m_cardFirm, 1);
    refillList(m_mipsFiles, m_comboMips, mips, m_cardMips, 2);
    refillList(m_mserFiles, m_comboMser, mser, m_cardMser, 3);
}

void CCodeSelDialog::FillFilesCombo() { UpdateData(FALSE); }

// --- checking the choice -----------------------------------------------------------

namespace {

// One compatibility check over the card's files and the chosen ones.
class CCodeFilesContainer {
public:
    CCodeFilesContainer(const CCodeFileDesc* const cards[4], const CCodeFileDesc* const chosen[4], DWORD flags)
        : m_flags(flags) {
        for (int kind = 0; kind < 4; ++kind) {
            m_cards[kind] = onCard(*cards[kind]) ? cards[kind] : nullptr;
            m_chosen[kind] = chosen[kind];
        }
    }
    virtual ~CCodeFilesContainer() = default;

    // The reason the choice cannot be written; empty when it can.
    CString problem() const {
        static const char* const missing[] = {"Boot file must be on the SSFDC.", "Firmware file must be on the SSFDC.",
                                              "MIPS code file must be on the SSFDC.",
                                              "MIPS service file must be on the SSFDC."};
        for (int kind = 0; kind < 4; ++kind)
            if ((m_flags >> kind & 1) != 0 && m_chosen[kind] == nullptr && m_cards[kind] == nullptr) return missing[kind];
        const CCodeFileDesc* first = nullptr;
        for (int kind = 0; kind < 4; ++kind) {
            const CCodeFileDesc* effective = m_chosen[kind] != nullptr ? m_chosen[kind] : m_cards[kind];
            if (effective == nullptr) continue;
            if (first != nullptr && first->m_compatibility != effective->m_compatibility)
                return "Selected files are not compatible.";
            if (first == nullptr) first = effective;
        }
        return {};
    }

private:
    const CCodeFileDesc* m_cards[4];
    const CCodeFileDesc* m_chosen[4];
    DWORD m_flags;
};

}  // namespace

bool CCodeSelDialog::CheckCompatibility() {
    const CCodeFileDesc* const cards[4] = {&m_cardBoot, &m_cardFirm, &m_cardMips, &m_cardMser};
    const CCodeFileDesc* const chosen[4] = {selectedDescriptor(m_comboBoot), selectedDescriptor(m_comboFirm),
                                            selectedDescriptor(m_comboMips), selectedDescriptor(m_comboMser)};
    const CString answer = CCodeFilesContainer(cards, chosen, m_flags).problem();
    if (CWnd* update = GetDlgItem(IDOK)) update->EnableWindow(answer.IsEmpty());
    if (!answer.IsEmpty()) MessageBeep(MB_OK);
    m_message = answer;
    SetDlgItemText(IDC_CODE_MESSAGE, answer.GetString());
    return answer.IsEmpty();
}

// --- buttons -----------------------------------------------------------------------

void CCodeSelDialog::OnSelchangeComboBoot() {
    if (!m_dat.IsEmpty()) RefillNonBootCombos(false, 0);
    CheckCompatibility();
}

void CCodeSelDialog::OnSelchangeComboOther() { CheckCompatibility(); }

void CCodeSelDialog::OnOK() {
    if (!CheckCompatibility()) return;
    m_bootName = m_bootFiles.GetDiskFilename(selectedText(m_comboBoot));
    m_firmName = m_firmFiles.GetDiskFilename(selectedText(m_comboFirm));
    m_mipsName = m_mipsFiles.GetDiskFilename(selectedText(m_comboMips));
    m_mserName = m_mserFiles.GetDiskFilename(selectedText(m_comboMser));
    CDialog::OnOK();
}

void CCodeSelDialog::OnExit() {
    exitRequested = true;
    CDialog::OnOK();
}

void CCodeSelDialog::OnBrowse() {
    const CString caption = libraryText(IDS_BROWSE_CAPTION);
    const CString instruction = libraryText(IDS_BROWSE_INSTRUCTION);
    CString initial = win32::programFolder().c_str();
    CPathDialog browser(caption.GetString(), instruction.GetString(), initial.GetString(), nullptr);
    if (browser.DoModal() != IDOK) return;
    m_path = browser.GetPathName();
    if (m_path.IsEmpty() || m_path[m_path.GetLength() - 1] != '/') m_path += "/";
    refreshFromCard();
}
