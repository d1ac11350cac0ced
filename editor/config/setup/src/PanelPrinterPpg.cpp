/*
 * Fills each combo box of the printer page from one table of control ids and texts when the dialog
 * is initialised.
 */
#include "setup/PanelPrinterPpg.h"

#include <vector>

#include "PanelBaudCode.h"
#include "setup/resource.h"

namespace setup {

IMPLEMENT_DYNCREATE(CPanelPrinterPpg, CPanelSetupPpg)

namespace {

// The baud texts are a half-open slice, entries 3 to 7 of the shared list, so that list needs at
// least eight names.
const struct {
    UINT id;
    std::vector<const char*> items;
} kPrinterCombos[] = {
    {IDC_PRN_BAUD, {kPanelBaudNames.begin() + 3, kPanelBaudNames.begin() + 8}},
    {IDC_PRN_PARITY, {"None", "Odd", "Even"}},
    {IDC_PRN_DATA_BITS, {"7", "8"}},
    {IDC_PRN_STOP_BITS, {"1", "2"}},
    {IDC_PRN_AUTO_LF, {"CR", "CR/LF"}},
    {IDC_PRN_EJECT, {"LF", "FF"}},
    {IDC_PRN_PROTOCOL, {"None", "Xon/Xoff"}},
};

}  // namespace

CPanelPrinterPpg::CPanelPrinterPpg() : CPanelSetupPpg(IDD_PANEL_PRINTER) {}

BOOL CPanelPrinterPpg::OnInitDialog() {
    CPanelSetupPpg::OnInitDialog();
    // Unless a combo sorts itself, table order becomes list index order.
    for (const auto& combo : kPrinterCombos)
        for (const char* item : combo.items)
            ::SendMessage(control(combo.id), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    return TRUE;
}

}  // namespace setup
