// The editor's device-independent bitmap object: a bitmap header with its
// colour table and the pixel rows, bottom row first, as a packed DIB keeps
// them. The paint library fills one from a bitmap seen through a device
// context (Init) and draws one into a device context (Display).
#pragma once

#include <vector>

#include "mdutil_export.h"
#include "afxui/afxwin.h"

class MDUTIL_EXPORT CDib {
public:
    CDib() = default;
    CDib(const CDib&) = delete;
    CDib& operator=(const CDib&) = delete;
    ~CDib();

    // Makes this a copy of `bitmap` as `dc` sees it.
    //  bitsPerPixel: the depth to keep, 0 for the bitmap's own (1, 4, 8, 16,
    //                24 or 32; another value fails);
    //  mask:         non-zero keeps a 1-bit black-and-white copy whatever
    //                bitsPerPixel says (the form transparency masks take);
    //  topDown:      TRUE stores the rows top row first (negative height).
    // FALSE, with this left as it was, when the bitmap cannot be read.
    BOOL Init(CDC* dc, CBitmap* bitmap, int bitsPerPixel, int mask, BOOL topDown);
    // Adopts a copy of a packed DIB (header, colour table, rows).
    BOOL Init(const BITMAPINFO* info, const void* bits);
    // Adopts a copy of the packed DIB in a global block; the caller keeps
    // and frees the block. FALSE, with this left as it was, when the block
    // is shorter than its header, colour table and rows say.
    BOOL Init(HGLOBAL packed);
    // Draws the picture at its own size with its top-left corner at `at`.
    BOOL Display(CDC* dc, CPoint at);
    // Draws the picture scaled into the rectangle at `at` of `size`.
    BOOL Stretch(CDC* dc, CPoint at, CSize size);
    // A new global block holding the picture as a packed DIB (the clipboard
    // form), which the caller owns; null while empty.
    HGLOBAL MakeCFDIBHandle() const;
    CSize GetSize() const { return CSize(GetWidth(), GetHeight()); }
    int GetColorBits() const { return GetBitCount(); }
    // The two colours of a 1-bit picture; other depths keep their tables.
    void SetMonoColors(COLORREF index0, COLORREF index1);

    int GetWidth() const { return m_pBMI ? m_pBMI->bmiHeader.biWidth : 0; }
    int GetHeight() const;
    int GetBitCount() const { return m_pBMI ? m_pBMI->bmiHeader.biBitCount : 0; }
    BOOL IsTopDown() const { return m_pBMI && m_pBMI->bmiHeader.biHeight < 0; }
    BYTE* GetBits() { return m_Bits.empty() ? nullptr : m_Bits.data(); }
    void Empty();

    // The header and colour table; null while empty.
    BITMAPINFO* m_pBMI = nullptr;

private:
    BOOL draw(CDC* dc, CPoint at, CSize size);
    BOOL adopt(const BITMAPINFOHEADER& header, const RGBQUAD* table, int tableSize, std::vector<BYTE>&& bits);
    std::vector<BYTE> m_Bits;
};
