// The controller setup's ISaGRAF parts: the two choice lists of the setup
// member and the button that opens the dialog of the target code and
// application (template 650).
#include <string>

#include "IsagrafFamily.h"
#include "mec/PlcSetupDlgRecord.h"
#include "plcframework/PluginModule.h"
#include "plcframework/SetupDialog.h"
#include "win32ui/controls.h"
#include "win32ui/dialog.h"
#include "win32ui/messages.h"
#include "win32ui/window.h"

namespace plc::isagraf {
namespace {

constexpr int kChoiceOneList = 534, kChoiceTwoList = 536, kApplicationButton = 549;
constexpr UINT kChoiceOneTexts = 1101, kChoiceTwoTexts = 1151;
constexpr BYTE kChoiceOneCount = 3, kChoiceTwoCount = 4;

struct ChoiceList {
    int control;
    std::size_t byte;
    UINT firstText;
    BYTE count;
};
constexpr ChoiceList kChoices[] = {
    {kChoiceOneList, kSetupChoiceOne, kChoiceOneTexts, kChoiceOneCount},
    {kChoiceTwoList, kSetupChoiceTwo, kChoiceTwoTexts, kChoiceTwoCount},
};

std::string selectedText(HWND list) {
    const LRESULT at = SendMessage(list, CB_GETCURSEL, 0, 0);
    if (at < 0) return {};
    char text[256] = {};
    const LRESULT length = SendMessage(list, CB_GETLBTEXTLEN, static_cast<WPARAM>(at), 0);
    if (length < 0 || length >= static_cast<LRESULT>(sizeof text)) return {};
    SendMessage(list, CB_GETLBTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(text));
    return text;
}

void show(HWND dialog, PlcSetupDlgRecord& record) {
    const uPLCSETUP& setup = RecordSetup(record);
    const bool ownSetup = (record.flags & kSetupNodeDialog) == 0;
    for (const ChoiceList& choice : kChoices) {
        HWND list = GetDlgItem(dialog, choice.control);
        if (list == nullptr) continue;
        if (SendMessage(list, CB_GETCOUNT, 0, 0) == 0)
            for (BYTE i = 0; i < choice.count; ++i)
                SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(LoadDriverString(choice.firstText + i).c_str()));
        const std::string text = LoadDriverString(choice.firstText + setup.bytes[choice.byte]);
        SendMessage(list, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str()));
        EnableWindow(list, ownSetup ? TRUE : FALSE);
    }
}

// A text that names no choice takes the last one.
void apply(HWND dialog, PlcSetupDlgRecord& record) {
    uPLCSETUP& setup = RecordSetup(record);
    for (const ChoiceList& choice : kChoices) {
        HWND list = GetDlgItem(dialog, choice.control);
        if (list == nullptr) continue;
        const std::string text = selectedText(list);
        BYTE index = choice.count;
        for (BYTE i = 0; i < choice.count && index == choice.count; ++i)
            if (LoadDriverString(choice.firstText + i) == text) index = i;
        setup.bytes[choice.byte] = index < choice.count ? index : static_cast<BYTE>(choice.count - 1);
    }
}

bool command(HWND dialog, PlcSetupDlgRecord& record, int id, int code) {
    if (id == kChoiceOneList || id == kChoiceTwoList) {
        if (code == CBN_SELCHANGE || code == CBN_KILLFOCUS) {
            apply(dialog, record);
            show(dialog, record);
        }
        return true;
    }
    if (id == kApplicationButton) {
        RunApplicationDialog(dialog, record);
        return true;
    }
    return false;
}

}  // namespace

void SetIsagrafSetup(DriverDescription& description) {
    description.setupDialog.show = show;
    description.setupDialog.apply = apply;
    description.setupDialog.command = command;
    description.setupDialog.ownCommand = kApplicationButton;
}

}  // namespace plc::isagraf
