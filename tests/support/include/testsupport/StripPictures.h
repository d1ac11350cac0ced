// The check every picture strip of a tool bar, palette or image list passes:
// a user tells its buttons apart by their pictures alone, so no two pictures
// of one strip have the same pixels and none is one flat colour.
#pragma once

#include <QtGui/QImage>

#include <gtest/gtest.h>

#include "win32/module.h"
#include "win32ui/gdi.h"
#if __has_include("afxui/ResourceChain.h")
#include "afxui/ResourceChain.h"
#endif

#include <string>
#include <vector>

namespace testsupport {

// A bitmap resource of a module (null: the program) as an image; null when
// the module has no such bitmap.
inline QImage ResourceBitmapImage(UINT id, HMODULE module) {
    const HBITMAP bitmap = ::LoadBitmap(module, MAKEINTRESOURCE(id));
    if (!bitmap) return {};
    const QImage* image = win32::imageOfBitmap(bitmap);
    QImage copy = image ? image->copy() : QImage();
    DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
    return copy;
}

#if __has_include("afxui/ResourceChain.h")
// The same, from whichever module of the program's resource chain has it.
inline QImage ResourceBitmapImage(UINT id) {
    return ResourceBitmapImage(id, AfxFindResourceHandle(MAKEINTRESOURCE(id), RT_BITMAP));
}
#endif

inline void ExpectPicturesTellApart(const QImage& strip, int cellWidth, const std::string& name) {
    ASSERT_FALSE(strip.isNull()) << name;
    ASSERT_GT(cellWidth, 0) << name;
    ASSERT_EQ(strip.width() % cellWidth, 0) << name << ": the strip is not a whole number of pictures";
    const QImage rgb = strip.convertToFormat(QImage::Format_RGB32);
    std::vector<QImage> pictures;
    for (int x = 0; x < rgb.width(); x += cellWidth) pictures.push_back(rgb.copy(x, 0, cellWidth, rgb.height()));
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        bool flat = true;
        for (int y = 0; y < pictures[i].height() && flat; ++y)
            for (int x = 0; x < pictures[i].width() && flat; ++x) flat = pictures[i].pixel(x, y) == pictures[i].pixel(0, 0);
        EXPECT_FALSE(flat) << name << ": picture " << i << " is one flat colour";
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_TRUE(pictures[i] != pictures[j]) << name << ": pictures " << j << " and " << i << " are the same";
    }
}

}  // namespace testsupport
