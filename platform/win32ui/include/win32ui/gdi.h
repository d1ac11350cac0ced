// GDI over QPainter: device contexts, pens, brushes, fonts, bitmaps, text and
// shapes. An HDC wraps a QPainter on the picture a self-painted window keeps
// (BeginPaint during WM_PAINT, and GetDC outside it, whose drawing stays until
// the area is painted again), on a control that Qt draws (BeginPaint only), on
// a bitmap selected into a memory DC, or on a scratch image whose drawing is
// not kept (the screen, a Qt-drawn control's GetDC). Bitmaps are QImages,
// fonts QFonts. Shapes are drawn without antialiasing, so the same calls give
// the same pixels.
#pragma once

#include "platform_win32ui_export.h"
#include "win32/bitmapinfo.h"
#include "win32/codepage.h"
#include "win32/types.h"
#include "win32ui/geometry.h"
#include "win32ui/window.h"

struct HDC__;
using HDC = HDC__*;
struct HGDIOBJ__;
using HGDIOBJ = HGDIOBJ__*;
struct HPEN__;
using HPEN = HPEN__*;
struct HBRUSH__;
using HBRUSH = HBRUSH__*;
struct HFONT__;
using HFONT = HFONT__*;
struct HBITMAP__;
using HBITMAP = HBITMAP__*;
struct HRGN__;
using HRGN = HRGN__*;
struct HPALETTE__;
using HPALETTE = HPALETTE__*;

using COLORREF = DWORD;
#define RGB(r, g, b) ((COLORREF)(((BYTE)(r) | ((WORD)((BYTE)(g)) << 8)) | (((DWORD)(BYTE)(b)) << 16)))
#define GetRValue(rgb) (LOBYTE(rgb))
#define GetGValue(rgb) (LOBYTE(((WORD)(rgb)) >> 8))
#define GetBValue(rgb) (LOBYTE((rgb) >> 16))
#define CLR_INVALID 0xFFFFFFFF

#define LF_FACESIZE 32
#pragma pack(push, 1)
struct LOGFONT {
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    CHAR lfFaceName[LF_FACESIZE];
};
struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};
struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};
#pragma pack(pop)
static_assert(sizeof(LOGFONT) == 60 && sizeof(RGBQUAD) == 4);
using LPLOGFONT = LOGFONT*;

// Windows lays this one out with natural alignment (53 bytes + 3 padding).
struct TEXTMETRIC {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
};
static_assert(sizeof(TEXTMETRIC) == 56);
using LPTEXTMETRIC = TEXTMETRIC*;

// GetObject of a bitmap; holds a pointer, so it never enters a record.
struct BITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;
};

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};
using LPPAINTSTRUCT = PAINTSTRUCT*;

struct LOGPEN {
    UINT lopnStyle;
    POINT lopnWidth;
    COLORREF lopnColor;
};
struct LOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    ULONG_PTR lbHatch;
};

#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_BOLD 700
#define FW_HEAVY 900
#define OUT_DEFAULT_PRECIS 0
#define OUT_TT_PRECIS 4
#define OUT_DEVICE_PRECIS 5
#define CLIP_DEFAULT_PRECIS 0
#define DEFAULT_QUALITY 0
#define DRAFT_QUALITY 1
#define PROOF_QUALITY 2
#define NONANTIALIASED_QUALITY 3
#define ANTIALIASED_QUALITY 4
#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
#define FF_DONTCARE 0x00
#define FF_ROMAN 0x10
#define FF_SWISS 0x20
#define FF_MODERN 0x30

// Pens and brushes.
#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_DASHDOT 3
#define PS_DASHDOTDOT 4
#define PS_NULL 5
#define PS_INSIDEFRAME 6
// ExtCreatePen: the style's low nibble is one of the above; a geometric pen
// adds its end cap and may be wider than one pixel.
#define PS_STYLE_MASK 0x0000000F
#define PS_ENDCAP_ROUND 0x00000000
#define PS_ENDCAP_SQUARE 0x00000100
#define PS_ENDCAP_FLAT 0x00000200
#define PS_ENDCAP_MASK 0x00000F00
#define PS_COSMETIC 0x00000000
#define PS_GEOMETRIC 0x00010000
#define PS_TYPE_MASK 0x000F0000
#define BS_SOLID 0
#define BS_NULL 1
#define BS_HOLLOW BS_NULL
#define BS_HATCHED 2
#define HS_HORIZONTAL 0
#define HS_VERTICAL 1
#define HS_FDIAGONAL 2
#define HS_BDIAGONAL 3
#define HS_CROSS 4
#define HS_DIAGCROSS 5

// Stock objects.
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define OEM_FIXED_FONT 10
#define ANSI_FIXED_FONT 11
#define ANSI_VAR_FONT 12
#define SYSTEM_FONT 13
#define DEVICE_DEFAULT_FONT 14
#define DEFAULT_PALETTE 15
#define SYSTEM_FIXED_FONT 16
#define DEFAULT_GUI_FONT 17

// GetObjectType.
#define OBJ_PEN 1
#define OBJ_BRUSH 2
#define OBJ_DC 3
#define OBJ_FONT 6
#define OBJ_BITMAP 7
#define OBJ_REGION 8
#define OBJ_MEMDC 10

// Background modes and raster operations.
#define TRANSPARENT 1
#define OPAQUE 2
#define R2_BLACK 1
#define R2_NOT 6
#define R2_XORPEN 7
#define R2_COPYPEN 13
#define R2_WHITE 16
#define SRCCOPY 0x00CC0020
#define SRCPAINT 0x00EE0086
#define SRCAND 0x008800C6
#define SRCINVERT 0x00660046
#define NOTSRCCOPY 0x00330008
#define PATCOPY 0x00F00021
#define PATINVERT 0x005A0049
#define DSTINVERT 0x00550009
#define BLACKNESS 0x00000042
#define WHITENESS 0x00FF0062
#define BLACKONWHITE 1
#define WHITEONBLACK 2
#define COLORONCOLOR 3
#define HALFTONE 4

// Text alignment (SetTextAlign) and DrawText formats.
#define TA_LEFT 0
#define TA_RIGHT 2
#define TA_CENTER 6
#define TA_TOP 0
#define TA_BOTTOM 8
#define TA_BASELINE 24
#define TA_UPDATECP 1
#define DT_TOP 0x00000000
#define DT_LEFT 0x00000000
#define DT_CENTER 0x00000001
#define DT_RIGHT 0x00000002
#define DT_VCENTER 0x00000004
#define DT_BOTTOM 0x00000008
#define DT_WORDBREAK 0x00000010
#define DT_SINGLELINE 0x00000020
#define DT_EXPANDTABS 0x00000040
#define DT_NOCLIP 0x00000100
#define DT_CALCRECT 0x00000400
#define DT_NOPREFIX 0x00000800
#define DT_END_ELLIPSIS 0x00008000
#define ETO_OPAQUE 0x0002
#define ETO_CLIPPED 0x0004

// System colours.
#define COLOR_SCROLLBAR 0
#define COLOR_BACKGROUND 1
#define COLOR_ACTIVECAPTION 2
#define COLOR_INACTIVECAPTION 3
#define COLOR_MENU 4
#define COLOR_WINDOW 5
#define COLOR_WINDOWFRAME 6
#define COLOR_MENUTEXT 7
#define COLOR_WINDOWTEXT 8
#define COLOR_CAPTIONTEXT 9
#define COLOR_ACTIVEBORDER 10
#define COLOR_INACTIVEBORDER 11
#define COLOR_APPWORKSPACE 12
#define COLOR_HIGHLIGHT 13
#define COLOR_HIGHLIGHTTEXT 14
#define OBM_SIZE 32766

#define COLOR_BTNFACE 15
#define COLOR_BTNSHADOW 16
#define COLOR_GRAYTEXT 17
#define COLOR_BTNTEXT 18
#define COLOR_INACTIVECAPTIONTEXT 19
#define COLOR_BTNHIGHLIGHT 20
#define COLOR_3DDKSHADOW 21
#define COLOR_3DLIGHT 22
#define COLOR_INFOTEXT 23
#define COLOR_INFOBK 24
#define COLOR_3DFACE COLOR_BTNFACE
#define COLOR_3DSHADOW COLOR_BTNSHADOW
#define COLOR_3DHIGHLIGHT COLOR_BTNHIGHLIGHT

// GetDeviceCaps.
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define NUMCOLORS 24
#define LOGPIXELSX 88
#define LOGPIXELSY 90
#define RASTERCAPS 38
// A printer's whole paper and where its printable area starts on it.
#define PHYSICALWIDTH 110
#define PHYSICALHEIGHT 111
#define PHYSICALOFFSETX 112
#define PHYSICALOFFSETY 113
#define RC_PALETTE 0x0100

// DrawEdge.
#define BDR_RAISEDOUTER 0x0001
#define BDR_SUNKENOUTER 0x0002
#define BDR_RAISEDINNER 0x0004
#define BDR_SUNKENINNER 0x0008
#define EDGE_RAISED (BDR_RAISEDOUTER | BDR_RAISEDINNER)
#define EDGE_SUNKEN (BDR_SUNKENOUTER | BDR_SUNKENINNER)
#define BF_LEFT 0x0001
#define BF_TOP 0x0002
#define BF_RIGHT 0x0004
#define BF_BOTTOM 0x0008
#define BF_RECT (BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM)

// CreateDIBitmap.
#define CBM_INIT 0x04
#define DIB_RGB_COLORS 0

// LoadImage.
#define LR_DEFAULTCOLOR 0x0000
#define LR_MONOCHROME 0x0001
#define LR_LOADFROMFILE 0x0010
#define LR_DEFAULTSIZE 0x0040
#define LR_CREATEDIBSECTION 0x2000
#define LR_SHARED 0x8000

extern "C" {
PLATFORM_WIN32UI_EXPORT HDC BeginPaint(HWND window, LPPAINTSTRUCT paint);
PLATFORM_WIN32UI_EXPORT BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);
PLATFORM_WIN32UI_EXPORT HDC GetDC(HWND window);
PLATFORM_WIN32UI_EXPORT HDC GetWindowDC(HWND window);
PLATFORM_WIN32UI_EXPORT int ReleaseDC(HWND window, HDC dc);
PLATFORM_WIN32UI_EXPORT HDC CreateCompatibleDC(HDC dc);
PLATFORM_WIN32UI_EXPORT BOOL DeleteDC(HDC dc);
PLATFORM_WIN32UI_EXPORT int SaveDC(HDC dc);
PLATFORM_WIN32UI_EXPORT BOOL RestoreDC(HDC dc, int saved);
PLATFORM_WIN32UI_EXPORT int GetDeviceCaps(HDC dc, int index);

PLATFORM_WIN32UI_EXPORT HPEN CreatePen(int style, int width, COLORREF color);
// A geometric pen of the brush's colour (solid brushes), the dash style and
// end cap of the style bits; a cosmetic one is CreatePen's. User dash
// patterns are not kept (count and pattern must be 0, null).
PLATFORM_WIN32UI_EXPORT HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD count,
                                          const DWORD* pattern);
PLATFORM_WIN32UI_EXPORT HBRUSH CreateSolidBrush(COLORREF color);
PLATFORM_WIN32UI_EXPORT HBRUSH CreateHatchBrush(int hatch, COLORREF color);
PLATFORM_WIN32UI_EXPORT HBRUSH CreateBrushIndirect(const LOGBRUSH* brush);
PLATFORM_WIN32UI_EXPORT HFONT CreateFontIndirect(const LOGFONT* font);
PLATFORM_WIN32UI_EXPORT HFONT CreateFont(int height, int width, int escapement, int orientation, int weight,
                                         DWORD italic, DWORD underline, DWORD strikeOut, DWORD charSet,
                                         DWORD outPrecision, DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily,
                                         LPCSTR faceName);
PLATFORM_WIN32UI_EXPORT HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
PLATFORM_WIN32UI_EXPORT HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
PLATFORM_WIN32UI_EXPORT HGDIOBJ GetStockObject(int object);
PLATFORM_WIN32UI_EXPORT HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
PLATFORM_WIN32UI_EXPORT HGDIOBJ GetCurrentObject(HDC dc, UINT type);
PLATFORM_WIN32UI_EXPORT BOOL DeleteObject(HGDIOBJ object);
PLATFORM_WIN32UI_EXPORT int GetObject(HGDIOBJ object, int size, LPVOID buffer);
PLATFORM_WIN32UI_EXPORT DWORD GetObjectType(HGDIOBJ object);

PLATFORM_WIN32UI_EXPORT COLORREF SetTextColor(HDC dc, COLORREF color);
PLATFORM_WIN32UI_EXPORT COLORREF GetTextColor(HDC dc);
PLATFORM_WIN32UI_EXPORT COLORREF SetBkColor(HDC dc, COLORREF color);
PLATFORM_WIN32UI_EXPORT COLORREF GetBkColor(HDC dc);
PLATFORM_WIN32UI_EXPORT int SetBkMode(HDC dc, int mode);
PLATFORM_WIN32UI_EXPORT int GetBkMode(HDC dc);
PLATFORM_WIN32UI_EXPORT int SetROP2(HDC dc, int mode);
PLATFORM_WIN32UI_EXPORT UINT SetTextAlign(HDC dc, UINT align);
PLATFORM_WIN32UI_EXPORT int SetStretchBltMode(HDC dc, int mode);

PLATFORM_WIN32UI_EXPORT BOOL TextOut(HDC dc, int x, int y, LPCSTR text, int length);
PLATFORM_WIN32UI_EXPORT BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT length,
                                        const int* dx);
PLATFORM_WIN32UI_EXPORT int DrawText(HDC dc, LPCSTR text, int length, LPRECT rect, UINT format);
PLATFORM_WIN32UI_EXPORT BOOL GetTextExtentPoint32(HDC dc, LPCSTR text, int length, LPSIZE size);
PLATFORM_WIN32UI_EXPORT BOOL GetTextMetrics(HDC dc, LPTEXTMETRIC metrics);
// The A, B and C widths of the characters first to last (byte codes) in the
// selected font.
struct ABC {
    int abcA;
    UINT abcB;
    int abcC;
};
using LPABC = ABC*;
PLATFORM_WIN32UI_EXPORT BOOL GetCharABCWidths(HDC dc, UINT first, UINT last, LPABC widths);
// The advance widths of the characters first to last (byte codes, in the
// code page of the selected font) in logical units.
PLATFORM_WIN32UI_EXPORT BOOL GetCharWidth(HDC dc, UINT first, UINT last, int* widths);
// SelectClipRgn with a null region removes the clip that IntersectClipRect
// set; a region replaces the clip by a copy of itself, in device units.
#define RGN_ERROR 0
#define NULLREGION 1
#define SIMPLEREGION 2
#define COMPLEXREGION 3
PLATFORM_WIN32UI_EXPORT int SelectClipRgn(HDC dc, HRGN region);
PLATFORM_WIN32UI_EXPORT HRGN CreateRectRgn(int left, int top, int right, int bottom);
PLATFORM_WIN32UI_EXPORT HRGN CreateEllipticRgn(int left, int top, int right, int bottom);
// Combination modes of CombineRgn.
#define RGN_AND 1
#define RGN_OR 2
#define RGN_XOR 3
#define RGN_DIFF 4
#define RGN_COPY 5
// destination = first (mode) second; the second is not read for RGN_COPY.
// The kind of the resulting region, or RGN_ERROR (destination unchanged)
// when a handle names no region or the mode is unknown.
PLATFORM_WIN32UI_EXPORT int CombineRgn(HRGN destination, HRGN first, HRGN second, int mode);
// Mapping modes: MM_TEXT maps logical units one to one onto device pixels
// (every DC starts so); MM_ANISOTROPIC maps the window (origin, extent)
// onto the viewport (origin, extent), each axis on its own. Other modes
// are not offered (SetMapMode answers 0).
#define MM_TEXT 1
#define MM_ANISOTROPIC 8
// The previous mode, 0 for a bad DC or mode.
PLATFORM_WIN32UI_EXPORT int SetMapMode(HDC dc, int mode);
PLATFORM_WIN32UI_EXPORT int GetMapMode(HDC dc);
// Extents and origins, the previous value in `previous` when given. The
// extents count only under MM_ANISOTROPIC; a zero extent is refused.
PLATFORM_WIN32UI_EXPORT BOOL SetWindowExtEx(HDC dc, int x, int y, LPSIZE previous);
PLATFORM_WIN32UI_EXPORT BOOL SetViewportExtEx(HDC dc, int x, int y, LPSIZE previous);
PLATFORM_WIN32UI_EXPORT BOOL SetWindowOrgEx(HDC dc, int x, int y, LPPOINT previous);
PLATFORM_WIN32UI_EXPORT BOOL SetViewportOrgEx(HDC dc, int x, int y, LPPOINT previous);
// Logical to device points and back, by the DC's mapping.
PLATFORM_WIN32UI_EXPORT BOOL LPtoDP(HDC dc, LPPOINT points, int count);
PLATFORM_WIN32UI_EXPORT BOOL DPtoLP(HDC dc, LPPOINT points, int count);
// The part of the ellipse in the rectangle cut off by the radials towards
// the two points, counter-clockwise from the first: Pie closes it through
// the centre, Chord by the straight line between the arc's ends; Arc draws
// only the curve, with the pen.
PLATFORM_WIN32UI_EXPORT BOOL Arc(HDC dc, int left, int top, int right, int bottom, int xr1, int yr1, int xr2, int yr2);
PLATFORM_WIN32UI_EXPORT BOOL Pie(HDC dc, int left, int top, int right, int bottom, int xr1, int yr1, int xr2, int yr2);
PLATFORM_WIN32UI_EXPORT BOOL Chord(HDC dc, int left, int top, int right, int bottom, int xr1, int yr1, int xr2,
                                   int yr2);

PLATFORM_WIN32UI_EXPORT BOOL MoveToEx(HDC dc, int x, int y, LPPOINT previous);
PLATFORM_WIN32UI_EXPORT BOOL LineTo(HDC dc, int x, int y);
PLATFORM_WIN32UI_EXPORT BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
PLATFORM_WIN32UI_EXPORT BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);
PLATFORM_WIN32UI_EXPORT BOOL Polygon(HDC dc, const POINT* points, int count);
PLATFORM_WIN32UI_EXPORT BOOL Polyline(HDC dc, const POINT* points, int count);
PLATFORM_WIN32UI_EXPORT int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
PLATFORM_WIN32UI_EXPORT int FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
PLATFORM_WIN32UI_EXPORT BOOL InvertRect(HDC dc, const RECT* rect);
PLATFORM_WIN32UI_EXPORT BOOL DrawFocusRect(HDC dc, const RECT* rect);
PLATFORM_WIN32UI_EXPORT BOOL DrawEdge(HDC dc, LPRECT rect, UINT edge, UINT flags);
PLATFORM_WIN32UI_EXPORT BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);
PLATFORM_WIN32UI_EXPORT BOOL BitBlt(HDC dc, int x, int y, int width, int height, HDC source, int sx, int sy, DWORD rop);
PLATFORM_WIN32UI_EXPORT BOOL StretchBlt(HDC dc, int x, int y, int width, int height, HDC source, int sx, int sy, int sw,
                                        int sh, DWORD rop);
PLATFORM_WIN32UI_EXPORT COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);
PLATFORM_WIN32UI_EXPORT COLORREF GetPixel(HDC dc, int x, int y);
PLATFORM_WIN32UI_EXPORT int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);

// A bitmap resource (a DIB in the resources). LoadImage takes IMAGE_BITMAP,
// IMAGE_ICON (a module's icon group at cx x cy) and IMAGE_CURSOR.
// A null instance with OBM_SIZE gives the system's size-grip bitmap.
PLATFORM_WIN32UI_EXPORT HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name);
PLATFORM_WIN32UI_EXPORT HANDLE LoadImage(HINSTANCE instance, LPCSTR name, UINT type, int cx, int cy, UINT flags);
// A bitmap from a DIB given as its header, its colour table (in info, after
// the header) and its pixel rows, which must hold what the header says.
// Without CBM_INIT the bitmap is black. Only DIB_RGB_COLORS tables.
PLATFORM_WIN32UI_EXPORT HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                                               const BITMAPINFO* info, UINT usage);

PLATFORM_WIN32UI_EXPORT DWORD GetSysColor(int index);
PLATFORM_WIN32UI_EXPORT HBRUSH GetSysColorBrush(int index);
}

class QImage;
namespace win32 {
// The image of a bitmap handle, null for one that is no bitmap.
PLATFORM_WIN32UI_EXPORT const QImage* imageOfBitmap(HBITMAP bitmap);
// A new bitmap handle owning a copy of the image.
PLATFORM_WIN32UI_EXPORT HBITMAP bitmapFromImage(const QImage& image);
// A DIB in the packed form of a bitmap resource (header, colour table, bits),
// checked for every size and offset; null when damaged.
PLATFORM_WIN32UI_EXPORT HBITMAP bitmapFromPackedDib(const BYTE* data, std::size_t size);
}  // namespace win32

// Font files made known to the window layer for as long as the program runs
// (or until removed), and the enumeration of the faces it knows. The
// enumeration calls back once per face of that name (case-insensitive),
// with the face's cell height and average width at its natural size;
// it returns the last callback result, or 1 when no face matched.
#define RASTER_FONTTYPE 0x0001
#define TRUETYPE_FONTTYPE 0x0004
using FONTENUMPROC = int (*)(const LOGFONT* font, const TEXTMETRIC* metrics, DWORD fontType, LPARAM data);
extern "C" {
PLATFORM_WIN32UI_EXPORT int AddFontResource(LPCSTR file);
PLATFORM_WIN32UI_EXPORT BOOL RemoveFontResource(LPCSTR file);
PLATFORM_WIN32UI_EXPORT int EnumFontFamilies(HDC dc, LPCSTR family, FONTENUMPROC proc, LPARAM data);
}
