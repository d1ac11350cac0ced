// The project-level menu items the document answers itself: Save, the
// firmware check, the time scheduler triggers and the camera channels,
// whose availability follows the project and the product's features.
#include <cstring>

#include "shell/PavimoApp.h"
#include "shell/PavimoDoc.h"
#include "shell/ShellCommands.h"
#include "model/services/PanelTextHost.h"
#include "sPROJECT.h"
#include "text/StringExpImp.h"

namespace {

// Byte 406 of the project record, bit 6: the panel can report its firmware
// versions.
constexpr std::size_t kFirmwareFlagsOffset = 406;
constexpr BYTE kFirmwareCheckBit = 0x40;
// Feature bit 0: time scheduler triggers.
constexpr DWORD kFeatureTimeScheduler = 0x01;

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

void CPavimoDoc::OnUpdateTimeSchedulerTriggers(CCmdUI* ui) {
    CPavimoApp* app = PavGetApp();
    if (app != nullptr && (app->GetFeatureFlags() & kFeatureTimeScheduler) != 0)
        ui->Enable(HasProject());
    else
        RemoveItem(ui);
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
