// Drop targets: an event filter on the window's widget (its viewport for a
// scrolling control) turns Qt's drag events into the target's calls and a
// drop into WM_DROPFILES.
#include <QAbstractScrollArea>
#include <QApplication>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPointer>
#include <QUrl>
#include <map>

#include "clipboard_mime.h"
#include "win32ui/application.h"
#include "win32ui/droptarget.h"
#include "win32ui/messages.h"
#include "win32ui/shellapi.h"
#include "text_convert.h"

namespace win32::ui {
namespace {

// Collects what a DropTarget needs to know from a Qt event. The point is given in the window's own
// widget, so a position reported by a scroll area's viewport is mapped to the area around it.
DragState stateOf(QWidget* from, HWND window, const QDropEvent& event) {
    DragState state;
    QPoint at = event.position().toPoint();
    if (QWidget* widget = widgetOfWindow(window); widget && widget != from) at = from->mapTo(widget, at);
    state.point = POINT{at.x(), at.y()};
    if (event.modifiers() & Qt::ControlModifier) state.keyState |= MK_CONTROL;
    if (event.modifiers() & Qt::ShiftModifier) state.keyState |= MK_SHIFT;
    if (event.buttons() & Qt::LeftButton) state.keyState |= MK_LBUTTON;
    if (const QMimeData* data = event.mimeData()) {
        for (const QUrl& url : data->urls())
            if (url.isLocalFile()) state.files.push_back(url.toLocalFile().toStdString());
    }
    state.hasFiles = !state.files.empty();
    // Files take precedence: a drag from a file manager often carries its paths as text too, and
    // that text is left out. The formats are listed in either case.
    if (const QMimeData* data = event.mimeData(); data && data->hasText() && !state.hasFiles) {
        state.hasText = true;
        state.text = fromQString(data->text());
    }
    if (const QMimeData* data = event.mimeData()) state.formats = formatsOfMime(*data);
    return state;
}

// Qt takes a single action, so an effect that allows both move and copy becomes a move.
Qt::DropAction actionOf(DWORD effect) {
    if (effect & DROPEFFECT_MOVE) return Qt::MoveAction;
    if (effect & DROPEFFECT_COPY) return Qt::CopyAction;
    return Qt::IgnoreAction;
}

class DropFilter : public QObject {
public:
    // The watched widget is the parent and deletes the filter with itself, which is why targets()
    // keeps only a QPointer to it.
    DropFilter(HWND window, QWidget* watched) : QObject(watched), window_(window) {}

    bool eventFilter(QObject* object, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(object);
        // Looked up anew for each event and not stored, so a target that was revoked or replaced
        // is not called through an old pointer.
        DropTarget* target = dropTargetOf(window_);
        if (!widget || !target) return false;
        switch (event->type()) {
        case QEvent::DragEnter:
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both events. Returning
        // true keeps them from the widget's own handlers.
        case QEvent::DragMove: {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            const DragState state = stateOf(widget, window_, *drag);
            const DWORD effect = event->type() == QEvent::DragEnter ? target->dragEnter(window_, state)
                                                                     : target->dragOver(window_, state);
            if (effect == DROPEFFECT_NONE) {
                drag->ignore();
            } else {
                drag->setDropAction(actionOf(effect));
                drag->accept();
            }
            return true;
        }
        case QEvent::DragLeave: target->dragLeave(window_); return true;
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const DragState state = stateOf(widget, window_, *drop);
            // The target has the first say. Only if it answers DROPEFFECT_NONE are the files
            // offered to the window as WM_DROPFILES, and the drop is accepted only if that message
            // was sent.
            if (const DWORD effect = target->drop(window_, state); effect != DROPEFFECT_NONE) {
                drop->setDropAction(actionOf(effect));
                drop->accept();
                return true;
            }
            if (state.hasFiles && deliverDroppedFiles(window_, state.files, state.point)) drop->acceptProposedAction();
            return true;
        }
        default: return false;
        }
    }

private:
    HWND window_;
};

// The DropTarget pointers are not owned: whoever registers a target must keep it alive until it is
// revoked or its window is gone.
std::map<HWND, std::pair<DropTarget*, QPointer<DropFilter>>>& targets() {
    static std::map<HWND, std::pair<DropTarget*, QPointer<DropFilter>>> map;
    return map;
}

}  // namespace

// Registering a window again replaces its target. The old filter is removed first, or both would
// see each event.
BOOL registerDropTarget(HWND window, DropTarget* target) {
    QWidget* widget = widgetOfWindow(window);
    if (!widget || !target) return FALSE;
    revokeDropTarget(window);
    // In a scroll area the viewport covers the content and receives the drag events, so it is the
    // one watched.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget)) widget = area->viewport();
    widget->setAcceptDrops(true);
    auto* filter = new DropFilter(window, widget);
    widget->installEventFilter(filter);
    targets()[window] = {target, filter};
    return TRUE;
}

void revokeDropTarget(HWND window) {
    const auto found = targets().find(window);
    if (found == targets().end()) return;
    // The pointer is null if the widget has already taken the filter with it, and deleting null
    // does nothing. The DropTarget itself is not deleted.
    delete found->second.second.data();
    targets().erase(found);
}

DropTarget* dropTargetOf(HWND window) {
    const auto found = targets().find(window);
    if (found == targets().end()) return nullptr;
    // Entries of destroyed windows are dropped here, when next asked for. Without this, a dead
    // window's entry would still return its target.
    if (!IsWindow(window)) {
        targets().erase(found);
        return nullptr;
    }
    return found->second.first;
}

namespace {

DragPresenter& dragPresenter() {
    static DragPresenter presenter;
    return presenter;
}

}  // namespace

// Returns the presenter it replaces, so a caller can put it back later. Setting an empty one
// brings back the real Qt drag.
DragPresenter setDragPresenter(DragPresenter presenter) {
    DragPresenter previous = std::move(dragPresenter());
    dragPresenter() = std::move(presenter);
    return previous;
}

// Runs the drag to its end and returns the effect that took place. A presenter, if set, replaces
// the whole Qt drag and its answer is returned as it is.
DWORD runDrag(const DragRequest& request) {
    if (const DragPresenter& presenter = dragPresenter()) return presenter(request);
    QObject* source = widgetOfWindow(request.source);
    if (source == nullptr) source = QApplication::instance();
    auto* drag = new QDrag(source);
    auto* data = new QMimeData;
    // Text is set even when empty if there are no other formats, so the drag always has an entry
    // to offer.
    if (!request.text.empty() || request.formats.empty()) data->setText(toQString(request.text));
    putFormatsIntoMime(*data, request.formats);
    drag->setMimeData(data);
    Qt::DropActions actions;
    if (request.allowed & DROPEFFECT_COPY) actions |= Qt::CopyAction;
    if (request.allowed & DROPEFFECT_MOVE) actions |= Qt::MoveAction;
    // Qt deletes the drag object once it is over.
    const Qt::DropAction done = drag->exec(actions, Qt::CopyAction);
    if (done == Qt::MoveAction) return DROPEFFECT_MOVE;
    return done == Qt::CopyAction ? DROPEFFECT_COPY : DROPEFFECT_NONE;
}

// Only a live window with WS_EX_ACCEPTFILES gets the message. TRUE means it was sent, not that the
// files were used. By Win32 custom the receiver releases the block with DragFinish; nothing here
// frees it.
BOOL deliverDroppedFiles(HWND window, const std::vector<std::string>& files, POINT point) {
    if (!IsWindow(window) || !(GetWindowLongPtr(window, GWL_EXSTYLE) & WS_EX_ACCEPTFILES)) return FALSE;
    const HGLOBAL block = makeDropFilesBlock(files, point);
    if (block == 0) return FALSE;
    SendMessage(window, WM_DROPFILES, static_cast<WPARAM>(block), 0);
    return TRUE;
}

}  // namespace win32::ui
