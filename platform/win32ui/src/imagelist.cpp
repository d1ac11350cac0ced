// Image lists: rows of equally sized pictures, kept as ARGB images whose
// masked pixels are transparent. Handles are numbers of a table, never
// reused, so a stale or made-up handle is refused instead of followed.
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <map>
#include <memory>
#include <mutex>

#include "device_context.h"
#include "win32ui/commctrl.h"
#include "win32ui/window.h"

namespace win32::ui {
namespace {

// Keeps image lists in a process-wide table, cuts bitmap strips into their pictures, draws them
// and floats one as a drag picture. Calls turn a handle into a shared list through findList, and
// both bitmap-adding calls pass addStrip a test that says which strip pixels are clear. Drawing
// and dragging fetch their picture through imageListPicture, whose null image stands for a bad
// handle or index. A drag runs from BeginDrag through DragEnter, DragMove and DragLeave to
// EndDrag, with its state in one static DragState.
struct ImageList {
    int cx = 0;
    int cy = 0;
    UINT flags = 0;
    std::vector<QImage> images;
};

struct ImageListTable {
    std::mutex mutex;
    // Shared ownership lets a call that has already found a list finish with it even if
    // ImageList_Destroy erases the entry meanwhile.
    std::map<ULONG_PTR, std::shared_ptr<ImageList>> lists;
    // Starts above zero, so a valid handle is never null.
    ULONG_PTR next = 0x1000;
};

ImageListTable& table() {
    static ImageListTable instance;
    return instance;
}

std::shared_ptr<ImageList> findList(HIMAGELIST handle) {
    ImageListTable& t = table();
    std::lock_guard lock(t.mutex);
    const auto found = t.lists.find(reinterpret_cast<ULONG_PTR>(handle));
    if (found != t.lists.end()) return found->second;
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
}

constexpr int kLargestSide = 4096;

// One image of a strip: the piece at `index`, transparent where `isClear`.
template <class IsClear>
QImage cutImage(const QImage& strip, int index, const ImageList& list, IsClear isClear) {
    // A strip shorter than cy still gives a full-size piece: QImage::copy sets the pixels beyond
    // the strip to 0 in the strip's own format.
    QImage piece = strip.copy(index * list.cx, 0, list.cx, list.cy).convertToFormat(QImage::Format_ARGB32);
    // Without ILC_MASK the clear test is never asked, so a mask bitmap or colour key has no effect
    // on such a list.
    if (!(list.flags & ILC_MASK)) return piece;
    // Stops at the strip's last row. The test takes strip coordinates, so with cx 16, column 3 of
    // piece 2 is asked about as column 35.
    for (int y = 0; y < piece.height() && y < strip.height(); ++y)
        for (int x = 0; x < piece.width(); ++x)
            if (isClear(index * list.cx + x, y)) piece.setPixel(x, y, qRgba(0, 0, 0, 0));
    return piece;
}

// Appends the whole pieces of the strip and returns the index of the first one, or -1 on failure.
template <class IsClear>
int addStrip(HIMAGELIST handle, HBITMAP bitmap, IsClear isClear) {
    const auto list = findList(handle);
    const QImage* strip = imageOfBitmap(bitmap);
    if (!list || !strip || strip->width() < list->cx) {
        // Replaces the ERROR_INVALID_HANDLE that findList sets for an unknown list.
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    const int first = static_cast<int>(list->images.size());
    // Leftover columns are dropped: a strip 50 wide with cx 16 gives 3 images and ignores the last
    // 2 columns. The width check above ensures at least one, and ImageList_Create keeps cx above
    // zero.
    const int count = strip->width() / list->cx;
    for (int i = 0; i < count; ++i) list->images.push_back(cutImage(*strip, i, *list, isClear));
    return first;
}

}  // namespace
}  // namespace win32::ui

using namespace win32::ui;

// The initial count and growth step are ignored, as the vector grows on demand.
extern "C" HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int, int) {
    if (cx <= 0 || cy <= 0 || cx > kLargestSide || cy > kLargestSide) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto list = std::make_shared<ImageList>();
    list->cx = cx;
    list->cy = cy;
    list->flags = flags;
    ImageListTable& t = table();
    std::lock_guard lock(t.mutex);
    const ULONG_PTR handle = t.next++;
    t.lists.emplace(handle, std::move(list));
    return reinterpret_cast<HIMAGELIST>(handle);
}

extern "C" BOOL ImageList_Destroy(HIMAGELIST handle) {
    ImageListTable& t = table();
    std::lock_guard lock(t.mutex);
    return t.lists.erase(reinterpret_cast<ULONG_PTR>(handle)) ? TRUE : FALSE;
}

// An unknown handle and an empty list both give 0; only the unknown handle sets the last error.
extern "C" int ImageList_GetImageCount(HIMAGELIST handle) {
    const auto list = findList(handle);
    return list ? static_cast<int>(list->images.size()) : 0;
}

extern "C" BOOL ImageList_GetIconSize(HIMAGELIST handle, int* cx, int* cy) {
    const auto list = findList(handle);
    if (!list || !cx || !cy) return FALSE;
    *cx = list->cx;
    *cy = list->cy;
    return TRUE;
}

extern "C" int ImageList_Add(HIMAGELIST handle, HBITMAP image, HBITMAP mask) {
    const QImage* maskImage = mask ? win32::imageOfBitmap(mask) : nullptr;
    // In a mask, set (white) pixels are the transparent ones.
    return addStrip(handle, image, [maskImage](int x, int y) {
        // Pixels outside a smaller mask stay opaque, as does everything when there is no mask. The
        // alpha byte is cut off because QImage::pixel reports opaque black as 0xFF000000, which
        // would otherwise count as set.
        return maskImage && maskImage->valid(x, y) && (maskImage->pixel(x, y) & 0xFFFFFF) != 0;
    });
}

extern "C" int ImageList_AddMasked(HIMAGELIST handle, HBITMAP image, COLORREF mask) {
    const QImage* strip = win32::imageOfBitmap(image);
    if (!strip) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    QRgb clear = qRgb(GetRValue(mask), GetGValue(mask), GetBValue(mask));
    // CLR_DEFAULT takes the top left pixel of the whole strip as the clear colour, and that one
    // colour serves all its pieces.
    if (mask == CLR_DEFAULT && !strip->isNull()) clear = strip->pixel(0, 0);
    const bool masking = mask != CLR_NONE;
    return addStrip(handle, image, [strip, clear, masking](int x, int y) {
        return masking && strip->valid(x, y) && (strip->pixel(x, y) & 0xFFFFFF) == (clear & 0xFFFFFF);
    });
}

extern "C" BOOL ImageList_Remove(HIMAGELIST handle, int index) {
    const auto list = findList(handle);
    if (!list) return FALSE;
    if (index == -1) {
        list->images.clear();
        return TRUE;
    }
    if (index < 0 || index >= static_cast<int>(list->images.size())) return FALSE;
    // Later images move down by one, so indices that callers hold past this one now name the next
    // picture.
    list->images.erase(list->images.begin() + index);
    return TRUE;
}

extern "C" HIMAGELIST ImageList_LoadImage(HINSTANCE instance, LPCSTR name, int cx, int grow, COLORREF mask,
                                          UINT type, UINT flags) {
    if (type != IMAGE_BITMAP || cx <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const auto bitmap = static_cast<HBITMAP>(LoadImage(instance, name, IMAGE_BITMAP, 0, 0, flags));
    const QImage* strip = win32::imageOfBitmap(bitmap);
    if (!strip) return nullptr;
    // The strip's height becomes the image height, and ILC_MASK is set unless mask is CLR_NONE,
    // since cutImage would otherwise ignore the colour.
    const HIMAGELIST list = ImageList_Create(cx, strip->height(), ILC_COLOR32 | (mask != CLR_NONE ? ILC_MASK : 0),
                                             strip->width() / cx, grow);
    // Fails for instance when the strip is narrower than cx; the list and the bitmap are then both
    // released.
    if (list && ImageList_AddMasked(list, bitmap, mask) < 0) {
        ImageList_Destroy(list);
        DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
        return nullptr;
    }
    // The list holds its own copies of the pixels, so the bitmap can go. This is also reached when
    // ImageList_Create failed, and null is then returned.
    DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
    return list;
}

extern "C" BOOL ImageList_Draw(HIMAGELIST handle, int index, HDC dc, int x, int y, UINT style) {
    const QImage picture = win32::imageListPicture(handle, index);
    DeviceContext* context = findDC(dc);
    if (picture.isNull() || !context || !context->painter) return FALSE;
    if (style & ILD_MASK) {
        // The mask: black where the image shows, white where it is clear.
        QImage mask(picture.size(), QImage::Format_RGB32);
        for (int row = 0; row < picture.height(); ++row)
            for (int column = 0; column < picture.width(); ++column)
                mask.setPixel(column, row, qAlpha(picture.pixel(column, row)) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        context->painter->drawImage(x, y, mask);
        return TRUE;
    }
    context->painter->drawImage(x, y, picture);
    return TRUE;
}

namespace win32 {

QImage imageListPicture(HIMAGELIST handle, int index) {
    const auto list = ui::findList(handle);
    if (!list || index < 0 || index >= static_cast<int>(list->images.size())) return {};
    return list->images[static_cast<std::size_t>(index)];
}

// Appends one picture, stretched to the list's size without keeping its proportions, and returns
// its index. Its own alpha is kept whatever the list's flags are.
int addImageListPicture(HIMAGELIST handle, const QImage& picture) {
    const auto list = ui::findList(handle);
    if (!list || picture.isNull()) return -1;
    QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    if (image.size() != QSize(list->cx, list->cy))
        image = image.scaled(list->cx, list->cy, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    list->images.push_back(std::move(image));
    return static_cast<int>(list->images.size()) - 1;
}

}  // namespace win32

namespace {

// The one drag in progress: its picture floats above every window and lets
// the mouse through to the window under it.
struct DragState {
    // Also marks whether a drag is running: the other drag calls test it for null.
    HIMAGELIST list = nullptr;
    QImage picture;
    POINT hotSpot{};
    // The window whose client coordinates point is given in; null means point is already in screen
    // coordinates.
    HWND lock = nullptr;
    POINT point{};
    QLabel* shown = nullptr;
};

DragState& drag() {
    static DragState state;
    return state;
}

void placeDragPicture() {
    DragState& d = drag();
    if (!d.shown) return;
    POINT screen = d.point;
    if (d.lock) ClientToScreen(d.lock, &screen);
    // Puts the hot spot on the point: screen point (110, 220) with hot spot (4, 4) places the
    // label at (106, 216).
    d.shown->move(screen.x - d.hotSpot.x, screen.y - d.hotSpot.y);
}

void hideDragPicture() {
    DragState& d = drag();
    delete d.shown;
    d.shown = nullptr;
}

}  // namespace

extern "C" BOOL ImageList_BeginDrag(HIMAGELIST handle, int index, int hotX, int hotY) {
    const QImage picture = win32::imageListPicture(handle, index);
    if (picture.isNull()) return FALSE;
    // Ends any earlier drag only after the new picture is known to exist, so a bad index leaves
    // that drag running.
    ImageList_EndDrag();
    DragState& d = drag();
    d.list = handle;
    d.picture = picture;
    d.hotSpot = POINT{hotX, hotY};
    return TRUE;
}

extern "C" BOOL ImageList_DragEnter(HWND lock, int x, int y) {
    DragState& d = drag();
    if (!d.list) return FALSE;
    d.lock = lock;
    d.point = POINT{x, y};
    // A QLabel needs a QApplication, so without one the drag is tracked but nothing is shown.
    // Entering again while the label exists only moves it.
    if (!d.shown && qobject_cast<QApplication*>(QCoreApplication::instance())) {
        d.shown = new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput);
        d.shown->setAttribute(Qt::WA_TransparentForMouseEvents);
        d.shown->setAttribute(Qt::WA_TranslucentBackground);
        d.shown->setPixmap(QPixmap::fromImage(d.picture));
        d.shown->resize(d.picture.size());
        d.shown->show();
    }
    placeDragPicture();
    return TRUE;
}

extern "C" BOOL ImageList_DragMove(int x, int y) {
    DragState& d = drag();
    if (!d.list) return FALSE;
    d.point = POINT{x, y};
    placeDragPicture();
    return TRUE;
}

// Removes the label but keeps the list, picture and hot spot, so ImageList_DragEnter can show the
// same drag again.
extern "C" BOOL ImageList_DragLeave(HWND) {
    if (!drag().list) return FALSE;
    hideDragPicture();
    return TRUE;
}

extern "C" void ImageList_EndDrag() {
    // Must come before the reset, which would lose the only pointer to the label and leave it on
    // screen.
    hideDragPicture();
    drag() = DragState{};
}

// Returns the handle given to ImageList_BeginDrag, not a new list, so destroying it destroys the
// source list. With no drag running it gives null and zero points.
extern "C" HIMAGELIST ImageList_GetDragImage(POINT* point, POINT* hotSpot) {
    const DragState& d = drag();
    if (point) *point = d.point;
    if (hotSpot) *hotSpot = d.hotSpot;
    return d.list;
}
