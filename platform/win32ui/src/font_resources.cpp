// Font files added at run time go into Qt's application font database; the
// enumeration reads the faces Qt knows, as Windows reports them to
// EnumFontFamilies: a bitmap face at its first (natural) size. The raster
// fonts of .fon files are the layer's own (raster_fonts.h): every size of
// such a face is reported.
#include <QFontDatabase>
#include <QFontMetrics>
#include <QList>
#include <QStringList>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "gui_thread.h"
#include "raster_fonts.h"
#include "text_convert.h"
#include "win32/path.h"
#include "win32ui/gdi.h"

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

extern "C" int EnumFontFamilies(HDC, LPCSTR family, FONTENUMPROC proc, LPARAM data) {
    if (family == nullptr || proc == nullptr) return 0;
    win32::ensureGuiApplication();
    const std::string wanted = family;
    return onGuiThread([&] { return enumerateFamily(wanted, proc, data); });
}
