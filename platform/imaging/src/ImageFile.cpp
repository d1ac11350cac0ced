/*
 * Reads picture files into FileInfo or Picture and writes a Picture out as a BMP. Both readers ask
 * metafileBytes first: bytes that come back go through the metafile conversion, and an empty
 * result sends the path to QImageReader through readChecked. A file recognised as a metafile is
 * never retried with QImageReader when its conversion fails.
 */
#include "imaging/ImageFile.h"

#include <QFile>
#include <QImageReader>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "imaging/ColorReduction.h"
#include "imaging/Dib.h"
#include "win32/file.h"
#include "win32/path.h"

namespace imaging {
namespace {

QString nativePath(const std::string& path) {
    return QString::fromStdString(win32::resolvePath(path));
}

// Bits per pixel of the picture as stored in the file.
int storedBits(const QImage& image) {
    // An indexed image reports the smallest depth that holds its colour table, so the result need
    // not be a depth a BMP can have: 16 colours give 4, 17 give 5.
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
    // The size announced by the file is tested before any pixel is decoded, so an oversized
    // picture costs no large allocation. Some formats announce none, hence the second test on the
    // decoded image.
    if (size.isValid() && !isAcceptableSize(size.width(), size.height())) return false;
    format = reader.format();
    if (!reader.read(&image) || image.isNull()) return false;
    return isAcceptableSize(image.width(), image.height());
}

// The file's bytes when it is a metafile; empty for any other file, whose
// first bytes are all that is read here.
std::vector<std::uint8_t> metafileBytes(const std::string& path) {
    QFile file(nativePath(path));
    if (!file.open(QIODevice::ReadOnly) || std::size_t(file.size()) > kMaxMetafileBytes) return {};
    // Peeking leaves the read position at the start, so readAll below still returns the head as
    // well.
    const QByteArray head = file.peek(kMetafileHeadBytes);
    if (metafileKind(std::span(reinterpret_cast<const std::uint8_t*>(head.constData()), std::size_t(head.size()))) ==
        MetafileKind::None)
        return {};
    const QByteArray all = file.readAll();
    return std::vector<std::uint8_t>(all.begin(), all.end());
}

bool readMetafile(const std::vector<std::uint8_t>& bytes, FileInfo& info) {
    MetafileInfo metafile;
    if (!readMetafileInfo(bytes, metafile)) return false;
    const bool wmf = metafile.kind == MetafileKind::Wmf;
    info = {};
    info.width = metafile.size.width();
    info.height = metafile.size.height();
    // Metafiles have no stored depth; 24 matches what fromImage gives the drawn picture in
    // loadFile.
    info.bits = 24;
    info.colors = std::int64_t(1) << 24;
    info.format = wmf ? "wmf" : "emf";
    info.formatCode = wmf ? kFormatWmf : kFormatEmf;
    info.xResolution = info.yResolution = kMetafileResolution;
    return true;
}

// An inch is 0.0254 metres: 11811 dots per metre become 300. A missing or negative value counts as
// 96.
int dotsPerInch(int dotsPerMetre) { return dotsPerMetre > 0 ? int(std::lround(dotsPerMetre * 0.0254)) : 96; }

}  // namespace

// The smaller ratio wins so that both sides fit. For 800 x 600 at 96 in a 400 x 400 box, across is
// 48 and down is 64; passing 48 to loadFile draws 400 x 300. A result of 0 makes loadFile use the
// metafile's own size.
int metafileResolutionToFit(const FileInfo& info, int width, int height) {
    if (info.width <= 0 || info.height <= 0) return 0;
    const std::int64_t across = std::int64_t(info.xResolution) * width / info.width;
    const std::int64_t down = std::int64_t(info.yResolution) * height / info.height;
    return int(std::clamp<std::int64_t>(std::min(across, down), 0, 1 << 20));
}

bool readFileInfo(const std::string& path, FileInfo& info) {
    if (const std::vector<std::uint8_t> bytes = metafileBytes(path); !bytes.empty()) return readMetafile(bytes, info);
    QImage image;
    QByteArray format;
    if (!readChecked(path, image, format)) return false;
    info.width = image.width();
    info.height = image.height();
    info.bits = storedBits(image);
    // Without a colour table the count follows from the depth, capped at 24 bits because alpha
    // adds no colours.
    info.colors = image.colorCount() > 0 ? image.colorCount() : (std::int64_t(1) << std::min(info.bits, 24));
    info.format = format.toStdString();
    info.formatCode = 0;
    info.xResolution = dotsPerInch(image.dotsPerMeterX());
    info.yResolution = dotsPerInch(image.dotsPerMeterY());
    return true;
}

bool loadFile(const std::string& path, Picture& picture, int metafileResolution) {
    if (const std::vector<std::uint8_t> bytes = metafileBytes(path); !bytes.empty()) {
        FileInfo info;
        if (!readMetafile(bytes, info)) return false;
        QSize size(info.width, info.height);
        // The products are taken in 64 bits, and a side that would round down to 0 stays 1 pixel:
        // width 10 at 4 of 96 is 40 / 96.
        if (metafileResolution > 0)
            size = QSize(int(std::max<std::int64_t>(1, std::int64_t(info.width) * metafileResolution / info.xResolution)),
                         int(std::max<std::int64_t>(1, std::int64_t(info.height) * metafileResolution / info.yResolution)));
        // Converts the bytes a second time; the size found by readMetafile is only needed to scale
        // the drawing.
        const QImage drawn = renderMetafile(bytes, size);
        if (drawn.isNull()) return false;
        picture = fromImage(drawn);
        return !picture.isNull();
    }
    QImage image;
    QByteArray format;
    if (!readChecked(path, image, format)) return false;
    // Palette pictures keep their colour table and depth here, since fromImage would turn them
    // into 24-bit ones.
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
    // An indexed picture that already fits only has its depth relabelled in the last branch, so
    // its colours stay exact; 8 bits going to 4 are mapped to the fixed 16-entry palette.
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
    // The offset below counts only the colours named in this header field, so toPackedDib must
    // fill it in whenever a table is present. With 16 entries the pixels start at 14 + 40 + 64 =
    // 118.
    std::memcpy(&colorCount, header + 32, 4);
    DWORD pixelOffset = 14 + headerSize + colorCount * 4;
    DWORD fileSize = DWORD(14 + dib.size());
    BYTE fileHeader[14] = {'B', 'M'};
    std::memcpy(fileHeader + 2, &fileSize, 4);
    std::memcpy(fileHeader + 10, &pixelOffset, 4);
    std::string bytes(reinterpret_cast<const char*>(fileHeader), sizeof fileHeader);
    bytes.append(reinterpret_cast<const char*>(dib.data()), dib.size());
    return win32::replaceFileContents(path, bytes);
}

}  // namespace imaging
