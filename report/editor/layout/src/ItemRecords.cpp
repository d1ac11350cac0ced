// The stored records of the content items and of their frame cells.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "afx/CArchive.h"
#include "win32/memory.h"
#include "win32ui/gdi_dib.h"
#include "reportlayout/CRpTable.h"
#include "reportlayout/CTableCell.h"
#include "reportlayout/ContentItems.h"
#include "reportlayout/ImageBMP.h"
#include "reportlayout/OwnedRecords.h"
#include "reportlayout/TemplateFile.h"

namespace {

// The first version whose bitmap items hold a packed bitmap.
constexpr int kFirstPackedBitmapVersion = 49;
// Bytes read at a time, so a length that the file does not hold fails at
// the file's end instead of asking for that much memory first.
constexpr std::size_t kChunk = 64 * 1024;

LONG readLong(CArchive& ar) {
    LONG value = 0;
    ar >> value;
    return value;
}

void writeRect(CArchive& ar, const CRect& rect) {
    ar << static_cast<LONG>(rect.left) << static_cast<LONG>(rect.top) << static_cast<LONG>(rect.right)
       << static_cast<LONG>(rect.bottom);
}

void skipRect(CArchive& ar) {
    for (int i = 0; i < 4; ++i) readLong(ar);
}

std::vector<BYTE> readBytes(CArchive& ar, std::uint64_t count) {
    std::vector<BYTE> bytes;
    while (bytes.size() < count) {
        const std::size_t piece = static_cast<std::size_t>(std::min<std::uint64_t>(kChunk, count - bytes.size()));
        const std::size_t at = bytes.size();
        bytes.resize(at + piece);
        if (ar.Read(bytes.data() + at, static_cast<UINT>(piece)) != piece)
            AfxThrowArchiveException(CArchiveException::endOfFile);
    }
    return bytes;
}

// The platform's 60-byte font description.
void readFont(CArchive& ar, LOGFONT& font) {
    static_assert(sizeof(LOGFONT) == 60);
    if (ar.Read(&font, sizeof font) != sizeof font) AfxThrowArchiveException(CArchiveException::endOfFile);
    font.lfFaceName[LF_FACESIZE - 1] = '\0';
}

// A movable block holding the bytes; 0 when none could be had.
HGLOBAL blockOf(const std::vector<BYTE>& bytes) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (!block) return 0;
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    return block;
}

// The rows of a device bitmap of 16, 24 or 32 bits as 32-bit pixels, the
// form the drawing layer builds colour bitmaps from.
std::vector<DWORD> colourPixels(const std::vector<BYTE>& rows, int width, int height, int widthBytes, int bits) {
    std::vector<DWORD> pixels(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        const BYTE* row = rows.data() + static_cast<std::size_t>(y) * widthBytes;
        for (int x = 0; x < width; ++x) {
            DWORD pixel = 0;
            if (bits == 16) {
                const int word = row[x * 2] | (row[x * 2 + 1] << 8);
                const auto five = [](int value) { return static_cast<DWORD>((value & 31) * 255 / 31); };
                pixel = (five(word >> 10) << 16) | (five(word >> 5) << 8) | five(word);
            } else {
                const BYTE* at = row + x * (bits / 8);
                pixel = (static_cast<DWORD>(at[2]) << 16) | (at[1] << 8) | at[0];
            }
            pixels[static_cast<std::size_t>(y) * width + x] = pixel;
        }
    }
    return pixels;
}

// The device bitmap of older templates: its 24-byte header, then its rows.
// A header that makes no bitmap leaves the item without an image; so do
// palette depths (4 and 8 bits), whose colours were the writing screen's.
HGLOBAL readDeviceBitmap(CArchive& ar) {
    LONG type = 0, width = 0, height = 0, widthBytes = 0, pointer = 0;
    WORD planes = 0, bits = 0;
    ar >> type >> width >> height >> widthBytes >> planes >> bits >> pointer;
    if (widthBytes < 0 || height < 0) AfxThrowArchiveException(CArchiveException::endOfFile);
    const std::int64_t size = static_cast<std::int64_t>(widthBytes) * height;
    const std::vector<BYTE> rows = readBytes(ar, static_cast<std::uint64_t>(size));
    const std::int64_t needed = (static_cast<std::int64_t>(width) * bits + 15) / 16 * 2;
    const bool built = bits == 1 || bits == 16 || bits == 24 || bits == 32;
    if (width <= 0 || height <= 0 || planes != 1 || !built || widthBytes != needed) return 0;
    HBITMAP bitmap = nullptr;
    if (bits == 1) {
        bitmap = CreateBitmap(width, height, 1, 1, rows.data());
    } else {
        const std::vector<DWORD> pixels = colourPixels(rows, width, height, widthBytes, bits);
        bitmap = CreateBitmap(width, height, 1, 32, pixels.data());
    }
    if (!bitmap) return 0;
    // No palette given: the default palette.
    HGLOBAL dib = DibFromBitmap(bitmap, BI_RGB, nullptr);
    DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
    return dib;
}

// The packed bitmap of newer templates; one whose header does not fit its
// length is passed over by that length.
HGLOBAL readPackedBitmap(CArchive& ar) {
    const DWORD size = static_cast<DWORD>(readLong(ar));
    const std::vector<BYTE> bytes = readBytes(ar, size);
    if (!DibFits(bytes.data(), bytes.size())) return 0;
    return blockOf(bytes);
}

}  // namespace

void CTableCell::SerializeStored(CArchive& ar, bool withText) {
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(m_nContents) << static_cast<LONG>(m_nFormat);
        ar << m_fMarginTop << m_fMarginLeft << m_fMarginBottom << m_fMarginRight;
        if (withText) {
            ar << m_strText << static_cast<DWORD>(m_textColour);
            ar.Write(&m_font, sizeof m_font);
        }
        // The two drawn rectangles are never read back: a store to compare
        // leaves out where the cell was drawn last.
        const bool compared = reporttemplate::IsComparedStore();
        ar << m_fLeft << m_fTop << m_fRight << m_fBottom;
        writeRect(ar, compared ? CRect() : m_background);
        ar << static_cast<DWORD>(m_backgroundColour) << static_cast<LONG>(m_nBackgroundMode);
        writeRect(ar, compared ? CRect() : m_inner);
        ar << static_cast<LONG>(m_nHideGuide) << static_cast<LONG>(m_nMergeState);
        return;
    }
    m_nContents = readLong(ar);
    m_nFormat = readLong(ar);
    for (float* margin : {&m_fMarginTop, &m_fMarginLeft, &m_fMarginBottom, &m_fMarginRight})
        *margin = records::ReadMillimetres(ar);
    if (withText) {
        DWORD colour = 0;
        ar >> m_strText >> colour;
        m_textColour = colour;
        readFont(ar, m_font);
    }
    for (float* side : {&m_fLeft, &m_fTop, &m_fRight, &m_fBottom}) *side = records::ReadMillimetres(ar);
    skipRect(ar);
    DWORD background = 0;
    ar >> background;
    m_backgroundColour = background;
    m_nBackgroundMode = readLong(ar);
    skipRect(ar);
    m_nHideGuide = readLong(ar);
    m_nMergeState = readLong(ar);
    recompute();
}

void CTextItem::Serialize(CArchive& ar) {
    CBasicItem::Serialize(ar);
    // A text that fits its extent to itself gets it from the layout, each
    // time it is laid out: compared, the extent is left out.
    if (ar.IsStoring() && m_bFitToText == 1 && reporttemplate::IsComparedStore()) {
        float left = 0, top = 0, right = 0, bottom = 0;
        GetPosition(left, top, right, bottom);
        SetPosition(left, top, left, top);
        m_cell.SerializeStored(ar, true);
        SetPosition(left, top, right, bottom);
    } else {
        m_cell.SerializeStored(ar, true);
    }
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(m_nHorizontalAlignment) << static_cast<LONG>(m_nVerticalAlignment);
        return;
    }
    m_nHorizontalAlignment = readLong(ar);
    m_nVerticalAlignment = readLong(ar);
}

void CTimeStampItem::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        // Compared, a "today" stamp is stored without the time it took last
        // and the text that shows it: the time passing changes no template.
        const bool clockOnly = m_nStampType == kToday && reporttemplate::IsComparedStore();
        const std::tm taken = m_record;
        const CString shown = GetText();
        if (clockOnly) {
            m_record = std::tm{};
            SetText(CString());
        }
        CTextItem::Serialize(ar);
        ar << static_cast<LONG>(m_nStyle) << static_cast<LONG>(m_nStampType) << m_strSeparator;
        for (const int field : {m_record.tm_sec, m_record.tm_min, m_record.tm_hour, m_record.tm_mday, m_record.tm_mon,
                                m_record.tm_year, m_record.tm_wday, m_record.tm_yday, m_record.tm_isdst})
            ar << static_cast<LONG>(field);
        if (clockOnly) {
            m_record = taken;
            SetText(shown);
        }
        return;
    }
    CTextItem::Serialize(ar);
    m_nStyle = readLong(ar);
    m_nStampType = readLong(ar);
    ar >> m_strSeparator;
    std::tm record{};
    for (int* field : {&record.tm_sec, &record.tm_min, &record.tm_hour, &record.tm_mday, &record.tm_mon,
                       &record.tm_year, &record.tm_wday, &record.tm_yday, &record.tm_isdst})
        *field = readLong(ar);
    m_record = record;
}

void CPagenumItem::Serialize(CArchive& ar) {
    CTextItem::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(m_nStoredValue) << static_cast<LONG>(m_nScope) << static_cast<LONG>(m_nStyle);
        return;
    }
    m_nStoredValue = m_nValue = readLong(ar);
    m_nScope = readLong(ar);
    m_nStyle = readLong(ar);
}

void CBitmapItem::Serialize(CArchive& ar) {
    CBasicItem::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_strFilePath << m_bEmbedded << static_cast<LONG>(m_nFileKind) << static_cast<LONG>(m_nImageWidth)
           << static_cast<LONG>(m_nImageHeight);
        m_cell.SerializeStored(ar, false);
        ar << m_bFitTopBottom << m_bFitLeftRight << m_bLockAspect << static_cast<LONG>(m_nAlignment);
        if (m_bEmbedded) {
            const SIZE_T size = m_hImage ? GlobalSize(m_hImage) : 0;
            ar << static_cast<DWORD>(size);
            if (size) {
                ar.Write(GlobalLock(m_hImage), static_cast<UINT>(size));
                GlobalUnlock(m_hImage);
            }
        }
        return;
    }
    ar >> m_strFilePath >> m_bEmbedded;
    m_nFileKind = readLong(ar);
    m_nImageWidth = readLong(ar);
    m_nImageHeight = readLong(ar);
    m_cell.SerializeStored(ar, false);
    ar >> m_bFitTopBottom >> m_bFitLeftRight >> m_bLockAspect;
    m_nAlignment = readLong(ar);
    if (GetTemplateFileVersion() < kFirstPackedBitmapVersion) {
        SetImage(readDeviceBitmap(ar));
    } else if (m_bEmbedded) {
        SetImage(readPackedBitmap(ar));
    }
}

void CLineItem::Serialize(CArchive& ar) {
    CBasicItem::Serialize(ar);
    m_line.Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_fLeft << m_fTop << m_fRight << m_fBottom << m_bFitLeftRight << m_bFitTopBottom
           << static_cast<LONG>(m_nHorizontalAlignment) << static_cast<LONG>(m_nVerticalAlignment);
        return;
    }
    for (float* side : {&m_fLeft, &m_fTop, &m_fRight, &m_fBottom}) *side = records::ReadMillimetres(ar);
    ar >> m_bFitLeftRight >> m_bFitTopBottom;
    m_nHorizontalAlignment = readLong(ar);
    m_nVerticalAlignment = readLong(ar);
    placeLine();
}
