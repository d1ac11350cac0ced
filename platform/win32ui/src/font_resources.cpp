// Font files added at run time go into Qt's application font database; the
// enumeration reads the faces Qt knows, as Windows reports them to
// EnumFontFamilies: a bitmap face at its first (natural) size. The raster
// fonts of .fon files are the layer's own (raster_fonts.h): every size of
// such a face is reported. A printer DC has device fonts of its own: one
// fixed-pitch face at two sizes, about 80 and about 160 characters across
// the printable width, as a line printer's pica and condensed type.
#include <QFontDatabase>
#include <QFontMetrics>
#include <QList>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "device_context.h"
#include "gui_thread.h"
#include "raster_fonts.h"
#include "text_convert.h"
#include "win32/path.h"
#include "win32ui/gdi.h"
#include "win32ui/print_abort.h"

namespace {

using namespace win32::ui;

struct AddedFont {
    int id = -1;
    int references = 0;
};

// Only the GUI thread reaches the table.
std::map<std::string, AddedFont>& addedFonts() {
    static std::map<std::string, AddedFont> fonts;
    return fonts;
}

// The file as a native path; empty when there is no such file.
std::string existingFile(LPCSTR file) {
    std::string path = win32::resolvePath(file);
    std::error_code error;
    return std::filesystem::is_regular_file(path, error) ? path : std::string();
}

int addFontFile(const std::string& path) {
    AddedFont& entry = addedFonts()[path];
    if (entry.id < 0) entry.id = QFontDatabase::addApplicationFont(QString::fromStdString(path));
    if (entry.id < 0) {
        addedFonts().erase(path);
        return 0;
    }
    ++entry.references;
    return static_cast<int>(QFontDatabase::applicationFontFamilies(entry.id).size());
}

BOOL removeFontFile(const std::string& path) {
    const auto found = addedFonts().find(path);
    if (found == addedFonts().end()) return FALSE;
    if (--found->second.references <= 0) {
        QFontDatabase::removeApplicationFont(found->second.id);
        addedFonts().erase(found);
    }
    return TRUE;
}

// The face of that name as Qt spells it; empty when Qt knows none.
QString knownFamily(const QString& wanted) {
    const QStringList families = QFontDatabase::families();
    const auto found = std::find_if(families.begin(), families.end(), [&wanted](const QString& family) {
        return family.compare(wanted, Qt::CaseInsensitive) == 0;
    });
    return found != families.end() ? *found : QString();
}

// Every size of a raster face, until the callback answers 0.
int enumerateRasterSizes(const std::vector<const RasterFace*>& sizes, FONTENUMPROC proc, LPARAM data) {
    int result = 1;
    for (const RasterFace* size : sizes) {
        LOGFONT logFont{};
        logFont.lfHeight = size->height;
        logFont.lfWidth = size->averageWidth;
        logFont.lfWeight = FW_NORMAL;
        logFont.lfCharSet = size->charSet;
        std::strncpy(logFont.lfFaceName, size->face.c_str(), LF_FACESIZE - 1);
        TEXTMETRIC metrics{};
        metrics.tmHeight = size->height;
        metrics.tmAscent = size->ascent;
        metrics.tmDescent = size->height - size->ascent;
        metrics.tmAveCharWidth = size->averageWidth;
        metrics.tmMaxCharWidth = size->maximumWidth;
        metrics.tmWeight = FW_NORMAL;
        metrics.tmCharSet = size->charSet;
        result = proc(&logFont, &metrics, RASTER_FONTTYPE, data);
        if (result == 0) break;
    }
    return result;
}

int enumerateFamily(const std::string& family, FONTENUMPROC proc, LPARAM data) {
    const std::vector<const RasterFace*> raster = rasterSizesOf(family);
    if (!raster.empty()) return enumerateRasterSizes(raster, proc, data);
    const QString face = knownFamily(toQString(family));
    if (face.isEmpty()) return 1;
    QFont font(face);
    const bool scalable = QFontDatabase::isScalable(face);
    if (!scalable) {
        const QList<int> sizes = QFontDatabase::pointSizes(face);
        if (!sizes.isEmpty()) font.setPointSize(sizes.front());
    }
    const QFontMetrics metrics(font);
    LOGFONT logFont{};
    logFont.lfHeight = metrics.height();
    logFont.lfWidth = metrics.averageCharWidth();
    logFont.lfWeight = FW_NORMAL;
    const std::string name = fromQString(face);
    std::strncpy(logFont.lfFaceName, name.c_str(), LF_FACESIZE - 1);
    TEXTMETRIC textMetrics{};
    textMetrics.tmHeight = metrics.height();
    textMetrics.tmAscent = metrics.ascent();
    textMetrics.tmDescent = metrics.descent();
    textMetrics.tmAveCharWidth = metrics.averageCharWidth();
    textMetrics.tmMaxCharWidth = metrics.maxWidth();
    textMetrics.tmWeight = FW_NORMAL;
    return proc(&logFont, &textMetrics, scalable ? TRUETYPE_FONTTYPE : RASTER_FONTTYPE, data);
}

// The printer's device face: the system's fixed-pitch face.
QString deviceFace() { return QFontDatabase::systemFont(QFontDatabase::FixedFont).family(); }

// The pixel size whose whole-pixel average width gives the count of
// characters across the page nearest to `across`.
int pixelSizeForAcross(const QString& face, int pageWidth, int across) {
    int best = 1, bestError = 1 << 30;
    for (int pixels = 4; pixels <= 400; ++pixels) {
        QFont font(face);
        font.setPixelSize(pixels);
        const int width = std::max(1, QFontMetrics(font).averageCharWidth());
        const int error = std::abs(pageWidth / width - across);
        if (error < bestError) best = pixels, bestError = error;
        if (pageWidth / width < across) break;
    }
    return best;
}

int reportDeviceFont(const QString& face, int pixels, FONTENUMPROC proc, LPARAM data) {
    QFont font(face);
    font.setPixelSize(pixels);
    const QFontMetrics metrics(font);
    LOGFONT logFont{};
    logFont.lfHeight = -pixels;
    logFont.lfWidth = metrics.averageCharWidth();
    logFont.lfWeight = FW_NORMAL;
    logFont.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    const std::string name = fromQString(face);
    std::strncpy(logFont.lfFaceName, name.c_str(), LF_FACESIZE - 1);
    TEXTMETRIC textMetrics{};
    textMetrics.tmHeight = metrics.height();
    textMetrics.tmAscent = metrics.ascent();
    textMetrics.tmDescent = metrics.descent();
    textMetrics.tmExternalLeading = std::max(0, metrics.leading());
    textMetrics.tmAveCharWidth = metrics.averageCharWidth();
    textMetrics.tmMaxCharWidth = metrics.maxWidth();
    textMetrics.tmWeight = FW_NORMAL;
    textMetrics.tmPitchAndFamily = FF_MODERN;  // low bit clear: fixed pitch
    return proc(&logFont, &textMetrics, DEVICE_FONTTYPE, data);
}

// A printer DC's device fonts: no family names the device face once, the
// device face's name both its sizes. -1 when the family is no device face.
int enumeratePrinterFonts(const DeviceContext& context, const char* family, FONTENUMPROC proc, LPARAM data) {
    const QString face = deviceFace();
    if (family == nullptr) return reportDeviceFont(face, pixelSizeForAcross(face, printerDeviceCaps(context, HORZRES), 80), proc, data);
    if (toQString(family).compare(face, Qt::CaseInsensitive) != 0) return -1;
    const int width = printerDeviceCaps(context, HORZRES);
    int result = 1;
    for (const int across : {80, 160}) {
        result = reportDeviceFont(face, pixelSizeForAcross(face, width, across), proc, data);
        if (result == 0) break;
    }
    return result;
}

}  // namespace

extern "C" int AddFontResource(LPCSTR file) {
    if (file == nullptr || *file == '\0') return 0;
    const std::string path = existingFile(file);
    if (path.empty()) return 0;
    win32::ensureGuiApplication();
    return onGuiThread([&path] {
        const int raster = addRasterFontFile(path);
        return raster > 0 ? raster : addFontFile(path);
    });
}

extern "C" BOOL RemoveFontResource(LPCSTR file) {
    if (file == nullptr || *file == '\0') return FALSE;
    const std::string path = existingFile(file);
    return onGuiThread([&path] { return removeRasterFontFile(path) || removeFontFile(path) ? TRUE : FALSE; });
}

extern "C" int EnumFontFamilies(HDC dc, LPCSTR family, FONTENUMPROC proc, LPARAM data) {
    if (proc == nullptr) return 0;
    const DeviceContext* context = dc != nullptr ? findDC(dc) : nullptr;
    const bool printer = context != nullptr && context->printJob;
    if (family == nullptr && !printer) return 0;
    win32::ensureGuiApplication();
    return onGuiThread([&] {
        if (printer) {
            const int result = enumeratePrinterFonts(*context, family, proc, data);
            if (result >= 0) return result;
        }
        return enumerateFamily(family, proc, data);
    });
}
