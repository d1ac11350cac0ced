// Static controls: text (left, centred, right), bitmaps (SS_BITMAP, set by
// STM_SETIMAGE or named by the template), frames, filled rectangles and etched
// lines.
#include <QAbstractButton>
#include <QLabel>
#include <QMouseEvent>

#include "system_procedures.h"
#include "widget_bridge.h"

namespace win32::ui {
namespace {

// Maps the style of a static control onto a QLabel: its alignment, wrapping, fill, frame and text.
// createStaticWidget applies the style once through applyKind, and StaticProcedure handles later
// changes of text, image and font. Text reaches the label only for the types that showsText
// accepts, both at creation and on WM_SETTEXT. setControlImage also serves buttons, so its changes
// affect more than static controls.
class StaticWidget : public Bridged<QLabel> {
public:
    using Bridged<QLabel>::Bridged;
};

// Without SS_NOPREFIX a single '&' marks a mnemonic and is not shown; "&&" shows one.
QString displayText(const Window& window) {
    const QString text = toQString(window.text);
    if (window.style & SS_NOPREFIX) return text;
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Skips the '&' and lets the character after it through unchecked, so "A&&B" gives "A&B"
        // and "&Exit" gives "Exit". An '&' at the very end has nothing to mark and is dropped.
        if (text[i] == '&' && i + 1 < text.size()) ++i;
        else if (text[i] == '&') continue;
        shown += text[i];
    }
    return shown;
}

bool showsText(const Window& window) {
    // The type is a number within the masked bits, not a set of flags, so it is compared for
    // equality.
    const DWORD type = window.style & SS_TYPEMASK;
    return type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT || type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP;
}

QColor systemColor(int index) {
    const COLORREF color = GetSysColor(index);
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

void applyKind(Window& window, QLabel* label) {
    const DWORD type = window.style & SS_TYPEMASK;
    // Without this QLabel would guess the format and could render text such as "<b>" as markup.
    label->setTextFormat(Qt::PlainText);
    // SS_SIMPLE and SS_LEFTNOWORDWRAP stay on one line unless the text itself has line breaks.
    label->setWordWrap(type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT);
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop;
    if (type == SS_CENTER) align = Qt::AlignHCenter | Qt::AlignTop;
    if (type == SS_RIGHT) align = Qt::AlignRight | Qt::AlignTop;
    // Replaces only the vertical part: SS_CENTER with SS_CENTERIMAGE ends up centred both ways.
    if (window.style & SS_CENTERIMAGE) align = (align & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
    label->setAlignment(align);
    auto fill = [&](int colorIndex) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::Window, systemColor(colorIndex));
        label->setPalette(palette);
        // A label does not paint its palette's Window colour by itself; this turns that on.
        label->setAutoFillBackground(true);
    };
    auto frame = [&](int colorIndex) {
        QPalette palette = label->palette();
        // A plain QFrame box is drawn in the WindowText colour, so the frame colour goes there.
        palette.setColor(QPalette::WindowText, systemColor(colorIndex));
        label->setPalette(palette);
        label->setFrameStyle(QFrame::Box | QFrame::Plain);
        label->setLineWidth(1);
    };
    switch (type) {
    case SS_BLACKRECT: fill(COLOR_WINDOWFRAME); break;
    case SS_GRAYRECT: fill(COLOR_BTNSHADOW); break;
    case SS_WHITERECT: fill(COLOR_WINDOW); break;
    case SS_BLACKFRAME: frame(COLOR_WINDOWFRAME); break;
    case SS_GRAYFRAME: frame(COLOR_BTNSHADOW); break;
    case SS_WHITEFRAME: frame(COLOR_BTNHIGHLIGHT); break;
    case SS_ETCHEDFRAME: label->setFrameStyle(QFrame::Box | QFrame::Sunken); break;
    case SS_ETCHEDHORZ: label->setFrameStyle(QFrame::HLine | QFrame::Sunken); break;
    case SS_ETCHEDVERT: label->setFrameStyle(QFrame::VLine | QFrame::Sunken); break;
    default: break;
    }
    // Comes after the switch because setFrameStyle replaces the whole style: a sunken panel wins
    // over a frame chosen above.
    if (window.style & SS_SUNKEN) label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    if (showsText(window)) label->setText(displayText(window));
}

}  // namespace

QWidget* createStaticWidget(Window& window, QWidget* parent) {
    auto* label = new StaticWidget(window.handle, parent);
    label->setFocusPolicy(Qt::NoFocus);
    applyKind(window, label);
    return label;
}

// Works for labels and buttons alike. The old handle is returned and not deleted here, so it stays
// the caller's concern. When no picture is found for the handle, an empty pixmap clears what was
// shown.
HGDIOBJ setControlImage(Window& window, HGDIOBJ image) {
    const HGDIOBJ previous = window.control.image;
    window.control.image = image;
    const QImage* picture = imageOfBitmap(reinterpret_cast<HBITMAP>(image));
    const QPixmap pixmap = picture ? QPixmap::fromImage(*picture) : QPixmap();
    if (auto* label = qobject_cast<QLabel*>(window.widget.data())) {
        label->setPixmap(pixmap);
    } else if (auto* button = qobject_cast<QAbstractButton*>(window.widget.data())) {
        button->setIcon(QIcon(pixmap));
        // Without a matching icon size the button would shrink a picture larger than its default.
        button->setIconSize(pixmap.size());
    }
    return previous;
}

LRESULT StaticProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = windowForKind(handle, Kind::Static);
    if (!window || !window->widget) return DefWindowProc(handle, message, wParam, lParam);
    auto* label = qobject_cast<QLabel*>(window->widget.data());
    switch (message) {
    case WM_SETTEXT:
        // Runs first because displayText reads window.text, not lParam.
        DefWindowProc(handle, message, wParam, lParam);
        if (label && showsText(*window)) label->setText(displayText(*window));
        return TRUE;
    case STM_SETIMAGE:
        // Other image types are refused and the current image stays.
        if (wParam != IMAGE_BITMAP) return 0;
        return reinterpret_cast<LRESULT>(setControlImage(*window, reinterpret_cast<HGDIOBJ>(lParam)));
    case STM_GETIMAGE: return reinterpret_cast<LRESULT>(window->control.image);
    case WM_GETDLGCODE: return DLGC_STATIC;
    case WM_LBUTTONUP:
        deliverInput(*window, message, wParam, lParam, false);
        // The parent hears of clicks only if the control has SS_NOTIFY.
        if (window->style & SS_NOTIFY) notifyParent(handle, STN_CLICKED);
        return 0;
    case WM_LBUTTONDBLCLK:
        deliverInput(*window, message, wParam, lParam, false);
        if (window->style & SS_NOTIFY) notifyParent(handle, STN_DBLCLK);
        return 0;
    case WM_SETFONT:
        DefWindowProc(handle, message, wParam, lParam);
        applyFontToWidget(*window);
        return 0;
    default: return DefWindowProc(handle, message, wParam, lParam);
    }
}

}  // namespace win32::ui
