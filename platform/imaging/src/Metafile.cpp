#include "imaging/Metafile.h"

#include <QByteArray>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <unistd.h>

#include "ConverterProcess.h"
#include "MetafileCheck.h"
#include "MetafileConverter.h"
#include "imaging/Picture.h"
#include "win32/path.h"

namespace imaging {
namespace {

std::uint32_t read32(std::span<const std::uint8_t> bytes, std::size_t at) {
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}
std::uint16_t read16(std::span<const std::uint8_t> bytes, std::size_t at) {
    std::uint16_t value = 0;
    std::memcpy(&value, bytes.data() + at, 2);
    return value;
}

constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr std::uint32_t kEmfSignature = 0x464D4520;  // " EMF"
constexpr std::size_t kEmfHeaderSize = 88;

// What the converter gives back for a picture: far more than any sound file's
// drawing needs.
constexpr std::size_t kMaxSvgBytes = std::size_t(128) << 20;

// The converter program, beside the libraries in the program folder; a clear
// word, once, when the installation lacks it, since every metafile then
// fails to open.
QByteArray convertInConverterProgram(std::span<const std::uint8_t> bytes) {
    static const std::string program = win32::joinPath(win32::programFolder(), PAV_METAFILE_CONVERTER);
    if (::access(program.c_str(), X_OK) != 0) {
        static std::once_flag reported;
        std::call_once(reported, [] {
            std::fprintf(stderr, "imaging: the metafile converter %s is missing; no metafile can be opened\n",
                         program.c_str());
        });
        return {};
    }
    return runProgram({program}, bytes, kMaxSvgBytes).value_or(QByteArray());
}

MetafileConverter& converter() {
    static MetafileConverter current = convertInConverterProgram;
    return current;
}

struct Conversion {
    QSize size;
    QByteArray svg;
};

// The file checked, then converted, and what the converter gives back
// checked in turn: the size (two 32-bit values) followed by the drawing.
std::optional<Conversion> convert(std::span<const std::uint8_t> bytes) {
    const MetafileKind kind = metafileKind(bytes);
    if (kind == MetafileKind::Wmf && !isConsistentWmf(bytes)) return std::nullopt;
    if (kind == MetafileKind::Emf && !isConsistentEmf(bytes)) return std::nullopt;
    if (kind == MetafileKind::None) return std::nullopt;
    const QByteArray result = converter()(bytes);
    if (result.size() <= 8) return std::nullopt;
    std::int32_t dimensions[2] = {};
    std::memcpy(dimensions, result.constData(), sizeof dimensions);
    if (!isAcceptableSize(dimensions[0], dimensions[1])) return std::nullopt;
    return Conversion{QSize(dimensions[0], dimensions[1]), result.mid(8)};
}

}  // namespace

void setMetafileConverter(MetafileConverter replacement) { converter() = std::move(replacement); }

MetafileKind metafileKind(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > kMaxMetafileBytes) return MetafileKind::None;
    if (bytes.size() >= 22 && read32(bytes, 0) == kPlaceableKey) return MetafileKind::Wmf;
    if (bytes.size() >= 18) {
        const std::uint16_t type = read16(bytes, 0), headerWords = read16(bytes, 2), version = read16(bytes, 4);
        if ((type == 1 || type == 2) && headerWords == 9 && (version == 0x0100 || version == 0x0300))
            return MetafileKind::Wmf;
    }
    if (bytes.size() >= kEmfHeaderSize && read32(bytes, 0) == 1 && read32(bytes, 40) == kEmfSignature &&
        read32(bytes, 4) >= kEmfHeaderSize)
        return MetafileKind::Emf;
    return MetafileKind::None;
}

bool readMetafileInfo(std::span<const std::uint8_t> bytes, MetafileInfo& info) {
    const std::optional<Conversion> conversion = convert(bytes);
    if (!conversion) return false;
    info = {metafileKind(bytes), conversion->size};
    return true;
}

QImage renderMetafile(std::span<const std::uint8_t> bytes, QSize size) {
    if (size.isEmpty() || !isAcceptableSize(size.width(), size.height())) return {};
    const MetafileKind kind = metafileKind(bytes);
    const std::optional<Conversion> conversion = convert(bytes);
    if (!conversion) return {};
    QSvgRenderer renderer(conversion->svg);
    if (!renderer.isValid()) return {};
    // The converter sizes the picture by the bounds' right minus left, but
    // EMF bounds include their last row and column.
    if (kind == MetafileKind::Emf)
        renderer.setViewBox(QRectF(QPointF(0, 0), QSizeF(renderer.defaultSize()) + QSizeF(1, 1)));
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull()) return {};
    image.fill(Qt::white);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(0, 0, size.width(), size.height()));
    return image;
}

}  // namespace imaging
