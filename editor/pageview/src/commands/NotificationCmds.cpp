/*
 * Broadcasts a project command, and frees a chunk after announcing its removal.
 */
#include "pageview/commands/NotificationCmds.h"

#include "model/chunks/DataChunk.h"

int CProjectBroadcastCmd::Execute() {
    m_nState = PAVCMD_EXECUTED;
    if (m_pDoc != nullptr) m_pDoc->BroadcastCommand(this);
    return 1;
}

int CDeleteInvalidChunks::Execute() {
    m_nState = PAVCMD_EXECUTED;
    CDataChunk* chunk = m_ppChunk != nullptr ? *m_ppChunk : nullptr;
    CRemoveDataChunkMsg message(m_pDoc, chunk);
    if (m_pDoc != nullptr) m_pDoc->NotifyObservers(nullptr, &message);
    // Freed last, so that observers can still read the chunk while notified.
    delete chunk;
    return 1;
}
