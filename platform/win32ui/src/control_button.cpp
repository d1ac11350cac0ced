// Buttons: push, default push, check boxes (two- and three-state, automatic or
// not), radio buttons (automatic ones clear the others of their group), group
// boxes and owner-drawn buttons (WM_DRAWITEM to the parent).
#include <QCheckBox>
#include <QGroupBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <type_traits>

#include "device_context.h"
#include "system_procedures.h"
#include "widget_bridge.h"

namespace win32::ui {
namespace {

DWORD buttonType(const Window& window) { return window.style & BS_TYPEMASK; }

bool isAuto(DWORD type) { return type == BS_AUTOCHECKBOX || type == BS_AUTO3STATE || type == BS_AUTORADIOBUTTON; }

// An owner-drawn button has its parent draw it (WM_DRAWITEM).
void drawThroughParent(QPushButton& button, HWND handle) {
    const Window* window = peekWindow(handle);
    if (!window) return;
    QPainter painter(&button);
    const HDC dc = createPainterDC(&painter, handle);
    UINT state = 0;
    if (button.isDown()) state |= ODS_SELECTED;
    if (!button.isEnabled()) state |= ODS_DISABLED;
    if (button.hasFocus()) state |= ODS_FOCUS;
    DRAWITEMSTRUCT item{ODT_BUTTON, static_cast<UINT>(window->id), 0, ODA_DRAWENTIRE, state, handle, dc,
                        RECT{0, 0, button.width(), button.height()}, 0};
    SendMessage(window->parent, WM_DRAWITEM, static_cast<WPARAM>(window->id), reinterpret_cast<LPARAM>(&item));
    releasePainterDC(dc);
}

// A push button that is given the owner-drawn style later (a subclassing
// control does so) is drawn by its parent from then on.
class PushButtonWidget : public Bridged<QPushButton> {
public:
    using Bridged<QPushButton>::Bridged;
    void deliverNative(QEvent* event) override {
        const Window* window = peekWindow(this->window());
        if (event->type() != QEvent::Paint || !window || buttonType(*window) != BS_OWNERDRAW) {
            Bridged<QPushButton>::deliverNative(event);
            if (event->type() == QEvent::Paint) drawFocusRectangle();
            return;
        }
        drawThroughParent(*this, this->window());
    }

private:
    // Windows marks the focused push button with a dotted rectangle inside
    // it once the window shows its focus cues, and the default one with its
    // thick border; the style alone draws a focused default button as it
    // draws it without the focus.
    void drawFocusRectangle() {
        if (!hasFocus() || !QWidget::window()->testAttribute(Qt::WA_KeyboardFocusChange)) return;
        QStyleOptionButton option;
        initStyleOption(&option);
        const QRect inside = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &option, this);
        QPainter painter(this);
        painter.setPen(QPen(palette().color(QPalette::ButtonText), 1, Qt::DotLine));
        painter.drawRect(inside.adjusted(0, 0, -1, -1));
    }
};

class OwnerDrawButtonWidget : public Bridged<QPushButton> {
public:
    using Bridged<QPushButton>::Bridged;
    void deliverNative(QEvent* event) override {
        if (event->type() != QEvent::Paint) return Bridged<QPushButton>::deliverNative(event);
        drawThroughParent(*this, this->window());
    }
};

// Check boxes and radio buttons: only the automatic kinds change their own
// state when clicked; the others leave it to the dialog.
template <class Base>
class CheckableWidget : public Bridged<Base> {
public:
    CheckableWidget(HWND window, QWidget* parent, bool automatic) : Bridged<Base>(window, parent), automatic_(automatic) {}

protected:
    void nextCheckState() override {
        if (!automatic_) return;
        if constexpr (std::is_same_v<Base, QCheckBox>) {
            // Windows' three-state order: unchecked, checked, indeterminate.
            if (this->isTristate()) {
                const Qt::CheckState state = this->checkState();
                this->setCheckState(state == Qt::Unchecked ? Qt::Checked
                                    : state == Qt::Checked ? Qt::PartiallyChecked
                                                           : Qt::Unchecked);
                return;
            }
        }
        Bridged<Base>::nextCheckState();
    }

private:
    bool automatic_;
};

class GroupBoxWidget : public Bridged<QGroupBox> {
public:
    using Bridged<QGroupBox>::Bridged;
};

int checkState(const Window& window) {
    if (auto* box = qobject_cast<QCheckBox*>(window.widget.data())) {
        switch (box->checkState()) {
        case Qt::Checked: return BST_CHECKED;
        case Qt::PartiallyChecked: return BST_INDETERMINATE;
        default: return BST_UNCHECKED;
        }
    }
    if (auto* radio = qobject_cast<QRadioButton*>(window.widget.data())) return radio->isChecked() ? BST_CHECKED : BST_UNCHECKED;
    return BST_UNCHECKED;
}

void setCheckState(Window& window, WPARAM state) {
    if (auto* box = qobject_cast<QCheckBox*>(window.widget.data())) {
        const DWORD type = buttonType(window);
        const bool threeState = type == BS_3STATE || type == BS_AUTO3STATE;
        box->setCheckState(state == BST_CHECKED                      ? Qt::Checked
                           : (state == BST_INDETERMINATE && threeState) ? Qt::PartiallyChecked
                                                                         : Qt::Unchecked);
    } else if (auto* radio = qobject_cast<QRadioButton*>(window.widget.data())) {
        radio->setChecked(state == BST_CHECKED);
    }
}

// An automatic radio button that was clicked clears the others of its group:
// the run of siblings between WS_GROUP marks.
void clearRadioGroup(HWND clicked) {
    const Window* window = peekWindow(clicked);
    const Window* parent = window ? peekWindow(window->parent) : nullptr;
    if (!parent) return;
    const auto& siblings = parent->children;
    const auto at = std::find(siblings.begin(), siblings.end(), clicked);
    if (at == siblings.end()) return;
    auto first = at;
    while (first != siblings.begin()) {
        const Window* w = peekWindow(*first);
        if (w && (w->style & WS_GROUP)) break;
        --first;
    }
    for (auto it = first; it != siblings.end(); ++it) {
        Window* sibling = peekWindow(*it);
        if (!sibling) continue;
        if (it != first && (sibling->style & WS_GROUP)) break;
        if (*it != clicked && sibling->kind == Kind::Button && buttonType(*sibling) == BS_AUTORADIOBUTTON)
            setCheckState(*sibling, BST_UNCHECKED);
    }
}

void connectClicks(QAbstractButton* button, HWND handle, DWORD type) {
    QObject::connect(button, &QAbstractButton::clicked, button, [handle, type] {
        if (type == BS_AUTORADIOBUTTON) {
            if (Window* window = peekWindow(handle)) setCheckState(*window, BST_CHECKED);
            clearRadioGroup(handle);
        }
        notifyParent(handle, BN_CLICKED);
    });
}

// The text keeps its '&' (the toolkit underlines the letter), but the
// mnemonic is the dialog manager's: the toolkit's shortcut for it would take
// Alt+letter before the key reaches the queue.
void setButtonText(QAbstractButton& button, const QString& text) {
    button.setText(text);
    button.setShortcut(QKeySequence());
}

}  // namespace

QWidget* createButtonWidget(Window& window, QWidget* parent) {
    const DWORD type = buttonType(window);
    const QString text = toQString(window.text);
    const HWND handle = window.handle;
    QAbstractButton* button = nullptr;
    switch (type) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE: {
        auto* box = new CheckableWidget<QCheckBox>(handle, parent, isAuto(type));
        box->setTristate(type == BS_3STATE || type == BS_AUTO3STATE);
        // A push-like check box is a button that stays pressed while checked.
        if (window.style & BS_PUSHLIKE)
            box->setStyleSheet("QCheckBox { border: 1px outset gray; background: palette(button); padding-left: 1px; }"
                               "QCheckBox:checked { border: 1px inset gray; background: palette(midlight); }"
                               "QCheckBox::indicator { width: 0px; height: 0px; }");
        button = box;
        break;
    }
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: {
        auto* radio = new CheckableWidget<QRadioButton>(handle, parent, false);
        radio->setAutoExclusive(false);
        button = radio;
        break;
    }
    case BS_GROUPBOX: {
        auto* group = new GroupBoxWidget(handle, text, parent);
        group->setAttribute(Qt::WA_TransparentForMouseEvents);
        group->setFocusPolicy(Qt::NoFocus);
        group->lower();
        return group;
    }
    case BS_OWNERDRAW: button = new OwnerDrawButtonWidget(handle, parent); break;
    default: {
        auto* push = new PushButtonWidget(handle, parent);
        push->setAutoDefault(false);
        push->setDefault(type == BS_DEFPUSHBUTTON);
        button = push;
        break;
    }
    }
    setButtonText(*button, text);
    connectClicks(button, handle, type);
    return button;
}

LRESULT ButtonProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = windowForKind(handle, Kind::Button);
    if (!window || !window->widget) return DefWindowProc(handle, message, wParam, lParam);
    auto* button = qobject_cast<QAbstractButton*>(window->widget.data());
    const DWORD type = buttonType(*window);
    switch (message) {
    case BM_GETCHECK: return checkState(*window);
    case BM_SETCHECK: setCheckState(*window, wParam); return 0;
    case BM_GETSTATE: return checkState(*window) | (button && button->isDown() ? BST_PUSHED : 0) |
                             (window->widget->hasFocus() ? BST_FOCUS : 0);
    case BM_SETSTATE:
        if (button) button->setDown(wParam != 0);
        return 0;
    case BM_SETSTYLE: {
        window->style = (window->style & ~DWORD(0xFFFF)) | (static_cast<DWORD>(wParam) & 0xFFFF);
        if (auto* push = qobject_cast<QPushButton*>(button)) push->setDefault((wParam & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
        // A check box can become three-state and back (the state follows
        // with BM_SETCHECK).
        if (auto* box = qobject_cast<QCheckBox*>(button)) {
            const DWORD newType = static_cast<DWORD>(wParam) & BS_TYPEMASK;
            box->setTristate(newType == BS_3STATE || newType == BS_AUTO3STATE);
        }
        return 0;
    }
    case BM_CLICK:
        if (button && window->widget->isEnabled()) button->click();
        return 0;
    case BM_SETIMAGE: return reinterpret_cast<LRESULT>(setControlImage(*window, reinterpret_cast<HGDIOBJ>(lParam)));
    case BM_GETIMAGE: return reinterpret_cast<LRESULT>(window->control.image);
    case WM_SETTEXT:
        DefWindowProc(handle, message, wParam, lParam);
        if (button) setButtonText(*button, toQString(window->text));
        else if (auto* group = qobject_cast<QGroupBox*>(window->widget.data())) group->setTitle(toQString(window->text));
        return TRUE;
    case WM_GETDLGCODE:
        if (type == BS_GROUPBOX) return DLGC_STATIC;
        if (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON) return DLGC_BUTTON | DLGC_RADIOBUTTON;
        if (type == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        if (type == BS_PUSHBUTTON || type == BS_OWNERDRAW) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        return DLGC_BUTTON;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR: deliverInput(*window, message, wParam, lParam, true); return 0;
    case WM_SETFONT:
        DefWindowProc(handle, message, wParam, lParam);
        applyFontToWidget(*window);
        return 0;
    default: return DefWindowProc(handle, message, wParam, lParam);
    }
}

}  // namespace win32::ui
