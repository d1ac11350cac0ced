// Get Panel Resources: the resources dialog reads the attached panel; after
// Yes the panel's protocol and memory go into the project's panel setup,
// the user confirms the panel model and the document takes the panel's
// description over.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>

#include "NetworkFolder.h"
#include "ProjectRecordOffsets.h"
#include "controllers/KeptProtocolModule.h"
#include "mec/CPlcInfo.h"
#include "model/panel/PanelFile.h"
#include "modelservices/ProtocolHost.h"
#include "pageview/commands/ControllerSetupCmds.h"
#include "model/panel/DisplayTables.h"
#include "model/panel/ModelCapabilities.h"
#include "model/panel/PanelMap.h"
#include "model/panel/ProjectPanelModel.h"
#include "setup/PanelModelPpg.h"
#include "shell/document/DocumentChunks.h"
#include "shell/controllers/AddressValidation.h"
#include "shell/app/Managers.h"
#include "shell/panel/PanelAdaptation.h"
#include "shell/app/PavimoApp.h"
#include "shell/document/PavimoDoc.h"
#include "shell/app/SharedHelpers.h"
#include "transfer/TransferState.h"
#include "transferdialogs/DownloadWorker.h"
#include "transferdialogs/PanelRsrcDlg.h"
#include "win32/messagebox.h"
#include "win32/module.h"

namespace {

using transfer::ModelMatch;
using transfer::SystemIdentification;

constexpr WORD kProtocolOneCode = 20;  // protocol 1 goes by the code 20
constexpr WORD kTwoNibbleCode = 107;
constexpr const char* kNoDriver = "Can not find the driver for this project file";
constexpr const char* kSwitchQuestion =
    "You are switching to a different PLC. Address information may be lost. Continue ?";
constexpr int kFamilyString = 4;

BYTE& TargetByte(sTARGSETUP& target, std::size_t at) { return reinterpret_cast<BYTE*>(&target)[at]; }

// The file and the panel agree on display, touch screen, graphics and
// smooth fonts; false, when they differ, marks the match changed.
bool ModelAgreesWithPanel(const model::CPanelFile& file, const SystemIdentification& panel) {
    LONG display = 0, touch = 0, graphics = 0, fonts = 0;
    panelfiles::GetPanelNCode(file, display);
    panelfiles::GetPanelTouchscreenSupport(file, touch);
    panelfiles::GetPanelExtSemiGraphics(file, 2, graphics);
    panelfiles::GetPanelNiceFontsSupport(file, fonts, static_cast<int>(panel.firmwareVersion()));
    return display == panel.displayType() && (touch != 0) == (panel.touchscreen() != 0) &&
           (graphics != 0) == (panel.graphicsSupport() != 0) && (fonts != 0) == panel.smoothFonts();
}

bool ValidFor(const std::string& path, BYTE displayType) {
    return panelfiles::CheckPanelModelFile(model::CPanelFile(path, displayType));
}

// The model list's model for the panel's codes.
ModelMatch MatchPanelModel(const SystemIdentification& panel) {
    panelfiles::PanelQuery query;
    query.modelCode = panel.modelId();
    query.useDisplayCode = query.useGraphics = query.useTouch = query.useMemoryType = true;
    query.displayCode = panel.displayType();
    query.graphicsWanted = panel.graphicsSupport() != 0;
    query.touchWanted = panel.touchscreen() != 0;
    query.memoryCardWanted = panel.isCardBased();
    // The firmware type code is the mark the list's firmware test reads.
    query.firmwareMark = static_cast<char>(panel.firmwareType());
    ModelMatch match;
    std::string path;
    const int found = panelfiles::FindPanelModelFile(query, path);
    if (found != panelfiles::kModelNotFound) {
        const model::CPanelFile file(path, panel.displayType());
        LONG code = 0;
        const bool hasCode = panelfiles::GetPanelMfgCode(file, code);
        if (panel.modelId() == 0 && !hasCode) return match;
        match.changed = (found != panelfiles::kModelFound && code != panel.modelId()) ||
                        !ModelAgreesWithPanel(file, panel);
    } else if (!ValidFor(path, panel.displayType())) {
        return match;
    }
    if (match.changed && !ValidFor(path, panel.displayType())) return match;
    match.matched = true;
    match.fileName = path;
    panelfiles::GetPanelModelName(model::CPanelFile(path, panel.displayType()), match.modelName);
    return match;
}

// The string-table entry that names a driver's family.
// UpdateBridgeSetupMenu: put the bridge setup item in or take it out.
constexpr DWORD kBridgeMenuUpdate = 0x02;

std::string FamilyOf(HMODULE module) {
    char text[256] = {};
    return module != nullptr && LoadString(module, kFamilyString, text, sizeof text) > 0 ? text : std::string();
}

// The editor's side of the resources dialog: the project's panel setup is
// changed in a working copy, which the command applies after Yes.
class EditorResourcesHost : public transferdialogs::PanelResourcesHost {
public:
    explicit EditorResourcesHost(CPavimoDoc* document) : document_(document) {
        // The working copy gets a node tree of its own: the project keeps its
        // tree until the command replaces it with a copy of this one.
        if (sPROJECT* project = Project()) {
            working_ = project->targetSetup;
            ExpDuplicateNetworkFolder(Folder(working_), Folder(project->targetSetup));
        }
        if (auto driver = model::CurrentProtocolHost().LoadFirstProtocolDriver()) {
            sSPROTINFO info{};
            const std::vector<BYTE> image = driver->GetPanelDriverImage(info);
            driver_ = {info.protocol, info.version, static_cast<DWORD>(image.size())};
        }
        legacy_ = g_pControllerMgr != nullptr && g_pControllerMgr->IsS5OldDriver();
    }

    bool legacyPanelDriver() override { return legacy_; }
    transfer::DriverIdentity currentDriver() override { return driver_; }
    BYTE projectMemoryCode() override { return TargetByte(working_, projectrecord::kMemoryCode); }
    ModelMatch matchModel(const SystemIdentification& identification) override { return MatchPanelModel(identification); }
    std::string driverName(BYTE protocol) override {
        const WORD code = protocol == 1 ? kProtocolOneCode : protocol;
        model::ProtocolHost& host = model::CurrentProtocolHost();
        return host.IsDriverInstalled(code) ? host.GetDriverDescription(code) : std::string();
    }
    bool display(BYTE type, std::string& name, int& rows) override {
        for (const sDISPLAYREC& record : panelfiles::PanelDisplays()) {
            if (record.displayType != type) continue;
            name = record.modelName;
            rows = record.rows;
            return true;
        }
        return false;
    }
    bool externalMemoryOption() override {
        return g_pOptionsMgr != nullptr && g_pOptionsMgr->bProjectInExternalMemory != FALSE;
    }
    bool projectOpen() override { return Project() != nullptr; }
    int applyPanelProtocol(HWND dialog, WORD protocolAndVersion) override;
    void applyMemory(const transfer::ResourceSummary& summary, const SystemIdentification& identification) override {
        changed_ |= transfer::ApplyResourceMemory(summary, identification, reinterpret_cast<BYTE*>(&working_));
    }

    ~EditorResourcesHost() override { ExpDeleteNetworkFolder(Folder(working_)); }
    EditorResourcesHost(const EditorResourcesHost&) = delete;
    EditorResourcesHost& operator=(const EditorResourcesHost&) = delete;

    // Yes: the working copy becomes the project's panel setup.
    void Commit() {
        sPROJECT* project = Project();
        if (!changed_ || project == nullptr) return;
        auto* command = new CTargetSetupCmd(document_, &project->targetSetup, &working_, 1);
        if (!document_->DoCommand(command)) delete command;
        document_->SetModifiedFlag(TRUE);
    }

private:
    static sNETNODEREC* Folder(sTARGSETUP& setup) { return reinterpret_cast<sNETNODEREC*>(setup.plcSetup); }

    sPROJECT* Project() const {
        CDocumentChunks* chunks = document_ != nullptr ? document_->GetChunks() : nullptr;
        return chunks != nullptr ? chunks->GetProject() : nullptr;
    }

    CPavimoDoc* document_;
    sTARGSETUP working_{};
    transfer::DriverIdentity driver_;
    bool legacy_ = false;
    bool changed_ = false;
};

// The panel's protocol for the project: the new driver is kept as the first
// protocol's and fills the panel setup with its defaults.
int EditorResourcesHost::applyPanelProtocol(HWND dialog, WORD protocolAndVersion) {
    const BYTE protocol = static_cast<BYTE>(protocolAndVersion >> 8);
    const BYTE version = static_cast<BYTE>(protocolAndVersion);
    if (TargetByte(working_, projectrecord::kProtocolByte) == protocol ||
        TargetByte(working_, projectrecord::kPanelNetwork) != 0)
        return 0;
    if (dialog == nullptr) return 1;
    const WORD code = protocol == 1 ? kProtocolOneCode : protocol;
    const CPlcInfo* info = g_pControllerMgr != nullptr ? g_pControllerMgr->FindPlcInfo(code, FALSE) : nullptr;
    HMODULE probe = info != nullptr && !info->GetDLLName().IsEmpty() ? LoadLibrary(info->GetDLLName()) : nullptr;
    if (probe == nullptr) {
        MessageBox(dialog, kNoDriver, PavGetCaption(), MB_OK | MB_ICONERROR);
        return 0;
    }
    const bool sameFamily = FamilyOf(probe) == FamilyOf(controllers::KeptFirstProtocolModule().Get());
    FreeLibrary(probe);
    if (!sameFamily && MessageBox(dialog, kSwitchQuestion, PavGetCaption(), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return 0;
    // The old controller's network nodes mean nothing to the new driver,
    // which fills the setup record afresh.
    ExpDeleteNetworkFolder(Folder(working_));
    if (!g_pControllerMgr->LoadFirstProtocolModule(info->GetDLLName(), working_)) {
        // The project keeps its controller: its nodes come back.
        if (sPROJECT* project = Project()) ExpDuplicateNetworkFolder(Folder(working_), Folder(project->targetSetup));
        MessageBox(dialog, kNoDriver, PavGetCaption(), MB_OK | MB_ICONERROR);
        return 0;
    }
    UpdateBridgeSetupMenu(kBridgeMenuUpdate, controllers::KeptFirstProtocolModule().Get());
    std::memcpy(&TargetByte(working_, projectrecord::kProtocolNumber), &code, sizeof code);
    if (code == kTwoNibbleCode) {
        BYTE& options = TargetByte(working_, projectrecord::kTransferOptions);
        options = static_cast<BYTE>((options | 0x02) & ~0x04);
    }
    TargetByte(working_, projectrecord::kProtocolByte) = protocol;
    TargetByte(working_, projectrecord::kProtocolVersion) = static_cast<BYTE>(version << 4 | version >> 4);
    changed_ = true;
    return 1;
}

// The model chooser, started from the record's model; the choice goes into
// the record's first two words. False when the user cancels.
bool ChoosePanelModelForResources(transfer::PanelModelRecord& record) {
    setup::CChooseModelDlg chooser(AfxGetMainWnd());
    chooser.m_nModelCode = record.modelId;
    if (chooser.DoModal() != IDOK) return false;
    record.modelId = static_cast<WORD>(chooser.m_nModelCode);
    record.chooserValue = static_cast<WORD>(chooser.m_nBrand);
    return true;
}

PanelResources ResourcesForDocument(const transfer::PanelModelRecord& record,
                                    const SystemIdentification& identification) {
    PanelResources resources;
    resources.description.touchMode = static_cast<BYTE>(record.touchscreen);
    resources.description.firmwareVersion = record.firmwareVersion;
    resources.description.modelNumber = record.displayType;
    resources.description.secondProtocolController = static_cast<BYTE>(record.secondProtocol);
    resources.description.modelFile = std::filesystem::path(record.modelFile).filename().string();
    std::copy_n(identification.data(), resources.identification.size(), resources.identification.begin());
    return resources;
}

}  // namespace

// The transfer manager's link and download options (TransferMgr.cpp).
transfer::LinkOptions EditorTransferLinkOptions();
transfer::DownloadOptions EditorTransferDownloadOptions();

void CTransferMgr::OnGetPanelResources() {
    CPavimoDoc* doc = PavGetCurrentDoc();
    transfer::SetLinkOptions(EditorTransferLinkOptions());
    transfer::SetDownloadOptions(EditorTransferDownloadOptions());
    auto host = std::make_shared<EditorResourcesHost>(doc);
    transferdialogs::SetPanelResourcesHost(host);
    transferdialogs::CPanelRsrcDlg dialog(AfxGetMainWnd() != nullptr ? AfxGetMainWnd()->m_hWnd : nullptr);
    const INT_PTR answer = dialog.DoModal();
    transferdialogs::SetPanelResourcesHost(nullptr);
    if (answer != IDOK || doc == nullptr) return;
    host->Commit();
    transfer::PanelModelRecord record = dialog.ModelRecord();
    if (!ChoosePanelModelForResources(record)) return;
    doc->ApplyPanelResources(ResourcesForDocument(record, dialog.Identification()));
}

void CTransferMgr::OnUpdateGetPanelResources(CCmdUI* ui) { ui->Enable(TRUE); }
