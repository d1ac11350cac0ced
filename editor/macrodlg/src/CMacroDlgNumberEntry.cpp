#include "macrodlg/CMacroDlgNumberEntry.h"

#include "macrodlg/resource.h"

namespace {

// What the dialog shows and accepts for a command.
struct NumberEntryKind {
    int opcode;
    UINT caption, prompt;
    int minimum, maximum;
    UINT rangeError;
    // The value taken on OK: the entry as unsigned cut to this mask, or the
    // signed entry when 0.
    UINT unsignedMask;
};

const NumberEntryKind kKinds[] = {
    {79, IDS_MACRO_CAPTION_NUMBER, IDS_MACRO_PROMPT_PAGE, 1, 32767, IDS_MACRO_RANGE_PAGE, 0xFFFF},
    {89, IDS_MACRO_CAPTION_NUMBER, IDS_MACRO_PROMPT_FIELD, 1, 32767, IDS_MACRO_RANGE_PAGE, 0xFFFF},
    {86, IDS_MACRO_CAPTION_NUMBER, IDS_MACRO_PROMPT_ROW, 0, 255, IDS_MACRO_RANGE_ROW, 0xFF},
    {99, IDS_MACRO_CAPTION_NUMBER, IDS_MACRO_PROMPT_WAIT, 0, 100, IDS_MACRO_RANGE_WAIT, 0xFF},
    {149, IDS_MACRO_CAPTION_SCROLL_RECIPE, IDS_MACRO_PROMPT_SCROLL_RECIPE, -128, 127, IDS_MACRO_RANGE_STEP, 0},
};
constexpr int kScrollRecipeOpcode = 149;

const NumberEntryKind* KindOf(int opcode) {
    for (const NumberEntryKind& kind : kKinds)
        if (kind.opcode == opcode) return &kind;
    return nullptr;
}

}  // namespace

CMacroDlgNumberEntry::CMacroDlgNumberEntry(CWnd* parent) : CMacroParamDlgBase(IDD_MACRO_NUMBER_ENTRY, parent) {}

void CMacroDlgNumberEntry::DoDataExchange(CDataExchange* exchange) {
    CMacroParamDlgBase::DoDataExchange(exchange);
    DDX_Text(exchange, IDC_MACRO_EDIT_FIRST, m_strEntry);
}

BOOL CMacroDlgNumberEntry::OnInitDialog() {
    CMacroParamDlgBase::OnInitDialog();
    const NumberEntryKind* kind = KindOf(m_nOpcode);
    SetWindowText(kind ? LoadText(kind->caption) : CString());
    if (kind && GetDlgItem(IDC_MACRO_PROMPT)) SetDlgItemText(IDC_MACRO_PROMPT, LoadText(kind->prompt));
    if (m_nOpcode == kScrollRecipeOpcode) {
        // The step travels as the low 16 bits of a signed number.
        int step = m_nValue & 0xFFFF;
        if (step >= 0x8000) step -= 0x10000;
        m_strEntry.Format("%d", step);
    } else {
        m_strEntry.Format("%u", static_cast<unsigned>(m_nValue));
    }
    SetDlgItemText(IDC_MACRO_EDIT_FIRST, m_strEntry);
    return TRUE;
}

void CMacroDlgNumberEntry::OnOK() {
    if (!UpdateData(TRUE)) return;
    const NumberEntryKind* kind = KindOf(m_nOpcode);
    // Text that is not a number reads as 0.
    const int entry = static_cast<int>(GetDlgItemInt(IDC_MACRO_EDIT_FIRST, nullptr, TRUE));
    if (kind && (entry < kind->minimum || entry > kind->maximum)) {
        ShowError(kind->rangeError);
        return;
    }
    if (kind && kind->unsignedMask)
        m_nValue = static_cast<int>(GetDlgItemInt(IDC_MACRO_EDIT_FIRST, nullptr, FALSE) & kind->unsignedMask);
    else
        m_nValue = entry;
    EndDialog(IDOK);
}
