/*
 * Connects the model to the controller macro dialogs and to the driver plug-in. Each edit method
 * copies its parameters into a dialog, runs it and copies results back only after IDOK, so a
 * cancelled dialog changes nothing for the caller. ManagedCommandDriver wraps the plug-in's
 * conversions, which work on character buffers, in calls that take and return strings.
 * InstallControllerMacroDialogs registers the dialog set with the model.
 */
#include "macrodlg/ControllerMacroDialogSet.h"

#include <array>
#include <vector>

#include "macrodlg/CMacroDlgControllerCmd.h"
#include "macrodlg/CMacroDlgStepVariable.h"
#include "macrodlg/CMacroDlgWritetoController.h"
#include "macrodlg/CMacrodlgGenericToggleRelay.h"
#include "mec/PlcInterface.h"
#include "win32/module.h"
#include "win32/resources.h"

namespace macrodlg {
namespace {

// The text buffers of the plug-in's conversions.
constexpr std::size_t kConversionTextSize = 256;
constexpr int kModuleTextSize = 260;

CWnd* Parent(HWND window) { return window ? CWnd::FromHandle(window) : nullptr; }

// Copies by length, so the text does not end early at a null character inside it.
std::string Text(const CString& text) { return std::string(text.GetString(), static_cast<std::size_t>(text.GetLength())); }

}  // namespace

bool ControllerMacroDialogSet::EditWriteValue(HWND parent, int opcode, std::string& text) {
    CMacroDlgWritetoController dialog(Parent(parent));
    dialog.m_nOpcode = opcode;
    dialog.m_strValue = text.c_str();
    if (dialog.DoModal() != IDOK) return false;
    text = Text(dialog.m_strValue);
    return true;
}

bool ControllerMacroDialogSet::EditStep(HWND parent, model::StepParameters& parameters) {
    CMacroDlgStepVariable dialog(Parent(parent));
    dialog.m_nOpcode = parameters.opcode;
    dialog.m_nOptions = parameters.options;
    dialog.m_nLimit = parameters.limit;
    dialog.m_nStepSize = parameters.stepSize;
    dialog.m_nEventType = parameters.eventType;
    // For a new command the dialog proposes the end of the value range as limit; otherwise it
    // first shows the stored one.
    dialog.m_bNewCommand = parameters.isNew ? 1 : 0;
    // The dialog keeps this pointer and reads the field while it is open, so the field has to
    // outlive DoModal.
    dialog.m_pField = parameters.field;
    if (dialog.DoModal() != IDOK) return false;
    // Event type, new flag and field are input only; these four values are what the dialog can
    // change.
    parameters.opcode = dialog.m_nOpcode;
    parameters.options = dialog.m_nOptions;
    parameters.limit = dialog.m_nLimit;
    parameters.stepSize = dialog.m_nStepSize;
    return true;
}

bool ControllerMacroDialogSet::EditControllerCommand(HWND parent, int opcode, std::string& text) {
    CMacroDlgControllerCmd dialog(Parent(parent));
    dialog.m_nOpcode = opcode;
    dialog.m_strCommand = text.c_str();
    if (dialog.DoModal() != IDOK) return false;
    text = Text(dialog.m_strCommand);
    return true;
}

bool ControllerMacroDialogSet::EditGenericToggleRelay(HWND parent, tagFIELDREC& source, tagFIELDREC& target,
                                                      const _tagDEFIELD& block) {
    CMacrodlgGenericToggleRelay dialog(Parent(parent));
    // The dialog changes its records as soon as an address is chosen, so it gets copies that a
    // Cancel simply drops.
    dialog.m_source = source;
    dialog.m_target = target;
    dialog.m_block = block;
    if (dialog.DoModal() != IDOK) return false;
    source = dialog.m_source;
    target = dialog.m_target;
    return true;
}

std::string ManagedCommandDriver::ValueToText(sDISPFORMAT& display, DWORD value, uPLCADR& address) {
    std::array<char, kConversionTextSize> text{};
    driver_.ConvertMaxMin2String(&display, value, text.data(), &address);
    // The last byte is forced to null, so that reading the text stops inside the array even if the
    // conversion filled it to the end.
    text.back() = '\0';
    return text.data();
}

void ManagedCommandDriver::TextToValue(sDISPFORMAT& display, DWORD& value, const std::string& text,
                                       uPLCADR& address) {
    // The conversion takes a writable, null-terminated buffer, which the constant string cannot
    // provide. An empty text becomes a single null byte.
    std::vector<char> copy(text.begin(), text.end());
    copy.push_back('\0');
    driver_.ConvertString2MaxMin(&display, &value, copy.data(), &address, CONSTR_CONVERT);
}

// Both ends go in with the caller's values and may come back changed, so they must be set before
// the call.
void ManagedCommandDriver::FullRange(sDISPFORMAT& display, DWORD& maximum, DWORD& minimum, uPLCADR& address) {
    driver_.ValidateMaxMin(&display, &maximum, &minimum, &address, 1, 1);
}

std::string ManagedCommandDriver::LoadText(UINT id) {
    std::array<char, kModuleTextSize> text{};
    // An invalid driver or an id without text gives an empty string. Validity is tested first
    // because the module handle is needed for the load.
    if (!driver_.IsValid() || LoadString(driver_.GetHandle(), id, text.data(), kModuleTextSize) <= 0) return {};
    return text.data();
}

// Asks the plug-in for its capability words. They stay zero when the driver is invalid or does not
// export the function, so a caller cannot tell these cases from a driver that reports nothing.
model::DriverCapability CapabilityOf(MECPlcDriver& driver) {
    model::DriverCapability words{};
    if (!driver.IsValid()) return words;
    auto proc = reinterpret_cast<mec::exports::ExpGetDriverCapability>(
        GetProcAddress(driver.GetHandle(), "ExpGetDriverCapability"));
    if (proc) proc(words.data());
    return words;
}

void InstallControllerMacroDialogs() {
    // The static object is created on the first call and lasts until the program ends, so the
    // registered pointer outlives every dialog. A second call registers the same object again.
    static ControllerMacroDialogSet dialogs;
    model::SetCurrentControllerMacroDialogs(&dialogs);
}

}  // namespace macrodlg
