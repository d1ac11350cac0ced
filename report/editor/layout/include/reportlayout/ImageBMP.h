// The small bitmap library report cells draw pictures through: a packed
// device-independent bitmap in one global block (header, colour table,
// rows, as in a .bmp file after its 14-byte header) with its palette, made
// from a device bitmap; and the conversions between device bitmaps and
// packed ones that bitmap items store.
#pragma once

#include <cstddef>

#include "reportlayout_export.h"
#include "afxui/afxwin.h"

class CImagePalette : public CPalette {
public:
    CImagePalette() = default;
};

class REPORTLAYOUT_EXPORT CImageImpl {
public:
    CImageImpl() = default;
    virtual ~CImageImpl();
    CImageImpl(const CImageImpl&) = delete;
    CImageImpl& operator=(const CImageImpl&) = delete;

    virtual BOOL IsInside(int x, int y) const;
    // A new zero-filled packed bitmap replaces the image and its palette;
    // FALSE (and no packed bitmap) for sizes it cannot hold.
    virtual BOOL Create(int width, int height, int bitsPerPixel, int paletteFlags = -1);
    // The colour-table index of a pixel (row 0 at the top) of a bitmap of up
    // to 8 bits per pixel; -1 otherwise or outside.
    virtual int GetPixelIndex(int x, int y) const;
    virtual COLORREF GetPixelColor(int x, int y) const;
    virtual BOOL SetPixelIndex(int x, int y, int index);
    virtual BOOL SetPixelColor(int x, int y, COLORREF colour);
    virtual BOOL ReadFile(LPCSTR) { return FALSE; }
    virtual BOOL WriteFile(LPCSTR) const { return FALSE; }

    void DrawAt(HDC dc, int x, int y, int width = -1, int height = -1, int sx = 0, int sy = 0) const;
    void DrawStretched(HDC dc, int x, int y, int width = -1, int height = -1, int sx = 0, int sy = 0, int sw = -1,
                       int sh = -1) const;

    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    int GetBitsPerPixel() const { return m_nBitsPerPixel; }
    int GetPaletteFlags() const { return m_nPaletteFlags; }
    int GetRowSize() const { return m_nRowSize; }
    HGLOBAL GetDib() const { return m_hDib; }
    const BITMAPINFOHEADER* GetHeader() const { return reinterpret_cast<const BITMAPINFOHEADER*>(m_pDib); }
    // Entries of the colour table (palette indices once a palette is attached).
    int GetColourCount() const { return m_nColours; }
    const BYTE* GetColourTable() const { return m_pDib ? m_pDib + sizeof(BITMAPINFOHEADER) : nullptr; }
    BYTE* GetBits() const { return m_pBits; }
    const CImagePalette* GetPalette() const { return m_pPalette; }

protected:
    void release();
    // The header with an RGB colour table for drawing: the palette's colours
    // when the table holds palette indices.
    std::vector<BYTE> drawingInfo() const;
    BYTE* pixelByte(int x, int y) const;

    BYTE* m_pBits = nullptr;
    int m_nWidth = 0, m_nHeight = 0;
    int m_nBitsPerPixel = 0;
    int m_nPaletteFlags = 0;
    int m_nRowSize = 0;
    HGLOBAL m_hDib = 0;
    BYTE* m_pDib = nullptr;
    int m_nColours = 0;
    int m_nTransparentIndex = -1;
    CImagePalette* m_pPalette = nullptr;
};

class CFileImageImpl : public CImageImpl {
public:
    CString m_strFileName;
};

class REPORTLAYOUT_EXPORT CImageBMP : public CFileImageImpl {
public:
    CImageBMP() = default;
    // The device bitmap's pixels in a packed bitmap of its size and depth;
    // up to 8 bits per pixel also a palette of its colours.
    explicit CImageBMP(const CBitmap* bitmap);
    explicit CImageBMP(HBITMAP bitmap);
};

// Where a picture of the given size goes in a box: stretched, the box (with
// kept proportions reduced to the picture's aspect), else the picture's own
// size; then moved by the text format bits (centre and right, vertical
// centre and bottom) within the box.
CRect PlacePicture(const CRect& box, int width, int height, bool stretch, bool keepProportions, UINT format);

// A packed bitmap of the device bitmap in a movable block the caller frees;
// 0 for bit-field compression or any failure.
REPORTLAYOUT_EXPORT HGLOBAL DibFromBitmap(HBITMAP bitmap, DWORD compression, HPALETTE palette);
// A device bitmap of a packed one; null for a block whose header is not a
// 40-byte one of 1, 4, 8, 16, 24 or 32 bits with at most 256 colours, or
// whose colour table or rows run past the block.
REPORTLAYOUT_EXPORT HBITMAP BitmapFromDib(HDC dc, HGLOBAL dib);
// Whether a packed bitmap of `size` bytes is one BitmapFromDib takes.
REPORTLAYOUT_EXPORT bool DibFits(const void* block, std::size_t size);
