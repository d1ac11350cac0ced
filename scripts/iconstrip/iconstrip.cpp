// Renders one picture strip of a resource script from its table: each row names
// a command and either an icon of the installed icon theme or a short label,
// which is drawn in a real font when no icon fits. The strip is written as a
// Windows bitmap, pictures side by side in the order of the table, on the mask
// colour that the tool bars and image lists show through.
//
// An OUTPUT named NAME.ico is an icon instead: one picture (a table of one row,
// or only=N), 32-bit with its own transparency and the mask that goes with it,
// as the resource compiler takes it for an ICON statement.
//
// usage: iconstrip TABLE OUTPUT.bmp|OUTPUT.ico WIDTH HEIGHT [depth=24|4] [mask=RRGGBB] [only=N] [row options]
//   depth: 24 (default) or 4 (the standard 16-colour palette); mask: the
//   colour the pictures stand on (C0C0C0); only: the table's row N alone, for
//   a resource that holds one button's picture; row options apply to every row.
//
// Table rows: "<id> <icon-name>" or "<id> \"<label>\"", either followed by
// options: "swatch" (a colour well under the picture), "box" (a check box:
// a white square framed in the text colour, the picture inside; the icon name
// "empty" draws nothing, for an empty box), "outline" or "solid"
// (a shape's outline alone, or filled solid), "plain" (a label without its key
// cap), "ink=RRGGBB" (the drawing in one colour), "on=RRGGBB" (the cell's own
// colour); '#' starts a comment;
// "picture NAME.bmp WIDTH HEIGHT [options]" rows tell the build which bitmaps
// to make from the table; "from FILE" names a table of the pictures of commands
// that several strips share, and a row of an id alone takes its picture there.
// A missing icon, an empty table or an unreadable file fails the build rather
// than leaving a blank button.
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QRegularExpression>
#include <QtCore/QTextStream>
#include <QtGui/QFont>
#include <QtGui/QFontDatabase>
#include <QtGui/QFontMetrics>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtSvg/QSvgRenderer>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

const char* const kThemeDir = "/usr/share/icons/breeze";
const char* const kLabelFont = "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf";
// The theme's contexts, searched in this order for a name.
const std::array<const char*, 10> kContexts = {"actions", "places", "devices", "mimetypes", "status",
                                               "apps", "emblems", "categories", "preferences", "applets"};
const std::array<int, 5> kThemeSizes = {16, 22, 32, 48, 64};

// The theme draws its shapes as a dark outline round a see-through fill; a
// palette that offers a shape both open and filled needs the two apart.
enum class Look {
    AsDrawn,
    Outline,  // the outline alone
    Solid,    // outline and fill in one solid colour
};

struct Row {
    QString id;
    QString icon;   // theme name, empty for a label
    QString label;  // text drawn when there is no icon
    // A colour well under the picture, in the colour its control replaces
    // with the colour it shows (a colour picker's button).
    bool swatch = false;
    bool box = false;  // a check box round the picture
    Look look = Look::AsDrawn;
    // A label without the key cap round it, for pictures that sit on a key.
    bool plain = false;
    std::optional<QRgb> ink;         // the colour the whole drawing takes
    std::optional<QRgb> background;  // the cell's own colour instead of the mask
};

std::optional<QRgb> parseColour(const QString& text) {
    bool ok = false;
    const QRgb colour = text.toUInt(&ok, 16);
    if (!ok || text.size() != 6) return std::nullopt;
    return colour;
}

// One option of a row, or of every row when the build passes it: "swatch",
// "outline", "solid", "plain", "ink=RRGGBB", "on=RRGGBB".
bool applyOption(Row& row, const QString& option) {
    if (option == QStringLiteral("swatch"))
        row.swatch = true;
    else if (option == QStringLiteral("box"))
        row.box = true;
    else if (option == QStringLiteral("outline"))
        row.look = Look::Outline;
    else if (option == QStringLiteral("solid"))
        row.look = Look::Solid;
    else if (option == QStringLiteral("plain"))
        row.plain = true;
    else if (option.startsWith(QStringLiteral("ink=")) && parseColour(option.mid(4)))
        row.ink = parseColour(option.mid(4));
    else if (option.startsWith(QStringLiteral("on=")) && parseColour(option.mid(3)))
        row.background = parseColour(option.mid(3));
    else
        return false;
    return true;
}

const QRgb kSwatchColour = 0xFF0000;

[[noreturn]] void fail(const QString& message) {
    std::fprintf(stderr, "iconstrip: %s\n", qPrintable(message));
    std::exit(1);
}

// A table's rows; a row that gives only an id takes its picture from the
// table named by the "from FILE" row, so that a command several strips
// carry has the same picture in each.
std::vector<Row> readTable(const QString& path, const Row& defaults, bool allowBareIds = true) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) fail(path + ": cannot be read");
    std::vector<Row> rows;
    QHash<QString, Row> dictionary;
    QTextStream in(&file);
    int lineNumber = 0;
    while (!in.atEnd()) {
        ++lineNumber;
        QString line = in.readLine();
        const int hash = line.indexOf('#');
        if (hash >= 0 && line.left(hash).count('"') % 2 == 0) line.truncate(hash);
        line = line.trimmed();
        // The build reads the "picture" rows (file name, cell size, depth).
        if (line.isEmpty() || line.startsWith(QStringLiteral("picture "))) continue;
        if (line.startsWith(QStringLiteral("from "))) {
            if (!allowBareIds) fail(QStringLiteral("%1:%2: a named table takes no \"from\"").arg(path).arg(lineNumber));
            const QString named = QFileInfo(path).dir().filePath(line.mid(5).trimmed());
            for (const Row& row : readTable(named, defaults, false)) dictionary[row.id] = row;
            continue;
        }
        const int space = line.indexOf(QRegularExpression(QStringLiteral("\\s")));
        if (space < 0) {
            if (!allowBareIds || !dictionary.contains(line))
                fail(QStringLiteral("%1:%2: %3 has no picture here or in its \"from\" table").arg(path).arg(lineNumber).arg(line));
            rows.push_back(dictionary[line]);
            continue;
        }
        Row row = defaults;
        row.id = line.left(space);
        QString rest = line.mid(space).trimmed();
        if (rest.startsWith('"')) {
            const int close = rest.indexOf('"', 1);
            if (close < 2) fail(QStringLiteral("%1:%2: a label is a quoted, non-empty text").arg(path).arg(lineNumber));
            row.label = rest.mid(1, close - 1);
            rest = rest.mid(close + 1).trimmed();
        } else {
            const int end = rest.indexOf(' ');
            row.icon = end < 0 ? rest : rest.left(end);
            rest = end < 0 ? QString() : rest.mid(end).trimmed();
        }
        for (const QString& option : rest.split(' ', Qt::SkipEmptyParts))
            if (!applyOption(row, option))
                fail(QStringLiteral("%1:%2: \"%3\" is not an option of a picture").arg(path).arg(lineNumber).arg(option));
        rows.push_back(row);
    }
    if (rows.empty()) fail(path + ": the table has no pictures");
    return rows;
}

// The theme's drawing of a name at the size closest to the cell, larger sizes
// only when the name has no smaller drawing.
std::optional<QString> findIcon(const QString& name, int side) {
    std::vector<int> sizes(kThemeSizes.begin(), kThemeSizes.end());
    std::stable_sort(sizes.begin(), sizes.end(), [side](int a, int b) {
        const bool aFits = a <= side + 2, bFits = b <= side + 2;
        if (aFits != bFits) return aFits;
        return aFits ? a > b : a < b;
    });
    for (int size : sizes)
        for (const char* context : kContexts) {
            const QString path = QStringLiteral("%1/%2/%3/%4.svg").arg(kThemeDir, context).arg(size).arg(name);
            if (QFileInfo::exists(path)) return path;
        }
    return std::nullopt;
}

void drawIcon(QPainter& painter, const QString& path, const QRect& cell) {
    QSvgRenderer renderer(path);
    if (!renderer.isValid()) fail(path + ": not a drawing Qt SVG can render");
    const int side = std::min(cell.width(), cell.height());
    const QRect box(cell.x() + (cell.width() - side) / 2, cell.y() + (cell.height() - side) / 2, side, side);
    renderer.render(&painter, QRectF(box));
}

void applyLook(QImage& picture, Look look) {
    if (look == Look::AsDrawn) return;
    picture = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            const int alpha = qAlpha(pixel);
            if (look == Look::Outline && alpha < 128)
                picture.setPixel(x, y, 0);
            else if (look == Look::Solid && alpha > 24)
                picture.setPixel(x, y, qRgba(qRed(pixel), qGreen(pixel), qBlue(pixel), 255));
        }
    picture = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// A label on a rounded key cap, the largest font size that fits the cell.
void drawLabel(QPainter& painter, const QString& family, const QString& label, const QRect& cell, bool plain) {
    if (!plain) {
        const QRectF cap = QRectF(cell).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(QPen(QColor(0x23, 0x26, 0x29), 1.0));
        painter.setBrush(QColor(0xEF, 0xF0, 0xF1));
        painter.drawRoundedRect(cap, 2.5, 2.5);
    }
    QFont font(family);
    font.setHintingPreference(QFont::PreferFullHinting);
    const QRect room = plain ? cell : cell.adjusted(2, 1, -2, -1);
    for (int pixels = cell.height(); pixels >= 5; --pixels) {
        font.setPixelSize(pixels);
        const QFontMetrics metrics(font);
        if (metrics.horizontalAdvance(label) <= room.width() + 1 && metrics.capHeight() <= room.height() - 2) break;
    }
    if (QFontMetrics(font).horizontalAdvance(label) > room.width() + 2)
        font.setStretch(QFont::ExtraCondensed);
    painter.setFont(font);
    painter.setPen(QColor(0x1D, 0x4E, 0x89));
    painter.drawText(cell, Qt::AlignCenter, label);
}

// The sixteen colours of the standard Windows palette, in their usual order.
const std::array<QRgb, 16> kPalette16 = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

int nearest16(QRgb colour) {
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < 16; ++i) {
        const long dr = qRed(colour) - qRed(kPalette16[i]), dg = qGreen(colour) - qGreen(kPalette16[i]),
                   db = qBlue(colour) - qBlue(kPalette16[i]);
        const long distance = dr * dr * 3 + dg * dg * 4 + db * db * 2;
        if (bestDistance < 0 || distance < bestDistance) bestDistance = distance, best = i;
    }
    return best;
}

void put16(std::vector<unsigned char>& out, unsigned value) {
    out.push_back(value & 0xFF);
    out.push_back(value >> 8 & 0xFF);
}
void put32(std::vector<unsigned char>& out, unsigned value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// A bottom-up BITMAPINFOHEADER file, as the resource compiler takes it.
std::vector<unsigned char> encodeBmp(const QImage& image, int depth) {
    const int width = image.width(), height = image.height();
    const int stride = ((width * depth + 31) / 32) * 4;
    const unsigned paletteBytes = depth == 4 ? 16 * 4 : 0;
    const unsigned offset = 14 + 40 + paletteBytes;
    std::vector<unsigned char> out;
    out.push_back('B');
    out.push_back('M');
    put32(out, offset + stride * height);
    put32(out, 0);
    put32(out, offset);
    put32(out, 40);
    put32(out, width);
    put32(out, height);
    put16(out, 1);
    put16(out, depth);
    put32(out, 0);
    put32(out, stride * height);
    put32(out, 2835);
    put32(out, 2835);
    put32(out, depth == 4 ? 16 : 0);
    put32(out, 0);
    if (depth == 4)
        for (QRgb colour : kPalette16) {
            out.push_back(qBlue(colour));
            out.push_back(qGreen(colour));
            out.push_back(qRed(colour));
            out.push_back(0);
        }
    for (int y = height - 1; y >= 0; --y) {
        std::vector<unsigned char> line(stride, 0);
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (depth == 24) {
                line[x * 3] = qBlue(pixel);
                line[x * 3 + 1] = qGreen(pixel);
                line[x * 3 + 2] = qRed(pixel);
            } else {
                line[x / 2] |= nearest16(pixel) << (x % 2 ? 0 : 4);
            }
        }
        out.insert(out.end(), line.begin(), line.end());
    }
    return out;
}

void writeFile(const QString& path, const std::vector<unsigned char>& bytes) {
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) ||
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size())) !=
            static_cast<qint64>(bytes.size()))
        fail(path + ": cannot be written");
}

// An icon file of one 32-bit image: the colours with their alpha, bottom row
// first, then the mask of the pixels that are clear.
std::vector<unsigned char> encodeIco(const QImage& picture) {
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    const int width = image.width(), height = image.height();
    const int maskStride = ((width + 31) / 32) * 4;
    std::vector<unsigned char> dib;
    put32(dib, 40);
    put32(dib, width);
    put32(dib, height * 2);
    put16(dib, 1);
    put16(dib, 32);
    for (int i = 0; i < 6; ++i) put32(dib, 0);
    for (int y = height - 1; y >= 0; --y)
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = image.pixel(x, y);
            dib.push_back(qBlue(pixel));
            dib.push_back(qGreen(pixel));
            dib.push_back(qRed(pixel));
            dib.push_back(qAlpha(pixel));
        }
    for (int y = height - 1; y >= 0; --y) {
        std::vector<unsigned char> line(maskStride, 0);
        for (int x = 0; x < width; ++x)
            if (qAlpha(image.pixel(x, y)) == 0) line[x / 8] |= 0x80 >> (x % 8);
        dib.insert(dib.end(), line.begin(), line.end());
    }
    std::vector<unsigned char> out;
    put16(out, 0);
    put16(out, 1);  // an icon
    put16(out, 1);  // of one image
    out.push_back(width & 0xFF);  // 256 is written as 0
    out.push_back(height & 0xFF);
    out.push_back(0);
    out.push_back(0);
    put16(out, 1);
    put16(out, 32);
    put32(out, static_cast<unsigned>(dib.size()));
    put32(out, 6 + 16);
    out.insert(out.end(), dib.begin(), dib.end());
    return out;
}

// A check box: a square as large as the cell's shorter side, at the cell's
// left and top (a strip's cells may be a pixel wider than their box).
QRect boxOf(const QRect& cell) {
    const int side = std::min(cell.width(), cell.height());
    return QRect(cell.x(), cell.y(), side, side);
}

// The box under the picture: its face (white, or the row's own colour)
// framed in the text colour, with no blended edges.
QImage boxed(const QImage& picture, const QRect& box, const std::optional<QRgb>& face) {
    QImage out(picture.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.fillRect(box, QColor::fromRgb(face.value_or(0xFFFFFF)));
    painter.setPen(QColor(0x23, 0x26, 0x29));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.drawImage(0, 0, picture);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    // Rendering needs fonts but no screen. Of Qt's messages only the SVG
    // reader's matter here (a drawing it could not fully read).
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext& context, const QString& message) {
        if (context.category && QByteArray(context.category).startsWith("qt.svg"))
            std::fprintf(stderr, "iconstrip: %s\n", qPrintable(message));
    });
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 5)
        fail("usage: iconstrip TABLE OUTPUT.bmp|OUTPUT.ico WIDTH HEIGHT [depth=24|4] [mask=RRGGBB] [only=N] [row options]");
    const int width = args[3].toInt(), height = args[4].toInt();
    int depth = 24;
    QRgb mask = 0xC0C0C0;
    int only = -1;
    Row defaults;
    for (const QString& option : args.mid(5)) {
        if (applyOption(defaults, option)) continue;
        bool ok = false;
        if (option.startsWith(QStringLiteral("depth=")))
            depth = option.mid(6).toInt(&ok);
        else if (option.startsWith(QStringLiteral("mask=")))
            mask = option.mid(5).toUInt(&ok, 16), ok = ok && option.size() == 11;
        else if (option.startsWith(QStringLiteral("only=")))
            only = option.mid(5).toInt(&ok);
        if (!ok) fail(QStringLiteral("\"%1\" is not depth=24|4, mask=RRGGBB, only=N or a picture option").arg(option));
    }
    if (width < 4 || height < 4 || width > 256 || height > 256) fail("the cell size is out of range");
    if (depth != 24 && depth != 4) fail("the colour depth is 24 or 4");

    std::vector<Row> rows = readTable(args[1], defaults);
    if (only >= 0) {
        if (only >= static_cast<int>(rows.size())) fail(QStringLiteral("%1 has no row %2").arg(args[1]).arg(only));
        rows = {rows[static_cast<std::size_t>(only)]};
    }
    const int fontId = QFontDatabase::addApplicationFont(kLabelFont);
    if (fontId < 0) fail(QStringLiteral("%1: the label font is missing (package fonts-dejavu-core)").arg(kLabelFont));
    const QString family = QFontDatabase::applicationFontFamilies(fontId).value(0);
    if (!QFileInfo::exists(kThemeDir))
        fail(QStringLiteral("%1: the icon theme is missing (package breeze-icon-theme)").arg(kThemeDir));

    QImage strip(width * static_cast<int>(rows.size()), height, QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::transparent);
    {
        QPainter painter(&strip);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const Row& row = rows[i];
            QImage picture(width, row.swatch ? height - 5 : height, QImage::Format_ARGB32_Premultiplied);
            picture.fill(Qt::transparent);
            {
                QPainter cell(&picture);
                cell.setRenderHint(QPainter::Antialiasing);
                cell.setRenderHint(QPainter::TextAntialiasing);
                const QRect room = row.box ? boxOf(picture.rect()).adjusted(1, 1, -1, -1) : picture.rect();
                if (row.icon == QStringLiteral("empty")) {
                    // nothing inside
                } else if (!row.icon.isEmpty()) {
                    const auto path = findIcon(row.icon, std::min(width, height));
                    if (!path) fail(QStringLiteral("%1: %2 has no icon \"%3\" in the theme").arg(args[1], row.id, row.icon));
                    drawIcon(cell, *path, room);
                } else {
                    drawLabel(cell, family, row.label, room, row.plain);
                }
            }
            applyLook(picture, row.look);
            if (row.ink) {
                // Keep the drawing's coverage, take the one colour.
                QPainter recolour(&picture);
                recolour.setCompositionMode(QPainter::CompositionMode_SourceIn);
                recolour.fillRect(picture.rect(), QColor::fromRgb(*row.ink));
            }
            if (row.box) picture = boxed(picture, boxOf(picture.rect()), row.background);
            if (row.background && !row.box) {
                QImage cellPicture(picture.size(), QImage::Format_ARGB32_Premultiplied);
                cellPicture.fill(QColor::fromRgb(*row.background));
                QPainter(&cellPicture).drawImage(0, 0, picture);
                picture = cellPicture;
            }
            const int left = static_cast<int>(i) * width;
            painter.drawImage(left, 0, picture);
            if (row.swatch) painter.fillRect(QRect(left + 1, height - 4, width - 2, 4), QColor::fromRgb(kSwatchColour));
        }
    }
    if (args[2].endsWith(QStringLiteral(".ico"))) {
        if (rows.size() != 1) fail(QStringLiteral("%1: an icon holds one picture (a table of one row, or only=N)").arg(args[2]));
        writeFile(args[2], encodeIco(strip));
        return 0;
    }
    // Edges blend into the button face grey, which is also the usual mask: a
    // mask of another colour (one the control keys out, red or teal) takes the
    // pixels the drawing covers less than half, so no fringe of it shows. A
    // pixel that only by chance equals the mask is moved off it so that it
    // stays visible. With few colours the drawing's light half-tones would
    // vanish anyway, so only pixels it mostly covers keep a colour.
    const QRgb face = 0xC0C0C0;
    QImage flat(strip.size(), QImage::Format_RGB32);
    flat.fill(QColor::fromRgb(face));
    QPainter(&flat).drawImage(0, 0, strip);
    const int keepFrom = depth == 4 ? 96 : (mask & 0xFFFFFF) == face ? 1 : 128;
    for (int y = 0; y < flat.height(); ++y)
        for (int x = 0; x < flat.width(); ++x) {
            const int alpha = qAlpha(strip.pixel(x, y));
            if (alpha < keepFrom)
                flat.setPixel(x, y, mask);
            else if (alpha > 128 && (flat.pixel(x, y) & 0xFFFFFF) == (mask & 0xFFFFFF))
                flat.setPixel(x, y, (mask & 0xFFFFFF) ^ 0x010101);
        }

    writeFile(args[2], encodeBmp(flat, depth));
    return 0;
}
