// The panel manager's "Panel &Setup...": the panel setup sheet on working
// copies of the project's panel setup, panel model and report settings,
// taken over as one panel setup command. Beside it the driver reload and
// the network change that the setup commands ask for.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>

#include "NetworkFolder.h"
#include "shell/resource.h"
#include "controllers/KeptProtocolModule.h"
#include "mec/MECPlcDriver.h"
#include "model/chunks/ProjectChunks.h"
#include "model/fields/FieldDefaults.h"
#include "model/panel/PanelDisplayData.h"
#include "pageview/commands/SetupCmds.h"
#include "sSETUPNETINFO.h"
#include "setup/PanelSetupDlg.h"
#include "shell/controllers/AddressValidation.h"
#include "shell/document/DocumentChunks.h"
#include "shell/app/Managers.h"
#include "shell/app/PavimoApp.h"
#include "shell/document/PavimoDoc.h"
#include "shell/bars/PavimoStatusBar.h"
#include "shell/transfer/RomFileDecoder.h"
#include "kernel/objects/PanelWindow.h"
#include "win32/module.h"
#include "afxui/afxwin.h"

namespace {

constexpr const char* kNoPanelsFolder = "\"Panels\" folder does not exist in the Pavimo Installation folder.";
constexpr const char* kUnknownDriver = "Unknown";

// Bytes of a network node record the node list reads.
constexpr std::size_t kNodeProtocolAt = 50;
constexpr std::size_t kNodeSpecialAt = 62;
// The panel allows two protocols (capability bit 9), and a protocol code
// with this bit names the second.
constexpr WORD kTwoProtocolsBit = DISPLAY_CAP_DOUBLE_PROTOCOL;
constexpr WORD kSecondProtocolCode = 0x1000;

std::string ProgramFolder() {
    CString ini;
    if (CPavimoApp* app = PavGetApp()) app->GetIniFileName(ini);
    return std::filesystem::path(ini.GetString()).parent_path().string();
}

HWND MainWindow() { return AfxGetMainWnd() != nullptr ? AfxGetMainWnd()->m_hWnd : nullptr; }

// The first protocol's plug-in takes its defaults for the new setup.
void InitDefaults(HMODULE module, sPROJECT& project, uPLCSETUP& setup, tagFIELDREC* field) {
    MECPlcDriver driver(module);
    driver.InitPlcDefaults(&project.targetSetup, &setup, &setup, field, 2);
}

// The second protocol's setup as the reload found it, and the protocol
// (driver) number its record names.
struct SecondProtocolRecord {
    uPLCSETUP setup{};
    WORD protocolNumber = 0;
};

// Bytes of a network entry: the driver (protocol number) it is served by.
constexpr std::size_t kEntryProtocolAt = 50;
// The second protocol is served on every port of the panel.
constexpr BYTE kSecondOnAllPorts = 3;

// The protocol number of the network entry that a protocol code names (its
// low byte is the entry's key); none when the code names no entry of the
// project's network folder.
std::optional<WORD> RecordProtocolNumber(const sPROJECT& project, WORD protocolCode) {
    const WORD key = protocolCode & 0xFF;
    sNETNODEREC entry{};
    if (key == 0 || !ExpGetNetNodeData(&project.network, TRUE, key, &entry)) return std::nullopt;
    WORD number = 0;
    std::memcpy(&number, reinterpret_cast<const BYTE*>(&entry) + kEntryProtocolAt, sizeof number);
    return number;
}

// The document's second protocol follows the reload: a second protocol that
// was on gives up its network folder and goes off; one the new code uses goes
// on with the new record's protocol and a copy of its folder.
void SwitchSecondProtocol(const std::optional<SecondProtocolRecord>& record) {
    CPavimoDoc* document = PavGetCurrentDoc();
    CDocumentChunks* chunks = document != nullptr ? document->GetChunks() : nullptr;
    if (chunks == nullptr) return;
    CSecProtocolData& secondProtocol = chunks->secondProtocol;
    auto* folder = reinterpret_cast<sNETNODEREC*>(&secondProtocol.setup);
    if (secondProtocol.used != 0) {
        ExpDeleteNetworkFolder(folder);
        secondProtocol.used = 0;
    }
    if (!record) return;
    secondProtocol.used = 1;
    secondProtocol.multiPort = kSecondOnAllPorts;
    secondProtocol.controllerType = record->protocolNumber;
    ExpDuplicateNetworkFolder(folder, reinterpret_cast<const sNETNODEREC*>(&record->setup));
}

}  // namespace

BOOL PanelsFolderExists(const std::string& programFolder) {
    std::error_code error;
    return std::filesystem::is_directory(std::filesystem::path(programFolder) / "Panels", error) ? TRUE : FALSE;
}

std::vector<sNETNODEID> CPanelMgr::BuildNetNodeIds(const sPROJECT& project) {
    std::vector<sNETNODEID> nodes;
    HMODULE kept = controllers::KeptFirstProtocolModule().Get();
    for (WORD index = 0; index < project.network.childCount; ++index) {
        sNETNODEREC node{};
        if (!ExpGetNetNodeData(&project.network, FALSE, index, &node)) continue;
        const BYTE* bytes = reinterpret_cast<const BYTE*>(&node);
        sNETNODEID id{};
        const WORD protocol = static_cast<WORD>(bytes[kNodeProtocolAt] | (bytes[kNodeProtocolAt + 1] << 8));
        std::memcpy(id.data() + 0, &node.nodeId, sizeof node.nodeId);
        std::memcpy(id.data() + 2, &protocol, sizeof protocol);
        id[4] = bytes[kNodeSpecialAt] != 0 ? 1 : 0;
        uPLCSETUP setup{};
        HMODULE module = ResolveProtocolDriver(project, node.nodeId, setup, project.targetSetup.protocolNumber, kept);
        if (module == nullptr) {
            std::strncpy(reinterpret_cast<char*>(id.data() + 6), kUnknownDriver, 63);
        } else {
            MECPlcDriver driver(module);
            CString name;
            if (driver.GetDriverName(name)) std::strncpy(reinterpret_cast<char*>(id.data() + 6), name.GetString(), 63);
            sSETUPNETINFO info{};
            std::memcpy(&info, &project.network, std::min(sizeof info, sizeof project.network));
            char model[64] = {};
            if (driver.GetModelName(&info, node.nodeId, model, sizeof model)) {
                model[sizeof model - 1] = '\0';
                std::memcpy(id.data() + 70, model, std::strlen(model));
            }
            if (module != kept) FreeLibrary(module);
        }
        nodes.push_back(id);
    }
    return nodes;
}

BOOL CPanelMgr::ReloadProtocolDrivers(sPROJECT& project, WORD protocolCode) {
    const bool twoProtocols = (PanelWindow().display.capabilities & kTwoProtocolsBit) != 0;
    const bool second = twoProtocols && (protocolCode & kSecondProtocolCode) != 0;
    controllers::KeptProtocolModule& kept = controllers::KeptFirstProtocolModule();
    uPLCSETUP setup{};
    HMODULE module = ResolveProtocolDriver(project, protocolCode, setup, project.targetSetup.protocolNumber, kept.Get());
    if (module == nullptr) return TRUE;
    tagFIELDREC field{};
    model::GetDefaultFieldRecord(field);
    InitDefaults(module, project, setup, &field);
    model::SetDefaultFieldRecord(field);
    if (module != kept.Get()) kept.Keep(module);
    std::optional<SecondProtocolRecord> secondRecord;
    if (second) {
        SecondProtocolRecord loaded;
        const WORD secondCode = static_cast<WORD>((protocolCode & 0x0FFF) | 0x2000);
        if (HMODULE other = ResolveProtocolDriver(project, secondCode, loaded.setup, 0, kept.Get())) {
            InitDefaults(other, project, loaded.setup, nullptr);
            loaded.protocolNumber = RecordProtocolNumber(project, secondCode).value_or(MECPlcDriver(other).GetPlcType());
            secondRecord = loaded;
            if (other != kept.Get()) FreeLibrary(other);
        }
    }
    // The project's first protocol takes the new setup with a tree of its own.
    auto* folder = reinterpret_cast<sNETNODEREC*>(project.targetSetup.plcSetup);
    ExpDeleteNetworkFolder(folder);
    ExpDuplicateNetworkFolder(folder, reinterpret_cast<const sNETNODEREC*>(&setup));
    if (twoProtocols) SwitchSecondProtocol(secondRecord);
    // The project's protocol is the one its first record names.
    if (const auto number = RecordProtocolNumber(project, protocolCode)) project.targetSetup.protocolNumber = *number;
    return TRUE;
}

BOOL CPanelMgr::ApplyNetworkChange(sPROJECT& project, WORD protocolWord, BYTE networkEnabled, WORD panelCode) {
    ValidateAllAddresses(&project, protocolWord, CurrentAddressContext(project));
    if (networkEnabled != 0) return ReloadProtocolDrivers(project, panelCode);
    // The second protocol's node is looked for again in its setup.
    if (protocolWord == 2)
        if (CPavimoDoc* document = PavGetCurrentDoc())
            if (CDocumentChunks* chunks = document->GetChunks()) FindProtocolNetNode(&chunks->secondProtocol.setup);
    return TRUE;
}

void CPanelMgr::OnPanelSetup() {
    CPavimoDoc* document = PavGetCurrentDoc();
    if (document == nullptr || document->GetProject() == nullptr || document->GetChunks() == nullptr ||
        document->GetPanelModelChunk() == nullptr)
        return;
    document->CommitPendingEdits();
    const std::string folder = ProgramFolder();
    if (!PanelsFolderExists(folder)) {
        ::MessageBox(MainWindow(), kNoPanelsFolder, PavGetCaption(), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    sPROJECT& project = *document->GetProject();
    CDocumentChunks& chunks = *document->GetChunks();
    CTargetSetupData target(chunks.chunks.targetSetup);
    CPanelDisplayData panel(*document->GetPanelModelChunk());
    CPanelRPTData report(chunks.report);
    // The upload password reaches the sheet only; it is never logged.
    std::string password = UploadPasswordOf(project);
    setup::EthernetBlock ethernet{};
    std::memcpy(ethernet.data(), reinterpret_cast<const BYTE*>(&project) + kTcpIpBlockAt, kTcpIpBlockSize);
    WORD protocolCode = project.targetSetup.networkNode;
    std::vector<sNETNODEID> nodes = BuildNetNodeIds(project);

    setup::CPanelSetupDlg sheet(&target, &panel, &report, &ethernet, &nodes, &protocolCode, &password,
                                project.bitmapTable.bitmapCount != 0 ? TRUE : FALSE, AfxGetMainWnd());
    sheet.SetPanelsFolder(folder);
    sheet.SetDriverSize(static_cast<LONG>(model::PanelDriverSize()));
    // The command menu access lives in the project's panel model block, not
    // in the working copies: the sheet's OK writes it there at once.
    BYTE* modelBlock = model::GetPanelModelBlock(project);
    if (modelBlock != nullptr) sheet.SetCommandMenuByte(modelBlock[kPanelModelCommandMenuAt]);
    if (sheet.DoModal() != IDOK) return;
    if (modelBlock != nullptr && sheet.CommandMenuByte() != modelBlock[kPanelModelCommandMenuAt]) {
        modelBlock[kPanelModelCommandMenuAt] = sheet.CommandMenuByte();
        document->SetDataChanged(TRUE);
    }

    TcpIpBlock tcpIp{};
    std::memcpy(tcpIp.data(), ethernet.data(), tcpIp.size());
    // The project keeps the network settings a new or opened project on
    // that panel gets, so that it is saved as it is opened again.
    ApplyTcpIpDefaults(tcpIp, *panel.GetRecord());
    CPanelSetupCmd2::Changes changes;
    if (sheet.IsTargetSetupModified()) changes.targetSetup = &target;
    if (sheet.IsPanelModelModified()) changes.panelModel = &panel;
    if (sheet.IsPassthroughModified()) changes.report = &report;
    auto* command = new CPanelSetupCmd2(document, changes, tcpIp, password);
    document->BeginWaitCursor();
    {
        CString text;
        text.LoadString(IDS_PROCESSING_PANEL_SETUP);
        CStatusProgress progress(text, 0, 100);
        if (!document->DoCommand(command)) delete command;
    }
    document->EndWaitCursor();
    UpdateTouchLevel(nullptr);
}
