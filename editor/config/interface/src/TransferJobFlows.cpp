/*
 * Runs the insert, edit and properties dialogs for transfer jobs and turns an accepted job dialog
 * into a command for the document. Insert and edit let the dialog work on a job outside the
 * document's list, so leaving with anything but IDOK drops that job and runs no command. The
 * properties dialog is handed the document's transfer data itself, so nothing is left to run
 * afterwards and the host is merely told that data changed.
 */
#include "interface/TransferJobFlows.h"

#include <cstring>
#include <memory>

#include "interface/DataTfrDlg.h"
#include "interface/InterfaceHost.h"
#include "model/project/TransferPlcData.h"
#include "pageview/commands/JobBlockCmds.h"
#include "pageview/commands/PageCmdHost.h"

namespace panelif {

namespace {

std::unique_ptr<CPlc2PlcJob> NewJob(PageCmdHost& document, int number) {
    auto job = std::make_unique<CPlc2PlcJob>();
    job->number = number;
    if (const tagFIELDREC* defaults = CurrentInterfaceHost().DefaultFieldRecord()) {
        std::memcpy(job->source.address.data(), &defaults->address, sizeof(uPLCADR));
        std::memcpy(job->destinations[0].address.data(), &defaults->address, sizeof(uPLCADR));
    }
    if (const CTransferPlcData* jobs = document.GetTransferData()) job->transferMode = jobs->GetTransferMode();
    job->BuildLabel();
    return job;
}

}  // namespace

BOOL InsertTransferJob(PageCmdHost& document, int position, CWnd* parent) {
    // Positions count from 0 and job numbers from 1: inserting at position 0 makes job number 1.
    std::unique_ptr<CPlc2PlcJob> job = NewJob(document, position + 1);
    CDataTfrDlg dialog(job.get(), kJobInsert, parent);
    if (dialog.DoModal() != IDOK) return FALSE;
    auto command = std::make_unique<CInsertJobCmd>(&document, job.get(), position);
    job.release();  // the command owns the job until the list takes it
    if (!document.DoCommand(command.get())) return FALSE;
    // The unique_ptr lets go once the document has accepted the command; from then on the document
    // keeps it.
    command.release();
    return TRUE;
}

BOOL EditTransferJob(PageCmdHost& document, CPlc2PlcJob& job, CWnd* parent) {
    CPlc2PlcJob edited(job);
    CDataTfrDlg dialog(&edited, kJobEdit, parent);
    if (dialog.DoModal() != IDOK) return FALSE;
    auto command = std::make_unique<CEditJobCmd>(&document, &job, edited);
    if (!document.DoCommand(command.get())) return FALSE;
    command.release();
    return TRUE;
}

BOOL EditTransferProperties(PageCmdHost& document, CWnd* parent) {
    CDataTfrPropDlg dialog(document.GetTransferData(), nullptr, parent);
    if (dialog.DoModal() != IDOK) return FALSE;
    CurrentInterfaceHost().SetDataChanged();
    return TRUE;
}

}  // namespace panelif
