// Reading the raster fonts of a panel font file, and drawing their glyphs.
#include "rpproject/CRPFont.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "PanelFontRecords.h"
#include "win32/file.h"
#include "win32/handle.h"
#include "win32ui/gdi.h"
#include "win32ui/gdi_dib.h"

using namespace panelfont;

namespace {

WORD wordAt(const BYTE* bytes, std::size_t offset) {
    return static_cast<WORD>(bytes[offset] | (bytes[offset + 1] << 8));
}
DWORD dwordAt(const BYTE* bytes, std::size_t offset) {
    return static_cast<DWORD>(wordAt(bytes, offset)) | (static_cast<DWORD>(wordAt(bytes, offset + 2)) << 16);
}

// Bytes of one glyph: a column of `height` bytes for every 8 pixels of width.
int byteColumns(int width) { return (width + 7) / 8; }

}  // namespace

// The open file: every read names its position and is refused when any of
// its bytes lies outside the file.
struct CRPFONFile::Reader {
    HANDLE handle = INVALID_HANDLE_VALUE;
    std::uint64_t size = 0;

    ~Reader() {
        if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    }
    bool open(const char* path) {
        handle = CreateFile(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        if (handle == INVALID_HANDLE_VALUE) return false;
        DWORD high = 0;
        const DWORD low = GetFileSize(handle, &high);
        size = (static_cast<std::uint64_t>(high) << 32) | low;
        return true;
    }
    bool fits(std::uint64_t position, std::uint64_t count) const {
        return position <= size && count <= size - position;
    }
    bool readAt(std::uint64_t position, void* buffer, DWORD count) {
        if (!fits(position, count) || position > 0x7FFFFFFF) return false;
        if (SetFilePointer(handle, static_cast<LONG>(position), nullptr, FILE_BEGIN) != position) return false;
        DWORD read = 0;
        return ReadFile(handle, buffer, count, &read, nullptr) && read == count;
    }
};

CRPFONFile::CRPFONFile(const CString& path) : path_(path) {}

CRPFONFile::~CRPFONFile() = default;

int CRPFONFile::LoadFontFile() {
    fontCount_ = 0;
    error_ = kRPFontOk;
    Reader file;
    if (!file.open(static_cast<const char*>(path_))) {
        error_ = kRPFontCannotOpen;
        return -1;
    }
    DWORD resourceTable = 0;
    std::vector<ListedResource> fonts;
    if ((error_ = loadModule(file, resourceTable)) != kRPFontOk) return -1;
    if ((error_ = listResources(file, resourceTable, fonts)) != kRPFontOk) return -1;
    // From here on an error only ends the loading: the fonts read before it stay.
    error_ = loadFonts(file, fonts);
    return 0;
}

// The DOS and NE headers: a Windows module that a system of our version runs.
int CRPFONFile::loadModule(Reader& file, DWORD& resourceTable) {
    DosHeader dos{};
    if (!file.readAt(0, &dos, sizeof dos)) return kRPFontReadFailure;
    if (dos.signature != kMzSignature) return kRPFontBadSignature;
    if (dos.neOffset < sizeof dos || file.size < sizeof dos || dos.neOffset > file.size - sizeof dos)
        return kRPFontBadNeHeader;
    NeHeader ne{};
    if (!file.readAt(dos.neOffset, &ne, sizeof ne)) return kRPFontReadFailure;
    if (ne.signature != kNeSignature) return kRPFontBadSignature;
    if (ne.targetSystem != kWindowsTarget) return kRPFontBadNeHeader;
    if (ne.expectedVersion < kLowestFontSystemVersion || ne.expectedVersion > runningWindowsVersion())
        return kRPFontBadWindowsVersion;
    if (ne.resourceTableOffset == 0) return kRPFontNoResourceTable;
    resourceTable = dos.neOffset + ne.resourceTableOffset;
    return kRPFontOk;
}

// Lists the font and font directory resources in table order.
int CRPFONFile::listResources(Reader& file, DWORD resourceTable, std::vector<ListedResource>& list) {
    WORD shift = 0;
    if (!file.readAt(resourceTable, &shift, sizeof shift)) return kRPFontReadFailure;
    if (shift > kLargestAlignmentShift) return kRPFontNoResourceTable;
    std::uint64_t at = resourceTable + sizeof shift;
    for (;;) {
        ResourceTypeRecord type{};
        if (!file.readAt(at, &type, sizeof type)) return kRPFontReadFailure;
        if (type.typeId == 0) break;
        at += sizeof type;
        if (type.typeId == kFontType || type.typeId == kFontDirectoryType) {
            for (WORD i = 0; i < type.count; ++i, at += sizeof(ResourceNameRecord)) {
                ResourceNameRecord name{};
                if (!file.readAt(at, &name, sizeof name)) return kRPFontReadFailure;
                try {
                    list.push_back({type.typeId, static_cast<std::uint64_t>(name.dataOffset) << shift});
                } catch (const std::bad_alloc&) {
                    return kRPFontNoMemory;
                }
            }
        } else {
            at += static_cast<std::uint64_t>(type.count) * sizeof(ResourceNameRecord);
        }
    }
    return list.empty() ? kRPFontNoFonts : kRPFontOk;
}

// Reads the listed resources one by one until the first error.
int CRPFONFile::loadFonts(Reader& file, const std::vector<ListedResource>& list) {
    for (const ListedResource& resource : list) {
        if (resource.type == kFontDirectoryType) {
            BYTE directory[150];  // read as the check that it is there; nothing in it is used
            if (!file.readAt(resource.start, directory, sizeof directory)) return kRPFontReadFailure;
            continue;
        }
        if (const int status = loadFont(file, resource.start); status != kRPFontOk) return status;
    }
    return kRPFontOk;
}

int CRPFONFile::loadFont(Reader& file, std::uint64_t start) {
    BYTE header[kFontHeaderSize];
    if (!file.readAt(start, header, sizeof header)) return kRPFontReadFailure;
    if (wordAt(header, kFontTypeField) & kVectorFontType) return kRPFontOk;
    if (fontCount_ >= kMaxFonts) return kRPFontOk;
    const int version = wordAt(header, kFontVersionField);
    const int height = wordAt(header, kPixelHeightField);
    const int width = wordAt(header, kMaximumWidthField);
    const int first = header[kFirstCodeField];
    const int last = header[kLastCodeField];
    // The font table keeps height and width in a byte each; codes run upwards;
    // all glyphs must fit the font's buffer.
    const std::uint64_t glyphBytes = static_cast<std::uint64_t>(byteColumns(width)) * height;
    if (height > 0xFF || width > 0xFF || last < first ||
        glyphBytes * static_cast<std::uint64_t>(last - first + 1) > kGlyphBufferSize)
        return kRPFontReadFailure;

    // The face name may end with the file: as much of it as the file holds.
    const std::uint64_t faceAt = start + dwordAt(header, kFaceNameOffsetField);
    if (!file.fits(faceAt, 1)) return kRPFontReadFailure;
    face_.fill('\0');
    const DWORD faceBytes = static_cast<DWORD>(std::min<std::uint64_t>(face_.size() - 1, file.size - faceAt));
    if (!file.readAt(faceAt, face_.data(), faceBytes)) return kRPFontReadFailure;
    face_.back() = '\0';

    const bool newLayout = version >= 0x0300;
    const std::uint64_t table = start + (newLayout ? kVersion3HeaderSize : kVersion2HeaderSize);
    BYTE entry[6] = {};
    if (!file.readAt(table, entry, newLayout ? 6 : 4)) return kRPFontReadFailure;
    const DWORD firstGlyph = newLayout ? dwordAt(entry, 2) : wordAt(entry, 2);
    const DWORD total = static_cast<DWORD>(glyphBytes * static_cast<std::uint64_t>(last - first + 1));
    // The glyphs take what the font needs: most fonts hold a few kilobytes.
    std::unique_ptr<unsigned char[]> glyphs(new (std::nothrow) unsigned char[std::max<DWORD>(total, 1)]);
    if (!glyphs) return kRPFontNoMemory;
    if (!file.readAt(start + firstGlyph, glyphs.get(), total)) return kRPFontReadFailure;
    glyphs_[fontCount_] = std::move(glyphs);

    fonts_[fontCount_] = FontEntry{static_cast<DWORD>(table), static_cast<BYTE>(first), static_cast<BYTE>(last),
                                   static_cast<BYTE>(height), static_cast<BYTE>(width)};
    ++fontCount_;
    return kRPFontOk;
}

const CRPFONFile::FontEntry* CRPFONFile::entry(int font) const {
    return font >= 0 && font < fontCount_ ? &fonts_[font] : nullptr;
}

unsigned char CRPFONFile::GetFirstDefChar(int font) const { return entry(font) ? entry(font)->first : 0; }
unsigned char CRPFONFile::GetLastDefChar(int font) const { return entry(font) ? entry(font)->last : 0; }

void CRPFONFile::GetCharSize(unsigned char* width, unsigned char* height, int font) const {
    const FontEntry* found = entry(font);
    if (width) *width = found ? found->width : 0;
    if (height) *height = found ? found->height : 0;
}

unsigned char* CRPFONFile::GetBitmapPointer(int font) { return entry(font) ? glyphs_[font].get() : nullptr; }
const unsigned char* CRPFONFile::GetBitmapPointer(int font) const {
    return entry(font) ? glyphs_[font].get() : nullptr;
}

CRPFont::CRPFont(const CString& path) : CRPFONFile(path) { found_ = LoadFontFile() == 0; }

void CRPFont::DrawTextA(CDC* dc, CRect cell, char character, DWORD colour, eSIZE size) {
    if (dc) DrawCharacter(dc->GetSafeHdc(), cell, static_cast<unsigned char>(character), colour, size);
}

void CRPFont::DrawTextA(CDC* dc, RECT box, CString text, eSIZE size, DWORD colour, DWORD background, int alignment) {
    if (dc) DrawTextA(dc->GetSafeHdc(), box, text, size, colour, background, alignment);
}

void CRPFont::DrawTextA(HDC dc, RECT box, CString text, eSIZE size, DWORD colour, DWORD, int alignment) {
    const FontEntry* normal = entry(0);
    if (!dc || !normal || size < eNORMAL || size > eEIGHTFOLD) return;
    const int step = normal->width << size;
    const int height = normal->height << size;
    const int count = text.GetLength() % 256;
    const char* characters = static_cast<const char*>(text);
    int x = box.left;
    if (alignment & 2)
        x = box.right - count * step;
    else if (alignment & 1)
        x = box.left + (box.right - box.left - count * step) / 2;
    for (int i = 0; i < count; ++i, x += step) {
        if (i > 0 && x + step > box.right) break;
        const RECT cell{x, box.top, x + step, box.top + height};
        DrawCharacter(dc, cell, static_cast<unsigned char>(characters[i]), colour, size);
    }
}

void CRPFont::DrawCharacter(HDC dc, const RECT& cell, unsigned char character, DWORD colour, int size) {
    if (!dc || character == ' ' || size < eNORMAL || size > eEIGHTFOLD) return;
    // A size the file has a font of draws that font; the others scale font 0.
    const int font = size < FontCount() ? size : 0;
    const FontEntry* chosen = entry(font);
    if (!chosen || character < chosen->first || character > chosen->last) return;
    const std::size_t glyphBytes = static_cast<std::size_t>(byteColumns(chosen->width)) * chosen->height;
    const unsigned char* glyph = GetBitmapPointer(font) + (character - chosen->first) * glyphBytes;
    if (font == size)
        drawColumns(dc, cell, glyph, *chosen, colour);
    else
        drawScaled(dc, cell, glyph, *chosen, 1 << size, colour);
}

// Each byte is one row of an 8-pixel column, the leftmost pixel in bit 7.
// Each run of set pixels in a row is one fill: a page picture draws thousands
// of characters, and a fill per run costs a fraction of a write per pixel.
void CRPFont::drawColumns(HDC dc, const RECT& cell, const unsigned char* glyph, const FontEntry& font, DWORD colour) {
    const int rows = std::min<int>(cell.bottom - cell.top, font.height);
    const HBRUSH brush = CreateSolidBrush(colour);
    auto set = [&](int x, int row) { return (glyph[(x / 8) * font.height + row] & (0x80 >> (x % 8))) != 0; };
    for (int row = 0; row < rows; ++row)
        for (int x = 0; x < font.width;) {
            if (!set(x, row)) {
                ++x;
                continue;
            }
            int end = x + 1;
            while (end < font.width && set(end, row)) ++end;
            const RECT run{cell.left + x, cell.top + row, cell.left + end, cell.top + row + 1};
            FillRect(dc, &run, brush);
            x = end;
        }
    DeleteObject(reinterpret_cast<HGDIOBJ>(brush));
}

// Every set pixel becomes a square of `scale` pixels.
void CRPFont::drawScaled(HDC dc, const RECT& cell, const unsigned char* glyph, const FontEntry& font, int scale,
                         DWORD colour) {
    const HPEN pen = CreatePen(PS_SOLID, 1, colour);
    const HBRUSH brush = CreateSolidBrush(colour);
    const HGDIOBJ oldPen = SelectObject(dc, reinterpret_cast<HGDIOBJ>(pen));
    const HGDIOBJ oldBrush = SelectObject(dc, reinterpret_cast<HGDIOBJ>(brush));
    const int rows = std::min<int>((cell.bottom - cell.top + scale - 1) / scale, font.height);
    for (int row = 0; row < rows; ++row)
        for (int x = 0; x < font.width; ++x) {
            const unsigned char bits = glyph[(x / 8) * font.height + row];
            if (!(bits & (0x80 >> (x % 8)))) continue;
            const int left = cell.left + x * scale, top = cell.top + row * scale;
            Rectangle(dc, left, top, left + scale, top + scale);
        }
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(reinterpret_cast<HGDIOBJ>(brush));
    DeleteObject(reinterpret_cast<HGDIOBJ>(pen));
}
