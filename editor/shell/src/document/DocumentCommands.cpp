// The project-level menu items the document answers itself: Save, the
// firmware check, the time scheduler triggers and the camera channels,
// whose availability follows the project and the product's features.
#include <cstring>

#include "macrodlg/CMacroDlgAddMacro.h"
#include "mec/MECPlcDriver.h"
#include "model/fields/FieldRec.h"
#include "model/fields/FieldRecord.h"
#include "projectdlg/TimeSchedulerDlg.h"
#include "shell/document/DocumentChunks.h"
#include "shell/app/Managers.h"
#include "shell/app/PavimoApp.h"
#include "shell/document/PavimoDoc.h"
#include "shell/document/ShellCommands.h"
#include "modelservices/PanelTextHost.h"
#include "sPROJECT.h"
#include "projecttext/StringExpImp.h"

namespace {

// Byte 406 of the project record, bit 6: the panel can report its firmware
// versions.
constexpr std::size_t kFirmwareFlagsOffset = 406;
constexpr BYTE kFirmwareCheckBit = 0x40;
// Feature bit 0: time scheduler triggers.
constexpr DWORD kFeatureTimeScheduler = 0x01;

// The scheduler's trigger macros are edited as touch keys of the system
// screen; the views learn of a changed table by this hint.
constexpr int kTriggerMacroListKind = 15;
constexpr int kTriggerMacroContext = 32814;
constexpr LPARAM kSchedulerChangedHint = 114;

// Whether a field of the project reads the scheduler at a list position, as
// the system-variable plug-in tells it.
bool IsTriggerUsed(CPavimoDoc& doc, int position) {
    if (g_pControllerMgr == nullptr || doc.GetChunks() == nullptr) return false;
    MECPlcDriver driver;
    if (g_pControllerMgr->LoadSysVarDriver(&doc, driver) == 0) {
        driver.FreeDrivers();
        return false;
    }
    const bool used = doc.GetChunks()->chunks.pages.AnyField([&](CFieldRec& field) {
        tagFIELDREC* record = field.GetFieldRecord();
        return record != nullptr && record->usage == model::kSourcePanelVariable &&
               driver.IsTimeSchdulerFieldUsed(&record->address, position) != FALSE;
    });
    driver.FreeDrivers();
    return used;
}

// The item leaves the menu it is shown in.
void RemoveItem(CCmdUI* ui) {
    if (ui->m_pMenu != nullptr) ui->m_pMenu->DeleteMenu(ui->m_nID, MF_BYCOMMAND);
    ui->Enable(FALSE);
}

}  // namespace

void CPavimoDoc::OnUpdateFileSave(CCmdUI* ui) { ui->Enable(IsModified()); }

void CPavimoDoc::OnUpdateCheckFirmwareVersions(CCmdUI* ui) {
    BYTE flags = 0;
    if (m_pProject != nullptr) std::memcpy(&flags, reinterpret_cast<const BYTE*>(m_pProject) + kFirmwareFlagsOffset, 1);
    ui->Enable((flags & kFirmwareCheckBit) != 0);
}

void CPavimoDoc::OnCheckFirmwareVersions() {
    if (m_pProject != nullptr && g_pTransferMgr != nullptr) g_pTransferMgr->CheckFirmwareVersions(*this);
}

void CPavimoDoc::OnUpdateTimeSchedulerTriggers(CCmdUI* ui) {
    CPavimoApp* app = PavGetApp();
    if (app != nullptr && (app->GetFeatureFlags() & kFeatureTimeScheduler) != 0)
        ui->Enable(HasProject());
    else
        RemoveItem(ui);
}

void CPavimoDoc::OnTimeSchedulerTriggers() {
    if (!HasProject() || GetChunks() == nullptr) return;
    CWnd* parent = PavGetApp() != nullptr ? PavGetApp()->m_pMainWnd : nullptr;
    CMacroKeyDataVector& keys = GetChunks()->KeyMacros().ExtendedKeys();
    CTSTDlg::Services services;
    services.project = m_pProject;
    services.keyMacros = &keys;
    services.commitPendingEdits = [this] { CommitPendingEdits(); };
    services.isTriggerUsed = [this](int position) { return IsTriggerUsed(*this, position); };
    services.editMacro = [parent](CPrimitiveDataVector& macro, int keyCode) {
        CMacroDlgAddMacro editor(&macro, kTriggerMacroListKind, kTriggerMacroContext, keyCode, KEY_EVENT_PRESSED, parent);
        return editor.DoModal() == IDOK;
    };
    services.renumberTriggerKeys = [&keys] { keys.CompactTouchKeys(); };
    services.markModified = [this] {
        SetModifiedFlag(TRUE);
        SetDataChanged(TRUE);
    };
    services.updateViews = [this] { UpdateAllViews(nullptr, kSchedulerChangedHint, nullptr); };
    CTSTDlg dialog(std::move(services), parent);
    dialog.DoModal();
}

void CPavimoDoc::OnUpdateConfigureCameraChannels(CCmdUI* ui) { RemoveItem(ui); }

void CPavimoDoc::OnExportStrings() {
    if (!HasProject()) return;
    CStringExpImp engine(this, GetTextTable(), model::CurrentPanelTextHost().KeyboardTranslationOn());
    engine.Export();
}

void CPavimoDoc::OnImportStrings() {
    if (!HasProject()) return;
    CStringExpImp engine(this, GetTextTable(), model::CurrentPanelTextHost().KeyboardTranslationOn());
    engine.Import();
}
