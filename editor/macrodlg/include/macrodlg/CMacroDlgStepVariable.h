#pragma once

#include <memory>

#include "macrodlg/CMacroParamDlgBase.h"
#include "tagFIELDREC.h"

namespace model {
class CommandDriver;
}

// Dialog template 592: direction, step size and limit of the step commands.
// The controller commands (122/123, 143/144) show and read their values
// through the field's controller plug-in; the data-entry step (124/125)
// has no location: its step size is a decimal number and it has no limit.
class CMacroDlgStepVariable : public CMacroParamDlgBase {
public:
    explicit CMacroDlgStepVariable(CWnd* parent);
    ~CMacroDlgStepVariable() override;

    int m_nOpcode = 0;
    int m_nOptions = 0;
    // 1 while the command is inserted: the limit box starts at the format's
    // maximum or minimum; after the first showing it is always 1.
    int m_bNewCommand = 0;
    tagFIELDREC* m_pField = nullptr;
    DWORD m_nLimit = 0;
    DWORD m_nStepSize = 0;
    int m_nEventType = 0;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnStopAtLimit();
    void OnStepUp();
    void OnStepDown();

    DECLARE_MESSAGE_MAP()

private:
    bool IsDataEntryStep() const;
    bool OffersVariableStep() const;
    void ShowLimit(bool up);
    DWORD ReadValue(int control, DWORD start);

    std::unique_ptr<model::CommandDriver> m_driver;
};
