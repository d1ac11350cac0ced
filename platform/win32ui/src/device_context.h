// GDI objects and device contexts behind their handles.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRegion>
#include <QTransform>
#include <QPainter>
#include <memory>
#include <vector>

#include "win32ui/gdi.h"
#include "win32ui/gdi_dib.h"
#include "window_surface.h"

namespace win32::ui {

struct GdiObject {
    DWORD type = 0;          // OBJ_PEN, OBJ_BRUSH, OBJ_FONT, OBJ_BITMAP
    COLORREF color = 0;      // pens and brushes
    int style = 0;           // pen style or brush style
    int width = 1;           // pen width
    int endCap = -1;         // geometric pens: PS_ENDCAP_ROUND, _SQUARE or _FLAT
    int hatch = 0;           // hatch brushes
    LOGFONT font{};          // fonts
    std::shared_ptr<QImage> image;  // bitmaps
    bool stock = false;
    HDC selectedInto = nullptr;     // a bitmap lives in one memory DC at a time
    std::shared_ptr<struct DibSection> dib;  // DIB sections: the Windows-layout bits
    bool monochrome = false;                 // a 1-bit device-dependent bitmap
    std::vector<PALETTEENTRY> palette;       // palettes
    QRegion region;                          // regions
};

struct DeviceContext {
    HWND window = nullptr;
    QPainter* painter = nullptr;   // null for a memory DC without a bitmap
    std::unique_ptr<QPainter> ownPainter;
    std::shared_ptr<QImage> surface;  // the image drawn on, when it is one
    bool memory = false;
    // A DC on a window's picture outside its paint event: releasing it shows
    // the drawing, and what it changed over the children goes to their mask.
    bool presentOnRelease = false;
    ChildAreaSnapshot childAreas;
    HBITMAP bitmap = nullptr;
    HPEN pen = nullptr;
    HBRUSH brush = nullptr;
    HFONT font = nullptr;
    COLORREF textColor = 0;
    COLORREF backColor = 0xFFFFFF;
    int backMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    UINT textAlign = 0;
    QPoint position;
    int stretchMode = BLACKONWHITE;
    HPALETTE palette = nullptr;
    // The mapping of logical units onto device pixels (MM_TEXT: one to one).
    struct Mapping {
        int mode = MM_TEXT;
        QPoint windowOrg, viewportOrg;
        QSize windowExt{1, 1}, viewportExt{1, 1};
    } mapping;
    // Whether the painter carries the mapping as its world transform.
    bool mappingApplied = false;
    std::shared_ptr<struct PrintJob> printJob;  // printer DCs
    struct Saved {
        HPEN pen;
        HBRUSH brush;
        HFONT font;
        COLORREF textColor, backColor;
        int backMode, rop2;
        UINT textAlign;
        QPoint position;
        Mapping mapping;
    };
    std::vector<Saved> saved;
};

GdiObject* findGdiObject(HGDIOBJ handle);
HGDIOBJ addGdiObject(std::shared_ptr<GdiObject> object);
GdiObject* findGdiObject(HGDIOBJ handle, DWORD type);
DeviceContext* findDC(HDC handle);

int printerDeviceCaps(const DeviceContext& context, int index);

// A DC over a painter that somebody else owns (a paint event, owner drawing).
// Replaces the DC's clip by the region (null: no clip); the region's
// complexity, or RGN_ERROR.
int selectClipRegion(DeviceContext& context, HRGN region);

HDC createPainterDC(QPainter* painter, HWND window);

// Logical to device units of the DC's mapping, and whether it is other than
// one to one.
QTransform mappingTransform(const DeviceContext& context);
bool isMapped(const DeviceContext& context);
// Gives the DC's painter the mapping (or takes it away again); called
// whenever the mapping or the painter changes.
void applyMapping(DeviceContext& context);
void releasePainterDC(HDC dc);

QColor qcolor(COLORREF color);
QFont qfontOf(HFONT font);
const LOGFONT& logFontOf(HFONT font);
UINT codePageOfFont(HFONT font);
// The colour of a brush handle, also of a system-colour one (COLOR_x + 1).
bool brushColor(HBRUSH brush, QColor& color);
// The brush of a pattern brush handle, in the DC's colours; false for others.
bool patternBrushFor(const DeviceContext& context, HBRUSH brush, QBrush& result);

}  // namespace win32::ui
