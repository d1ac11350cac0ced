// Combo boxes over QComboBox: drop-down lists (not editable), drop-downs and
// simple boxes (editable), sorted boxes, item data, owner-drawn lines.
// CBN_SELCHANGE follows the user's choice only; CB_SETCURSEL sends nothing.
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QStylePainter>
#include <cstring>

#include "list_items.h"
#include "owner_draw.h"
#include "system_procedures.h"
#include "widget_bridge.h"

namespace win32::ui {
namespace {

// The low two bits hold the box's type as a number, not as separate flags, so they are compared as
// a whole: CBS_DROPDOWNLIST is 3, and 1 (CBS_SIMPLE) and 2 (CBS_DROPDOWN) both count as editable.
bool isEditable(const Window& window) { return (window.style & 0x3) != CBS_DROPDOWNLIST; }
bool isOwnerDrawn(const Window& window) { return window.style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE); }

// A closed owner-drawn list shows its chosen line as its parent draws it (a
// colour, a pattern), not the line's text, which such boxes often leave as a
// placeholder.
class ComboBoxFace : public QComboBox {
public:
    ComboBoxFace(HWND window, QWidget* parent) : QComboBox(parent), window_(window) {}

protected:
    void paintEvent(QPaintEvent* event) override {
        const Window* window = peekWindow(window_);
        // isEditable() without an argument is QComboBox's own member, not the style test above. An
        // editable box keeps the normal painting, since its line edit covers the field.
        if (!window || !isOwnerDrawn(*window) || isEditable()) return QComboBox::paintEvent(event);
        QStylePainter painter(this);
        QStyleOptionComboBox option;
        initStyleOption(&option);
        option.currentText.clear();
        option.currentIcon = QIcon();
        // The style draws the frame and arrow only. The separate label step of QComboBox's
        // painting is left out, so the parent's drawing is not mixed with the line's text.
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
        // ODS_COMBOBOXEDIT tells the parent that it draws the closed field and not a line of the
        // open list. The index passed below is -1 while nothing is chosen.
        UINT state = ODS_COMBOBOXEDIT;
        if (hasFocus()) state |= ODS_SELECTED | ODS_FOCUS;
        if (!isEnabled()) state |= ODS_DISABLED;
        drawOwnerItem(&painter, window_, ODT_COMBOBOX, currentIndex(), state, field);
    }

private:
    HWND window_;
};

class ComboBoxWidget : public Bridged<ComboBoxFace> {
public:
    // The handle is given twice: once for the bridge and once for ComboBoxFace, which looks the
    // window up when it paints.
    ComboBoxWidget(HWND window, QWidget* parent) : Bridged<ComboBoxFace>(window, window, parent) {}
};

// Decides how lParam is read when a line is added: as a pointer to text, or, in an owner-drawn box
// without CBS_HASSTRINGS, as the program's own value, which must not be followed as a pointer.
bool holdsStrings(const Window& window) { return !isOwnerDrawn(window) || (window.style & CBS_HASSTRINGS); }

// The lines live twice, in window.control.items and in the QComboBox, and one index must name the
// same line in both. Whatever adds or removes a line has to change the two together.
LRESULT insertLine(Window& window, QComboBox* combo, int index, LPARAM lParam) {
    ListItem item;
    if (holdsStrings(window)) item.text = textOf(reinterpret_cast<LPCSTR>(lParam));
    else item.data = lParam;
    const int at = insertionIndex(window.control.items, item.text, index, (window.style & CBS_SORT) && holdsStrings(window));
    // Refused before either list is touched, so a failed insert leaves them in step.
    if (at < 0) return CB_ERR;
    QuietChange quiet(window);
    const QString editText = combo->isEditable() ? combo->currentText() : QString();
    const int current = combo->currentIndex();
    window.control.items.insert(window.control.items.begin() + at, item);
    combo->insertItem(at, toQString(item.text));
    // Adding lines selects nothing, as on Windows.
    combo->setCurrentIndex(current >= at && current >= 0 ? current + 1 : current);
    if (current < 0) combo->setCurrentIndex(-1);
    // Comes last, as changing the current index also rewrites the edit field.
    if (combo->isEditable()) combo->setEditText(editText);
    return at;
}

LRESULT setCurrent(Window& window, QComboBox* combo, WPARAM index) {
    QuietChange quiet(window);
    // An index of -1 arrives as a huge WPARAM and ends here. The selection is cleared as asked,
    // yet the answer is still CB_ERR.
    if (!validIndex(window.control.items, index)) {
        combo->setCurrentIndex(-1);
        if (combo->isEditable()) combo->setEditText(QString());
        return CB_ERR;
    }
    combo->setCurrentIndex(static_cast<int>(index));
    return static_cast<LRESULT>(index);
}

// An editable box answers with what stands in its field, which need not match a line. Otherwise
// the text comes from the stored items, and it is empty when nothing is chosen.
std::string currentText(const Window& window, QComboBox* combo) {
    if (combo->isEditable()) return fromQString(combo->currentText());
    const int index = combo->currentIndex();
    return validIndex(window.control.items, static_cast<WPARAM>(index)) ? window.control.items[static_cast<std::size_t>(index)].text
                                                                         : std::string();
}

constexpr LineMessages kComboLines{CB_GETLBTEXTLEN,    CB_GETLBTEXT,   CB_FINDSTRING,
                                  CB_FINDSTRINGEXACT, CB_GETITEMDATA, CB_SETITEMDATA};
static_assert(CB_ERR == -1 && CB_OKAY == 0, "the shared line answers use these values");

LRESULT onComboMessage(Window& window, QComboBox* combo, UINT message, WPARAM wParam, LPARAM lParam) {
    auto& items = window.control.items;
    // The shared line messages are tried first; an empty answer means the message is not one of
    // them and goes on to the switch.
    if (auto answer = answerLineMessage(kComboLines, items, holdsStrings(window), message, wParam, lParam)) return *answer;
    switch (message) {
    case CB_ADDSTRING: return insertLine(window, combo, -1, lParam);
    case CB_INSERTSTRING: return insertLine(window, combo, static_cast<int>(static_cast<LONG_PTR>(wParam)), lParam);
    case CB_DELETESTRING: {
        if (!validIndex(items, wParam)) return CB_ERR;
        QuietChange quiet(window);
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(wParam));
        combo->removeItem(static_cast<int>(wParam));
        return static_cast<LRESULT>(items.size());
    }
    case CB_RESETCONTENT: {
        QuietChange quiet(window);
        items.clear();
        combo->clear();
        if (combo->isEditable()) combo->setEditText(QString());
        return CB_OKAY;
    }
    case CB_GETCOUNT: return static_cast<LRESULT>(items.size());
    case CB_GETCURSEL: return combo->currentIndex() < 0 ? CB_ERR : combo->currentIndex();
    case CB_SETCURSEL: return setCurrent(window, combo, wParam);
    case CB_SELECTSTRING: {
        const int found = findItem(items, static_cast<int>(static_cast<LONG_PTR>(wParam)), textOf(reinterpret_cast<LPCSTR>(lParam)), false);
        // When nothing matches, the present selection stays, because setCurrent, which would clear
        // it, is not called.
        return found < 0 ? CB_ERR : setCurrent(window, combo, static_cast<WPARAM>(found));
    }
    case CB_LIMITTEXT:
        // Zero lifts the limit to the largest value used here. The clamp comes before the cast to
        // int, so a large WPARAM cannot turn negative.
        if (QLineEdit* edit = combo->lineEdit()) edit->setMaxLength(wParam ? static_cast<int>(std::min<WPARAM>(wParam, 0x7FFFFFFE)) : 0x7FFFFFFE);
        return combo->isEditable() ? TRUE : CB_ERR;
    case CB_SETEDITSEL:
        if (QLineEdit* edit = combo->lineEdit()) {
            // The casts to SHORT keep 0xFFFF as -1. A negative start removes the selection, and a
            // negative end means the end of the text: in a text of 8 characters, 2 and 5 select 3
            // characters from position 2, while 2 and -1 select 6.
            const int start = static_cast<SHORT>(LOWORD(lParam));
            const int end = static_cast<SHORT>(HIWORD(lParam));
            if (start < 0) edit->deselect();
            else edit->setSelection(start, (end < 0 ? static_cast<int>(edit->text().size()) : end) - start);
            return TRUE;
        }
        return CB_ERR;
    case CB_GETEDITSEL: {
        QLineEdit* edit = combo->lineEdit();
        if (!edit) return CB_ERR;
        // With nothing selected, both ends are the cursor position. The two out pointers are
        // optional; the answer packs both ends into 16 bits each, so 2 and 5 give 0x00050002.
        const int start = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
        const int end = edit->hasSelectedText() ? edit->selectionEnd() : start;
        if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(start);
        if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(end);
        return MAKELONG(start, end);
    }
    case CB_SHOWDROPDOWN:
        if (wParam) combo->showPopup();
        else combo->hidePopup();
        return TRUE;
    case CB_GETDROPPEDSTATE: return combo->view()->isVisible() ? TRUE : FALSE;
    case CB_SETITEMHEIGHT: window.control.itemHeight = static_cast<int>(lParam); return CB_OKAY;
    // Until a positive height is set or measured, the height follows the font: a font 16 pixels
    // high gives 18.
    case CB_GETITEMHEIGHT: return window.control.itemHeight > 0 ? window.control.itemHeight : combo->fontMetrics().height() + 2;
    case WM_SETTEXT: {
        window.text = textOf(reinterpret_cast<LPCSTR>(lParam));
        if (!combo->isEditable()) return CB_ERR;
        QuietChange quiet(window);
        combo->setEditText(toQString(window.text));
        return TRUE;
    }
    case WM_GETTEXT: return copyToBuffer(currentText(window, combo), reinterpret_cast<LPSTR>(lParam), static_cast<int>(wParam));
    // Counts the bytes of the converted text, the same string WM_GETTEXT copies, and not the
    // characters of the QString.
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(currentText(window, combo).size());
    default: return DefWindowProc(window.handle, message, wParam, lParam);
    }
}

void connectNotifications(QComboBox* combo, HWND handle) {
    // Qt emits activated for a user's choice, even of the line already chosen, and not for
    // setCurrentIndex. The handle is captured instead of the Window, which may be gone by the time
    // the signal arrives.
    QObject::connect(combo, &QComboBox::activated, combo, [handle] {
        const Window* window = peekWindow(handle);
        if (window && !window->control.programmatic) notifyParent(handle, CBN_SELCHANGE);
    });
    // Only an editable box has a line edit, so this must run after setEditable.
    if (QLineEdit* edit = combo->lineEdit()) {
        QObject::connect(edit, &QLineEdit::textEdited, combo, [handle] {
            const Window* window = peekWindow(handle);
            if (!window || window->control.programmatic) return;
            // The first notice can make the parent destroy the window, so nothing after it uses
            // the Window pointer.
            notifyParent(handle, CBN_EDITUPDATE);
            notifyParent(handle, CBN_EDITCHANGE);
        });
    }
}

}  // namespace

QWidget* createComboBoxWidget(Window& window, QWidget* parent) {
    auto* combo = new ComboBoxWidget(window.handle, parent);
    combo->setEditable(isEditable(window));
    // Qt would otherwise add the typed text as a line on Return, and its list would no longer
    // match control.items.
    combo->setInsertPolicy(QComboBox::NoInsert);
    if (isOwnerDrawn(window)) {
        combo->setItemDelegate(new OwnerDrawDelegate(window.handle, ODT_COMBOBOX, combo));
        // A fixed height is asked for once, here, before the box has any lines.
        if (window.style & CBS_OWNERDRAWFIXED) window.control.itemHeight = measureItem(window.handle, ODT_COMBOBOX, 0);
    }
    combo->setCurrentIndex(-1);
    connectNotifications(combo, window.handle);
    return combo;
}

LRESULT ComboBoxProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = windowForKind(handle, Kind::ComboBox);
    auto* combo = window ? qobject_cast<QComboBox*>(window->widget.data()) : nullptr;
    if (!combo) return DefWindowProc(handle, message, wParam, lParam);
    switch (message) {
    // Asks the dialog manager to leave arrow keys and characters to the box and not use them to
    // move between controls.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE:
    case WM_KEYDOWN:
    case WM_CHAR: deliverInput(*window, message, wParam, lParam, true); return 0;
    case WM_SETFONT:
        DefWindowProc(handle, message, wParam, lParam);
        applyFontToWidget(*window);
        return 0;
    default: return onComboMessage(*window, combo, message, wParam, lParam);
    }
}

}  // namespace win32::ui
