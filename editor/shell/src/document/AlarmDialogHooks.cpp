#include "shell/document/AlarmDialogHooks.h"

#include <memory>

#include "alarmdlg/CAlarmBlockDlg.h"
#include "alarmdlg/CAlarmPropertySheet.h"
#include "objbase/TitleEditFont.h"
#include "pageview/commands/JobBlockCmds.h"
#include "kernel/objects/PanelWindow.h"
#include "shell/frame/ProjectTreeDialogs.h"
#include "mec/MECPlcDriver.h"
#include "model/panel/PanelDisplayData.h"
#include "model/alarms/AlarmData.h"
#include "shell/controllers/AddressValidation.h"
#include "shell/app/Managers.h"
#include "shell/app/PavimoApp.h"
#include "shell/document/PavimoDoc.h"
#include "shell/project/ProjectDataFile.h"
#include "shell/app/SharedHelpers.h"
#include "win32/module.h"

namespace {

constexpr int kControllerPageOnly = 1;
constexpr int kMoveProjectAddressOrdinal = 68;
constexpr UINT kAlarmsCaption = 1045;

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

// A new block offers every alarm it can hold as an empty row of its grid,
// as a block read from a project does, and polls once a second.
void PrepareNewAlarmBlock(CAlarmBlock& block, CAlarmData&) {
    constexpr WORD kOneSecondPoll = 0x81;
    block.FillUpToMaxRecords();
    block.Settings().pollTime = kOneSecondPoll;
}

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
    // The document's field host loads no plug-in for an address alone, so
    // the text comes from the address's own plug-in, as on the interface
    // sheet.
    context.addressText = ControllerAddressText;
    context.editAddress = EditBlockAddress;
    CAlarmBlockDlg dialog(&block, number, isNew, std::move(context), AfxGetMainWnd());
    return dialog.DoModal() == IDOK;
}

namespace {

AlarmSheetContext AlarmSheetContextOf(CPavimoDoc* doc) {
    const sDISPLAYREC& display = model::CurrentDisplayRecord();
    AlarmSheetContext context;
    context.firmwareVersion = display.firmwareMajor * 100 + display.firmwareMinor;
    const CPanelDisplayData* model = doc != nullptr ? doc->GetPanelModelChunk() : nullptr;
    context.cursorScrollOnOldFirmware = model != nullptr && model->enhancedAlarmPresentation != 0;
    context.graphicAlarms = (display.displayFlags & DISPLAY_FLAG_ENHANCED_ALARMS) != 0;
    const bool graphicPanel = (PanelWindow().display.capabilities & SETUP_GRAPHIC_PANEL) != 0;
    context.trueTypeFonts = graphicPanel && (display.displayFlags & DISPLAY_FLAG_TRUETYPE_TEXT) != 0;
    context.languageFont = objbase::LanguageStartFont;
    context.setDataChanged = [doc] {
        if (doc != nullptr) doc->SetDataChanged(TRUE);
    };
    return context;
}

}  // namespace

bool EditAlarmPropertiesInDocument(CAlarmData& copy, CWnd* parent) {
    CAlarmPropertySheet sheet(kAlarmsCaption, &copy, AlarmSheetContextOf(PavGetCurrentDoc()), parent);
    return sheet.DoModal() == IDOK;
}

void EditProjectAlarmSetup(CPavimoDoc* doc, CWnd* parent) {
    CAlarmData* alarms = doc != nullptr ? doc->GetAlarmData() : nullptr;
    if (alarms == nullptr) return;
    auto copy = std::make_unique<CAlarmData>();
    copy->Assign(*alarms);
    if (!CurrentProjectTreeDialogs().alarmProperties(*copy, parent)) return;
    doc->DoCommand(new CAlarmSetupCmd1(doc, copy.release(), alarms));
}
