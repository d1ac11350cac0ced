// The colour dialog over Qt's.
#include "win32ui/colourdialog.h"

#include <QColorDialog>
#include <mutex>

#include "win32ui/application.h"

namespace win32 {
namespace {

// Guards the presenter slot below. colourPresenterSlot() returns a bare reference and takes no
// lock itself, so a caller must hold this mutex for as long as it uses the reference.
std::mutex colourPresenterMutex;
ColourDialogPresenter& colourPresenterSlot() {
    static ColourDialogPresenter presenter;
    return presenter;
}

ColourDialogAnswer qtColourDialog(const ColourDialogRequest& request) {
    // Without CC_RGBINIT the request's colour is ignored and the dialog opens on white.
    const QColor initial = (request.flags & CC_RGBINIT)
                               ? QColor(GetRValue(request.initial), GetGValue(request.initial), GetBValue(request.initial))
                               : QColor(Qt::white);
    const QColor chosen = QColorDialog::getColor(initial, widgetOfWindow(request.owner));
    if (!chosen.isValid()) return {};
    return {true, RGB(chosen.red(), chosen.green(), chosen.blue())};
}

}  // namespace

// Hands back the presenter that was set before, so a caller can restore it later. Setting an empty
// one brings Qt's own dialog back.
ColourDialogPresenter setColourDialogPresenter(ColourDialogPresenter presenter) {
    std::lock_guard lock(colourPresenterMutex);
    return std::exchange(colourPresenterSlot(), std::move(presenter));
}

}  // namespace win32

extern "C" BOOL ChooseColor(LPCHOOSECOLOR choice) {
    if (!choice) return FALSE;
    win32::ensureGuiApplication();
    win32::ColourDialogPresenter presenter;
    {
        // The presenter is copied under the lock and called after it is released: a dialog can
        // stay open for long, and a presenter that calls setColourDialogPresenter would otherwise
        // deadlock.
        std::lock_guard lock(win32::colourPresenterMutex);
        presenter = win32::colourPresenterSlot();
    }
    const win32::ColourDialogRequest request{choice->hwndOwner, choice->Flags, choice->rgbResult};
    const win32::ColourDialogAnswer answer = presenter ? presenter(request) : win32::qtColourDialog(request);
    if (!answer.ok) return FALSE;
    // Written only after an accepted choice; a cancelled dialog leaves the caller's rgbResult as
    // it was.
    choice->rgbResult = answer.colour;
    return TRUE;
}
