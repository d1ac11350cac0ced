// The download of a compiled soft-controller application: the file choice,
// the questions to the user (on the user-interface thread) and the worker
// that transfers the file and checks that the target runs and stored it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Isagraf.h"
#include "TransferJob.h"

class CMirZedoDerodizurDlg;

// Asks for the file, reads what the target runs and asks whether to go on;
// the job for IsagrafDownloadThread, or null when the command ends here.
std::unique_ptr<TransferJob> PrepareIsagrafDownload(CMirZedoDerodizurDlg& dialog);
DWORD IsagrafDownloadThread(TransferJob* job);

// The date of an application as local time.
std::string IsagrafDateText(std::uint32_t date);
// The question before a download: the short one when the target has no
// application (state 0), otherwise the one with both applications.
std::string IsagrafQuestion(int state, const IsagrafApplication& file, const IsagrafApplication& target);
