// Pop-up menus on screen (QMenu) or answered by a test's sink.
#include <QAction>
#include <QMenu>

#include "gui_thread.h"
#include "menu_object.h"
#include "native_event.h"
#include "text_convert.h"
#include "win32ui/commctrl.h"
#include "win32ui/testing.h"

namespace win32 {
namespace {

PopupMenuSink*& activeSink() {
    static PopupMenuSink* sink = nullptr;
    return sink;
}

}  // namespace

std::vector<PopupMenuEntry> entriesOf(HMENU handle) {
    std::vector<PopupMenuEntry> entries;
    const ui::Menu* menu = ui::findMenu(handle);
    if (!menu) return entries;
    for (const ui::MenuItem& item : menu->items) {
        PopupMenuEntry entry;
        entry.id = static_cast<UINT>(item.id);
        entry.text = item.text;
        entry.enabled = !(item.flags & (MF_GRAYED | MF_DISABLED));
        entry.checked = item.flags & MF_CHECKED;
        entry.separator = item.flags & MF_SEPARATOR;
        entry.popup = item.popup != nullptr;
        entry.picture = item.bitmap && imageOfBitmap(item.bitmap);
        entries.push_back(entry);
    }
    return entries;
}

namespace {

bool offersEnabled(HMENU handle, UINT command, int depth = 0) {
    const ui::Menu* menu = ui::findMenu(handle);
    if (!menu || depth > 32) return false;
    for (const ui::MenuItem& item : menu->items) {
        if (item.flags & (MF_GRAYED | MF_DISABLED)) continue;
        if (item.popup ? offersEnabled(item.popup, command, depth + 1) : (item.id == command && !(item.flags & MF_SEPARATOR)))
            return true;
    }
    return false;
}

void fillQMenu(QMenu& shown, HMENU handle, int depth = 0) {
    const ui::Menu* menu = ui::findMenu(handle);
    if (!menu || depth > 32) return;
    for (const ui::MenuItem& item : menu->items) {
        if (item.flags & MF_SEPARATOR) {
            shown.addSeparator();
            continue;
        }
        const bool enabled = !(item.flags & (MF_GRAYED | MF_DISABLED));
        if (item.popup) {
            QMenu* inner = shown.addMenu(ui::toQString(item.text));
            inner->setEnabled(enabled);
            fillQMenu(*inner, item.popup, depth + 1);
            continue;
        }
        QAction* action = shown.addAction(ui::toQString(item.text));
        action->setData(QVariant::fromValue(static_cast<qulonglong>(item.id)));
        action->setEnabled(enabled);
        action->setCheckable(item.flags & MF_CHECKED);
        action->setChecked(item.flags & MF_CHECKED);
        ui::showItemPicture(*action, item);
    }
}

UINT showOnScreen(HMENU menu, int x, int y) {
    QMenu shown;
    fillQMenu(shown, menu);
    const ui::WidgetEventScope scope;
    const QAction* chosen = shown.exec(QPoint(x, y));
    return chosen ? static_cast<UINT>(chosen->data().toULongLong()) : 0;
}

UINT trackPopup(HMENU menu, UINT flags, int x, int y, HWND owner) {
    if (!ui::findMenu(menu) || !IsWindow(owner)) {
        SetLastError(ui::findMenu(menu) ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_MENU_HANDLE);
        return 0;
    }
    if (!(flags & TPM_NONOTIFY)) SendMessage(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(0, FALSE));
    if (!ui::findMenu(menu)) return 0;
    if (PopupMenuSink* sink = activeSink()) {
        PopupMenuRequest request{owner, POINT{x, y}, flags, entriesOf(menu)};
        const UINT chosen = sink->present(request);
        return offersEnabled(menu, chosen) ? chosen : 0;
    }
    return showOnScreen(menu, x, y);
}

}  // namespace

PopupMenuSink::PopupMenuSink() : previous_(activeSink()) { activeSink() = this; }
PopupMenuSink::~PopupMenuSink() { activeSink() = previous_; }

UINT PopupMenuSink::present(const PopupMenuRequest& request) {
    shown_.push_back(request);
    if (choices_.empty()) return 0;
    const UINT choice = choices_.front();
    choices_.pop_front();
    return choice;
}

}  // namespace win32

extern "C" BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
    return win32::ui::onGuiThread([&]() -> BOOL {
        const UINT chosen = win32::trackPopup(menu, flags, x, y, owner);
        if (flags & TPM_RETURNCMD) return static_cast<BOOL>(chosen);
        if (chosen) PostMessage(owner, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
        return TRUE;
    });
}
