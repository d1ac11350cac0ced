// The fast data transfer's "Reference" window: it hosts the reference page of
// the controller that takes the data (the destination) or of the scanner
// itself (the source), through the framework's hosted reference window, and
// on OK stores the chosen address, in the destination plug-in's own form and
// as its panel address record, in the transfer block of the project.
#include <cstdio>
#include <cstring>
#include <string>

#include "Datalogic.h"
#include "TransferProject.h"
#include "mec/PlcSetupDlgRecord.h"
#include "ListComboHelpers.h"
#include "NetworkFolder.h"
#include "plcframework/HostedReference.h"
#include "plcframework/ProtocolNumbers.h"
#include "plcframework/PluginModule.h"
#include "sNETNODEREC.h"
#include "win32/messagebox.h"
#include "win32ui/controls.h"
#include "win32ui/dialog.h"
#include "win32ui/messages.h"
#include "win32ui/styles.h"

namespace plc::datalogic {
namespace {

constexpr int kSlaveList = 23253, kSlaveLabel = 23254;
constexpr int kButtonsY = 170;
constexpr int kChoiceDialog = 101, kChooseInternal = 1000, kChooseExternal = 1002, kCurrentDestination = 534;
constexpr const char* kInternalText = "Internal controler, dORO";
constexpr const char* kExternalText = "External controler";
// Usage bits of the hosted page's context.
constexpr DWORD kHostedUsage = 1u << 20 | 1u << 21 | 1u << 24 | 1u << 28;
// The address bytes are copied in both directions, from the block in build() and back in
// confirm(), so both must use this one size. The panel record is the first 15 bytes of a 32-byte
// buffer.
constexpr std::size_t kPanelRecordBytes = 15, kAddressBytes = 22;

// The entry the window edits and the controller whose page it hosts.
struct Reference {
    TransferEntry entry = TransferEntry::Destination;
    VADDR project = 0;
    // Borrowed from the caller of ChooseTransferAddress, so it must stay alive until the window is
    // closed.
    const PlcSetupDlgRecord* record = nullptr;
    // A copy, so nothing here alters the project's setup. For the source entry it holds the
    // scanner's own setup.
    uPLCSETUP destinationSetup{};
    // When this and second are both false on a destination entry, the project's first protocol is
    // the destination.
    bool internal = false;
    bool second = false;
};
// The window's callbacks take no context of their own and share this one object, which
// ChooseTransferAddress fills before the window runs.
Reference g_reference;

// --- the destination choice ----------------------------------------------------------

INT_PTR CALLBACK choiceProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG: {
        const auto project = TransferProject::Of(g_reference.project);
        // A block whose destination was never confirmed names none yet.
        const auto chosen = [](const sFASTTRANSFER* b) { return b != nullptr && b->destinationProtocol != 0 ? b : nullptr; };
        const sFASTTRANSFER* block = project ? chosen(project->signedBlock(false)) : nullptr;
        // The other signed block is consulted just when the first is absent or names no confirmed
        // destination.
        if (block == nullptr && project) block = chosen(project->signedBlock(true));
        std::string text = "Current Destination: ";
        if (block == nullptr) {
            text += "Not yet set";
        } else {
            const bool internal = block->destinationInternal == 1;
            text += internal ? kInternalText : kExternalText;
            const int chosen = internal ? kChooseInternal : kChooseExternal;
            // The present destination becomes the default button and gets the focus, so pressing
            // Enter keeps it.
            SendDlgItemMessage(dialog, chosen, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
            SetFocus(GetDlgItem(dialog, chosen));
        }
        SetDlgItemText(dialog, kCurrentDestination, text.c_str());
        // FALSE tells the dialog manager that the focus was set above; TRUE lets it pick the first
        // control when no destination is known yet.
        return block == nullptr ? TRUE : FALSE;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == kChooseInternal) EndDialog(dialog, 1);
        else if (LOWORD(wParam) == kChooseExternal) EndDialog(dialog, 2);
        else if (LOWORD(wParam) == IDCANCEL) EndDialog(dialog, 2);
        return TRUE;
    default:
        return FALSE;
    }
}

// --- choosing the controller ----------------------------------------------------------

// The hosted page's controller: its setup and driver file number; false
// when the project offers none.
bool chooseController(const TransferProject& project, const PlcSetupDlgRecord& record, WORD& driver) {
    if (g_reference.entry == TransferEntry::Source) {
        // Taken from the record of the open setup dialog, not from the project.
        g_reference.destinationSetup = *reinterpret_cast<const uPLCSETUP*>(record.plcSetup);
        driver = kScannerDriver;
        return true;
    }
    const auto second = project.secondProtocol();
    const auto internal = project.internalControllerEnabled() ? project.internalController() : std::nullopt;
    // A scanner in the second place cannot be its own destination; the first protocol is then the
    // other controller.
    const bool secondOther = second && second->protocol != kScannerProtocol;
    bool takeInternal = false;
    // The user is asked just when both kinds exist. Any result but 1 means external, including the
    // -1 of a dialog that could not be created.
    if (internal && second) takeInternal = DialogBoxParam(PluginModule(), MAKEINTRESOURCE(kChoiceDialog), nullptr, choiceProc, 0) == 1;
    else takeInternal = internal.has_value();
    if (takeInternal) {
        g_reference.internal = true;
        g_reference.destinationSetup = *internal->setup;
        driver = internal->driver;
    } else if (secondOther) {
        g_reference.second = true;
        g_reference.destinationSetup = *second->setup;
        driver = second->driver;
    } else {
        g_reference.destinationSetup = *project.firstSetup();
        driver = TransferDriverNumber(project.firstProtocol());
    }
    return driver != kNoDriver;
}

// --- the slave list --------------------------------------------------------------------

void fillSlaveList(HWND window) {
    HWND list = GetDlgItem(window, kSlaveList);
    if (list == nullptr) return;
    // The setup itself is read as the root record of the node list.
    const auto& root = *reinterpret_cast<const sNETNODEREC*>(&g_reference.destinationSetup);
    tagFIELDREC* field = hosted::Field();
    const bool multiple = (g_reference.destinationSetup.common.flags & kPlcSetupMultipleControllers) != 0;
    sNETNODEREC node;
    // The list is disabled when the setup has a single controller, when there is no field, or when
    // the node list is empty.
    if (!multiple || field == nullptr || !ExpGetNetNodeData(&root, FALSE, 0, &node)) {
        EnableWindow(list, FALSE);
        return;
    }
    // With FALSE the third argument is a running index, and the first failing call ends the list;
    // with TRUE it is a node key.
    for (DWORD index = 0; ExpGetNetNodeData(&root, FALSE, index, &node); ++index) {
        const WORD id = reinterpret_cast<const uPLCSETUP*>(&node)->common.nodeId;
        char text[16];
        // Ids below ten get a leading zero: 7 shows as 07, 12 as 12.
        std::snprintf(text, sizeof text, id < 10 ? "0%u" : "%u", static_cast<unsigned>(id));
        const LRESULT at = SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        // The text shows the controller's id, but the item carries the node key, which is what
        // selecting and slaveChosen() work with.
        SendMessage(list, CB_SETITEMDATA, static_cast<WPARAM>(at), node.nodeId);
    }
    // A stored key that the destination no longer has is replaced by the first node's key, so that
    // the selection below finds an entry.
    if (!ExpGetNetNodeData(&root, TRUE, field->address.record.nodeKey, &node) && ExpGetNetNodeData(&root, FALSE, 0, &node))
        field->address.record.nodeKey = node.nodeId;
    SelectCBItem(list, field->address.record.nodeKey);
}

// Moves the address to the chosen node and refreshes the page. A key that is negative or unknown
// to the node list leaves the address alone and puts the old selection back.
void slaveChosen(HWND window) {
    HWND list = GetDlgItem(window, kSlaveList);
    tagFIELDREC* field = hosted::Field();
    if (field == nullptr) return;
    const LONG key = GetCBSelectionData(list);
    sNETNODEREC node;
    const auto& root = *reinterpret_cast<const sNETNODEREC*>(&g_reference.destinationSetup);
    if (key >= 0 && ExpGetNetNodeData(&root, TRUE, static_cast<DWORD>(key), &node)) {
        field->address.record.nodeKey = static_cast<WORD>(key);
        hosted::RefreshPage();
    } else {
        SelectCBItem(list, field->address.record.nodeKey);
    }
}

// --- the window -------------------------------------------------------------------------

// Builds the window's contents; false closes it with the block unchanged.
bool build(HWND window) {
    const auto project = TransferProject::Of(g_reference.project);
    const PlcSetupDlgRecord* record = g_reference.record;
    if (!project || record == nullptr) return false;
    bool repaired = false;
    sFASTTRANSFER* block = project->block(repaired);
    if (block == nullptr) return false;
    if (repaired) MessageBox(window, "Incompatible data found in the additional file", "Datalogic", MB_OK | MB_ICONEXCLAMATION);

    tagFIELDREC* field = hosted::Field();
    field->display.numerator = field->display.denominator = 1;
    // The stored address must be in the field before fillSlaveList() runs, because that reads and
    // may replace its node key.
    const BYTE* entry = g_reference.entry == TransferEntry::Source ? block->source : block->destination;
    std::memcpy(field->address.bytes, entry, kAddressBytes);

    WORD driver = kNoDriver;
    // This has to come before the context and the slave list are set up, since both use the
    // destinationSetup it fills.
    if (!chooseController(*project, *record, driver)) return false;
    hosted::Context().nodeSetup = g_reference.destinationSetup;

    hosted::AddButtons(window, kButtonsY);
    // The internal controller gets no slave list; the list exists for the source and for external
    // destinations.
    if (!g_reference.internal) {
        hosted::AddControl(window, "ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 300, 170, 100, 100,
                           kSlaveList);
        hosted::AddControl(window, "Static", "Slave:", SS_RIGHT, 240, 174, 50, 30, kSlaveLabel);
        fillSlaveList(window);
    }
    return hosted::HostPage(window, driver);
}

// OK: the page's address into the entry, in both forms.
void confirm() {
    const auto project = TransferProject::Of(g_reference.project);
    tagFIELDREC* field = hosted::Field();
    bool repaired = false;
    sFASTTRANSFER* block = project ? project->block(repaired) : nullptr;
    if (block == nullptr || field == nullptr) return;
    BYTE panel[32] = {};
    BYTE bit = 0;
    // The conversion runs before anything is written, so if it fails the block keeps its old
    // address, and the two stored forms cannot disagree.
    if (!hosted::ConvertToPanel(panel, &bit, g_reference.destinationSetup)) return;
    const bool source = g_reference.entry == TransferEntry::Source;
    std::memcpy(source ? block->source : block->destination, field->address.bytes, kAddressBytes);
    std::memcpy(source ? block->sourcePanel : block->destinationPanel, panel, kPanelRecordBytes);
    (source ? block->sourceBit : block->destinationBit) = bit;
    // A second protocol is stored as 1 and 0, the internal controller as 2 and 1, the first
    // protocol as 2 and 0. The nonzero protocol is also what choiceProc() takes as the mark of a
    // confirmed destination, so 0 must stay unused. Editing the source leaves both values as they
    // were.
    if (!source) {
        block->destinationProtocol = g_reference.second ? 1 : 2;
        block->destinationInternal = g_reference.internal ? 1 : 0;
    }
}

void command(HWND window, int id, int code) {
    // One choice may bring both notifications; handling it twice merely stores the same key again.
    if (id == kSlaveList && (code == CBN_SELCHANGE || code == CBN_SELENDOK)) slaveChosen(window);
}

const hosted::Window kWindow{
    .layout = {.width = 420, .height = 230, .pageX = 8, .pageY = 8, .pageWidth = 400, .pageHeight = 150},
    .usage = kHostedUsage,
    .build = build,
    .confirm = confirm,
    .command = command,
};

}  // namespace

bool DestinationOffered(HWND dialog, const PlcSetupDlgRecord& record) {
    const auto project = TransferProject::Of(record.projectValue);
    // A second protocol counts even if it is the scanner, because chooseController() then falls
    // back to the first protocol.
    if (project && (project->secondProtocol() || project->internalControllerEnabled())) return true;
    MessageBox(dialog,
               "The panel is not configured to support the 'destination' yet!\n\rYou might find it neccessary to exit "
               "the Controller Setup (by clicking OK buttons)\n\rand/or to setup and save the project for settings to "
               "take efect.\n\rThen you can return and try again",
               "Problem found", MB_OK | MB_ICONEXCLAMATION);
    return false;
}

void ChooseTransferAddress(HWND, PlcSetupDlgRecord& record, TransferEntry entry) {
    // A second call would overwrite g_reference while the open window still uses it.
    if (hosted::IsOpen()) return;  // one Reference window at a time
    g_reference.entry = entry;
    g_reference.project = record.projectValue;
    g_reference.record = &record;
    // chooseController() sets these flags but does not clear them, so a value left from the last
    // run would be stored as the wrong destination.
    g_reference.internal = g_reference.second = false;
    hosted::Run(kWindow);
}

}  // namespace plc::datalogic
