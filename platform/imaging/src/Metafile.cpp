#include "imaging/Metafile.h"

#include <QByteArray>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#include "ConverterProcess.h"
#include "MetafileCheck.h"
#include "imaging/Picture.h"

extern "C" {
#include <libwmf/api.h>
#include <libwmf/svg.h>
#include <emf2svg.h>
}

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
std::int32_t readSigned32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::int32_t>(read32(bytes, at));
}

constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr std::uint32_t kEmfSignature = 0x464D4520;  // " EMF"
constexpr std::size_t kEmfHeaderSize = 88;
// The player maps a placeable file's bounds onto this square of device units.
constexpr wmfD_Rect kPlaceableDeviceBox{{0, 0}, {1024, 1024}};

// libwmf's player with its SVG device, over the bytes; destroyed with it.
// (Its raster device leaves ellipses unfilled.)
class WmfPlayer {
public:
    explicit WmfPlayer(std::span<const std::uint8_t> bytes) : copy_(bytes.begin(), bytes.end()) {
        placeable_ = bytes.size() >= 22 && read32(bytes, 0) == kPlaceableKey;
        if (placeable_) {
            // Bounds (four 16-bit values from byte 6) in units of which the
            // file has `inch` (byte 14) to the inch.
            const std::int64_t width = std::abs(std::int64_t(std::int16_t(read16(bytes, 10))) - std::int16_t(read16(bytes, 6)));
            const std::int64_t height = std::abs(std::int64_t(std::int16_t(read16(bytes, 12))) - std::int16_t(read16(bytes, 8)));
            const std::int64_t inch = read16(bytes, 14) ? read16(bytes, 14) : 1440;
            const std::int64_t shownWidth = width * kMetafileResolution / inch, shownHeight = height * kMetafileResolution / inch;
            if (shownWidth > 0 && shownHeight > 0 && isAcceptableSize(shownWidth, shownHeight))
                placeableSize_ = QSize(int(shownWidth), int(shownHeight));
            else
                return;
        }
        wmfAPI_Options options{};
        options.function = wmf_svg_function;
        const unsigned long flags = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
        if (wmf_api_create(&api_, flags, &options) != wmf_E_None) {
            if (api_) wmf_api_destroy(api_);
            api_ = nullptr;
            return;
        }
        if (wmf_mem_open(api_, copy_.data(), static_cast<long>(copy_.size())) != wmf_E_None) return;
        open_ = true;
        scanned_ = wmf_scan(api_, 0, &box_) == wmf_E_None;
    }
    ~WmfPlayer() {
        if (open_) wmf_mem_close(api_);
        if (api_) wmf_api_destroy(api_);
    }
    WmfPlayer(const WmfPlayer&) = delete;
    WmfPlayer& operator=(const WmfPlayer&) = delete;

    bool ok() const { return api_ && open_ && scanned_; }
    // A placeable file's frame at the kit's resolution; a plain file has
    // none, so the drawing's own extent is taken.
    QSize size() {
        if (!ok()) return {};
        if (placeable_) return placeableSize_;
        unsigned int width = 0, height = 0;
        if (wmf_display_size(api_, &width, &height, kMetafileResolution, kMetafileResolution) != wmf_E_None) return {};
        return QSize(int(std::min(width, 1u << 20)), int(std::min(height, 1u << 20)));
    }
    QByteArray svg() {
        const QSize shown = size();
        if (shown.isEmpty()) return {};
        wmf_svg_t* device = WMF_SVG_GetData(api_);
        device->out = wmf_stream_create(api_, nullptr);
        if (!device->out) return {};
        device->Description = const_cast<char*>("");
        device->bbox = placeable_ ? kPlaceableDeviceBox : box_;
        device->width = unsigned(shown.width());
        device->height = unsigned(shown.height());
        const bool played = wmf_play(api_, 0, &box_) == wmf_E_None;
        char* text = nullptr;
        unsigned long length = 0;
        wmf_stream_destroy(api_, device->out, &text, &length);
        device->out = nullptr;
        // The text belongs to the player's own allocations, freed with it.
        QByteArray result = played && text ? QByteArray(text, qsizetype(length)) : QByteArray();
        // GDI fills with a solid brush whatever the background mode; the SVG
        // device gives the transparent mode half the opacity instead.
        result.replace("fill-opacity:0.5;", "fill-opacity:1.0;");
        return result;
    }

private:
    std::vector<std::uint8_t> copy_;  // libwmf reads through a non-const pointer
    wmfAPI* api_ = nullptr;
    wmfD_Rect box_{};
    bool placeable_ = false;
    QSize placeableSize_;
    bool open_ = false;
    bool scanned_ = false;
};

// The EMF header's frame (hundredths of a millimetre) in pixels.
QSize emfSize(std::span<const std::uint8_t> bytes) {
    const std::int64_t left = readSigned32(bytes, 24), top = readSigned32(bytes, 28);
    const std::int64_t right = readSigned32(bytes, 32), bottom = readSigned32(bytes, 36);
    const std::int64_t width = (right - left) * kMetafileResolution / 2540;
    const std::int64_t height = (bottom - top) * kMetafileResolution / 2540;
    if (width <= 0 || height <= 0 || !isAcceptableSize(width, height)) return {};
    return QSize(int(width), int(height));
}

// For a shape drawn without a pen the converter adds a one-pixel stroke in
// the fill's colour (against seams between shapes), which GDI does not
// draw; a pen of the fill's own colour one pixel wide looks the same.
QByteArray withoutSeamStrokes(const QByteArray& svg) {
    static const QRegularExpression fillFirst(R"re(fill="(#[0-9A-Fa-f]{6})"(\s*)stroke-width="1px" stroke="\1")re");
    static const QRegularExpression strokeFirst(R"re(stroke-width="1px" stroke="(#[0-9A-Fa-f]{6})"(\s*)fill="\1")re");
    QString text = QString::fromUtf8(svg);
    text.replace(fillFirst, R"(fill="\1"\2stroke="none")");
    text.replace(strokeFirst, R"(stroke="none"\2fill="\1")");
    return text.toUtf8();
}

QByteArray emfSvg(std::span<const std::uint8_t> bytes) {
    std::vector<char> copy(bytes.begin(), bytes.end());  // the converter takes a non-const pointer
    generatorOptions options{};
    options.nameSpace = const_cast<char*>("");
    options.verbose = false;
    options.emfplus = true;
    options.svgDelimiter = true;
    char* text = nullptr;
    std::size_t length = 0;
    const int converted = emf2svg(copy.data(), copy.size(), &text, &length, &options);
    QByteArray result = converted && text ? QByteArray(text, qsizetype(length)) : QByteArray();
    std::free(text);
    return result;
}

// What a converter gives back for a picture: far more than any sound file's
// drawing needs.
constexpr std::size_t kMaxSvgBytes = std::size_t(128) << 20;

struct Conversion {
    QSize size;
    QByteArray svg;
};

// The size (two 32-bit values) followed by the drawing, as the child hands it over.
QByteArray packed(QSize size, const QByteArray& svg) {
    if (size.isEmpty() || svg.isEmpty()) return {};
    const std::int32_t dimensions[2] = {size.width(), size.height()};
    QByteArray result(reinterpret_cast<const char*>(dimensions), sizeof dimensions);
    return result + svg;
}

// The file checked, then converted in a child process. The child converts
// the file as it was checked: the bytes are shared with it at the fork.
std::optional<Conversion> convert(std::span<const std::uint8_t> bytes) {
    const MetafileKind kind = metafileKind(bytes);
    if (kind == MetafileKind::Wmf && !isConsistentWmf(bytes)) return std::nullopt;
    if (kind == MetafileKind::Emf && !isConsistentEmf(bytes)) return std::nullopt;
    if (kind == MetafileKind::None) return std::nullopt;
    const QSize emfFrame = kind == MetafileKind::Emf ? emfSize(bytes) : QSize();
    if (kind == MetafileKind::Emf && emfFrame.isEmpty()) return std::nullopt;
    const std::optional<QByteArray> result = runInChildProcess(
        [&]() -> QByteArray {
            if (kind == MetafileKind::Emf) return packed(emfFrame, emfSvg(bytes));
            WmfPlayer player(bytes);
            return packed(player.size(), player.svg());
        },
        kMaxSvgBytes);
    if (!result || result->size() <= 8) return std::nullopt;
    std::int32_t dimensions[2] = {};
    std::memcpy(dimensions, result->constData(), sizeof dimensions);
    if (!isAcceptableSize(dimensions[0], dimensions[1])) return std::nullopt;
    const QByteArray svg = result->mid(8);
    return Conversion{QSize(dimensions[0], dimensions[1]), kind == MetafileKind::Emf ? withoutSeamStrokes(svg) : svg};
}

}  // namespace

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
