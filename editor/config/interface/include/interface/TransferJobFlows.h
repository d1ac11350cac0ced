// The project tree's transfer job commands: insert a job, edit one and set
// the project's transfer mode, each through the job dialogs and, on OK, an
// undoable command of the document (or its changed mark).
#pragma once

#include "pavimopanelinterface_export.h"
#include "afxui/afxwin.h"

class CPlc2PlcJob;
class PageCmdHost;

namespace panelif {

// A new job at the 0-based position (its number is the position + 1), both
// ends on the default field address, in the project's transfer mode; on OK
// an insert command takes it. TRUE when the command ran.
PAVIMOPANELINTERFACE_EXPORT BOOL InsertTransferJob(PageCmdHost& document, int position, CWnd* parent = nullptr);
// The dialog works on a copy of the job; on OK an edit command gives the job
// the copy's contents. TRUE when the command ran.
PAVIMOPANELINTERFACE_EXPORT BOOL EditTransferJob(PageCmdHost& document, CPlc2PlcJob& job, CWnd* parent = nullptr);
// "Data Transfer Properties" on the document's jobs; OK marks the data
// changed. TRUE on OK.
PAVIMOPANELINTERFACE_EXPORT BOOL EditTransferProperties(PageCmdHost& document, CWnd* parent = nullptr);

}  // namespace panelif
