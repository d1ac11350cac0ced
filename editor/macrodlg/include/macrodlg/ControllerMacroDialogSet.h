// The parameter dialogs of the commands on controller locations, and the
// controller plug-in through which they convert values.
#pragma once

#include "pavimomacrodlg_export.h"
#include "mec/MECPlcDriver.h"
#include "modelservices/ControllerCommandHost.h"

namespace macrodlg {

class ControllerMacroDialogSet : public model::ControllerMacroDialogs {
public:
    bool EditWriteValue(HWND parent, int opcode, std::string& text) override;
    bool EditStep(HWND parent, model::StepParameters& parameters) override;
    bool EditControllerCommand(HWND parent, int opcode, std::string& text) override;
    bool EditGenericToggleRelay(HWND parent, tagFIELDREC& source, tagFIELDREC& target,
                                const _tagDEFIELD& block) override;
};

// A command's plug-in through the driver manager's wrapper; the wrapper's
// modules are released when the driver goes.
class PAVIMOMACRODLG_EXPORT ManagedCommandDriver : public model::CommandDriver {
public:
    explicit ManagedCommandDriver(const MECPlcDriver& driver) : driver_(driver) {}
    ~ManagedCommandDriver() override { driver_.FreeDrivers(); }

    std::string ValueToText(sDISPFORMAT& display, DWORD value, uPLCADR& address) override;
    void TextToValue(sDISPFORMAT& display, DWORD& value, const std::string& text, uPLCADR& address) override;
    void FullRange(sDISPFORMAT& display, DWORD& maximum, DWORD& minimum, uPLCADR& address) override;
    std::string LoadText(UINT id) override;

private:
    MECPlcDriver driver_;
};

// The capability record of the wrapper's current plug-in (zero without the
// export).
model::DriverCapability CapabilityOf(MECPlcDriver& driver);

// Installs the dialogs (once per process).
void InstallControllerMacroDialogs();

}  // namespace macrodlg
