// The commands that change the controller-to-controller transfer jobs and
// the alarm blocks of the project. Each keeps the copies it needs to take
// itself back and deletes them with itself.
#pragma once

#include <memory>

#include "pavimopageview_export.h"
#include "pageview/commands/PageCmdHost.h"

class CAlarmBlock;
class CAlarmData;
class CPlc2PlcJob;

// Type numbers.
#define PAVCMD_INSERT_JOB 353
#define PAVCMD_DELETE_JOB 354
#define PAVCMD_EDIT_JOB 355
#define PAVCMD_ADD_BLOCK 360
#define PAVCMD_DELETE_BLOCK 361
#define PAVCMD_EDIT_BLOCK 368
#define PAVCMD_ALARM_SETUP 369

// Labels.
#define IDS_LABEL_INSERT_JOB 10341
#define IDS_LABEL_DELETE_JOB 10342
#define IDS_LABEL_EDIT_JOB 10343

// Inserts a new job at a 0-based position; undo deletes it and keeps a copy
// that a redo inserts.
class PAVIMOPAGEVIEW_EXPORT CInsertJobCmd : public CPavCmd {
public:
    CInsertJobCmd(PageCmdHost* document, CPlc2PlcJob* job, int position);
    ~CInsertJobCmd() override;
    UINT GetTypeID() const override { return PAVCMD_INSERT_JOB; }
    int Execute() override;
    int Unexecute() override;

private:
    PageCmdHost* m_pDoc;
    CPlc2PlcJob* m_pJob;
    bool m_bOwnsJob = true;  // until the transfer data takes the job
    std::unique_ptr<CPlc2PlcJob> m_copy;
    int m_nPosition;
};

// Deletes the job at a 1-based position; undo puts a copy back there.
class PAVIMOPAGEVIEW_EXPORT CDeleteJobCmd : public CPavCmd {
public:
    CDeleteJobCmd(PageCmdHost* document, CPlc2PlcJob* job, int position);
    UINT GetTypeID() const override { return PAVCMD_DELETE_JOB; }
    int Execute() override;
    int Unexecute() override;

private:
    PageCmdHost* m_pDoc;
    CPlc2PlcJob* m_pJob;
    std::unique_ptr<CPlc2PlcJob> m_copy;
    int m_nPosition;
};

// Gives the live job the edited contents; each run swaps them.
class PAVIMOPAGEVIEW_EXPORT CEditJobCmd : public CPavCmd {
public:
    CEditJobCmd(PageCmdHost* document, CPlc2PlcJob* live, const CPlc2PlcJob& edited);
    ~CEditJobCmd() override;
    UINT GetTypeID() const override { return PAVCMD_EDIT_JOB; }
    int Execute() override;
    int Unexecute() override;

private:
    void swap();
    PageCmdHost* m_pDoc;
    CPlc2PlcJob* m_pLive;
    std::unique_ptr<CPlc2PlcJob> m_kept;
};

// Appends a new block to the alarm data (the number is kept, not read).
class PAVIMOPAGEVIEW_EXPORT CAddBlockCmd : public CPavCmd {
public:
    CAddBlockCmd(PageCmdHost* document, CAlarmBlock* block, int number);
    ~CAddBlockCmd() override;
    UINT GetTypeID() const override { return PAVCMD_ADD_BLOCK; }
    int Execute() override;
    int Unexecute() override;

private:
    PageCmdHost* m_pDoc;
    CAlarmBlock* m_pBlock;
    bool m_bOwnsBlock = true;
    int m_nNumber;
};

// Gives the live block the edited contents and renumbers the alarms from
// it on; each run swaps them.
class PAVIMOPAGEVIEW_EXPORT CEditBlockCmd : public CPavCmd {
public:
    CEditBlockCmd(PageCmdHost* document, CAlarmData* alarms, CAlarmBlock* live, const CAlarmBlock& edited);
    ~CEditBlockCmd() override;
    UINT GetTypeID() const override { return PAVCMD_EDIT_BLOCK; }
    int Execute() override;
    int Unexecute() override;

private:
    PageCmdHost* m_pDoc;
    CAlarmData* m_pAlarms;
    CAlarmBlock* m_pLive;
    std::unique_ptr<CAlarmBlock> m_kept;
};

// Deletes the block at a 1-based number; undo puts a copy back at that
// number and a redo deletes it again.
class PAVIMOPAGEVIEW_EXPORT CDeleteBlockCmd : public CPavCmd {
public:
    CDeleteBlockCmd(PageCmdHost* document, CAlarmBlock* block, int number);
    ~CDeleteBlockCmd() override;
    UINT GetTypeID() const override { return PAVCMD_DELETE_BLOCK; }
    int Execute() override;
    int Unexecute() override;

private:
    PageCmdHost* m_pDoc;
    CAlarmBlock* m_pBlock;
    std::unique_ptr<CAlarmBlock> m_copy;
    int m_nNumber;
};

// The alarm property sheet's result: the edited alarm set (taken over)
// replaces the project's. Not undoable, like the other setup commands.
class PAVIMOPAGEVIEW_EXPORT CAlarmSetupCmd1 : public CPavCmd {
public:
    CAlarmSetupCmd1(PageCmdHost* document, CAlarmData* edited, CAlarmData* alarms);
    ~CAlarmSetupCmd1() override;
    UINT GetTypeID() const override { return PAVCMD_ALARM_SETUP; }
    int Execute() override;

private:
    PageCmdHost* m_pDoc;
    std::unique_ptr<CAlarmData> m_pEdited;
    CAlarmData* m_pAlarms;
};
