// Offers the progress window and the WinCE file properties window to the
// card library when this library is loaded, and joins its resources to the
// resource chain.
#include "CardProgressDlg.h"
#include "WCEFilePropertiesDlg.h"
#include "afxui/ResourceChain.h"
#include "memcard/CardProgress.h"

namespace {

LRESULT sendToWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return ::SendMessage(window, message, wParam, lParam);
}

void runProgressDialog() {
    auto* dialog = new CCardProgressDlg(nullptr);
    dialog->DoModal();
    delete dialog;
}

// Shown modally on the calling (card operation's) thread; the record is
// changed only by OK.
bool editFileProperties(CWCEFileProperties& properties) {
    CWCEFilePropertiesDlg dialog(properties);
    if (dialog.DoModal() != IDOK) return false;
    dialog.CopyTo(properties);
    return true;
}

struct LayerRegistration {
    LayerRegistration() {
        memcard::setProgressWindowLayer({sendToWindow, runProgressDialog, editFileProperties});
    }
    ~LayerRegistration() { memcard::setProgressWindowLayer({}); }
};

const LayerRegistration registration;
CDynLinkLibrary thisLibrary(&registration);

}  // namespace
