// IP address controls: four number fields of 0..255 (or a narrower range per
// field) separated by dots. A field may be blank. Typing three digits or a dot
// moves to the next field; a value above the field's range is brought into
// it when the field is left. The parent hears EN_CHANGE for the user's edits
// and IPN_FIELDCHANGED (which may change the value) when a field is left.
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <array>

#include "system_procedures.h"
#include "widget_bridge.h"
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
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->text() == QStringLiteral(".")) {
            for (int i = 0; i + 1 < kFields; ++i)
                if (watched == field(i) && !field(i)->text().isEmpty()) field(i + 1)->setFocus();
            return true;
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
            if (text.size() == 3 && index + 1 < kFields) field(index + 1)->setFocus();
        });
        QObject::connect(edit, &QLineEdit::textChanged, this, [this] {
            if (!quiet) notifyParent(this->window(), EN_CHANGE);
        });
        QObject::connect(edit, &QLineEdit::editingFinished, this, [this, index] { fieldLeft(index); });
        return edit;
    }

    void fieldLeft(int index) {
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
