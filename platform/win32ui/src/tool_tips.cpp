// A window's tool tip: the text Qt shows while the pointer rests on it.
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QTimer>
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
constexpr const char* kTipName = "qtooltip_label";

void titleWithText(QLabel& label) {
    if (label.windowTitle() != label.text()) label.setWindowTitle(label.text());
}

// Watches the tip window alone: a tip shown again or given a new text while
// it shows is titled afresh.
class TipTitles : public QObject {
public:
    bool eventFilter(QObject* object, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type == QEvent::Show || type == QEvent::Paint)
            if (auto* label = qobject_cast<QLabel*>(object)) titleWithText(*label);
        return false;
    }
};

TipTitles& tipTitles() {
    static QPointer<TipTitles> titles;
    if (!titles) {
        titles = new TipTitles;
        titles->setParent(qApp);
    }
    return *titles;
}

// Qt makes the tip window when a tip is first shown and drops it when it
// hides, so it is looked for each time one shows.
void watchShownTip() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* label = qobject_cast<QLabel*>(window);
        if (label == nullptr || label->objectName() != QLatin1String(kTipName)) continue;
        label->installEventFilter(&tipTitles());
        titleWithText(*label);
    }
}

// Sits on the widgets the layer gives a tip: Qt shows the tip while handling
// the widget's tool tip event, and the tip window is watched once it is made.
class TipRest : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::ToolTip) QTimer::singleShot(0, &tipTitles(), &watchShownTip);
        return false;
    }
};

TipRest& tipRest() {
    static QPointer<TipRest> rest;
    if (!rest) {
        rest = new TipRest;
        rest->setParent(qApp);
    }
    return *rest;
}

}  // namespace

void ui::watchForToolTip(QWidget& widget) { widget.installEventFilter(&tipRest()); }

void ui::titleShownToolTip() { watchShownTip(); }

void setWindowToolTip(HWND window, LPCSTR text) {
    QWidget* widget = widgetOfWindow(window);
    if (widget == nullptr) return;
    widget->setToolTip(ui::toQString(ui::textOf(text)));
    ui::watchForToolTip(*widget);
}

std::string windowToolTip(HWND window) {
    const QWidget* widget = widgetOfWindow(window);
    return widget ? ui::fromQString(widget->toolTip()) : std::string();
}

}  // namespace win32
