// Tray icons over Qt's system tray. The table of icons lives here whether or
// not the desktop shows a tray, so a program behaves the same either way; a
// click on a shown icon posts the window its callback message.
#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTimer>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <utility>

#include "gui_thread.h"
#include "icon_table.h"
#include "text_convert.h"
#include "win32ui/messages.h"
#include "win32ui/shellapi.h"
#include "win32ui/window.h"

namespace win32::ui {
namespace {

struct TrayEntry {
    UINT callback = 0;
    // Tells an icon that was never given a message from one whose message is 0; clicks on the
    // former post nothing.
    bool hasCallback = false;
    std::string tip;
    // The icon's picture, copied when it is given: the caller may destroy
    // its icon afterwards. Null until one is given.
    QImage picture;
    // Null until the icon is first shown. The entry owns it, so erasing the entry also takes the
    // icon off the tray.
    std::unique_ptr<QSystemTrayIcon> shown;
};

// The mutex guards both containers. A window stays in owners after its icons are deleted, so it
// still hears of a new tray.
struct TrayTable {
    std::mutex mutex;
    std::map<std::pair<HWND, UINT>, TrayEntry> icons;
    std::set<HWND> owners;
};

TrayTable& tray() {
    static TrayTable table;
    return table;
}

// Qt shows an icon only where the desktop offers a tray; a tray that comes
// later is noticed by a look every few seconds.
void watchForTray() {
    // Set only once an application exists, so a call made too early leaves the timer for a later
    // one.
    static bool watching = false;
    if (watching || !QCoreApplication::instance()) return;
    watching = true;
    auto* timer = new QTimer(QCoreApplication::instance());
    auto available = std::make_shared<bool>(QSystemTrayIcon::isSystemTrayAvailable());
    QObject::connect(timer, &QTimer::timeout, [available] {
        const bool now = QSystemTrayIcon::isSystemTrayAvailable();
        // Only the change from no tray to a tray is announced; one already there at the start is
        // not.
        if (now && !*available) announceTaskbarCreated();
        *available = now;
    });
    timer->start(3000);
}

void showEntry(HWND window, UINT id, TrayEntry& entry) {
    // Without a tray the entry simply stays in the table, and a later modify tries to show it
    // again.
    if (!QSystemTrayIcon::isSystemTrayAvailable() || !qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    if (!entry.shown) {
        entry.shown = std::make_unique<QSystemTrayIcon>();
        QObject::connect(entry.shown.get(), &QSystemTrayIcon::activated,
                         [window, id](QSystemTrayIcon::ActivationReason reason) {
                             // The entry is looked up by its key at click time, so a callback
                             // message changed since the icon was made is the one posted.
                             std::lock_guard lock(tray().mutex);
                             const auto found = tray().icons.find({window, id});
                             if (found == tray().icons.end() || !found->second.hasCallback) return;
                             // Every reason but Context, a double or middle click included, is
                             // reported as a left press.
                             const LPARAM mouse = reason == QSystemTrayIcon::Context ? WM_RBUTTONDOWN : WM_LBUTTONDOWN;
                             PostMessage(window, found->second.callback, id, mouse);
                         });
    }
    // The picture falls back from the entry's own to the application's window icon, then to a
    // stock computer icon.
    QIcon icon = entry.picture.isNull() ? QApplication::windowIcon() : QIcon(QPixmap::fromImage(entry.picture));
    if (icon.isNull()) icon = QApplication::style()->standardIcon(QStyle::SP_ComputerIcon);
    entry.shown->setIcon(icon);
    entry.shown->setToolTip(toQString(entry.tip));
    entry.shown->show();
}

}  // namespace

std::optional<std::string> trayIconTip(HWND window, UINT id) {
    std::lock_guard lock(tray().mutex);
    const auto found = tray().icons.find({window, id});
    if (found == tray().icons.end()) return std::nullopt;
    return found->second.tip;
}

// A null image means either an unknown icon or one without a picture.
QImage trayIconPicture(HWND window, UINT id) {
    std::lock_guard lock(tray().mutex);
    const auto found = tray().icons.find({window, id});
    return found != tray().icons.end() ? found->second.picture : QImage();
}

void announceTaskbarCreated() {
    const UINT message = RegisterWindowMessage("TaskbarCreated");
    std::set<HWND> owners;
    {
        std::lock_guard lock(tray().mutex);
        // Copied so that the lock is not held while messages are posted.
        owners = tray().owners;
    }
    for (HWND owner : owners)
        if (IsWindow(owner)) PostMessage(owner, message, 0, 0);
}

}  // namespace win32::ui

extern "C" BOOL Shell_NotifyIcon(DWORD action, NOTIFYICONDATA* data) {
    using namespace win32::ui;
    if (!data || !data->hWnd) return FALSE;
    // The Qt icon is made, changed and destroyed on the GUI thread, and the lock is taken there,
    // inside the call.
    return onGuiThread([&]() -> BOOL {
        watchForTray();
        std::lock_guard lock(tray().mutex);
        const std::pair<HWND, UINT> key{data->hWnd, data->uID};
        auto found = tray().icons.find(key);
        if (action == NIM_DELETE) {
            if (found == tray().icons.end()) return FALSE;
            tray().icons.erase(found);
            return TRUE;
        }
        // Adding needs a key that is not in the table and modifying needs one that is: a second
        // NIM_ADD for the same window and id fails, as does NIM_MODIFY before any add.
        if ((action == NIM_ADD) == (found != tray().icons.end()) || (action != NIM_ADD && action != NIM_MODIFY))
            return FALSE;
        TrayEntry& entry = tray().icons[key];
        tray().owners.insert(data->hWnd);
        // Only the flagged members are taken over, so a modify with NIF_TIP alone keeps the
        // callback and picture.
        if (data->uFlags & NIF_MESSAGE) {
            entry.callback = data->uCallbackMessage;
            entry.hasCallback = true;
        }
        if (data->uFlags & NIF_ICON) entry.picture = pictureOfIcon(data->hIcon).value_or(QImage());
        // A tip that fills szTip without a NUL is taken up to the array's size.
        if (data->uFlags & NIF_TIP) entry.tip.assign(data->szTip, strnlen(data->szTip, sizeof data->szTip));
        showEntry(data->hWnd, data->uID, entry);
        return TRUE;
    });
}
