// The pixel store of the paint library: one DIB section with a copy of its
// header and colour table and a logical palette. The paint canvas and the
// bitmap editors keep every image, selection, undo step and preview in one.
#pragma once

#include <functional>

#include "afx/TypedArrays.h"
#include "afxui/afxwin.h"
#include "win32ui/gdi_dib.h"
#include "mpnt_export.h"

// Holds one image that can be reached both as a GDI bitmap and as plain memory. Creating,
// adopting, loading or pasting fills it; GDI painting, single-pixel access and direct writes
// through GetDIBits then work on the same pixels, and the draw, save and clipboard methods take
// them out again. The handle, the bits pointer, the header copy and the colour table describe one
// image, so a change of size or depth has to renew them together.
class MPNT_EXPORT CDIBSection : public CObject {
    // Objects can be made at run time from the class information, without arguments, so the
    // default constructor has to stay.
    DECLARE_DYNCREATE(CDIBSection)

public:
    CDIBSection();
    ~CDIBSection() override;

    // The colours every palette of this class is made from.
    static PALETTEENTRY ms_StdColors[256];

    static BOOL CreateHalftonePalette(CPalette& palette, int colours);
    static int NumColorEntries(int bitsPerPixel);
    // The distance from one row to the next, padding included: DIB rows end on a 4-byte boundary,
    // so 7 pixels at 24 bits fill 21 bytes but take 24.
    static int BytesPerLine(int width, int bitsPerPixel);
    static BOOL UsesPalette(HDC dc) { return (GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE) != 0; }

    // Clipboard queries (CF_BITMAP).
    static BOOL IsDataAvailable();
    static CSize ClipboardImageSize();
    static BOOL GetClipboardImageInfo(BITMAP& info);

    BOOL CreateBitmap(int width, int height, int planes, int bitsPerPixel, const void* bits = nullptr,
                      const LOGPALETTE* palette = nullptr, const CStringArray* colorNames = nullptr);
    BOOL SetBitmap(const BITMAPINFO* info, const void* bits);
    BOOL SetBitmap(HBITMAP bitmap, CPalette* palette = nullptr);
    BOOL SetBitmap(UINT resourceId);
    BOOL SetBitmap(LPCSTR resourceName);
    BOOL Load(LPCSTR path);
    BOOL Save(LPCSTR path);
    BOOL Copy(CDIBSection& other);
    BOOL Resize(int width, int height, int planes, int bitsPerPixel, const POINT* sourceOrigin = nullptr);
    void DeleteObject();

    BOOL Draw(HDC dc, POINT at, const POINT* sourceOrigin = nullptr, const SIZE* size = nullptr);
    BOOL Stretch(HDC dc, POINT at, SIZE size);
    // The type of the third argument picks between a transparent colour and a mask. A literal 0
    // fits both and does not compile; RGB(0, 0, 0) selects the colour.
    BOOL DrawTransparent(HDC dc, POINT at, COLORREF transparent, const POINT* sourceOrigin = nullptr,
                         const SIZE* size = nullptr);
    BOOL DrawTransparent(HDC dc, POINT at, HBITMAP mask, const POINT* sourceOrigin = nullptr, const SIZE* size = nullptr);
    BOOL StretchTransparent(HDC dc, POINT at, SIZE size, COLORREF transparent);
    BOOL StretchTransparent(HDC dc, POINT at, SIZE size, HBITMAP mask);
    BOOL SetDither(BOOL dither);
    // Reports the effective setting, not the stored one: with m_bDither set, an 8-bit image still
    // gives FALSE and a 16-bit image TRUE.
    BOOL GetDither() const { return m_bDither && GetBitCount() > 8; }

    // Paints into the image through GDI: the context stays attached until
    // ReleaseMemoryDC, and is reused by the next GetMemoryDC.
    HDC GetMemoryDC(HDC dc = nullptr, BOOL selectPalette = TRUE);
    BOOL ReleaseMemoryDC(BOOL force = FALSE);

    BOOL DrawPoint(POINT point, int width, COLORREF colour);
    BOOL DrawLine(POINT from, POINT to, int width, COLORREF colour);
    BOOL DrawRectangle(POINT corner1, POINT corner2, int width, COLORREF colour, BOOL filled, BOOL rounded);
    BOOL DrawEllipse(POINT corner1, POINT corner2, int width, COLORREF colour, BOOL filled);
    BOOL DrawText(LPCSTR text, RECT rect, UINT format, COLORREF colour, HFONT font = nullptr);
    BOOL FloodFill(POINT point, COLORREF colour);
    BOOL Clear(COLORREF colour);
    BOOL ClearRect(const RECT* rect, COLORREF colour);
    COLORREF GetPixel(int x, int y);
    BOOL SetPixel(int x, int y, COLORREF colour);
    COLORREF GetPixel(POINT point) { return GetPixel(point.x, point.y); }
    BOOL SetPixel(POINT point, COLORREF colour) { return SetPixel(point.x, point.y, colour); }

    BOOL SetColorTable(UINT count, const RGBQUAD* table);
    BOOL CreatePalette();
    BOOL SetPalette(CPalette* palette);
    BOOL SetLogPalette(const LOGPALETTE* palette);
    // Shared by all images: valid until the next call.
    LOGPALETTE* GetLogPalette();
    // One colour value per table entry; the caller frees it with delete[].
    COLORREF* CreateColorRefTbl() const;

    BOOL CopyToClipboard(const RECT* rect = nullptr);
    BOOL GetClipDitheredData(const RECT* rect = nullptr);
    BOOL GetClipboardData(const RECT* rect = nullptr, BOOL usePalette = FALSE);
    BOOL GetTransparentClipboardData(const RECT* rect, COLORREF transparent, BOOL usePalette = FALSE);

    CSize GetSize() const { return CSize(GetWidth(), GetHeight()); }
    int GetWidth() const { return m_Info.header.biWidth; }
    int GetHeight() const { return m_Info.header.biHeight; }
    int GetPlanes() const { return m_Info.header.biPlanes; }
    int GetBitCount() const { return m_Info.header.biBitCount; }
    DWORD GetImageSize() const { return m_Info.header.biSizeImage; }
    // Null in a new object. GDI may batch its drawing, so call GdiFlush after painting through a
    // context and before touching these bytes.
    void* GetDIBits() { return m_pBits; }
    // Row 0 is the bottom row of the picture.
    BYTE* GetDIBitsRow(int row) { return static_cast<BYTE*>(m_pBits) + static_cast<std::size_t>(row) * BytesPerLine(GetWidth(), GetBitCount()); }
    BITMAPINFO* GetBitmapInfo() { return reinterpret_cast<BITMAPINFO*>(&m_Info); }
    BITMAPINFOHEADER* GetBitmapInfoHeader() { return &m_Info.header; }
    // Points at this object's own copy: writing here leaves the table inside the DIB section as it
    // was. The pointer is non-null even with no entries, so check GetColorTableSize.
    RGBQUAD* GetColorTable() { return m_Info.colors; }
    int GetColorTableSize() const { return m_nColorTableSize; }
    CPalette* GetPalette() { return &m_Palette; }
    // The object goes on holding the bitmap: the caller borrows the handle and must not delete it.
    HBITMAP GetSafeHandle() const { return m_hBitmap; }
    operator HBITMAP() const { return GetSafeHandle(); }
    BOOL IsValid() const { return m_hBitmap != nullptr; }
    const CStringArray* GetColorNames() const { return m_pColorNames; }

protected:
    // BITMAPINFO declares room for one colour only. This layout puts 256 right behind the 40-byte
    // header, enough for 8 bits per pixel, which lets GetBitmapInfo cast its address.
    struct Info {
        BITMAPINFOHEADER header;
        RGBQUAD colors[256];
    };

    BOOL adoptPackedDib(const BITMAPINFO* info, const void* bits, std::size_t available);
    BOOL convertBitmap(HBITMAP bitmap, CPalette* palette);
    BOOL pasteDib(HGLOBAL dib, const RECT* rect);
    BOOL pasteBitmap(const RECT* rect, BOOL usePalette);
    void selectPaletteInto(HDC dc, HPALETTE* displaced);
    BOOL paintWith(HGDIOBJ pen, HGDIOBJ brush, const std::function<BOOL(HDC)>& paint);

    HBITMAP m_hBitmap = nullptr;
    Info m_Info{};
    void* m_pBits = nullptr;
    int m_nColorUsage = DIB_RGB_COLORS;
    int m_nColorTableSize = 0;
    CPalette m_Palette;
    BOOL m_bDither = FALSE;
    HDC m_hMemDC = nullptr;
    // GDI expects the objects a context held at first to be selected back before the context is
    // deleted, and a bitmap to be out of any context before it is deleted itself.
    HGDIOBJ m_hOldBitmap = nullptr;
    HPALETTE m_hOldPalette = nullptr;
    // A bare pointer, null at first; the array has to be alive whenever GetColorNames is used.
    const CStringArray* m_pColorNames = nullptr;
};
