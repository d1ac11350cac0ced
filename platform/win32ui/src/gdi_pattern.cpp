// Pattern brushes: a bitmap repeated from the DC's origin. A monochrome
// pattern takes the DC's text colour for its 0 bits and its background
// colour for its 1 bits, as GDI's do.
#include "device_context.h"
#include "dib_section.h"

namespace win32::ui {

bool patternBrushFor(const DeviceContext& context, HBRUSH brush, QBrush& result) {
    const GdiObject* object = findGdiObject(reinterpret_cast<HGDIOBJ>(brush), OBJ_BRUSH);
    if (!object || object->style != BS_PATTERN || !object->image) return false;
    QImage texture = object->image->convertToFormat(QImage::Format_RGB32);
    if (object->monochrome) {
        const QRgb zero = qcolor(context.textColor).rgb(), one = qcolor(context.backColor).rgb();
        for (int y = 0; y < texture.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(texture.scanLine(y));
            for (int x = 0; x < texture.width(); ++x) line[x] = (line[x] & 0xFFFFFF) == 0xFFFFFF ? one : zero;
        }
    }
    result = QBrush(texture);
    return true;
}

}  // namespace win32::ui

using namespace win32::ui;

extern "C" HBRUSH CreatePatternBrush(HBITMAP bitmap) {
    GdiObject* source = findGdiObject(reinterpret_cast<HGDIOBJ>(bitmap), OBJ_BITMAP);
    if (!source || !source->image) return nullptr;
    if (source->dib) {
        source->dib->flushBits();
        source->dib->refreshImage();
    }
    auto object = std::make_shared<GdiObject>();
    object->type = OBJ_BRUSH;
    object->style = BS_PATTERN;
    object->image = std::make_shared<QImage>(source->image->copy());
    object->monochrome = source->monochrome || (source->dib && source->dib->header.biBitCount == 1);
    return reinterpret_cast<HBRUSH>(addGdiObject(object));
}
