// Edit controls: single-line over QLineEdit, multi-line (ES_MULTILINE) over
// QPlainTextEdit. Characters reach the Qt widget only through WM_CHAR, so a
// subclass procedure can filter what is typed; ES_NUMBER, ES_UPPERCASE and
// ES_LOWERCASE act there too.
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <cctype>

#include "system_procedures.h"
#include "widget_bridge.h"
#include "win32ui/commctrl.h"

namespace win32::ui {
namespace {

// The edit's menu opens on WM_CONTEXTMENU, so a subclass can offer its own
// in its place; the toolkit's own request would open a second one.
class LineEditWidget : public Bridged<QLineEdit> {
public:
    using Bridged<QLineEdit>::Bridged;

protected:
    // Accepting ends the event here. An ignored context menu event would travel on to the parent
    // widget, which could then open a menu of its own.
    void contextMenuEvent(QContextMenuEvent* event) override { event->accept(); }
};

class MultiLineEditWidget : public Bridged<QPlainTextEdit> {
public:
    using Bridged<QPlainTextEdit>::Bridged;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override { event->accept(); }
};

// Undo, Cut, Copy, Paste, Delete and Select All, at the pointer or, from the
// keyboard (-1,-1), at the caret.
void showEditMenu(QLineEdit* line, QPlainTextEdit* multi, LPARAM lParam) {
    QWidget* widget = line ? static_cast<QWidget*>(line) : static_cast<QWidget*>(multi);
    if (!widget) return;
    // The signed macros matter: screen coordinates left of or above the primary monitor are
    // negative, and the keyboard's lParam of 0xFFFFFFFF has to read as (-1,-1) for the test below.
    QPoint at(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    if (at == QPoint(-1, -1)) {
        // The input method query is public in both widget classes and answers with the caret's
        // rectangle, so one path serves single-line and multi-line edits. It is in widget
        // coordinates, while exec() wants global ones.
        const QRect caret = widget->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        at = widget->mapToGlobal(caret.bottomLeft());
    }
    // The menu belongs to the edit: an edit destroyed while it shows takes it along.
    const QPointer<QMenu> menu(line ? line->createStandardContextMenu() : multi->createStandardContextMenu());
    // exec() runs an event loop of its own, so the edit may be gone when it returns. From here on
    // only the QPointer may be used, not line, multi or widget; if the menu went with its edit,
    // the pointer is null and the delete does nothing.
    menu->exec(at);
    delete menu.data();
}

// The cast gives null when the widget is missing or of the other class. At most one of lineOf and
// multiOf is therefore non-null for a window, and callers choose their branch by that.
QLineEdit* lineOf(const Window& window) { return qobject_cast<QLineEdit*>(window.widget.data()); }
QPlainTextEdit* multiOf(const Window& window) { return qobject_cast<QPlainTextEdit*>(window.widget.data()); }

// Reads the widget rather than window.text, because typing changes only the widget. Qt separates
// lines with "\n" and Win32 callers expect "\r\n", so a multi-line "a\nb" (3 characters) is
// returned as "a\r\nb" (4).
std::string textOfEdit(const Window& window) {
    if (QLineEdit* line = lineOf(window)) return fromQString(line->text());
    if (QPlainTextEdit* multi = multiOf(window)) {
        QString text = multi->toPlainText();
        text.replace("\n", "\r\n");
        return fromQString(text);
    }
    return window.text;
}

void setTextOfEdit(Window& window, const std::string& text) {
    window.text = text;
    if (QLineEdit* line = lineOf(window)) {
        line->setText(toQString(text));
        line->setModified(false);
    } else if (QPlainTextEdit* multi = multiOf(window)) {
        QString value = toQString(text);
        // The reverse of the expansion in textOfEdit: "a\r\nb" is stored as "a\nb" and reads back
        // as it was given. Without this step the carriage returns would be doubled up with those
        // added on reading.
        value.remove('\r');
        multi->setPlainText(value);
    }
}

std::pair<int, int> selectionOf(const Window& window) {
    if (QLineEdit* line = lineOf(window)) {
        // Without a selection QLineEdit reports a start of -1, so the caret position stands in for
        // both ends. QTextCursor needs no such case: its two ends already equal the caret position
        // when nothing is selected.
        if (!line->hasSelectedText()) return {line->cursorPosition(), line->cursorPosition()};
        return {line->selectionStart(), line->selectionEnd()};
    }
    if (QPlainTextEdit* multi = multiOf(window)) {
        const QTextCursor cursor = multi->textCursor();
        return {cursor.selectionStart(), cursor.selectionEnd()};
    }
    return {0, 0};
}

void setSelection(Window& window, int start, int end) {
    const int length = static_cast<int>(toQString(textOfEdit(window)).size());
    if (start == -1) {
        if (QLineEdit* line = lineOf(window)) line->deselect();
        return;
    }
    if (end < 0 || end > length) end = length;
    start = std::clamp(start, 0, length);
    if (QLineEdit* line = lineOf(window)) {
        // The length may be negative, which QLineEdit takes as a selection running backwards:
        // start 5 and end 2 give setSelection(5, -3), with characters 2 to 4 selected and the
        // caret at 2.
        line->setSelection(start, end - start);
    } else if (QPlainTextEdit* multi = multiOf(window)) {
        // textCursor() returns a copy, so nothing shows until setTextCursor hands it back. The
        // first setPosition moves anchor and caret together; the second leaves the anchor behind
        // and so spans the selection.
        QTextCursor cursor = multi->textCursor();
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        multi->setTextCursor(cursor);
    }
}

// Points of the edit's client area are those of the widget; a multi-line
// edit lays its text out in its viewport.
QPoint viewportPoint(QPlainTextEdit* multi, LPARAM lParam) {
    // Each half is a signed 16-bit number, since a point may lie left of or above the client area
    // while the mouse is captured: a low word of 0xFFFB is x = -5, not 65531.
    const QPoint client(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    return multi->viewport()->mapFrom(multi, client);
}

// EM_CHARFROMPOS: the character nearest the point in the low word, its line
// in the high word; a point past a line's end gives that line's end.
LRESULT charFromPosition(const Window& window, LPARAM lParam) {
    if (QPlainTextEdit* multi = multiOf(window)) {
        // The line is the number of the text block, so a paragraph wrapped over three rows is one
        // line, the same count EM_GETLINECOUNT uses. Each half of the result has 16 bits, so both
        // numbers are exact up to 65535.
        const QTextCursor cursor = multi->cursorForPosition(viewportPoint(multi, lParam));
        return MAKELONG(cursor.position(), cursor.blockNumber());
    }
    // One line of text needs no vertical test, so y is passed as 0 and only x decides.
    if (QLineEdit* line = lineOf(window))
        return MAKELONG(line->cursorPositionAt(QPoint(static_cast<short>(LOWORD(lParam)), 0)), 0);
    return 0;
}

// EM_POSFROMCHAR: the top left of the character in client coordinates;
// -1 for an index past the text.
LRESULT positionFromChar(const Window& window, WPARAM index) {
    QPlainTextEdit* multi = multiOf(window);
    // characterCount() includes the paragraph separator that ends every document. For "abc" it is
    // 4, so indexes 0 to 2 are answered and 3 gives -1.
    if (!multi || static_cast<int>(index) >= multi->document()->characterCount() - 1) return -1;
    // A separate cursor on the document is used for measuring, so the user's caret and selection
    // stay where they are.
    QTextCursor cursor(multi->document());
    cursor.setPosition(static_cast<int>(index));
    // cursorRect() answers in viewport coordinates; mapTo adds the viewport's offset within the
    // widget, the opposite of viewportPoint. A character scrolled out above has a negative y,
    // which survives as its low 16 bits: -20 is packed as 0xFFEC.
    const QPoint at = multi->viewport()->mapTo(multi, multi->cursorRect(cursor).topLeft());
    return MAKELONG(static_cast<WORD>(at.x()), static_cast<WORD>(at.y()));
}

void scrollLines(const Window& window, WPARAM columns, LPARAM lines) {
    QPlainTextEdit* multi = multiOf(window);
    if (!multi) return;
    QScrollBar* vertical = multi->verticalScrollBar();
    vertical->setValue(vertical->value() + static_cast<int>(lines));
    QScrollBar* horizontal = multi->horizontalScrollBar();
    // The cast to LONG restores the sign of a column count that arrives in an unsigned WPARAM:
    // 0xFFFFFFFD is -3. The vertical bar counts lines but the horizontal one pixels, hence the
    // factor: 3 columns at an average width of 8 move it by 24. The scroll bars clamp values
    // beyond their range.
    horizontal->setValue(horizontal->value() + static_cast<int>(static_cast<LONG>(columns)) * multi->fontMetrics().averageCharWidth());
}

// What the edit makes of a typed character: refused (0) or the one to insert.
int filterCharacter(const Window& window, unsigned char character) {
    // Control characters go first, ahead of the style tests, so that Backspace (8) still works in
    // an ES_NUMBER edit, where it would otherwise fail as a non-digit.
    if (character < 32) return character;
    if ((window.style & ES_NUMBER) && !std::isdigit(character)) return 0;
    // Upper case wins if both case styles are set. The parameter is an unsigned char because the
    // cctype functions are undefined for negative values other than EOF.
    if (window.style & ES_UPPERCASE) return std::toupper(character);
    if (window.style & ES_LOWERCASE) return std::tolower(character);
    return character;
}

LRESULT onCharacter(Window& window, WPARAM wParam, LPARAM lParam) {
    const auto character = static_cast<unsigned char>(wParam & 0xFF);
    const bool singleLine = !(window.style & ES_MULTILINE);
    // Tab and Esc always leave the edit. Return leaves it too, except in a multi-line edit with
    // ES_WANTRETURN, where all three alternatives in the second bracket are false and the
    // character goes on to be inserted.
    if ((character == '\t' || character == '\r' || character == 27) && (singleLine || character != '\r' || !(window.style & ES_WANTRETURN))) {
        // Left to the dialog: the Qt event goes on to the parent unhandled.
        if (QEvent* event = takePendingEvent(window.handle, WM_CHAR)) event->ignore();
        return 0;
    }
    const int filtered = filterCharacter(window, character);
    // A refused character is not delivered on this path, so the widget's text does not change and
    // no EN_CHANGE results; the beep is the only response.
    if (!filtered) {
        takePendingEvent(window.handle, WM_CHAR);
        MessageBeep(0);
        return 0;
    }
    // The waiting Qt event still carries the character as typed. It is taken out and a made-up
    // WM_CHAR brings the converted one instead: with ES_UPPERCASE, 'a' (97) is delivered as 'A'
    // (65).
    if (filtered != character) {
        takePendingEvent(window.handle, WM_CHAR);
        deliverMadeUpInput(window, WM_CHAR, static_cast<WPARAM>(filtered), lParam);
        return 0;
    }
    deliverInput(window, WM_CHAR, wParam, lParam, true);
    return 0;
}

// Judges by key code alone, for a WM_KEYDOWN that has no Qt event behind it to ask. Virtual key
// codes of digits and letters equal their ASCII values, so one range from '0' to 'Z' takes in
// both.
bool producesCharacter(UINT virtualKey) {
    return virtualKey == VK_BACK || virtualKey == VK_TAB || virtualKey == VK_RETURN || virtualKey == VK_ESCAPE ||
           virtualKey == VK_SPACE || (virtualKey >= '0' && virtualKey <= 'Z') || virtualKey == 0;
}

LRESULT onKeyDown(Window& window, WPARAM wParam, LPARAM lParam) {
    // An up-down control attached to this edit gets the key first; if it uses the key, the edit
    // must not act on it as well.
    if (stepUpDownOfBuddy(window.handle, wParam)) return 0;
    if (QEvent* event = peekPendingEvent(window.handle, WM_KEYDOWN)) {
        // Keys that type a character go on as WM_CHAR; the others (arrows,
        // Delete, Home, ...) act here.
        if (typesCharacter(event)) return 0;
        deliverInput(window, WM_KEYDOWN, wParam, lParam, false);
        return 0;
    }
    // A key message with no Qt event, such as one sent by the program, follows the same split:
    // VK_LEFT is delivered here, while 'A' does nothing and leaves its text to WM_CHAR, so that no
    // character goes in twice.
    if (!producesCharacter(static_cast<UINT>(wParam))) deliverInput(window, WM_KEYDOWN, wParam, lParam, true);
    return 0;
}

void connectNotifications(QWidget* widget, HWND handle) {
    // The handler holds the handle and looks the window up on each signal, since a stored Window
    // pointer could outlive its window. The widget is the connection's context object, so the
    // connection ends with it. EN_UPDATE goes out before EN_CHANGE.
    auto changed = [handle] {
        Window* window = peekWindow(handle);
        if (!window) return;
        notifyParent(handle, EN_UPDATE);
        notifyParent(handle, EN_CHANGE);
    };
    if (auto* line = qobject_cast<QLineEdit*>(widget)) QObject::connect(line, &QLineEdit::textChanged, line, changed);
    if (auto* multi = qobject_cast<QPlainTextEdit*>(widget))
        QObject::connect(multi, &QPlainTextEdit::textChanged, multi, changed);
}

// A multi-line edit with ES_WANTRETURN keeps Return (and other keys a
// dialog would take); Tab and Esc still move on and cancel.
LRESULT dialogCodeOf(const Window& window, const MSG* asked) {
    const LRESULT code = DLGC_HASSETSEL | DLGC_WANTCHARS | DLGC_WANTARROWS;
    if (!(window.style & ES_MULTILINE) || !(window.style & ES_WANTRETURN)) return code;
    // The MSG is optional: a caller asking in general passes none, and then the edit claims all
    // keys.
    const bool leaves = asked && asked->message == WM_KEYDOWN && (asked->wParam == VK_TAB || asked->wParam == VK_ESCAPE);
    return leaves ? code : code | DLGC_WANTALLKEYS;
}

}  // namespace

QWidget* createEditWidget(Window& window, QWidget* parent) {
    const DWORD style = window.style;
    QWidget* widget = nullptr;
    if (style & ES_MULTILINE) {
        auto* multi = new MultiLineEditWidget(window.handle, parent);
        QString text = toQString(window.text);
        multi->setPlainText(text.remove('\r'));
        multi->setReadOnly(style & ES_READONLY);
        // With a horizontal scroll bar or automatic horizontal scrolling, long lines run on;
        // otherwise they wrap at the widget's width.
        multi->setLineWrapMode((style & (WS_HSCROLL | ES_AUTOHSCROLL)) ? QPlainTextEdit::NoWrap
                                                                      : QPlainTextEdit::WidgetWidth);
        widget = multi;
    } else {
        auto* line = new LineEditWidget(window.handle, parent);
        line->setText(toQString(window.text));
        line->setReadOnly(style & ES_READONLY);
        if (style & ES_PASSWORD) line->setEchoMode(QLineEdit::Password);
        if (style & ES_CENTER) line->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        if (style & ES_RIGHT) line->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        line->setFrame((style & WS_BORDER) || (window.exStyle & WS_EX_CLIENTEDGE));
        line->setMaxLength(32767);
        widget = line;
    }
    // Connected only after the initial text is in, so creating the edit sends the parent no
    // EN_UPDATE or EN_CHANGE.
    connectNotifications(widget, window.handle);
    return widget;
}

LRESULT EditProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = windowForKind(handle, Kind::Edit);
    // Below this point line and multi are never both set, so cases that test them one after the
    // other act on one widget only.
    if (!window || !window->widget) return DefWindowProc(handle, message, wParam, lParam);
    QLineEdit* line = lineOf(*window);
    QPlainTextEdit* multi = multiOf(*window);
    switch (message) {
    case WM_SETTEXT: setTextOfEdit(*window, textOf(reinterpret_cast<LPCSTR>(lParam))); return TRUE;
    case WM_GETTEXT: return copyToBuffer(textOfEdit(*window), reinterpret_cast<LPSTR>(lParam), static_cast<int>(wParam));
    // Measures the same string WM_GETTEXT copies, added carriage returns included and the
    // terminating null left out, so callers can size a buffer as this length plus one.
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(textOfEdit(*window).size());
    case WM_CHAR: return onCharacter(*window, wParam, lParam);
    case WM_KEYDOWN: return onKeyDown(*window, wParam, lParam);
    case WM_SETFOCUS:
        deliverInput(*window, message, wParam, lParam, false);
        notifyParent(handle, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        deliverInput(*window, message, wParam, lParam, false);
        notifyParent(handle, EN_KILLFOCUS);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE: deliverInput(*window, message, wParam, lParam, true); return 0;
    case EM_LIMITTEXT:
        // Zero asks for the largest limit. The minimum is taken before narrowing to int:
        // 0xFFFFFFFF becomes 0x7FFFFFFE, where casting first would give -1.
        window->control.rangeMax = wParam ? static_cast<int>(std::min<WPARAM>(wParam, 0x7FFFFFFE)) : 0x7FFFFFFE;
        if (line) line->setMaxLength(window->control.rangeMax);
        return 0;
    case EM_GETLIMITTEXT: return line ? line->maxLength() : 0x7FFFFFFE;
    case EM_SETSEL: setSelection(*window, static_cast<int>(static_cast<LONG>(wParam)), static_cast<int>(lParam)); return 0;
    case EM_GETSEL: {
        const auto [start, end] = selectionOf(*window);
        // Either pointer may be null, for a caller that wants one end only or just the packed
        // result, whose halves have 16 bits each.
        if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(start);
        if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(end);
        return MAKELONG(start, end);
    }
    case EM_REPLACESEL: {
        const QString text = toQString(textOf(reinterpret_cast<LPCSTR>(lParam)));
        // Both insert calls replace the selected text, or insert at the caret when nothing is
        // selected.
        if (line) line->insert(text);
        else if (multi) multi->insertPlainText(text);
        return 0;
    }
    case EM_SETREADONLY:
        if (line) line->setReadOnly(wParam != 0);
        if (multi) multi->setReadOnly(wParam != 0);
        // The style bit follows the widget's state, so that readers of the window style see the
        // current setting and not the one at creation.
        window->style = wParam ? (window->style | ES_READONLY) : (window->style & ~DWORD(ES_READONLY));
        return TRUE;
    case EM_GETMODIFY: return line ? line->isModified() : (multi && multi->document()->isModified());
    case EM_SETMODIFY:
        if (line) line->setModified(wParam != 0);
        if (multi) multi->document()->setModified(wParam != 0);
        return 0;
    case EM_GETLINECOUNT: return multi ? multi->document()->blockCount() : 1;
    case EM_CHARFROMPOS: return charFromPosition(*window, lParam);
    case EM_POSFROMCHAR: return positionFromChar(*window, wParam);
    case EM_LINESCROLL: scrollLines(*window, wParam, lParam); return TRUE;
    case EM_SCROLLCARET:
        if (multi) multi->ensureCursorVisible();
        return TRUE;
    case EM_CANUNDO: return line ? line->isUndoAvailable() : (multi && multi->document()->isUndoAvailable());
    case EM_UNDO:
    case WM_UNDO:
        if (line) line->undo();
        if (multi) multi->undo();
        return TRUE;
    case EM_SETPASSWORDCHAR:
        if (line) line->setEchoMode(wParam ? QLineEdit::Password : QLineEdit::Normal);
        return 0;
    case WM_CUT:
        if (line) line->cut();
        if (multi) multi->cut();
        return 0;
    case WM_COPY:
        if (line) line->copy();
        if (multi) multi->copy();
        return 0;
    case WM_PASTE:
        if (line) line->paste();
        if (multi) multi->paste();
        return 0;
    case WM_CLEAR:
        // The test is needed because del() without a selection deletes the character to the right
        // of the caret, while WM_CLEAR must then do nothing. removeSelectedText() already does
        // nothing in that case.
        if (line && line->hasSelectedText()) line->del();
        if (multi) multi->textCursor().removeSelectedText();
        return 0;
    case WM_CONTEXTMENU: showEditMenu(line, multi, lParam); return 0;
    case WM_GETDLGCODE: return dialogCodeOf(*window, reinterpret_cast<const MSG*>(lParam));
    case WM_SETFONT:
        DefWindowProc(handle, message, wParam, lParam);
        applyFontToWidget(*window);
        return 0;
    default: return DefWindowProc(handle, message, wParam, lParam);
    }
}

}  // namespace win32::ui
