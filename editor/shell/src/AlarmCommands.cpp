// "Alarms" of the project menu.
#include "model/alarms/AlarmBlock.h"
#include "model/alarms/AlarmData.h"
#include "shell/AlarmDialogHooks.h"
#include "shell/Managers.h"
#include "shell/PavimoApp.h"
#include "shell/PavDocTemplate.h"
#include "shell/PavimoDoc.h"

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
