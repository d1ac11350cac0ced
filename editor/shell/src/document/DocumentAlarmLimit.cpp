// The document's alarm set held to the small panel type's alarm table when
// the panel model changes to that type.
#include "model/alarms/AlarmBufferLimit.h"
#include "shell/document/DocumentChunks.h"
#include "shell/document/PavimoDoc.h"

void CPavimoDoc::CheckAlarmBufferLimit() {
    if (m_pChunks != nullptr) model::CheckAlarmBufferLimit(m_pChunks->alarms);
}
