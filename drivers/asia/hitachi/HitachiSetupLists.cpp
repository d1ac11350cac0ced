// The setup dialog's list of the codings of the reserved area's clock.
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

// The texts are loaded only into an empty list, so showing the dialog's values again does not
// double the entries. They must have consecutive string ids, firstText for coding 0 and the next
// for any other coding.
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
