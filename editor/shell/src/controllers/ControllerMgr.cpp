// The controller manager: the installed driver list, driver preparation on
// the open document and the data model's way to a field's driver.
#include <cstring>

#include "NetworkFolder.h"
#include "controllers/DriverPairChecks.h"
#include "controllers/DriverPreparation.h"
#include "controllers/FirstProtocolModule.h"
#include "controllers/KeptProtocolModule.h"
#include "controllers/MecPreparedDriver.h"
#include "controllers/NodeSetups.h"
#include "mec/LogicalAddressText.h"
#include "mec/CPlcInfo.h"
#include "mec/CPlcInfoList.h"
#include "mdb/MDCTagItem.h"
#include "mec/MECPlcDriver.h"
#include "win32/module.h"
#include "model/panel/PanelDisplayData.h"
#include "model/panel/SecProtocolData.h"
#include "model/fields/FieldRec.h"
#include "model/fields/PlcAddress.h"
#include "model/network/NetNodeImp.h"
#include "shell/controllers/AddressValidation.h"
#include "shell/document/DocumentChunks.h"
#include "shell/project/EditorTagHost.h"
#include "shell/app/Managers.h"
#include "shell/app/PavimoApp.h"
#include "shell/document/PavimoDoc.h"
#include "tagFIELDREC.h"
#include "win32/ini.h"
#include "win32/messagebox.h"
#include "pavabout/CompanyKey.h"

IMPLEMENT_DYNAMIC(CControllerMgr, CPavMgr)

namespace {

// The plug-in file of the panel's internal controller.
constexpr unsigned short kInternalControllerDll = 89;
// UpdateBridgeSetupMenu: put the bridge setup item in or take it out.
constexpr DWORD kBridgeMenuUpdate = 0x02;
constexpr const char* kS5OldNotice =
    "You are changing to Simatic S5-Old protocol. Newer FW versions  do not support this protocol";
// A field record whose usage byte is this reads a panel system variable.
constexpr BYTE kSystemVariableField = 1;
// The system-variable plug-in's kinds of project data.
constexpr int kProjectLanguages = 0, kProjectInternalNames = 2;

CString MainIniFile() {
    CString ini;
    if (const CPavimoApp* app = PavGetApp()) app->GetIniFileName(ini);
    return ini;
}

CPavimoDoc* DocumentOrCurrent(CPavimoDoc* document) { return document != nullptr ? document : PavGetCurrentDoc(); }

// What driver preparation reads of a document's project.
class DocumentDriverProject : public controllers::DriverProject {
public:
    DocumentDriverProject(CDocumentChunks& chunks, sPROJECT& project) : chunks_(chunks), project_(project) {}

    const sTARGSETUP& TargetSetup() override { return project_.targetSetup; }
    bool HasNetworkNodes() override { return chunks_.netNodes && chunks_.netNodes->HasNetworkNodes(); }
    std::optional<sNETNODEREC> NetworkNode(WORD code) override {
        sNETNODEREC node{};
        if (!ExpGetNetNodeData(&project_.network, TRUE, code, &node)) return std::nullopt;
        return node;
    }
    WORD FindProtocolNetNode() override {
        return ::FindProtocolNetNode(reinterpret_cast<const uPLCSETUP*>(&project_.network));
    }
    std::optional<std::string> ForthProgram() override {
        const CForthTransferData& forth = chunks_.chunks.forthTransfer;
        if (!forth.IsFsmFile()) return std::nullopt;
        return forth.GetFileName();
    }
    DWORD InternalMemorySize() override {
        const CPanelDisplayData* panel = model::CurrentPanelModel();
        return panel != nullptr && panel->internalMemory > 0 ? static_cast<DWORD>(panel->internalMemory) : 0;
    }
    const uPLCSETUP* InternalControllerSetup() override {
        internal_ = controllers::InternalControllerSetup(project_);
        return internal_ ? &*internal_ : nullptr;
    }
    controllers::SecondProtocolSetup SecondProtocol() override {
        controllers::SecondProtocolSetup second;
        second.enabled = chunks_.secondProtocol.IsInUse();
        second.projectCode = chunks_.secondProtocol.controllerType;
        second.setup = chunks_.secondProtocol.setup;
        return second;
    }

private:
    CDocumentChunks& chunks_;
    sPROJECT& project_;
    std::optional<uPLCSETUP> internal_;
};

// Runs `prepare` on the document's project; 0 without one.
template <typename Step>
int RunPreparation(CPavimoDoc* document, uPLCSETUP& nodeSetup, CPlcInfoList& installed, MECPlcDriver& driver,
            Step prepare) {
    document = DocumentOrCurrent(document);
    CDocumentChunks* chunks = document != nullptr ? document->GetChunks() : nullptr;
    sPROJECT* project = chunks != nullptr ? chunks->GetProject() : nullptr;
    if (project == nullptr) return 0;
    DocumentDriverProject view(*chunks, *project);
    controllers::DriverPreparation preparation(view, controllers::KeptFirstProtocolModule().Get(), nodeSetup);
    controllers::MecPreparedDriver prepared(driver, installed);
    return prepare(preparation, prepared) ? 1 : 0;
}

// An address without a protocol code belongs to the project network's first
// controller node, which it takes.
WORD ProtocolCodeOrFirstNode(uPLCADR& address) {
    WORD code = address.record.protocolCode;
    if (code != 0) return code;
    CPavimoDoc* document = PavGetCurrentDoc();
    CDocumentChunks* chunks = document != nullptr ? document->GetChunks() : nullptr;
    if (sPROJECT* project = chunks != nullptr ? chunks->GetProject() : nullptr) {
        code = FindProtocolNetNode(reinterpret_cast<const uPLCSETUP*>(&project->network));
        address.record.protocolCode = code;
    }
    return code;
}

// A field's driver for the data model; the modules it loaded go with it.
class FieldDriverSession : public model::PlcDriverSession {
public:
    MECPlcDriver& Driver() { return driver_; }
    ~FieldDriverSession() override { driver_.FreeDrivers(); }

    bool IsFieldSaveReqd() override { return driver_.IsFieldSaveReqd() != FALSE; }
    void ValidateFieldOnPlcSetupChange(tagFIELDREC& field) override {
        driver_.ValidateFieldOnPlcSetupChange(driver_.GetPlcSetupPtr(), &field);
    }
    // The plug-in converts the address into its panel form first: the
    // conversion leaves the bit the data-format conversion is asked about.
    std::optional<WORD> QueryDataFormatWord(uPLCADR& addressWork, tagFIELDREC& field) override {
        using AddressProc = DWORD (*)(BYTE*, uPLCADR*, uPLCSETUP*, BYTE*, int, int);
        using DataFormProc = DWORD (*)(uPLCADR*, int, int, int, BYTE*);
        const HINSTANCE module = driver_.GetHandle();
        if (module == nullptr) return std::nullopt;
        auto address = reinterpret_cast<AddressProc>(GetProcAddress(module, "ExpConvertAddressProject2PLC"));
        auto dataForm = reinterpret_cast<DataFormProc>(GetProcAddress(module, "ExpConvertDataFormProject2PLC"));
        if (!address || !dataForm || !GetProcAddress(module, "ExpGetSetGATagIndex")) return std::nullopt;
        BYTE work[4] = {};
        address(addressWork.bytes, &field.address, driver_.GetPlcSetupPtr(), work, 0, 1);
        BYTE pair[2] = {};
        dataForm(&field.address, 0, work[0], 1, pair);
        return static_cast<WORD>(pair[0] | pair[1] << 8);
    }

private:
    MECPlcDriver driver_;
};

}  // namespace

CControllerMgr::CControllerMgr(CWnd* owner) : CPavMgr(owner) {
    const CPavimoApp* app = PavGetApp();
    const CString company = app != nullptr ? app->GetCompanyKey() : CString(pavabout::kShippedCompanyKey);
    m_pPlcInfoList = std::make_unique<CPlcInfoList>(company.GetString());
    const CString ini = MainIniFile();
    // A forced scan runs once: afterwards the registry list is read again.
    if (GetPrivateProfileInt("Pavimo", "FIndDLLs", 0, ini.GetString()) != 0) {
        m_pPlcInfoList->Load(TRUE);
        WritePrivateProfileString("Pavimo", "FIndDLLs", "0", ini.GetString());
    } else {
        m_pPlcInfoList->Load(FALSE);
    }
    m_nInternalControllerEnabled = static_cast<int>(GetPrivateProfileInt("dORO", "EnableiPLC", 0, ini.GetString()));
    MECPlcDriver probe;
    const BOOL answered = probe.LoadDriverByDllCode(kInternalControllerDll) && probe.ProxyToDll(0) != 0;
    m_bInternalControllerAvailable = m_nInternalControllerEnabled != 0 && answered;
    probe.FreeDrivers();
    m_bInternalSettingsChanged = FALSE;
    if (model::CurrentControllerMgr() == nullptr) model::SetCurrentControllerMgr(this);
    m_pCommandHost = std::make_unique<CEditorControllerCommandHost>();
    model::SetCurrentControllerCommandHost(m_pCommandHost.get());
    m_pTagHost = std::make_unique<CEditorTagHost>(*this);
    model::SetCurrentTagHost(m_pTagHost.get());
}

CControllerMgr::~CControllerMgr() {
    if (model::CurrentControllerMgr() == this) model::SetCurrentControllerMgr(nullptr);
    if (&model::CurrentControllerCommandHost() == m_pCommandHost.get()) model::SetCurrentControllerCommandHost(nullptr);
    if (&model::CurrentTagHost() == m_pTagHost.get()) model::SetCurrentTagHost(nullptr);
    CInternalVarList::FreeImageBlock(m_sysVarNames);
}

int CControllerMgr::LoadDriverForProtocol(CPavimoDoc* document, WORD code, MECPlcDriver& driver) {
    return RunPreparation(document, m_nodeSetup, *m_pPlcInfoList, driver,
                   [code](auto& preparation, auto& prepared) { return preparation.LoadDriverForProtocol(prepared, code); });
}

int CControllerMgr::LoadSpecialDriver(CPavimoDoc* document, MECPlcDriver& driver, WORD code) {
    return RunPreparation(document, m_nodeSetup, *m_pPlcInfoList, driver,
                   [code](auto& preparation, auto& prepared) { return preparation.LoadSpecialDriver(prepared, code); });
}

int CControllerMgr::LoadNetworkNodeDriver(CPavimoDoc* document, MECPlcDriver& driver, WORD code) {
    return RunPreparation(document, m_nodeSetup, *m_pPlcInfoList, driver, [code](auto& preparation, auto& prepared) {
        return preparation.LoadNetworkNodeDriver(prepared, code);
    });
}

int CControllerMgr::LoadProtocolDriver(CPavimoDoc* document, MECPlcDriver& driver, WORD code) {
    return RunPreparation(document, m_nodeSetup, *m_pPlcInfoList, driver,
                   [code](auto& preparation, auto& prepared) { return preparation.LoadProtocolDriver(prepared, code); });
}

int CControllerMgr::LoadSysVarDriver(CPavimoDoc* document, MECPlcDriver& driver) {
    document = DocumentOrCurrent(document);
    CDocumentChunks* chunks = document != nullptr ? document->GetChunks() : nullptr;
    sPROJECT* project = chunks != nullptr ? chunks->GetProject() : nullptr;
    const BOOL loaded = driver.LoadSysVarDriver();
    if (project == nullptr) return loaded;
    driver.SetProjectData(kProjectLanguages, chunks->chunks.languages.GetLanguageCount());
    // A new block each time: the plug-in reads the names when its page opens,
    // and the list changes as objects come and go.
    const VADDR names = chunks->variables.StoreToNewImageBlock();
    driver.SetProjectData(kProjectInternalNames, static_cast<LONG>(names));
    CInternalVarList::FreeImageBlock(m_sysVarNames);
    m_sysVarNames = names;
    driver.SetPlcSetup(reinterpret_cast<const uPLCSETUP*>(project->targetSetup.plcSetup));
    return loaded;
}

int CControllerMgr::LoadDriverForField(CFieldRec* field, MECPlcDriver& driver) {
    tagFIELDREC* record = field != nullptr ? field->GetFieldRecord() : nullptr;
    if (record == nullptr) return 0;
    if (record->usage == kSystemVariableField) return LoadSysVarDriver(nullptr, driver);
    uPLCADR address{};
    std::memcpy(&address, &record->address, sizeof address);
    const int prepared = RunPreparation(nullptr, m_nodeSetup, *m_pPlcInfoList, driver, [&address](auto& preparation, auto& loaded) {
        return preparation.LoadDriverForFieldAddress(loaded, address, [](uPLCADR& flagged) { UpdateAddressDriverFlags(flagged); });
    });
    std::memcpy(&record->address, &address, sizeof address);
    return prepared;
}

int CControllerMgr::LoadDriverForFieldRecord(tagFIELDREC* field, MECPlcDriver& driver) {
    if (field == nullptr) return 0;
    if (field->usage == kSystemVariableField) return LoadSysVarDriver(nullptr, driver);
    return LoadDriverForProtocol(nullptr, ProtocolCodeOrFirstNode(field->address), driver);
}

int CControllerMgr::LoadDriverForAddress(CPlcAddress* address, MECPlcDriver& driver) {
    if (address == nullptr || address->GetPart() == nullptr) return 0;
    return LoadDriverForProtocol(nullptr, ProtocolCodeOrFirstNode(*address->GetPart()), driver);
}

CPlcInfo* CControllerMgr::FindPlcInfo(WORD projectCode, BOOL forceScan) {
    m_pPlcInfoList->InsertClientInfo(FALSE);
    m_pPlcInfoList->Load(forceScan);
    return projectCode <= 0xFF ? m_pPlcInfoList->FindVersion(static_cast<unsigned char>(projectCode)) : nullptr;
}

BOOL CControllerMgr::LoadFirstProtocolModule(const CString& fileName, sTARGSETUP& workingCopy) {
    sTARGSETUP* current = nullptr;
    if (CPavimoDoc* document = PavGetCurrentDoc())
        if (CDocumentChunks* chunks = document->GetChunks())
            if (sPROJECT* project = chunks->GetProject()) current = &project->targetSetup;
    return controllers::LoadFirstProtocolModule(fileName.GetString(), workingCopy, current) ? TRUE : FALSE;
}

BOOL CControllerMgr::UseInternalDriverAsFirst(sTARGSETUP& workingCopy) {
    const sPROJECT* project = nullptr;
    if (CPavimoDoc* document = PavGetCurrentDoc())
        if (CDocumentChunks* chunks = document->GetChunks()) project = chunks->GetProject();
    if (!controllers::UseInternalDriverAsFirst(workingCopy, project)) return FALSE;
    UpdateBridgeSetupMenu(kBridgeMenuUpdate, controllers::KeptFirstProtocolModule().Get());
    return TRUE;
}

int CControllerMgr::ReloadFirstProtocolModule() {
    CPavimoDoc* document = PavGetCurrentDoc();
    CDocumentChunks* chunks = document != nullptr ? document->GetChunks() : nullptr;
    sPROJECT* project = chunks != nullptr ? chunks->GetProject() : nullptr;
    if (project == nullptr || !model::PanelHasDoubleProtocol()) return 0;
    sTARGSETUP working = project->targetSetup;
    if (chunks->secondProtocol.used != 1) return 0;
    const CPlcInfo* info = m_pPlcInfoList->FindVersion(static_cast<unsigned char>(working.protocolNumber & 0xFF));
    if (info != nullptr && !info->GetDLLName().IsEmpty()) LoadFirstProtocolModule(info->GetDLLName(), working);
    OnControllerChanged();
    return 1;
}

void CControllerMgr::UpdateDefaultFieldNode(tagFIELDREC& field) {
    CPavimoDoc* document = PavGetCurrentDoc();
    CDocumentChunks* chunks = document != nullptr ? document->GetChunks() : nullptr;
    sPROJECT* project = chunks != nullptr ? chunks->GetProject() : nullptr;
    if (project == nullptr) return;
    DocumentDriverProject view(*chunks, *project);
    controllers::UpdateDefaultFieldNode(view, field);
}

void CControllerMgr::OnControllerChanged() {
    CPavimoDoc* document = PavGetCurrentDoc();
    CDocumentChunks* chunks = document != nullptr ? document->GetChunks() : nullptr;
    if (chunks != nullptr && chunks->netNodes && chunks->GetProject() != nullptr)
        chunks->netNodes->LoadFromProject(*chunks->GetProject());
    // The rebuilt list names its dictionaries afresh: the user sets them again.
    if (m_bTagDictionariesConfigured) OnConfigureTagDictionaries();
    HMODULE kept = controllers::KeptFirstProtocolModule().Get();
    m_bS5Old = kept != nullptr && MECPlcDriver(kept).IsSimaticS5OldDriver();
    if (m_bS5Old) ::MessageBox(GetOwnerHwnd(), kS5OldNotice, PavGetCaption(), MB_OK | MB_ICONINFORMATION);
}

BOOL CControllerMgr::CheckNetworkPair(WORD code1, WORD code2, int networkKind, int order, CString* message) {
    std::string text;
    const bool ok = controllers::CheckNetworkPair(code1, code2, networkKind, order, text);
    if (message != nullptr) *message = text.c_str();
    return ok ? TRUE : FALSE;
}

BOOL CControllerMgr::CheckNetworkControllers(WORD code1, WORD code2, BOOL checkSerialPort) {
    return controllers::CheckNetworkControllers(code1, code2, checkSerialPort != FALSE) ? TRUE : FALSE;
}

BOOL CControllerMgr::UsesEthernet(WORD code) { return controllers::UsesEthernet(code) ? TRUE : FALSE; }

void CControllerMgr::SetSecondProtocol(WORD code) { controllers::SetSecondProtocol(code); }

MDCTagMgr* CControllerMgr::FindTagMgr(const CString& dictionary) const {
    return m_tagDictionaries.FindTagMgr(dictionary.GetString());
}

MDCTagMgr* CControllerMgr::GetNodeTagMgr(WORD protocolCode, WORD nodeCode) const {
    CPavimoDoc* document = PavGetCurrentDoc();
    CDocumentChunks* chunks = document != nullptr ? document->GetChunks() : nullptr;
    if (chunks == nullptr || !chunks->netNodes) return nullptr;
    const std::string name = chunks->netNodes->GetEntryName(protocolCode, nodeCode);
    return name.empty() ? nullptr : m_tagDictionaries.FindTagMgr(name);
}

CString CControllerMgr::FindTagNameForAddress(const uPLCADR& address) {
    uPLCADR copy = address;
    MECPlcDriver driver;
    LoadDriverForProtocol(nullptr, copy.record.protocolCode, driver);
    WORD format = 0;
    driver.GetDataFormat(format, &copy);
    const std::string text = LogicalAddressText(driver, driver.GetPlcSetupPtr(), copy);
    std::string name;
    if (MDCTagMgr* manager = GetNodeTagMgr(copy.record.protocolCode, copy.record.nodeKey))
        name = controllers::FindTagName(*manager, text, format, [&driver](const CString& formatName) -> std::optional<WORD> {
            WORD id = 0;
            if (!driver.GetDataFormatIdFromString(id, formatName)) return std::nullopt;
            return id;
        });
    driver.FreeDrivers();
    return name.c_str();
}

uPLCADR CControllerMgr::ResolveTagAddress(const std::string& fullName, WORD protocolCode, WORD nodeCode) {
    uPLCADR address{};
    MDCTagMgr* manager = GetNodeTagMgr(protocolCode, nodeCode);
    const MDCTagItem* tag = manager ? m_tagDictionaries.FindTagItem(*manager, fullName) : nullptr;
    if (!tag) return address;
    MECPlcDriver driver;
    if (LoadDriverForProtocol(nullptr, protocolCode, driver) != 0)
        driver.SetTagAndDataFormat(tag->m_strLogicalAddress, tag->m_strDataFormat, driver.GetPlcSetupPtr(), &address);
    driver.FreeDrivers();
    return address;
}

std::unique_ptr<model::PlcDriverSession> CControllerMgr::LoadDriverForField(model::PavimoDocServices*,
                                                                            const tagFIELDREC& field) {
    auto session = std::make_unique<FieldDriverSession>();
    tagFIELDREC copy = field;
    if (LoadDriverForFieldRecord(&copy, session->Driver()) == 0) return nullptr;
    return session;
}
