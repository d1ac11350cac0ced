#include "gui_thread.h"

#include <QApplication>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <sys/syscall.h>
#include <unistd.h>

#include "win32/path.h"

#include "message_queue.h"
#include "window_object.h"

namespace win32 {

namespace {

// Fontconfig reads its configuration once, when Qt first asks for a font, so
// the program folder's file has to be named before the application exists. A
// configuration the user names keeps precedence.
void useProgramFontConfiguration() {
    if (std::getenv("FONTCONFIG_FILE") != nullptr) return;
    const std::string file = joinPath(programFolder(), "fonts.conf");
    if (::access(file.c_str(), R_OK) == 0) ::setenv("FONTCONFIG_FILE", file.c_str(), 0);
}

}  // namespace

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
        useProgramFontConfiguration();
        new QApplication(argc, argv);
    }
    ui::rememberGuiThread();
    if (!presenterInstalled) {
        presenterInstalled = true;
        ui::installQtMessageBoxPresenter();
        ui::watchInputKind();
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
