// GDI objects: pens, brushes, fonts and bitmaps in one handle table, stock
// objects and the system colours.
#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "device_context.h"
#include "dib_section.h"
#include "system_procedures.h"
#include "text_convert.h"

namespace win32::ui {
namespace {

// Owns the GDI objects by handle. The mutex guards both the map and the counter. Handles start at
// 0x100004 and rise in steps of 4, well clear of the small values that brushColor reads as system
// colour numbers.
struct ObjectTable {
    std::mutex mutex;
    std::map<ULONG_PTR, std::shared_ptr<GdiObject>> objects;
    ULONG_PTR next = 0x100000;
};

// The table is created on first use and never destroyed, so handles can still be looked up or
// deleted while other static objects are being torn down.
ObjectTable& objects() {
    static auto* table = new ObjectTable;
    return *table;
}

// Taking the number and inserting the object happen under one lock, so two threads cannot receive
// the same handle. The lock is not recursive: a caller must not already hold it.
HGDIOBJ addObject(std::shared_ptr<GdiObject> object) {
    ObjectTable& t = objects();
    std::lock_guard lock(t.mutex);
    const ULONG_PTR handle = (t.next += 4);
    t.objects.emplace(handle, std::move(object));
    return reinterpret_cast<HGDIOBJ>(handle);
}

// Covers pens and brushes, which share these fields; the width matters for pens only. Extra fields
// such as hatch or endCap are set by the caller afterwards through findGdiObject.
HGDIOBJ makeObject(DWORD type, COLORREF color, int style, int width = 1) {
    auto object = std::make_shared<GdiObject>();
    object->type = type;
    object->color = color;
    object->style = style;
    object->width = width;
    return addObject(object);
}

// The classic Windows colour scheme, so drawings do not depend on the Qt style.
constexpr COLORREF systemColors[] = {
    RGB(192, 192, 192), RGB(0, 128, 128),   RGB(0, 0, 128),     RGB(128, 128, 128), RGB(192, 192, 192),
    RGB(255, 255, 255), RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(255, 255, 255),
    RGB(192, 192, 192), RGB(192, 192, 192), RGB(128, 128, 128), RGB(0, 0, 128),     RGB(255, 255, 255),
    RGB(192, 192, 192), RGB(128, 128, 128), RGB(128, 128, 128), RGB(0, 0, 0),       RGB(192, 192, 192),
    RGB(255, 255, 255), RGB(0, 0, 0),       RGB(223, 223, 223), RGB(0, 0, 0),       RGB(255, 255, 225),
};

LOGFONT defaultLogFont(int height, const char* face, BYTE pitch) {
    LOGFONT font{};
    font.lfHeight = height;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfPitchAndFamily = pitch;
    // The structure was zeroed and at most LF_FACESIZE - 1 characters are copied, so the name
    // stays terminated even when it is cut short.
    std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    return font;
}

// The twenty static colours of the default palette.
std::vector<PALETTEENTRY> defaultPaletteEntries() {
    static constexpr BYTE colours[20][3] = {
        {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
        {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
        {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
        {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
    std::vector<PALETTEENTRY> entries;
    for (const auto& c : colours) entries.push_back(PALETTEENTRY{c[0], c[1], c[2], 0});
    return entries;
}

// Builds a new object on each call; GetStockObject is what makes each index yield one lasting
// handle. The stock flag stops DeleteObject from removing it. An unknown index returns null before
// anything enters the table.
HGDIOBJ makeStock(int index) {
    auto object = std::make_shared<GdiObject>();
    object->stock = true;
    switch (index) {
    case WHITE_BRUSH: object->type = OBJ_BRUSH; object->color = RGB(255, 255, 255); break;
    case LTGRAY_BRUSH: object->type = OBJ_BRUSH; object->color = RGB(192, 192, 192); break;
    case GRAY_BRUSH: object->type = OBJ_BRUSH; object->color = RGB(128, 128, 128); break;
    case DKGRAY_BRUSH: object->type = OBJ_BRUSH; object->color = RGB(64, 64, 64); break;
    case BLACK_BRUSH: object->type = OBJ_BRUSH; object->color = 0; break;
    case NULL_BRUSH: object->type = OBJ_BRUSH; object->style = BS_NULL; break;
    case WHITE_PEN: object->type = OBJ_PEN; object->color = RGB(255, 255, 255); break;
    case BLACK_PEN: object->type = OBJ_PEN; object->color = 0; break;
    case NULL_PEN: object->type = OBJ_PEN; object->style = PS_NULL; break;
    case DEFAULT_PALETTE: object->type = OBJ_PAL; object->palette = defaultPaletteEntries(); break;
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case SYSTEM_FIXED_FONT: object->type = OBJ_FONT; object->font = defaultLogFont(-13, "Monospace", FIXED_PITCH); break;
    case ANSI_VAR_FONT:
    case DEFAULT_GUI_FONT: object->type = OBJ_FONT; object->font = defaultLogFont(-11, "Sans Serif", VARIABLE_PITCH); break;
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT: object->type = OBJ_FONT; object->font = defaultLogFont(-13, "Sans Serif", VARIABLE_PITCH); object->font.lfWeight = FW_BOLD; break;
    default: return nullptr;
    }
    return addObject(object);
}

}  // namespace

HGDIOBJ addGdiObject(std::shared_ptr<GdiObject> object) { return addObject(std::move(object)); }

// The lock covers the lookup only. The returned pointer is borrowed from the table's reference, so
// it must not be kept beyond a DeleteObject of the same handle.
GdiObject* findGdiObject(HGDIOBJ handle) {
    ObjectTable& t = objects();
    std::lock_guard lock(t.mutex);
    const auto found = t.objects.find(reinterpret_cast<ULONG_PTR>(handle));
    return found == t.objects.end() ? nullptr : found->second.get();
}

// Also returns null when the handle exists but names another kind of object, so callers can treat
// a wrong handle like an unknown one.
GdiObject* findGdiObject(HGDIOBJ handle, DWORD type) {
    GdiObject* object = findGdiObject(handle);
    return object && object->type == type ? object : nullptr;
}

QColor qcolor(COLORREF color) { return QColor(GetRValue(color), GetGValue(color), GetBValue(color)); }

// Resolves a brush to a single colour; a hatched brush yields its hatch colour. False means there
// is nothing to fill with, either a null brush or an unknown handle, and color is then left
// untouched.
bool brushColor(HBRUSH brush, QColor& color) {
    const auto value = reinterpret_cast<ULONG_PTR>(brush);
    // Win32 lets a system colour index plus one stand in for a brush handle. COLOR_WINDOW + 1 is
    // 6, which reads systemColors[5], white. The offset keeps index 0 distinct from a null handle.
    if (value >= 1 && value <= std::size(systemColors)) {
        color = qcolor(systemColors[value - 1]);
        return true;
    }
    const GdiObject* object = findGdiObject(reinterpret_cast<HGDIOBJ>(brush), OBJ_BRUSH);
    if (!object || object->style == BS_NULL) return false;
    color = qcolor(object->color);
    return true;
}

// Never fails: a null, deleted or non-font handle gives the shared fallback. Otherwise the
// reference points into the font object and lasts only as long as that object does.
const LOGFONT& logFontOf(HFONT font) {
    if (const GdiObject* object = findGdiObject(reinterpret_cast<HGDIOBJ>(font), OBJ_FONT)) return object->font;
    static const LOGFONT fallback = defaultLogFont(-11, "Sans Serif", VARIABLE_PITCH);
    return fallback;
}

namespace {

QFont buildQFont(const LOGFONT& lf) {
    // One byte longer than the field and zeroed, so the copy is terminated even if lfFaceName
    // fills its whole array.
    char face[LF_FACESIZE + 1] = {};
    std::memcpy(face, lf.lfFaceName, LF_FACESIZE);
    QFont font(face[0] ? toQString(face) : QStringLiteral("Sans Serif"));
    // A negative height is the character height, a positive one the cell height.
    int pixels = 11;
    if (lf.lfHeight < 0) pixels = -lf.lfHeight;
    else if (lf.lfHeight > 0) pixels = std::max(1, MulDiv(lf.lfHeight, 7, 8));
    font.setPixelSize(std::clamp(pixels, 1, 2000));
    // A weight of 0 means that the caller does not care, and leaves QFont's own default in place.
    if (lf.lfWeight > 0) font.setWeight(static_cast<QFont::Weight>(std::clamp<LONG>(lf.lfWeight, 1, 1000)));
    font.setItalic(lf.lfItalic);
    font.setUnderline(lf.lfUnderline);
    font.setStrikeOut(lf.lfStrikeOut);
    // The two low bits hold the pitch; the bits above them hold the font family and must be masked
    // off before the comparison.
    if ((lf.lfPitchAndFamily & 0x3) == FIXED_PITCH) font.setFixedPitch(true);
    if (lf.lfQuality == NONANTIALIASED_QUALITY || lf.lfQuality == DRAFT_QUALITY)
        font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

// The fields of a LOGFONT that buildQFont reads.
bool sameQFontFields(const LOGFONT& a, const LOGFONT& b) {
    return a.lfHeight == b.lfHeight && a.lfWeight == b.lfWeight && a.lfItalic == b.lfItalic &&
           a.lfUnderline == b.lfUnderline && a.lfStrikeOut == b.lfStrikeOut &&
           a.lfPitchAndFamily == b.lfPitchAndFamily && a.lfQuality == b.lfQuality &&
           std::memcmp(a.lfFaceName, b.lfFaceName, sizeof a.lfFaceName) == 0;
}

}  // namespace

// Text drawing asks for the font of every string. A QFont made once keeps the
// font engine it resolved, which a fresh one looks up again each time. Kept
// per thread: a QFont's engine belongs to the thread that resolved it.
QFont qfontOf(HFONT handle) {
    // Keyed by the font's fields rather than by its handle, so fonts created again with the same
    // settings find the existing entry, and deleting a handle leaves no stale one behind.
    struct Entry {
        LOGFONT fields;
        QFont font;
    };
    constexpr std::size_t kCachedFonts = 16;
    thread_local std::vector<Entry> cache;
    const LOGFONT& lf = logFontOf(handle);
    for (const Entry& entry : cache)
        if (sameQFontFields(entry.fields, lf)) return entry.font;
    // Drops the entry that was added first, not the one used least recently, and does so before
    // the insertion so that the cache never exceeds 16 entries.
    if (cache.size() == kCachedFonts) cache.erase(cache.begin());
    cache.push_back(Entry{lf, buildQFont(lf)});
    // The copy shares its data with the cached QFont, which is how the resolved engine carries
    // over to the caller.
    return cache.back().font;
}

// A null or unknown font goes through the fallback LOGFONT, whose DEFAULT_CHARSET leads to CP_ACP.
// A charset without a known code page, reported as 0, ends there as well.
UINT codePageOfFont(HFONT font) {
    const BYTE charset = logFontOf(font).lfCharSet;
    if (charset == ANSI_CHARSET || charset == DEFAULT_CHARSET) return CP_ACP;
    const UINT codePage = codePageOfCharset(charset);
    return codePage ? codePage : CP_ACP;
}

void applyFontToWidget(Window& window) {
    // The handle is checked here because qfontOf would otherwise supply the fallback font and
    // replace the one the widget already has.
    if (window.widget && findGdiObject(reinterpret_cast<HGDIOBJ>(window.font), OBJ_FONT))
        window.widget->setFont(qfontOf(window.font));
}

}  // namespace win32::ui

using namespace win32::ui;

// A width of 0, which Win32 uses for a one-pixel pen, is stored as 1, and so is a negative width.
extern "C" HPEN CreatePen(int style, int width, COLORREF color) {
    return reinterpret_cast<HPEN>(makeObject(OBJ_PEN, color, style, std::max(width, 1)));
}

// Supports solid-brush pens without a custom dash pattern; other requests fail with
// ERROR_INVALID_PARAMETER before an object is made.
extern "C" HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD count, const DWORD* pattern) {
    if (!brush || count || pattern || brush->lbStyle != BS_SOLID) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const int dash = static_cast<int>(style & PS_STYLE_MASK);
    // Pens that are not geometric are one pixel wide here whatever width was passed, and their end
    // cap bits are not looked at.
    if ((style & PS_TYPE_MASK) != PS_GEOMETRIC) return CreatePen(dash, 1, brush->lbColor);
    const DWORD cap = style & PS_ENDCAP_MASK;
    if (cap != PS_ENDCAP_ROUND && cap != PS_ENDCAP_SQUARE && cap != PS_ENDCAP_FLAT) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Clamping happens while the value is still unsigned, so a huge width cannot turn negative in
    // the cast: 0 becomes 1 and 50000 becomes 10000.
    const HGDIOBJ handle = makeObject(OBJ_PEN, brush->lbColor, dash, static_cast<int>(std::clamp<DWORD>(width, 1, 10000)));
    // The object is already in the table, but its handle has not been returned yet, so no caller
    // can be using it while the cap is set.
    findGdiObject(handle)->endCap = static_cast<int>(cap);
    return reinterpret_cast<HPEN>(handle);
}

extern "C" HBRUSH CreateSolidBrush(COLORREF color) { return reinterpret_cast<HBRUSH>(makeObject(OBJ_BRUSH, color, BS_SOLID)); }

extern "C" HBRUSH CreateHatchBrush(int hatch, COLORREF color) {
    const HGDIOBJ handle = makeObject(OBJ_BRUSH, color, BS_HATCHED);
    findGdiObject(handle)->hatch = hatch;
    return reinterpret_cast<HBRUSH>(handle);
}

extern "C" HBRUSH CreateBrushIndirect(const LOGBRUSH* brush) {
    if (!brush) return nullptr;
    // Hatched brushes take the other route because makeObject has no parameter for the hatch
    // pattern.
    if (brush->lbStyle == BS_HATCHED) return CreateHatchBrush(static_cast<int>(brush->lbHatch), brush->lbColor);
    return reinterpret_cast<HBRUSH>(makeObject(OBJ_BRUSH, brush->lbColor, static_cast<int>(brush->lbStyle)));
}

extern "C" HFONT CreateFontIndirect(const LOGFONT* font) {
    if (!font) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto object = std::make_shared<GdiObject>();
    object->type = OBJ_FONT;
    object->font = *font;
    // The caller's array may be full without a terminator; the stored copy is always terminated.
    object->font.lfFaceName[LF_FACESIZE - 1] = '\0';
    return reinterpret_cast<HFONT>(addObject(object));
}

extern "C" HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                            DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                            DWORD quality, DWORD pitchAndFamily, LPCSTR faceName) {
    LOGFONT font{height, width, escapement, orientation, weight, static_cast<BYTE>(italic), static_cast<BYTE>(underline),
                 static_cast<BYTE>(strikeOut), static_cast<BYTE>(charSet), static_cast<BYTE>(outPrecision),
                 static_cast<BYTE>(clipPrecision), static_cast<BYTE>(quality), static_cast<BYTE>(pitchAndFamily), {}};
    // A null face name leaves the zeroed field as it is, and buildQFont then picks Sans Serif.
    if (faceName) std::strncpy(font.lfFaceName, faceName, LF_FACESIZE - 1);
    return CreateFontIndirect(&font);
}

// Creates each stock object at its first request and returns the same handle from then on. The
// lock is held across makeStock so that two threads cannot create the same one twice. Since
// makeStock locks the object table in turn, this must not be called with the table's mutex held.
extern "C" HGDIOBJ GetStockObject(int index) {
    static std::mutex mutex;
    static std::map<int, HGDIOBJ> stock;
    std::lock_guard lock(mutex);
    const auto found = stock.find(index);
    if (found != stock.end()) return found->second;
    const HGDIOBJ made = makeStock(index);
    // Failures are not remembered, so an invalid index runs through makeStock again on the next
    // call.
    if (made) stock.emplace(index, made);
    return made;
}

extern "C" BOOL DeleteObject(HGDIOBJ handle) {
    ObjectTable& t = objects();
    std::lock_guard lock(t.mutex);
    const auto found = t.objects.find(reinterpret_cast<ULONG_PTR>(handle));
    if (found == t.objects.end()) return FALSE;
    // Deleting a stock object reports success but leaves it in place, because its handle is shared
    // by the whole process. System colour brushes carry the same flag.
    if (found->second->stock) return TRUE;
    // A bitmap still selected into a DC stays until it is deselected.
    if (found->second->selectedInto) return FALSE;
    // Releases the table's reference and retires the handle; the counter only moves forward, so an
    // old handle does not soon come to name a new object.
    t.objects.erase(found);
    return TRUE;
}

extern "C" DWORD GetObjectType(HGDIOBJ handle) {
    // Device contexts are looked up separately from the object table, so they are tried first.
    if (findDC(reinterpret_cast<HDC>(handle))) return findDC(reinterpret_cast<HDC>(handle))->memory ? OBJ_MEMDC : OBJ_DC;
    const GdiObject* object = findGdiObject(handle);
    return object ? object->type : 0;
}

extern "C" int GetObject(HGDIOBJ handle, int size, LPVOID buffer) {
    const GdiObject* object = findGdiObject(handle);
    if (!object) return 0;
    // Follows the GetObject convention: a null buffer asks for the size needed, a buffer that is
    // too small gives 0 and is not written to, and otherwise the number of bytes copied is
    // returned.
    auto copyOut = [&](const auto& value) {
        if (!buffer) return static_cast<int>(sizeof value);
        if (size < static_cast<int>(sizeof value)) return 0;
        std::memcpy(buffer, &value, sizeof value);
        return static_cast<int>(sizeof value);
    };
    switch (object->type) {
    case OBJ_PEN: return copyOut(LOGPEN{static_cast<UINT>(object->style), POINT{object->width, 0}, object->color});
    case OBJ_BRUSH: return copyOut(LOGBRUSH{static_cast<UINT>(object->style), object->color, static_cast<ULONG_PTR>(object->hatch)});
    case OBJ_FONT: return copyOut(object->font);
    // For a palette the result is its number of entries as a WORD, not the entries themselves; the
    // default palette gives 20.
    case OBJ_PAL: return copyOut(static_cast<WORD>(object->palette.size()));
    case OBJ_BITMAP: {
        // DIB sections are handled first, since they have their own description to return.
        if (object->dib) return dibGetObject(*const_cast<GdiObject*>(object), size, buffer);
        if (object->monochrome)
            return copyOut(BITMAP{0, object->image->width(), object->image->height(), ((object->image->width() + 15) / 16) * 2, 1, 1, nullptr});
        const QImage& image = *object->image;
        return copyOut(BITMAP{0, image.width(), image.height(), image.width() * 4, 1, 32, nullptr});
    }
    default: return 0;
    }
}

extern "C" DWORD GetSysColor(int index) {
    // An index out of range gives 0, which is also black, so the result alone does not reveal a
    // bad index.
    if (index < 0 || index >= static_cast<int>(std::size(systemColors))) return 0;
    return systemColors[index];
}

extern "C" HBRUSH GetSysColorBrush(int index) {
    static std::mutex mutex;
    static std::map<int, HGDIOBJ> brushes;
    if (index < 0 || index >= static_cast<int>(std::size(systemColors))) return nullptr;
    std::lock_guard lock(mutex);
    // Inserts a null entry on the first request for this index, and the reference lets the new
    // handle be stored straight into it.
    HGDIOBJ& brush = brushes[index];
    if (!brush) {
        brush = makeObject(OBJ_BRUSH, systemColors[index], BS_SOLID);
        // Marks the cached brush so that a caller's DeleteObject cannot invalidate the handle that
        // later calls return.
        findGdiObject(brush)->stock = true;
    }
    return reinterpret_cast<HBRUSH>(brush);
}

namespace win32 {

// The image is borrowed from the bitmap object and must not be deleted by the caller. Null means
// that the handle is not a bitmap or that the bitmap holds no image.
const QImage* imageOfBitmap(HBITMAP bitmap) {
    const ui::GdiObject* object = ui::findGdiObject(reinterpret_cast<HGDIOBJ>(bitmap), OBJ_BITMAP);
    return object ? object->image.get() : nullptr;
}

HBITMAP bitmapFromImage(const QImage& image) {
    auto object = std::make_shared<ui::GdiObject>();
    object->type = OBJ_BITMAP;
    // Converts to 32 bits per pixel, which matches the depth and the width * 4 row size that
    // GetObject reports for bitmaps that are neither monochrome nor DIB sections. Any alpha
    // channel is lost.
    object->image = std::make_shared<QImage>(image.convertToFormat(QImage::Format_RGB32));
    return reinterpret_cast<HBITMAP>(ui::addObject(object));
}

}  // namespace win32
