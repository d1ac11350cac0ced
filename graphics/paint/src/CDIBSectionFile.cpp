// Adopting device-dependent bitmaps and bitmap resources, and reading and
// writing .bmp files. A .bmp file is outside input: every size and offset in
// it is checked against the bytes read before anything is copied.
#include <cstring>
#include <string>
#include <vector>

#include "afx/CFile.h"
#include "afxui/ResourceChain.h"
#include "paint/CDIBSection.h"
#include "win32/file.h"

namespace {

constexpr WORD kBmpMagic = 0x4D42;  // "BM"
constexpr DWORD kFileHeaderSize = sizeof(BITMAPFILEHEADER);
constexpr DWORD kInfoHeaderSize = sizeof(BITMAPINFOHEADER);
// The largest file read whole: the pixels of a section are below 2^31 bytes.
constexpr DWORD kLargestFile = 0x7FFFFFFF;

}  // namespace

BOOL CDIBSection::convertBitmap(HBITMAP bitmap, CPalette* palette) {
    DeleteObject();
    BITMAP properties{};
    if (!bitmap || !::GetObject(reinterpret_cast<HGDIOBJ>(bitmap), sizeof properties, &properties)) return FALSE;
    const int depth = properties.bmBitsPixel * properties.bmPlanes;
    const int height = properties.bmHeight < 0 ? -properties.bmHeight : properties.bmHeight;
    if (properties.bmWidth < 1 || height < 1 || static_cast<long long>(BytesPerLine(properties.bmWidth, depth)) * height > kLargestFile)
        return FALSE;
    m_nColorTableSize = NumColorEntries(depth);
    m_Info.header = BITMAPINFOHEADER{40, properties.bmWidth, height, 1, static_cast<WORD>(depth), BI_RGB, 0, 0, 0, 0, 0};
    m_Info.header.biSizeImage = static_cast<DWORD>(BytesPerLine(properties.bmWidth, depth)) * static_cast<DWORD>(height);
    const HDC screen = CreateCompatibleDC(nullptr);
    ::GetDIBits(screen, bitmap, 0, static_cast<UINT>(height), nullptr, GetBitmapInfo(), DIB_RGB_COLORS);
    if (palette) SetPalette(palette);
    m_hBitmap = CreateDIBSection(screen, GetBitmapInfo(), DIB_RGB_COLORS, &m_pBits, nullptr, 0);
    DeleteDC(screen);
    if (!m_hBitmap) {
        DeleteObject();
        return FALSE;
    }
    if (!palette) CreatePalette();
    const HDC from = CreateCompatibleDC(nullptr);
    const HDC to = CreateCompatibleDC(nullptr);
    const HGDIOBJ oldFrom = SelectObject(from, reinterpret_cast<HGDIOBJ>(bitmap));
    const HGDIOBJ oldTo = SelectObject(to, reinterpret_cast<HGDIOBJ>(m_hBitmap));
    const bool selected = GetCurrentObject(from, OBJ_BITMAP) == reinterpret_cast<HGDIOBJ>(bitmap) &&
                          GetCurrentObject(to, OBJ_BITMAP) == reinterpret_cast<HGDIOBJ>(m_hBitmap);
    const BOOL copied = selected && BitBlt(to, 0, 0, properties.bmWidth, height, from, 0, 0, SRCCOPY);
    if (oldFrom) SelectObject(from, oldFrom);
    if (oldTo) SelectObject(to, oldTo);
    DeleteDC(from);
    DeleteDC(to);
    if (!copied) DeleteObject();
    return copied;
}

BOOL CDIBSection::SetBitmap(HBITMAP bitmap, CPalette* palette) { return convertBitmap(bitmap, palette); }

BOOL CDIBSection::SetBitmap(UINT resourceId) { return SetBitmap(MAKEINTRESOURCE(resourceId)); }

BOOL CDIBSection::SetBitmap(LPCSTR resourceName) {
    const HBITMAP loaded = reinterpret_cast<HBITMAP>(
        LoadImage(AfxGetResourceHandle(), resourceName, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (!loaded) {
        DeleteObject();
        return FALSE;
    }
    const BOOL converted = convertBitmap(loaded, nullptr);
    ::DeleteObject(reinterpret_cast<HGDIOBJ>(loaded));
    return converted;
}

// The colour table is read by the header's colours-used value (2^bits when
// 0) and bit-field masks are taken for what they are; the pixels start at
// bfOffBits and must hold every row of the picture.
BOOL CDIBSection::Load(LPCSTR path) {
    DeleteObject();
    CFile file;
    CFileException error;
    if (!path || !file.Open(path, CFile::modeRead | CFile::typeBinary, &error)) return FALSE;
    const DWORD length = file.GetLength();
    if (length < kFileHeaderSize + kInfoHeaderSize || length > kLargestFile) return FALSE;
    std::vector<BYTE> bytes(length);
    if (file.Read(bytes.data(), length) != length) return FALSE;
    BITMAPFILEHEADER fileHeader;
    std::memcpy(&fileHeader, bytes.data(), kFileHeaderSize);
    if (fileHeader.bfType != kBmpMagic) return FALSE;
    Info info{};
    std::memcpy(&info.header, bytes.data() + kFileHeaderSize, kInfoHeaderSize);
    const BITMAPINFOHEADER& h = info.header;
    if (h.biSize != kInfoHeaderSize || h.biBitCount > 32) return FALSE;
    std::size_t tableBytes = 0;
    if (h.biBitCount <= 8) {
        const std::size_t full = std::size_t(1) << h.biBitCount;
        if (h.biClrUsed > full) return FALSE;
        tableBytes = (h.biClrUsed ? h.biClrUsed : full) * sizeof(RGBQUAD);
    } else if (h.biCompression == BI_BITFIELDS) {
        tableBytes = 3 * sizeof(DWORD);
    }
    const std::size_t tableStart = kFileHeaderSize + kInfoHeaderSize;
    if (tableStart + tableBytes > length || fileHeader.bfOffBits > length) return FALSE;
    std::memcpy(info.colors, bytes.data() + tableStart, tableBytes);
    return adoptPackedDib(reinterpret_cast<const BITMAPINFO*>(&info), bytes.data() + fileHeader.bfOffBits,
                          length - fileHeader.bfOffBits);
}

// Header, colour table (or a bit-field image's masks), four zero bytes and
// the rows. The filler is written as zeros so the same image gives the same file.
BOOL CDIBSection::Save(LPCSTR path) {
    if (!IsValid() || !path) return FALSE;
    GdiFlush();
    const bool bitfields = m_Info.header.biCompression == BI_BITFIELDS;
    const DWORD tableBytes = bitfields ? 3 * sizeof(DWORD) : static_cast<DWORD>(m_nColorTableSize) * sizeof(RGBQUAD);
    BITMAPFILEHEADER fileHeader{};
    fileHeader.bfType = kBmpMagic;
    fileHeader.bfOffBits = kFileHeaderSize + kInfoHeaderSize + tableBytes + 4;
    fileHeader.bfSize = m_Info.header.biSizeImage + fileHeader.bfOffBits;
    std::string bytes;
    const auto put = [&bytes](const void* data, std::size_t count) { bytes.append(static_cast<const char*>(data), count); };
    put(&fileHeader, kFileHeaderSize);
    put(&m_Info.header, kInfoHeaderSize);
    put(m_Info.colors, tableBytes);
    const DWORD filler = 0;
    put(&filler, sizeof filler);
    put(m_pBits, m_Info.header.biSizeImage);
    return win32::replaceFileContents(path, bytes) ? TRUE : FALSE;
}
