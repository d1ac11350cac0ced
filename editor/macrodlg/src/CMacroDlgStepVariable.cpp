/*
 * Edits a command that steps a value up or down, with an optional limit and an optional variable
 * step. The opcode picks one of three up/down pairs: the data entry pair uses a plain number and
 * no limit, while the others convert step and limit to and from text through the field's driver.
 * That driver is loaded at opening, used by ShowLimit and ReadValue, and dropped on OK or Cancel.
 */
#include "macrodlg/CMacroDlgStepVariable.h"

#include "modelservices/ControllerCommandHost.h"
#include "macrodlg/resource.h"

namespace {

constexpr int kStepUp = 122;
constexpr int kStepDown = 123;
// In this pair down has the lower number; in the other two up has it.
constexpr int kControlDown = 143;
constexpr int kControlUp = 144;
constexpr int kEntryUp = 124;
constexpr int kEntryDown = 125;
constexpr int kFastAutorepeat = 5;
constexpr int kNoLimit = 0;
constexpr int kStopAtLimit = 1;
constexpr int kVariableStep = 3;

// An opcode outside the three up values counts as down.
bool IsUpOpcode(int opcode) { return opcode == kStepUp || opcode == kEntryUp || opcode == kControlUp; }

}  // namespace

BEGIN_MESSAGE_MAP(CMacroDlgStepVariable, CMacroParamDlgBase)
    ON_BN_CLICKED(IDC_MACRO_STOP_AT_LIMIT, OnStopAtLimit)
    ON_BN_CLICKED(IDC_MACRO_STEP_UP, OnStepUp)
    ON_BN_CLICKED(IDC_MACRO_RADIO_SECOND, OnStepDown)
END_MESSAGE_MAP()

CMacroDlgStepVariable::CMacroDlgStepVariable(CWnd* parent) : CMacroParamDlgBase(IDD_MACRO_STEP_VARIABLE, parent) {}

CMacroDlgStepVariable::~CMacroDlgStepVariable() = default;

bool CMacroDlgStepVariable::IsDataEntryStep() const { return m_nOpcode == kEntryUp || m_nOpcode == kEntryDown; }

// The range 122 to 125 takes in the step and entry pairs but not 143 and 144. Opcode 123 with
// event type 5 qualifies, 144 does not.
bool CMacroDlgStepVariable::OffersVariableStep() const {
    return m_nEventType == kFastAutorepeat && m_nOpcode >= kStepUp && m_nOpcode <= kEntryDown;
}

BOOL CMacroDlgStepVariable::OnInitDialog() {
    CMacroParamDlgBase::OnInitDialog();
    if (IsDataEntryStep())
        ShowDlgItem(IDC_MACRO_EDIT_SECOND, SW_HIDE);
    else if (CWnd* limit = GetDlgItem(IDC_MACRO_EDIT_SECOND))
        limit->EnableWindow(m_nOptions != kNoLimit);
    if (CWnd* variable = GetDlgItem(IDC_MACRO_VARIABLE_STEP)) variable->EnableWindow(OffersVariableStep());
    // Option 3 means stopping at the limit together with a variable step, so it checks this box
    // and the stop box below.
    if (OffersVariableStep() && m_nOptions == kVariableStep) CheckDlgButton(IDC_MACRO_VARIABLE_STEP, BST_CHECKED);
    CheckDlgButton(IsUpOpcode(m_nOpcode) ? IDC_MACRO_STEP_UP : IDC_MACRO_RADIO_SECOND, BST_CHECKED);
    if (m_nOptions == kStopAtLimit || m_nOptions == kVariableStep) CheckDlgButton(IDC_MACRO_STOP_AT_LIMIT, BST_CHECKED);
    // The driver has to be there before ShowLimit and the step text below, since both convert
    // through it. Without one both edits stay empty.
    if (!IsDataEntryStep() && m_pField)
        m_driver = model::CurrentControllerCommandHost().LoadDriverForField(*m_pField);
    ShowLimit(IsUpOpcode(m_nOpcode));
    CString step;
    if (IsDataEntryStep()) {
        step.Format("%u", static_cast<unsigned>(m_nStepSize));
    } else if (m_driver && m_pField) {
        step = m_driver->ValueToText(m_pField->display, m_nStepSize, m_pField->address).c_str();
    }
    SetDlgItemText(IDC_MACRO_EDIT_FIRST, step);
    return TRUE;
}

// Shows either the stored limit or the end of the value range that lies in the given direction.
// The stored limit appears just once, on the first call for an existing command; a later click on
// up or down replaces the text with the range end.
void CMacroDlgStepVariable::ShowLimit(bool up) {
    if (IsDataEntryStep() || !m_pField) return;
    DWORD value = m_nLimit;
    if (m_bNewCommand) {
        // FullRange gets a copy of the format, so that changes it makes to it do not reach the
        // field. The format's own ends serve as start values and stand when there is no driver.
        sDISPFORMAT display = m_pField->display;
        DWORD maximum = display.maximum;
        DWORD minimum = display.minimum;
        if (m_driver) m_driver->FullRange(display, maximum, minimum, m_pField->address);
        value = up ? maximum : minimum;
    }
    // From here on the command counts as new, which makes the next direction click show the range
    // end instead of m_nLimit.
    m_bNewCommand = 1;
    const std::string text = m_driver ? m_driver->ValueToText(m_pField->display, value, m_pField->address) : "";
    SetDlgItemText(IDC_MACRO_EDIT_SECOND, text.c_str());
}

void CMacroDlgStepVariable::OnStepUp() { ShowLimit(true); }

void CMacroDlgStepVariable::OnStepDown() { ShowLimit(false); }

void CMacroDlgStepVariable::OnStopAtLimit() {
    const bool checked = IsDlgButtonChecked(IDC_MACRO_STOP_AT_LIMIT) == BST_CHECKED;
    if (CWnd* limit = GetDlgItem(IDC_MACRO_EDIT_SECOND)) limit->EnableWindow(checked);
    if (CWnd* variable = GetDlgItem(IDC_MACRO_VARIABLE_STEP))
        variable->EnableWindow(checked && m_nEventType == kFastAutorepeat);
}

// Converts an edit's text to a value, starting from the given one. Without a driver or field the
// start value comes back, so OK then keeps the old step size.
DWORD CMacroDlgStepVariable::ReadValue(int control, DWORD start) {
    // The plug-in's conversion reports no errors; without one the value
    // stays as it was.
    CString text;
    GetDlgItemText(control, text);
    DWORD value = start;
    if (m_driver && m_pField)
        m_driver->TextToValue(m_pField->display, value, std::string(text.GetString(), text.GetLength()),
                              m_pField->address);
    return value;
}

void CMacroDlgStepVariable::OnOK() {
    const bool down = IsDlgButtonChecked(IDC_MACRO_RADIO_SECOND) == BST_CHECKED;
    const bool up = IsDlgButtonChecked(IDC_MACRO_STEP_UP) == BST_CHECKED;
    // The pair is noted before the opcode changes, so that only the direction can switch. Opcode
    // 144 with down checked becomes 143; 124 belongs to neither of these two pairs and becomes
    // 125.
    const bool control = m_nOpcode == kControlDown || m_nOpcode == kControlUp;
    const bool step = m_nOpcode == kStepUp || m_nOpcode == kStepDown;
    if (down) m_nOpcode = step ? kStepDown : control ? kControlDown : kEntryDown;
    if (up) m_nOpcode = step ? kStepUp : control ? kControlUp : kEntryUp;
    m_nOptions = IsDlgButtonChecked(IDC_MACRO_STOP_AT_LIMIT) == BST_CHECKED ? kStopAtLimit : kNoLimit;
    // A variable step is stored only on top of the stop option, raising 1 to 3. With the stop box
    // clear, a checked variable box has no effect.
    if (OffersVariableStep() && m_nOptions == kStopAtLimit &&
        IsDlgButtonChecked(IDC_MACRO_VARIABLE_STEP) == BST_CHECKED)
        m_nOptions = kVariableStep;
    // Text that is not a number gives 0 here.
    if (IsDataEntryStep())
        m_nStepSize = GetDlgItemInt(IDC_MACRO_EDIT_FIRST, nullptr, FALSE);
    else
        m_nStepSize = ReadValue(IDC_MACRO_EDIT_FIRST, m_nStepSize);
    // A command that does not stop at a limit stores 0 rather than the text left in the edit.
    m_nLimit = !IsDataEntryStep() && m_nOptions != kNoLimit ? ReadValue(IDC_MACRO_EDIT_SECOND, m_nLimit) : 0;
    // This has to come after the ReadValue calls, which convert through the driver.
    m_driver.reset();
    EndDialog(IDOK);
}

void CMacroDlgStepVariable::OnCancel() {
    m_driver.reset();
    CMacroParamDlgBase::OnCancel();
}
