// Offers the progress window to the card library when this library is
// loaded, and joins its resources to the resource chain.
#include "CardProgressDlg.h"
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

struct LayerRegistration {
    LayerRegistration() { memcard::setProgressWindowLayer({sendToWindow, runProgressDialog}); }
    ~LayerRegistration() { memcard::setProgressWindowLayer({}); }
};

const LayerRegistration registration;
CDynLinkLibrary thisLibrary(&registration);

}  // namespace
