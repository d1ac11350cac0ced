// What the alarm set asks of the editor around it: the status bar's
// progress display, the resizing of alarm icons, messages to the user and
// the local time the alarm preview shows. The editor installs its own host;
// the built-in one shows nothing, resizes nothing and reads the clock.
#pragma once

#include <ctime>
#include <string>

#include "win32/types.h"
// The model library, above this folder, defines the marked names here: they
// carry this library's export macro, the only one these headers can see.
#include "pavimoservices_export.h"

namespace model {

class PAVIMOSERVICES_EXPORT AlarmHost {
public:
    virtual ~AlarmHost() = default;
    virtual void BeginProgress(const std::string& text, int low, int high) {}
    virtual void SetProgress(int position) {}
    virtual void EndProgress() {}
    // A new packed DIB of the picture scaled to the size; 0 when it cannot
    // be made.
    virtual HGLOBAL ResizeDib(HGLOBAL dib, int width, int height) { return 0; }
    virtual void ShowMessage(const std::string& text) {}
    virtual std::tm LocalTime() const;
};

AlarmHost& CurrentAlarmHost();
// The caller keeps an installed host alive; null restores the built-in one.
PAVIMOSERVICES_EXPORT void SetCurrentAlarmHost(AlarmHost* host);

}  // namespace model
