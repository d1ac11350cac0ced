// The workers of the history and trend uploads: each connects, identifies
// the panel, runs its upload into the job's file with the job's separator
// (the option byte) and posts its result.
#pragma once

#include "TransferJob.h"
#include "win32/types.h"

DWORD AlarmsUploadThread(TransferJob* job);
DWORD EventsUploadThread(TransferJob* job);
// Also reads the application resources before the upload.
DWORD TrendUploadThread(TransferJob* job);

// True when the main window is the compact window of unattended runs: the
// upload dialogs then close as soon as they are filled.
bool MainWindowIsUnattended();
