#include "opccore/DeviceDriver.h"

#include <afx/CArchive.h>
#include <afx/Exceptions.h>
#include <win32/memory.h>
#include <win32/resources.h>

#include <cstring>
#include <vector>

namespace {

constexpr int kNodeBytes = 64;
constexpr int kNodeCountOffset = 38;
constexpr int kNodeListOffset = 40;

using InitPlcDefaultsFn = BOOL (*)(void* target, uPLCSETUP* network, uPLCSETUP* setup, void* field, WORD request);
using ExpGetPLCTypeFn = DWORD (*)();

template <typename Fn>
Fn exportOf(HMODULE module, const char* name)
{
    return reinterpret_cast<Fn>(GetProcAddress(module, name));
}

ControllerSetupDialogProc g_setupDialog = nullptr;

}  // namespace

void SetControllerSetupDialog(ControllerSetupDialogProc dialog) { g_setupDialog = dialog; }

int CDeviceDriver::RunSetupDialog()
{
    if (!m_Module)
        return 0;
    if (m_DefaultsPending) {
        // A setup the plug-in never filled holds no node table to lose.
        std::memset(&m_Setup, 0, sizeof m_Setup);
        InitDefaults();
        m_DefaultsPending = FALSE;
    }
    return g_setupDialog && g_setupDialog(*this) ? 1 : 0;
}

CDeviceDriver::CDeviceDriver(long number) : m_DriverNumber(static_cast<LONG>(number))
{
    m_DllName.Format("P32Mplc%03ld.dll", number);
    Load();
}

CDeviceDriver::CDeviceDriver(const CString& dllName) : m_DllName(dllName), m_DriverNumber(0)
{
    Load();
}

CDeviceDriver::~CDeviceDriver()
{
    if (m_Module)
        FreeLibrary(m_Module);
}

bool CDeviceDriver::IsBarePluginName(const CString& name)
{
    const std::string text(static_cast<LPCTSTR>(name));
    return !text.empty() && text != "." && text != ".." && text.find_first_of("/\\:") == std::string::npos;
}

void CDeviceDriver::LoadModule()
{
    if (m_Module) {
        FreeLibrary(m_Module);
        m_Module = nullptr;
    }
    if (IsBarePluginName(m_DllName))
        m_Module = LoadLibrary(static_cast<LPCTSTR>(m_DllName));
}

void CDeviceDriver::InitDefaults()
{
    if (auto init = exportOf<InitPlcDefaultsFn>(m_Module, "InitPlcDefaults")) {
        init(nullptr, &m_Setup, &m_Setup, nullptr, 0);
        m_DefaultsPending = FALSE;
    }
}

void CDeviceDriver::Load()
{
    m_Instance = GetModuleHandle(nullptr);
    m_DefaultsPending = TRUE;
    std::memset(&m_Setup, 0, sizeof m_Setup);
    m_DriverName.Empty();
    LoadModule();
    if (!m_Module)
        return;
    InitDefaults();
    char name[256] = {};
    LoadString(m_Module, 2, name, sizeof name);
    m_DriverName = name;
    if (auto type = exportOf<ExpGetPLCTypeFn>(m_Module, "ExpGetPLCType"))
        m_PlcType = type() & 0xFFFF;
}

void CDeviceDriver::Serialize(CArchive& ar)
{
    static_assert(sizeof(uPLCSETUP) == kNodeBytes);
    if (ar.IsStoring()) {
        ar << m_DriverNumber;
        ar << static_cast<LONG>(m_DefaultsPending);
        ar << m_DriverName;
        ar << m_DllName;
        ar << m_PlcType;
        // The list's handle means nothing outside this session; loading reads
        // only whether it is zero. A list read from a file goes back with the
        // file's word, so that an unchanged configuration stores the same bytes.
        uPLCSETUP stored = m_Setup;
        if (stored.common.nodeList != 0 && m_FileNodeList != 0)
            stored.common.nodeList = m_FileNodeList;
        ar.Write(&stored, sizeof stored);
        const WORD count = m_Setup.common.nodeCount;
        const HGLOBAL list = m_Setup.common.nodeList;
        if (count != 0 && list != 0) {
            // The count promises its entries: a block shorter than that is
            // padded with zeros rather than leaving the file out of step.
            std::vector<BYTE> nodes(static_cast<std::size_t>(count) * kNodeBytes, 0);
            if (void* block = GlobalLock(list)) {
                std::memcpy(nodes.data(), block, std::min<std::size_t>(nodes.size(), GlobalSize(list)));
                GlobalUnlock(list);
            }
            ar.Write(nodes.data(), static_cast<UINT>(nodes.size()));
        }
        return;
    }

    LONG number = 0, pending = 0;
    CString driverName, dllName;
    DWORD plcType = 0;
    uPLCSETUP setup{};
    ar >> number >> pending >> driverName >> dllName >> plcType;
    if (ar.Read(&setup, sizeof setup) != sizeof setup)
        AfxThrowArchiveException(CArchiveException::endOfFile);
    std::vector<BYTE> nodes;
    const WORD count = setup.common.nodeCount;
    const bool hasNodes = count != 0 && setup.common.nodeList != 0;
    const HGLOBAL fileNodeList = hasNodes ? setup.common.nodeList : 0;
    setup.common.nodeList = 0;
    if (hasNodes) {
        // Entry by entry, so that a count larger than the file allocates no
        // more than the file holds.
        BYTE entry[kNodeBytes];
        for (WORD k = 0; k < count; ++k) {
            if (ar.Read(entry, sizeof entry) != sizeof entry)
                AfxThrowArchiveException(CArchiveException::endOfFile);
            // An entry's own node list is not in the file: its count and
            // handle would name nothing.
            std::memset(entry + kNodeCountOffset, 0, 2);
            std::memset(entry + kNodeListOffset, 0, 4);
            nodes.insert(nodes.end(), entry, entry + sizeof entry);
        }
        const HGLOBAL block = GlobalAlloc(GHND, nodes.size());
        if (!block)
            AfxThrowArchiveException(CArchiveException::generic);
        std::memcpy(GlobalLock(block), nodes.data(), nodes.size());
        GlobalUnlock(block);
        setup.common.nodeList = block;
    } else {
        setup.common.nodeList = 0;
    }
    m_DriverNumber = number;
    m_DefaultsPending = pending;
    m_DriverName = driverName;
    m_DllName = dllName;
    m_PlcType = plcType;
    m_Setup = setup;
    m_FileNodeList = fileNodeList;
    LoadModule();
}
