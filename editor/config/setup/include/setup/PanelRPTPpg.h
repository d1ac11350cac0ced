// "Passthrough": how the panel passes the programming link through to its
// controller, on its own port or a remote one, with the port settings and,
// for the remote mode, the six command strings (a carriage return is shown
// and typed as "^M").
#pragma once

#include "pavimopanelsetup_export.h"
#include "model/panel/PanelRPTData.h"
#include "setup/PanelSetupPpg.h"

namespace setup {

class PAVIMOPANELSETUP_EXPORT CPanelRPTPpg : public CPanelSetupPpg {
    DECLARE_DYNAMIC(CPanelRPTPpg)

public:
    explicit CPanelRPTPpg(CPanelRPTData* passthrough);

    BOOL OnInitDialog() override;
    void LoadPage() override;
    BOOL StorePage() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void EnableCommandEdits();
    // The selected item's number, -1 without a selection.
    LONG SelectedNumber(UINT combo) const;
    void SelectNumber(UINT combo, LONG number, bool lastWhenNone);

    CPanelRPTData* passthrough_;
    LONG loadedBaud_ = 0, loadedParity = 0, loadedStopBits_ = 0, loadedDataBits_ = 0;
};

}  // namespace setup
