// A window's tool tip: the text Qt shows while the pointer rests on it.
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QWidget>

#include "gui_thread.h"
#include "text_convert.h"
#include "win32ui/application.h"

namespace win32 {

namespace {

// Qt shows every tip in one shared label window, which would otherwise
// carry the application's name as its title. Titled with the text it shows,
// the tip can be told by whoever lists the desktop's windows (accessibility
// tools, the tests that drive the programs through the X server).
class TipTitles : public QObject {
public:
    bool eventFilter(QObject* object, QEvent* event) override {
        const QEvent::Type type = event->type();
        if ((type == QEvent::Show || type == QEvent::Paint) && object->objectName() == QLatin1String("qtooltip_label")) {
            if (auto* label = qobject_cast<QLabel*>(object); label && label->windowTitle() != label->text())
                label->setWindowTitle(label->text());
        }
        return false;
    }
};

}  // namespace

void ui::titleToolTipWindows() {
    if (qApp == nullptr) return;
    auto* titles = new TipTitles;
    titles->setParent(qApp);
    qApp->installEventFilter(titles);
}

void setWindowToolTip(HWND window, LPCSTR text) {
    if (QWidget* widget = widgetOfWindow(window)) widget->setToolTip(ui::toQString(ui::textOf(text)));
}

std::string windowToolTip(HWND window) {
    const QWidget* widget = widgetOfWindow(window);
    return widget ? ui::fromQString(widget->toolTip()) : std::string();
}

}  // namespace win32
