// Tool tips of the layer's windows and toolbar buttons: the tip window Qt
// shows is titled with its text, and nothing else the program shows is
// touched on the way.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QToolBar>
#include <vector>

#include "common_host.h"
#include "win32/resources.h"
#include "win32ui/application.h"

using namespace commontest;

namespace {

constexpr const char* kTipName = "qtooltip_label";

// The tip window on screen, or null.
QLabel* shownTip() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* label = qobject_cast<QLabel*>(window);
            label && label->objectName() == QLatin1String(kTipName) && label->isVisible())
            return label;
    return nullptr;
}

// The pointer resting on a widget, as the application tells it once the
// wake-up delay is over.
void restOn(QWidget& widget) {
    const QPoint inside(widget.width() / 2, widget.height() / 2);
    QHelpEvent rest(QEvent::ToolTip, inside, widget.mapToGlobal(inside));
    QApplication::sendEvent(&widget, &rest);
    QApplication::processEvents();
}

class ToolTipTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.tip = "";
        dialog = openHost();
        ShowWindow(dialog, SW_SHOW);
        toolbar = win32::createToolbarFromResource(dialog, WS_VISIBLE | TBSTYLE_FLAT, 77, nullptr,
                                                   MAKEINTRESOURCE(IDR_TOOLS));
        ASSERT_NE(toolbar, nullptr);
    }
    void TearDown() override { DestroyWindow(dialog); }

    HWND dialog = nullptr;
    HWND toolbar = nullptr;
};

TEST_F(ToolTipTest, TheTipWindowIsTitledWithTheTextItShows) {
    const HWND button = CreateWindowEx(0, "BUTTON", "Go", WS_CHILD | WS_VISIBLE, 10, 60, 60, 24, dialog, nullptr,
                                       nullptr, nullptr);
    ASSERT_NE(button, nullptr);
    win32::setWindowToolTip(button, "Starts the run");
    auto* bar = qobject_cast<QToolBar*>(win32::widgetOfWindow(toolbar));
    ASSERT_NE(bar, nullptr);
    std::vector<QWidget*> buttons;
    for (QAction* action : bar->actions())
        if (!action->isSeparator()) buttons.push_back(bar->widgetForAction(action));
    ASSERT_EQ(buttons.size(), 2u);
    struct Case {
        const char* what;
        QWidget* widget;
        const char* tip;
    };
    // One after the other, so the second reuses the tip window the first made.
    const Case cases[] = {
        {"a window's own tip", win32::widgetOfWindow(button), "Starts the run"},
        {"a toolbar button's tip", buttons.front(), "Copy"},
        {"the next toolbar button", buttons.back(), "Paste"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.widget, nullptr);
        restOn(*c.widget);
        const QLabel* tip = shownTip();
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(tip->text().toStdString(), c.tip);
        EXPECT_EQ(tip->windowTitle().toStdString(), c.tip);
    }
}

// A window of the program's own that happens to share the tip window's name
// keeps the title the program gave it: only the layer's tip is titled.
TEST_F(ToolTipTest, AnOrdinaryWindowKeepsItsOwnTitle) {
    QLabel own(QStringLiteral("a label's text"));
    own.setObjectName(QLatin1String(kTipName));
    own.setWindowTitle(QStringLiteral("The program's title"));
    own.show();
    own.update();
    QApplication::processEvents();
    EXPECT_EQ(own.windowTitle().toStdString(), "The program's title");
}

}  // namespace
