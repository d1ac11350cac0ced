// The controller setup dialog: model, node address, serial parameters,
// reserved-area mode and the list of configured network nodes, each edited in
// a node sub-dialog that runs the same dialog on a copy of the record.
#include "plcframework/SetupDialog.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "CommParameters.h"
#include "DialogWindowPlacement.h"
#include "ListComboHelpers.h"
#include "NetworkFolder.h"
#include "plcframework/DialogContext.h"
#include "plcframework/DriverTables.h"
#include "plcframework/PlcExports.h"
#include "plcframework/PluginModule.h"
#include "sNETNODEREC.h"
#include "win32/memory.h"
#include "win32/messagebox.h"
#include "win32/module.h"
#include "win32ui/controls.h"
#include "win32ui/dialog.h"
#include "win32ui/messages.h"
#include "win32ui/window.h"

namespace plc {
namespace {

constexpr UINT kModelNameBase = 300;
constexpr UINT kAskModelChange = 2501, kAskDeleteNode = 2504, kNoConfiguredNode = 2505;
constexpr UINT kAddressTaken = 2507, kNetworkAddressTaken = 2518;
constexpr UINT kQuestion = MB_YESNO | MB_ICONQUESTION, kRefusal = MB_ICONEXCLAMATION;
constexpr std::size_t kTargetNodeByte = 83;
constexpr int kKeyCount = 256;
constexpr WORD kLastNodeAddress = 256;
constexpr int kSetupTemplate = 500;

// The about-box library each open setup dialog holds until it ends.
std::map<HWND, HMODULE>& aboutLibraries() {
    static std::map<HWND, HMODULE> libraries;
    return libraries;
}

constexpr UINT kSpinStepMessage = 4056;

PlcSetupDlgRecord* recordOf(HWND dialog) { return static_cast<PlcSetupDlgRecord*>(GetDlgContext(dialog)); }
sNETNODEREC& rootOf(PlcSetupDlgRecord& record) { return *reinterpret_cast<sNETNODEREC*>(record.plcSetup); }
HWND item(HWND dialog, int id) { return GetDlgItem(dialog, id); }
bool has(HWND dialog, int id) { return item(dialog, id) != nullptr; }
void enable(HWND dialog, int id, bool on) {
    if (HWND control = item(dialog, id)) EnableWindow(control, on ? TRUE : FALSE);
}
void show(HWND dialog, int id, bool on) {
    if (HWND control = item(dialog, id)) ShowWindow(control, on ? SW_SHOW : SW_HIDE);
}
bool isListBox(HWND control) {
    char name[32] = {};
    GetClassName(control, name, sizeof name);
    return strcasecmp(name, "ListBox") == 0;
}
bool nodeDialog(const PlcSetupDlgRecord& record) { return (record.flags & kSetupNodeDialog) != 0; }
bool projectInUse(const PlcSetupDlgRecord& record) { return record.targetFlag != 0; }
int message(HWND dialog, const PlcSetupDlgRecord& record, UINT id, UINT flags) {
    return ShowDriverMessage(dialog, CaptionModuleOf(record), id, flags);
}

void endDialog(HWND dialog, INT_PTR result) {
    auto& libraries = aboutLibraries();
    if (const auto found = libraries.find(dialog); found != libraries.end()) {
        if (found->second) FreeLibrary(found->second);
        libraries.erase(found);
    }
    EndDialog(dialog, result);
}

// --- the model control --------------------------------------------------------

// Models whose names the family gives (not strings): each name an item
// whose data is the model id.
void fillNamedModels(HWND control, bool (*named)(WORD, std::string&)) {
    const bool list = isListBox(control);
    for (WORD model = 1; model <= driverDescription().modelCount; ++model) {
        std::string name;
        if (!named(model, name)) continue;
        const LRESULT at = SendMessage(control, list ? LB_ADDSTRING : CB_ADDSTRING, 0,
                                       reinterpret_cast<LPARAM>(name.c_str()));
        if (at >= 0) SendMessage(control, list ? LB_SETITEMDATA : CB_SETITEMDATA, static_cast<WPARAM>(at), model);
    }
}

void fillModels(HWND dialog) {
    HWND control = item(dialog, kSetupModel);
    if (control == nullptr) return;
    std::vector<LONG> table;
    for (WORD model = 1; model <= driverDescription().modelCount; ++model) table.push_back(model);
    table.push_back(kStringTableEnd);
    if (const auto named = driverDescription().hooks.modelName) {
        fillNamedModels(control, named);
        return;
    }
    if (isListBox(control)) SetLBStrings(control, kModelNameBase, table.data());
    else SetCBStrings(control, kModelNameBase, table.data());
}

void selectModel(HWND dialog, WORD model) {
    HWND control = item(dialog, kSetupModel);
    if (control == nullptr) return;
    if (isListBox(control)) SelectLBItem(control, model);
    else SelectCBItem(control, model);
}

// The selected model id, 0 for none.
WORD selectedModel(HWND dialog) {
    HWND control = item(dialog, kSetupModel);
    if (control == nullptr) return 0;
    const LONG data = isListBox(control) ? GetLBSelectionData(control) : GetCBSelectionData(control);
    return data > 0 ? static_cast<WORD>(data) : WORD{0};
}

std::string modelText(HWND dialog, WORD model) {
    HWND control = item(dialog, kSetupModel);
    char text[256] = {};
    if (control == nullptr) {
        std::string name;
        if (const auto named = driverDescription().hooks.modelName) return named(model, name) ? name : std::string();
        return LoadDriverString(kModelNameBase + model);
    }
    const BOOL found = isListBox(control) ? GetLBStringForSelectionData(control, model, text)
                                          : GetCBStringForSelectionData(control, model, text);
    return found ? std::string(text) : std::string();
}

// --- showing and reading the settings ----------------------------------------

void showSettings(HWND dialog, PlcSetupDlgRecord& record) {
    const uPLCSETUP& setup = RecordSetup(record);
    const bool subDialog = nodeDialog(record);
    const bool multiple = (setup.common.flags & kPlcSetupMultipleControllers) != 0;
    show(dialog, kSetupComm, !subDialog);
    show(dialog, kSetupMultiple, (record.flags & kSetupHideMultiple) == 0);
    if (const BYTE at = driverDescription().variants.setup.rdaModeByte) {
        CheckRadioButton(dialog, kSetupRdaNew, kSetupRdaOld, setup.bytes[at] == 0 ? kSetupRdaNew : kSetupRdaOld);
        enable(dialog, kSetupRdaNew, !subDialog);
        enable(dialog, kSetupRdaOld, !subDialog);
    }
    selectModel(dialog, setup.common.model);
    if (has(dialog, kSetupNode)) SetDlgItemInt(dialog, kSetupNode, setup.common.nodeId & 0x7FFF, FALSE);
    enable(dialog, kSetupModel, !multiple);
    enable(dialog, kSetupNode, !multiple);
    if (const BYTE at = driverDescription().variants.setup.multipointWord) {
        const bool multipoint = (setup.bytes[at] | setup.bytes[at + 1]) != 0;
        CheckDlgButton(dialog, kSetupOption, multipoint ? BST_CHECKED : BST_UNCHECKED);
        enable(dialog, kSetupOption, !subDialog);
        enable(dialog, kSetupMultiple, multipoint);
        enable(dialog, kSetupNode, multipoint && !multiple);
    }
    if (const auto hook = driverDescription().setupDialog.show) hook(dialog, record);
}

// The line's multipoint choice, given to every configured controller.
void applyMultipoint(HWND dialog, PlcSetupDlgRecord& record, BYTE at) {
    const BYTE on = IsDlgButtonChecked(dialog, kSetupOption) ? 1 : 0;
    uPLCSETUP& setup = RecordSetup(record);
    setup.bytes[at] = on;
    setup.bytes[at + 1] = 0;
    if (nodeDialog(record)) return;
    sNETNODEREC node;
    for (DWORD index = 0; ExpGetNetNodeData(&rootOf(record), FALSE, index, &node); ++index) {
        auto& child = *reinterpret_cast<uPLCSETUP*>(&node);
        if (child.bytes[at] == on && child.bytes[at + 1] == 0) continue;
        child.bytes[at] = on;
        child.bytes[at + 1] = 0;
        ExpRegisterNetNodeData(&rootOf(record), &node);
    }
}

void applySettings(HWND dialog, PlcSetupDlgRecord& record) {
    uPLCSETUP& setup = RecordSetup(record);
    if (const BYTE at = driverDescription().variants.setup.rdaModeByte; at != 0 && has(dialog, kSetupRdaNew))
        setup.bytes[at] = IsDlgButtonChecked(dialog, kSetupRdaNew) ? 0 : 1;
    if (const WORD model = selectedModel(dialog)) setup.common.model = model;
    if (has(dialog, kSetupNode)) {
        const WORD model = setup.common.model;
        UINT node = GetDlgItemInt(dialog, kSetupNode, nullptr, FALSE);
        if (node < GetModelMinNode(model) || node > GetModelMaxNode(model)) node = GetDefaultPlcNode(model);
        setup.common.nodeId = static_cast<WORD>(node);
        setup.common.flags |= kPlcSetupNodeIdSet;
    }
    if (const BYTE at = driverDescription().variants.setup.multipointWord; at != 0 && has(dialog, kSetupOption))
        applyMultipoint(dialog, record, at);
    if (const auto hook = driverDescription().setupDialog.apply) hook(dialog, record);
}

// --- the node list ---------------------------------------------------------------

std::vector<sNETNODEREC> nodesOf(const sNETNODEREC& root) {
    std::vector<sNETNODEREC> nodes;
    sNETNODEREC node;
    for (DWORD index = 0; ExpGetNetNodeData(&root, FALSE, index, &node); ++index) nodes.push_back(node);
    return nodes;
}

void fillNodeList(HWND dialog, PlcSetupDlgRecord& record) {
    HWND list = item(dialog, kSetupNodeList);
    if (list == nullptr) return;
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    for (const sNETNODEREC& node : nodesOf(rootOf(record))) {
        const auto& setup = *reinterpret_cast<const uPLCSETUP*>(&node);
        char head[64] = {};
        if (const auto hook = driverDescription().setupDialog.nodeListHead) hook(setup, head, sizeof head);
        else std::snprintf(head, sizeof head, setup.common.nodeId < 10 ? "0%u" : "%u", setup.common.nodeId);
        head[sizeof head - 1] = '\0';
        const std::string line = std::string(head) + "\t" + modelText(dialog, setup.common.model);
        const LRESULT index = SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
        SendMessage(list, LB_SETITEMDATA, static_cast<WPARAM>(index), node.nodeId);
    }
    enable(dialog, kSetupNodeList, SendMessage(list, LB_GETCOUNT, 0, 0) > 0);
    SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    enable(dialog, kSetupAdd, true);
    enable(dialog, kSetupModify, false);
    enable(dialog, kSetupDelete, false);
}

void setMultiple(HWND dialog, PlcSetupDlgRecord& record) {
    const bool on = (RecordSetup(record).common.flags & kPlcSetupMultipleControllers) != 0;
    CheckDlgButton(dialog, kSetupMultiple, on ? BST_CHECKED : BST_UNCHECKED);
    showSettings(dialog, record);
    if (on) {
        if (has(dialog, kSetupAdd)) XDialogFold(dialog, kSetupAdd, FALSE, FALSE, nullptr);
        fillNodeList(dialog, record);
        return;
    }
    if (has(dialog, kSetupModel)) XDialogFold(dialog, kSetupModel, FALSE, TRUE, nullptr);
    for (const int id : {kSetupAdd, kSetupDelete, kSetupModify, kSetupNodeList}) enable(dialog, id, false);
}

LONG selectedKey(HWND dialog) {
    HWND list = item(dialog, kSetupNodeList);
    if (list == nullptr) return -1;
    const LRESULT index = SendMessage(list, LB_GETCURSEL, 0, 0);
    return index < 0 ? -1 : static_cast<LONG>(SendMessage(list, LB_GETITEMDATA, static_cast<WPARAM>(index), 0));
}

bool sameNetworkAddress(const uPLCSETUP& a, const uPLCSETUP& b) {
    if (const auto hook = driverDescription().setupDialog.sameNetworkAddress) return hook(a, b);
    return std::memcmp(a.bytes + 3, b.bytes + 3, 4) == 0;
}

// Whether the node may join the list; a network-address family may move its
// node address up to the next free one.
bool acceptNode(HWND dialog, const PlcSetupDlgRecord& parent, uPLCSETUP& node, bool modify) {
    std::vector<sNETNODEREC> others = nodesOf(*reinterpret_cast<const sNETNODEREC*>(parent.plcSetup));
    if (modify) std::erase_if(others, [&](const sNETNODEREC& n) { return n.nodeId == node.common.nodeKey; });
    const auto setupOf = [](const sNETNODEREC& n) -> const uPLCSETUP& { return *reinterpret_cast<const uPLCSETUP*>(&n); };
    if (driverDescription().variants.setup.nodeAddressCheck == NodeAddressCheck::NodeAddress) {
        for (const auto& other : others)
            if (setupOf(other).common.nodeId == node.common.nodeId) {
                message(dialog, parent, kAddressTaken, kRefusal);
                return false;
            }
        return true;
    }
    for (const auto& other : others)
        if (sameNetworkAddress(setupOf(other), node)) {
            message(dialog, parent, kNetworkAddressTaken, kRefusal);
            return false;
        }
    for (bool moved = true; moved;) {
        moved = false;
        for (const auto& other : others) {
            if (setupOf(other).common.nodeId != node.common.nodeId) continue;
            if (node.common.nodeId >= kLastNodeAddress) {
                message(dialog, parent, kAddressTaken, kRefusal);
                return false;
            }
            ++node.common.nodeId;
            moved = true;
            break;
        }
    }
    return true;
}

PlcSetupDlgRecord subRecord(const PlcSetupDlgRecord& parent) {
    PlcSetupDlgRecord copy = parent;
    copy.flags |= kSetupNodeDialog | kSetupHideMultiple;
    copy.targetFlag = 0;
    return copy;
}

void giveRdaMode(HWND dialog, uPLCSETUP& node) {
    const BYTE at = driverDescription().variants.setup.rdaModeByte;
    if (at != 0 && has(dialog, kSetupRdaNew)) node.bytes[at] = IsDlgButtonChecked(dialog, kSetupRdaNew) ? 0 : 1;
}

// The panel's own settings, the same for every controller it talks to.
void givePanelBytes(const uPLCSETUP& setup, uPLCSETUP& node) {
    const DWORD bytes = driverDescription().variants.setup.panelBytes;
    for (int at = 3; at < 32; ++at)
        if (bytes & (1u << at)) node.bytes[at] = setup.bytes[at];
}

void modifyNode(HWND dialog, PlcSetupDlgRecord& record) {
    const LONG key = selectedKey(dialog);
    PlcSetupDlgRecord copy = subRecord(record);
    auto& node = *reinterpret_cast<sNETNODEREC*>(copy.plcSetup);
    if (key < 0 || !ExpGetNetNodeData(&rootOf(record), TRUE, static_cast<DWORD>(key), &node)) return;
    giveRdaMode(dialog, RecordSetup(copy));
    if (!RunPlcSetupDialog(dialog, &copy)) return;
    if (!acceptNode(dialog, record, RecordSetup(copy), true)) return;
    ExpRegisterNetNodeData(&rootOf(record), &node);
    fillNodeList(dialog, record);
}

// Whether the node list has room for one more node; it says so when not.
bool roomForNode(HWND dialog, PlcSetupDlgRecord& record) {
    const WORD most = driverDescription().variants.setup.maxNodes;
    if (most == 0 || nodesOf(rootOf(record)).size() < most) return true;
    char text[64];
    std::snprintf(text, sizeof text, "No more than %d slaves allowed", most);
    MessageBox(dialog, text, "Warning", MB_OK | MB_ICONEXCLAMATION);
    return false;
}

void addNode(HWND dialog, PlcSetupDlgRecord& record) {
    PlcSetupDlgRecord copy = subRecord(record);
    copy.flags |= kSetupNewNode;
    uPLCSETUP& node = RecordSetup(copy);
    node.common.nodeCount = 0;
    node.common.nodeList = 0;
    node.common.flags &= static_cast<BYTE>(~kPlcSetupMultipleControllers);
    if (!RunPlcSetupDialog(dialog, &copy)) return;
    if (!roomForNode(dialog, record)) return;
    std::vector<bool> taken(kKeyCount, false);
    for (const auto& other : nodesOf(rootOf(record)))
        if (other.nodeId < kKeyCount) taken[other.nodeId] = true;
    int key = node.common.nodeId < kKeyCount && !taken[node.common.nodeId] ? node.common.nodeId : -1;
    for (int candidate = 0; key < 0 && candidate < kKeyCount; ++candidate)
        if (!taken[candidate]) key = candidate;
    if (key < 0) return;
    node.common.nodeKey = static_cast<WORD>(key);
    if (!acceptNode(dialog, record, node, false)) return;
    if (const auto hook = driverDescription().setupDialog.nodeAdded) hook(copy, node);
    ExpRegisterNetNodeData(&rootOf(record), reinterpret_cast<const sNETNODEREC*>(&node));
    fillNodeList(dialog, record);
}

void deleteNode(HWND dialog, PlcSetupDlgRecord& record) {
    const LONG key = selectedKey(dialog);
    sNETNODEREC node;
    if (key < 0 || !ExpGetNetNodeData(&rootOf(record), TRUE, static_cast<DWORD>(key), &node)) return;
    if (message(dialog, record, kAskDeleteNode, kQuestion) != IDYES) return;
    ExpDeleteNetNodeData(&rootOf(record), static_cast<WORD>(key));
    fillNodeList(dialog, record);
}

// --- commands ----------------------------------------------------------------------

void changeModel(HWND dialog, PlcSetupDlgRecord& record) {
    const WORD model = selectedModel(dialog);
    if (model == 0) return;
    uPLCSETUP& setup = RecordSetup(record);
    if (projectInUse(record) && message(dialog, record, kAskModelChange, kQuestion) != IDYES) {
        selectModel(dialog, setup.common.model);
        return;
    }
    setup.common.model = model;
    if (!nodeDialog(record)) setup.common.nodeId = GetDefaultPlcNode(model);
    auto* target = projectInUse(record) ? reinterpret_cast<sTARGSETUP*>(record.target) : nullptr;
    InitPlcDefaults(target, nullptr, &setup, reinterpret_cast<tagFIELDREC*>(record.field), 3);
    showSettings(dialog, record);
    applySettings(dialog, record);
    showSettings(dialog, record);
}

void openCommParameters(HWND dialog, PlcSetupDlgRecord& record) {
    const std::span<BYTE> table = win32::resolve(record.baudRateNames, 10 * sizeof(VADDR));
    LPCSTR names[10] = {};
    for (std::size_t i = 0; i < 10 && table.size() >= 10 * sizeof(VADDR); ++i) {
        VADDR text;
        std::memcpy(&text, table.data() + i * sizeof(VADDR), sizeof text);
        names[i] = win32::resolveAs<const char>(text);
        if (names[i] == nullptr) names[i] = "";
    }
    const auto& variants = driverDescription().variants;
    sCOMMPARAMS params{&RecordSetup(record).common.serial, 0, names, variants.setup.lowestBaudIndex,
                       variants.setup.highestBaudIndex};
    ExecCommParameters(dialog, &params);
}

bool nodeListEmpty(const uPLCSETUP& setup) { return setup.common.nodeList == 0 || setup.common.nodeCount == 0; }

void pressOk(HWND dialog, PlcSetupDlgRecord& record) {
    applySettings(dialog, record);
    uPLCSETUP& setup = RecordSetup(record);
    if (has(dialog, kSetupNodeList) && IsDlgButtonChecked(dialog, kSetupMultiple) &&
        (setup.common.flags & kPlcSetupMultipleControllers)) {
        if (nodeListEmpty(setup)) {
            message(dialog, record, kNoConfiguredNode, kRefusal);
            return;
        }
        for (sNETNODEREC node : nodesOf(rootOf(record))) {
            giveRdaMode(dialog, *reinterpret_cast<uPLCSETUP*>(&node));
            givePanelBytes(setup, *reinterpret_cast<uPLCSETUP*>(&node));
            ExpRegisterNetNodeData(&rootOf(record), &node);
        }
    }
    endDialog(dialog, 1);
}

void onCommand(HWND dialog, PlcSetupDlgRecord& record, int id, int code) {
    if (const auto hook = driverDescription().setupDialog.command; hook && hook(dialog, record, id, code)) return;
    uPLCSETUP& setup = RecordSetup(record);
    switch (id) {
    case IDOK: pressOk(dialog, record); return;
    case IDCANCEL: endDialog(dialog, 0); return;
    case kSetupComm: openCommParameters(dialog, record); return;
    case kSetupModel:
        if (code == CBN_SELCHANGE) changeModel(dialog, record);
        return;
    case kSetupMultiple:
        if (IsDlgButtonChecked(dialog, kSetupMultiple)) setup.common.flags |= kPlcSetupMultipleControllers;
        else setup.common.flags &= static_cast<BYTE>(~kPlcSetupMultipleControllers);
        setMultiple(dialog, record);
        return;
    case kSetupOption:
    case kSetupOptionOff:
        applySettings(dialog, record);
        showSettings(dialog, record);
        if (!IsDlgButtonChecked(dialog, kSetupOption) && IsDlgButtonChecked(dialog, kSetupMultiple)) {
            setup.common.flags &= static_cast<BYTE>(~kPlcSetupMultipleControllers);
            setMultiple(dialog, record);
        }
        return;
    case kSetupNodeList:
        if (code == LBN_SELCHANGE || code == LBN_SELCANCEL) {
            const bool selected = code == LBN_SELCHANGE && selectedKey(dialog) >= 0;
            enable(dialog, kSetupModify, selected);
            enable(dialog, kSetupDelete, selected);
        } else if (code == LBN_DBLCLK) {
            PostMessage(dialog, WM_COMMAND, kSetupModify, reinterpret_cast<LPARAM>(item(dialog, kSetupModify)));
        }
        return;
    case kSetupModify: modifyNode(dialog, record); return;
    case kSetupAdd: addNode(dialog, record); return;
    case kSetupDelete: deleteNode(dialog, record); return;
    default: return;
    }
}

INT_PTR onInit(HWND dialog, PlcSetupDlgRecord* record) {
    aboutLibraries()[dialog] = LoadLibrary("PavAbout.dll");
    if (record == nullptr || SetDlgContext(dialog, record) != 0) {
        endDialog(dialog, 0);
        return 0;
    }
    CenterDialogBox(dialog);
    fillModels(dialog);
    uPLCSETUP& setup = RecordSetup(*record);
    if ((setup.common.flags & kPlcSetupNodeIdSet) == 0) {
        setup.common.nodeId = record->target[kTargetNodeByte];
        setup.common.flags |= kPlcSetupNodeIdSet;
    }
    setMultiple(dialog, *record);
    return 0;
}

// --- the node selection dialog -----------------------------------------------------

std::string nodeLine(const uPLCSETUP& node) {
    char text[128] = {};
    if (const auto hook = driverDescription().setupDialog.nodeText) hook(node, text, sizeof text);
    else std::snprintf(text, sizeof text, "%u", node.common.nodeId & 0x7FFF);
    return text;
}

INT_PTR NodeSelectProc(HWND dialog, UINT messageId, WPARAM wParam, LPARAM lParam) {
    switch (messageId) {
    case WM_INITDIALOG: {
        CenterDialogBox(dialog);
        auto* context = reinterpret_cast<NodeSelectContext*>(lParam);
        if (context == nullptr || SetDlgContext(dialog, context) != 0) {
            EndDialog(dialog, 0);
            return 0;
        }
        HWND list = item(dialog, kNodeSelectList);
        const auto& root = *reinterpret_cast<const sNETNODEREC*>(&context->setup);
        sNETNODEREC node;
        for (DWORD index = 0; index < context->setup.common.nodeCount; ++index) {
            if (!ExpGetNetNodeData(&root, FALSE, index, &node)) continue;
            const std::string line = nodeLine(*reinterpret_cast<const uPLCSETUP*>(&node));
            const LRESULT at = SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
            SendMessage(list, CB_SETITEMDATA, static_cast<WPARAM>(at), node.nodeId);
        }
        SendMessage(list, CB_SETCURSEL, 0, 0);
        return 1;
    }
    case WM_COMMAND: {
        if (HIWORD(wParam) != 0) return 0;
        auto* context = static_cast<NodeSelectContext*>(GetDlgContext(dialog));
        if (LOWORD(wParam) == IDOK && context) {
            // With no node to choose OK ends as Cancel: a caller never gets
            // success without a node key.
            HWND list = item(dialog, kNodeSelectList);
            const LRESULT at = SendMessage(list, CB_GETCURSEL, 0, 0);
            if (at < 0) {
                EndDialog(dialog, 0);
                return 0;
            }
            context->chosenKey = static_cast<LONG>(SendMessage(list, CB_GETITEMDATA, static_cast<WPARAM>(at), 0));
            EndDialog(dialog, 1);
        } else if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, 0);
        }
        return 0;
    }
    case WM_CLOSE:
        PostMessage(dialog, WM_COMMAND, IDCANCEL, 0);
        return 0;
    default:
        return 0;
    }
}

}  // namespace

INT_PTR PLCSetupDialogProc(HWND dialog, UINT messageId, WPARAM wParam, LPARAM lParam) {
    switch (messageId) {
    case WM_INITDIALOG:
        return onInit(dialog, reinterpret_cast<PlcSetupDlgRecord*>(lParam));
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        const bool leftAlone = id == 535 || (id >= 547 && id <= 556);
        if (leftAlone && id != driverDescription().setupDialog.ownCommand) return 0;
        if (PlcSetupDlgRecord* record = recordOf(dialog)) onCommand(dialog, *record, id, HIWORD(wParam));
        return 0;
    }
    case kSpinStepMessage: {
        const auto spin = driverDescription().setupDialog.spin;
        if (spin == nullptr) return 0;
        // Other directions only refresh: there is nothing to step.
        if (lParam == 0 || lParam == 1) spin(dialog, GetDlgCtrlID(reinterpret_cast<HWND>(wParam)), lParam == 0);
        return 1;
    }
    case WM_CLOSE:
        PostMessage(dialog, WM_COMMAND, IDCANCEL, reinterpret_cast<LPARAM>(item(dialog, IDCANCEL)));
        return 0;
    default:
        return 0;
    }
}

BOOL RunPlcSetupDialog(HWND owner, PlcSetupDlgRecord* record) {
    if (record == nullptr || record->size != sizeof(PlcSetupDlgRecord)) return FALSE;
    const INT_PTR result = DialogBoxParam(PluginModule(), MAKEINTRESOURCE(kSetupTemplate), owner, PLCSetupDialogProc,
                                          reinterpret_cast<LPARAM>(record));
    return result == 1 ? TRUE : FALSE;
}

INT_PTR ExecNodeSelectDlg(HWND owner, HINSTANCE module, NodeSelectContext* context) {
    const INT_PTR result = DialogBoxParam(module ? module : PluginModule(), "PLCSELECT", owner, NodeSelectProc,
                                          reinterpret_cast<LPARAM>(context));
    return result == 1 ? 1 : 0;
}

long SetupNumberIn(HWND dialog, int id) {
    char text[32] = {};
    GetDlgItemText(dialog, id, text, sizeof text);
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return end == text ? -1 : value;
}

void SetSetupNumber(HWND dialog, int id, long value) {
    char text[32] = {};
    std::snprintf(text, sizeof text, "%ld", value);
    SetDlgItemText(dialog, id, text);
}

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

}  // namespace plc
