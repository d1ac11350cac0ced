// The setup dialog's lists: the models of a member that offers some of its
// models only (the others keep their rows for addresses of projects made for
// other members), and the codings of the reserved area's clock.
#include <vector>

#include "Hitachi.h"
#include "ListComboHelpers.h"
#include "plcframework/DriverTables.h"
#include "plcframework/PluginModule.h"
#include "plcframework/SetupDialog.h"
#include "win32/resources.h"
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

void ShowClockCodings(HWND combo, UINT firstText, BYTE coding) {
    if (SendMessage(combo, CB_GETCOUNT, 0, 0) == 0) {
        char text[64];
        for (UINT i = 0; i < 2; ++i) {
            LoadString(PluginModule(), firstText + i, text, sizeof text);
            SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        }
    }
    SendMessage(combo, CB_SETCURSEL, coding ? 1 : 0, 0);
}

}  // namespace plc::hitachi
