// Test hooks: the message-box sink, offscreen rendering and the layout check.
#include <algorithm>

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include "dialog_internal.h"
#include "gui_thread.h"
#include "text_convert.h"

namespace win32 {

// Puts itself in place of the current presenter and keeps that one for the destructor. The
// presenter holds this object's address, so the sink must stay where it is while installed, and
// nested sinks must be destroyed in reverse order.
MessageBoxSink::MessageBoxSink() {
    previous_ = setMessageBoxPresenter([this](const MessageBoxRequest& request) { return present(request); });
}

MessageBoxSink::~MessageBoxSink() { setMessageBoxPresenter(std::move(previous_)); }

// Records each request, then takes the next prepared answer. With two answers queued, the first
// two boxes get them in order and a third gets the default answer for its type.
int MessageBoxSink::present(const MessageBoxRequest& request) {
    shown_.push_back(request);
    if (answers_.empty()) return defaultMessageBoxAnswer(request.type);
    const int answer = answers_.front();
    answers_.pop_front();
    return answer;
}

namespace {

// The caption bar of a picture: the title-bar colours of a classic active
// window, its text in bold white at the left.
const QColor kCaptionStart(0, 0, 128);
const QColor kCaptionEnd(16, 132, 208);
constexpr int kCaptionTextMargin = 4;

QFont captionFont() {
    QFont font = QApplication::font();
    font.setBold(true);
    return font;
}

// WS_CAPTION is made of two bits, one of them WS_BORDER. Testing for a nonzero result would give a
// merely bordered window a caption.
bool hasCaption(const ui::Window& window) { return (window.style & WS_CAPTION) == WS_CAPTION; }

int captionHeightOf(const ui::Window& window) {
    if (!hasCaption(window)) return 0;
    // The bar grows beyond the system height when the bold font needs more, so the text is not
    // clipped. Zero is kept for windows without a caption.
    return std::max(GetSystemMetrics(SM_CYCAPTION), QFontMetrics(captionFont()).height() + 4);
}

void drawCaptionBar(QPainter& painter, int width, int height, const QString& caption) {
    QLinearGradient shade(0, 0, width, 0);
    shade.setColorAt(0, kCaptionStart);
    shade.setColorAt(1, kCaptionEnd);
    painter.fillRect(0, 0, width, height, shade);
    painter.setFont(captionFont());
    painter.setPen(Qt::white);
    // The margin is taken off both sides: a width of 200 leaves 192 for the text. A picture
    // narrower than the two margins gets a width of 0, not a negative one.
    const QRect textRect(kCaptionTextMargin, 0, std::max(0, width - 2 * kCaptionTextMargin), height);
    const QString shown = painter.fontMetrics().elidedText(caption, Qt::ElideRight, textRect.width());
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

}  // namespace

// Uses the same height as renderWindowToPng, so a test can turn a position in the window into one
// in the picture by adding it. The height of a menu bar is not part of it.
int pictureCaptionHeight(HWND window) {
    return ui::onGuiThread([&] {
        const ui::Window* shown = ui::peekWindow(window);
        return shown && shown->widget ? captionHeightOf(*shown) : 0;
    });
}

// Returns false when the window has no widget or the file can't be written.
bool renderWindowToPng(HWND window, const std::string& path) {
    return ui::onGuiThread([&] {
        const ui::Window* shown = ui::peekWindow(window);
        // A window with a menu bar is pictured with it.
        QWidget* widget = shown ? ui::outerWidget(*shown) : nullptr;
        if (!shown || !widget) return false;
        const bool wasVisible = widget->isVisible();
        // A hidden widget is shown for the grab and hidden again after it, so the caller finds the
        // window as it was.
        if (!wasVisible) widget->show();
        const QPixmap client = widget->grab();
        if (!wasVisible) widget->hide();
        const int bar = captionHeightOf(*shown);
        if (bar == 0) return client.save(QString::fromStdString(path), "PNG");
        // A window with a title bar shows it, so a person looking at the
        // picture sees which dialog it is.
        QImage picture(client.width(), client.height() + bar, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        drawCaptionBar(painter, picture.width(), bar, ui::toQString(shown->text));
        painter.drawPixmap(0, bar, client);
        // The painter must let go of the image before it is saved.
        painter.end();
        return picture.save(QString::fromStdString(path), "PNG");
    });
}

namespace {

std::string describe(HWND control) {
    const ui::Window* window = ui::peekWindow(control);
    if (!window) return "?";
    return "control " + std::to_string(window->id) + " (\"" + window->text + "\")";
}

// Group boxes and frames are meant to surround other controls. The type sits in a few bits of the
// style, so it is masked out before it is compared.
bool isContainer(HWND control) {
    const ui::Window* window = ui::peekWindow(control);
    if (!window) return false;
    if (window->kind == ui::Kind::Button && (window->style & BS_TYPEMASK) == BS_GROUPBOX) return true;
    const DWORD type = window->style & SS_TYPEMASK;
    return window->kind == ui::Kind::Static &&
           (type == SS_BLACKFRAME || type == SS_GRAYFRAME || type == SS_WHITEFRAME || type == SS_ETCHEDFRAME);
}

// The geometry is relative to the parent, which makes it comparable with the client rectangle that
// findLayoutProblems builds at 0,0. Without a widget the rectangle is null; that is never
// contained, so the control is reported as outside.
QRect rectOf(HWND control) {
    const QWidget* widget = widgetOfWindow(control);
    return widget ? widget->geometry() : QRect();
}

}  // namespace

std::vector<std::string> findLayoutProblems(HWND dialog) {
    return ui::onGuiThread([&] {
        std::vector<std::string> problems;
        const ui::Window* window = ui::peekWindow(dialog);
        if (!window || !window->widget) return std::vector<std::string>{"the dialog does not exist"};
        const QRect client(QPoint(0, 0), window->widget->size());
        std::vector<HWND> shown;
        for (HWND child : window->children) {
            const ui::Window* control = ui::peekWindow(child);
            // The control's own style bit is tested, not what is on screen, so a dialog that has
            // not been shown can be checked too.
            if (control && (control->style & WS_VISIBLE)) shown.push_back(child);
        }
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const QRect r = rectOf(shown[i]);
            if (!client.contains(r)) problems.push_back(describe(shown[i]) + " lies outside the dialog");
            // Starting at i + 1 compares each pair once. Controls that only touch do not
            // intersect: one covering x 0 to 9 and one starting at 10 pass.
            for (std::size_t j = i + 1; j < shown.size(); ++j) {
                const QRect other = rectOf(shown[j]);
                if (!r.intersects(other)) continue;
                // A container may hold another control completely. One that crosses its edge is
                // still reported as an overlap.
                if ((isContainer(shown[i]) && r.contains(other)) || (isContainer(shown[j]) && other.contains(r))) continue;
                problems.push_back(describe(shown[i]) + " overlaps " + describe(shown[j]));
            }
        }
        return problems;
    });
}

}  // namespace win32
