#include "shell/AlarmDialogHooks.h"

#include "alarmdlg/CAlarmBlockDlg.h"
#include "mec/MECPlcDriver.h"
#include "model/PanelDisplayData.h"
#include "model/alarms/AlarmData.h"
#include "model/fields/PlcAddress.h"
#include "shell/AddressValidation.h"
#include "shell/Managers.h"
#include "shell/PavimoApp.h"
#include "shell/PavimoDoc.h"
#include "shell/ProjectDataFile.h"
#include "shell/SharedHelpers.h"
#include "win32/module.h"

namespace {

constexpr int kControllerPageOnly = 1;
constexpr int kMoveProjectAddressOrdinal = 68;

// The driver of the address's protocol, loaded with the block's protocol
// setup, moves the address on; the driver is freed again afterwards.
bool MoveAddressThroughDriver(CPavimoDoc* doc, uPLCADR& address, uPLCSETUP& setup, long bytes) {
    if (g_pControllerMgr == nullptr) return false;
    MECPlcDriver driver;
    if (!g_pControllerMgr->LoadDriverForProtocol(doc, address.record.protocolCode, driver) || !driver.GetHandle()) {
        driver.FreeDrivers();
        return false;
    }
    using Export = LONG (*)(uPLCADR*, uPLCSETUP*, int, int, LONG, int);
    auto move = reinterpret_cast<Export>(GetProcAddress(driver.GetHandle(), MAKEINTRESOURCE(kMoveProjectAddressOrdinal)));
    if (move != nullptr) move(&address, &setup, 1, 1, bytes, 1);
    driver.FreeDrivers();
    return move != nullptr;
}

std::string AddressTextOf(const uPLCADR& address) {
    uPLCADR copy = address;
    CPlcAddress text(&copy);
    return text.GetAddressText(nullptr, 1, 0, 0);
}

bool EditBlockAddress(HWND parent, uPLCADR& address, DWORD flags, int bytes) {
    tagFIELDREC record = GetDefaultFieldRecord();
    record.address = address;
    DWORD options = flags;
    if (!::EditFieldDefinition(parent, kControllerPageOnly, nullptr, &record, options, static_cast<DWORD>(bytes)))
        return false;
    address = record.address;
    return true;
}

}  // namespace

bool EditAlarmBlockInDocument(CAlarmBlock& block, int number, bool isNew) {
    CPavimoDoc* doc = PavGetCurrentDoc();
    CAlarmData* alarms = doc != nullptr ? doc->GetAlarmData() : nullptr;
    AlarmBlockContext context;
    if (alarms != nullptr) {
        for (int position = 1; position <= alarms->GetBlockCount(); ++position)
            if (const CAlarmBlock* other = alarms->GetBlock(position); other && (isNew || position != number))
                context.otherBlocksAlarms += other->GetBlockSize();
        if (isNew && number > 1) context.previousBlock = alarms->GetBlock(number - 1);
    }
    context.panelCode12 = IsPanelCode12(model::CurrentDisplayRecord().displayType) != FALSE;
    context.moveAddress = [doc](uPLCADR& address, uPLCSETUP& setup, long bytes) {
        return MoveAddressThroughDriver(doc, address, setup, bytes);
    };
    context.addressText = AddressTextOf;
    context.editAddress = EditBlockAddress;
    CAlarmBlockDlg dialog(&block, number, isNew, std::move(context), AfxGetMainWnd());
    return dialog.DoModal() == IDOK;
}
