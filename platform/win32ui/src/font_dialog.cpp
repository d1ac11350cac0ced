// The font dialog over Qt's.
#include "win32ui/fontdialog.h"

#include <QFontDialog>
#include <cstring>
#include <mutex>

#include "device_context.h"
#include "dialog_placement.h"
#include "text_convert.h"
#include "win32ui/application.h"

namespace win32 {
namespace {

std::mutex fontPresenterMutex;
FontDialogPresenter& fontPresenterSlot() {
    static FontDialogPresenter presenter;
    return presenter;
}

// Shows Qt's dialog and turns its font back into a LOGFONT. A cancelled dialog returns the answer
// before any field is set.
FontDialogAnswer qtFontDialog(const FontDialogRequest& request) {
    const HFONT initial = CreateFontIndirect(&request.font);
    QFontDialog dialog(ui::qfontOf(initial), widgetOfWindow(request.owner));
    DeleteObject(reinterpret_cast<HGDIOBJ>(initial));
    ui::keepDialogSize(dialog);
    ui::placeOverOwner(dialog, request.owner);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    const QFont chosen = dialog.selectedFont();
    FontDialogAnswer answer;
    if (!accepted) return answer;
    answer.ok = true;
    answer.colour = request.colour;
    LOGFONT& font = answer.font;
    // Starting from the request keeps the fields that are not set below, such as the character
    // set.
    font = request.font;
    // A negative height means character height in pixels. Qt reports a pixel size of -1 for a font
    // set in points, which is then converted at 96 per inch: 12 points give -16.
    font.lfHeight = chosen.pixelSize() > 0 ? -chosen.pixelSize() : -MulDiv(chosen.pointSize(), 96, 72);
    font.lfWeight = chosen.weight();
    font.lfItalic = chosen.italic();
    font.lfUnderline = chosen.underline();
    font.lfStrikeOut = chosen.strikeOut();
    // Clearing the whole field and copying at most LF_FACESIZE - 1 bytes leaves a closing NUL even
    // when a long name is cut.
    std::memset(font.lfFaceName, 0, LF_FACESIZE);
    const std::string face = chosen.family().toStdString();
    std::strncpy(font.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    return answer;
}

}  // namespace

FontDialogPresenter setFontDialogPresenter(FontDialogPresenter presenter) {
    std::lock_guard lock(fontPresenterMutex);
    return std::exchange(fontPresenterSlot(), std::move(presenter));
}

}  // namespace win32

extern "C" BOOL ChooseFont(LPCHOOSEFONT choice) {
    if (!choice || !choice->lpLogFont) return FALSE;
    win32::ensureGuiApplication();
    win32::FontDialogPresenter presenter;
    {
        std::lock_guard lock(win32::fontPresenterMutex);
        presenter = win32::fontPresenterSlot();
    }
    // The font is copied in, so the caller's LOGFONT stays unchanged if the dialog is cancelled.
    win32::FontDialogRequest request{choice->hwndOwner, choice->Flags, *choice->lpLogFont, choice->rgbColors};
    const win32::FontDialogAnswer answer = presenter ? presenter(request) : win32::qtFontDialog(request);
    if (!answer.ok) return FALSE;
    *choice->lpLogFont = answer.font;
    if (choice->Flags & CF_EFFECTS) choice->rgbColors = answer.colour;
    // Tenths of a point at the screen's 96 pixels per inch.
    const LONG height = answer.font.lfHeight < 0 ? -answer.font.lfHeight : answer.font.lfHeight;
    // A height of 16 pixels gives 16 * 720 / 96 = 120, which is 12 points.
    choice->iPointSize = MulDiv(height, 720, 96);
    return TRUE;
}
