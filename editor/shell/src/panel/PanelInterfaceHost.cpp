// The editor's side of the panel/controller interface sheet and the transfer
// job dialogs: the controller manager's plug-ins and node setups, the
// current document's controllers, jobs and changed mark, the field address
// dialog and the plug-ins' address texts.
#include <cstring>
#include <memory>

#include "StringFolder.h"
#include "controllers/KeptProtocolModule.h"
#include "controllers/NodeSetups.h"
#include "interface/InterfaceHost.h"
#include "mec/MECPlcDriver.h"
#include "model/fields/PlcAddress.h"
#include "modelservices/FieldHost.h"
#include "model/network/NetNodeImp.h"
#include "shell/controllers/AddressValidation.h"
#include "shell/controllers/PluginFieldDriver.h"
#include "shell/document/DocumentChunks.h"
#include "shell/app/Managers.h"
#include "shell/app/PavimoApp.h"
#include "shell/document/PavimoDoc.h"
#include "shell/project/ProjectDataFile.h"

namespace {

// The field dialog's controller page shows the address alone.
constexpr int kControllerPageOnly = 1;

class CEditorInterfaceHost : public panelif::InterfaceHost {
public:
    CEditorInterfaceHost() { panelif::SetCurrentInterfaceHost(this); }
    ~CEditorInterfaceHost() override {
        if (&panelif::CurrentInterfaceHost() == this) panelif::SetCurrentInterfaceHost(nullptr);
    }

    HMODULE KeptModule() override { return controllers::KeptFirstProtocolModule().Get(); }

    bool LoadDriverForProtocol(WORD code, MECPlcDriver& driver) override {
        return g_pControllerMgr != nullptr && g_pControllerMgr->LoadDriverForProtocol(nullptr, code, driver) != 0;
    }

    bool GetNodeSetup(WORD node, uPLCSETUP& out) override {
        const uPLCSETUP* setup = FirstSetup();
        return setup != nullptr && controllers::GetNodeSetup(*setup, node, out);
    }

    bool GetAddressNodeSetup(uPLCADR& address, uPLCSETUP& out) override {
        const uPLCSETUP* setup = FirstSetup();
        return setup != nullptr && controllers::GetAddressNodeSetup(*setup, address, out);
    }

    std::vector<panelif::NetworkController> NetworkControllers() override {
        std::vector<panelif::NetworkController> list;
        if (const CNetNodeImp* nodes = NetNodes()) {
            for (const MDCNetNodeItem* entry : nodes->GetEntries())
                if (entry != nullptr && entry->IsPLCNode())
                    list.push_back({entry->m_wNetIdAndProtocol, entry->m_wPlcNumber, entry->IsRDAPermitted() != 0});
        }
        return list;
    }

    bool HasNetworkNodes() override {
        const CNetNodeImp* nodes = NetNodes();
        return nodes != nullptr && nodes->HasNetworkNodes();
    }

    std::optional<WORD> SecondProtocolDriver() override {
        CPavimoDoc* doc = PavGetCurrentDoc();
        if (doc == nullptr || doc->GetChunks() == nullptr || doc->GetProject() == nullptr) return std::nullopt;
        const CSecProtocolData& second = doc->GetChunks()->secondProtocol;
        if (!CurrentAddressContext(*doc->GetProject()).panelAllowsTwoProtocols || !second.IsInUse())
            return std::nullopt;
        return second.controllerType;
    }

    bool EditFieldDefinition(HWND parent, uPLCADR& address, DWORD options, int areaSize, BOOL) override {
        tagFIELDREC record = GetDefaultFieldRecord();
        record.address = address;
        DWORD flags = options;
        if (!::EditFieldDefinition(parent, kControllerPageOnly, nullptr, &record, flags, static_cast<DWORD>(areaSize)))
            return false;
        address = record.address;
        return true;
    }

    BOOL ConvertLogicalAddressString(uPLCADR& address, int optionA, BOOL toText, HWND edit, char* text,
                                     BYTE optionB) override {
        sPROJECT* project = Project();
        if (project == nullptr) return FALSE;
        return ::ConvertLogicalAddressString(project, &address, optionA, KeptModule(), toText, edit, text, optionB,
                                             CurrentAddressContext(*project));
    }

    std::string AddressText(const uPLCADR& address) override { return ControllerAddressText(address); }

    void UpdateAddressDriverFlags(uPLCADR& address) override { ::UpdateAddressDriverFlags(address); }

    void RemoveString(sPROJECT* project, WORD index) override {
        if (project != nullptr) ::RemoveString(index, project, nullptr, 0, TRUE);
    }

    void SetDataChanged() override {
        if (CPavimoDoc* doc = PavGetCurrentDoc()) doc->SetDataChanged(TRUE);
    }

    DWORD FeatureFlags() override {
        const CPavimoApp* app = PavGetApp();
        return app != nullptr ? app->GetFeatureFlags() : 31;
    }

    CTransferPlcData* TransferJobs() override {
        CPavimoDoc* doc = PavGetCurrentDoc();
        return doc != nullptr ? doc->GetTransferData() : nullptr;
    }

    const tagFIELDREC* DefaultFieldRecord() override { return &GetDefaultFieldRecord(); }

    int MaxCyclicTransfers() override {
        CPavimoDoc* doc = PavGetCurrentDoc();
        if (doc == nullptr || doc->GetChunks() == nullptr) return 0;
        return doc->GetChunks()->chunks.panelModel.cyclicDataTransfers;
    }

    void ShowHelp(DWORD context) override {
        constexpr UINT kHelpContextCommand = 0x000F;
        if (CWnd* main = AfxGetMainWnd()) main->WinHelp(context, kHelpContextCommand);
    }

private:
    static sPROJECT* Project() {
        CPavimoDoc* doc = PavGetCurrentDoc();
        return doc != nullptr ? doc->GetProject() : nullptr;
    }
    static const uPLCSETUP* FirstSetup() {
        const sPROJECT* project = Project();
        return project != nullptr ? reinterpret_cast<const uPLCSETUP*>(project->targetSetup.plcSetup) : nullptr;
    }
    static const CNetNodeImp* NetNodes() {
        CPavimoDoc* doc = PavGetCurrentDoc();
        return doc != nullptr && doc->GetChunks() != nullptr ? doc->GetChunks()->netNodes.get() : nullptr;
    }
};

// Installed while the editor's library is loaded.
CEditorInterfaceHost editorInterfaceHost;

}  // namespace

// The reference's own plug-in writes its text, with the setup of its node:
// the document's field host loads no plug-in for an address alone.
std::string ControllerAddressText(const uPLCADR& address) {
    uPLCADR copy = address;
    if (model::CurrentFieldHost().TagsInUse()) {
        std::string tag = CPlcAddress(&copy).GetTagName();
        if (!tag.empty()) return tag;
    }
    const std::unique_ptr<model::FieldDriver> driver = LoadPluginAddressTextDriver(copy);
    return driver ? driver->GetLogicalAddress(copy) : std::string();
}
