// The document's alarm set held to the small panel type's alarm table when
// the panel model changes to that type.
#include "model/alarms/AlarmBufferLimit.h"
#include "shell/DocumentChunks.h"
#include "shell/PavimoDoc.h"

void CPavimoDoc::CheckAlarmBufferLimit() {
    if (m_pChunks != nullptr) model::CheckAlarmBufferLimit(m_pChunks->alarms);
}
