/*
 * Runs the modal dialogs for display texts, trend buffers and trend windows and registers them
 * with the model. Values go into the dialog's members before DoModal and return to the caller
 * after IDOK, so Cancel changes nothing. Display texts also depend on the project's language
 * count, which is read anew for each edit.
 */
#include "macrodlg/TextTrendDialogSet.h"

#include "macrodlg/CDisplayMacroStringDlg.h"
#include "macrodlg/CMacroDlgTrendBufferPrint.h"
#include "macrodlg/CNewTrendMacroDlg.h"
#include "macrodlg/ProjectLanguages.h"

namespace macrodlg {
namespace {

CWnd* Parent(HWND window) { return window ? CWnd::FromHandle(window) : nullptr; }

}  // namespace

bool TextTrendDialogSet::EditDisplayText(HWND parent, model::DisplayTextParameters& parameters) {
    CDisplayMacroStringDlg dialog(Parent(parent));
    dialog.m_nRow = parameters.row;
    dialog.m_nColumn = parameters.column;
    dialog.m_text = CLightMLStringBasic(CString(parameters.normalized.c_str()), ProjectLanguageCount());
    // Sets the language count on the text itself, so that the dialog works with the project's
    // number of languages whatever the stored text held.
    dialog.m_text.SetNumLangs(ProjectLanguageCount());
    if (dialog.DoModal() != IDOK) return false;
    parameters.row = dialog.m_nRow;
    parameters.column = dialog.m_nColumn;
    parameters.normalized = dialog.m_text.GetNormalized().GetString();
    return true;
}

bool TextTrendDialogSet::EditTrendBuffer(HWND parent, int context, LONG& bufferId) {
    CMacroDlgTrendBufferPrint dialog(Parent(parent));
    dialog.m_nContext = context;
    dialog.m_nBufferId = bufferId;
    if (dialog.DoModal() != IDOK) return false;
    bufferId = dialog.m_nBufferId;
    return true;
}

bool TextTrendDialogSet::EditTrendWindow(HWND parent, int context, model::TrendWindowParameters& parameters) {
    CNewTrendMacroDlg dialog(Parent(parent));
    dialog.m_nContext = context;
    dialog.m_nAction = parameters.action;
    dialog.m_nNumber = parameters.number;
    dialog.m_nValue = parameters.value;
    if (dialog.DoModal() != IDOK) return false;
    // Filled by position: action, number, value must match the member order of
    // TrendWindowParameters.
    parameters = {dialog.m_nAction, dialog.m_nNumber, dialog.m_nValue};
    return true;
}

void InstallTextTrendDialogs() {
    // Static, since the model holds this pointer beyond the call.
    static TextTrendDialogSet dialogs;
    model::SetCurrentTextTrendDialogs(&dialogs);
}

}  // namespace macrodlg
