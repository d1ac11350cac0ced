// The reference page's ISaGRAF parts: the labels of the two numbers, which
// name a slot and an I/O point in the panel's own I/O areas, and the slave
// and PLC lists, which this controller does not use.
#include <array>

#include "IsagrafFamily.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/DriverTables.h"
#include "plcframework/ReferencePage.h"
#include "tagFIELDREC.h"
#include "win32ui/controls.h"
#include "win32ui/messages.h"
#include "win32ui/window.h"

namespace plc::isagraf {
namespace {

constexpr int kPlcList = 5000, kSlaveList = 5001;
constexpr WORD kNodeWordMark = 0x8000;

bool namesIoPoint(WORD area) { return area == kDigitalIo || area == kAnalogIoWord; }

void showAndEnable(HWND page, int id, bool on) {
    if (HWND control = GetDlgItem(page, id)) {
        ShowWindow(control, on ? SW_SHOW : SW_HIDE);
        EnableWindow(control, on ? TRUE : FALSE);
    }
}

void refresh(HWND page, _tagDEFIELD& context) {
    tagFIELDREC* field = FieldOf(context);
    if (field == nullptr) return;
    const WORD model = ModelOf(&context.nodeSetup), area = AddressArea(field->address);
    const bool io = namesIoPoint(area);
    SetDlgItemText(page, kPageOffsetLabel, io ? "SlotNr" : "Offset (dec)");
    SetDlgItemText(page, kPageSecondLabel, io ? "I/O point" : "Network Address (hex)");

    EnableWindow(GetDlgItem(page, kPlcList), FALSE);
    field->address.record.nodeKey |= kNodeWordMark;
    HWND slaves = GetDlgItem(page, kSlaveList);
    if (slaves != nullptr && SendMessage(slaves, CB_GETCOUNT, 0, 0) == 0)
        for (const char* text : {"0", "1", "2", "3"})
            SendMessage(slaves, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    SetAddressNode(field->address, 0);
    if (slaves != nullptr) {
        SendMessage(slaves, CB_SETCURSEL, 0, 0);
        EnableWindow(slaves, FALSE);
    }

    const bool network = GetAreaMinBlockNumber(model, area) != GetAreaMaxBlockNumber(model, area);
    EnableWindow(GetDlgItem(page, kPageSecondLabel), network ? TRUE : FALSE);
    EnableWindow(GetDlgItem(page, kPageSecondNumber), network ? TRUE : FALSE);
    ShowWindow(GetDlgItem(page, kPageSecondSpin), network ? SW_SHOW : SW_HIDE);
    const bool offset = GetAreaMinOffset(model, area) != GetAreaMaxOffset(model, area);
    EnableWindow(GetDlgItem(page, kPageOffsetLabel), offset ? TRUE : FALSE);
    showAndEnable(page, kPageOffsetSpin, offset);
}

bool command(HWND page, _tagDEFIELD& context, int id, int code, bool) {
    if (id != kSlaveList) return false;
    if (code == CBN_SELCHANGE || code == CBN_SELENDOK) {
        const LRESULT chosen = SendMessage(GetDlgItem(page, kSlaveList), CB_GETCURSEL, 0, 0);
        if (tagFIELDREC* field = FieldOf(context); field != nullptr && chosen >= 0)
            SetAddressNode(field->address, static_cast<BYTE>(chosen));
    }
    return true;
}

}  // namespace

void SetIsagrafPage(DriverDescription& description) {
    PageVariants& page = description.variants.page;
    page.form = PageForm::AddressOnly;
    page.secondNumber = true;
    page.maxBitItems = 32;
    description.pageHooks.refresh = refresh;
    description.pageHooks.command = command;
}

}  // namespace plc::isagraf
