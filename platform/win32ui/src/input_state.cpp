// Keyboard focus, mouse capture and cursors.
#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QInputEvent>
#include <QPixmap>
#include <QTimer>
#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>

#include "win32ui/input.h"
#include "dialog_internal.h"
#include "gui_thread.h"
#include "icon_table.h"
#include "system_procedures.h"
#include "win32ui/testing.h"

#include "win32/resources.h"

namespace win32::ui {
namespace {

// May still hold the handle of a window that is gone, which is why GetCapture checks it before
// giving it out.
HWND captured = nullptr;
// The window last given focus through SetFocus; GetFocus falls back on it when Qt's focus widget
// belongs to no window here.
HWND lastFocus = nullptr;
int cursorCount = 0;
// The blank state last applied, so that ShowCursor touches the toolkit only when the count crosses
// zero.
bool cursorBlanked = false;

// A cursor drawn from a module's resource: its picture and hot spot.
struct CursorPicture {
    QImage image;
    QPoint hotSpot;
};

// An animated cursor: its frames, the frame of each step and how long each
// step shows (jiffies of 1/60 s turned into milliseconds).
struct CursorAnimation {
    std::vector<CursorPicture> frames;
    std::vector<int> sequence;
    std::vector<int> milliseconds;
    // Indexes `sequence` and `milliseconds`, not `frames`: with sequence 0, 2, 1, step 1 shows
    // frame 2.
    std::size_t step = 0;
};

// The mutex guards the three maps and `next`. Each handle made here has an entry in `shapes`; a
// drawn cursor adds one in `pictures`, and an animated one adds entries in both other maps, its
// picture being the frame now showing.
struct CursorTable {
    std::mutex mutex;
    std::map<ULONG_PTR, Qt::CursorShape> shapes;  // handle -> shape
    std::map<ULONG_PTR, CursorPicture> pictures;  // handle -> picture, for resource cursors
    std::map<ULONG_PTR, CursorAnimation> animations;  // handle -> frames, for animated cursors
    ULONG_PTR next = 0x20010;
};

CursorTable& cursors() {
    // Allocated once and not deleted, so the table stays usable while other static objects are
    // being destroyed.
    static auto* table = new CursorTable;
    return *table;
}

HCURSOR current = nullptr;

Qt::CursorShape standardShape(WORD id) {
    switch (id) {
    case 32513: return Qt::IBeamCursor;
    case 32514: return Qt::WaitCursor;
    case 32515: return Qt::CrossCursor;
    case 32516: return Qt::UpArrowCursor;
    case 32642: return Qt::SizeFDiagCursor;
    case 32643: return Qt::SizeBDiagCursor;
    case 32644: return Qt::SizeHorCursor;
    case 32645: return Qt::SizeVerCursor;
    case 32646: return Qt::SizeAllCursor;
    case 32648: return Qt::ForbiddenCursor;
    case 32649: return Qt::PointingHandCursor;
    case 32650: return Qt::BusyCursor;
    // An id not listed becomes the arrow rather than an error.
    default: return Qt::ArrowCursor;
    }
}

HCURSOR newCursor(Qt::CursorShape shape, ULONG_PTR fixedHandle = 0) {
    CursorTable& t = cursors();
    std::lock_guard lock(t.mutex);
    // A fixed handle makes repeated calls rewrite the same entry. Otherwise the counter moves on
    // before it is used, so the first handle given out is 0x20014.
    const ULONG_PTR handle = fixedHandle ? fixedHandle : (t.next += 4);
    t.shapes[handle] = shape;
    return reinterpret_cast<HCURSOR>(handle);
}

HCURSOR newPictureCursor(CursorPicture picture) {
    CursorTable& t = cursors();
    std::lock_guard lock(t.mutex);
    const ULONG_PTR handle = t.next += 4;
    // The bitmap shape tells applyCursor to look for a picture instead of a built-in shape.
    t.shapes[handle] = Qt::BitmapCursor;
    t.pictures[handle] = std::move(picture);
    return reinterpret_cast<HCURSOR>(handle);
}

// Copies byte by byte because fields in a resource may lie at unaligned addresses. The caller must
// have checked that two bytes are there.
WORD wordAt(const BYTE* bytes) {
    WORD value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

LONG longAt(const BYTE* bytes) {
    LONG value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

std::pair<const BYTE*, DWORD> resourceBytes(HINSTANCE instance, LPCSTR name, LPCSTR type) {
    const HRSRC found = FindResource(instance, name, type);
    const HGLOBAL loaded = found ? LoadResource(instance, found) : HGLOBAL{0};
    const auto* bytes = loaded ? static_cast<const BYTE*>(LockResource(loaded)) : nullptr;
    // When a step fails the result is a null pointer with size 0, so callers test the pointer
    // first and then the length.
    return {bytes, bytes ? SizeofResource(instance, found) : 0};
}

constexpr DWORD kInfoHeader = 40, kMonoPalette = 8;

// A monochrome DIB of twice the picture's height (the picture's bits, then
// the mask of its clear pixels), `size` bytes from `info`; none for other
// forms or bytes too short for what they claim.
std::optional<CursorPicture> monochromePicture(const BYTE* info, std::size_t size, QPoint hotSpot) {
    if (!info || size < kInfoHeader + kMonoPalette) return std::nullopt;
    const LONG width = longAt(info + 4), height = longAt(info + 8);
    // Only one bit per pixel and a positive, even height pass. The height counts picture and mask
    // together, so 512 allows a picture of 256 rows.
    if (longAt(info) != LONG(kInfoHeader) || wordAt(info + 14) != 1 || width <= 0 || width > 256 || height <= 0 ||
        height > 512 || height % 2 != 0)
        return std::nullopt;
    const int rows = int(height / 2);
    // Rows are padded to whole 32-bit units: a width of 32 takes 4 bytes, a width of 33 takes 8.
    const std::size_t stride = std::size_t((width + 31) / 32) * 4;
    const BYTE* palette = info + kInfoHeader;
    const BYTE* xorBits = palette + kMonoPalette;
    const BYTE* andBits = xorBits + stride * std::size_t(rows);
    // Must come before any pixel is read. A 32 by 32 cursor has a stride of 4 and needs 40 + 8 + 2
    // * 4 * 32 = 304 bytes.
    if (kInfoHeader + kMonoPalette + 2 * stride * std::size_t(rows) > size) return std::nullopt;
    // Palette entries are stored blue, green, red, so the indexes run backwards for qRgb.
    const QRgb colours[2] = {qRgb(palette[2], palette[1], palette[0]), qRgb(palette[6], palette[5], palette[4])};
    QImage image(int(width), rows, QImage::Format_ARGB32);
    for (int y = 0; y < rows; ++y) {
        const std::size_t row = std::size_t(rows - 1 - y) * stride;  // bottom row first
        for (int x = 0; x < int(width); ++x) {
            // The leftmost pixel is the highest bit of its byte: x = 10 reads byte 1, bit 5.
            const int bit = 7 - (x % 8);
            const bool clear = (andBits[row + std::size_t(x / 8)] >> bit) & 1;
            const int index = (xorBits[row + std::size_t(x / 8)] >> bit) & 1;
            // A set mask bit wins whatever the picture bit says, so a pixel with both bits set
            // comes out transparent as well.
            image.setPixel(x, y, clear ? qRgba(0, 0, 0, 0) : colours[index]);
        }
    }
    return CursorPicture{image, hotSpot};
}

// The first image of a module's cursor: the group names the image, which
// holds its hot spot and the monochrome DIB.
std::optional<CursorPicture> cursorPictureOf(HINSTANCE instance, LPCSTR name) {
    constexpr DWORD kGroupHeader = 6, kGroupEntry = 14;
    const auto [group, groupSize] = resourceBytes(instance, name, RT_GROUP_CURSOR);
    // The length must cover the header and one entry, 20 bytes, because the image id is read from
    // offset 18.
    if (!group || groupSize < kGroupHeader + kGroupEntry || wordAt(group + 4) == 0) return std::nullopt;
    const WORD imageId = wordAt(group + kGroupHeader + 12);
    const auto [data, size] = resourceBytes(instance, MAKEINTRESOURCE(imageId), RT_CURSOR);
    if (!data || size < 4) return std::nullopt;
    // The image starts with two words, the hot spot's x and y, and the DIB follows them; hence the
    // 4 bytes skipped and taken off the size.
    return monochromePicture(data + 4, size - 4, QPoint(wordAt(data), wordAt(data + 2)));
}

// The array type admits only literals of four characters, so a short tag needs its padding space,
// as in "seq ". The terminator is not compared.
bool tagIs(const BYTE* at, const char (&tag)[5]) { return std::memcmp(at, tag, 4) == 0; }

// The first image of a cursor file (a frame of an animated cursor): its
// directory entry gives the hot spot and where the DIB lies.
std::optional<CursorPicture> cursorFileImage(const BYTE* file, std::size_t size) {
    constexpr std::size_t kDirectory = 6, kEntry = 16;
    if (size < kDirectory + kEntry || wordAt(file) != 0 || wordAt(file + 4) == 0) return std::nullopt;
    const BYTE* entry = file + kDirectory;
    const DWORD bytes = static_cast<DWORD>(longAt(entry + 8)), offset = static_cast<DWORD>(longAt(entry + 12));
    // The offset is tested first so that the subtraction cannot wrap. With a size of 100 and an
    // offset of 30, up to 70 bytes are accepted.
    if (offset > size || bytes > size - offset) return std::nullopt;
    return monochromePicture(file + offset, bytes, QPoint(wordAt(entry + 4), wordAt(entry + 6)));
}

// The DWORDs of a "rate" or "seq " chunk, when it holds one per step.
std::vector<int> stepValues(const BYTE* data, DWORD length, DWORD steps) {
    std::vector<int> values;
    // A chunk too short for the step count gives an empty list, which animationOf treats like a
    // missing chunk.
    if (length < steps * 4) return values;
    for (DWORD i = 0; i < steps; ++i) values.push_back(longAt(data + 4 * i));
    return values;
}

// A RIFF "ACON" file: "anih" (frame and step counts, the default rate), an
// optional "rate" and "seq " per step, and a "LIST" "fram" of "icon"
// chunks, each a cursor file. Every chunk length is checked.
std::optional<CursorAnimation> animationOf(const BYTE* bits, std::size_t size) {
    constexpr std::size_t kHeader = 12, kChunk = 8, kAnih = 36;
    if (!bits || size < kHeader || !tagIs(bits, "RIFF") || !tagIs(bits + 8, "ACON")) return std::nullopt;
    DWORD frames = 0, steps = 0, jiffies = 0;
    std::vector<int> rates, sequence;
    CursorAnimation animation;
    for (std::size_t at = kHeader; at + kChunk <= size;) {
        const BYTE* chunk = bits + at;
        const DWORD length = static_cast<DWORD>(longAt(chunk + 4));
        // The loop condition guarantees that the header fits, so this subtraction cannot go below
        // zero. A chunk claiming more than what remains rejects the whole file.
        if (length > size - at - kChunk) return std::nullopt;
        const BYTE* data = chunk + kChunk;
        if (tagIs(chunk, "anih") && length >= kAnih) {
            frames = static_cast<DWORD>(longAt(data + 4));
            steps = static_cast<DWORD>(longAt(data + 8));
            jiffies = static_cast<DWORD>(longAt(data + 28));
        } else if (tagIs(chunk, "rate")) {
            // `steps` is zero until "anih" has been read, so a "rate" or "seq " chunk standing
            // before it yields an empty list and the defaults apply.
            rates = stepValues(data, length, steps);
        } else if (tagIs(chunk, "seq ")) {
            sequence = stepValues(data, length, steps);
        } else if (tagIs(chunk, "LIST") && length >= 4 && tagIs(data, "fram")) {
            // Starts at 4 to pass the "fram" tag. The inner walk is bounded by the list's own
            // length, not by the file's.
            for (std::size_t in = 4; in + kChunk <= length;) {
                const BYTE* icon = data + in;
                const DWORD iconLength = static_cast<DWORD>(longAt(icon + 4));
                if (iconLength > length - in - kChunk) return std::nullopt;
                if (tagIs(icon, "icon")) {
                    std::optional<CursorPicture> picture = cursorFileImage(icon + kChunk, iconLength);
                    // One frame that cannot be drawn rejects the animation, since leaving it out
                    // would shift the frame numbers that the sequence refers to.
                    if (!picture) return std::nullopt;
                    animation.frames.push_back(std::move(*picture));
                }
                in += kChunk + iconLength + (iconLength & 1);
            }
        }
        // Chunks are padded to an even length: one of 5 bytes moves on by 8 + 5 + 1 = 14.
        at += kChunk + length + (length & 1);
    }
    // The frames found must match the number "anih" announced. At least one step is required,
    // because later code reads sequence[0] and takes a remainder by the sequence's size.
    if (animation.frames.empty() || animation.frames.size() != frames || steps == 0 || steps > 4096) return std::nullopt;
    for (DWORD step = 0; step < steps; ++step) {
        // Without a "seq " list the frames repeat in order: 3 frames over 5 steps give 0, 1, 2, 0,
        // 1.
        const int frame = sequence.empty() ? static_cast<int>(step % frames) : sequence[step];
        // Checked here once, so that newAnimatedCursor and stepAnimatedCursor can index `frames`
        // without a test of their own.
        if (frame < 0 || static_cast<DWORD>(frame) >= frames) return std::nullopt;
        animation.sequence.push_back(frame);
        const int rate = rates.empty() ? static_cast<int>(jiffies) : rates[step];
        // A rate of 10 jiffies gives 166 ms. The lower limit of 1 matters because
        // scheduleAnimation takes an interval of 0 to mean that there is no animation.
        animation.milliseconds.push_back(std::max(1, rate * 1000 / 60));
    }
    return animation;
}

HCURSOR newAnimatedCursor(CursorAnimation animation) {
    CursorTable& t = cursors();
    std::lock_guard lock(t.mutex);
    const ULONG_PTR handle = t.next += 4;
    t.shapes[handle] = Qt::BitmapCursor;
    // The first frame has to be copied before the next line moves the animation away.
    t.pictures[handle] = animation.frames[static_cast<std::size_t>(animation.sequence[0])];
    t.animations[handle] = std::move(animation);
    return reinterpret_cast<HCURSOR>(handle);
}

void applyCursor();

// The one timer that steps the current animated cursor.
QTimer& animationTimer() {
    static QTimer* timer = [] {
        auto* made = new QTimer;
        // Single shot because each step may last a different time; the timeout leads through
        // stepAnimatedCursor and applyCursor back to scheduleAnimation, which starts the next
        // interval.
        made->setSingleShot(true);
        QObject::connect(made, &QTimer::timeout, [] { win32::stepAnimatedCursor(); });
        return made;
    }();
    return *timer;
}

// Runs the timer for the current cursor's step, or stops it.
void scheduleAnimation() {
    // Stays 0 when the current cursor has no animation, and the timer is then stopped.
    int interval = 0;
    {
        CursorTable& t = cursors();
        std::lock_guard lock(t.mutex);
        const auto found = t.animations.find(reinterpret_cast<ULONG_PTR>(current));
        if (found != t.animations.end()) interval = found->second.milliseconds[found->second.step];
    }
    if (interval > 0) animationTimer().start(interval);
    else animationTimer().stop();
}

void applyCursor() {
    // Before the application object exists nothing can be shown. `current` and `cursorCount` keep
    // their values, and a later call applies them.
    if (!QCoreApplication::instance()) return;
    onGuiThread([] {
        scheduleAnimation();
        Qt::CursorShape shape = Qt::ArrowCursor;
        // The picture is copied out under the lock, so the Qt calls below run without holding the
        // mutex. A handle that is no longer in the table leaves the arrow.
        std::optional<CursorPicture> picture;
        {
            CursorTable& t = cursors();
            std::lock_guard lock(t.mutex);
            const auto found = t.shapes.find(reinterpret_cast<ULONG_PTR>(current));
            if (found != t.shapes.end()) shape = found->second;
            if (const auto drawn = t.pictures.find(reinterpret_cast<ULONG_PTR>(current)); drawn != t.pictures.end())
                picture = drawn->second;
        }
        // A negative count blanks any cursor, drawn ones included, because the bitmap branch below
        // then no longer matches.
        if (cursorCount < 0) shape = Qt::BlankCursor;
        while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
        // Qt stacks override cursors, so the loop above empties the stack before at most one is
        // set. The arrow sets none, and neither does a bitmap handle without a picture.
        if (shape == Qt::BitmapCursor && picture)
            QApplication::setOverrideCursor(QCursor(QPixmap::fromImage(picture->image), picture->hotSpot.x(),
                                                    picture->hotSpot.y()));
        else if (shape != Qt::ArrowCursor && shape != Qt::BitmapCursor)
            QApplication::setOverrideCursor(QCursor(shape));
    });
}

}  // namespace

void showKeyboardCues(HWND control) {
    onGuiThread([&] {
        const Window* window = findWindow(control);
        if (!window || !window->widget) return;
        QWidget* top = window->widget->window();
        // The attribute sits on the top-level window, so once one control has set it, calls for
        // the others there return without a repaint.
        if (top->testAttribute(Qt::WA_KeyboardFocusChange)) return;
        top->setAttribute(Qt::WA_KeyboardFocusChange);
        window->widget->update();
    });
}

namespace {

// Written by the event filter and read when a dialog opens. Mouse moves, the wheel and key
// releases leave it alone.
std::atomic<bool> lastInputWasKey{false};

// Sees every event the application delivers, menus' keys included, which
// never become messages.
class InputKindWatch : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress: lastInputWasKey = true; break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: lastInputWasKey = false; break;
        default: break;
        }
        // The base class returns false, so the watch only observes and the event goes on to its
        // receiver.
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

// Needs the application object to exist. The filter is its child and is deleted along with it.
void watchInputKind() { qApp->installEventFilter(new InputKindWatch(qApp)); }

void noteHowDialogOpened(HWND dialog) {
    // Only ever turns the cues on; a dialog opened by mouse keeps the value it had.
    if (DialogState* state = dialogStateOf(dialog); state && lastInputWasKey) state->cuesFromStart = true;
}

}  // namespace win32::ui

using namespace win32::ui;

extern "C" HWND SetFocus(HWND handle) {
    return onGuiThread([&]() -> HWND {
        // Read before anything changes, since both the null case and the normal one return the
        // window that had the focus.
        const HWND previous = GetFocus();
        if (!handle) {
            if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
            lastFocus = nullptr;
            return previous;
        }
        Window* window = findWindow(handle);
        if (!window || !window->widget) return nullptr;
        QWidget* widget = window->widget;
        // Qt delivers keys only to the active window, so a visible but inactive top-level window
        // is activated before its child takes the focus.
        if (QWidget* top = widget->window(); top->isVisible() && !top->isActiveWindow()) top->activateWindow();
        // Recorded before setFocus, so a focus handler that calls GetFocus finds this window even
        // if Qt does not report a focus widget yet.
        lastFocus = handle;
        widget->setFocus(Qt::OtherFocusReason);
        return previous;
    });
}

extern "C" HWND GetFocus() {
    if (!QCoreApplication::instance()) return nullptr;
    return onGuiThread([]() -> HWND {
        // Qt's answer comes first; the remembered handle counts only while its window still
        // exists.
        if (HWND focused = win32::windowOfWidget(QApplication::focusWidget())) return focused;
        return peekWindow(lastFocus) ? lastFocus : nullptr;
    });
}

extern "C" HWND SetCapture(HWND handle) {
    const HWND previous = captured;
    if (!peekWindow(handle)) return previous;
    // Changed before the message goes out, so a handler calling GetCapture already sees the new
    // owner. Capturing the same window again sends nothing.
    captured = handle;
    if (previous && previous != handle) SendMessage(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(handle));
    return previous;
}

extern "C" BOOL ReleaseCapture() {
    const HWND previous = captured;
    // Cleared before the message, so a handler that calls ReleaseCapture again finds no owner and
    // does not recurse.
    captured = nullptr;
    if (previous) SendMessage(previous, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

extern "C" HWND GetCapture() { return peekWindow(captured) ? captured : nullptr; }

extern "C" HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name) {
    if (!instance) {
        if (!IS_INTRESOURCE(name)) {
            SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
            return nullptr;
        }
        // The standard cursors are shared: one fixed handle each.
        const WORD id = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name));
        // Id 32513 gives 0x30000 + 0x1FC04 = 0x4FC04, inside the range that DestroyCursor leaves
        // alone. Loading the same id again returns the same handle.
        return newCursor(standardShape(id), 0x30000 + id * 4ULL);
    }
    // A module's cursor resource: drawn from its monochrome picture; one of
    // another form is found and checked, and shown as the busy shape.
    if (std::optional<CursorPicture> picture = cursorPictureOf(instance, name)) return newPictureCursor(*picture);
    if (!FindResource(instance, name, MAKEINTRESOURCE(12)) && !FindResource(instance, name, MAKEINTRESOURCE(1)))
        return nullptr;
    return newCursor(Qt::BusyCursor);
}


extern "C" BOOL DestroyCursor(HCURSOR cursor) {
    const auto value = reinterpret_cast<ULONG_PTR>(cursor);
    if (value >= 0x30000 && value < 0x50000) return TRUE;  // shared standard cursors stay
    CursorTable& t = cursors();
    std::lock_guard lock(t.mutex);
    t.pictures.erase(value);
    t.animations.erase(value);
    // `shapes` decides the result because each handle is entered there; destroying one twice gives
    // FALSE the second time. `current` is not reset, so a destroyed cursor in use turns into the
    // arrow at the next applyCursor.
    return t.shapes.erase(value) ? TRUE : FALSE;
}

extern "C" HCURSOR SetCursor(HCURSOR cursor) {
    const HCURSOR previous = current;
    current = cursor;
    applyCursor();
    return previous;
}

extern "C" HCURSOR GetCursor() { return current; }

extern "C" int ShowCursor(BOOL show) {
    // The calls are counted: two hides from 0 reach -2, and the cursor comes back only with the
    // second show. Only the steps between 0 and -1 reapply it.
    cursorCount += show ? 1 : -1;
    const bool blank = cursorCount < 0;
    if (blank != cursorBlanked) {
        cursorBlanked = blank;
        applyCursor();
    }
    return cursorCount;
}

extern "C" BOOL GetCursorPos(LPPOINT point) {
    if (!point) return FALSE;
    // Without an application the position is reported as 0, 0 and the call still succeeds, whereas
    // SetCursorPos fails.
    const QPoint at = QCoreApplication::instance() ? onGuiThread([] { return QCursor::pos(); }) : QPoint();
    *point = POINT{at.x(), at.y()};
    return TRUE;
}

extern "C" BOOL SetCursorPos(int x, int y) {
    if (!QCoreApplication::instance()) return FALSE;
    onGuiThread([&] { QCursor::setPos(x, y); });
    return TRUE;
}

namespace win32::ui {
namespace {

// Held keys, as the key messages delivered to windows left them.
std::array<std::atomic<bool>, 256>& heldKeys() {
    // Atomic entries let any thread ask for a key's state without a lock. This table follows
    // messages, while asyncKeys follows the toolkit's events.
    static std::array<std::atomic<bool>, 256> keys{};
    return keys;
}

}  // namespace

std::array<std::atomic<bool>, 256>& asyncKeys() {
    static std::array<std::atomic<bool>, 256> keys{};
    return keys;
}

void noteKeyEvent(UINT virtualKey, bool down) {
    if (virtualKey < 256) asyncKeys()[virtualKey] = down;
}

void noteKeyMessage(UINT message, WPARAM virtualKey) {
    if (virtualKey >= 256) return;
    // Any message but the two key-down ones counts as a release, so callers should pass key
    // messages only, as noteInputTaken does.
    const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
    heldKeys()[virtualKey] = down;
}

// The state follows the input the program has taken, not the input the
// toolkit has read: a busy program reads keys typed ahead at once, and a
// shortcut among them still finds its Ctrl held when its key is taken.
void noteInputTaken(const MSG& message, const QEvent* event) {
    // A null event makes the cast give null, and the state then comes from the message itself.
    if (const auto* input = dynamic_cast<const QInputEvent*>(event)) {
        const Qt::KeyboardModifiers modifiers = input->modifiers();
        heldKeys()[VK_SHIFT] = (modifiers & Qt::ShiftModifier) != 0;
        heldKeys()[VK_CONTROL] = (modifiers & Qt::ControlModifier) != 0;
        heldKeys()[VK_MENU] = (modifiers & Qt::AltModifier) != 0;
    } else if (message.message >= WM_MOUSEFIRST && message.message <= WM_MOUSELAST &&
               message.message != WM_MOUSEWHEEL) {
        // Mouse messages carry flags for Shift and Ctrl but none for Alt, so VK_MENU keeps its
        // value here.
        heldKeys()[VK_SHIFT] = (message.wParam & MK_SHIFT) != 0;
        heldKeys()[VK_CONTROL] = (message.wParam & MK_CONTROL) != 0;
    }
    // Runs last, so that the key's own message outweighs the modifiers: after a Ctrl release
    // VK_CONTROL is up, even if the event still listed Ctrl.
    if (message.message == WM_KEYDOWN || message.message == WM_KEYUP || message.message == WM_SYSKEYDOWN ||
        message.message == WM_SYSKEYUP)
        noteKeyMessage(message.message, message.wParam);
}

}  // namespace win32::ui

// A key counts as down when its last key message said so; the modifier keys
// also when Qt reports them held (input that reached no window of ours).
extern "C" SHORT GetKeyState(int virtualKey) {
    if (virtualKey < 0 || virtualKey >= 256) return 0;
    // Only the high bit is ever set, which makes the SHORT negative while the key is down; the
    // toggle state of keys such as Caps Lock is not reported.
    if (win32::ui::heldKeys()[static_cast<std::size_t>(virtualKey)]) return static_cast<SHORT>(0x8000);
    Qt::KeyboardModifier modifier = Qt::NoModifier;
    switch (virtualKey) {
    case VK_SHIFT: modifier = Qt::ShiftModifier; break;
    case VK_CONTROL: modifier = Qt::ControlModifier; break;
    case VK_MENU: modifier = Qt::AltModifier; break;
    default: return 0;
    }
    return QGuiApplication::keyboardModifiers().testFlag(modifier) ? static_cast<SHORT>(0x8000) : 0;
}

// What the keyboard and the buttons say now: the modifiers and buttons from
// the toolkit, other keys from the last key event the toolkit gave.
extern "C" SHORT GetAsyncKeyState(int virtualKey) {
    if (virtualKey < 0 || virtualKey >= 256 || !QCoreApplication::instance()) return 0;
    const auto down = [](bool held) { return held ? static_cast<SHORT>(0x8000) : SHORT(0); };
    const Qt::MouseButtons buttons = QGuiApplication::mouseButtons();
    // Asks the window system for the modifiers at this moment, where keyboardModifiers in
    // GetKeyState gives the state as of the last events.
    const Qt::KeyboardModifiers modifiers = QGuiApplication::queryKeyboardModifiers();
    switch (virtualKey) {
    case VK_LBUTTON: return down(buttons & Qt::LeftButton);
    case VK_RBUTTON: return down(buttons & Qt::RightButton);
    case VK_MBUTTON: return down(buttons & Qt::MiddleButton);
    case VK_SHIFT: return down(modifiers & Qt::ShiftModifier);
    case VK_CONTROL: return down(modifiers & Qt::ControlModifier);
    case VK_MENU: return down(modifiers & Qt::AltModifier);
    default: return down(win32::ui::asyncKeys()[static_cast<std::size_t>(virtualKey)]);
    }
}

extern "C" HICON CreateIconFromResourceEx(const BYTE* bits, DWORD size, BOOL icon, DWORD version, int width,
                                           int height, UINT) {
    if (version != 0x00030000) return nullptr;
    if (icon) return iconFromImageBytes(bits, size, width, height);
    // The cursor form accepts animations only and ignores the wanted width and height; bytes that
    // animationOf refuses give null.
    std::optional<CursorAnimation> animation = animationOf(bits, size);
    return animation ? newAnimatedCursor(std::move(*animation)) : nullptr;
}

namespace win32 {

bool describeAnimatedCursor(HCURSOR cursor, AnimatedCursorDescription& description) {
    ui::CursorTable& t = ui::cursors();
    std::lock_guard lock(t.mutex);
    const auto found = t.animations.find(reinterpret_cast<ULONG_PTR>(cursor));
    // On false the description is left untouched.
    if (found == t.animations.end()) return false;
    description.frames = static_cast<int>(found->second.frames.size());
    description.sequence = found->second.sequence;
    description.milliseconds = found->second.milliseconds;
    description.step = static_cast<int>(found->second.step);
    return true;
}

void stepAnimatedCursor() {
    {
        ui::CursorTable& t = ui::cursors();
        std::lock_guard lock(t.mutex);
        const auto handle = reinterpret_cast<ULONG_PTR>(ui::current);
        const auto found = t.animations.find(handle);
        // The cursor may have been changed or destroyed since the timer was started; returning
        // here starts no new interval, so the stepping ends.
        if (found == t.animations.end()) return;
        ui::CursorAnimation& animation = found->second;
        // Wraps to the start after the last step: with 3 steps, 2 is followed by 0.
        animation.step = (animation.step + 1) % animation.sequence.size();
        t.pictures[handle] = animation.frames[static_cast<std::size_t>(animation.sequence[animation.step])];
    }
    // Called after the block has released the mutex, because applyCursor locks it again and a
    // std::mutex cannot be locked twice by one thread.
    ui::applyCursor();
}

}  // namespace win32

namespace win32::ui {

// Icons share the cursors' handles: an icon is a picture whose hot spot is
// its centre, and DestroyIcon is DestroyCursor.
HICON newIconHandle(const QImage& picture) {
    return newPictureCursor(CursorPicture{picture, QPoint(picture.width() / 2, picture.height() / 2)});
}

// Has a shape but no picture, so pictureOfIcon returns nothing for it.
HICON newStandardIcon() { return newCursor(Qt::ArrowCursor); }

std::optional<QImage> pictureOfIcon(HICON icon) {
    CursorTable& t = cursors();
    std::lock_guard lock(t.mutex);
    const auto found = t.pictures.find(reinterpret_cast<ULONG_PTR>(icon));
    if (found == t.pictures.end()) return std::nullopt;
    // Returned by value, so the image outlives the handle. For an animated cursor it is the frame
    // now showing.
    return found->second.image;
}

}  // namespace win32::ui
