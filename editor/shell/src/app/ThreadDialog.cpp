#include "shell/app/ThreadDialog.h"

#include <string>

#include "afx/CString.h"
#include "win32ui/application.h"
#include "win32ui/findwindow.h"

namespace {

constexpr const char* kDialogClass = "#32770";
constexpr int kMostTitleCharacters = 63;

}  // namespace

// Every window of the program belongs to the user-interface thread; a dialog
// of another program of the suite is not the caller's either.
HWND FindThreadDialog(UINT titleId) {
    if (!win32::isGuiThread()) return nullptr;
    CString title;
    if (!title.LoadString(titleId) || title.IsEmpty()) return nullptr;
    const std::string shortened(title.Left(kMostTitleCharacters).GetString());
    const HWND found = ::FindWindow(kDialogClass, shortened.c_str());
    return found != nullptr && ::IsWindow(found) ? found : nullptr;
}
