#include "mdb/MDCPlcMgr.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "MDBStrings.h"
#include "mec/MECPlcDriver.h"
#include "mdb/resource.h"
#include "win32/memory.h"
#include "win32/messagebox.h"
#include "win32/module.h"
#include "win32/path.h"

IMPLEMENT_DYNCREATE(MDCPlcMgr, CCmdTarget)

BEGIN_MESSAGE_MAP(MDCPlcMgr, CCmdTarget)
END_MESSAGE_MAP()

namespace {

// The address texts the plug-ins exchange are at most 49 bytes and a zero.
constexpr std::size_t kAddressTextSize = 50;
// Room for what a plug-in writes into an address text; more than the 50
// bytes the interface promises, so a careless plug-in cannot overrun it.
constexpr std::size_t kAddressReplySize = 256;

// The records in the block: the field record, the field-page context, the
// target setup (with the word and byte behind its 424 bytes).
constexpr std::size_t kFieldOffset = 0;
constexpr std::size_t kContextOffset = kFieldOffset + sizeof(tagFIELDREC);
constexpr std::size_t kTargetOffset = kContextOffset + sizeof(_tagDEFIELD);
constexpr std::size_t kRecordBlockSize = kTargetOffset + sizeof(sTARGSETUP);

// "P32MPLC" and three digits, with ".dll", ".so" or no extension.
bool isControllerPluginName(const std::string& name) {
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char ch) { return std::tolower(ch); });
    for (const char* extension : {".dll", ".so"}) {
        const std::size_t length = std::strlen(extension);
        if (lower.size() > length && lower.compare(lower.size() - length, length, extension) == 0) {
            lower.resize(lower.size() - length);
            break;
        }
    }
    return lower.size() == 10 && lower.compare(0, 7, "p32mplc") == 0 &&
           std::all_of(lower.begin() + 7, lower.end(), [](unsigned char ch) { return std::isdigit(ch) != 0; });
}

// Whether the library name is the internal-controller plug-in, which
// forwards to another plug-in.
bool isForwardingPlugin(const CString& libraryName) {
    CString lower = libraryName;
    lower.MakeLower();
    return lower.Find("p32mplc089.dll") >= 0 || lower.Find("p32mplc089.so") >= 0;
}

}  // namespace

MDCPlcMgr::MDCPlcMgr() {
    m_recordBlock = win32::heapCalloc(kRecordBlockSize);
    BYTE* records = win32::resolve(m_recordBlock, kRecordBlockSize).data();
    m_pFieldRec = reinterpret_cast<tagFIELDREC*>(records + kFieldOffset);
    m_pDeField = reinterpret_cast<_tagDEFIELD*>(records + kContextOffset);
    m_pTargSetup = reinterpret_cast<sTARGSETUP*>(records + kTargetOffset);
}

MDCPlcMgr::~MDCPlcMgr() {
    RemoveCurrentLibrary();
    win32::heapFree(m_recordBlock);
}

bool MDCPlcMgr::hasDriver() const { return m_pDriver != nullptr && m_pDriver->IsValid(); }

int MDCPlcMgr::LoadDriver(HMODULE module) {
    RemoveCurrentLibrary();
    m_pDriver = new MECPlcDriver(module);
    char path[1024] = {};
    GetModuleFileName(module, path, sizeof path);
    m_strLibName = win32::fileNameOf(path).c_str();
    return 1;
}

bool MDCPlcMgr::IsDriverFileName(const CString& fileName) {
    const std::string name = fileName.str();
    return win32::isBareFileName(name) && isControllerPluginName(name);
}

bool MDCPlcMgr::IsDriverInstalled(const CString& fileName) {
    return IsDriverFileName(fileName) && !win32::locateModuleFile(fileName.str()).empty();
}

int MDCPlcMgr::LoadDriver(CString fileName) {
    RemoveCurrentLibrary();
    if (fileName.IsEmpty()) return 0;
    // The name comes from a database file: only a controller plug-in of the
    // program folder is loaded, never a library from elsewhere.
    const std::string name = fileName.str();
    HMODULE module = nullptr;
    if (IsDriverFileName(fileName)) module = LoadLibrary(fileName);
    if (module == nullptr) {
        mdb::showMessage(mdb::formatString(IDS_MDB_DLL_NOT_FOUND, fileName), MB_OK);
        return 0;
    }
    m_bLoadedHere = TRUE;
    m_hLoaded = module;
    m_strLibName = fileName;
    m_pDriver = new MECPlcDriver(module);
    return 1;
}

void MDCPlcMgr::RemoveCurrentLibrary() {
    if (m_pDriver == nullptr) return;
    if (m_bLoadedHere) {
        m_pDriver->FreeDrivers();
        delete m_pDriver;
        FreeLibrary(m_hLoaded);
        m_hLoaded = nullptr;
        m_bLoadedHere = FALSE;
    } else {
        delete m_pDriver;
    }
    m_pDriver = nullptr;
}

void MDCPlcMgr::InitPLCDriver(uPLCADR* address, int model) {
    if (!hasDriver()) return;
    std::memset(m_pTargSetup, 0, sizeof(sTARGSETUP));
    uPLCSETUP* setup = controllerSetup();
    m_pDriver->InitPlcDefaults(m_pTargSetup, nullptr, setup, m_pFieldRec, 0);
    m_pDriver->SetPLCModel(model, setup);
    m_pDriver->InitPlcDefaults(m_pTargSetup, nullptr, setup, m_pFieldRec, 3);

    std::memset(m_pDeField, 0, sizeof(_tagDEFIELD));
    m_pDeField->version = kDeFieldVersion;
    m_pDeField->field = win32::addressOf(m_pFieldRec);
    m_pDeField->plcSetup = win32::addressOf(setup);
    if (address != nullptr) std::memcpy(address, &m_pFieldRec->address, sizeof(uPLCADR));
    std::memcpy(&m_pDeField->nodeSetup, setup, sizeof(uPLCSETUP));
}

int MDCPlcMgr::GetLogicalAddress(CString& text, uPLCADR* address) {
    if (!hasDriver()) return 0;
    char buffer[kAddressReplySize] = {};
    const int result = m_pDriver->GetLogicalAddress(buffer, controllerSetup(), address);
    buffer[kAddressReplySize - 1] = '\0';
    text = buffer;
    return result;
}

int MDCPlcMgr::SetTagAndDataFormat(CString text, unsigned short dataFormat, uPLCADR* address) {
    if (!hasDriver()) return 0;
    // A longer text does not fit the plug-in's buffer: refused, not cut.
    if (static_cast<std::size_t>(text.GetLength()) >= kAddressTextSize) return 0;
    m_pDriver->SetDataFormat(dataFormat, address);
    char buffer[kAddressTextSize] = {};
    std::memcpy(buffer, text.GetString(), static_cast<std::size_t>(text.GetLength()));
    return m_pDriver->SetLogicalTag(buffer, controllerSetup(), address);
}

int MDCPlcMgr::GetDataFormat(unsigned short& dataFormat, uPLCADR* address) {
    return hasDriver() ? m_pDriver->GetDataFormat(dataFormat, address) : 0;
}

int MDCPlcMgr::GetDataFormatIdFromString(unsigned short& dataFormat, CString name) {
    return hasDriver() ? m_pDriver->GetDataFormatIdFromString(dataFormat, name) : 0;
}

int MDCPlcMgr::GetDataFormatStringFromId(unsigned short dataFormat, CString& name) {
    return hasDriver() ? m_pDriver->GetDataFormatStringFromId(dataFormat, name) : 0;
}

int MDCPlcMgr::GetPreferredDataFormat(unsigned short& dataFormat, uPLCADR* address) {
    return hasDriver() ? m_pDriver->GetPreferredDataFormat(dataFormat, controllerSetup(), address) : 0;
}

int MDCPlcMgr::IsASCIIDataFormat(uPLCADR* address) { return hasDriver() ? m_pDriver->IsASCIIDataFormat(address) : 0; }

int MDCPlcMgr::IsValidAddressAndDataFormat(uPLCADR* address, unsigned short dataFormat) {
    if (!hasDriver()) return 0;
    reinterpret_cast<BYTE*>(m_pFieldRec)[6] = IsASCIIDataFormat(address) != 0 ? 2 : 0;
    return m_pDriver->IsValidAddressAndDataFormat(m_pDeField, address, dataFormat);
}

long MDCPlcMgr::GetModelIDandNameArrays(uPLCSETUP* setup, int* ids, char* names) {
    return hasDriver() ? m_pDriver->GetModelIDandNameArrays(setup, ids, names) : 0;
}

long MDCPlcMgr::GetModelIDandNameArraysDirect(uPLCSETUP* setup, int* ids, char* names) {
    if (!hasDriver()) return 0;
    if (isForwardingPlugin(m_strLibName) && m_pDriver->ProxyToDll(0) != 0) {
        const int previous = m_pDriver->ProxyToDll(-1);
        m_pDriver->ProxyToDll(89);
        const long result = m_pDriver->GetModelIDandNameArrays(setup, ids, names);
        m_pDriver->ProxyToDll(previous);
        return result;
    }
    return m_pDriver->GetModelIDandNameArrays(setup, ids, names);
}

int MDCPlcMgr::GetPlcSetup(uPLCSETUP* setup) {
    if (setup != nullptr) std::memcpy(setup, controllerSetup(), sizeof(uPLCSETUP));
    return 1;
}
