// "Alarms" of the project menu.
#include "model/alarms/AlarmBlock.h"
#include "model/alarms/AlarmData.h"
#include "shell/document/AlarmDialogHooks.h"
#include "shell/app/Managers.h"
#include "shell/app/PavimoApp.h"
#include "shell/app/PavDocTemplate.h"
#include "shell/document/PavimoDoc.h"

// A project with alarm blocks opens the first one's list, named as its
// node in the project tree; one without goes to the alarm setup.
void CProjectMgr::OnAlarms() {
    CPavimoDoc* doc = PavGetCurrentDoc();
    CAlarmData* alarms = doc != nullptr ? doc->GetAlarmData() : nullptr;
    if (alarms == nullptr) return;
    if (CAlarmBlock* first = alarms->GetBlock(1)) {
        CPavimoApp* app = PavGetApp();
        if (auto* blocks = app != nullptr ? dynamic_cast<CPavGridTemplate*>(app->m_pAlarmTemplate) : nullptr)
            blocks->OpenGridDocument(first->GetDisplayName(1).c_str(), alarms, first);
        return;
    }
    EditProjectAlarmSetup(doc, AfxGetMainWnd());
}
