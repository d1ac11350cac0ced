#include "pageview/commands/JobBlockCmds.h"

#include "model/project/TransferPlcData.h"
#include "model/alarms/AlarmBlock.h"
#include "model/alarms/AlarmData.h"

CInsertJobCmd::CInsertJobCmd(PageCmdHost* document, CPlc2PlcJob* job, int position)
    : m_pDoc(document), m_pJob(job), m_nPosition(position) {
    m_nLabelId = IDS_LABEL_INSERT_JOB;
    m_bUndoable = 1;
}

CInsertJobCmd::~CInsertJobCmd() {
    if (m_bOwnsJob) delete m_pJob;
}

int CInsertJobCmd::Execute() {
    m_nState = PAVCMD_EXECUTED;
    if (m_pJob == nullptr) return 1;
    m_copy = std::make_unique<CPlc2PlcJob>(*m_pJob);
    CTransferPlcData* jobs = m_pDoc->GetTransferData();
    if (jobs != nullptr && jobs->InsertJob(m_pJob, m_nPosition)) m_bOwnsJob = false;
    m_pDoc->OnCommandExecuted(nullptr, this, nullptr, 1);
    return 1;
}

int CInsertJobCmd::Unexecute() {
    m_nState = PAVCMD_UNDONE;
    m_pDoc->OnCommandExecuted(nullptr, this, nullptr, 1);
    CTransferPlcData* jobs = m_pDoc->GetTransferData();
    if (m_bOwnsJob)
        delete m_pJob;
    else if (jobs != nullptr)
        jobs->RemoveJob(m_pJob);
    m_pJob = m_copy.release();
    m_bOwnsJob = true;
    return 0;
}

CDeleteJobCmd::CDeleteJobCmd(PageCmdHost* document, CPlc2PlcJob* job, int position)
    : m_pDoc(document), m_pJob(job), m_nPosition(position) {
    m_nLabelId = IDS_LABEL_DELETE_JOB;
    m_bUndoable = 1;
}

int CDeleteJobCmd::Execute() {
    m_nState = PAVCMD_EXECUTED;
    CTransferPlcData* jobs = m_pDoc->GetTransferData();
    if (m_pJob != nullptr && jobs != nullptr && jobs->GetJobPosition(m_pJob) != 0) {
        m_copy = std::make_unique<CPlc2PlcJob>(*m_pJob);
        jobs->RemoveJob(m_pJob);
        m_pJob = nullptr;
    }
    m_pDoc->OnCommandExecuted(nullptr, this, nullptr, 1);
    return 1;
}

int CDeleteJobCmd::Unexecute() {
    m_nState = PAVCMD_UNDONE;
    CTransferPlcData* jobs = m_pDoc->GetTransferData();
    if (m_copy != nullptr && jobs != nullptr && jobs->InsertJob(m_copy.get(), m_nPosition - 1))
        m_pJob = m_copy.release();
    m_pDoc->OnCommandExecuted(nullptr, this, nullptr, 1);
    return 0;
}

CEditJobCmd::CEditJobCmd(PageCmdHost* document, CPlc2PlcJob* live, const CPlc2PlcJob& edited)
    : m_pDoc(document), m_pLive(live), m_kept(std::make_unique<CPlc2PlcJob>(edited)) {
    m_nLabelId = IDS_LABEL_EDIT_JOB;
    m_bUndoable = 1;
}

CEditJobCmd::~CEditJobCmd() = default;

void CEditJobCmd::swap() {
    if (m_pLive == nullptr) return;
    const CPlc2PlcJob old(*m_pLive);
    *m_pLive = *m_kept;
    *m_kept = old;
    m_pDoc->OnCommandExecuted(nullptr, this, nullptr, 1);
}

int CEditJobCmd::Execute() {
    m_nState = PAVCMD_EXECUTED;
    swap();
    return 1;
}

int CEditJobCmd::Unexecute() {
    m_nState = PAVCMD_UNDONE;
    swap();
    return 0;
}

CAddBlockCmd::CAddBlockCmd(PageCmdHost* document, CAlarmBlock* block, int number)
    : m_pDoc(document), m_pBlock(block), m_nNumber(number) {}

CAddBlockCmd::~CAddBlockCmd() {
    if (m_bOwnsBlock) delete m_pBlock;
}

int CAddBlockCmd::Execute() {
    m_nState = PAVCMD_EXECUTED;
    CAlarmData* alarms = m_pDoc->GetAlarmData();
    if (alarms != nullptr && m_pBlock != nullptr && alarms->AddBlock(m_pBlock)) m_bOwnsBlock = false;
    m_pDoc->OnCommandExecuted(nullptr, this, nullptr, 1);
    m_pDoc->TellAlarmDocuments(this);
    return 1;
}

int CAddBlockCmd::Unexecute() {
    m_nState = PAVCMD_UNDONE;
    m_pDoc->OnCommandExecuted(nullptr, this, nullptr, 1);
    CAlarmData* alarms = m_pDoc->GetAlarmData();
    if (!m_bOwnsBlock && alarms != nullptr && alarms->RemoveBlock(m_pBlock)) m_pBlock = nullptr;
    m_pDoc->TellAlarmDocuments(this);
    return 0;
}

CEditBlockCmd::CEditBlockCmd(PageCmdHost* document, CAlarmData* alarms, CAlarmBlock* live, const CAlarmBlock& edited)
    : m_pDoc(document), m_pAlarms(alarms), m_pLive(live), m_kept(std::make_unique<CAlarmBlock>(edited)) {}

CEditBlockCmd::~CEditBlockCmd() = default;

int CEditBlockCmd::Execute() {
    m_nState = PAVCMD_EXECUTED;
    if (m_pLive != nullptr) {
        const CAlarmBlock old(*m_pLive);
        m_pLive->Assign(*m_kept);
        m_kept->Assign(old);
        if (m_pAlarms != nullptr) m_pAlarms->RenumberBlocksAfter(m_pLive);
    }
    m_pDoc->OnCommandExecuted(nullptr, this, nullptr, 1);
    m_pDoc->TellAlarmDocuments(this);
    return 1;
}

// The swap is its own inverse.
int CEditBlockCmd::Unexecute() {
    Execute();
    m_nState = PAVCMD_UNDONE;
    return 1;
}

CDeleteBlockCmd::CDeleteBlockCmd(PageCmdHost* document, CAlarmBlock* block, int number)
    : m_pDoc(document), m_pBlock(block), m_nNumber(number) {
    m_bUndoable = 1;
}

CDeleteBlockCmd::~CDeleteBlockCmd() = default;

int CDeleteBlockCmd::Execute() {
    m_nState = PAVCMD_EXECUTED;
    CAlarmData* alarms = m_pDoc->GetAlarmData();
    if (m_pBlock != nullptr && alarms != nullptr && alarms->GetBlockPosition(m_pBlock) > 0) {
        m_pDoc->CloseAlarmBlockDocument(m_pBlock);
        m_copy = std::make_unique<CAlarmBlock>(*m_pBlock);
        alarms->RemoveBlock(m_pBlock);
        m_pBlock = nullptr;
    }
    m_pDoc->OnCommandExecuted(nullptr, this, nullptr, 1);
    return 1;
}

// The kept copy goes back at the block's number, so that a redo has a
// block to delete.
int CDeleteBlockCmd::Unexecute() {
    m_nState = PAVCMD_UNDONE;
    CAlarmData* alarms = m_pDoc->GetAlarmData();
    if (m_copy != nullptr && alarms != nullptr) {
        m_pBlock = m_copy.get();
        alarms->InsertBlock(m_copy.release(), m_nNumber);
    }
    m_pDoc->OnCommandExecuted(nullptr, this, nullptr, 1);
    m_pDoc->TellAlarmDocuments(this);
    return 0;
}

CAlarmSetupCmd1::CAlarmSetupCmd1(PageCmdHost* document, CAlarmData* edited, CAlarmData* alarms)
    : m_pDoc(document), m_pEdited(edited), m_pAlarms(alarms) {}

CAlarmSetupCmd1::~CAlarmSetupCmd1() = default;

int CAlarmSetupCmd1::Execute() {
    m_nState = PAVCMD_EXECUTED;
    if (m_pAlarms != nullptr && m_pEdited) m_pAlarms->Assign(*m_pEdited);
    m_pDoc->OnCommandExecuted(nullptr, this, nullptr, 1);
    m_pDoc->TellAlarmDocuments(this);
    return 1;
}
