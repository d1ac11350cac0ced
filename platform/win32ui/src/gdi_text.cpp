// Text output and measurement. Byte strings are converted with the code page
// of the selected font's character set.
#include <QFontMetrics>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "device_context.h"
#include "dib_section.h"
#include "raster_fonts.h"
#include "text_convert.h"

namespace win32::ui {
namespace {

// Draws and measures byte strings for a DC, either pixel by pixel from a raster font or through
// Qt's font metrics and painter. TextOut, ExtTextOut without spacing, GetTextExtentPoint32 and
// GetTextMetrics ask rasterFontOf first and fall back to Qt; the other calls use Qt's font
// directly. The drawing calls run beginPictureDrawing before they look at the painter, and return
// their normal result without drawing when none is active. Painter changes sit between save and
// restore, so fonts, clips and rotations don't leak into later calls. With TA_UPDATECP the DC's
// current position replaces the given point and is moved on afterwards.
QString textFor(const DeviceContext& context, LPCSTR text, int length) {
    if (!text || length <= 0) return {};
    return toQString(std::string_view(text, static_cast<std::size_t>(length)), codePageOfFont(context.font));
}

// A negative length means a zero-terminated string, which DrawText accepts. Null text counts as
// empty whatever the length says.
int lengthOf(LPCSTR text, int length) {
    if (!text) return 0;
    return length < 0 ? static_cast<int>(std::strlen(text)) : length;
}

bool rasterFontOf(const DeviceContext& context, RasterChoice& choice) {
    return chooseRasterFont(logFontOf(context.font), choice);
}

// The cast to BYTE matters where char is signed: code 0xE9 would otherwise reach the width lookup
// as -23.
int rasterWidth(const RasterChoice& choice, LPCSTR text, int length) {
    int width = 0;
    for (int i = 0; i < length; ++i) width += choice.Width(static_cast<BYTE>(text[i]));
    return width;
}

// A raster font's text, pixel for pixel from its glyphs (no smoothing, no
// code page: the bytes are the font's codes), placed by the DC's alignment.
void drawRasterLine(DeviceContext& context, const RasterChoice& choice, int x, int y, LPCSTR text, int length,
                    const QRect* clip, bool opaqueBox) {
    // Also the width of the image below, so it must be the sum of the same advances that the glyph
    // loop steps by.
    const int width = rasterWidth(choice, text, length);
    const int height = choice.Height();
    const UINT align = context.textAlign;
    const bool useCurrent = align & TA_UPDATECP;
    if (useCurrent) {
        x = context.position.x();
        y = context.position.y();
    }
    int left = x;
    // TA_CENTER contains the bit of TA_RIGHT, so all its bits are compared, and before TA_RIGHT is
    // tried. At x = 100 and width 31, centred text starts at 85 and right-aligned text at 69.
    if ((align & TA_CENTER) == TA_CENTER) left = x - width / 2;
    else if (align & TA_RIGHT) left = x - width;
    int top = y;
    // TA_BASELINE likewise contains the bit of TA_BOTTOM and has to be tested first. The font's
    // ascent is in unscaled rows, hence scaleY.
    if ((align & TA_BASELINE) == TA_BASELINE) top = y - choice.font->ascent * choice.scaleY;
    else if (align & TA_BOTTOM) top = y - height;
    // An image of no size can't be painted, but the current position below is still updated.
    if (width > 0 && height > 0) {
        QImage line(width, height, QImage::Format_ARGB32);
        const bool opaque = opaqueBox && context.backMode == OPAQUE;
        // Without an opaque background the pixels between the strokes stay transparent, and what
        // is already on the surface shows through.
        line.fill(opaque ? qcolor(context.backColor) : QColor(Qt::transparent));
        const QRgb ink = qcolor(context.textColor).rgba();
        int at = 0;
        for (int i = 0; i < length; ++i) {
            const BYTE code = static_cast<BYTE>(text[i]);
            const int advance = choice.Width(code);
            for (int row = 0; row < height; ++row)
                for (int column = 0; column < advance; ++column)
                    if (choice.Ink(code, column, row)) line.setPixel(at + column, row, ink);
            at += advance;
        }
        QPainter& painter = *context.painter;
        painter.save();
        // Intersecting keeps the clip already selected into the DC and only narrows it; restore
        // brings the old one back.
        if (clip) painter.setClipRect(*clip, Qt::IntersectClip);
        painter.drawImage(QPoint(left, top), line);
        painter.restore();
    }
    // Left-aligned text leaves the position at its right end and right-aligned text at its left
    // end, so the next run joins on: from 100 with width 30, to 130 or to 70. y doesn't change.
    if (useCurrent) context.position.rx() = (align & TA_RIGHT) ? left : left + width;
}

// Draws a line of text with its reference point at (x, y) by the DC's alignment.
void drawLine(DeviceContext& context, int x, int y, const QString& text, const QRect* clip, bool opaqueBox) {
    QPainter& painter = *context.painter;
    const QFont font = qfontOf(context.font);
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(text);
    const UINT align = context.textAlign;
    const bool useCurrent = align & TA_UPDATECP;
    if (useCurrent) {
        x = context.position.x();
        y = context.position.y();
    }
    int left = x;
    // The same bit overlap as in drawRasterLine: the centred and baseline cases must come before
    // the right and bottom ones.
    if ((align & TA_CENTER) == TA_CENTER) left = x - width / 2;
    else if (align & TA_RIGHT) left = x - width;
    int top = y;
    if ((align & TA_BASELINE) == TA_BASELINE) top = y - metrics.ascent();
    else if (align & TA_BOTTOM) top = y - metrics.height();
    painter.save();
    if (clip) painter.setClipRect(*clip, Qt::IntersectClip);
    painter.setFont(font);
    const LONG escapement = logFontOf(context.font).lfEscapement;
    // Escapement is in tenths of a degree counter-clockwise, while QPainter turns clockwise, so
    // 900 becomes -90 degrees. The two translations make the reference point the pivot; without
    // them the text would swing around the origin.
    if (escapement) {
        painter.translate(x, y);
        painter.rotate(-escapement / 10.0);
        painter.translate(-x, -y);
    }
    // Filled after the rotation is set, so the background box turns with the text, and before the
    // text so as not to cover it.
    if (opaqueBox && context.backMode == OPAQUE) painter.fillRect(QRect(left, top, width, metrics.height()), qcolor(context.backColor));
    painter.setPen(qcolor(context.textColor));
    // drawText takes the baseline, not the top, so the ascent is added back.
    painter.drawText(QPoint(left, top + metrics.ascent()), text);
    painter.restore();
    if (useCurrent) context.position.rx() = (align & TA_RIGHT) ? left : left + width;
}

// Draws each character at its own advance from the reference point, which
// the DC's alignment places against the sum of the advances.
BOOL drawSpaced(DeviceContext& context, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT length,
                const int* dx) {
    QPainter& painter = *context.painter;
    const QFont font = qfontOf(context.font);
    const QFontMetrics metrics(font);
    const UINT count = std::min<UINT>(length, 0x7FFFFFF);
    long total = 0;
    // The alignment goes by the caller's advances and not by the font's widths: advances of 10, 12
    // and 8 make 30, and centred text at x = 100 starts at 85. dx must hold one entry for each
    // byte.
    for (UINT i = 0; i < count; ++i) total += dx[i];
    int left = x;
    if ((context.textAlign & TA_CENTER) == TA_CENTER) left = x - static_cast<int>(total / 2);
    else if (context.textAlign & TA_RIGHT) left = x - static_cast<int>(total);
    painter.save();
    QRect box;
    if (rect) box = QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
    if (rect && (options & ETO_OPAQUE)) painter.fillRect(box, qcolor(context.backColor));
    // Set before the characters are drawn, so those that run past the rectangle are cut at its
    // edge.
    if (rect && (options & ETO_CLIPPED)) painter.setClipRect(box, Qt::IntersectClip);
    painter.setFont(font);
    painter.setPen(qcolor(context.textColor));
    const UINT codePage = codePageOfFont(context.font);
    for (UINT i = 0; i < count; ++i) {
        // Each byte is converted by itself, since dx gives an advance for each byte.
        painter.drawText(QPoint(left, y + metrics.ascent()), toQString(std::string_view(text + i, 1), codePage));
        left += dx[i];
    }
    painter.restore();
    return TRUE;
}

// The character of a byte code in the code page.
QString characterOf(UINT code, UINT codePage) {
    // The byte has no terminator after it, so the view is given a length of 1. Codes must fit in a
    // byte; both callers refuse a range that ends above 0xFF.
    const char byte = static_cast<char>(code);
    return toQString(std::string_view(&byte, 1), codePage);
}

// Translates DT_ bits to Qt's alignment and text flags. DT_CENTER | DT_VCENTER | DT_SINGLELINE,
// for example, gives AlignHCenter, AlignVCenter, TextSingleLine and TextShowMnemonic.
int qtFlags(UINT format) {
    int flags = 0;
    if (format & DT_CENTER) flags |= Qt::AlignHCenter;
    else if (format & DT_RIGHT) flags |= Qt::AlignRight;
    else flags |= Qt::AlignLeft;
    // Vertical placement counts only for a single line; with several lines DT_VCENTER and
    // DT_BOTTOM are ignored and the text starts at the top.
    if (format & DT_SINGLELINE) {
        flags |= Qt::TextSingleLine;
        if (format & DT_VCENTER) flags |= Qt::AlignVCenter;
        else if (format & DT_BOTTOM) flags |= Qt::AlignBottom;
        else flags |= Qt::AlignTop;
    } else {
        flags |= Qt::AlignTop;
    }
    if (format & DT_WORDBREAK) flags |= Qt::TextWordWrap;
    if (format & DT_EXPANDTABS) flags |= Qt::TextExpandTabs;
    // Prefix handling is on unless it is switched off: "&File" is shown and measured without its
    // ampersand.
    if (!(format & DT_NOPREFIX)) flags |= Qt::TextShowMnemonic;
    return flags;
}

}  // namespace
}  // namespace win32::ui

using namespace win32::ui;

extern "C" BOOL TextOut(HDC dc, int x, int y, LPCSTR text, int length) {
    DeviceContext* context = findDC(dc);
    if (!context || length < 0) return FALSE;
    beginPictureDrawing(*context);
    // No active painter counts as success; the current position is not moved in that case.
    if (!context->painter || !context->painter->isActive()) return TRUE;
    RasterChoice raster;
    // drawRasterLine reads the bytes directly, so null text must not reach it; on the other route
    // textFor turns null into an empty string.
    if (text && rasterFontOf(*context, raster)) {
        drawRasterLine(*context, raster, x, y, text, length, nullptr, true);
        return TRUE;
    }
    drawLine(*context, x, y, textFor(*context, text, length), nullptr, true);
    return TRUE;
}

extern "C" BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT length, const int* dx) {
    DeviceContext* context = findDC(dc);
    if (!context) return FALSE;
    beginPictureDrawing(*context);
    if (!context->painter || !context->painter->isActive()) return TRUE;
    // Spaced text takes its own path, which fills and clips the rectangle itself, so this has to
    // come before the fill below.
    if (dx && text && length > 0) return drawSpaced(*context, x, y, options, rect, text, length, dx);
    QRect box;
    if (rect) box = QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
    if (rect && (options & ETO_OPAQUE)) context->painter->fillRect(box, qcolor(context->backColor));
    const int count = static_cast<int>(std::min<UINT>(length, 0x7FFFFFF));
    RasterChoice raster;
    if (text && rasterFontOf(*context, raster)) {
        // With ETO_OPAQUE the rectangle's fill serves as the background, so the line is told not
        // to paint a box of its own. The clip is passed only when a rectangle was given.
        drawRasterLine(*context, raster, x, y, text, count, rect && (options & ETO_CLIPPED) ? &box : nullptr,
                       !(options & ETO_OPAQUE));
        return TRUE;
    }
    drawLine(*context, x, y, textFor(*context, text, count), rect && (options & ETO_CLIPPED) ? &box : nullptr,
             !(options & ETO_OPAQUE));
    return TRUE;
}

// Lays text out in a rectangle and returns its height. Measuring comes first and needs no painter,
// so the height is also returned when nothing can be drawn.
extern "C" int DrawText(HDC dc, LPCSTR text, int length, LPRECT rect, UINT format) {
    DeviceContext* context = findDC(dc);
    if (!context || !rect) return 0;
    const QString string = textFor(*context, text, lengthOf(text, length));
    const QFont font = qfontOf(context->font);
    const QFontMetrics metrics(font);
    const QRect area(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
    const int flags = qtFlags(format);
    const QRect needed = metrics.boundingRect(area, flags, string);
    // The height is the lines times the font's height, as the system gives
    // it: Qt's box adds the leading between lines, which faces with a
    // leading would otherwise count into the measure.
    const int lines = std::max(1, static_cast<int>(std::lround(double(needed.height()) / std::max(1, metrics.lineSpacing()))));
    // With a font height of 16 and a line spacing of 20, a box 56 high is 2.8 spacings, rounded to
    // 3 lines, and gives 48. Empty text still measures one line.
    const int height = string.isEmpty() ? metrics.height() : lines * metrics.height();
    // Only measures: right and bottom are moved to fit the text, left and top stay, and the
    // painter is not touched.
    if (format & DT_CALCRECT) {
        rect->right = rect->left + needed.width();
        rect->bottom = rect->top + height;
        return height;
    }
    beginPictureDrawing(*context);
    if (!context->painter || !context->painter->isActive()) return height;
    QPainter& painter = *context->painter;
    painter.save();
    // Set before the background is filled, so the fill is held to the rectangle as well.
    if (!(format & DT_NOCLIP)) painter.setClipRect(area, Qt::IntersectClip);
    painter.setFont(font);
    // Covers the box that the text takes up, not the whole rectangle.
    if (context->backMode == OPAQUE) painter.fillRect(needed, qcolor(context->backColor));
    painter.setPen(qcolor(context->textColor));
    painter.drawText(area, flags, string);
    painter.restore();
    return height;
}

extern "C" BOOL GetTextExtentPoint32(HDC dc, LPCSTR text, int length, LPSIZE size) {
    const DeviceContext* context = findDC(dc);
    if (!context || !size || length < 0) return FALSE;
    RasterChoice raster;
    // Uses the same width sum and height as drawRasterLine, so a caller that places text by this
    // size agrees with what is drawn.
    if (rasterFontOf(*context, raster)) {
        *size = SIZE{text ? rasterWidth(raster, text, length) : 0, raster.Height()};
        return TRUE;
    }
    const QFontMetrics metrics(qfontOf(context->font));
    const QString string = textFor(*context, text, length);
    *size = SIZE{metrics.horizontalAdvance(string), metrics.height()};
    return TRUE;
}

extern "C" BOOL GetTextMetrics(HDC dc, LPTEXTMETRIC tm) {
    const DeviceContext* context = findDC(dc);
    if (!context || !tm) return FALSE;
    RasterChoice raster;
    if (rasterFontOf(*context, raster)) {
        const LOGFONT& lf = logFontOf(context->font);
        *tm = TEXTMETRIC{};
        tm->tmHeight = raster.Height();
        tm->tmAscent = raster.font->ascent * raster.scaleY;
        // Taken as the remainder, so ascent and descent always add up to the height: a scaled
        // height of 26 with an ascent of 11 * 2 = 22 leaves 4.
        tm->tmDescent = tm->tmHeight - tm->tmAscent;
        tm->tmAveCharWidth = raster.font->averageWidth * raster.scaleX;
        tm->tmMaxCharWidth = raster.font->maximumWidth * raster.scaleX;
        tm->tmWeight = FW_NORMAL;
        tm->tmDigitizedAspectX = tm->tmDigitizedAspectY = 96;
        tm->tmFirstChar = static_cast<BYTE>(raster.font->first);
        tm->tmLastChar = static_cast<BYTE>(raster.font->last);
        tm->tmDefaultChar = static_cast<BYTE>(raster.font->defaultChar);
        tm->tmBreakChar = 0x20;
        tm->tmPitchAndFamily = static_cast<BYTE>(lf.lfPitchAndFamily & 0xF0);
        tm->tmCharSet = raster.font->charSet;
        return TRUE;
    }
    const QFont font = qfontOf(context->font);
    const QFontMetrics metrics(font);
    const LOGFONT& lf = logFontOf(context->font);
    *tm = TEXTMETRIC{};
    tm->tmHeight = metrics.height();
    tm->tmAscent = metrics.ascent();
    tm->tmDescent = metrics.descent();
    // The part of the height beyond the font's pixel size: 19 for a 16-pixel font gives 3. It is
    // held at 0 when the height is the smaller.
    tm->tmInternalLeading = std::max(0, metrics.height() - font.pixelSize());
    tm->tmExternalLeading = std::max(0, metrics.leading());
    tm->tmAveCharWidth = metrics.averageCharWidth();
    tm->tmMaxCharWidth = metrics.maxWidth();
    // A weight of 0 in LOGFONT means no preference, so the normal weight is reported for it.
    tm->tmWeight = lf.lfWeight ? lf.lfWeight : FW_NORMAL;
    tm->tmDigitizedAspectX = tm->tmDigitizedAspectY = 96;
    tm->tmFirstChar = 0x20;
    tm->tmLastChar = 0xFF;
    tm->tmDefaultChar = 0x1F;
    tm->tmBreakChar = 0x20;
    tm->tmItalic = lf.lfItalic;
    tm->tmUnderlined = lf.lfUnderline;
    tm->tmStruckOut = lf.lfStrikeOut;
    // The low bit set means a variable pitch; TrueType and vector bits as Windows reports them.
    tm->tmPitchAndFamily = static_cast<BYTE>((font.fixedPitch() ? 0 : 0x01) | 0x06 | (lf.lfPitchAndFamily & 0xF0));
    tm->tmCharSet = lf.lfCharSet;
    return TRUE;
}

extern "C" BOOL GetCharABCWidths(HDC dc, UINT first, UINT last, LPABC widths) {
    const DeviceContext* context = findDC(dc);
    // These bounds keep every code within one byte and the index from 0 to last - first; the
    // caller's array needs last - first + 1 entries.
    if (!context || !widths || last < first || last > 0xFF) return FALSE;
    const QFontMetrics metrics(qfontOf(context->font));
    const UINT codePage = codePageOfFont(context->font);
    for (UINT code = first; code <= last; ++code) {
        const QString character = characterOf(code, codePage);
        // A code that converts to nothing is measured as a space, so its entry is still filled.
        const QChar glyph = character.isEmpty() ? QChar(u' ') : character.at(0);
        const int a = metrics.leftBearing(glyph);
        const int c = metrics.rightBearing(glyph);
        const int advance = metrics.horizontalAdvance(glyph);
        // The three parts add up to the advance: 10 with bearings of 1 and -1 gives a middle of
        // 10. The middle is unsigned, so a negative remainder is held at 0 and can't wrap round to
        // a huge width.
        widths[code - first] = ABC{a, static_cast<UINT>(std::max(0, advance - a - c)), c};
    }
    return TRUE;
}

namespace {

// A character's advance as a text of that one character measures. A printed
// character alone takes the font's glyph advance straight, which is the same
// figure without laying out a text for it (a report measures a style's whole
// range whenever it selects one); controls, format characters and marks,
// which the layout gives no width or their own, go through the layout.
int advanceOf(const QFontMetrics& metrics, const QString& character) {
    // An empty string or one of several UTF-16 units has no single QChar to look up, so it is
    // measured as text.
    if (character.size() != 1) return metrics.horizontalAdvance(character);
    const QChar glyph = character.at(0);
    switch (glyph.category()) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_NotAssigned:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return metrics.horizontalAdvance(character);
    default:
        return metrics.horizontalAdvance(glyph);
    }
}

}  // namespace

extern "C" BOOL GetCharWidth(HDC dc, UINT first, UINT last, int* widths) {
    const DeviceContext* context = findDC(dc);
    if (!context || !widths || last < first || last > 0xFF) return FALSE;
    const QFontMetrics metrics(qfontOf(context->font));
    const UINT codePage = codePageOfFont(context->font);
    // Codes are converted one at a time, so the widths leave out kerning between neighbours.
    for (UINT code = first; code <= last; ++code) widths[code - first] = advanceOf(metrics, characterOf(code, codePage));
    return TRUE;
}

extern "C" int SelectClipRgn(HDC dc, HRGN region) {
    DeviceContext* context = findDC(dc);
    if (!context) return RGN_ERROR;
    // A null region is passed on as well: it switches clipping off and returns NULLREGION.
    return selectClipRegion(*context, region);
}
