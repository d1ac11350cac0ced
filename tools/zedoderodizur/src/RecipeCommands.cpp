#include "RecipeCommands.h"

#include <string>

#include "CommandDispatch.h"
#include "MirZedoDerodizurDlg.h"
#include "MyFileDialog.h"
#include "RecipeTransfer.h"
#include "win32/messagebox.h"

namespace {

constexpr const char* kRecipeFilter = "Recipe ASCII file (*.csv) |*.csv||";

// Asks for the recipe text file; false when the user cancelled. Our file
// dialog leaves the current folder alone, so the worker gets the whole path
// where the name alone would be found in the folder the dialog chose.
bool chooseRecipeFile(CMirZedoDerodizurDlg& dialog, bool open, TransferJob& job) {
    CMyFileDialog files(open ? TRUE : FALSE, "csv", nullptr,
                        open ? OFN_HIDEREADONLY | OFN_FILEMUSTEXIST : OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                        kRecipeFilter, &dialog);
    files.m_strInitialDir = dialog.ImportExportFolder();
    if (files.DoModal() != IDOK) {
        dialog.SetLastMessage("Cancelled");
        return false;
    }
    const std::string path = files.GetPathName().GetString();
    const std::string name = files.GetFileName().GetString();
    dialog.SetWindowText(("ZedoDerodizur - " + name).c_str());
    if (!name.empty() && path.size() > name.size() && path.ends_with(name))
        dialog.SetImportExportFolder(path.substr(0, path.size() - name.size()).c_str());
    if (files.GetFileExt().CompareNoCase("csv") != 0)
        ::MessageBox(dialog.m_hWnd, "This file is not Recipe file", "MirZedoDerodizur", MB_OK);
    job.file = path;
    job.driverFolder = dialog.PluginFolder();
    return true;
}

bool startRecipeCommand(CMirZedoDerodizurDlg& dialog, std::unique_ptr<TransferJob> job, bool download) {
    if (!chooseRecipeFile(dialog, download, *job)) return false;
    TransferJob* handedOver = job.release();
    if (download) dialog.StartWorker([handedOver] { RecipeDownloadThread(handedOver); });
    else dialog.StartWorker([handedOver] { RecipeUploadThread(handedOver); });
    return true;
}

}  // namespace

bool StartRecipeUpload(CMirZedoDerodizurDlg& dialog, std::unique_ptr<TransferJob> job) {
    return startRecipeCommand(dialog, std::move(job), false);
}

bool StartRecipeDownload(CMirZedoDerodizurDlg& dialog, std::unique_ptr<TransferJob> job) {
    return startRecipeCommand(dialog, std::move(job), true);
}

void RegisterRecipeCommands() {
    RegisterCommandStarter(kCommandRecipeUpload, StartRecipeUpload);
    RegisterCommandStarter(kCommandRecipeDownload, StartRecipeDownload);
}
