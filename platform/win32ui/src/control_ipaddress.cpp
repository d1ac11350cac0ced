// IP address controls: four number fields of 0..255 (or a narrower range per
// field) separated by dots. A field may be blank. The caret entering a field
// (a click, Tab, three digits or a dot typed in the field before) selects its
// text, so what is typed next replaces it. Typing three digits or a dot moves
// to the next field; a dot in the last field, or in a blank one, types
// nothing. A number outside the field's range is refused as soon as it is
// typed (three digits) or when the field is left: the user is told the range
// and the nearest bound is put in. The parent hears EN_CHANGE for the user's
// edits and IPN_FIELDCHANGED (which may change the value) when a field is left.
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <array>
#include <string>

#include "system_procedures.h"
#include "widget_bridge.h"
#include "win32/messagebox.h"
#include "win32ui/commctrl.h"

namespace win32::ui {
namespace {

constexpr int kFields = 4;

class IpAddressWidget : public Bridged<QFrame> {
public:
    IpAddressWidget(HWND window, QWidget* parent) : Bridged<QFrame>(window, parent) {
        setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        setAutoFillBackground(true);
        setBackgroundRole(QPalette::Base);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(2, 0, 2, 0);
        layout->setSpacing(0);
        for (int i = 0; i < kFields; ++i) {
            if (i > 0) layout->addWidget(new QLabel(QStringLiteral("."), this));
            fields_[i] = makeField(i);
            layout->addWidget(fields_[i], 1);
        }
        setFocusProxy(fields_[0]);
    }

    QLineEdit* field(int index) const { return fields_[static_cast<std::size_t>(index)]; }
    std::array<std::pair<int, int>, kFields> ranges{{{0, 255}, {0, 255}, {0, 255}, {0, 255}}};
    bool quiet = false;  // a change made by a message

    // The field's number, -1 when blank.
    int value(int index) const {
        const QString text = field(index)->text();
        return text.isEmpty() ? -1 : text.toInt();
    }
    void setValue(int index, int value) {
        const bool was = quiet;
        quiet = true;
        field(index)->setText(value < 0 ? QString() : QString::number(value));
        quiet = was;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Tab in a field is the control's key, for the dialog to move on.
        if (event->type() == QEvent::KeyPress && isTabKey(static_cast<QKeyEvent*>(event))) {
            keyPressEvent(static_cast<QKeyEvent*>(event));
            return true;
        }
        const int index = indexOf(watched);
        if (index < 0) return Bridged<QFrame>::eventFilter(watched, event);
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->text() == QStringLiteral(".")) {
            // The dot that a person types after three digits moved the caret
            // on is the same step: it stays in the field it reached.
            const bool sameStep = movedOnByDigits_ == index;
            movedOnByDigits_ = -1;
            if (!sameStep && index + 1 < kFields && !field(index)->text().isEmpty()) moveOn(index);
            return true;
        }
        if (event->type() == QEvent::FocusOut && movedOnByDigits_ == index) movedOnByDigits_ = -1;
        // A click into another field than the caret's selects that field's
        // text, as the caret entering it by keys does; so does the first
        // click into the field the caret entered by keys (the dialog put it
        // there), whose text shows selected. Later clicks place the caret.
        if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            QLineEdit* clicked = field(index);
            const bool entering = !clicked->hasFocus();
            const bool onSelection = !clickedSinceEntered_ && clicked->selectedText() == clicked->text();
            if (entering) clicked->setFocus(Qt::MouseFocusReason);
            clickedSinceEntered_ = true;
            if (entering || onSelection) {
                clicked->selectAll();
                return true;
            }
        }
        if (event->type() == QEvent::FocusIn) {
            field(index)->selectAll();
            clickedSinceEntered_ = false;
        }
        return Bridged<QFrame>::eventFilter(watched, event);
    }

private:
    QLineEdit* makeField(int index) {
        auto* edit = new QLineEdit(this);
        edit->setFrame(false);
        edit->setAlignment(Qt::AlignCenter);
        edit->setMaxLength(3);
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), edit));
        edit->installEventFilter(this);
        QObject::connect(edit, &QLineEdit::textEdited, this, [this, index](const QString& text) {
            movedOnByDigits_ = -1;
            if (text.size() < 3) return;
            if (!keptInRange(index)) {
                field(index)->selectAll();
                return;
            }
            if (index + 1 < kFields && moveOn(index)) movedOnByDigits_ = index + 1;
        });
        QObject::connect(edit, &QLineEdit::textChanged, this, [this] {
            if (!quiet) notifyParent(this->window(), EN_CHANGE);
        });
        QObject::connect(edit, &QLineEdit::editingFinished, this, [this, index] { fieldLeft(index); });
        return edit;
    }

    int indexOf(const QObject* watched) const {
        for (int i = 0; i < kFields; ++i)
            if (watched == field(i)) return i;
        return -1;
    }

    // The caret goes to the next field; leaving this one checks its number
    // first (the toolkit tells of it only when the focus has moved).
    bool moveOn(int index) {
        if (!keptInRange(index)) {
            field(index)->selectAll();
            return false;
        }
        field(index + 1)->setFocus(Qt::TabFocusReason);
        return true;
    }

    // A number the user typed outside the field's range is refused: the
    // nearest bound goes in and a message names the range. False when it
    // was out of range.
    bool keptInRange(int index) {
        const int typed = value(index);
        const auto [low, high] = ranges[static_cast<std::size_t>(index)];
        if (typed < 0 || (typed >= low && typed <= high) || quiet) return true;
        setValue(index, std::clamp(typed, low, high));
        notifyParent(this->window(), EN_CHANGE);
        const std::string message = std::to_string(typed) + " is not a valid entry. Please specify a value between " +
                                    std::to_string(low) + " and " + std::to_string(high) + ".";
        const WidgetEventScope scope;
        HWND owner = this->window();
        while ((GetWindowLong(owner, GWL_STYLE) & WS_CHILD) && GetParent(owner)) owner = GetParent(owner);
        MessageBox(owner, message.c_str(), nullptr, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }

    void fieldLeft(int index) {
        keptInRange(index);
        int current = value(index);
        const auto [low, high] = ranges[static_cast<std::size_t>(index)];
        if (current >= 0) current = std::clamp(current, low, high);
        const Window* self = peekWindow(this->window());
        if (self && self->isChild() && !quiet) {
            NMIPADDRESS notice{{this->window(), static_cast<UINT_PTR>(self->id), IPN_FIELDCHANGED}, index, current};
            const WidgetEventScope scope;
            SendMessage(self->parent, WM_NOTIFY, static_cast<WPARAM>(self->id), reinterpret_cast<LPARAM>(&notice));
            if (notice.iValue >= 0) current = std::clamp(notice.iValue, low, high);
        }
        if (current != value(index)) setValue(index, current);
    }

    std::array<QLineEdit*, kFields> fields_{};
    int movedOnByDigits_ = -1;  // the field three digits typed moved the caret to
    bool clickedSinceEntered_ = false;  // a click went to the field the caret is in
};

IpAddressWidget* widgetOf(const Window& window) { return dynamic_cast<IpAddressWidget*>(window.widget.data()); }

// "a.b.c.d" with blanks allowed; parts that are no numbers read as blank.
void setFromText(IpAddressWidget& widget, const std::string& text) {
    std::size_t start = 0;
    for (int i = 0; i < kFields; ++i) {
        const std::size_t dot = text.find('.', start);
        const std::string part = text.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        bool number = !part.empty() && part.size() <= 3 && part.find_first_not_of("0123456789") == std::string::npos;
        widget.setValue(i, number ? std::min(std::stoi(part), 255) : -1);
        start = dot == std::string::npos ? text.size() : dot + 1;
    }
}

std::string shownText(const IpAddressWidget& widget) {
    std::string text;
    for (int i = 0; i < kFields; ++i) {
        if (i) text += '.';
        if (widget.value(i) >= 0) text += std::to_string(widget.value(i));
    }
    return text;
}

LRESULT getAddress(const IpAddressWidget& widget, LPARAM out) {
    DWORD address = 0;
    int filled = 0;
    for (int i = 0; i < kFields; ++i) {
        const int value = widget.value(i);
        address = (address << 8) | static_cast<DWORD>(std::clamp(value, 0, 255));
        filled += value >= 0 ? 1 : 0;
    }
    if (out) *reinterpret_cast<DWORD*>(out) = address;
    return filled;
}

}  // namespace

QWidget* createIpAddressWidget(Window& window, QWidget* parent) { return new IpAddressWidget(window.handle, parent); }

LRESULT IpAddressProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = windowForKind(handle, Kind::IpAddress);
    IpAddressWidget* widget = window ? widgetOf(*window) : nullptr;
    if (!widget) return DefWindowProc(handle, message, wParam, lParam);
    switch (message) {
    case IPM_SETADDRESS:
        for (int i = 0; i < kFields; ++i) widget->setValue(i, static_cast<int>((lParam >> (8 * (3 - i))) & 0xFF));
        return TRUE;
    case IPM_GETADDRESS: return getAddress(*widget, lParam);
    case IPM_CLEARADDRESS:
        for (int i = 0; i < kFields; ++i) widget->setValue(i, -1);
        return 0;
    case IPM_ISBLANK: {
        bool blank = true;
        for (int i = 0; i < kFields; ++i) blank = blank && widget->value(i) < 0;
        return blank;
    }
    case IPM_SETRANGE:
        if (wParam >= kFields) return FALSE;
        widget->ranges[wParam] = {LOBYTE(lParam), HIBYTE(lParam)};
        return TRUE;
    case IPM_SETFOCUS:
        widget->field(wParam < kFields ? static_cast<int>(wParam) : 0)->setFocus();
        return 0;
    case WM_SETTEXT: setFromText(*widget, textOf(reinterpret_cast<LPCSTR>(lParam))); return TRUE;
    case WM_GETTEXT: return copyToBuffer(shownText(*widget), reinterpret_cast<LPSTR>(lParam), static_cast<int>(wParam));
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(shownText(*widget).size());
    case WM_SETFONT:
        DefWindowProc(handle, message, wParam, lParam);
        applyFontToWidget(*window);
        return 0;
    case WM_GETDLGCODE: return DLGC_WANTCHARS | DLGC_WANTARROWS;
    default: return DefWindowProc(handle, message, wParam, lParam);
    }
}

}  // namespace win32::ui
