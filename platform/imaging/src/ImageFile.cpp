#include "imaging/ImageFile.h"

#include <QFile>
#include <QImageReader>
#include <cstring>

#include "imaging/ColorReduction.h"
#include "imaging/Dib.h"
#include "win32/path.h"

namespace imaging {
namespace {

QString nativePath(const std::string& path) {
    return QString::fromStdString(win32::resolvePath(path));
}

// Bits per pixel of the picture as stored in the file.
int storedBits(const QImage& image) {
    switch (image.format()) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
        return 1;
    case QImage::Format_Indexed8: {
        int bits = 1;
        while ((1 << bits) < image.colorCount() && bits < 8) ++bits;
        return bits;
    }
    case QImage::Format_Grayscale8:
        return 8;
    case QImage::Format_RGB16:
    case QImage::Format_RGB555:
        return 16;
    default:
        return image.hasAlphaChannel() ? 32 : 24;
    }
}

bool readChecked(const std::string& path, QImage& image, QByteArray& format) {
    QImageReader reader(nativePath(path));
    reader.setAutoTransform(false);
    QSize size = reader.size();
    if (size.isValid() && !isAcceptableSize(size.width(), size.height())) return false;
    format = reader.format();
    if (!reader.read(&image) || image.isNull()) return false;
    return isAcceptableSize(image.width(), image.height());
}

}  // namespace

bool readFileInfo(const std::string& path, FileInfo& info) {
    QImage image;
    QByteArray format;
    if (!readChecked(path, image, format)) return false;
    info.width = image.width();
    info.height = image.height();
    info.bits = storedBits(image);
    info.colors = image.colorCount() > 0 ? image.colorCount() : (std::int64_t(1) << std::min(info.bits, 24));
    info.format = format.toStdString();
    return true;
}

bool loadFile(const std::string& path, Picture& picture) {
    QImage image;
    QByteArray format;
    if (!readChecked(path, image, format)) return false;
    if (image.format() == QImage::Format_Indexed8 || image.format() == QImage::Format_Mono ||
        image.format() == QImage::Format_MonoLSB) {
        QImage indexed = image.convertToFormat(QImage::Format_Indexed8);
        picture = {indexed, storedBits(image)};
        return true;
    }
    picture = fromImage(image);
    return !picture.isNull();
}

bool saveBmp(const Picture& picture, const std::string& path, int bits) {
    if (picture.isNull()) return false;
    int dibBits = dibBitsFor(bits);
    Picture stored = picture;
    if (dibBits <= 8 && (picture.bits > dibBits || picture.image.format() != QImage::Format_Indexed8)) {
        stored = reduceColors(picture, dibBits, kFixedPalette, Dither::None, 1 << dibBits);
    } else if (dibBits == 24) {
        stored = toTrueColor(picture);
    } else {
        stored.bits = dibBits;
    }
    std::vector<BYTE> dib = toPackedDib(stored);
    if (dib.empty()) return false;
    const auto* header = dib.data();
    DWORD headerSize = 40;
    DWORD colorCount = 0;
    std::memcpy(&colorCount, header + 32, 4);
    DWORD pixelOffset = 14 + headerSize + colorCount * 4;
    DWORD fileSize = DWORD(14 + dib.size());
    BYTE fileHeader[14] = {'B', 'M'};
    std::memcpy(fileHeader + 2, &fileSize, 4);
    std::memcpy(fileHeader + 10, &pixelOffset, 4);
    QFile file(QString::fromStdString(win32::resolvePath(path)));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    bool written = file.write(reinterpret_cast<const char*>(fileHeader), 14) == 14 &&
                   file.write(reinterpret_cast<const char*>(dib.data()), qint64(dib.size())) == qint64(dib.size());
    return written;
}

}  // namespace imaging
