// A window's tool tip: the text Qt shows while the pointer rests on it.
#include <QWidget>

#include "text_convert.h"
#include "win32ui/application.h"

namespace win32 {

void setWindowToolTip(HWND window, LPCSTR text) {
    if (QWidget* widget = widgetOfWindow(window)) widget->setToolTip(ui::toQString(ui::textOf(text)));
}

std::string windowToolTip(HWND window) {
    const QWidget* widget = widgetOfWindow(window);
    return widget ? ui::fromQString(widget->toolTip()) : std::string();
}

}  // namespace win32
