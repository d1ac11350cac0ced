// Icons behind their handles: pictures in the cursor table, made from the
// images of icon resources.
#pragma once

#include <QImage>
#include <optional>

#include "win32/types.h"

namespace win32::ui {

// A new icon handle showing the picture (ARGB, clear where the icon is).
HICON newIconHandle(const QImage& picture);
// A handle for a system icon, which has no picture of its own.
HICON newStandardIcon();
// The picture of an icon handle; none for a handle without one.
std::optional<QImage> pictureOfIcon(HICON icon);

// The picture of one icon image (an RT_ICON resource or an image of an icon
// file): a DIB of twice the icon's height, its colours then the mask of its
// clear pixels, or a PNG. None for damaged or short bytes.
std::optional<QImage> iconImageFromBytes(const BYTE* bits, std::size_t size);
// The icon of one image's bytes at width x height (0: the image's own size).
HICON iconFromImageBytes(const BYTE* bits, std::size_t size, int width, int height);
// LoadImage of IMAGE_ICON: the module's icon group at cx x cy (0 x 0: its
// first image's size; LR_DEFAULTSIZE: the system's), LR_SHARED kept loaded.
HANDLE loadIconImage(HINSTANCE instance, LPCSTR name, int cx, int cy, UINT flags);

}  // namespace win32::ui
