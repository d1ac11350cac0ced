// The test driver's hands: acting on a dialog's controls as a user would.
#include <QAbstractButton>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

#include "dialog_internal.h"
#include "gui_thread.h"
#include "message_queue.h"
#include "system_procedures.h"
#include "text_convert.h"
#include "win32ui/commctrl.h"

namespace win32 {
namespace {

// Gives null both for a handle without a widget and for a widget of another class, so callers can
// try one control type after another in an if chain.
template <class T>
T* widgetAs(HWND control) {
    return qobject_cast<T*>(widgetOfWindow(control));
}

// Types a dotted address into an IP address control field by field.
void typeAddress(HWND control, const std::string& text) {
    QWidget* widget = widgetOfWindow(control);
    if (!widget || !widget->isEnabled()) return;
    const auto fields = widget->findChildren<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    std::size_t start = 0;
    for (QLineEdit* field : fields) {
        const std::size_t dot = text.find('.', start);
        const std::string part = text.substr(std::min(start, text.size()), dot == std::string::npos ? std::string::npos : dot - start);
        field->setFocus();
        // insert replaces a selection; without one the part would be added at the cursor to what
        // the field already holds.
        field->selectAll();
        field->insert(ui::toQString(part));
        emit field->editingFinished();
        start = dot == std::string::npos ? text.size() : dot + 1;
    }
}

bool isListView(HWND control) {
    // The kind recorded for the window decides, not the widget's class. A handle without a window
    // is no list view.
    const ui::Window* window = ui::peekWindow(control);
    return window && window->kind == ui::Kind::ListView;
}

// Sends the mouse events of a click on a list view's line to its viewport,
// where a person's click lands.
bool clickLine(HWND control, int index, Qt::MouseButton button, bool twice) {
    auto* table = widgetAs<QTableView>(control);
    // An index out of range is refused here, so callers may pass theirs on unchecked.
    if (!table || !table->model() || index < 0 || index >= table->model()->rowCount()) return false;
    const QModelIndex cell = table->model()->index(index, 0);
    // visualRect depends on how far the view is scrolled, so the line must be brought into view
    // before its centre is taken.
    table->scrollTo(cell);
    QWidget* viewport = table->viewport();
    const QPointF at = table->visualRect(cell).center();
    const QPointF global = viewport->mapToGlobal(at);
    // held names the buttons still down after the event: the pressed one for a press, none for a
    // release. sendEvent delivers at once, so the event may live on the stack.
    const auto send = [&](QEvent::Type type, Qt::MouseButtons held) {
        QMouseEvent event(type, at, global, button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &event);
    };
    table->setFocus();
    send(QEvent::MouseButtonPress, button);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    if (twice) {
        // In Qt a double click is press, release, double-click, release: the double-click event
        // stands in for the second press.
        send(QEvent::MouseButtonDblClick, button);
        send(QEvent::MouseButtonRelease, Qt::NoButton);
    }
    return true;
}

// Asks the toolbar for the position of the command, then takes the Qt action at that position.
// This holds only while the bar's actions stand in the same order as the toolbar's buttons,
// separators included.
QToolButton* toolButton(HWND toolbar, int command) {
    auto* bar = widgetAs<QToolBar>(toolbar);
    const LRESULT index = SendMessage(toolbar, TB_COMMANDTOINDEX, static_cast<WPARAM>(command), 0);
    if (!bar || index < 0) return nullptr;
    TBBUTTON button{};
    if (!SendMessage(toolbar, TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&button))) return nullptr;
    const auto actions = bar->actions();
    if (index >= actions.size()) return nullptr;
    // The widget of a separator is no QToolButton, so the cast gives null for it.
    return qobject_cast<QToolButton*>(bar->widgetForAction(actions[index]));
}

}  // namespace

namespace {

// Types a date or a time into a picker in the form it shows; text in
// another form changes nothing.
void typeDateTime(QDateTimeEdit& picker, const std::string& text) {
    const QDateTime typed = QDateTime::fromString(ui::toQString(text), picker.displayFormat());
    if (!typed.isValid()) return;
    // Only the parts on show are set: a picker that shows just a date keeps its time, which the
    // typed text does not carry.
    if (picker.displayedSections() & QDateTimeEdit::DateSections_Mask) picker.setDate(typed.date());
    if (picker.displayedSections() & QDateTimeEdit::TimeSections_Mask) picker.setTime(typed.time());
}

}  // namespace

// The methods that act on a control end with this, so work their action left pending is done
// before they return and a test can look at the result right away.
void DialogPilot::settle() {
    ui::onGuiThread([] { ui::runPendingWork(); });
}

HWND DialogPilot::control(int id) const { return GetDlgItem(dialog_, id); }

void DialogPilot::setText(int id, const std::string& text) {
    ui::onGuiThread([&] {
        const HWND handle = control(id);
        // An IP address control is told by its window kind, since its text belongs in several
        // child fields. A control that matches no case, such as a combo box without an edit line,
        // ends at SetWindowText.
        if (const ui::Window* window = ui::peekWindow(handle); window && window->kind == ui::Kind::IpAddress) {
            typeAddress(handle, text);
        } else if (auto* picker = widgetAs<QDateTimeEdit>(handle)) {
            typeDateTime(*picker, text);
        } else if (auto* line = widgetAs<QLineEdit>(handle)) {
            line->setFocus();
            line->selectAll();
            line->insert(ui::toQString(text));
        } else if (auto* multi = widgetAs<QPlainTextEdit>(handle)) {
            multi->setPlainText(ui::toQString(text));
        } else if (auto* combo = widgetAs<QComboBox>(handle); combo && combo->lineEdit()) {
            combo->lineEdit()->selectAll();
            combo->lineEdit()->insert(ui::toQString(text));
            emit combo->lineEdit()->textEdited(combo->lineEdit()->text());
        } else {
            SetWindowText(handle, text.c_str());
        }
    });
    settle();
}

// Returns false for an index out of range or a control that is no combo box, list view or list
// box. Pending work is run either way.
bool DialogPilot::choose(int id, int index) {
    const bool done = ui::onGuiThread([&] {
        const HWND handle = control(id);
        if (auto* combo = widgetAs<QComboBox>(handle)) {
            if (index < 0 || index >= combo->count()) return false;
            combo->setCurrentIndex(index);
            // setCurrentIndex does not emit activated, the signal Qt sends when a user picks an
            // entry, even the one already current.
            emit combo->activated(index);
            return true;
        }
        if (isListView(handle)) return clickLine(handle, index, Qt::LeftButton, false);
        if (auto* list = widgetAs<QListWidget>(handle)) {
            if (index < 0 || index >= list->count()) return false;
            // Select only adds to the selection. A single-selection list is cleared first so the
            // old line goes; in the other modes lines chosen earlier stay selected, so several
            // calls build up a selection.
            if (list->selectionMode() == QAbstractItemView::SingleSelection) list->clearSelection();
            list->setCurrentRow(index, QItemSelectionModel::Select);
            return true;
        }
        return false;
    });
    settle();
    return done;
}

bool DialogPilot::chooseText(int id, const std::string& text) {
    const HWND handle = control(id);
    const UINT find = widgetAs<QComboBox>(handle) ? CB_FINDSTRINGEXACT : LB_FINDSTRINGEXACT;
    // Starting at -1 makes the search begin with the first entry. No match gives a negative index,
    // and then choose is not called.
    const auto index = SendMessage(handle, find, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str()));
    return index >= 0 && choose(id, static_cast<int>(index));
}

// A press toggles a check box, so one already in the wanted state must be left alone. The state is
// not read again after the press.
void DialogPilot::check(int id, bool checked) {
    if (isChecked(id) != checked) press(id);
}

void DialogPilot::press(int id) {
    ui::onGuiThread([&] {
        if (auto* button = widgetAs<QAbstractButton>(control(id)); button && button->isEnabled()) button->click();
    });
    settle();
}

// Unlike setText, this sends a key press and release for each character and does not select the
// old text first, so the control's own key handling decides what becomes of them.
void DialogPilot::type(int id, const std::string& characters) {
    ui::onGuiThread([&] {
        QWidget* widget = widgetOfWindow(control(id));
        if (!widget) return;
        widget->setFocus();
        for (const char character : characters) {
            // A key goes where the focus is, which may move from part to part
            // of the control as it types (the fields of an IP address).
            QWidget* focused = widget->focusWidget();
            // The focused widget counts only if it is the control or lies inside it; otherwise the
            // control itself gets the key.
            QWidget* target = focused && (focused == widget || widget->isAncestorOf(focused)) ? focused : widget;
            const QString text = ui::toQString(std::string(1, character));
            // Qt's key codes for letters are those of the capitals: 'a' sends key 65 with the text
            // "a". The three control characters below have key codes of their own.
            int key = text.isEmpty() ? 0 : text.at(0).toUpper().unicode();
            if (character == '\b') key = Qt::Key_Backspace;
            if (character == '\t') key = Qt::Key_Tab;
            if (character == '\r') key = Qt::Key_Return;
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
            QCoreApplication::sendEvent(target, &press);
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
            QCoreApplication::sendEvent(target, &release);
        }
    });
    settle();
}

void DialogPilot::spin(int id, bool up) {
    ui::onGuiThread([&] { ui::stepUpDown(control(id), up); });
    settle();
}

void DialogPilot::doubleClick(int id) {
    ui::onGuiThread([&] {
        if (isListView(control(id))) {
            const auto current = SendMessage(control(id), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED);
            clickLine(control(id), static_cast<int>(std::max<LRESULT>(current, 0)), Qt::LeftButton, true);
            return;
        }
        // A list box gets no mouse events: the signal is emitted directly for the current line,
        // and without one nothing happens.
        if (auto* list = widgetAs<QListWidget>(control(id)); list && list->currentItem())
            emit list->itemDoubleClicked(list->currentItem());
    });
    settle();
}

void DialogPilot::rightClick(int id, int index) {
    // clickLine works on table views only and its result is dropped here, so another control or a
    // bad index is passed over silently.
    ui::onGuiThread([&] { clickLine(control(id), index, Qt::RightButton, false); });
    settle();
}

void DialogPilot::menuKey(int id) {
    ui::onGuiThread([&] {
        QWidget* widget = widgetOfWindow(control(id));
        if (!widget) return;
        widget->setFocus();
        // The request comes with the key's release, as on Windows.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Menu, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Menu, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &release);
    });
    settle();
}

void DialogPilot::pressToolbarButton(int toolbarId, int command) {
    ui::onGuiThread([&] {
        if (QToolButton* button = toolButton(control(toolbarId), command); button && button->isEnabled()) button->click();
    });
    settle();
}

bool DialogPilot::isToolbarButtonEnabled(int toolbarId, int command) const {
    return SendMessage(control(toolbarId), TB_ISBUTTONENABLED, static_cast<WPARAM>(command), 0) != 0;
}

std::string DialogPilot::text(int id) const {
    const HWND handle = control(id);
    // One byte more than the length leaves room for the terminator, and the resize to the copied
    // count drops it again: "OK" takes 3 bytes and ends as 2.
    std::string text(static_cast<std::size_t>(std::max(GetWindowTextLength(handle), 0)) + 1, '\0');
    text.resize(static_cast<std::size_t>(GetWindowText(handle, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::string DialogPilot::caption() const {
    std::string text(static_cast<std::size_t>(std::max(GetWindowTextLength(dialog_), 0)) + 1, '\0');
    text.resize(static_cast<std::size_t>(GetWindowText(dialog_, text.data(), static_cast<int>(text.size()))));
    return text;
}

// The indeterminate state of a three-state box reads as not checked.
bool DialogPilot::isChecked(int id) const { return IsDlgButtonChecked(dialog_, id) == BST_CHECKED; }
bool DialogPilot::isEnabled(int id) const { return IsWindowEnabled(control(id)); }
bool DialogPilot::isVisible(int id) const { return IsWindowVisible(control(id)); }

// Gives -1 when nothing is selected. A list view with several selected lines gives the first of
// them.
int DialogPilot::selection(int id) const {
    const HWND handle = control(id);
    if (isListView(handle))
        return static_cast<int>(SendMessage(handle, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    const UINT message = widgetAs<QComboBox>(handle) ? CB_GETCURSEL : LB_GETCURSEL;
    return static_cast<int>(SendMessage(handle, message, 0, 0));
}

namespace {

std::vector<std::string> listViewLines(HWND handle) {
    int columns = 0;
    LVCOLUMN column{};
    // The width is asked for because it needs no text buffer; its value is not used. The loop
    // counts up until the list view has no such column.
    column.mask = LVCF_WIDTH;
    while (SendMessage(handle, LVM_GETCOLUMN, static_cast<WPARAM>(columns), reinterpret_cast<LPARAM>(&column))) ++columns;
    std::vector<std::string> lines;
    const auto count = SendMessage(handle, LVM_GETITEMCOUNT, 0, 0);
    for (LRESULT row = 0; row < count; ++row) {
        std::string line;
        // A view without columns is still read once, as column 0. An empty cell keeps its tab, so
        // positions hold: three cells with the middle one empty give two tabs in a row.
        for (int column = 0; column < std::max(columns, 1); ++column) {
            char text[512] = {};
            LVITEM item{};
            item.iSubItem = column;
            item.pszText = text;
            item.cchTextMax = sizeof text;
            SendMessage(handle, LVM_GETITEMTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
            line += (column ? "\t" : "") + std::string(text);
        }
        lines.push_back(line);
    }
    return lines;
}

}  // namespace

std::vector<std::string> DialogPilot::items(int id) const {
    const HWND handle = control(id);
    if (isListView(handle)) return listViewLines(handle);
    const bool combo = widgetAs<QComboBox>(handle) != nullptr;
    const auto count = SendMessage(handle, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0);
    std::vector<std::string> lines;
    for (LRESULT i = 0; i < count; ++i) {
        const auto length = SendMessage(handle, combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
        // A list that stores no strings copies an item's data instead of a text, so there is room
        // for an LPARAM besides the terminator.
        std::string line(static_cast<std::size_t>(std::max<LRESULT>(length, 0)) + sizeof(LPARAM) + 1, '\0');
        const auto copied = SendMessage(handle, combo ? CB_GETLBTEXT : LB_GETTEXT, static_cast<WPARAM>(i),
                                        reinterpret_cast<LPARAM>(line.data()));
        // A failed copy gives a negative count and becomes an empty line, so the result keeps one
        // entry per item.
        line.resize(static_cast<std::size_t>(std::max<LRESULT>(copied, 0)));
        lines.push_back(line);
    }
    return lines;
}

bool DialogPilot::ended() const {
    // A dialog without state counts as ended, so the question can still be asked once the state is
    // gone.
    const ui::DialogState* state = ui::dialogStateOf(dialog_);
    return !state || state->ended;
}

}  // namespace win32
