// Date and time pickers: a date (or, with DTS_TIMEFORMAT, a time of day)
// edited field by field with arrows. The program reads and sets the value as
// a SYSTEMTIME; the parent hears DTN_DATETIMECHANGE when the user changes it,
// not when a message does.
#include <QDateTimeEdit>

#include "system_procedures.h"
#include "widget_bridge.h"
#include "win32ui/commctrl.h"

namespace win32::ui {
namespace {

class DateTimeWidget : public Bridged<QDateTimeEdit> {
public:
    DateTimeWidget(HWND window, QWidget* parent, bool timeOnly) : Bridged<QDateTimeEdit>(window, parent) {
        setDisplayFormat(timeOnly ? QStringLiteral("HH:mm:ss") : QStringLiteral("yyyy-MM-dd"));
        setDateTime(QDateTime::currentDateTime());
        QObject::connect(this, &QDateTimeEdit::dateTimeChanged, this, [this] {
            if (!quiet) tellParent();
        });
    }
    bool quiet = false;  // a change a message made

private:
    void tellParent();
};

SYSTEMTIME toSystemTime(const QDateTime& value) {
    const QDate date = value.date();
    const QTime time = value.time();
    return SYSTEMTIME{static_cast<WORD>(date.year()), static_cast<WORD>(date.month()),
                      static_cast<WORD>(date.dayOfWeek() % 7), static_cast<WORD>(date.day()),
                      static_cast<WORD>(time.hour()), static_cast<WORD>(time.minute()),
                      static_cast<WORD>(time.second()), static_cast<WORD>(time.msec())};
}

// Invalid when any field is out of its range; the day of the week is not looked at.
QDateTime fromSystemTime(const SYSTEMTIME& value) {
    const QDate date(value.wYear, value.wMonth, value.wDay);
    const QTime time(value.wHour, value.wMinute, value.wSecond, value.wMilliseconds);
    if (!date.isValid() || !time.isValid()) return {};
    return QDateTime(date, time);
}

void DateTimeWidget::tellParent() {
    const Window* self = peekWindow(window());
    if (!self || !self->isChild()) return;
    NMDATETIMECHANGE notice{{window(), static_cast<UINT_PTR>(self->id), DTN_DATETIMECHANGE},
                            static_cast<DWORD>(GDT_VALID), toSystemTime(dateTime())};
    const WidgetEventScope scope;
    SendMessage(self->parent, WM_NOTIFY, static_cast<WPARAM>(self->id), reinterpret_cast<LPARAM>(&notice));
}

DateTimeWidget* widgetOf(const Window& window) { return dynamic_cast<DateTimeWidget*>(window.widget.data()); }

// DTM_SETSYSTEMTIME: a valid time replaces the shown one; GDT_NONE and bad
// values are refused (the control shows no "none" box).
LRESULT setSystemTime(DateTimeWidget& widget, WPARAM flag, LPARAM lParam) {
    if (flag != GDT_VALID || lParam == 0) return FALSE;
    const QDateTime value = fromSystemTime(*reinterpret_cast<const SYSTEMTIME*>(lParam));
    if (!value.isValid()) return FALSE;
    widget.quiet = true;
    widget.setDateTime(value);
    widget.quiet = false;
    return TRUE;
}

}  // namespace

QWidget* createDateTimeWidget(Window& window, QWidget* parent) {
    const bool timeOnly = (window.style & DTS_TIMEFORMAT) == DTS_TIMEFORMAT;
    return new DateTimeWidget(window.handle, parent, timeOnly);
}

LRESULT DateTimeProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = windowForKind(handle, Kind::DateTime);
    DateTimeWidget* widget = window ? widgetOf(*window) : nullptr;
    if (!widget) return DefWindowProc(handle, message, wParam, lParam);
    switch (message) {
    case DTM_GETSYSTEMTIME:
        if (lParam == 0) return GDT_ERROR;
        *reinterpret_cast<SYSTEMTIME*>(lParam) = toSystemTime(widget->dateTime());
        return GDT_VALID;
    case DTM_SETSYSTEMTIME: return setSystemTime(*widget, wParam, lParam);
    case WM_GETTEXT:
        return copyToBuffer(widget->text().toStdString(), reinterpret_cast<LPSTR>(lParam), static_cast<int>(wParam));
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(widget->text().toStdString().size());
    case WM_SETFONT:
        DefWindowProc(handle, message, wParam, lParam);
        applyFontToWidget(*window);
        return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    default: return DefWindowProc(handle, message, wParam, lParam);
    }
}

}  // namespace win32::ui
