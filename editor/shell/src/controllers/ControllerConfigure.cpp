// "&Configure Controller...": the project's controller protocols, chosen in
// "Configure Controllers" or, on a panel network, set up directly.
#include <cstring>
#include <optional>
#include <string>

#include "NetworkFolder.h"
#include "afxui/afxwin.h"
#include "controllers/DriverPairChecks.h"
#include "controllers/DriverPreparation.h"
#include "controllers/KeptProtocolModule.h"
#include "mec/CPlcInfo.h"
#include "mec/CPlcInfoList.h"
#include "mec/MECPlcDriver.h"
#include "model/panel/DriverPairRules.h"
#include "model/panel/PanelDisplayData.h"
#include "modelservices/ProtocolHost.h"
#include "model/panel/PanelFile.h"
#include "model/panel/SecProtocolData.h"
#include "model/fields/FieldDefaults.h"
#include "model/fields/FieldRec.h"
#include "pageview/commands/ControllerSetupCmds.h"
#include "shell/controllers/AddressValidation.h"
#include "projectdlg/ControllerCfgDlg.h"
#include "projectdlg/InternalPlcSetupDlg.h"
#include "projectdlg/SelectControllerDlg.h"
#include "shell/document/DocumentChunks.h"
#include "shell/app/Managers.h"
#include "shell/app/PavimoApp.h"
#include "shell/document/PavimoDoc.h"
#include "shell/project/ProjectDataFile.h"
#include "sINTERNALPLCREC.h"
#include "tagFIELDREC.h"
#include "win32/memory.h"
#include "win32/messagebox.h"

namespace {

constexpr const char* kEthernetBoardNeeded =
    "You have selected a controller that uses an Ethernet connection.\n"
    "Please configure Ethernet Board in the Panel Setup dialog box.";
// The first protocol's setup names the network client at 50.
constexpr std::size_t kSetupClientWord = 50;
constexpr WORD kNetworkClient = 2;
// Node codes of the second protocol carry this bit.
constexpr WORD kSecondProtocolNode = 0x2000;
// The whole top nibble is compared, not just the one bit. A code of 0x2005 masks to 0x2000 and
// counts as the second protocol, while 0x3005 masks to 0x3000 and does not.
constexpr WORD kSecondProtocolMask = 0xF000;
// The project's Ethernet board (byte 942 of the project).
constexpr std::size_t kEthernetBoard = 942;
// The setup block's pointer to the internal controller record.
constexpr std::size_t kSetupBlockInternalController = 20;
// Bits 1-2 of byte 405: the internal controller kind.
constexpr BYTE kInternalKindMask = 0x06;
// The internal controller's runtime when the feature mask asks for one.
constexpr DWORD kSingleRuntimeFeature = 0x100;
constexpr WORD kMemoryBufferCode = CControllerCfgDlg::kMemoryBufferCode;
constexpr unsigned short kInternalControllerDll = 89;
// What a plug-in's setup dialog is told of the project: one is open.
constexpr int kProjectOpen = 1;

// Views a protocol setup as a network node record. The cast relies on the setup block starting
// with that record, and it copies nothing, so the result points into the caller's setup and lives
// only as long as it does.
sNETNODEREC* AsFolder(void* setup) { return reinterpret_cast<sNETNODEREC*>(setup); }

// The offset counts bytes, not words: 50 reads bytes 50 and 51. Copying through memcpy avoids any
// alignment demand on the raw setup bytes. The caller must keep both bytes inside the block.
WORD SetupWord(const BYTE* setup, std::size_t at) {
    WORD value = 0;
    std::memcpy(&value, setup + at, sizeof value);
    return value;
}

// The node `code` of the project network is replaced by a copy of the
// setup with its own node tree; false when the network has no such node.
bool RewriteOwnNode(sPROJECT& project, WORD code, const void* setup) {
    // Filled only to learn whether the code exists in the network; its contents are not used
    // afterwards.
    sNETNODEREC node{};
    if (!ExpGetNetNodeData(&project.network, TRUE, code, &node)) return false;
    ExpDeleteNetNodeData(&project.network, code);
    sNETNODEREC copy{};
    if (!ExpDuplicateNetworkFolder(&copy, static_cast<const sNETNODEREC*>(setup))) return false;
    // The copy takes the code being replaced, whatever id the setup carried, so references to that
    // node code still find it.
    copy.nodeId = code;
    // Once registered, the copied tree belongs to the network. If registration is refused nobody
    // else holds it, so it is released here.
    if (!ExpRegisterNetNodeData(&project.network, &copy)) ExpDeleteNetworkFolder(&copy);
    return true;
}

// Walks the objects on each page and stops at the first field whose address carries a second
// protocol node code. Empty page slots are skipped, and objects that are not fields drop out
// through the dynamic_cast.
bool FieldsUseSecondProtocol(CDocumentChunks& chunks) {
    for (CPageData* page : chunks.chunks.pages) {
        if (page == nullptr) continue;
        CObDataChunkVector objects;
        page->CollectObjects(objects);
        for (CObDataChunk* object : objects) {
            const auto* field = dynamic_cast<CFieldRec*>(object);
            const tagFIELDREC* record = field != nullptr ? field->GetFieldRecord() : nullptr;
            if (record != nullptr && (record->address.record.protocolCode & kSecondProtocolMask) == kSecondProtocolNode)
                return true;
        }
    }
    return false;
}

// The panel model file's value for the panel's firmware; none without a file.
std::optional<LONG> PanelModelValue(const char* key, bool size) {
    // An empty optional means there is no current panel or no model file name, which lets each
    // caller choose its own fallback. A key looked up in an existing file yields whatever the file
    // object returns for it.
    const CPanelDisplayData* panel = model::CurrentPanelModel();
    if (panel == nullptr || panel->GetModelFileName().empty()) return std::nullopt;
    const model::CPanelFile file(panel->GetModelFileName());
    const int version = model::CurrentPanelFirmware();
    return size ? file.GetSize(key, version) : file.GetInt(key, version);
}

// Byte 15 of the plug-in's panel-side driver; none without one.
std::optional<BYTE> PairFlagsOf(WORD code) {
    // The driver is held only for this call. The flags are returned by value, so nothing points
    // into the driver image after it is released.
    const auto driver = model::CurrentProtocolHost().LoadDriverByType(code);
    if (!driver) return std::nullopt;
    sSPROTINFO info{};
    return model::DriverPairFlags(driver->GetPanelDriverImage(info));
}

// The project's internal controller record; null without one.
sINTERNALPLCREC* FindInternalRecord(sPROJECT& project) {
    // The setup block holds the record's address as a VADDR, so two lookups are needed: one for
    // the slot holding the address, one for the record itself. An empty span from either means
    // there is no usable record and gives null.
    const auto slot = win32::resolve(project.setupBlock + static_cast<VADDR>(kSetupBlockInternalController), sizeof(VADDR));
    if (slot.empty()) return nullptr;
    VADDR record = 0;
    std::memcpy(&record, slot.data(), sizeof record);
    const auto bytes = win32::resolve(record, sizeof(sINTERNALPLCREC));
    return bytes.empty() ? nullptr : reinterpret_cast<sINTERNALPLCREC*>(bytes.data());
}

// Allocates a record, writes its address into the setup block's slot and returns it through the
// normal lookup. The slot is overwritten without looking at its old value, so call this only when
// FindInternalRecord has returned null.
sINTERNALPLCREC* CreateInternalRecord(sPROJECT& project) {
    const auto slot = win32::resolve(project.setupBlock + static_cast<VADDR>(kSetupBlockInternalController), sizeof(VADDR));
    if (slot.empty()) return nullptr;
    const VADDR record = win32::heapCalloc(sizeof(sINTERNALPLCREC));
    if (record == 0) return nullptr;
    std::memcpy(slot.data(), &record, sizeof record);
    return FindInternalRecord(project);
}

// A missing record reads as 0, so the choice can be compared before and after a dialog even if the
// dialog is what created the record.
WORD InternalChoice(sPROJECT& project) {
    const sINTERNALPLCREC* record = FindInternalRecord(project);
    return record != nullptr ? WORD{record->choice} : WORD{0};
}

// Without an application object the mask is 31 (0x1F). Bit 0x100 is clear in that value, so a
// record created in that state gets kInternalRuntimeIsagraf.
DWORD FeatureMask() {
    const CPavimoApp* app = PavGetApp();
    return app != nullptr ? static_cast<DWORD>(app->GetFeatureFlags()) : 31;
}

// The internal controller's type dialog over its plug-in, on the project's
// record (made when missing).
void RunInternalControllerSetup(HWND owner, sPROJECT& project, sTARGSETUP& target) {
    // The record has to exist, with its size and runtime choice filled in, before the dialog looks
    // it up. An existing record is left as it is.
    if (FindInternalRecord(project) == nullptr) {
        sINTERNALPLCREC* made = CreateInternalRecord(project);
        if (made == nullptr) return;
        made->size = sizeof(sINTERNALPLCREC);
        made->choice = (FeatureMask() & kSingleRuntimeFeature) ? kInternalRuntimeCodesys : kInternalRuntimeIsagraf;
    }
    MECPlcDriver driver;
    if (!driver.LoadDriverByDllCode(kInternalControllerDll)) return;
    CiPLCSetupDlg::Services services;
    services.featureMask = FeatureMask();
    services.caption = PavGetCaption();
    // This and the following callbacks hold references to the local driver and to the caller's
    // target. That works because the dialog is modal and FreeDrivers runs only after DoModal has
    // returned.
    services.proxyToDll = [&driver](int request) { return driver.ProxyToDll(request); };
    services.initDefaults = [&driver, &target](uPLCSETUP& setup) { driver.InitPlcDefaults(&target, &setup, &setup, nullptr, 0); };
    services.runSetup = [&driver, &target](HWND parent, uPLCSETUP& setup) {
        driver.DoPlc(parent, 0, &target, &setup, &GetDefaultFieldRecord(), kProjectOpen, 0);
    };
    services.findRecord = [&project] { return FindInternalRecord(project); };
    services.createRecord = [&project] { return CreateInternalRecord(project); };
    services.target = &target;
    CiPLCSetupDlg dialog(std::move(services), CWnd::FromHandle(owner));
    dialog.DoModal();
    driver.FreeDrivers();
}

}  // namespace

// Runs a driver of the list by project code: its defaults and its setup.
namespace {

// Each callback loads its own driver and frees it before returning, so no plug-in stays loaded
// between calls. The project pointer may be null, which is how the view-only list uses these
// services.
CSelectControllerDlg::Services SelectServices(sPROJECT* project) {
    CSelectControllerDlg::Services services;
    services.initDefaults = [](WORD code, sTARGSETUP& target, uPLCSETUP& setup) {
        MECPlcDriver driver;
        const bool loaded = driver.LoadDriver(code) != FALSE;
        if (loaded) {
            driver.InitPlcDefaults(&target, &setup, &setup, nullptr, 0);
            // Stays zeroed when no panel is current, so the driver is always given a defined
            // feature set.
            sMPIFEATURESET features{};
            if (const CPanelDisplayData* panel = model::CurrentPanelModel()) panel->GetMPIFeatureSet(features);
            driver.SetMPIFeatureSet(features);
        }
        driver.FreeDrivers();
        return loaded;
    };
    services.runSetup = [project](HWND owner, WORD code, sTARGSETUP& target, uPLCSETUP& setup, BOOL second) {
        MECPlcDriver driver;
        bool confirmed = false;
        if (driver.LoadDriver(code)) {
            // The flag is 1 when there is no project or its network kind is 0. A null project
            // therefore passes 1 here and 0 as the project value; a project on a network passes 0
            // and kProjectOpen.
            const int networkDisabled = project == nullptr || project->targetSetup.networkKind == 0 ? 1 : 0;
            const int projectValue = project != nullptr ? kProjectOpen : 0;
            confirmed =
                driver.DoPlc(owner, networkDisabled, &target, &setup, &GetDefaultFieldRecord(), projectValue, second) != FALSE;
        }
        driver.FreeDrivers();
        return confirmed;
    };
    services.rescan = [](CPlcInfoList& drivers) { drivers.Load(TRUE); };
    return services;
}

}  // namespace

// The controller choice's services for the network node configuration.
CSelectControllerDlg::Services ControllerSelectServices(sPROJECT* project) { return SelectServices(project); }
// Some field of the project refers to the second protocol's node.
bool ProjectFieldsUseSecondProtocol(CDocumentChunks& chunks) { return FieldsUseSecondProtocol(chunks); }

// Chooses one of three paths: a view-only list without a project, direct plug-in setup for a
// networked project, and the controller dialog for the rest. The two project paths dereference the
// document's chunks and project unchecked, relying on the test made here.
void CControllerMgr::ConfigureController() {
    CPavimoDoc* document = PavGetCurrentDoc();
    CDocumentChunks* chunks = document != nullptr ? document->GetChunks() : nullptr;
    sPROJECT* project = chunks != nullptr ? chunks->GetProject() : nullptr;
    if (project == nullptr) {
        ViewControllers();
        return;
    }
    if (project->targetSetup.networkKind != 0) ConfigureNetworkProject(*document);
    else ConfigureProjectControllers(*document);
}

void CControllerMgr::ViewControllers() {
    CSelectControllerDlg dialog(m_pPlcInfoList.get(), 0, nullptr, nullptr, FALSE, SelectServices(nullptr),
                                CWnd::FromHandle(GetOwnerHwnd()));
    dialog.SetViewOnly(true);
    dialog.HideInternalControllers(true);
    dialog.HideNetworkClient(true);
    dialog.DoModal();
}

void CControllerMgr::ConfigureNetworkProject(CPavimoDoc& document) {
    CDocumentChunks& chunks = *document.GetChunks();
    sPROJECT& project = *chunks.GetProject();
    sTARGSETUP& target = project.targetSetup;
    CSecProtocolData& second = chunks.secondProtocol;
    // Taken before any setup dialog runs, because it decides whether the second dialog appears and
    // is compared with the state afterwards.
    const bool secondBefore = model::PanelHasDoubleProtocol() && second.used != 0;
    // A first protocol set up as a network client is not configured on this path, so the method
    // ends before loading a driver.
    if (SetupWord(target.plcSetup, kSetupClientWord) == kNetworkClient) return;
    MECPlcDriver driver;
    driver.LoadDriver(target.protocolNumber);
    // Read before the plug-in receives a pointer to target, so the node replaced afterwards is the
    // one the project had on entry.
    const WORD ownNode = target.networkNode;
    const int projectValue = kProjectOpen;
    bool stopped = false;
    // The plug-in edits the project's own setup directly, with no working copy. Cancelling does
    // not set stopped, so the second protocol's dialog still follows; only a failed node rewrite
    // ends the sequence.
    if (driver.DoPlc(GetOwnerHwnd(), 0, &target, reinterpret_cast<uPLCSETUP*>(target.plcSetup), &GetDefaultFieldRecord(),
                     projectValue, secondBefore ? 1 : 0))
        stopped = !RewriteOwnNode(project, ownNode, target.plcSetup);
    driver.FreeDrivers();
    if (!stopped && secondBefore) {
        MECPlcDriver secondDriver;
        secondDriver.LoadDriver(second.controllerType);
        if (secondDriver.DoPlc(GetOwnerHwnd(), 1, &target, &second.setup, &GetDefaultFieldRecord(), projectValue, 1))
            stopped = !RewriteOwnNode(project, static_cast<WORD>(ownNode | kSecondProtocolNode), &second.setup);
        secondDriver.FreeDrivers();
    }
    if (stopped) return;
    // A second protocol switched on or off changes the project's default
    // protocol word, which every address takes again.
    const bool secondAfter = model::PanelHasDoubleProtocol() && second.used != 0;
    if (model::PanelHasDoubleProtocol() && secondAfter != secondBefore)
        ValidateAllAddresses(&project, 0, CurrentAddressContext(project));
    OnControllerChanged();
    document.UpdateAllViews(nullptr);
}

void CControllerMgr::ConfigureProjectControllers(CPavimoDoc& document) {
    CDocumentChunks& chunks = *document.GetChunks();
    sPROJECT& project = *chunks.GetProject();
    // With the internal controller disabled the opening mode is 0, whatever kind the project's
    // setup holds.
    const int openingMode = m_nInternalControllerEnabled != 0 ? controllers::InternalControllerKind(project.targetSetup) : 0;
    m_pPlcInfoList->InsertClientInfo(FALSE);

    // Working copies, each with its own node trees.
    sTARGSETUP target = project.targetSetup;
    // The assignment above copies the structure only; this gives the working setup its own node
    // tree. Each duplicate made here is matched by an ExpDeleteNetworkFolder at the end of the
    // method.
    ExpDuplicateNetworkFolder(AsFolder(target.plcSetup), AsFolder(project.targetSetup.plcSetup));
    CSecProtocolData second(chunks.secondProtocol);
    ExpDuplicateNetworkFolder(AsFolder(&second.setup), AsFolder(&chunks.secondProtocol.setup));
    // The internal controller's dialog writes to the project's record itself, not to a working
    // copy, so the old choice must be saved before the dialog opens.
    const WORD choiceBefore = InternalChoice(project);

    CControllerCfgDlg::Services services;
    services.internalControllerEnabled = m_nInternalControllerEnabled != 0;
    services.internalControllerAvailable = m_bInternalControllerAvailable != FALSE;
    services.s5OldKept = m_bS5Old != FALSE;
    services.panelHasDoubleProtocol = model::PanelHasDoubleProtocol();
    // A panel without a model file is treated as having a PrinterPort value of 1.
    services.printerPort = static_cast<int>(PanelModelValue("PrinterPort", false).value_or(1));
    services.readInternalMemorySize = [] {
        CPanelDisplayData* panel = model::CurrentPanelModel();
        // The model file's size wins; otherwise the panel keeps its current value, or 0 is used
        // without a panel. The result is stored back in the panel, and a negative size is reported
        // as 0.
        const LONG size = PanelModelValue("imSupport", true).value_or(panel != nullptr ? panel->internalMemory : 0);
        if (panel != nullptr) panel->internalMemory = size;
        return size > 0 ? static_cast<DWORD>(size) : DWORD{0};
    };
    services.driverPairFlags = PairFlagsOf;
    services.fieldsUseSecondNode = [&chunks] { return FieldsUseSecondProtocol(chunks); };
    // A message is handed back only when the check refuses the pair; an accepted pair yields an
    // empty string.
    services.checkDoubleProtocol = [](WORD first, WORD secondCode) {
        CString message;
        if (::CheckDoubleProtocol(first, secondCode, &message)) return std::string();
        return std::string(message.GetString());
    };
    services.initMemoryBuffer = [](sTARGSETUP& working) {
        MECPlcDriver driver;
        if (driver.LoadDriver(kMemoryBufferCode)) {
            auto* setup = reinterpret_cast<uPLCSETUP*>(working.plcSetup);
            driver.InitPlcDefaults(&working, setup, setup, &GetDefaultFieldRecord(), 0);
        }
        driver.FreeDrivers();
    };
    // Combines the project's live record with the working target, so target changes wait for OK
    // while record changes take effect at once.
    services.internalControllerSetup = [&project, &target](HWND owner) { RunInternalControllerSetup(owner, project, target); };
    services.select = SelectServices(&project);

    CControllerCfgDlg dialog(m_pPlcInfoList.get(), target, second, openingMode, std::move(services),
                             CWnd::FromHandle(GetOwnerHwnd()));
    if (dialog.DoModal() == IDOK) {
        m_bInternalSettingsChanged = InternalChoice(project) != choiceBefore;
        const int mode = dialog.GetMode();
        if (mode != openingMode) {
            document.SetModifiedFlag(TRUE);
            m_bInternalSettingsChanged = TRUE;
            // The mode is shifted into bits 1-2 and the other bits are kept. With features1 at
            // 0x09 and mode 2, clearing leaves 0x09 and adding 0x04 gives 0x0D.
            target.features1 = static_cast<BYTE>((target.features1 & ~kInternalKindMask) | ((mode << 1) & kInternalKindMask));
        }
        // The other branch runs only when the mode has just changed to 1. A project that opened in
        // mode 1 comes through here even if it stays in that mode.
        if (openingMode == 1 || mode != 1) {
            const WORD code = dialog.GetController1Code();
            // The list is searched by a one-byte version, so larger codes are excluded first.
            // Without the test, 0x0101 would be cut to 1 and could match an unrelated driver.
            const CPlcInfo* info = code <= 0xFF ? m_pPlcInfoList->FindVersion(static_cast<unsigned char>(code)) : nullptr;
            if (info != nullptr && !info->GetDLLName().IsEmpty()) LoadFirstProtocolModule(info->GetDLLName(), target);
            if (UsesEthernet(code) && reinterpret_cast<const BYTE*>(&project)[kEthernetBoard] == 0)
                ::MessageBox(GetOwnerHwnd(), kEthernetBoardNeeded, PavGetCaption(), MB_OK | MB_ICONINFORMATION);
        } else {
            m_bInternalSettingsChanged = TRUE;
            UseInternalDriverAsFirst(target);
        }
        // The edited copies reach the project through document commands. A command is deleted here
        // only if DoCommand rejects it; after success it must not be touched.
        auto* targetCommand = new CTargetSetupCmd(&document, &project.targetSetup, &target, 1);
        if (!document.DoCommand(targetCommand)) delete targetCommand;
        if (model::PanelHasDoubleProtocol()) {
            auto* secondCommand = new CSecProtocolSetupCmd(&document, &chunks.secondProtocol, &second, 1);
            if (!document.DoCommand(secondCommand)) delete secondCommand;
        }
        // The default field record is fetched into a local, so the updated node takes effect only
        // once it is stored back.
        tagFIELDREC field{};
        model::GetDefaultFieldRecord(field);
        UpdateDefaultFieldNode(field);
        model::SetDefaultFieldRecord(field);
        // Reads the project's setup rather than the working copy, so it has to come after the
        // command that applies the new target.
        if (project.targetSetup.networkKind != 0)
            RewriteOwnNode(project, project.targetSetup.networkNode, project.targetSetup.plcSetup);
        ValidateAllAddresses(&project, 0, CurrentAddressContext(project));
        OnControllerChanged();
        document.UpdateAllViews(nullptr);
    }
    // Reached after both OK and Cancel, since the working trees belong to this method either way.
    // An early return added above would have to release them too.
    ExpDeleteNetworkFolder(AsFolder(target.plcSetup));
    ExpDeleteNetworkFolder(AsFolder(&second.setup));
}
