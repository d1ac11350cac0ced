#include "shell/document/SwapProtocolCmd.h"

#include <algorithm>
#include <cstring>

#include "model/fields/PlcAddress.h"
#include "modelservices/TouchHost.h"
#include "model/touch/TrendBufferVector.h"
#include "shell/document/DocumentChunks.h"
#include "shell/app/Managers.h"
#include "shell/document/PavimoDoc.h"
#include "win32/memory.h"

extern CControllerMgr* g_pControllerMgr;

namespace {

// The address at the head of the block whose handle the root record holds
// at 466.
constexpr std::size_t kAddressBlock = 466;
constexpr std::size_t kAddressBlockAddress = 8;
// The byte after the first protocol's setup carries the protocol number's
// low byte.
constexpr std::size_t kProtocolByte = 81;

// The record may lie unaligned in its block: it is swapped in a copy.
void SwapAt(BYTE* at) {
    uPLCADR address{};
    std::memcpy(&address, at, sizeof address);
    model::SwapProtocolDirection(address);
    std::memcpy(at, &address, sizeof address);
}

void SwapSetups(sPROJECT& project, CSecProtocolData& second) {
    sTARGSETUP& setup = project.targetSetup;
    static_assert(sizeof(setup.plcSetup) == sizeof(second.setup));
    BYTE first[sizeof setup.plcSetup];
    std::memcpy(first, setup.plcSetup, sizeof first);
    std::memcpy(setup.plcSetup, &second.setup, sizeof first);
    std::memcpy(&second.setup, first, sizeof first);
    // The packed setup's number may lie unaligned: it is read and written whole.
    const WORD firstNumber = setup.protocolNumber;
    const WORD secondNumber = second.controllerType;
    setup.protocolNumber = secondNumber;
    second.controllerType = firstNumber;
    reinterpret_cast<BYTE*>(&setup)[kProtocolByte] = static_cast<BYTE>(secondNumber & 0xFF);
}

void SwapProjectAddresses(sPROJECT& project, CTransferPlcData& jobs) {
    BYTE* root = reinterpret_cast<BYTE*>(&project);
    for (sRDAADDRESS* area : ReservedAreaRecords(project.targetSetup)) SwapAt(reinterpret_cast<BYTE*>(area));
    DWORD handle = 0;
    std::memcpy(&handle, root + kAddressBlock, sizeof handle);
    const auto block = win32::resolve(handle, kAddressBlockAddress + sizeof(uPLCADR));
    if (!block.empty()) SwapAt(block.data() + kAddressBlockAddress);
    for (int position = 1; position <= jobs.GetJobCount(); ++position) {
        CPlc2PlcJob* job = jobs.GetJob(position);
        if (job == nullptr) continue;
        SwapAt(job->source.address.data());
        for (CPlc2PlcDest& destination : job->destinations) SwapAt(destination.address.data());
    }
}

void SwapReferences(CDocumentChunks& chunks) {
    chunks.chunks.pages.SwapAllAddressDirections();
    CKeyMacroLists& keys = chunks.KeyMacros();
    for (int page = 1; page <= keys.GetPageCount(); ++page)
        if (CMacroKeyDataVector* list = keys.GetKeyMacros(page)) list->RefreshAddresses();
    for (int position = 1; position <= chunks.alarms.GetBlockCount(); ++position)
        if (CAlarmBlock* block = chunks.alarms.GetBlock(position)) block->SwapProtocol();
    if (CTrendBufferVector* buffers = model::CurrentTouchHost().GetTrendBuffers()) buffers->SwapAddressDirection();
}

}  // namespace

int CSwapProtocolCmd::Execute() {
    CDocumentChunks* chunks = m_pDoc != nullptr ? m_pDoc->GetChunks() : nullptr;
    sPROJECT* project = chunks != nullptr ? chunks->GetProject() : nullptr;
    if (project == nullptr) return 0;
    SwapSetups(*project, chunks->secondProtocol);
    if (g_pControllerMgr != nullptr) g_pControllerMgr->ReloadFirstProtocolModule();
    SwapReferences(*chunks);
    SwapProjectAddresses(*project, chunks->transferJobs);
    m_pDoc->OnCommandExecuted(nullptr, this, nullptr, 1);
    return 0;
}
