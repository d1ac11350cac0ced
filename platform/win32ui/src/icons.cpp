// Icons: loaded from a module's icon groups (RT_GROUP_ICON naming RT_ICON
// images), made from one image's bytes, and drawn into device contexts.
#include <QPainter>
#include <climits>
#include <cstring>
#include <map>
#include <mutex>
#include <tuple>
#include <vector>

#include "device_context.h"
#include "icon_table.h"
#include "win32ui/controls.h"
#include "win32ui/window.h"

#include "win32/resources.h"

namespace win32::ui {
namespace {

constexpr std::size_t kInfoHeader = 40;
constexpr std::size_t kGroupHeader = 6, kGroupEntry = 14;
constexpr BYTE kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

template <class T>
T readAt(const BYTE* data, std::size_t offset) {
    T value;
    std::memcpy(&value, data + offset, sizeof value);
    return value;
}

// Where the mask of an icon DIB starts: after the header, the colour table
// (or the three bit-field masks) and the colour rows. Zero when the header
// is not one an icon has.
std::size_t maskOffset(const BYTE* bits, std::size_t size, int width, int rows) {
    const DWORD headerSize = readAt<DWORD>(bits, 0);
    const WORD bitCount = readAt<WORD>(bits, 14);
    const DWORD compression = readAt<DWORD>(bits, 16), used = readAt<DWORD>(bits, 32);
    if (headerSize < kInfoHeader || headerSize > size) return 0;
    std::size_t colours = 0;
    if (bitCount <= 8) colours = used == 0 || used > (1u << bitCount) ? (1u << bitCount) : used;
    const std::size_t fieldMasks = compression == 3 && headerSize == kInfoHeader ? 12 : 0;
    const std::size_t stride = ((std::size_t(width) * bitCount + 31) / 32) * 4;
    return headerSize + fieldMasks + colours * 4 + stride * std::size_t(rows);
}

// The colour half of an icon DIB, decoded as a bitmap of half the height.
std::optional<QImage> colourRows(const BYTE* bits, std::size_t size, int rows) {
    std::vector<BYTE> copy(bits, bits + size);
    const LONG half = rows;
    std::memcpy(copy.data() + 8, &half, sizeof half);
    const HBITMAP bitmap = bitmapFromPackedDib(copy.data(), copy.size());
    if (!bitmap) return std::nullopt;
    QImage image = imageOfBitmap(bitmap)->convertToFormat(QImage::Format_ARGB32);
    DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
    return image;
}

// The alpha bytes of a 32-bit DIB's rows; false when every one is zero (an
// image that leaves transparency to its mask).
bool applyAlpha(QImage& image, const BYTE* bits, std::size_t headerSize) {
    bool any = false;
    const int width = image.width(), rows = image.height();
    for (int row = 0; row < rows; ++row) {
        const BYTE* line = bits + headerSize + std::size_t(row) * std::size_t(width) * 4;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(rows - 1 - row));
        for (int x = 0; x < width; ++x) {
            const int alpha = line[x * 4 + 3];
            any = any || alpha != 0;
            out[x] = qRgba(qRed(out[x]), qGreen(out[x]), qBlue(out[x]), alpha);
        }
    }
    return any;
}

// The 1-bit mask after the colours: a set bit is a clear pixel.
void applyMask(QImage& image, const BYTE* mask) {
    const int width = image.width(), rows = image.height();
    const std::size_t stride = ((std::size_t(width) + 31) / 32) * 4;
    for (int row = 0; row < rows; ++row) {
        const BYTE* line = mask + std::size_t(row) * stride;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(rows - 1 - row));
        for (int x = 0; x < width; ++x)
            if ((line[x / 8] >> (7 - x % 8)) & 1) out[x] = qRgba(0, 0, 0, 0);
    }
}

std::optional<QImage> dibIcon(const BYTE* bits, std::size_t size) {
    if (size < kInfoHeader) return std::nullopt;
    const LONG width = readAt<LONG>(bits, 4), height = readAt<LONG>(bits, 8);
    if (width <= 0 || width > 256 || height <= 0 || height > 512 || height % 2 != 0) return std::nullopt;
    const int rows = int(height / 2);
    const std::size_t maskAt = maskOffset(bits, size, int(width), rows);
    if (maskAt == 0 || maskAt > size) return std::nullopt;
    std::optional<QImage> image = colourRows(bits, size, rows);
    if (!image) return std::nullopt;
    const bool withAlpha = readAt<WORD>(bits, 14) == 32 && readAt<DWORD>(bits, 16) == 0 &&
                           applyAlpha(*image, bits, readAt<DWORD>(bits, 0));
    if (withAlpha) return image;
    const std::size_t maskBytes = ((std::size_t(width) + 31) / 32) * 4 * std::size_t(rows);
    if (maskBytes > size - maskAt) return std::nullopt;
    applyMask(*image, bits + maskAt);
    return image;
}

std::pair<const BYTE*, std::size_t> resourceBytes(HINSTANCE instance, LPCSTR name, LPCSTR type) {
    const HRSRC found = FindResource(instance, name, type);
    const HGLOBAL loaded = found ? LoadResource(instance, found) : HGLOBAL{0};
    const auto* bytes = loaded ? static_cast<const BYTE*>(LockResource(loaded)) : nullptr;
    return {bytes, bytes ? SizeofResource(instance, found) : 0};
}

struct GroupEntry {
    int width = 0, height = 0, bitCount = 0;
    WORD id = 0;
};

// The images an icon group names; a byte of 0 in the width or height is 256.
std::vector<GroupEntry> groupEntries(const BYTE* group, std::size_t size) {
    std::vector<GroupEntry> entries;
    if (!group || size < kGroupHeader || readAt<WORD>(group, 2) != 1) return entries;
    const std::size_t count = readAt<WORD>(group, 4);
    for (std::size_t i = 0; i < count && kGroupHeader + (i + 1) * kGroupEntry <= size; ++i) {
        const BYTE* entry = group + kGroupHeader + i * kGroupEntry;
        entries.push_back({entry[0] ? entry[0] : 256, entry[1] ? entry[1] : 256, readAt<WORD>(entry, 6),
                           readAt<WORD>(entry, 12)});
    }
    return entries;
}

// The image that shows best at the size: the same size in the most colours,
// else the smallest larger one (scaled down), else the largest.
const GroupEntry* bestEntry(const std::vector<GroupEntry>& entries, int width, int height) {
    const GroupEntry* best = nullptr;
    const auto score = [&](const GroupEntry& e) {
        const bool exact = e.width == width && e.height == height;
        const bool larger = e.width >= width && e.height >= height;
        return std::make_tuple(exact, exact ? e.bitCount : 0, larger, larger ? -e.width : e.width, e.bitCount);
    };
    for (const GroupEntry& entry : entries)
        if (!best || score(entry) > score(*best)) best = &entry;
    return best;
}

QImage atSize(const QImage& image, int width, int height) {
    if (width <= 0 || height <= 0 || (image.width() == width && image.height() == height)) return image;
    return image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Shared icons (LR_SHARED) stay loaded for the process, one per resource and
// size, as the system keeps them. Each remembers the group's bytes it came
// from: a module loaded again at the same address registers new bytes, and
// its icons are loaded afresh rather than taken from the module before it.
struct SharedIcon {
    HICON icon = nullptr;
    const BYTE* group = nullptr;
};

struct SharedIcons {
    std::mutex mutex;
    std::map<std::tuple<HINSTANCE, ULONG_PTR, std::string, int, int>, SharedIcon> icons;
};

SharedIcons& sharedIcons() {
    static auto* shared = new SharedIcons;
    return *shared;
}

}  // namespace

std::optional<QImage> iconImageFromBytes(const BYTE* bits, std::size_t size) {
    if (!bits) return std::nullopt;
    if (size >= sizeof kPngSignature && std::memcmp(bits, kPngSignature, sizeof kPngSignature) == 0) {
        QImage png;
        if (size > std::size_t(INT_MAX) || !png.loadFromData(bits, int(size), "PNG")) return std::nullopt;
        return png.convertToFormat(QImage::Format_ARGB32);
    }
    return dibIcon(bits, size);
}

HICON iconFromImageBytes(const BYTE* bits, std::size_t size, int width, int height) {
    const std::optional<QImage> image = iconImageFromBytes(bits, size);
    if (!image) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    return newIconHandle(atSize(*image, width, height));
}

// A module's icon at width x height; 0 x 0 is the size of the group's first image.
HICON loadIconResource(HINSTANCE instance, LPCSTR name, int width, int height) {
    const auto [group, groupSize] = resourceBytes(instance, name, RT_GROUP_ICON);
    const std::vector<GroupEntry> entries = groupEntries(group, groupSize);
    if (entries.empty()) {
        SetLastError(group ? ERROR_INVALID_DATA : ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    if (width <= 0 && height <= 0) width = entries.front().width, height = entries.front().height;
    if (width <= 0) width = height;
    if (height <= 0) height = width;
    const GroupEntry* entry = bestEntry(entries, width, height);
    const auto [bits, size] = resourceBytes(instance, MAKEINTRESOURCE(entry->id), RT_ICON);
    if (!bits) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    return iconFromImageBytes(bits, size, width, height);
}

HICON loadSharedIcon(HINSTANCE instance, LPCSTR name, int width, int height) {
    const bool number = IS_INTRESOURCE(name);
    const auto key = std::make_tuple(instance, number ? reinterpret_cast<ULONG_PTR>(name) : 0,
                                     number ? std::string() : std::string(name), width, height);
    const BYTE* group = resourceBytes(instance, name, RT_GROUP_ICON).first;
    SharedIcons& shared = sharedIcons();
    std::lock_guard lock(shared.mutex);
    if (const auto found = shared.icons.find(key); found != shared.icons.end() && found->second.group == group)
        return found->second.icon;
    const HICON icon = loadIconResource(instance, name, width, height);
    if (icon) shared.icons[key] = SharedIcon{icon, group};
    return icon;
}

bool isSharedIcon(HICON icon) {
    SharedIcons& shared = sharedIcons();
    std::lock_guard lock(shared.mutex);
    for (const auto& [key, entry] : shared.icons)
        if (entry.icon == icon) return true;
    return false;
}

}  // namespace win32::ui

using namespace win32::ui;

extern "C" HICON LoadIcon(HINSTANCE instance, LPCSTR name) {
    if (!instance) return IS_INTRESOURCE(name) ? newStandardIcon() : nullptr;  // the system's icons
    const int side = GetSystemMetrics(SM_CXICON);
    return loadSharedIcon(instance, name, side, side);
}

HANDLE win32::ui::loadIconImage(HINSTANCE instance, LPCSTR name, int cx, int cy, UINT flags) {
    if (!instance) return LoadIcon(nullptr, name);
    if ((flags & LR_DEFAULTSIZE) && cx <= 0) cx = GetSystemMetrics(SM_CXICON);
    if ((flags & LR_DEFAULTSIZE) && cy <= 0) cy = GetSystemMetrics(SM_CYICON);
    return (flags & LR_SHARED) ? loadSharedIcon(instance, name, cx, cy) : loadIconResource(instance, name, cx, cy);
}

extern "C" BOOL DestroyIcon(HICON icon) {
    if (isSharedIcon(icon)) return TRUE;  // the process keeps shared icons
    return DestroyCursor(icon);
}

extern "C" BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int cx, int cy, UINT step, HBRUSH background,
                           UINT flags) {
    (void)step;  // icons here have one picture
    const std::optional<QImage> picture = pictureOfIcon(icon);
    DeviceContext* context = findDC(dc);
    if (!picture || !context || !context->painter || !(flags & DI_NORMAL)) return FALSE;
    if (cx <= 0) cx = (flags & DI_DEFAULTSIZE) ? GetSystemMetrics(SM_CXICON) : picture->width();
    if (cy <= 0) cy = (flags & DI_DEFAULTSIZE) ? GetSystemMetrics(SM_CYICON) : picture->height();
    const QImage shown = atSize(*picture, cx, cy);
    const QRect place(x, y, cx, cy);
    QColor fill;
    if (background && brushColor(background, fill)) context->painter->fillRect(place, fill);
    if ((flags & DI_NORMAL) == DI_NORMAL) {
        context->painter->drawImage(place.topLeft(), shown);
        return TRUE;
    }
    // One half alone: the mask (black where the icon shows, white where it
    // is clear) or the colours with nothing clear.
    QImage half(shown.size(), QImage::Format_RGB32);
    for (int row = 0; row < shown.height(); ++row)
        for (int column = 0; column < shown.width(); ++column) {
            const QRgb pixel = shown.pixel(column, row);
            const bool clear = qAlpha(pixel) == 0;
            half.setPixel(column, row, (flags & DI_MASK) ? (clear ? qRgb(255, 255, 255) : qRgb(0, 0, 0))
                                                         : (clear ? qRgb(0, 0, 0) : (pixel | 0xFF000000u)));
        }
    context->painter->drawImage(place.topLeft(), half);
    return TRUE;
}

extern "C" BOOL DrawIcon(HDC dc, int x, int y, HICON icon) {
    return DrawIconEx(dc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE);
}
