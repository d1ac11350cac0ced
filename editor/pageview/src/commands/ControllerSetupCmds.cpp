#include "pageview/commands/ControllerSetupCmds.h"

#include <cstring>

#include "NetworkFolder.h"

namespace {

sNETNODEREC* FolderOf(BYTE* setup) { return reinterpret_cast<sNETNODEREC*>(setup); }
const sNETNODEREC* FolderOf(const BYTE* setup) { return reinterpret_cast<const sNETNODEREC*>(setup); }

}  // namespace

CTargetSetupCmd::CTargetSetupCmd(PavCommandHost* document, sTARGSETUP* record, const sTARGSETUP* changed,
                                 int networkFolder)
    : m_pDoc(document), m_pRecord(record), m_pChanged(changed), m_bNetworkFolder(networkFolder) {}

int CTargetSetupCmd::Execute() {
    if (m_pRecord == nullptr || m_pChanged == nullptr) return 0;
    if (m_bNetworkFolder) ExpDeleteNetworkFolder(FolderOf(m_pRecord->plcSetup));
    std::memcpy(m_pRecord, m_pChanged, sizeof *m_pRecord);
    // The copy above shares the working copy's tree until it gets its own
    // (none when memory runs out).
    if (m_bNetworkFolder) ExpDuplicateNetworkFolder(FolderOf(m_pRecord->plcSetup), FolderOf(m_pChanged->plcSetup));
    // A changed setup is a changed project, to be saved like any other change.
    if (m_pDoc) m_pDoc->OnCommandExecuted(nullptr, this, nullptr, 1);
    return 1;
}

CSecProtocolSetupCmd::CSecProtocolSetupCmd(PavCommandHost* document, CSecProtocolData* chunk,
                                           const CSecProtocolData* changed, int networkFolder)
    : m_pDoc(document), m_pChunk(chunk), m_pChanged(changed), m_bNetworkFolder(networkFolder) {}

int CSecProtocolSetupCmd::Execute() {
    if (m_pChunk == nullptr || m_pChanged == nullptr) return 0;
    if (m_bNetworkFolder) ExpDeleteNetworkFolder(FolderOf(reinterpret_cast<BYTE*>(&m_pChunk->setup)));
    // The settings only: the chunk stays the document's own.
    m_pChunk->multiPort = m_pChanged->multiPort;
    m_pChunk->used = m_pChanged->used;
    m_pChunk->controllerType = m_pChanged->controllerType;
    m_pChunk->optionWord = m_pChanged->optionWord;
    m_pChunk->setup = m_pChanged->setup;
    if (m_bNetworkFolder)
        ExpDuplicateNetworkFolder(FolderOf(reinterpret_cast<BYTE*>(&m_pChunk->setup)),
                                  FolderOf(reinterpret_cast<const BYTE*>(&m_pChanged->setup)));
    if (m_pDoc) m_pDoc->BroadcastCommand(this);
    return 1;
}
