// The project document taking over a project image that came from a panel
// or a USB stick instead of a project file.
#include <cstring>
#include <filesystem>
#include <vector>

#include "model/panel/PanelDisplayData.h"
#include "model/chunks/ProjectChunks.h"
#include "pageview/commands/NotificationCmds.h"
#include "shell/app/Managers.h"
#include "shell/panel/PanelIdentification.h"
#include "shell/panel/PanelModelOptionDlg.h"
#include "shell/app/PavimoApp.h"
#include "shell/document/PavimoDoc.h"
#include "shell/project/ProjectData.h"
#include "shell/project/ProjectDataFile.h"
#include "shell/transfer/RomFileDecoder.h"
#include "shell/transfer/UploadedImage.h"
#include "win32/memory.h"
#include "model/panel/PanelMap.h"
#include "win32/path.h"

namespace {

constexpr WORD kNoModel = 0xFFFF;
// The target setup extension record: bit 0 of its word at byte 3 says
// parallel mode is disabled.
constexpr std::size_t kParallelModeWord = 3;

std::string programFolder() {
    CString ini;
    if (CPavimoApp* app = PavGetApp()) app->GetIniFileName(ini);
    return std::filesystem::path(ini.GetString()).parent_path().string();
}

CWnd* mainWindow() {
    CPavimoApp* app = PavGetApp();
    return app != nullptr ? app->m_pMainWnd : nullptr;
}

// The image's panel model file; when none is installed for its model, the
// user picks a model of the project's display code (or the generic panel).
// The chunks then take the panel model the image's block names.
std::string settlePanelModel(sPROJECT& project) {
    const WORD number = PanelModelNumberOf(project);
    const std::string file = FindInstalledPanelModelFile(number, programFolder());
    if (!file.empty() && number != kNoModel) return file;
    CPanelModelOptionDlg choice(project.targetSetup.displayType, mainWindow());
    if (choice.DoModal() == IDOK && choice.GetChosenModel()) {
        StorePanelModelChoice(project, *choice.GetChosenModel());
        return choice.GetChosenModel()->file;
    }
    // The generic panel: the lookup's fallback for a model it does not know.
    return panelfiles::FindModelFileByCode(-1, win32::joinPath(programFolder(), "Panels"));
}

// The panel on the transfer link tells its touch screen and the objects it
// takes; the image keeps them. Without an answer (no panel, or a link that
// does not open) the image keeps its own: false.
bool takePanelCapabilities(sPROJECT& project) {
    PanelIdentification reply{};
    if (AskPanelIdentification(CurrentPanelLinkSettings(), reply) != IdentificationResult::kAnswered) return false;
    CPanelMgr::UpdateTouchLevel(reply.data());
    CopyPanelFlagsIntoImage(project, model::CurrentDisplayRecord());
    return true;
}

// The alarm and alarm class windows show the project that goes.
void closeAlarmDocuments() {
    CPavimoApp* app = PavGetApp();
    if (app == nullptr) return;
    for (CDocTemplate* docTemplate : {app->m_pAlarmTemplate, app->m_pAlarmClassTemplate}) {
        if (docTemplate == nullptr) continue;
        const std::vector<CDocument*> documents = docTemplate->GetDocuments();
        for (CDocument* document : documents) document->OnCloseDocument();
    }
}

BOOL parallelModeDisabledIn(const sPROJECT& project) {
    const BYTE* extension = model::GetSetupExtension(project);
    if (extension == nullptr) return FALSE;
    WORD word = 0;
    std::memcpy(&word, extension + kParallelModeWord, sizeof word);
    return (word & 1) != 0;
}

}  // namespace

void CPavimoDoc::AdoptUploadedImage(LPCSTR target) {
    if (g_pProject == nullptr) return;
    sPROJECT& project = *g_pProject;
    m_pProject = g_pProject;
    if (CPavimoApp* app = PavGetApp()) app->SetCurrentDoc(this);
    EnsurePanelModelBlock(project);
    const std::string modelFile = settlePanelModel(project);
    const bool answered =
        !modelFile.empty() && std::filesystem::is_regular_file(modelFile) && takePanelCapabilities(project);
    m_bParallelModeDisabled = parallelModeDisabledIn(project);
    startHeaderlessProject();
    BuildFromRomImage();
    // Without a panel's answer the touch level follows the project's panel.
    if (!answered) CPanelMgr::UpdateTouchLevel(nullptr);
    DoCommand(new CProjectLoadCmd(this));
    // The uploaded project replaced the document's data: the save writes
    // its data file, not the header alone.
    SetDataChanged(TRUE);
    const std::string path = target != nullptr ? target : "";
    if (!path.empty()) {
        if (OnSaveDocument(path.c_str())) SetPathName(path.c_str(), TRUE);
        return;
    }
    // The uploaded project is no longer the one at the document's old path:
    // a Save As the user cancels must not leave a plain Save writing over it.
    SetPathName("", FALSE);
    OnFileSaveAs();
}

BOOL CPavimoDoc::UploadFromUsb(LPCSTR source) {
    const HGLOBAL oldImage = g_hProject;
    sPROJECT* const oldProject = g_pProject;
    g_hProject = 0;
    g_pProject = nullptr;
    bool reported = false;
    const HGLOBAL image = source != nullptr ? images::LoadProjectFromUsbFolder(source, EditorImageReaders(reported)) : 0;
    if (image == 0 && source != nullptr && !reported) ShowProjectCorrupted();
    g_hProject = oldImage;
    g_pProject = oldProject;
    return TakeOverProjectImage(image, "");
}

BOOL CPavimoDoc::TakeOverProjectImage(HGLOBAL image, LPCSTR target) {
    const HGLOBAL oldImage = g_hProject;
    sPROJECT* const oldProject = g_pProject;
    auto* project = image != 0 ? static_cast<sPROJECT*>(GlobalLock(image)) : nullptr;
    if (project == nullptr) {
        if (image != 0) GlobalFree(image);
        g_hProject = oldImage;
        g_pProject = oldProject;
        return FALSE;
    }
    if (oldImage != 0) {
        releaseForUpload(oldImage);
        closeAlarmDocuments();
    }
    g_hProject = image;
    g_pProject = project;
    m_pProject = project;
    // The project's own plug-in serves the build and the save that follow.
    loadImagePlugin(*project);
    AdoptUploadedImage(target);
    return TRUE;
}
