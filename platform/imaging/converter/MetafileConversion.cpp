#include "imagingconverter/MetafileConversion.h"

#include <QRegularExpression>
#include <QSize>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <type_traits>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "imaging/MetafileUnits.h"

extern "C" {
#include <libwmf/api.h>
#include <libwmf/ipa.h>
#include <libwmf/svg.h>
#include <emf2svg.h>
}

namespace imaging::converter {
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
std::int16_t readSigned16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::int16_t>(read16(bytes, at));
}
std::int32_t readSigned32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::int32_t>(read32(bytes, at));
}

constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr std::uint32_t kEmfSignature = 0x464D4520;  // " EMF"
constexpr std::size_t kEmfHeaderSize = 88;
constexpr std::size_t kPlaceableHeaderSize = 22, kWmfHeaderSize = 18, kWmfRecordHead = 6;
// The player maps a placeable file's bounds, or a plain file's window, onto
// this square of device units.
constexpr wmfD_Rect kFrameDeviceBox{{0, 0}, {1024, 1024}};
// Past any picture the kit accepts; the kit judges the size itself.
constexpr std::int64_t kLargestSide = std::int64_t(1) << 20;

bool isSoundSize(std::int64_t width, std::int64_t height) {
    return width > 0 && height > 0 && width <= kLargestSide && height <= kLargestSide;
}

// A plain WMF's window extent, from its first SetWindowExt record: the
// picture is that many logical units, one to the pixel. (The player maps the
// window, with its origin, onto the device box itself.)
std::optional<QSize> wmfWindowExtent(std::span<const std::uint8_t> bytes) {
    constexpr std::uint16_t kSetWindowExt = 0x020C;
    for (std::size_t at = kWmfHeaderSize; at + kWmfRecordHead <= bytes.size();) {
        const std::uint64_t size = std::uint64_t(read32(bytes, at)) * 2;
        const std::uint16_t function = read16(bytes, at + 4);
        if (size < kWmfRecordHead || size > bytes.size() - at || function == 0x0000) return std::nullopt;
        if (function == kSetWindowExt && size >= kWmfRecordHead + 4) {
            // y before x
            const std::int64_t height = std::abs(readSigned16(bytes, at + 6)), width = std::abs(readSigned16(bytes, at + 8));
            return isSoundSize(width, height) ? QSize(int(width), int(height)) : QSize();
        }
        at += size;
    }
    return std::nullopt;
}

// What libwmf's SVG device writes, mended element by element as the player
// draws: the device names every colour by the nearest SVG colour name, so
// each element's pen, brush and text colours are written again exactly from
// the records' colours, which the player keeps in its device context; and a
// polyline, which GDI never fills, gets no fill.
class SvgMender {
public:
    explicit SvgMender(wmfAPI* api) : device_(WMF_SVG_GetData(api)) {
        stream_.context = this;
        stream_.sputs = [](char* text, void* context) {
            static_cast<SvgMender*>(context)->text_ += text;
            return 0;
        };
        stream_.reset = [](void* context) {
            static_cast<SvgMender*>(context)->text_.clear();
            return 0;
        };
        device_->out = &stream_;
        auto* functions = static_cast<wmfFunctionReference*>(api->function_reference);
        original_ = *functions;
        functions->draw_pie = &mended<&wmfFunctionReference::draw_pie, wmfDrawArc_t>;
        functions->draw_chord = &mended<&wmfFunctionReference::draw_chord, wmfDrawArc_t>;
        functions->draw_arc = &mended<&wmfFunctionReference::draw_arc, wmfDrawArc_t>;
        functions->draw_ellipse = &mended<&wmfFunctionReference::draw_ellipse, wmfDrawArc_t>;
        functions->draw_line = &mended<&wmfFunctionReference::draw_line, wmfDrawLine_t>;
        functions->poly_line = &mended<&wmfFunctionReference::poly_line, wmfPolyLine_t, true>;
        functions->draw_polygon = &mended<&wmfFunctionReference::draw_polygon, wmfPolyLine_t>;
        functions->draw_polypolygon = &mended<&wmfFunctionReference::draw_polypolygon, wmfPolyPoly_t>;
        functions->draw_rectangle = &mended<&wmfFunctionReference::draw_rectangle, wmfDrawRectangle_t>;
        functions->draw_text = &mended<&wmfFunctionReference::draw_text, wmfDrawText_t>;
    }
    ~SvgMender() { device_->out = nullptr; }
    SvgMender(const SvgMender&) = delete;
    SvgMender& operator=(const SvgMender&) = delete;

    const std::string& text() const { return text_; }

private:
    template <auto slot, typename Data, bool unfilled = false>
    static void mended(wmfAPI* api, Data* data) {
        auto* self = static_cast<SvgMender*>(WMF_SVG_GetData(api)->out->context);
        const std::size_t start = self->text_.size();
        (self->original_.*slot)(api, data);
        if (!data->dc) return;
        constexpr bool text = std::is_same_v<Data, wmfDrawText_t>;
        const wmfRGB fill = text ? data->dc->textcolor : data->dc->brush ? data->dc->brush->lbColor : wmfRGB{};
        const std::optional<wmfRGB> stroke = data->dc->pen ? std::optional(data->dc->pen->lopnColor) : std::nullopt;
        self->mendSince(start, fill, stroke, unfilled);
    }

    void mendSince(std::size_t start, wmfRGB fill, std::optional<wmfRGB> stroke, bool unfilled) {
        QString element = QString::fromStdString(text_.substr(start));
        static const QRegularExpression fillName(R"re(\bfill:\s*[a-z]+\b)re"), strokeName(R"re(\bstroke:\s*[a-z]+\b)re");
        replaceNames(element, fillName, "fill:", fill);
        if (stroke) replaceNames(element, strokeName, "stroke:", *stroke);
        if (unfilled) element.replace(R"(style=")", R"(style="fill:none; )");
        text_.replace(start, std::string::npos, element.toStdString());
    }
    static void replaceNames(QString& element, const QRegularExpression& name, const char* property, wmfRGB colour) {
        const QString exact = QString::asprintf("%s#%02x%02x%02x", property, colour.r, colour.g, colour.b);
        for (qsizetype at = 0;;) {
            const QRegularExpressionMatch match = name.match(element, at);
            if (!match.hasMatch()) return;
            const bool none = match.captured().endsWith("none");
            if (!none) element.replace(match.capturedStart(), match.capturedLength(), exact);
            at = match.capturedStart() + (none ? match.capturedLength() : exact.size());
        }
    }

    wmf_svg_t* device_;
    wmfStream stream_{};
    wmfFunctionReference original_{};
    std::string text_;
};

// libwmf's player with its SVG device, over the bytes; destroyed with it.
// (Its raster device leaves ellipses unfilled.)
class WmfPlayer {
public:
    explicit WmfPlayer(std::span<const std::uint8_t> bytes) : copy_(bytes.begin(), bytes.end()) {
        placeable_ = bytes.size() >= kPlaceableHeaderSize && read32(bytes, 0) == kPlaceableKey;
        if (placeable_) {
            // Bounds (four 16-bit values from byte 6) in units of which the
            // file has `inch` (byte 14) to the inch.
            const std::int64_t width = std::abs(std::int64_t(readSigned16(bytes, 10)) - readSigned16(bytes, 6));
            const std::int64_t height = std::abs(std::int64_t(readSigned16(bytes, 12)) - readSigned16(bytes, 8));
            const std::int64_t inch = read16(bytes, 14) ? read16(bytes, 14) : 1440;
            const std::int64_t shownWidth = width * kMetafileResolution / inch, shownHeight = height * kMetafileResolution / inch;
            if (!isSoundSize(shownWidth, shownHeight)) return;
            size_ = QSize(int(shownWidth), int(shownHeight));
        } else {
            window_ = wmfWindowExtent(bytes);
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
        if (scanned_ && !placeable_) size_ = plainSize();
    }
    ~WmfPlayer() {
        if (open_) wmf_mem_close(api_);
        if (api_) wmf_api_destroy(api_);
    }
    WmfPlayer(const WmfPlayer&) = delete;
    WmfPlayer& operator=(const WmfPlayer&) = delete;

    QSize size() const { return api_ && open_ && scanned_ ? size_ : QSize(); }
    QByteArray svg() {
        if (size().isEmpty()) return {};
        wmf_svg_t* device = WMF_SVG_GetData(api_);
        SvgMender mender(api_);
        device->Description = const_cast<char*>("");
        device->bbox = deviceBox();
        device->width = unsigned(size_.width());
        device->height = unsigned(size_.height());
        const bool played = wmf_play(api_, 0, &box_) == wmf_E_None;
        QByteArray result = played ? QByteArray::fromStdString(mender.text()) : QByteArray();
        // GDI fills with a solid brush whatever the background mode; the SVG
        // device gives the transparent mode half the opacity instead.
        result.replace("fill-opacity:0.5;", "fill-opacity:1.0;");
        return result;
    }

private:
    // A plain file is as large as its window; one without a window record
    // takes the drawing's own extent.
    QSize plainSize() {
        if (window_) return *window_;
        unsigned int width = 0, height = 0;
        if (wmf_display_size(api_, &width, &height, kMetafileResolution, kMetafileResolution) != wmf_E_None) return {};
        return isSoundSize(width, height) ? QSize(int(width), int(height)) : QSize();
    }
    // The device units the picture's frame covers: the drawing's own extent
    // for a plain file without a window.
    wmfD_Rect deviceBox() const { return placeable_ || window_ ? kFrameDeviceBox : box_; }

    std::vector<std::uint8_t> copy_;  // libwmf reads through a non-const pointer
    wmfAPI* api_ = nullptr;
    wmfD_Rect box_{};
    bool placeable_ = false;
    std::optional<QSize> window_;
    QSize size_;
    bool open_ = false;
    bool scanned_ = false;
};

// The EMF header's frame (hundredths of a millimetre) in pixels.
QSize emfSize(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kEmfHeaderSize) return {};
    const std::int64_t left = readSigned32(bytes, 24), top = readSigned32(bytes, 28);
    const std::int64_t right = readSigned32(bytes, 32), bottom = readSigned32(bytes, 36);
    // Rounded: a frame of whole pixels is written rounded to hundredths of a
    // millimetre, a little short of them as often as not.
    const std::int64_t width = ((right - left) * kMetafileResolution + 1270) / 2540;
    const std::int64_t height = ((bottom - top) * kMetafileResolution + 1270) / 2540;
    if (!isSoundSize(width, height)) return {};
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

// A pen of EMR_CREATEPEN wider than one unit is drawn that many logical
// units wide; the converter keeps the width of geometric pens only, so such
// pens are marked geometric in the copy it is given.
void markWidePensGeometric(std::span<char> file) {
    constexpr std::uint32_t kCreatePen = 38, kGeometric = 0x00010000, kPenTypes = 0x000F0000;
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(file.data()), file.size());
    for (std::size_t at = read32(bytes, 4); at + 8 <= bytes.size();) {
        const std::uint32_t type = read32(bytes, at), size = read32(bytes, at + 4);
        if (size < 8 || size % 4 || size > bytes.size() - at) return;
        if (type == kCreatePen && size >= 28 && readSigned32(bytes, at + 16) > 1) {
            const std::uint32_t style = read32(bytes, at + 12);
            if (!(style & kPenTypes)) {
                const std::uint32_t geometric = style | kGeometric;
                std::memcpy(file.data() + at + 12, &geometric, 4);
            }
        }
        at += size;
    }
}

// The converter reads a record's fixed fields without checking them against
// the record's size, so a record shorter than its type (a 12-byte
// EMR_STRETCHBLT) made it read past the file's end. Zeros after the copy
// keep such reads inside it: a field past the end reads as 0.
constexpr std::size_t kReadSlack = 4096;

QByteArray emfSvg(std::span<const std::uint8_t> bytes) {
    std::vector<char> copy(bytes.size() + kReadSlack, 0);  // the converter takes a non-const pointer
    std::copy(bytes.begin(), bytes.end(), copy.begin());
    markWidePensGeometric(std::span(copy).first(bytes.size()));
    generatorOptions options{};
    options.nameSpace = const_cast<char*>("");
    options.verbose = false;
    options.emfplus = true;
    options.svgDelimiter = true;
    char* text = nullptr;
    std::size_t length = 0;
    const int converted = emf2svg(copy.data(), bytes.size(), &text, &length, &options);
    QByteArray result = converted && text ? QByteArray(text, qsizetype(length)) : QByteArray();
    std::free(text);
    return result.isEmpty() ? result : withoutSeamStrokes(result);
}

QByteArray packed(QSize size, const QByteArray& svg) {
    if (size.isEmpty() || svg.isEmpty()) return {};
    const std::int32_t dimensions[2] = {size.width(), size.height()};
    QByteArray result(reinterpret_cast<const char*>(dimensions), sizeof dimensions);
    return result + svg;
}

bool isEmf(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= kEmfHeaderSize && read32(bytes, 0) == 1 && read32(bytes, 40) == kEmfSignature;
}

// What the converters may take beyond what the process had mapped.
constexpr rlim_t kMemoryBudget = rlim_t(1) << 30;

rlim_t mappedBytes() {
    unsigned long pages = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%lu", &pages) != 1) pages = 0;
        std::fclose(statm);
    }
    return rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE));
}

}  // namespace

QByteArray convertMetafile(std::span<const std::uint8_t> bytes) {
    if (isEmf(bytes)) return packed(emfSize(bytes), emfSvg(bytes));
    WmfPlayer player(bytes);
    return packed(player.size(), player.svg());
}

void limitConverterMemory() {
    const rlim_t limit = mappedBytes() + kMemoryBudget;
    const rlimit bound{limit, limit};
    setrlimit(RLIMIT_AS, &bound);
}

}  // namespace imaging::converter
