// Carrying calls over to the GUI thread: only that thread touches Qt.
#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <type_traits>

#include "win32ui/application.h"

class QWidget;

namespace win32::ui {

// Runs the function on the GUI thread and returns its result; at once when
// called there. The caller waits, as a sender of a window message does.
template <class Function>
auto onGuiThread(Function function) -> decltype(function()) {
    using Result = decltype(function());
    if (isGuiThread() || !QCoreApplication::instance()) return function();
    if constexpr (std::is_void_v<Result>) {
        QMetaObject::invokeMethod(QCoreApplication::instance(), function, Qt::BlockingQueuedConnection);
    } else {
        Result result{};
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [&] { result = function(); }, Qt::BlockingQueuedConnection);
        return result;
    }
}

// Wakes the GUI thread's event loop, so a wait there sees new queued messages.
void wakeGuiThread();

// Installs the Qt message-box presenter (the application exists).
void installQtMessageBoxPresenter();
// Starts noting whether the person's last input was a key or the mouse (the
// application exists).
void watchInputKind();

// A widget that carries a tip of the layer: the tip window it shows is given
// the title of the text it shows.
void watchForToolTip(QWidget& widget);
// Titles the tip window just shown by QToolTip::showText.
void titleShownToolTip();

}  // namespace win32::ui
