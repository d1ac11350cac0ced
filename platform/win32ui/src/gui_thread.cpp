#include "gui_thread.h"

#include <QApplication>
#include <QThread>
#include <cstdio>
#include <mutex>
#include <sys/syscall.h>
#include <unistd.h>

#include "message_queue.h"
#include "window_object.h"

namespace win32 {

void ensureGuiApplication() {
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    static bool presenterInstalled = false;
    if (!QCoreApplication::instance()) {
        // Qt wants its application on the process's first thread; a host that
        // opens its first window from a worker should call this from main().
        if (getpid() != static_cast<pid_t>(syscall(SYS_gettid)))
            std::fprintf(stderr, "window layer: the Qt application is being made on a thread other than the main one\n");
        // The application lives as long as the process: windows of plug-ins
        // may outlast whoever asked for it first.
        static int argc = 1;
        static char name[] = "pavimo";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
    }
    ui::rememberGuiThread();
    if (!presenterInstalled) {
        presenterInstalled = true;
        ui::installQtMessageBoxPresenter();
    }
}

bool isGuiThread() {
    const QCoreApplication* application = QCoreApplication::instance();
    return !application || QThread::currentThread() == application->thread();
}

QWidget* widgetOfWindow(HWND window) {
    ui::Window* found = ui::peekWindow(window);
    return found ? found->widget.data() : nullptr;
}

HWND windowOfWidget(const QWidget* widget) { return ui::windowOfWidgetPointer(widget); }

}  // namespace win32

namespace win32::ui {

void wakeGuiThread() {
    if (QCoreApplication* application = QCoreApplication::instance())
        QMetaObject::invokeMethod(application, [] {}, Qt::QueuedConnection);
}

}  // namespace win32::ui
