// The setup dialog's model list of a member that offers some of its models
// only (the others keep their rows for addresses of projects made for other
// members).
#include <vector>

#include "Hitachi.h"
#include "ListComboHelpers.h"
#include "plcframework/DriverTables.h"
#include "plcframework/SetupDialog.h"
#include "win32ui/controls.h"
#include "win32ui/dialog.h"
#include "win32ui/window.h"

namespace plc::hitachi {

void ListOfferedModels(HWND dialog, WORD selected) {
    constexpr UINT kModelNames = 300;
    const DWORD listed = driverDescription().variants.setup.listedModels;
    HWND list = GetDlgItem(dialog, kSetupModel);
    if (listed == 0 || list == nullptr) return;
    std::vector<LONG> table;
    for (WORD model = 1; model <= driverDescription().modelCount && model < 32; ++model)
        if (listed & (1u << model)) table.push_back(model);
    table.push_back(kStringTableEnd);
    SendMessage(list, CB_RESETCONTENT, 0, 0);
    SetCBStrings(list, kModelNames, table.data());
    SelectCBItem(list, selected);
}

}  // namespace plc::hitachi
