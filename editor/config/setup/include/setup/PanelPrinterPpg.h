// "Printer": the printer port's settings as a page of the panel setup
// family. It keeps no values of its own: it fills nothing and stores
// nothing, and the panel setup sheet does not show it; it can be made from
// its class name.
#pragma once

#include "setup/PanelSetupPpg.h"

namespace setup {

class CPanelPrinterPpg : public CPanelSetupPpg {
    DECLARE_DYNCREATE(CPanelPrinterPpg)

public:
    CPanelPrinterPpg();

    BOOL OnInitDialog() override;
    void LoadPage() override {}
    BOOL StorePage() override { return TRUE; }
};

}  // namespace setup
