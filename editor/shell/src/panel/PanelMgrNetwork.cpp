// "&Network Setup...": the panel manager's way into the network setup, with
// what the editor gives its dialogs (drivers, controller choice, the pair
// checks) and the network setup command through the document.
#include <cstring>

#include "NetworkFolder.h"
#include "mec/CPlcInfo.h"
#include "mec/CPlcInfoList.h"
#include "mec/MECPlcDriver.h"
#include "model/panel/SecProtocolData.h"
#include "confignetwork/NetworkNodes.h"
#include "networkdialogs/NetworkSetup.h"
#include "pageview/commands/SetupCmds.h"
#include "projectdlg/SelectControllerDlg.h"
#include "shell/document/DocumentChunks.h"
#include "shell/app/Managers.h"
#include "shell/app/PavimoApp.h"
#include "shell/document/PavimoDoc.h"
#include "shell/project/ProjectData.h"
#include "uPLCSETUP.h"

CSelectControllerDlg::Services ControllerSelectServices(sPROJECT* project);
bool ProjectFieldsUseSecondProtocol(CDocumentChunks& chunks);


namespace {

constexpr DWORD kFeatureNetwork = 0x02;

CControllerMgr* controllerManager() { return g_pProjectMgr != nullptr ? g_pProjectMgr->GetControllerMgr() : nullptr; }

// The model name of a node's controller: the plug-in's answer for the
// record, else the first of its models.
std::string modelNameOf(MECPlcDriver& driver, const sSETUPNETINFO& record) {
    char name[260] = {};
    sSETUPNETINFO copy = record;
    driver.GetModelName(&copy, copy.model, name, sizeof name);
    if (name[0] != 0) return name;
    int ids[256] = {};
    char names[4096] = {};
    uPLCSETUP setup{};
    std::memcpy(&setup, &record, sizeof setup < sizeof record ? sizeof setup : sizeof record);
    if (driver.GetModelIDandNameArrays(&setup, ids, names) > 0) return names;
    return {};
}

NetworkDialogServices dialogServices(CPavimoDoc& document) {
    sPROJECT* project = document.GetProject();
    NetworkDialogServices services;
    CControllerMgr* controllers = controllerManager();
    CPlcInfoList* drivers = controllers != nullptr ? &controllers->GetPlcInfoList() : nullptr;
    auto infoOf = [drivers](WORD code) -> CPlcInfo* {
        return drivers != nullptr ? drivers->FindVersion(static_cast<unsigned char>(code & 0xFF)) : nullptr;
    };
    services.drivers = [infoOf](const sSETUPNETINFO& record) -> std::optional<network::DriverNames> {
        CPlcInfo* info = infoOf(record.projectCodeLow);
        if (info == nullptr) return std::nullopt;
        MECPlcDriver driver;
        network::DriverNames names{info->GetName().GetString(), {}};
        if (driver.LoadDriver(info) && driver.IsValid()) names.model = modelNameOf(driver, record);
        driver.FreeDrivers();
        return names;
    };
    services.node.driverName = [infoOf](WORD code) -> std::optional<std::string> {
        if (CPlcInfo* info = infoOf(code)) return std::string(info->GetName().GetString());
        return std::nullopt;
    };
    services.node.doubleProtocolCapable = [infoOf](WORD code) {
        CPlcInfo* info = infoOf(code);
        return info != nullptr && info->IsDProto() != 0;
    };
    services.node.internalControllerOption = controllers != nullptr && controllers->IsInternalControllerEnabled() != 0;
    services.node.doubleProtocolPanel = model::PanelHasDoubleProtocol();
    services.node.fieldsUseSecondNode = [&document] {
        CDocumentChunks* chunks = document.GetChunks();
        return chunks != nullptr && ProjectFieldsUseSecondProtocol(*chunks);
    };
    services.node.pairCheck = [controllers](WORD first, WORD second, bool, int kind, int order) {
        CString message;
        if (controllers == nullptr || controllers->CheckNetworkPair(first, second, kind, order, &message)) return std::string();
        return std::string(message.GetString());
    };
    services.node.chooseController = [drivers, project](HWND, sSETUPNETINFO& record, sTARGSETUP& target, bool second) {
        if (drivers == nullptr) return false;
        uPLCSETUP setup{};
        std::memcpy(&setup, &record, sizeof setup < sizeof record ? sizeof setup : sizeof record);
        CSelectControllerDlg dialog(drivers, record.projectCodeLow, &target, &setup, second ? TRUE : FALSE,
                                    ControllerSelectServices(project), AfxGetMainWnd());
        if (dialog.DoModal() != IDOK || dialog.GetChosenCode() == 0) return false;
        // The record takes the chosen driver's 64-byte setup; its key and its
        // folder (count, block, bit 0) stay the node's, so that setup bytes
        // never pose as a block of node records.
        const sSETUPNETINFO kept = record;
        const uPLCSETUP& chosen = dialog.GetWorkingSetup();
        static_assert(sizeof chosen >= sizeof record);
        std::memcpy(&record, &chosen, sizeof record);
        record.nodeKey = kept.nodeKey;
        record.nodeCount = kept.nodeCount;
        record.nodeList = kept.nodeList;
        record.flags = static_cast<BYTE>((record.flags & ~network::kFolderBit) | (kept.flags & network::kFolderBit));
        record.projectCode = dialog.GetChosenCode();
        record.projectCodeLow = static_cast<BYTE>(dialog.GetChosenCode());
        target = dialog.GetTargetSetup();
        return true;
    };
    services.rekeyForExport = [](sNETCONFIG& network) { network::RekeyNodeSubRecords(network.root); };
    services.project = g_hProject;
    return services;
}

// The project's second protocol, for the double-protocol servers of a new
// network.
class EditorSecondProtocol : public network::SecondProtocolHost {
public:
    explicit EditorSecondProtocol(CPavimoDoc& document) : document_(document) {}
    bool DoubleProtocolInUse() override {
        CDocumentChunks* chunks = document_.GetChunks();
        return chunks != nullptr && model::PanelHasDoubleProtocol() && chunks->secondProtocol.IsInUse();
    }
    WORD SecondProtocolCode() override {
        CDocumentChunks* chunks = document_.GetChunks();
        return chunks != nullptr ? chunks->secondProtocol.controllerType : 0;
    }
    bool CopySecondProtocolSetup(sNETNODEREC& out) override {
        CDocumentChunks* chunks = document_.GetChunks();
        if (chunks == nullptr) return false;
        static_assert(sizeof chunks->secondProtocol.setup == sizeof(sNETNODEREC));
        sNETNODEREC setup{};
        std::memcpy(&setup, &chunks->secondProtocol.setup, sizeof setup);
        return ExpDuplicateNetworkFolder(&out, &setup) != FALSE;
    }
    bool NetworkAcceptsControllers(bool serial) override {
        CControllerMgr* controllers = controllerManager();
        return controllers == nullptr ||
               controllers->CheckNetworkControllers(firstProtocol(), SecondProtocolCode(), serial ? TRUE : FALSE) != FALSE;
    }
    bool NetworkAcceptsPair(int medium) override {
        CControllerMgr* controllers = controllerManager();
        CString message;
        return controllers == nullptr ||
               controllers->CheckNetworkPair(firstProtocol(), SecondProtocolCode(), medium, 1, &message) != FALSE;
    }
    void ShowMessage(const std::string& text) override {
        CWnd* main = AfxGetMainWnd();
        ::MessageBox(main != nullptr ? main->m_hWnd : nullptr, text.c_str(), nullptr, MB_OK | MB_ICONEXCLAMATION);
    }

private:
    WORD firstProtocol() {
        sPROJECT* project = document_.GetProject();
        return project != nullptr ? static_cast<WORD>(project->targetSetup.protocolNumber & 0xFF) : 0;
    }
    CPavimoDoc& document_;
};

class EditorNetworkSetup : public NetworkSetupHost {
public:
    explicit EditorNetworkSetup(CPavimoDoc& document) : document_(document) {}
    sPROJECT* Project() override { return document_.GetProject(); }
    CWnd* MainWindow() override { return AfxGetMainWnd(); }
    NetworkDialogServices DialogServices() override { return dialogServices(document_); }
    network::SecondProtocolHost* SecondProtocol() override { return &second_; }

    bool ExecuteNetworkSetup(const sNETSETUPDATA& data) override {
        sPROJECT& project = *document_.GetProject();
        NetworkSettings settings;
        std::memcpy(settings.networkRecord.data(), &data.network, kNetworkRecordSize);
        std::memcpy(&settings.networkWord, reinterpret_cast<const BYTE*>(&data.network) + kNetworkRecordSize,
                    sizeof settings.networkWord);
        settings.networkByte = reinterpret_cast<const BYTE*>(&data.network)[kNetworkRecordSize + 2];
        settings.targetSetup = data.target;
        std::memcpy(settings.tcpIp.data(), &data.tcpIp, settings.tcpIp.size());
        // The target setup is copied into the project as it is: the project
        // gets a first-protocol tree of its own, and its old one is freed.
        sNETNODEREC& setup = network::FirstProtocolSetupOf(settings.targetSetup);
        const sNETNODEREC working = setup;
        if (network::IsFolder(working) && !ExpDuplicateNetworkFolder(&setup, &working)) return false;
        const sNETNODEREC old = network::FirstProtocolSetupOf(project.targetSetup);
        auto* command = new CNetNodeSetupCmd(&document_, settings);
        if (!document_.DoCommand(command)) {
            delete command;
            if (network::IsFolder(working)) ExpDeleteNetworkFolder(&setup);
            return false;
        }
        sNETNODEREC released = old;
        if (network::IsFolder(released) && released.children != setup.children) ExpDeleteNetworkFolder(&released);
        return true;
    }
    void RefreshNetworkViews() override { document_.UpdateAllViews(nullptr); }
    void MarkModified() override { document_.SetModifiedFlag(TRUE); }

private:
    CPavimoDoc& document_;
    EditorSecondProtocol second_{document_};
};

}  // namespace

void CPanelMgr::OnNetworkSetup() {
    CPavimoDoc* document = PavGetCurrentDoc();
    if (document == nullptr || document->GetProject() == nullptr) return;
    document->CommitPendingEdits();
    EditorNetworkSetup host(*document);
    RunNetworkSetup(host);
}

void CPanelMgr::OnUpdateNetworkSetup(CCmdUI* ui) {
    const CPavimoApp* app = PavGetApp();
    const bool offered = app != nullptr && (app->GetFeatureFlags() & kFeatureNetwork) != 0;
    // Without the feature the command leaves the menu it is shown in.
    if (!offered && ui->m_pMenu != nullptr) ui->m_pMenu->DeleteMenu(ui->m_nID, MF_BYCOMMAND);
    CPavimoDoc* document = PavGetCurrentDoc();
    ui->Enable(offered && document != nullptr && document->GetProject() != nullptr);
}
