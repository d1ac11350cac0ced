#include "UploadThreads.h"

#include <string>

#include "HistoryDialogs.h"
#include "MirZedoDerodizurDlg.h"
#include "PanelConnection.h"
#include "afxui/CWinApp.h"
#include "TrendSelectDlg.h"
#include "zedoderodizur/resource.h"

namespace {

char separatorOf(const TransferJob& job) { return job.optionByte != 0 ? char(job.optionByte) : ','; }

DWORD runUpload(TransferJob* job, bool readsResources, int (*upload)(const char*, char, bool), UINT done,
                UINT failed) {
    const std::string path = job->file;
    const char separator = separatorOf(*job);
    const bool unattended = MainWindowIsUnattended();
    RunShortUpload(job, {readsResources, [&] { return upload(path.c_str(), separator, unattended) != 0; }, done, failed});
    return 0;
}

}  // namespace

bool MainWindowIsUnattended() {
    const auto* main = dynamic_cast<const CMirZedoDerodizurDlg*>(AfxGetMainWnd());
    return main != nullptr && main->TemplateId() == IDD_MAIN_BATCH;
}

DWORD AlarmsUploadThread(TransferJob* job) {
    return runUpload(job, false, UploadAlarmHistory, IDS_ALARMS_UPLOAD_DONE, IDS_ALARMS_UPLOAD_FAILED);
}

DWORD EventsUploadThread(TransferJob* job) {
    return runUpload(job, false, UploadEventLog, IDS_EVENTS_UPLOAD_DONE, IDS_EVENTS_UPLOAD_FAILED);
}

DWORD TrendUploadThread(TransferJob* job) {
    return runUpload(job, true, UploadTrends, IDS_TREND_UPLOAD_DONE, IDS_TREND_UPLOAD_FAILED);
}
