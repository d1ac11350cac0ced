// What an alarm record asks of the alarm set it belongs to: the classes its
// class name refers to, the alarm font kind and font, and the code page of
// a language. The document's alarm set is the one records use when they
// are given none.
#pragma once

#include "modelservices/ObjectFont.h"
#include "win32/types.h"
#include "pavimomodel_export.h"

class CAlarmGroupVector;

namespace model {

class AlarmSetView {
public:
    virtual ~AlarmSetView() = default;
    virtual CAlarmGroupVector& GetClasses() = 0;
    // 1 the panel's own font, 2 a Windows font, 4 a Windows font with a
    // code page per language.
    virtual SHORT GetAlarmFontKind() const = 0;
    virtual UINT GetCodePage(int language) const = 0;
    // The logical font texts of a language are drawn in.
    virtual LogFontBytes GetTextLogFont(int language) const = 0;
};

// The alarm set of the current document; null while there is none.
AlarmSetView* DocumentAlarmSet();
PAVIMOMODEL_EXPORT void SetDocumentAlarmSet(AlarmSetView* alarms);

}  // namespace model
